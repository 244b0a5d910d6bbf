/*
 * Builds the tool bar for unit commands and shows the state it is given. The constructor creates
 * the controls and disables those that act on the unit; showRunState later switches the ON and OFF
 * buttons, while the others are enabled from outside through the getters. The purge choice and the
 * Test button are read by polling purgeSelection and testHeld.
 */
#include "shell/UnitCommandBar.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "shell/CommandIds.h"

namespace zelvane {

UnitCommandBar::UnitCommandBar(QWidget* parent) : QToolBar("Commands", parent) {
  setObjectName("UnitCommandsBar");
  setProperty("commandId", int(ID_VIEW_UNIT_COMMANDS));
  setIconSize(QSize(28, 28));
  m_get = addIconButton(IDC_GET, "IDC_GET", IconRole::Get, "Get Project From Unit");
  m_send = addIconButton(IDC_SEND, "IDC_SEND", IconRole::Send, "Send Project To Unit");
  addSeparator();
  m_runState = new QLabel("Unit Stopped", this);
  m_runState->setObjectName("IDC_RUN_STATE");
  m_runState->setMinimumWidth(90);
  m_runState->setAlignment(Qt::AlignCenter);
  addWidget(m_runState);
  m_on = addIconButton(IDC_RUN, "IDC_RUN", IconRole::OnDark, "Put Unit in Run Mode");
  m_off = addIconButton(IDC_STOP, "IDC_STOP", IconRole::OffLit, "Remove Unit from Run Mode");
  m_on->setStatusTip("Put Unit in Run Mode");
  m_off->setStatusTip("Remove Unit from Run Mode ");
  addSeparator();
  addWidget(new QLabel(" Purge: ", this));
  m_purge = new QComboBox(this);
  m_purge->setObjectName("IDC_PURGE_GUN");
  // purgeSelection returns the index in this list, so the order is part of its contract: the blank
  // entry is 0, "1" to "4" are 1 to 4, and "all" is 5.
  m_purge->addItems({"", "1", "2", "3", "4", "all"});
  addWidget(m_purge);
  m_test = addIconButton(IDC_TEST, "IDC_TEST", IconRole::Test, "Purge Gun");
  m_test->setStatusTip("Fire the gun attached to the channel output");
  addSeparator();
  // Not in the list disabled below, so this button starts enabled even with no unit on the link.
  m_status = addIconButton(IDC_STATUS, "IDC_STATUS", IconRole::Status, "Toggle Monitor Window");
  m_status->setStatusTip("Toggle the monitor window On/Off");
  // Nothing may reach the unit until the link says it is there.
  for (QWidget* w : {static_cast<QWidget*>(m_get), static_cast<QWidget*>(m_send), static_cast<QWidget*>(m_on),
                     static_cast<QWidget*>(m_off), static_cast<QWidget*>(m_test), static_cast<QWidget*>(m_purge)})
    w->setEnabled(false);
}

QToolButton* UnitCommandBar::addIconButton(int id, const char* name, IconRole role, const QString& tip) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setProperty("commandId", id);
  b->setIcon(icon(role));
  b->setToolTip(tip);
  b->setAutoRaise(false);
  addWidget(b);
  return b;
}

// A combo box with nothing selected has the index -1, which counts as 0, no gun.
int UnitCommandBar::purgeSelection() const { return m_purge->currentIndex() < 0 ? 0 : m_purge->currentIndex(); }

// True only while the button is pressed, so a caller that polls this sees both the press and the
// release.
bool UnitCommandBar::testHeld() const { return m_test->isDown(); }

void UnitCommandBar::showRunState(const QString& label, bool onLit, bool enabled) {
  if (m_runState->text() != label) m_runState->setText(label);
  // While disabled, the icons and m_shownRun keep their last state, and the next enabled call
  // catches up. If ON was lit, a call with onLit false and enabled false changes no icon; the same
  // call with enabled true then swaps both.
  if (enabled && m_shownRun != int(onLit)) {
    m_on->setIcon(icon(onLit ? IconRole::OnLit : IconRole::OnDark));
    m_off->setIcon(icon(onLit ? IconRole::OffDark : IconRole::OffLit));
    m_shownRun = int(onLit);
  }
  m_on->setEnabled(enabled);
  m_off->setEnabled(enabled);
}

void UnitCommandBar::setSendHighlighted(bool highlighted) {
  // Repeated calls with the same state return here, so the icon is not set again.
  if (highlighted == m_sendHighlighted) return;
  m_sendHighlighted = highlighted;
  m_send->setIcon(icon(highlighted ? IconRole::SendHighlighted : IconRole::Send));
}

}  // namespace zelvane
