/*
 * Spreads the link work over successive ticks and then copies the result into the view. The steps
 * keep no state of their own: dividers and the send/read toggle live in LinkState, so every rate
 * depends on how often the functions are called. Reads go through ReadUnitStatus and commands
 * through SendControlBlock, and UpdateTickView should follow them so that it shows this tick's
 * outcome.
 */
#include "session/TickSchedule.h"

#include "session/UnitCommand.h"
#include "exchange/UnitRecords.h"
#include "session/UnitSession.h"
#include "operation/MonitorDecisions.h"
#include "session/OperatorCommands.h"
#include "session/StatusPoll.h"
#include "operation/UnitStateText.h"

namespace zelvane {

void PanelControlStep(UnitSession& session) {
  LinkState& state = session.state();
  // Calls 1 to 5 only count; the sixth acts. One read step sends and a later one collects, so a
  // status takes at least two due steps, 12 ticks or 2.4 s.
  if (++state.m_nPanelPollDiv >= kPanelReadEvery) {
    if (!state.upgradeActive()) ReadUnitStatus(session);
    // Reset during an upgrade too, so the rhythm carries on and the first read afterwards comes
    // within six ticks.
    state.m_nPanelPollDiv = 0;
  }
}

void QueueKeepAliveIfDue(UnitSession& session) {
  LinkState& state = session.state();
  if (++state.m_nKeepAliveDiv >= kKeepAliveEvery) {
    state.m_nKeepAliveDiv = 0;
    session.link().sendPacket(KeepAliveRecord());
  }
}

void IdleAlternationStep(UnitSession& session) {
  LinkState& state = session.state();
  if (state.m_bSendCmdsNext) {
    SendControlBlock(session);
    state.m_bSendCmdsNext = 0;
  } else {
    ReadUnitStatus(session);
    state.m_bSendCmdsNext = 1;
  }
}

void BasicPcControlStep(UnitSession& session) {
  LinkState& state = session.state();
  QueueKeepAliveIfDue(session);
  if (!state.m_bOnline) {
    OfflinePurgeStep(session);
    return;
  }
  // Looked at before the alternation, so an answer already received is judged before another
  // control block goes out.
  CheckCommandAcknowledgement(session);
  if (!state.transferActive() && !state.upgradeActive()) IdleAlternationStep(session);
  PurgeStep(session);
}

void UpdateTickView(UnitSession& session) {
  LinkState& state = session.state();
  TickView& view = session.view();

  SendBlinkStep(state.m_bOnline, state.m_bSendPending, view.sendHighlighted, state.m_nSendBlink);

  // The visibility test comes first, so counting stops once the splash is hidden.
  if (view.splashVisible && ++state.m_nSplashTicks >= kSplashTicks) view.splashVisible = false;

  view.transferWindowVisible = state.transferActive();
  if (view.transferWindowVisible) {
    view.transferIsGet = state.m_nGetState != 0;
    view.transferTotal = state.m_wXferTotal;
    view.transferDone = state.m_wXferDone;
    view.transferPercent = TransferPercentText(state.m_wXferTotal, state.m_wXferDone);
  }

  const UnitStatus& shown = session.shownStatus();
  const UnitStateDescription description =
      DescribeUnitState(shown, state.m_bPcControl, state.m_bOnline);
  view.stateText = description.text;
  view.readyLampLit = ReadyLampLit(shown, state.m_bPcControl, state.m_bOnline);
  view.remoteEnabled = shown.remoteEnabled();

  bool anyFault = false;
  bool anyWarning = false;
  // Faults of every unit count here, whereas the state text and ready lamp follow the shown unit
  // alone.
  for (int n = 0; n < kUnitCount; ++n) {
    anyFault = anyFault || session.status(n).faultActive();
    anyWarning = anyWarning || session.status(n).warningActive();
  }
  if (AlertLampStep(anyFault, anyWarning, state.m_bAudibleAlarm, state.m_bAlarmSilenced,
                    view.alertLit, state.m_nWarnBlink)) {
    session.beep();
    ++view.beeps;
  }
}

}  // namespace zelvane
