// Firmware upgrades of unitsim's control unit and operator panel, with the
// blocks cut by the core from an S-record file and moved by SerialBridge.
#include <nlohmann/json.hpp>

#include "StationDriver.h"
#include "operation/UpgradeBlock.h"

namespace unitsim::test {
namespace {

// An S-record file of `records` data records and an end record.
std::vector<uint8_t> FirmwareText(int records) {
  std::string text;
  for (int r = 0; r < records; ++r) {
    std::vector<uint8_t> bytes = {0x14, 0x40, uint8_t(r >> 4), uint8_t(r << 4)};
    for (int i = 0; i < 16; ++i) bytes.push_back(uint8_t(r * 7 + i));
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    bytes.push_back(uint8_t(~sum));
    text += "S2" + Hex(bytes).substr(0) + "\r\n";
  }
  text += "S804000000FB\r\n";
  return {text.begin(), text.end()};
}

std::vector<zelvane::UpgradeBlock> Blocks(int records) {
  const std::vector<uint8_t> file = FirmwareText(records);
  std::vector<zelvane::UpgradeBlock> blocks;
  int sent = 0;
  zelvane::UpgradeBlock block{};
  while (!zelvane::FillUpgradeBlock(file, sent, block)) {
    blocks.push_back(block);
    if (sent >= int(file.size())) break;
  }
  return blocks;
}

class FirmwarePty : public StationDriver {
 protected:
  void putBlock(const zelvane::UpgradeBlock& block) {
    ListSts(1);
    for (std::size_t i = 0; i < block.size(); ++i) setListByte(i, block[i]);
  }
  // The panel's commands travel as records from this station to itself.
  void panelCommand(uint8_t seq, uint8_t code) {
    queue(":026464B60000" + Hex({seq, code}));
  }
};

TEST_F(FirmwarePty, OperatorPanelTakesEachBlockAndAnswersAfterFetchingIt) {
  startUnit();
  const auto blocks = Blocks(40);
  ASSERT_EQ(blocks.size(), 2u);
  uint8_t seq = 0;
  for (const auto& block : blocks) {
    putBlock(block);
    panelCommand(++seq, 34);
    // SerialBridge reads the panel's answer bytes after serving the list.
    ASSERT_TRUE(waitUntil([&] { return panelByte(0x4D) == seq; }, 10000)) << "block " << int(seq);
    EXPECT_EQ(panelByte(0x4E), 0);
  }
  panelCommand(++seq, 35);
  ASSERT_TRUE(waitUntil([&] {
    queue(":01006430808060");
    return waitUntil([&] { return panelByte(0x4D) == seq; }, 500);
  }, 5000));
  EXPECT_EQ(panelByte(0x4E), 0);
  panelCommand(++seq, 37);
  ASSERT_TRUE(waitUntil([&] { return nlohmann::json::parse(control("dump status"))["panelUpgrades"] == 1; }, 10000));
}

TEST_F(FirmwarePty, ControlUnitUpgradeWithARefusedBlock) {
  startUnit();
  ASSERT_EQ(control("reject 1"), "ok");
  const auto blocks = Blocks(20);
  ASSERT_EQ(blocks.size(), 1u);
  putBlock(blocks[0]);
  ASSERT_TRUE(command(1, 34));
  EXPECT_NE(cmdResult(), 0);  // refused: the station sends the block again
  const int32_t uploads = ListUploadsDone();
  ASSERT_TRUE(command(2, 34));
  EXPECT_EQ(cmdResult(), 0);
  EXPECT_EQ(unitByte(0x30 + 0x0E), 9);  // no valid firmware until the upgrade completes
  queueDescriptor();
  ASSERT_TRUE(waitUntil([&] { return ListUploadsDone() > uploads; }, 10000));
  ASSERT_TRUE(command(3, 35));
  EXPECT_EQ(cmdResult(), 0);
  EXPECT_NE(unitByte(0x30 + 0x0E), 9);
  ASSERT_TRUE(command(4, 37));
}

}  // namespace
}  // namespace unitsim::test
