#pragma once
// The command mechanism: a command code with parameters and a sequence number
// written into the control block, sent to the selected unit, acknowledged
// through the unit's cmdEcho and cmdResult.

#include <cstdint>

namespace zelvane {

class UnitSession;

// Unit command codes.
namespace unit_command {
constexpr int kAutoscaleStep = 1;
constexpr int kAutoscaleNext = 2;
constexpr int kAutoscaleStore = 3;
constexpr int kAutoscaleLeave = 4;
constexpr int kRunProgram = 6;
constexpr int kTakeProgram = 7;
constexpr int kOfferProgram = 8;
constexpr int kTakeSetup = 9;
constexpr int kOfferSetup = 10;
constexpr int kClearFaults = 11;
constexpr int kClearCount = 12;
constexpr int kStoreGearing = 16;
constexpr int kOfferFaultLog = 17;
constexpr int kReset = 18;
constexpr int kUpgradeStep34 = 34;
constexpr int kUpgradeStep35 = 35;
constexpr int kAfterRunProgramZero = 36;
constexpr int kRestart = 37;
}  // namespace unit_command

constexpr uint32_t kCommandWaitMs = 10000;

// Prepares a command in the control block (code, parameters, next sequence
// number) and starts the acknowledgement wait. Codes 3 and 16 take their
// parameter from LinkState::m_lAutoscaleValue, high byte first.
void IssueUnitCommand(UnitSession& session, int code, int p1 = 0, int p2 = 0, int p3 = 0,
                      int p4 = 0);

// Increases the block counter and queues the three control-block records to
// the selected unit, pausing 10 ms after each. Returns false (and sends
// nothing) while no unit is selected.
bool SendControlBlock(UnitSession& session);

// True when the selected unit's cmdEcho equals the sequence number at 0xB6.
bool CommandAcknowledged(const UnitSession& session);

// One look at the acknowledgement of the pending command (once per tick while
// online under PC control).
void CheckCommandAcknowledgement(UnitSession& session);

// Clear Faults: next sequence number, code 11, and the short record to every
// station. No acknowledgement is awaited.
void QueueClearFaults(UnitSession& session);

}  // namespace zelvane
