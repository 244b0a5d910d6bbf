#pragma once
// The operator commands on the selected unit: run and stop, purge, clear
// counts and faults, silence, reset and restart, and the run-state mirror of
// the ON/OFF buttons.

#include <cstdint>
#include <functional>
#include <string>

namespace zelvane {

class UnitSession;

// Run / Stop: set or clear the run request bit and send the block at once.
void RunUnit(UnitSession& session);
void StopUnit(UnitSession& session);

// Purge handling of one PC-control tick while online: clears the purge bits
// when the Test button is up; with it down refuses (running, not ready, no
// gun chosen) or sets the chosen gun's bits.
void PurgeStep(UnitSession& session);
// While offline a pressed Test button is refused.
void OfflinePurgeStep(UnitSession& session);

// Purge bits of own byte 0xA1 for a choice of the purge list (0 for none).
unsigned char PurgeBitsFor(int choice);

// Clear the product count of trigger 1 or 2 (command 12), sent at once.
void ClearProductCount(UnitSession& session, int trigger);
// Clear faults and warnings: the short record to every station.
void ClearFaults(UnitSession& session);
// Silence the alarm until a new or changed fault or warning re-arms it.
void SilenceAlarm(UnitSession& session);
// Service commands of the Monitor: reset (18) and restart (37, then a 5 s
// pause and an emptied queue).
// The 5 s pause after the restart command goes through `pause` when given (a
// window keeps repainting meanwhile), else through the session's clock.
void ResetUnit(UnitSession& session);
void RestartUnit(UnitSession& session, const std::function<void(uint32_t ms)>& pause = {});

struct RunStateView {
  bool running = false;            // m_bRunning after the update
  std::string label;               // "Unit Running" / "Unit Stopped"
  bool onLit = false;              // ON lit, OFF dark (only meaningful when enabled)
  bool enabled = false;            // ON and OFF enabled
};
// The update of the ON/OFF buttons and the run-state label: under panel
// control mirrors the unit's run state into the run request bit first.
RunStateView UpdateRunState(UnitSession& session);

}  // namespace zelvane
