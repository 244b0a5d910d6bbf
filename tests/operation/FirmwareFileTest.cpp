// Firmware file checks and the cutting of the file into 640-byte blocks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "operation/FirmwareFile.h"
#include "operation/UpgradeBlock.h"
#include "operation/UpgradeProgress.h"
#include "tests/operation/FirmwareTestFiles.h"

using namespace zelvane;
using namespace zelvane::testing;

namespace {

// Adds the bytes modulo 256. A range that includes a correct check byte gives 0.
unsigned Sum(const uint8_t* b, std::size_t n) {
  return std::accumulate(b, b + n, 0u) & 0xFFu;
}

struct BadFileCase {
  const char* name;
  std::string text;
  const char* reasonPart;
};

// Works on its own copy, so the caller's good text stays intact for the next case. The position
// must lie inside the text.
std::string WithChar(std::string text, std::size_t pos, char c) {
  text[pos] = c;
  return text;
}

}  // namespace

TEST(FirmwareFileCheck, AcceptsRecordsWithOrWithoutEndRecordAndLowerCaseDigits) {
  EXPECT_FALSE(CheckFirmwareText(Bytes(FirmwareText(3))));
  EXPECT_FALSE(CheckFirmwareText(Bytes(FirmwareText(3, false))));
  std::string lower = FirmwareText(2);
  for (auto& c : lower)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  std::size_t records = 0;
  // The count covers data records and leaves out the end record that FirmwareText adds by default.
  EXPECT_FALSE(CheckFirmwareText(Bytes(lower), &records));
  EXPECT_EQ(records, 2u);
  // Whatever follows the end record is not firmware data and not examined.
  EXPECT_FALSE(CheckFirmwareText(Bytes(FirmwareText(1) + "trailing text")));
}

TEST(FirmwareFileCheck, RefusesEveryMalformedFile) {
  const std::string good = FirmwareText(3);
  // The positions follow from the record layout: type at 0, byte count at 2, address at 4, data at
  // 10, checksum at 42, line end at 44, 46 characters in all. Position 3 therefore turns count 14
  // into 13, and 46 + 30 cuts the second record inside its data.
  const std::vector<BadFileCase> cases = {
      {"empty", "", "no data record"},
      {"only end record", kEndRecord, "no data record"},
      {"header record first", "S00600004844521B\r\n" + good, "neither"},
      {"count not 14", WithChar(good, 3, '3'), "byte count"},
      {"non-hex data digit", WithChar(good, 20, 'G'), "non-hexadecimal"},
      {"checksum wrong", WithChar(good, 42, good[42] == '0' ? '1' : '0'), "checksum"},
      {"LF only line end", [] {
         std::string t = S2Record(0, 1);
         // Removes the CR and leaves the LF, so the next record starts one character early.
         t.erase(44, 1);
         return t + S2Record(16, 2);
       }(), ""},
      {"cut short at end", good.substr(0, 46 + 30), "cut short"},
      {"garbage instead of end record", FirmwareText(2, false) + "xx\r\n", ""},
      {"end record with wrong checksum", FirmwareText(2, false) + "S804000000FA\r\n", "end record"},
      {"gap inside a packet", S2Record(0x1000, 0) + S2Record(0x1020, 1), "gap"},
  };
  for (const auto& c : cases) {
    auto problem = CheckFirmwareText(Bytes(c.text));
    ASSERT_TRUE(problem.has_value()) << c.name;
    EXPECT_NE(problem->reason.find(c.reasonPart), std::string::npos)
        << c.name << ": " << problem->reason;
  }
}

TEST(FirmwareFileCheck, AddressMayJumpBetweenPackets) {
  // Sixteen records fill a packet exactly, so the jump to 0x8000 falls on a packet boundary. A
  // packet carries a single start address, which is why a gap inside one is refused.
  std::string text = FirmwareText(16, false, 0x1000) + FirmwareText(2, true, 0x8000);
  EXPECT_FALSE(CheckFirmwareText(Bytes(text)));
}

