/*
 * Builds records as hex text: a colon, then two digits each for data length, destination, source
 * 64, offset, sequence and type, then the data. Only the control block records read the station
 * map; the others are fixed texts or take a unit, sequence or code. The length digits are
 * literals, so changing the data means changing them too.
 */
#include "exchange/UnitRecords.h"

#include <cstdio>

#include "exchange/StationMap.h"

namespace zelvane {

namespace {

// The mask wraps instead of refusing: unit 16 becomes station 0x10 and -1 becomes 0x1F.
uint8_t UnitStation(int unit) { return static_cast<uint8_t>(kFirstUnitStation + (unit & 0x0F)); }

std::string HexBytes(const StationMap& map, int from, int to) {
  std::string out;
  char digits[3];
  for (int offset = from; offset < to; ++offset) {
    std::snprintf(digits, sizeof digits, "%02X", map.own(offset));
    out += digits;
  }
  return out;
}

std::string Format(const char* pattern, unsigned a) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a);
  return text;
}

}  // namespace

std::array<std::string, 3> ControlBlockRecords(const StationMap& map, int unit) {
  const unsigned station = UnitStation(unit);
  // The counter is held high byte first at 0xB0; the record names the byte at
  // 0xB1 first.
  const unsigned counterExchanged = (unsigned(map.own(0xB1)) << 8) | map.own(0xB0);
  char head[32];
  std::array<std::string, 3> records;
  std::snprintf(head, sizeof head, ":10%02X64A00000", station);
  records[0] = head + HexBytes(map, 0xA0, 0xB0);
  // With 0x12 at 0xB0 and 0x34 at 0xB1 the data starts "3412"; these two bytes plus the 14 from
  // 0xB2..0xBF make up the declared 0x10.
  std::snprintf(head, sizeof head, ":10%02X64B00000%04X", station, counterExchanged);
  records[1] = head + HexBytes(map, 0xB2, 0xC0);
  std::snprintf(head, sizeof head, ":10%02X64C00000", station);
  records[2] = head + HexBytes(map, 0xC0, 0xD0);
  return records;
}

std::string ClearFaultsRecord(uint8_t sequence) {
  char text[32];
  // Code 11 goes out in hexadecimal, so sequence 5 ends the record in "050B".
  std::snprintf(text, sizeof text, ":020064B60000%02X%02X", sequence, 11u);
  return text;
}

std::string OwnCommandRecord(uint8_t sequence, uint8_t code) {
  char text[32];
  std::snprintf(text, sizeof text, ":026464B60000%02X%02X", sequence, code);
  return text;
}

std::string KeepAliveRecord() { return ":106464D00000102F0000000000000000000001000014"; }
std::string ProbeRecord() { return ":010064F0008010"; }
std::string StatusReadAllRecord() { return ":01006430808060"; }
// %2x would pad with a space, but stations 0x10..0x1F fill both digits; unit 11 prints as "1b".
std::string StatusReadUnitRecord(int unit) { return Format(":01%2x6430808060", UnitStation(unit)); }
std::string ControlBlockReadRecord() { return ":010064A0008030"; }

std::string TransferDescriptorRecord(int unit) {
  return Format(":10%2x6490000001000000000000000000028000000000", UnitStation(unit));
}

std::string ListRequestRecord(int unit) { return Format(":02%2x649000701028", UnitStation(unit)); }

}  // namespace zelvane
