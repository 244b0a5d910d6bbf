/*
 * Shows the connection log as a list in a dock, rebuilding the whole list whenever the log's
 * revision has changed. The revision last shown is remembered, so showLog can be called often at
 * little cost.
 */
#include "connection/ConnectionLogPanel.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include "session/ConnectionLog.h"

namespace zelvane {

ConnectionLogPanel::ConnectionLogPanel(QWidget* parent) : QDockWidget("Connection Log", parent) {
  setObjectName("ConnectionLogPanel");
  setAccessibleName("Connection Log");
  m_list = new QListWidget(this);
  m_list->setObjectName("ConnectionLogList");
  m_list->setAccessibleName("Connection steps");
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Qt then measures one row and reuses its size, which suits rows of a single unwrapped line.
  m_list->setUniformItemSizes(true);
  m_list->setWordWrap(false);
  setWidget(m_list);
}

void ConnectionLogPanel::showLog(const ConnectionLog& log) {
  // The flag lets the first call through even if the log's revision equals the initial 0.
  if (m_shownOnce && log.revision() == m_shownRevision) return;
  m_shownOnce = true;
  m_shownRevision = log.revision();
  // Stay with the newest step unless the technician scrolled back to read.
  QScrollBar* bar = m_list->verticalScrollBar();
  // Both scroll values must be read before clear(), which empties the list and its scroll range.
  const bool atEnd = bar->value() == bar->maximum();
  const int kept = bar->value();
  static const QIcon problem = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  m_list->clear();
  for (const ConnectionStep& step : log.steps()) {
    // Passing the list as parent appends the item and gives the list ownership; clear() deletes
    // it.
    auto* item = new QListWidgetItem(QString::fromStdString(FormatStep(step)), m_list);
    if (step.problem) {
      item->setIcon(problem);
      item->setForeground(QColor(0xA0, 0x1C, 0x14));
    }
  }
  if (atEnd)
    m_list->scrollToBottom();
  else
    bar->setValue(kept);
}

}  // namespace zelvane
