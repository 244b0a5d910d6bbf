/*
 * Shows three state lamps as icon labels in a dock bar. The constructor builds the lamps and gives
 * them their unlit icons; after that the show methods keep the last state in a flag and change an
 * icon only when that state changes. Both paths go through setLampIcon.
 */
#include "shell/StatusIconBar.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/CommandIds.h"

namespace zelvane {

StatusIconBar::StatusIconBar(QWidget* parent) : QDockWidget(QString(), parent) {
  setObjectName("UnitStatusBar");
  setProperty("commandId", int(ID_VIEW_UNIT_STATUS));
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  m_readyLamp = makeLamp("IDC_LAMP_READY", IDC_LAMP_READY, "Unit ready");
  m_remoteLamp = makeLamp("IDC_LAMP_REMOTE", IDC_LAMP_REMOTE, "Remote enabled");
  m_alertLamp = makeLamp("IDC_LAMP_ALERT", IDC_LAMP_ALERT, "Fault or warning");
  // The lamps were made as children of the bar; adding them to this layout makes them children of
  // body.
  for (QLabel* l : {m_readyLamp, m_remoteLamp, m_alertLamp}) layout->addWidget(l, 0, Qt::AlignHCenter);
  setWidget(body);
  // These icons must match the flags' initial false, since showRemote(false) and showAlert(false)
  // return early and would not correct a different picture.
  setLampIcon(m_readyLamp, IconRole::LampNotReady);
  setLampIcon(m_remoteLamp, IconRole::RemoteDisabled);
  setLampIcon(m_alertLamp, IconRole::NoAlert);
}

QLabel* StatusIconBar::makeLamp(const char* name, int id, const QString& tip) {
  auto* l = new QLabel(this);
  l->setObjectName(name);
  l->setProperty("commandId", id);
  l->setToolTip(tip);
  l->setFixedSize(32, 32);
  return l;
}

// The role is kept as a property beside the pixmap, so the state shown can be read back from the
// label.
void StatusIconBar::setLampIcon(QLabel* lamp, IconRole role) {
  lamp->setPixmap(icon(role).pixmap(32, 32));
  lamp->setProperty("iconRole", static_cast<int>(role));
}

void StatusIconBar::showReady(bool ready) {
  // The property check lets a first call through even when the state equals the default, should
  // the lamp have no icon yet.
  if (ready == m_ready && m_readyLamp->property("iconRole").isValid()) return;
  m_ready = ready;
  setLampIcon(m_readyLamp, ready ? IconRole::LampReady : IconRole::LampNotReady);
}

void StatusIconBar::showRemote(bool enabled) {
  if (enabled == m_remote) return;
  m_remote = enabled;
  setLampIcon(m_remoteLamp, enabled ? IconRole::RemoteEnabled : IconRole::RemoteDisabled);
}

void StatusIconBar::showAlert(bool lit) {
  if (lit == m_alert) return;
  m_alert = lit;
  setLampIcon(m_alertLamp, lit ? IconRole::Alert : IconRole::NoAlert);
}

}  // namespace zelvane
