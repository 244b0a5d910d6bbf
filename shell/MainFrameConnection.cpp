// The frame's view of the connection: the permanent status bar field that
// names the device and says whether the unit is online, and the dockable
// connection log. Both show what the core's port watch and log hold.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "connection/ConnectionLogPanel.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "session/UnitConnection.h"

namespace zelvane {

void CMainFrame::createConnectionViews() {
  // A permanent field: status tips (hovering a menu item) pass over the
  // message pane and leave it alone.
  m_connectionPane = new QLabel(this);
  m_connectionPane->setObjectName("ConnectionPane");
  m_connectionPane->setAccessibleName("Connection state");
  m_connectionPane->setTextFormat(Qt::PlainText);
  statusBar()->addPermanentWidget(m_connectionPane);
  m_connectionLog = new ConnectionLogPanel(this);
  // Shown, it is filled at once, not at the next change of the log.
  connect(m_connectionLog, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) showConnectionState();
  });
}

void CMainFrame::addConnectionLogMenu() {
  QAction* toggle = m_connectionLog->toggleViewAction();
  toggle->setText("Connection &Log");
  toggle->setObjectName("ID_VIEW_CONNECTION_LOG");
  toggle->setProperty("commandId", int(ID_VIEW_CONNECTION_LOG));
  m_actions.insert(ID_VIEW_CONNECTION_LOG, toggle);
  m_viewMenu->addAction(toggle);
}

void CMainFrame::showConnectionState() {
  if (!m_unit || !m_connectionPane) return;
  const PortWatch& watch = m_unit->portWatch();
  const QString text = QString::fromStdString(watch.summary());
  if (m_connectionPane->text() != text) {
    m_connectionPane->setText(text);
    const bool online = m_unit->session().state().m_bOnline && watch.condition() == PortWatch::Condition::Open;
    m_connectionPane->setStyleSheet(online ? "color: #1d6b32;" : "color: #a01c14;");
  }
  m_connectionPane->setToolTip(QString::fromStdString(watch.detail()) + "\n(View > Connection Log shows every step)");
  if (m_connectionLog->isVisible()) m_connectionLog->showLog(m_unit->session().connectionLog());
}

}  // namespace zelvane
