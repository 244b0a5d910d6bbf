/*
 * Checks how warning and fault numbers become texts, and how a fault log entry gets from the
 * unit's bytes to the figures on display. WireLog builds a big-endian list, ConvertFaultLogList
 * turns it into host order in place, ReadFaultLogEntry picks an entry by its index from 0, and
 * DescribeFaultLogEntry words it. The conversion runs once, before the first read, and the later
 * reads share the converted list.
 */
#include "operation/FaultTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "exchange/ByteOrder.h"
#include "operation/FaultLog.h"

namespace zelvane {
namespace {

// Numbers 1 to 64 are valid. One without a name keeps its "Warning n:" prefix followed by blanks,
// while 0 and 65 give an empty text.
TEST(WarningTable, NamedAndUnnamedTexts) {
  EXPECT_EQ(WarningText(1), "Warning 1: Queue Overflow - Output 1");
  EXPECT_EQ(WarningText(16), "Warning 16: Spare");
  EXPECT_EQ(WarningText(27), "Warning 27: Edge To Edge Distance Exceeded");
  EXPECT_EQ(WarningText(28), "Warning 28:  ");
  EXPECT_EQ(WarningText(32), "Warning 32:  ");
  EXPECT_EQ(WarningText(33), "Warning 33: Unknown Trigger Type");
  EXPECT_EQ(WarningText(38), "Warning 38: Bad Trigger Number");
  EXPECT_EQ(WarningText(39), "Warning 39:  ");
  EXPECT_EQ(WarningText(64), "Warning 64:  ");
  EXPECT_EQ(WarningText(0), "");
  EXPECT_EQ(WarningText(65), "");
  for (int k = 1; k <= 64; ++k)
    EXPECT_EQ(WarningText(k).rfind("Warning " + std::to_string(k) + ":", 0), 0u) << k;
}

TEST(FaultTable, TextsAndOutOfRange) {
  EXPECT_EQ(FaultText(0), "No Fault Has Been Logged");
  EXPECT_EQ(FaultText(3), "3:  Processor Overload");
  EXPECT_EQ(FaultText(7), "7:  Configuration Checksum Error");
  EXPECT_EQ(FaultText(9), "No Fault Has Been Logged");
  EXPECT_EQ(FaultText(-1), "No Fault Has Been Logged");
}

TEST(WarningTable, ActiveWarningsInBitOrder) {
  // Bit 0 of the first word is warning 1 and bit 0 of the second is warning 33. So 5 (bits 0 and
  // 2) gives 1 and 3, and 2 (bit 1) gives 34.
  EXPECT_EQ(ActiveWarningTexts(5, 2),
            (std::vector<std::string>{WarningText(1), WarningText(3), WarningText(34)}));
  EXPECT_EQ(ActiveWarningTexts(0x80000000u, 0x80000000u).back(), WarningText(64));
  EXPECT_TRUE(ActiveWarningTexts(0, 0).empty());
}

// A fault log list as the unit sends it (big-endian).
std::vector<uint8_t> WireLog() {
  // Ten entries of 64 bytes. Those left at zero count as nothing logged.
  std::vector<uint8_t> list(640, 0);
  uint8_t* e = list.data() + 64;  // entry 2
  WriteBigEndian32(e + 0, 5);
  WriteBigEndian32(e + 4, 2);
  WriteBigEndian32(e + 8, 7384);
  // 61 s since the event reads as 0 h 1 min in the view.
  WriteBigEndian32(e + 12, 61);
  WriteBigEndian16(e + 36, 0x1234);
  // The speed is signed and in tenths, so -25 is shown as -2.5.
  WriteBigEndian16(e + 38, static_cast<uint16_t>(-25));
  e[40] = 7;
  e[47] = 12;
  list[40] = 9;  // entry 1: a number outside the table
  return list;
}

TEST(FaultLog, EntryDecodingAndView) {
  auto list = WireLog();
  ConvertFaultLogList(list.data());
  const FaultLogEntry entry = ReadFaultLogEntry(list.data(), 1);
  EXPECT_EQ(entry.sequence, 0x1234);
  EXPECT_EQ(entry.lineSpeed, -25);
  const FaultLogView view = DescribeFaultLogEntry(entry, 1, false);
  EXPECT_EQ(view.fault, "7:  Configuration Checksum Error");
  EXPECT_EQ(view.entryLine, "Fault Log Entry 2 of 10");
  EXPECT_EQ(view.program, "12");
  EXPECT_EQ(view.totalHours, "2");
  EXPECT_EQ(view.totalMinutes, "3");
  EXPECT_EQ(view.sinceHours, "0");
  EXPECT_EQ(view.sinceMinutes, "1");
  EXPECT_EQ(view.lineSpeed, "-2.5");
  EXPECT_EQ(view.lineSpeedLabel, "m/min");
  EXPECT_EQ(view.warnings,
            (std::vector<std::string>{WarningText(1), WarningText(3), WarningText(34)}));
  EXPECT_TRUE(view.valuesEnabled);

  // Fault 9 shares its text with fault 0, so valuesEnabled has to follow the number and not the
  // text.
  const FaultLogView first = DescribeFaultLogEntry(ReadFaultLogEntry(list.data(), 0), 0, true);
  EXPECT_EQ(first.fault, "No Fault Has Been Logged");
  EXPECT_TRUE(first.valuesEnabled);  // number 9 is not "nothing logged"
  const FaultLogView empty = DescribeFaultLogEntry(ReadFaultLogEntry(list.data(), 5), 5, true);
  EXPECT_FALSE(empty.valuesEnabled);
  EXPECT_EQ(empty.lineSpeedLabel, "ft/min");
  EXPECT_EQ(ReadFaultLogEntry(list.data(), 10).faultNumber, 0);  // outside the list
}

TEST(FaultLog, EntriesFormARing) {
  // The ten entries are numbered 0 to 9, so stepping on from 9 wraps to 0 and stepping back from 0
  // wraps to 9.
  EXPECT_EQ(NextFaultLogEntry(9), 0);
  EXPECT_EQ(NextFaultLogEntry(3), 4);
  EXPECT_EQ(PreviousFaultLogEntry(0), 9);
  EXPECT_EQ(PreviousFaultLogEntry(4), 3);
}

}  // namespace
}  // namespace zelvane
