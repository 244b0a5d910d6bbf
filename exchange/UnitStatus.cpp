/*
 * Converts a status record between its big-endian wire bytes and the host-order struct. Both
 * directions use the same offsets, counted from the start of the record, so a caller holding a
 * unit's whole map must add kStatusBase first. A field added to one direction must be added to the
 * other, or it is lost on a round trip. Bytes that no field covers are dropped by decoding and
 * come back as zero from encoding.
 */
#include "exchange/UnitStatus.h"

#include <cstring>

#include "exchange/ByteOrder.h"

namespace zelvane {

using namespace status_offset;

UnitStatus DecodeUnitStatusBytes(const uint8_t* wire) {
  UnitStatus s;
  // Speed is the only signed word: bytes FF 9C read as 0xFF9C and become -100.
  s.lineSpeed = static_cast<int16_t>(ReadBigEndian16(wire + kLineSpeed));
  s.statusSeq = ReadBigEndian16(wire + kStatusSeq);
  s.faultLogSeq = ReadBigEndian16(wire + kFaultLogSeq);
  s.statusFlags = wire[kStatusFlags];
  s.statusFlags2 = wire[kStatusFlags2];
  s.glued1 = ReadBigEndian16(wire + kGlued1);
  s.skipped1 = ReadBigEndian16(wire + kSkipped1);
  s.unitMode = wire[kUnitMode];
  s.warnBitsLo = ReadBigEndian32(wire + kWarnBitsLo);
  s.warnBitsHi = ReadBigEndian32(wire + kWarnBitsHi);
  s.fwMajor = wire[kFwMajor];
  s.fwMinor = wire[kFwMinor];
  s.runningProgram = wire[kRunningProgram];
  s.programCount = wire[kProgramCount];
  s.cmdEcho = wire[kCmdEcho];
  s.cmdResult = wire[kCmdResult];
  s.rate1 = ReadBigEndian16(wire + kRate1);
  s.rate2 = ReadBigEndian16(wire + kRate2);
  s.count1 = ReadBigEndian32(wire + kCount1);
  s.count2 = ReadBigEndian32(wire + kCount2);
  s.gearing = ReadBigEndian32(wire + kGearing);
  s.glued2 = ReadBigEndian16(wire + kGlued2);
  s.skipped2 = ReadBigEndian16(wire + kSkipped2);
  s.dataEcho = wire[kDataEcho];
  s.dataValid = wire[kDataValid];
  // Steps two bytes per word, so i = 3 reads 0x48 and 0x49, the last bytes used.
  for (int i = 0; i < 4; ++i) s.dataWindow[i] = ReadBigEndian16(wire + kDataWindow + 2 * i);
  return s;
}

void EncodeUnitStatusBytes(const UnitStatus& s, uint8_t* wire) {
  // Must come before the field writes. It gives the gaps, such as 0x0C..0x0D and 0x4A..0x5F, a
  // defined value, and needs room for all 96 bytes at wire.
  std::memset(wire, 0, kStatusSize);
  WriteBigEndian16(wire + kLineSpeed, static_cast<uint16_t>(s.lineSpeed));
  WriteBigEndian16(wire + kStatusSeq, s.statusSeq);
  WriteBigEndian16(wire + kFaultLogSeq, s.faultLogSeq);
  wire[kStatusFlags] = s.statusFlags;
  wire[kStatusFlags2] = s.statusFlags2;
  WriteBigEndian16(wire + kGlued1, s.glued1);
  WriteBigEndian16(wire + kSkipped1, s.skipped1);
  wire[kUnitMode] = s.unitMode;
  WriteBigEndian32(wire + kWarnBitsLo, s.warnBitsLo);
  WriteBigEndian32(wire + kWarnBitsHi, s.warnBitsHi);
  wire[kFwMajor] = s.fwMajor;
  wire[kFwMinor] = s.fwMinor;
  wire[kRunningProgram] = s.runningProgram;
  wire[kProgramCount] = s.programCount;
  wire[kCmdEcho] = s.cmdEcho;
  wire[kCmdResult] = s.cmdResult;
  WriteBigEndian16(wire + kRate1, s.rate1);
  WriteBigEndian16(wire + kRate2, s.rate2);
  WriteBigEndian32(wire + kCount1, s.count1);
  WriteBigEndian32(wire + kCount2, s.count2);
  WriteBigEndian32(wire + kGearing, s.gearing);
  WriteBigEndian16(wire + kGlued2, s.glued2);
  WriteBigEndian16(wire + kSkipped2, s.skipped2);
  wire[kDataEcho] = s.dataEcho;
  wire[kDataValid] = s.dataValid;
  for (int i = 0; i < 4; ++i) WriteBigEndian16(wire + kDataWindow + 2 * i, s.dataWindow[i]);
}

}  // namespace zelvane