TEST(FirmwareFileRead, MissingFileAndInvalidFileAreToldApart) {
  auto dir = std::filesystem::temp_directory_path() / "zelvane-fw-read";
  std::filesystem::create_directories(dir);
  // Both failures return an empty result; the reason is what tells them apart.
  FirmwareFileProblem problem;
  EXPECT_FALSE(ReadFirmwareFile(dir / "absent.HEX", &problem));
  EXPECT_EQ(problem.reason, "missing");
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // it is read.
  std::ofstream(dir / "bad.HEX", std::ios::binary) << "S2xx";
  EXPECT_FALSE(ReadFirmwareFile(dir / "bad.HEX", &problem));
  EXPECT_NE(problem.reason, "missing");
  std::ofstream(dir / "good.HEX", std::ios::binary) << FirmwareText(5);
  auto file = ReadFirmwareFile(dir / "good.HEX", &problem);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->dataRecords, 5u);
  // Five records of 46 characters plus the 14 of the end record make 244: the text keeps the end
  // record.
  EXPECT_EQ(file->text.size(), 5u * 46 + 14);
  std::filesystem::remove_all(dir);
}

TEST(DataFileLocation, ProgramFolderFirstThenStartFolder) {
  auto root = std::filesystem::temp_directory_path() / "zelvane-locate";
  // A file left over from an aborted run would make the first lookup find the wrong folder.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "prog");
  std::filesystem::create_directories(root / "start");
  std::ofstream(root / "start" / "U900101.HEX") << "x";
  EXPECT_EQ(LocateDataFile("U900101.HEX", root / "prog", root / "start"),
            root / "start" / "U900101.HEX");
  std::ofstream(root / "prog" / "U900101.HEX") << "x";
  EXPECT_EQ(LocateDataFile("U900101.HEX", root / "prog", root / "start"),
            root / "prog" / "U900101.HEX");
  EXPECT_FALSE(LocateDataFile("U900102.HEX", root / "prog", root / "start"));
  std::filesystem::remove_all(root);
}

TEST(UpgradeBlockPacket, CheckByteMakesPacketSumZero) {
  // Data bytes summing to 0x37, address 00 40 00 00, flags 1, 1, 0 -> check 0x87.
  std::string rec = "S214400000" + std::string("37") + std::string(30, '0');
  // The record's own checksum covers count, address and data: 0x14 + 0x40 + 0x37 = 0x8B, whose
  // complement is 0x74.
  unsigned sum = 0x14 + 0x40 + 0x37;
  char tail[8];
  std::snprintf(tail, sizeof tail, "%02X\r\n", ~sum & 0xFFu);
  auto file = Bytes(rec + tail + kEndRecord);
  ASSERT_FALSE(CheckFirmwareText(file));
  UpgradeBlock block{};
  int sent = 0;
  // False means a block was filled, true that the file is used up.
  EXPECT_FALSE(FillUpgradeBlock(file, sent, block));
  EXPECT_EQ(block[0x100], 0x00);
  EXPECT_EQ(block[0x101], 0x40);
  EXPECT_EQ(block[0x104], 1);
  // 0x37 + 0x40 + 1 + 1 = 0x79, and 0x87 brings that to 0x100, which is 0 in a byte.
  EXPECT_EQ(block[0x105], 0x87);
  EXPECT_EQ(block[0x106], 1);
  EXPECT_EQ(block[0x107], 0);
}

// Records, end record present, and for each expected block: records in packet 1 and 2.
struct BlockCase {
  const char* name;
  int records;
  bool endRecord;
  std::vector<std::pair<int, int>> blocks;
};

class UpgradeBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(UpgradeBlocks, CutsFileIntoPacketsThenReportsTheEnd) {
  const BlockCase& c = GetParam();
  auto file = Bytes(FirmwareText(c.records, c.endRecord));
  // The position in the file, carried from call to call. FillUpgradeBlock moves it on, so it must
  // not be reset between blocks.
  int sent = 0;
  int recordIndex = 0;
  for (auto [inPacket1, inPacket2] : c.blocks) {
    UpgradeBlock block{};
    ASSERT_FALSE(FillUpgradeBlock(file, sent, block)) << c.name;
    int counts[2] = {inPacket1, inPacket2};
    for (int p = 0; p < 2; ++p) {
      const uint8_t* packet = block.data() + p * kUpgradePacket2Offset;
      // This byte marks a packet that holds records. An empty second packet has 0 here but still
      // needs a check byte that makes its sum zero.
      EXPECT_EQ(packet[0x104], counts[p] > 0 ? 1 : 0) << c.name << " packet " << p;
      EXPECT_EQ(Sum(packet, kUpgradePacketSize), 0u) << c.name;
      EXPECT_EQ(packet[0x106], 1);
      EXPECT_EQ(packet[0x107], 0);
      if (counts[p] > 0) {
        uint32_t address = (packet[0x101] << 16) | (packet[0x102] << 8) | packet[0x103];
        // With 20 records, packet 2 starts at record 16, so its address is 0x400000 + 0x100 =
        // 0x400100.
        EXPECT_EQ(address, 0x400000u + 16u * recordIndex) << c.name;
      }
      for (int r = 0; r < 16; ++r) {
        for (int i = 0; i < 16; ++i) {
          // Repeats the pattern of FirmwareText, where record n starts with n * 7 modulo 256:
          // record 37 gives 259, so 3. Slots after the last record must be zero.
          uint8_t expect = r < counts[p] ? static_cast<uint8_t>((recordIndex + r) * 7 + i) : 0;
          ASSERT_EQ(packet[16 * r + i], expect) << c.name << " packet " << p << " record " << r;
        }
      }
      recordIndex += counts[p];
    }
    EXPECT_TRUE(std::all_of(block.begin() + 0x210, block.begin() + 0x27E,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(block[0x27E], 0xFF);
    EXPECT_EQ(block[0x27F], 1);
    // 0xFF + 1 is 0x100, so the two closing bytes add nothing modulo 256, and both packets already
    // sum to zero.
    EXPECT_EQ(Sum(block.data(), block.size()), 0u);
  }
  EXPECT_EQ(recordIndex, c.records);
  UpgradeBlock last{};
  // One more call reports the end and leaves the block untouched, even when the last block was
  // exactly full and an end record still follows.
  EXPECT_TRUE(FillUpgradeBlock(file, sent, last)) << c.name;
  EXPECT_GE(sent, static_cast<int>(file.size()));
  EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UpgradeBlocks,
    ::testing::Values(BlockCase{"32 records and end", 32, true, {{16, 16}}},
                      BlockCase{"40 records and end", 40, true, {{16, 16}, {8, 0}}},
                      BlockCase{"20 records no end", 20, false, {{16, 4}}},
                      BlockCase{"32 records no end", 32, false, {{16, 16}}},
                      BlockCase{"3 records no end", 3, false, {{3, 0}}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the spaces in the case names
      // are replaced.
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(UpgradeProgressFigures, PercentNeverGoesDownWhenABlockIsRepeated) {
  // Passed to each call and raised by it, so the highest percentage outlives a single call.
  float highest = 0;
  auto v = DescribeUpgradeProgress(true, false, 460, 1000, highest);
  EXPECT_EQ(v.title, "Firmware Upgrade In Progress - Control Unit");
  EXPECT_EQ(v.bytesSent, "460");
  EXPECT_EQ(v.bytesTotal, "1000");
  EXPECT_EQ(v.percent, "46%");
  // 200 of 1000 would be 20%, but the 46 kept in highest wins; the byte count does go down.
  v = DescribeUpgradeProgress(true, false, 200, 1000, highest);  // block rewound
  EXPECT_EQ(v.bytesSent, "200");
  EXPECT_EQ(v.percent, "46%");
  // The position can end beyond the file size, so the bytes shown are held at the total.
  v = DescribeUpgradeProgress(false, true, 1001, 1000, highest);  // position past the end
  EXPECT_EQ(v.title, "Firmware Upgrade In Progress - Operator Panel");
  EXPECT_EQ(v.bytesSent, "1000");
  EXPECT_EQ(v.percent, "100%");
  // With neither upgrade running nothing is shown, and the total of 0 gives no percentage to work
  // out.
  EXPECT_FALSE(DescribeUpgradeProgress(false, false, 0, 0, highest).visible);
}
