// Lists moving between the station and the unit: the unit offering a list
// (command 8, 10, 17) and fetching one (command 7, 9), chunk by chunk.
#include <gtest/gtest.h>

#include "SimTestSupport.h"

namespace unitsim::test {
namespace {

// Plays the station against a simulated unit and moves 640-byte lists in both directions as 40
// chunks of 16 bytes. SealedProgram builds a list the unit accepts, and StationUploads answers a
// list request chunk by chunk and demands the exact acknowledgement for each. For an upload, a
// test sends the take command, writes a descriptor if it is a program, and runs the unit with
// untilBusy() until its request appears. For an offer, the test itself requests the list and
// acknowledges what arrives. Results are read back from the unit's memory and status bytes.
ListImage SealedProgram(int number, uint8_t fill) {
  ListImage image{};
  for (std::size_t i = 4; i < 600; ++i) image[i] = uint8_t(fill + i);
  image[637] = uint8_t(number);
  image[639] = 1;
  // Comes after the other bytes are written, because the checksum is computed from them.
  SetChecksum(image, 638);
  return image;
}

// Plays the station's side of an upload: answers the unit's list request
// with the chunks of `list`, checking each acknowledgement is exactly the
// frame the station waits for. Returns the unit's frame after the last ack.
std::string StationUploads(SimUnit& sim, const std::string& requestFrame, const ListImage& list,
                           uint8_t unit = 0x10) {
  auto recs = Records(requestFrame);
  EXPECT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].type, RecordType::ListRequest);
  EXPECT_EQ(recs[0].destination, kPcStation);
  EXPECT_EQ(recs[0].offset, 0x90);
  EXPECT_EQ(recs[0].data[0], 0x10);
  // 0x10 bytes per chunk times 0x28 chunks is 16 * 40 = 640, the whole list.
  EXPECT_EQ(recs[0].data[1], 0x28);
  std::string reply;
  for (int n = 0; n < 40; ++n) {
    // The last chunk carries FF instead of 39 (0x27), which marks the end of the list.
    const uint8_t seq = n == 39 ? 0xFF : uint8_t(n);
    std::vector<uint8_t> data(list.begin() + n * 16, list.begin() + n * 16 + 16);
    reply = sim.answer(MakeFrame(Rec(unit, kPcStation, 0x90, RecordType::ListChunk, data, seq)));
    EXPECT_EQ(reply, MakeFrame(MakeChunkAck(kPcStation, unit, seq))) << "chunk " << n;
  }
  return reply;
}

TEST(ListTransfer, OfferedProgramGoesUpInChunks00To26ThenFF) {
  SimUnit sim;
  const ListImage program = SealedProgram(3, 7);
  sim.memory.storeProgram(3, program);
  sim.command(1, command::kOfferProgram, {3});
  EXPECT_EQ(sim.status(layout::kCmdEcho), 1);
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);

  // The station asks for the list: 40 chunks of 16 bytes.
  std::string frame = sim.answer(MakeFrame(Rec(0x10, kPcStation, 0x90, RecordType::ListRequest, {0x10, 0x28})));
  ListImage received{};
  std::vector<int> numbers;
  bool lostOne = false;
  // A complete run takes 41 rounds, 40 chunks and one repeat. The limit ends the test if the unit
  // keeps sending the same chunk.
  for (int guard = 0; guard < 60; ++guard) {
    auto recs = Records(frame);
    ASSERT_EQ(recs.size(), 1u) << frame;
    const Record& chunk = recs[0];
    ASSERT_EQ(chunk.type, RecordType::ListChunk);
    ASSERT_EQ(chunk.destination, kPcStation);
    ASSERT_EQ(chunk.length, 16);
    numbers.push_back(chunk.sequence);
    // FF stands for the last chunk at 39 * 16 = 624; chunk 5 goes to 80.
    const std::size_t at = chunk.sequence == 0xFF ? 624 : chunk.sequence * 16u;
    // Guards the copy: a sequence of 40 would start at 640, past the end of the image.
    ASSERT_LE(at + 16, received.size());
    std::copy(chunk.data.begin(), chunk.data.begin() + 16, received.begin() + std::ptrdiff_t(at));
    // A lost acknowledgement: the same chunk comes again.
    if (chunk.sequence == 5 && !lostOne) {
      lostOne = true;
      frame = sim.silence();
      EXPECT_EQ(Records(frame)[0].sequence, 5);
      // The repeated chunk is recorded again in the next round, so this entry goes to keep the
      // count at 40.
      numbers.pop_back();
      continue;
    }
    frame = sim.answer("[*" + MakeChunkAck(0x10, kPcStation, chunk.sequence) + "]");
    // Leaves the answer to the final acknowledgement in frame, which must be empty: the unit has
    // nothing more to send.
    if (chunk.sequence == 0xFF) break;
  }
  ASSERT_EQ(numbers.size(), 40u);
  for (int n = 0; n < 39; ++n) EXPECT_EQ(numbers[std::size_t(n)], n);
  EXPECT_EQ(numbers.back(), 0xFF);
  EXPECT_EQ(received, program);
  EXPECT_EQ(frame, "[]");
  EXPECT_EQ(sim.station.counters().listsSent, 1u);
}

