// The frame's side of the unit: the heartbeat, what the bars and windows show
// after each tick, the unit commands and when they are enabled, network
// control. Every decision is the core's; this file shows and routes.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "exchange/StationMap.h"
#include "operation/EnablingRules.h"
#include "session/OperatorCommands.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/FrameHost.h"
#include "shell/MainFrame.h"
#include "shell/NetworkBar.h"
#include "shell/NetworkSettingsDlg.h"
#include "shell/ProgramSheet.h"
#include "shell/SplashDlg.h"
#include "shell/StatusIconBar.h"
#include "shell/TransferStatusDlg.h"
#include "shell/UnitCommandBar.h"
#include "session/UnitConnection.h"
#include "shell/UpgradeProgressDlg.h"
#include "monitor/MonitorDlg.h"

namespace zelvane {

// Carries the operator's input into the core, lets the core take its step, and shows what came of
// it in the bars, the progress windows and the enabled commands. The link state of the unit's
// session is what the methods share: settings are loaded into it and saved from it, buttons and
// dialogs change it, and updateCommandUi reads it. onTimer drives the cycle in a fixed order:
// input, port watch, session tick, display. m_unit must exist before these methods run.
// controlByte counts its index from the start of the control block and returns 0 for one outside
// it.
uint8_t CMainFrame::controlByte(int index) const {
  if (index < 0 || index >= own::kControlBlockEnd - own::kControlBlock) return 0;
  return m_unit->session().map().own(own::kControlBlock + index);
}

// An index outside the block is dropped without a word, so a wrong one cannot write to other parts
// of the map. kControlBlockEnd is itself outside: with a block from 10 to 14, the indices 0 to 3
// would be valid.
void CMainFrame::setControlByte(int index, uint8_t value) {
  if (index < 0 || index >= own::kControlBlockEnd - own::kControlBlock) return;
  m_unit->session().map().setOwn(own::kControlBlock + index, value);
}

bool CMainFrame::unitSettingsKnown() const {
  // The handshake reads the block back before it sets the link online, and
  // online every change to it is sent; offline it is only what was left.
  return m_unit->session().state().m_bOnline;
}

// For changes that go beyond the programs: it sets both flags, while markProgramsChanged sets only
// the first.
void CMainFrame::markSendPending() {
  LinkState& s = m_unit->session().state();
  s.m_bSendPending = true;
  s.m_bSystemChanged = true;
}

UnitSession& CMainFrame::session() { return m_unit->session(); }
ProjectTransfer& CMainFrame::transfer() { return m_unit->transfer(); }

// Leaves m_bSystemChanged as it stands, so a system change marked earlier is not lost when a
// program is edited afterwards.
void CMainFrame::markProgramsChanged() { m_unit->session().state().m_bSendPending = true; }

// Runs the display half of the heartbeat without a session tick, so the windows and the enabled
// commands need not wait for the timer.
void CMainFrame::transferStarted() {
  applyTickView();
  updateCommandUi();
}

void CMainFrame::openProgram(CMorletDoc& doc, CProgram& program, QWidget* parent) {
  // The last gate for every way into a sheet: none opens while a transfer
  // may write the project (the Programs page has said so already).
  if (transferRunning()) return;
  CProgramSheet::open(doc, program, this, parent);
}

bool CMainFrame::sendPending() const { return m_unit->session().state().m_bSendPending; }
bool CMainFrame::systemChanged() const { return m_unit->session().state().m_bSystemChanged; }

// Both flags go together; a system change left marked would outlive the project it belonged to.
void CMainFrame::clearSendPending() {
  LinkState& s = m_unit->session().state();
  s.m_bSendPending = false;
  s.m_bSystemChanged = false;
}

bool CMainFrame::transferRunning() const { return m_unit->session().state().transferActive(); }

// Copies the stored settings into the link state. A controlSource of 1 means PC control, any other
// value not. The bar is refreshed last because it is filled from the state set here.
void CMainFrame::loadLinkState() {
  LinkState& s = m_unit->session().state();
  s.m_bPcControl = m_settings.controlSource == 1;
  s.m_bAudibleAlarm = m_settings.audibleAlarm;
  m_unit->session().setSelectedUnit(m_settings.selectedUnit);
  for (int n = 0; n < AppSettings::kUnits; ++n) {
    s.m_unitInNetwork[n] = m_settings.unitInNetwork[n] ? 1 : 0;
    s.m_unitName[n] = m_settings.unitName[n].toStdString();
  }
  refreshNetworkBar();
}

// Copies the selected unit, the network list and the names back into m_settings. m_bPcControl is
// left out: controlSource holds the choice for power-up, which onNetworkSettings sets, so a click
// on the bar's control buttons does not change it through this method.
void CMainFrame::saveLinkState() {
  const LinkState& s = m_unit->session().state();
  m_settings.selectedUnit = m_unit->session().selectedUnit();
  for (int n = 0; n < AppSettings::kUnits; ++n) {
    m_settings.unitInNetwork[n] = s.m_unitInNetwork[n] != 0;
    m_settings.unitName[n] = QString::fromStdString(s.m_unitName[n]);
  }
}

void CMainFrame::refreshNetworkBar() {
  NetworkControl& network = m_unit->network();
  // The core rebuilds its list of entries first; the texts read below would otherwise still be
  // those from before a change of names or listed units.
  network.FillUnitSelector();
  QStringList entries;
  for (const std::string& text : network.selector().texts) entries << QString::fromStdString(text);
  m_networkBar->fillUnits(entries, m_unit->session().selectedUnit());
  m_networkBar->showControl(m_unit->session().state().m_bPcControl);
}

// To be called once, after createActions: a second call would make each click run its command
// twice. The lambdas keep references obtained from m_unit here, so m_unit must not be replaced
// while the connections live.
void CMainFrame::connectUnitCommands() {
  ProjectTransfer& transfer = m_unit->transfer();
  FirmwareUpgrade& upgrade = m_unit->upgrade();
  UnitSession& session = m_unit->session();
  // The bar's Get and Send buttons arrive here too, through the actions they trigger.
  // updateCommandUi follows at once, so the commands show the state after the call without waiting
  // for a tick.
  connect(action(ID_GET_PROJECT), &QAction::triggered, this, [this, &transfer] {
    transfer.GetProjectFromUnit();
    updateCommandUi();
  });
  connect(action(ID_SEND_PROJECT), &QAction::triggered, this, [this, &transfer] {
    transfer.SendProjectToUnit();
    updateCommandUi();
  });
  connect(m_unitCmdBar->onButton(), &QToolButton::clicked, this, [this, &session] {
    RunUnit(session);
    updateCommandUi();
  });
  connect(m_unitCmdBar->offButton(), &QToolButton::clicked, this, [this, &session] {
    StopUnit(session);
    updateCommandUi();
  });
  connect(action(ID_UPGRADE_CONTROL_UNIT), &QAction::triggered, this, [&upgrade] { upgrade.StartControlUnitUpgrade(); });
  connect(action(ID_UPGRADE_PANEL), &QAction::triggered, this, [&upgrade] { upgrade.StartPanelUpgrade(); });
  // The bar is redrawn from the link state after the call, so it shows the control the core has
  // taken, not merely the button that was clicked.
  connect(m_networkBar->pcButton(), &QToolButton::clicked, this, [this] {
    m_unit->network().SetPcControl();
    refreshNetworkBar();
  });
  connect(m_networkBar->panelButton(), &QToolButton::clicked, this, [this] {
    m_unit->network().SetPanelControl();
    refreshNetworkBar();
  });
  // textActivated is emitted only when the user picks an entry, so refilling the list in
  // refreshNetworkBar does not select a unit. The core gets the entry's text, not its position.
  connect(m_networkBar->unitSelector(), &QComboBox::textActivated, this, [this](const QString& entry) {
    m_unit->network().SelectUnit(entry.toStdString());
  });
}

void CMainFrame::onTimer() {
  UnitSession& session = m_unit->session();
  // What the operator holds on the bar goes into the state the purge step reads.
  LinkState& s = session.state();
  // Read anew on every heartbeat, before the tick, so a released button is seen as released by the
  // next step.
  s.m_bPurgeButtonDown = m_unitCmdBar->testHeld();
  // The cast checks nothing: the numbers purgeSelection returns have to agree with the values of
  // PurgeChoice.
  s.m_purgeChoice = static_cast<PurgeChoice>(m_unitCmdBar->purgeSelection());
  // The heartbeat also fires inside the modal loop of every prompt and dialog,
  // whose opener still holds its project window: the core must not start a
  // get that could replace that window meanwhile.
  session.setDialogOpen(QApplication::activeModalWidget() != nullptr);
  // The port watch and the session step both come before applyTickView, so the status bar and the
  // lamps show the same heartbeat.
  m_unit->watchPort();
  session.tick();
  applyTickView();
  // Edits reach the document from many pages; the unsaved mark follows here.
  for (CChildFrame* project : projects()) project->refreshTitle();
  updateCommandUi();
}

// Only shows what the session, the transfer and the upgrade report; it does not advance them, so
// it can also be called between ticks, as transferStarted does.
void CMainFrame::applyTickView() {
  const TickView& view = m_unit->session().view();
  // The splash is only ever hidden here, never brought back.
  if (m_splash && m_splash->isVisible() && !view.splashVisible) m_splash->hide();
  m_statusIconBar->showReady(view.readyLampLit);
  m_statusIconBar->showRemote(view.remoteEnabled);
  m_statusIconBar->showAlert(view.alertLit);
  m_statusIconBar->setToolTip(QString::fromStdString(view.stateText));
  m_unitCmdBar->setSendHighlighted(view.sendHighlighted);
  if (m_monitor) m_monitor->refreshFromTick();
  showConnectionState();

  const TransferStatus& content = m_unit->transfer().window();
  // The view decides whether the window is up and supplies the progress; the status text and the
  // OK button come from the transfer itself. The dialog is made when first needed and afterwards
  // only hidden, so the second branch has to allow for one that was never made.
  if (view.transferWindowVisible) {
    CTransferStatusDlg* dlg = transferWindow(true);
    dlg->showProgress(view.transferTotal, view.transferDone, QString::fromStdString(view.transferPercent),
                      view.transferIsGet);
    dlg->showStatus(QString::fromStdString(content.statusText), content.okVisible, content.okEnabled);
    dlg->showCentered();
  } else if (m_dlgTransfer && m_dlgTransfer->isVisible()) {
    m_dlgTransfer->hide();
  }

  const UpgradeProgressView progress = m_unit->upgrade().progress();
  if (progress.visible) {
    CUpgradeProgressDlg* dlg = upgradeWindow(true);
    dlg->showProgress(QString::fromStdString(progress.title), QString::fromStdString(progress.bytesSent),
                      QString::fromStdString(progress.bytesTotal), QString::fromStdString(progress.percent));
    dlg->showCentered();
  } else if (m_dlgUpgrade && m_dlgUpgrade->isVisible()) {
    m_dlgUpgrade->hide();
  }
}

// Makes the dialog on the first call with create set and returns the same one from then on. With
// create false the result may be null. The cancel signal is connected along with the making, so it
// is connected once.
CUpgradeProgressDlg* CMainFrame::upgradeWindow(bool create) {
  if (!m_dlgUpgrade && create) {
    m_dlgUpgrade = new CUpgradeProgressDlg(this);
    connect(m_dlgUpgrade, &CUpgradeProgressDlg::cancelRequested, this, [this] {
      // The core is told first. Hiding the dialog only spares the wait for the next tick: if the
      // upgrade still reported itself visible, applyTickView would show it again.
      m_unit->upgrade().Cancel();
      m_dlgUpgrade->hide();
    });
  }
  return m_dlgUpgrade;
}

// Sets every state afresh from the link state and the active project, so it can be called at any
// time and as often as needed. The rules themselves are the Can... functions; a new condition
// belongs there, not here.
void CMainFrame::updateCommandUi() {
  const LinkState& s = m_unit->session().state();
  ProjectFacts facts;
  if (CChildFrame* project = activeProject()) {
    facts.open = true;
    facts.operatingMode = project->document().m_wOperatingMode;
  }
  const bool files = CanUseFileCommands(s);
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS})
    action(id)->setEnabled(files);
  for (int i = 0; i < AppSettings::kRecentFiles; ++i) action(ID_FILE_MRU_FILE1 + i)->setEnabled(files);
  const bool transfer = CanTransferProject(s);
  action(ID_GET_PROJECT)->setEnabled(transfer);
  action(ID_SEND_PROJECT)->setEnabled(transfer);
  // The bar's buttons are widgets apart from the actions they trigger, so they have to be greyed
  // separately.
  m_unitCmdBar->getButton()->setEnabled(transfer);
  m_unitCmdBar->sendButton()->setEnabled(transfer);
  const bool upgrade = CanUpgradeFirmware(s);
  action(ID_UPGRADE_CONTROL_UNIT)->setEnabled(upgrade);
  action(ID_UPGRADE_PANEL)->setEnabled(upgrade);
  m_unitCmdBar->statusButton()->setEnabled(CanToggleMonitor(facts));
  // Triggering a checkable action flips its tick by itself; this sets it back to whether the
  // window is really visible, also after the user closed it. setChecked does not emit triggered,
  // so toggleMonitor is not run again.
  action(ID_VIEW_MONITOR)->setChecked(m_monitor && m_monitor->isVisible());
  m_unitCmdBar->testButton()->setEnabled(CanPurge(s));
  m_unitCmdBar->purgeList()->setEnabled(CanPurge(s));
  const RunStateView run = UpdateRunState(m_unit->session());
  m_unitCmdBar->showRunState(QString::fromStdString(run.label), run.onLit, run.enabled);
  // Repeated on each pass so that the bar follows a change of control made elsewhere than on its
  // own buttons.
  m_networkBar->showControl(s.m_bPcControl);
}

