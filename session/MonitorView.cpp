/*
 * Turns the session's status and link flags into the texts and switches of the Monitor window.
 * RefreshMonitorView works in two stages: lamp, state text and button enabling are rewritten on
 * every call, while the data fields and the fault list follow only for a visible window with
 * LF_STATUS_VALID set. The list is built from the statuses of all units, not just the shown one.
 * The same pass writes back to the shared LinkState, since new faults and warnings bear on the
 * silenced alarm.
 */
#include "session/MonitorView.h"

#include <cstdio>

#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "operation/FaultLog.h"
#include "operation/FaultTables.h"
#include "operation/MonitorDecisions.h"
#include "operation/UnitStateText.h"

namespace zelvane {

namespace {

std::string Decimal(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

TriggerCounters CountersFor(const CProgram& program, int trigger, uint16_t glued,
                            uint16_t skipped) {
  TriggerCounters counters;
  // The size test comes first, so a program with fewer triggers reads as disabled instead of being
  // indexed past its end. A skip count of 0 also disables the trigger, and its counters then show
  // "0" even if the unit reports 12.
  counters.enabled = trigger < static_cast<int>(program.m_triggers.size()) &&
                     program.m_triggers[trigger].m_wSkipCount != 0;
  counters.glued = counters.enabled ? Decimal(glued) : "0";
  counters.skipped = counters.enabled ? Decimal(skipped) : "0";
  return counters;
}

void RefreshDataFields(UnitSession& session, const CMorletDoc* project, MonitorView& view) {
  const UnitStatus& s = session.shownStatus();
  const bool english = project && project->m_wUnits == CMorletDoc::kEnglish;
  view.lineSpeed = FormatLineSpeed(s.lineSpeed, english, project != nullptr).value;
  view.count1 = FormatCount(s.count1);
  view.count2 = FormatCount(s.count2);
  view.rate1 = Decimal(s.rate1);
  view.rate2 = Decimal(s.rate2);
  const int running = session.state().m_nRunningProgram;
  if (project && running >= 1) {
    const int position = project->FindProgram(running);
    // Entry 0 is never used here. Without a usable position both pallet groups keep what the
    // previous refresh wrote.
    if (position > 0) {
      const CProgram& program = project->m_programs[position];
      view.pallet1 = CountersFor(program, 0, s.glued1, s.skipped1);
      view.pallet2 = CountersFor(program, 1, s.glued2, s.skipped2);
    }
  }
  view.firmware = Decimal(s.fwMajor) + "." + Decimal(s.fwMinor);
  view.remoteEnabled = s.remoteEnabled();
  view.remoteText = view.remoteEnabled ? "Enabled" : "Disabled";
}

void RebuildList(UnitSession& session, MonitorView& view) {
  LinkState& state = session.state();
  std::vector<std::string> list;
  for (int n = 0; n < kUnitCount; ++n) {
    const UnitStatus& u = session.status(n);
    // With a warning on unit 0 and faults on units 1 and 2, the finished list starts with unit 2's
    // fault, as each fault drops the entries gathered before it.
    if (u.faultActive()) {
      list.clear();  // a fault entry always heads what follows it
      list.push_back(FaultLine(session, n));
    }
    for (std::string& text : ActiveWarningTexts(u.warnBitsLo, u.warnBitsHi))
      list.push_back(std::move(text));
  }
  view.faultsAndWarnings = std::move(list);
  // Runs only when the list is rebuilt, so a hidden window leaves the silenced flag as it was.
  state.m_bAlarmSilenced = RearmAlarm(session.statuses(), state.m_bAlarmSilenced,
                                      state.m_dwPrevWarnLo, state.m_dwPrevWarnHi,
                                      state.m_bPrevFault);
}

}  // namespace

// Once the fault log has been read, its entry 0 decides the text and `unit` plays no part. Until
// then the unit's own status chooses between the two fixed texts.
std::string FaultLine(const UnitSession& session, int unit) {
  const LinkState& state = session.state();
  if (state.m_bFaultLogRead) {
    const int number = ReadFaultLogEntry(state.m_faultLogList.data(), 0).faultNumber;
    // The table ends at 7; a higher number is shown as itself, in the form
    // the table's texts begin with, rather than as "no fault".
    if (number > kHighestFaultNumber) return "Fault " + Decimal(number) + ":  ";
    return "Fault " + FaultText(number);
  }
  if (session.status(unit).needsFirmware()) return "Fault:  Unit Requires Firmware Upgrade";
  return "Fault 1:  Lost Run Permissive Input";
}

void RefreshMonitorView(UnitSession& session, const CMorletDoc* project, bool visible,
                        MonitorView& view) {
  const LinkState& state = session.state();
  view.title = "Monitor";
  view.clearEnabled = state.m_bOnline;
  if (project) view.speedLabel = project->m_wUnits == CMorletDoc::kEnglish ? "ft/min" : "m/min";
  const UnitStateDescription description =
      DescribeUnitState(session.shownStatus(), state.m_bPcControl, state.m_bOnline);
  view.readyLampLit = description.readyLamp;
  view.stateText = description.text;
  view.viewLogEnabled = state.m_bFaultLogRead;
  if (!project) view.lineSpeed.clear();
  if (!visible || !state.hasFlag(LF_STATUS_VALID)) return;
  RefreshDataFields(session, project, view);
  RebuildList(session, view);
}

}  // namespace zelvane