TEST(ListTransfer, TakeProgramIsAcknowledgedBeforeTheListIsFetched) {
  SimUnit sim;
  sim.command(4, command::kTakeProgram, {2});
  // Acknowledged at once: the station sends the descriptor only after this.
  EXPECT_EQ(sim.status(layout::kCmdEcho), 4);
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);
  // No descriptor yet: the unit does not ask for the list.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Records(sim.answer("[]")).empty());

  std::vector<uint8_t> descriptor(16, 0);
  descriptor[0] = 1;
  descriptor[10] = 0x02;
  // Together with the byte before, high byte first, this is 0x0280 = 640, the length of the list.
  descriptor[11] = 0x80;
  // Only after this write does the unit ask for the list.
  sim.answer(MakeFrame(Write(0x10, 0x90, descriptor)));
  const std::string request = sim.untilBusy();
  const ListImage program = SealedProgram(2, 40);
  StationUploads(sim, request, program);
  ASSERT_TRUE(sim.memory.hasProgram(2));
  EXPECT_EQ(*sim.memory.program(2), program);
  EXPECT_EQ(sim.status(layout::kProgramCount), 2);
}

TEST(ListTransfer, BadProgramListIsRefusedAndTheOldOneKept) {
  struct Case {
    const char* name;
    int number;
    void (*spoil)(ListImage&);
  };
  // The last two cases compute the checksum again, so only the marker or the number is wrong. The
  // first leaves it stale on purpose.
  const Case cases[] = {
      {"checksum", 2, [](ListImage& l) { l[100] ^= 1; }},
      {"marker", 2, [](ListImage& l) { l[639] = 2, SetChecksum(l, 638); }},
      {"other program", 2, [](ListImage& l) { l[637] = 3, SetChecksum(l, 638); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimUnit sim;
    const ListImage old = SealedProgram(c.number, 1);
    sim.memory.storeProgram(c.number, old);
    sim.command(1, command::kTakeProgram, {uint8_t(c.number)});
    sim.answer(MakeFrame(Write(0x10, 0x90, std::vector<uint8_t>(16, 0))));
    ListImage bad = SealedProgram(c.number, 99);
    c.spoil(bad);
    // Each chunk of a bad list is still acknowledged; the list is judged as a whole, and the
    // refusal shows only in memory.
    StationUploads(sim, sim.untilBusy(), bad);
    EXPECT_EQ(*sim.memory.program(c.number), old);
    ASSERT_FALSE(sim.memory.refusals.empty());
  }
}

TEST(ListTransfer, TakeSetupFetchesWithoutADescriptorAndKeepsTheUnitsOwnTexts) {
  SimUnit sim;
  sim.command(9, command::kTakeSetup);
  EXPECT_EQ(sim.status(layout::kCmdEcho), 9);
  ListImage list{};
  SetupImage image{};
  PutText(image, kSerialNumberAt, kSerialNumberSize, "");  // the station never read them
  PutText(image, kProjectNameAt, 64, "LINE4");
  // The setup image fills the last 256 bytes of the list, so its byte 255 lands at 384 + 255 =
  // 639, the list's final byte.
  image[255] = 1;
  SetChecksum(image, 254);
  std::copy(image.begin(), image.end(), list.begin() + 384);
  StationUploads(sim, sim.untilBusy(), list);
  EXPECT_EQ(sim.memory.configBurns, 1u);

  const ListImage offered = sim.memory.setupList();
  EXPECT_EQ(GetText(offered, 384 + kProjectNameAt, 64), "LINE4");
  // The empty serial number sent by the station did not overwrite the unit's own.
  EXPECT_EQ(GetText(offered, 384 + kSerialNumberAt, kSerialNumberSize), sim.memory.serialNumber);
  EXPECT_EQ(GetText(offered, 384 + kManufacturerAt, kManufacturerSize), sim.memory.manufacturer);
  EXPECT_EQ(GetDword(offered, 16), 1u);
  // The unit's own texts differ from those received, so the offered image needs a checksum that
  // matches its new content.
  EXPECT_TRUE(ImageIsSealed(std::span<const uint8_t>(offered).subspan(384)));
}

TEST(ListTransfer, FaultLogCarriesTheSequenceTheStationComparesAndEndsNonZero) {
  SimUnit sim;
  EXPECT_EQ(sim.memory.faultLogList().back(), 1);  // empty log still arrives
  for (uint8_t f : {3, 7}) sim.unit.raiseFault(f, sim.now);
  const ListImage log = sim.memory.faultLogList();
  EXPECT_EQ(GetWord(log, 36), sim.status(layout::kFaultLogSeq) << 8 | sim.status(layout::kFaultLogSeq + 1));
  // Two faults were raised, so the sequence is 2.
  EXPECT_EQ(GetWord(log, 36), 2);
  EXPECT_EQ(log[40], 7);       // newest first
  // Entries are 64 bytes apart, which puts the older fault's number at 104.
  EXPECT_EQ(log[64 + 40], 3);
  EXPECT_EQ(log.back(), 1);
  for (int i = 0; i < 12; ++i) sim.unit.raiseFault(1, sim.now);
  // Fourteen faults were raised in all, 2 + 12, and the log keeps ten.
  EXPECT_EQ(sim.memory.faultLog().size(), 10u);
}

TEST(ListTransfer, ChunkRepeatedAfterTheFetchIsAcknowledgedAgain) {
  SimUnit sim;
  sim.command(9, command::kTakeSetup);
  ListImage list{};
  list[639] = 1;
  // 1 + 0xFF = 256, so the bytes of this otherwise empty list sum to zero in eight bits.
  list[638] = 0xFF;
  StationUploads(sim, sim.untilBusy(), list);
  // The final acknowledgement got lost; the station sends FF again.
  const std::string again = sim.answer(MakeFrame(Rec(0x10, kPcStation, 0x90, RecordType::ListChunk,
                                                     std::vector<uint8_t>(16, 0), 0xFF)));
  // The repeat carries zeros instead of the real last bytes, yet gets the same acknowledgement,
  // without which the station would go on waiting.
  EXPECT_EQ(again, MakeFrame(MakeChunkAck(kPcStation, 0x10, 0xFF)));
}

}  // namespace
}  // namespace unitsim::test