// The Network Settings dialog works on the link state through the core's network control.
class FrameNetworkAccess : public NetworkAccess {
 public:
  FrameNetworkAccess(UnitConnection& unit, FrameHost& host) : m_unit(unit), m_host(host) {}
  // The number indexes the array directly, so the caller has to keep it within the network's
  // units.
  bool unitListed(int n) const override { return m_unit.session().state().m_unitInNetwork[n] != 0; }
  // Written to the link state at once, not held back until the dialog is accepted.
  void setUnitListed(int n, bool listed) override { m_unit.session().state().m_unitInNetwork[n] = listed ? 1 : 0; }
  // Answers with the core's rule for scanning, not with the bare m_bPcControl flag.
  bool pcControl() const override { return CanScanNetwork(m_unit.session().state()); }
  void startScan() override { m_unit.network().ScanNetwork(); }
  bool scanTick() override { return m_unit.network().ScanTimerTick(); }
  int scanPlacesLit() const override { return m_unit.network().scanPlacesLit(); }
  void stopScan() override { m_unit.network().StopScan(); }
  void beep() override { m_host.beep(); }

 private:
  UnitConnection& m_unit;
  FrameHost& m_host;
};

void CMainFrame::onNetworkSettings() {
  // Declared before the dialog, which works through it, and so destroyed after it.
  FrameNetworkAccess access(*m_unit, *m_host);
  LinkState& s = m_unit->session().state();
  std::array<QString, 16> names;
  // The dialog edits copies of the names, so Cancel leaves those in the link state untouched.
  for (int n = 0; n < 16; ++n) names[n] = QString::fromStdString(s.m_unitName[n]);
  CNetworkSettingsDlg dlg(access, names, m_settings.controlSource == 1, this);
  if (dlg.exec() == QDialog::Accepted) {
    const auto chosen = dlg.names();
    for (int n = 0; n < 16; ++n) s.m_unitName[n] = chosen[n].toStdString();
    // Changes the stored power-up choice only; the control in force now stays as it is, and
    // loadLinkState applies the new value when it next runs.
    m_settings.controlSource = dlg.pcOnPowerUp() ? 1 : 0;
  }
  // Done after Cancel as well, because the list of units may have changed while the dialog was
  // open.
  refreshNetworkBar();
}

}  // namespace zelvane
