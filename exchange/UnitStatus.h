#pragma once
// The 96-byte status record a unit keeps at 0x30..0x8F of its map, as the
// program holds it after conversion to host order.

#include <cstdint>

namespace zelvane {

// Offsets inside the status record (add kStatusBase for the unit's map).
namespace status_offset {
constexpr int kLineSpeed = 0x00;
constexpr int kStatusSeq = 0x02;
constexpr int kFaultLogSeq = 0x04;
constexpr int kStatusFlags = 0x06;
constexpr int kStatusFlags2 = 0x07;
constexpr int kGlued1 = 0x08;
constexpr int kSkipped1 = 0x0A;
constexpr int kUnitMode = 0x0E;
constexpr int kWarnBitsLo = 0x10;
constexpr int kWarnBitsHi = 0x14;
constexpr int kFwMajor = 0x18;
constexpr int kFwMinor = 0x19;
constexpr int kRunningProgram = 0x1A;
constexpr int kProgramCount = 0x1B;
constexpr int kCmdEcho = 0x1D;
constexpr int kCmdResult = 0x1E;
constexpr int kRate1 = 0x20;
constexpr int kRate2 = 0x22;
constexpr int kCount1 = 0x24;
constexpr int kCount2 = 0x28;
constexpr int kGearing = 0x2C;
constexpr int kGlued2 = 0x32;
constexpr int kSkipped2 = 0x34;
constexpr int kDataEcho = 0x40;
constexpr int kDataValid = 0x41;
constexpr int kDataWindow = 0x42;  // four words 0x42, 0x44, 0x46, 0x48
}  // namespace status_offset

constexpr int kStatusBase = 0x30;
constexpr int kStatusSize = 0x60;

// statusFlags bits
constexpr uint8_t kFlagReady = 0x80;
constexpr uint8_t kFlagFault = 0x40;
constexpr uint8_t kFlagBit4 = 0x10;  // copied into own byte 0xA0 bit 4 by the handshake
constexpr uint8_t kFlagRemoteEnabled = 0x08;
constexpr uint8_t kFlagNotEnabledText = 0x04;
// statusFlags2 bits
constexpr uint8_t kFlag2Warning = 0x80;
constexpr uint8_t kFlag2IoBoard = 0x10;
constexpr uint8_t kFlag2RunPermissive = 0x08;
constexpr uint8_t kFlag2ProgramModified = 0x02;

constexpr uint8_t kUnitModeNeedsFirmware = 9;

// Host-order copy of one unit's status record.
struct UnitStatus {
  int16_t lineSpeed = 0;
  uint16_t statusSeq = 0;
  uint16_t faultLogSeq = 0;
  uint8_t statusFlags = 0;
  uint8_t statusFlags2 = 0;
  uint16_t glued1 = 0;
  uint16_t skipped1 = 0;
  uint8_t unitMode = 0;
  uint32_t warnBitsLo = 0;
  uint32_t warnBitsHi = 0;
  uint8_t fwMajor = 0;
  uint8_t fwMinor = 0;
  uint8_t runningProgram = 0;
  uint8_t programCount = 0;
  uint8_t cmdEcho = 0;
  uint8_t cmdResult = 0;
  uint16_t rate1 = 0;
  uint16_t rate2 = 0;
  uint32_t count1 = 0;
  uint32_t count2 = 0;
  uint32_t gearing = 0;
  uint16_t glued2 = 0;
  uint16_t skipped2 = 0;
  uint8_t dataEcho = 0;
  uint8_t dataValid = 0;
  uint16_t dataWindow[4] = {0, 0, 0, 0};  // words at 0x42, 0x44, 0x46, 0x48

  bool ready() const { return statusFlags & kFlagReady; }
  bool faultActive() const { return statusFlags & kFlagFault; }
  bool remoteEnabled() const { return statusFlags & kFlagRemoteEnabled; }
  bool warningActive() const { return statusFlags2 & kFlag2Warning; }
  bool needsFirmware() const { return unitMode == kUnitModeNeedsFirmware; }
};

// Reads a status record from its 96 wire bytes (big-endian). Every word of
// the record is converted; which of them a caller trusts is its own choice.
UnitStatus DecodeUnitStatusBytes(const uint8_t* wire);

// Writes a status record as a unit sends it (big-endian), e.g. for a test or
// the simulated unit.
void EncodeUnitStatusBytes(const UnitStatus& status, uint8_t* wire);

}  // namespace zelvane
