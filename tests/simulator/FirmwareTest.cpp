// Firmware blocks for the control unit and for the operator panel.
#include <gtest/gtest.h>

#include "SimTestSupport.h"

namespace unitsim::test {
namespace {

// A block as the station builds it: packet 1 with `records` records of 16
// bytes at `address`, packet 2 empty, each packet and the block closed by
// their checks.
ListImage Block(int records, uint8_t seed, uint32_t address = 0x400000) {
  ListImage b{};
  for (int i = 0; i < records * 16; ++i) b[std::size_t(i)] = uint8_t(seed + i);
  b[0x100] = 0x00, b[0x101] = uint8_t(address >> 16), b[0x102] = uint8_t(address >> 8), b[0x103] = uint8_t(address);
  b[0x104] = 1;
  b[0x106] = 1;
  unsigned sum = 0;
  for (int i = 0; i < 264; ++i) sum += b[std::size_t(i)];
  b[0x105] = uint8_t(0x100 - (sum & 0xFF));
  b[0x27F] = 1;  // packet 2 not reached: all zero
  unsigned all = 0;
  for (int i = 0; i < 0x210; ++i) all += b[std::size_t(i)];
  b[0x27E] = uint8_t(0x100 - ((all + 1) & 0xFF));
  return b;
}

void Serve(SimUnit& sim, const std::string& request, const ListImage& list, uint8_t unit) {
  ASSERT_EQ(Records(request).size(), 1u) << request;
  ASSERT_EQ(Records(request)[0].type, RecordType::ListRequest);
  for (int n = 0; n < 40; ++n) {
    const uint8_t seq = n == 39 ? 0xFF : uint8_t(n);
    std::vector<uint8_t> data(list.begin() + n * 16, list.begin() + n * 16 + 16);
    EXPECT_EQ(sim.answer(MakeFrame(Rec(unit, kPcStation, 0x90, RecordType::ListChunk, data, seq))),
              MakeFrame(MakeChunkAck(kPcStation, unit, seq)));
  }
}

TEST(Firmware, BlockCheckCatchesDamage) {
  int bytes = 0;
  EXPECT_EQ(FirmwareReceiver::CheckBlock(Block(16, 1), bytes), "");
  EXPECT_EQ(bytes, 256);
  EXPECT_EQ(Block(16, 1)[0x27E], 0xFF);  // each packet sums to zero
  ListImage damaged = Block(3, 1);
  damaged[17] ^= 0x10;
  EXPECT_NE(FirmwareReceiver::CheckBlock(damaged, bytes), "");
  ListImage padded = Block(3, 1);
  padded[0x220] = 1;
  padded[0x27E] = uint8_t(padded[0x27E] - 1);
  EXPECT_NE(FirmwareReceiver::CheckBlock(padded, bytes), "");
  // Data in a packet whose flag says it is empty.
  ListImage hidden = Block(3, 1);
  hidden[0x108 + 3] = 5, hidden[0x108 + 4] = 0xFB;
  EXPECT_NE(FirmwareReceiver::CheckBlock(hidden, bytes), "");
}

struct UnitUpgrade {
  SimUnit sim;
  uint8_t seq = 10;
  // Command 34, acknowledged at once; then the descriptor and the fetch.
  void block(const ListImage& b) {
    sim.command(++seq, command::kFirmwareBlock);
    EXPECT_EQ(sim.status(layout::kCmdEcho), seq);
    EXPECT_EQ(sim.status(layout::kCmdResult), 0);
    EXPECT_EQ(sim.status(layout::kUnitMode), mode::kNeedsFirmware);
    sim.answer(MakeFrame(Write(0x10, 0x90, std::vector<uint8_t>(16, 0))));
    Serve(sim, sim.untilBusy(), b, 0x10);
  }
  uint8_t finish() {
    sim.command(++seq, command::kFirmwareEnd);
    EXPECT_EQ(sim.status(layout::kCmdEcho), seq);
    return sim.status(layout::kCmdResult);
  }
};

TEST(Firmware, ControlUnitUpgradeCompletes) {
  UnitUpgrade u;
  u.block(Block(16, 1));
  u.block(Block(5, 2));
  EXPECT_EQ(u.finish(), 0);
  EXPECT_EQ(u.sim.status(layout::kUnitMode), mode::kStopped);
  EXPECT_EQ(u.sim.unit.firmware().blocks(), 2);
  // Both blocks name address 0x400000: the second one's bytes are what the unit keeps.
  const auto& image = u.sim.unit.firmware().installed();
  EXPECT_EQ(image.size(), 256u);
  EXPECT_EQ(image.at(0x400000), 2);
  EXPECT_EQ(image.at(0x400000 + 79), 2 + 79);
  EXPECT_EQ(image.at(0x400000 + 80), 0);  // past the 5 records: the packet's zeros
}

TEST(Firmware, DamagedBlockFailsTheUpgradeAndLeavesNoFirmware) {
  UnitUpgrade u;
  u.block(Block(16, 1));
  ListImage bad = Block(16, 3);
  bad[40] ^= 1;
  u.block(bad);
  EXPECT_NE(u.finish(), 0);
  EXPECT_EQ(u.sim.status(layout::kUnitMode), mode::kNeedsFirmware);
  EXPECT_FALSE(u.sim.memory.refusals.empty());
  EXPECT_TRUE(u.sim.unit.firmware().installed().empty()) << "a failed upgrade installs nothing";
  // A later complete upgrade brings it back.
  u.block(Block(2, 4));
  EXPECT_EQ(u.finish(), 0);
  EXPECT_EQ(u.sim.status(layout::kUnitMode), mode::kStopped);
}

TEST(Firmware, RefusedBlockIsAnsweredAndNotFetched) {
  UnitUpgrade u;
  u.sim.unit.rejectFirmwareBlocks(1);
  u.sim.command(++u.seq, command::kFirmwareBlock);
  EXPECT_EQ(u.sim.status(layout::kCmdResult), result::kRejected);
  EXPECT_FALSE(u.sim.unit.fetchPending());
  u.block(Block(4, 1));  // the station sends the block again
  EXPECT_EQ(u.finish(), 0);
}

// A fetch that broke off fails the upgrade unless the station sends that
// block again before the end command: a block that starts past the missing
// one (the station went on) leaves a hole the end command finds.
TEST(Firmware, BrokenFetchNeedsTheBlockAgain) {
  struct Case {
    const char* name;
    std::vector<uint32_t> after;  // blocks of 16 records taken after the loss
    bool complete;
  };
  const Case cases[] = {
      {"nothing after the loss", {}, false},
      {"the missing block sent again", {0x400100, 0x400200}, true},
      {"the station went on", {0x400200, 0x400300}, false},
      {"the block before sent again, then the missing one", {0x400000, 0x400100}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirmwareReceiver receiver;
    EXPECT_EQ(receiver.take(Block(16, 1, 0x400000)), "");
    receiver.lost("firmware block: the station stopped sending the list");
    for (uint32_t address : c.after) EXPECT_EQ(receiver.take(Block(16, 2, address)), "");
    EXPECT_EQ(receiver.finish(), c.complete) << receiver.lastError();
    EXPECT_EQ(receiver.installed().empty(), !c.complete);
  }
}

TEST(Firmware, EndCommandWaitsForTheLastBlock) {
  UnitUpgrade u;
  u.sim.command(++u.seq, command::kFirmwareBlock);
  u.sim.answer(MakeFrame(Write(0x10, 0x90, std::vector<uint8_t>(16, 0))));
  // The end command arrives before the unit could fetch the last block.
  u.sim.command(++u.seq, command::kFirmwareEnd);
  EXPECT_EQ(u.sim.status(layout::kCmdEcho), u.seq - 1);
  Serve(u.sim, u.sim.untilBusy(), Block(8, 1), 0x10);
  EXPECT_EQ(u.sim.status(layout::kCmdEcho), u.seq);
  EXPECT_EQ(u.sim.status(layout::kCmdResult), 0);
}

TEST(Firmware, PanelUpgradeThroughCirculatingShortCommands) {
  SimUnit sim;
  auto shortCommand = [&](uint8_t seq, uint8_t code) {
    return sim.answer(MakeFrame(Rec(kPcStation, kPcStation, 0xB6, 0, {seq, code})));
  };
  // The record travels on round the ring, and the panel fetches the block.
  std::string frame = shortCommand(1, command::kFirmwareBlock);
  ASSERT_EQ(Records(frame).size(), 1u);
  EXPECT_EQ(Records(frame)[0].destination, kPcStation);
  EXPECT_EQ(Records(frame)[0].offset, 0xB6);
  frame = sim.untilBusy();
  ASSERT_EQ(Records(frame).size(), 1u);
  EXPECT_EQ(Records(frame)[0].source, kPanelStation);
  Serve(sim, frame, Block(16, 9), kPanelStation);
  // The station reads the panel's acknowledgement bytes after the upload.
  frame = sim.answer("[:012F644C0080049C]");
  auto recs = Records(frame);
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].source, kPanelStation);
  EXPECT_EQ(recs[0].offset, 0x4C);
  EXPECT_EQ(recs[0].data[1], 1);  // cmdEcho
  EXPECT_EQ(recs[0].data[2], 0);  // cmdResult

  shortCommand(2, command::kFirmwareEnd);
  // The station's broadcast status read now brings the panel's answer too.
  frame = sim.answer(MakeFrame(ReadReq(0x00, 0x30, 0x60)));
  recs = Records(frame);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].source, kPanelStation);
  EXPECT_EQ(recs[1].data[0x1D], 2);
  EXPECT_EQ(recs[1].data[0x1E], 0);
  shortCommand(3, command::kRestart);
  EXPECT_EQ(sim.panel.upgradesCompleted(), 1);
  EXPECT_FALSE(sim.panel.sessionActive());
}

}  // namespace
}  // namespace unitsim::test
