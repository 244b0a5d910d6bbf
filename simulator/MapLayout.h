#pragma once
// Where things live in the unit's 256-byte map, and the unit's answer codes.
// The station reads and writes these offsets; both sides must agree on them.

#include <cstdint>

namespace unitsim {

using Millis = int64_t;

namespace layout {
// Status record (read by the station as 0x60 bytes at 0x30).
inline constexpr int kStatus = 0x30;
inline constexpr int kStatusSize = 0x60;
// Offsets inside the status record.
inline constexpr int kLineSpeed = 0x00;
inline constexpr int kStatusSeq = 0x02;
inline constexpr int kFaultLogSeq = 0x04;
inline constexpr int kStatusFlags = 0x06;
inline constexpr int kStatusFlags2 = 0x07;
inline constexpr int kGlued1 = 0x08;
inline constexpr int kSkipped1 = 0x0A;
inline constexpr int kUnitMode = 0x0E;
inline constexpr int kWarnLo = 0x10;
inline constexpr int kWarnHi = 0x14;
inline constexpr int kFwMajor = 0x18;
inline constexpr int kFwMinor = 0x19;
inline constexpr int kRunningProgram = 0x1A;
inline constexpr int kProgramCount = 0x1B;
inline constexpr int kCmdEcho = 0x1D;
inline constexpr int kCmdResult = 0x1E;
inline constexpr int kRate1 = 0x20;
inline constexpr int kRate2 = 0x22;
inline constexpr int kCount1 = 0x24;
inline constexpr int kCount2 = 0x28;
inline constexpr int kGearing = 0x2C;
inline constexpr int kGlued2 = 0x32;
inline constexpr int kSkipped2 = 0x34;
inline constexpr int kDataEcho = 0x40;
inline constexpr int kDataValid = 0x41;
inline constexpr int kDataWindow = 0x42;  // four words

// statusFlags / statusFlags2 bits.
inline constexpr uint8_t kFlagReady = 0x80;
inline constexpr uint8_t kFlagFault = 0x40;
inline constexpr uint8_t kFlagRemoteEnabled = 0x08;
inline constexpr uint8_t kFlagDisabledText = 0x04;
inline constexpr uint8_t kFlag2Warning = 0x80;
inline constexpr uint8_t kFlag2IoBoard = 0x10;
inline constexpr uint8_t kFlag2RunPermissive = 0x08;
inline constexpr uint8_t kFlag2NotSaved = 0x02;

// Transfer descriptor written by the station before a list moves.
inline constexpr int kXferArea = 0x90;
inline constexpr int kXferSize = 0x10;

// Control block written by the station (and read back by its handshake).
inline constexpr int kControlBlock = 0xA0;
inline constexpr int kControlSize = 0x30;
inline constexpr int kRunByte = 0xA0;       // bit 7: run request
inline constexpr int kPurgeByte = 0xA1;     // two bits per gun, gun 1 in bits 7..6
inline constexpr int kSourceByte = 0xA4;    // who wrote the block last
inline constexpr int kParams = 0xB2;        // four parameter bytes
inline constexpr int kCmdSeq = 0xB6;
inline constexpr int kCmdCode = 0xB7;
inline constexpr int kDataSelect = 0xB8;

// Identification bytes answered to the station's probe.
inline constexpr int kProbe = 0xF0;
inline constexpr int kProbeSize = 0x10;
inline constexpr int kOwnAddress = 0xF5;
}  // namespace layout

// unitMode values this unit reports.
namespace mode {
inline constexpr uint8_t kRunning = 0;
inline constexpr uint8_t kStopped = 1;
inline constexpr uint8_t kAutoscale = 3;
inline constexpr uint8_t kNeedsFirmware = 9;
}  // namespace mode

// cmdResult values. 1..8 are the autoscale answers the wizard explains;
// the others only need to be non-zero for the station.
namespace result {
inline constexpr uint8_t kDone = 0;
inline constexpr uint8_t kLineStopped = 1;
inline constexpr uint8_t kLineNotStopped = 2;
inline constexpr uint8_t kLineDidNotMove = 3;
inline constexpr uint8_t kInvalidTrigger = 4;
inline constexpr uint8_t kInvalidMethod = 5;
inline constexpr uint8_t kNoProducts = 6;
inline constexpr uint8_t kInvalidGearing = 7;
inline constexpr uint8_t kNotInAutoscale = 8;
inline constexpr uint8_t kInvalidParameter = 0x20;
inline constexpr uint8_t kUnknownCommand = 0x21;
inline constexpr uint8_t kRejected = 0x22;       // a firmware block refused
inline constexpr uint8_t kUpgradeIncomplete = 0x23;
}  // namespace result

// Unit command codes of the control block.
namespace command {
inline constexpr uint8_t kAutoscaleStart = 1;
inline constexpr uint8_t kAutoscaleMeasured = 2;
inline constexpr uint8_t kAutoscaleCompute = 3;
inline constexpr uint8_t kAutoscaleLeave = 4;
inline constexpr uint8_t kRunProgram = 6;
inline constexpr uint8_t kTakeProgram = 7;
inline constexpr uint8_t kOfferProgram = 8;
inline constexpr uint8_t kTakeSetup = 9;
inline constexpr uint8_t kOfferSetup = 10;
inline constexpr uint8_t kClearFaults = 11;
inline constexpr uint8_t kClearCount = 12;
inline constexpr uint8_t kSetGearing = 16;
inline constexpr uint8_t kOfferFaultLog = 17;
inline constexpr uint8_t kReset = 18;
inline constexpr uint8_t kFirmwareBlock = 34;
inline constexpr uint8_t kFirmwareEnd = 35;
inline constexpr uint8_t kClearPrograms = 36;
inline constexpr uint8_t kRestart = 37;
}  // namespace command

}  // namespace unitsim
