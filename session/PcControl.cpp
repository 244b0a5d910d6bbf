#include "session/PcControl.h"

#include <array>
#include <cstring>

#include "session/NetworkControl.h"
#include "session/ProjectTransfer.h"
#include "session/TransferShell.h"
#include "session/UnitCommand.h"
#include "exchange/UnitRecords.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "session/FirmwareUpgrade.h"
#include "session/OperatorCommands.h"
#include "session/StatusPoll.h"
#include "session/TickSchedule.h"

namespace zelvane {

PcControl::PcControl(UnitSession& session, ProjectTransfer& transfer, FirmwareUpgrade& upgrade,
                     NetworkControl& network, TransferShell& shell)
    : m_session(session),
      m_transfer(transfer),
      m_upgrade(upgrade),
      m_network(network),
      m_shell(shell) {}

void PcControl::install() {
  m_session.setPcControlStep([this](UnitSession&) { PcControlStep(); });
  m_session.setMachineStep([this](UnitSession&) { MachineStep(); });
}

void PcControl::StepRunningMachines() {
  const LinkState& s = m_session.state();
  if (s.m_nGetState != 0) m_transfer.GetProjectStep();
  if (s.m_nSendState != 0) m_transfer.SendProjectStep();
  if (s.upgradeActive()) m_upgrade.Step();
}

// The keep-alive, the idle alternation, the purge and the following of the
// unit's program stay on the heartbeat: they are paced by time, not by
// answers. What runs here only goes on when what it waits for has arrived,
// and the steps that wait for nothing (taking a list, queueing the records
// that ask for the next) follow one another at once, so the next request is
// ready for the unit's next frame. The states go through the same order as
// one step a heartbeat; only a wait ends the round.
void PcControl::MachineStep() {
  LinkState& s = m_session.state();
  if (!s.m_bOnline) {
    if (s.hasFlag(LF_PROBE_SENT)) ConnectStep();
    return;
  }
  const auto states = [&s] {
    return std::array<int, 4>{s.m_nGetState, s.m_nSendState, s.m_nUpgradeCtlState, s.m_nUpgradePanelState};
  };
  constexpr int kMostStepsAtOnce = 16;  // a bound, should a state ever lead back to itself
  for (int i = 0; i < kMostStepsAtOnce; ++i) {
    const auto before = states();
    StepRunningMachines();
    if (states() == before) break;
  }
}

void PcControl::PcControlStep() {
  LinkState& s = m_session.state();
  QueueKeepAliveIfDue(m_session);
  RefreshFaultLogIfNew();
  if (!s.m_bOnline) {
    m_autoLoadDue = false;  // the next connection decides again
    m_transfer.OfflineTick();
    m_upgrade.OfflineTick();
    ConnectStep();
    OfflinePurgeStep(m_session);
    return;
  }
  m_transfer.OnlineTick();
  m_upgrade.OnlineTick();
  CheckCommandAcknowledgement(m_session);
  const bool busy = s.transferActive() || s.upgradeActive();
  StepRunningMachines();
  if (!busy) IdleAlternationStep(m_session);
  StartDueAutoLoad();
  FollowProgramChange();
  PurgeStep(m_session);
}

// The unit logged a fault since the log was read: read the log again. Only
// while nothing else is being transferred, so a refresh never takes over a
// running get or send.
void PcControl::RefreshFaultLogIfNew() {
  LinkState& s = m_session.state();
  if (!s.m_bOnline || !s.m_bFaultLogRead || !s.hasFlag(LF_STATUS_VALID)) return;
  if (s.transferActive() || s.upgradeActive() || m_session.dialogOpen()) return;
  uint16_t logged = 0;
  std::memcpy(&logged, s.m_faultLogList.data() + 36, sizeof logged);
  if (m_session.status(m_session.selectedUnit()).faultLogSeq != logged)
    m_transfer.StartFaultLogRefresh();
}

void PcControl::FollowProgramChange() {
  LinkState& s = m_session.state();
  if (!s.m_bOnline) return;
  const UnitStatus& unit = m_session.status(m_session.selectedUnit());
  const uint8_t running = unit.runningProgram;
  CMorletDoc* doc = m_session.host().activeProject();
  // A change seen while a transfer or upgrade runs is followed once it ends,
  // instead of being forgotten.
  if (s.transferActive() || s.upgradeActive()) return;
  // Nor while a dialog is open: a get may replace the project that dialog
  // belongs to. The running program is not taken yet, so the change is still
  // seen once the dialog has closed (and forgotten if the unit went back).
  // A program sheet is asked for by name, not only as one of the dialogs:
  // the read must never start under the program it edits.
  if (m_session.dialogOpen() || m_shell.programSheetOpen()) return;
  if ((unit.statusFlags & kFlagRemoteEnabled) && doc != nullptr &&
      running != s.m_nRunningProgram) {
    s.m_nRunningProgram = running;
    m_shell.refreshProjectView();
    m_transfer.m_bListUpdate = true;
    // Counted in the project itself, not in whatever another project left.
    const int programs = static_cast<int>(doc->m_programs.size());
    if (running == 0) {
      // The factory program is in every project: only the running mark moves.
      m_session.host().refreshProgramsList();
    } else if (programs > 0 && running <= programs - 1) {
      m_transfer.StartProgramGet(running);
    } else {
      m_transfer.GetProjectFromUnit();
    }
  }
  s.m_nRunningProgram = running;
}

void PcControl::ConnectStep() {
  LinkState& s = m_session.state();
  StationMap& map = m_session.map();
  const uint32_t now = m_session.clock().now_ms();
  ConnectionLog& log = m_session.connectionLog();
  if (!s.hasFlag(LF_PROBE_SENT)) {
    // A probe after an unanswered one is the retry the "no answer" step
    // promised; only the first of a round is worth a line.
    if (log.steps().empty() || log.steps().back().text != connection_step::NoProbeAnswer())
      log.add(connection_step::ProbeSent());
    map.setUnit(0, 0xF4, 0);
    map.setUnit(0, own::kOwnAddress, 0);
    m_session.link().sendPacket(ProbeRecord());
    s.setFlag(LF_PROBE_SENT);
    s.clearFlag(LF_PROBE_ANSWERED);
    s.m_dwPollSent = now;
    return;
  }
  if (!s.hasFlag(LF_PROBE_ANSWERED)) {
    const bool answered = map.unit(0, own::kOwnAddress) != 0;
    // At the answer pace the handshake goes on once the probe's answer is in;
    // at the steady pace it looks only when the wait is over.
    const bool early = answered && m_session.pace() == Pace::Answers;
    if (!early && ElapsedMs(now, s.m_dwPollSent) <= kHandshakeWaitMs) return;
    if (answered) {
      s.setFlag(LF_PROBE_ANSWERED);
      s.m_nPollRetries = 0;
      m_session.setSelectedUnit(0);
      s.m_unitInNetwork[0] = 1;
      s.m_unitPresent[0] = 1;
      log.add(connection_step::UnitAnswered(m_session.selectedUnit()));
    } else {
      log.add(connection_step::NoProbeAnswer(), true);
      s.clearFlag(LF_PROBE_SENT);
      s.m_dwPollRtt = ElapsedMs(now, s.m_dwPollSent);
      ++s.m_nPollRetries;
    }
    if (m_session.hasSelectedUnit()) m_session.setSelectedUnit(m_session.selectedUnit());
    return;
  }
  if (!s.hasFlag(LF_STATUS_COMPLETE)) {
    ReadUnitStatus(m_session);
    if (s.hasFlag(LF_STATUS_COMPLETE)) log.add(connection_step::StatusComplete());
    if (map.statusByte(0, status_offset::kUnitMode) == kUnitModeNeedsFirmware) {
      // A unit without firmware still comes online, so it can be upgraded.
      log.add(connection_step::NeedsFirmware(), true);
      s.m_bOnline = true;
      s.m_wLastSeq[m_session.shownUnit()] = map.statusSeq(m_session.shownUnit());
    }
    return;
  }
  if (!s.hasFlag(LF_BLOCK_RECEIVED)) {
    ReadBackControlBlock();
    return;
  }
  s.m_bOnline = true;
  log.add(connection_step::Online());
  m_network.FillUnitSelector();
  const int unit = m_session.shownUnit();
  s.m_wLastSeq[unit] = map.statusSeq(unit);
  s.m_nRunningProgram = m_session.status(unit).runningProgram;
  s.clearFlag(LF_PROBE_SENT);
  if (m_shell.autoLoad() && !s.upgradeActive() && !m_shell.programSheetOpen()) {
    m_autoLoadDue = true;
    StartDueAutoLoad();
  }
}

void PcControl::StartDueAutoLoad() {
  LinkState& s = m_session.state();
  if (!m_autoLoadDue || m_session.dialogOpen()) return;
  m_autoLoadDue = false;
  if (!s.m_bOnline || s.transferActive() || s.upgradeActive() || m_shell.programSheetOpen()) return;
  m_transfer.GetProjectFromUnit();
}

void PcControl::ReadBackControlBlock() {
  LinkState& s = m_session.state();
  StationMap& map = m_session.map();
  const int unit = m_session.shownUnit();
  const uint32_t now = m_session.clock().now_ms();
  if (!s.hasFlag(LF_BLOCK_READ_PENDING)) {
    s.clearFlag(LF_BLOCK_RECEIVED);
    m_session.link().sendPacket(ControlBlockReadRecord());
    s.setFlag(LF_BLOCK_READ_PENDING);
    s.m_dwPollSent = now;
    map.setUnit(unit, kControlBlockReadBack, 0);
    return;
  }
  if (ElapsedMs(now, s.m_dwPollSent) <= kHandshakeWaitMs) {
    if (map.unit(unit, kControlBlockReadBack) == 0) return;
    s.m_dwPollRtt = ElapsedMs(now, s.m_dwPollSent);
    s.m_nPollRetries = 0;
    s.setFlag(LF_BLOCK_RECEIVED);
    s.clearFlag(LF_BLOCK_READ_PENDING);
    for (int off = own::kControlBlock; off < own::kControlBlockEnd; ++off)
      map.setOwn(off, map.unit(unit, off));
    const uint8_t flags = map.statusByte(unit, status_offset::kStatusFlags);
    uint8_t a0 = map.own(own::kControlBlock);
    a0 = static_cast<uint8_t>((a0 & ~0x10) | (flags & 0x10));
    a0 = static_cast<uint8_t>((a0 & ~0x40) | ((flags & kFlagRemoteEnabled) ? 0x40 : 0));
    map.setOwn(own::kControlBlock, a0);
    if (m_session.host().activeProject() != nullptr) {
      m_session.host().reloadSetupPage();
      s.m_bSendPending = false;
      s.m_bSystemChanged = false;
    }
    map.setOwn(kControlBlockReadBack, kPcStation);
    m_session.connectionLog().add(connection_step::ControlBlockRead());
    return;
  }
  m_session.connectionLog().add(connection_step::NoControlBlockAnswer(), true);
  s.clearFlag(LF_BLOCK_READ_PENDING);
  if (++s.m_nPollRetries > 6) {
    s.m_bOnline = false;
    m_session.link().flushQueue();
  }
}

}  // namespace zelvane
