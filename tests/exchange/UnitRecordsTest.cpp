/*
 * Pins down the exact bytes exchanged with a unit, from three sides. The record builders are
 * compared with literal texts, StationMap is checked for its starting values and its bounds, and
 * the status encoder is checked against fixed wire offsets before its output is decoded again.
 * Those literal offsets matter, because a round trip alone would also pass if encoder and decoder
 * shared the same mistake.
 */
#include <gtest/gtest.h>

#include "exchange/StationMap.h"
#include "exchange/UnitRecords.h"

namespace zelvane {
namespace {

struct RecordCase {
  std::string made;
  std::string expected;
};

// Records for a given unit carry 0x10 plus its number as address, so unit 10 gives 1a and unit 15
// gives 1f. Case matters in these comparisons.
TEST(UnitRecords, CatalogueTexts) {
  const RecordCase cases[] = {
      {KeepAliveRecord(), ":106464D00000102F0000000000000000000001000014"},
      {ProbeRecord(), ":010064F0008010"},
      {StatusReadAllRecord(), ":01006430808060"},
      {StatusReadUnitRecord(0), ":01106430808060"},
      {StatusReadUnitRecord(10), ":011a6430808060"},
      {ControlBlockReadRecord(), ":010064A0008030"},
      {TransferDescriptorRecord(10), ":101a6490000001000000000000000000028000000000"},
      {TransferDescriptorRecord(15), ":101f6490000001000000000000000000028000000000"},
      {ListRequestRecord(10), ":021a649000701028"},
      {ClearFaultsRecord(0x06), ":020064B60000060B"},
      {ClearFaultsRecord(0x00), ":020064B60000000B"},
      {OwnCommandRecord(0xAB, 34), ":026464B60000AB22"},
  };
  for (const RecordCase& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST(UnitRecords, ControlBlockCarriesOwnBytesAndExchangedCounter) {
  StationMap map;
  // Each byte holds its own offset, so a shifted or swapped byte shows up directly in the record
  // text.
  for (int offset = 0xA0; offset < 0xD0; ++offset) map.setOwn(offset, static_cast<uint8_t>(offset));
  map.setOwnWord(0xB0, 0x1234);
  const auto records = ControlBlockRecords(map, 10);
  EXPECT_EQ(records[0], ":101A64A00000A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
  // Counter 0x1234 held high byte first goes out as 34 12.
  EXPECT_EQ(records[1], ":101A64B000003412B2B3B4B5B6B7B8B9BABBBCBDBEBF");
  EXPECT_EQ(records[2], ":101A64C00000C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF");
}

TEST(StationMap, OwnAreaBytesSetAtStart) {
  StationMap map;
  map.initialiseOwnArea(3);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(map.own(0xD0 + n), 0x10 + n);
  // The destination is 0x10 plus the unit number, here 0x10 + 3.
  EXPECT_EQ(map.own(0xF4), 0x13);
  EXPECT_EQ(map.own(0xF5), 0x64);
  EXPECT_EQ(map.own(0xF8), 0x14);
  EXPECT_EQ(map.own(0xFA), 0xFF);
  EXPECT_EQ(map.own(0xFB), 6);
  // No unit selected yet: the destination names unit 0, never 0x0F.
  StationMap fresh;
  fresh.initialiseOwnArea(-1);
  EXPECT_EQ(fresh.own(0xF4), 0x10);
}

TEST(StationMap, OutOfRangeAccessIsHarmless) {
  StationMap map;
  map.setUnit(16, 0x30, 7);
  map.setUnit(-1, 0x30, 7);
  map.setOwn(256, 7);
  EXPECT_EQ(map.unit(16, 0x30), 0);
  EXPECT_EQ(map.unit(-1, 0x30), 0);
  EXPECT_EQ(map.own(-1), 0);
  uint8_t out[8];
  // 250 + 8 = 258 runs past the 256 bytes of an area, so the copy is refused although its start is
  // valid.
  EXPECT_FALSE(map.copyOut(0, 250, 8, out));
  EXPECT_FALSE(map.copyOut(17, 0, 1, out));
}

TEST(UnitStatusBytes, RoundTripIsBigEndian) {
  UnitStatus s;
  // A negative speed shows that the sign survives the trip through unsigned bytes.
  s.lineSpeed = -5;
  s.statusSeq = 0x0102;
  // The first and last bytes differ, 80 and 01, so a reversed byte order can't go unnoticed.
  s.warnBitsLo = 0x80000001u;
  s.count1 = 1234567;
  s.dataWindow[2] = 0xBEEF;
  uint8_t wire[kStatusSize];
  EncodeUnitStatusBytes(s, wire);
  EXPECT_EQ(wire[0x02], 0x01);
  EXPECT_EQ(wire[0x03], 0x02);
  EXPECT_EQ(wire[0x10], 0x80);
  EXPECT_EQ(wire[0x13], 0x01);
  EXPECT_EQ(wire[0x46], 0xBE);
  const UnitStatus back = DecodeUnitStatusBytes(wire);
  EXPECT_EQ(back.lineSpeed, -5);
  EXPECT_EQ(back.statusSeq, 0x0102);
  EXPECT_EQ(back.warnBitsLo, 0x80000001u);
  EXPECT_EQ(back.count1, 1234567u);
  EXPECT_EQ(back.dataWindow[2], 0xBEEF);
}

}  // namespace
}  // namespace zelvane
