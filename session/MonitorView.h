#pragma once
// What the Monitor window shows, decided by the core: data fields of the
// selected unit, the fault and warning list of all units, Clear enabling.
// The window keeps one MonitorView and paints it after every refresh.

#include <string>
#include <vector>

class CMorletDoc;

namespace zelvane {

class UnitSession;

struct TriggerCounters {
  bool enabled = false;   // palletizing on for this trigger of the running program
  std::string glued;
  std::string skipped;
};

struct MonitorView {
  std::string title = "Monitor";
  bool clearEnabled = false;
  std::string speedLabel = "m/min";
  bool readyLampLit = false;
  std::string stateText = "Unit is not Online";
  // Data fields: refreshed only while the window is visible and a converted
  // status is available; they keep their last values otherwise.
  std::string lineSpeed;
  std::string count1, count2;
  std::string rate1, rate2;
  TriggerCounters pallet1, pallet2;
  std::string firmware;
  bool remoteEnabled = false;
  std::string remoteText = "Disabled";
  std::vector<std::string> faultsAndWarnings;
  bool viewLogEnabled = false;
};

// The Monitor's refresh on a tick. `project` is the active project (or none);
// `visible` whether the window is shown. Rebuilding the list re-arms a
// silenced alarm for new faults and changed warnings.
void RefreshMonitorView(UnitSession& session, const CMorletDoc* project, bool visible,
                        MonitorView& view);

// The list entry for a unit's active fault.
std::string FaultLine(const UnitSession& session, int unit);

}  // namespace zelvane
