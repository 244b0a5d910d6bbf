/*
 * Carries out the operator's buttons by changing the station map and the shared LinkState, then in
 * most cases sending the control block. Run and Stop set a request bit, while reset, restart and
 * count clearing issue a unit command first. Purging works differently: PurgeStep looks at the
 * held button on each call and writes the purge bits into the map without sending anything itself.
 * UpdateRunState derives m_bRunning from the request bit, and PurgeStep relies on that flag to
 * refuse a purge.
 */
#include "session/OperatorCommands.h"

#include "session/UnitCommand.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {

const char kPurgeRefused[] = "Purge Not Allowed!";

void SetRunRequest(UnitSession& session, bool run) {
  StationMap& map = session.map();
  // The byte is read first so that the other switches in it survive the change.
  const uint8_t switches = map.own(own::kRunSwitches);
  map.setOwn(own::kRunSwitches, run ? (switches | kRunRequestBit) : (switches & ~kRunRequestBit));
}

}  // namespace

void RunUnit(UnitSession& session) {
  session.state().m_bRunning = true;
  SetRunRequest(session, true);
  SendControlBlock(session);
}

void StopUnit(UnitSession& session) {
  session.state().m_bRunning = false;
  SetRunRequest(session, false);
  SendControlBlock(session);
}

// Each gun owns two neighbouring bits, and the four masks together make up the 0xFF of All. A
// choice outside the list gives 0, which PurgeStep takes as no channel selected.
unsigned char PurgeBitsFor(int choice) {
  switch (static_cast<PurgeChoice>(choice)) {
    case PurgeChoice::Gun1: return 0xC0;
    case PurgeChoice::Gun2: return 0x30;
    case PurgeChoice::Gun3: return 0x0C;
    case PurgeChoice::Gun4: return 0x03;
    case PurgeChoice::All: return 0xFF;
    default: return 0;
  }
}

void PurgeStep(UnitSession& session) {
  LinkState& state = session.state();
  StationMap& map = session.map();
  // Letting go of the button is what ends a purge, so this comes before the checks that can refuse
  // one.
  if (!state.m_bPurgeButtonDown) {
    map.setOwn(own::kPurgeBits, 0);
    return;
  }
  if (state.m_bRunning) {
    session.inform(kPurgeRefused,
                   "Cannot purge a channel while the pattern controller is in run mode.  Please "
                   "stop the pattern controller and attempt the purge operation again. ",
                   MessageIcon::Stop);
    return;
  }
  if (!session.shownStatus().ready()) {
    session.inform(kPurgeRefused, "Cannot purge a channel if the pattern controller is not ready.",
                   MessageIcon::Stop);
    return;
  }
  const unsigned char bits = PurgeBitsFor(static_cast<int>(state.m_purgeChoice));
  if (bits == 0) {
    session.inform("Purge Not Allowed",
                   "Must select a channel to purge.  Please select a channel and attempt the "
                   "purge operation again.",
                   MessageIcon::Stop);
    return;
  }
  // Bits add up while the button is held: Gun1 followed by Gun2 gives 0xC0 | 0x30 = 0xF0.
  map.setOwn(own::kPurgeBits, static_cast<uint8_t>(map.own(own::kPurgeBits) | bits));
}

void OfflinePurgeStep(UnitSession& session) {
  if (!session.state().m_bPurgeButtonDown) return;
  session.inform(kPurgeRefused, "Currently offline. Purging not allowed.", MessageIcon::Stop);
}

void ClearProductCount(UnitSession& session, int trigger) {
  IssueUnitCommand(session, unit_command::kClearCount, trigger);
  SendControlBlock(session);
}

void ClearFaults(UnitSession& session) { QueueClearFaults(session); }

// The flag does not last: the Monitor's list rebuild passes it through RearmAlarm and stores the
// result.
void SilenceAlarm(UnitSession& session) { session.state().m_bAlarmSilenced = true; }

void ResetUnit(UnitSession& session) {
  IssueUnitCommand(session, unit_command::kReset);
  SendControlBlock(session);
}

void RestartUnit(UnitSession& session, const std::function<void(uint32_t ms)>& pause) {
  IssueUnitCommand(session, unit_command::kRestart);
  SendControlBlock(session);
  constexpr uint32_t kRestartPauseMs = 5000;
  // A caller may supply its own way of waiting; otherwise the session clock sleeps, and this call
  // blocks for the full five seconds. The queue is flushed only afterwards, so whatever was queued
  // during the wait is discarded too.
  if (pause)
    pause(kRestartPauseMs);
  else
    session.clock().sleep_ms(kRestartPauseMs);
  session.link().flushQueue();
}

RunStateView UpdateRunState(UnitSession& session) {
  LinkState& state = session.state();
  // Under panel control the request bit follows the unit's mode: 0 or 2 sets it, and mode 1 clears
  // it. Under PC control the bit stays as RunUnit or StopUnit left it.
  if (!state.m_bPcControl) {
    const uint8_t mode = session.shownStatus().unitMode;
    SetRunRequest(session, mode == 0 || mode == 2);
  }
  RunStateView view;
  view.running = (session.map().own(own::kRunSwitches) & kRunRequestBit) != 0;
  state.m_bRunning = view.running;
  view.label = view.running ? "Unit Running" : "Unit Stopped";
  view.enabled = state.m_bOnline;
  view.onLit = view.running;
  return view;
}

}  // namespace zelvane
