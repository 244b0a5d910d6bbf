// The link thread answering frames over a real pseudo-terminal: stores,
// marks, passing on, rejection, poll answers and the link-alive bit.
#include "LinkFixture.h"

using namespace serialbridge;

namespace {

// Sends hand-built frames to the running link thread and compares its exact reply, the map bytes
// and the reported messages. The map holds three areas of 256 bytes: the station's own at 0, the
// unit image at 256 and the panel image at 512. A table of frames covers storing, marking, passing
// on and rejection; separate tests cover read requests, receive problems, polls and the link-alive
// bit. The thread shares the map with the tests, so they go through the fixture's atomic
// accessors, and an extra exchange gives it a cycle to notice a change.
struct MapBytes {
  std::size_t at;                 // position in the 768-byte map
  std::vector<uint8_t> bytes;
};

struct FrameCase {
  const char* name;
  std::string frame;
  std::string reply;              // "" = the station stays silent
  std::vector<MapBytes> expect;   // map bytes afterwards (the rest stays 0)
};

// The link is station 64; data from 10 goes to 256 + offset and data from 2F to 512 + offset.
// Writes are cut at the end of their area yet still marked: four bytes at FE keep two, eight at FD
// keep three. The NUL case passes its length of 4, as the string would otherwise end at the first
// NUL. The wrong checksum is one too high (9D for 9C), and the short record announces four data
// bytes but ends before they are complete.
std::vector<FrameCase> FrameCases() {
  const std::string toPanel = Rec(0x2F, 0x10, 0x4C, 0, RecordType::ReadRequest, {4});
  const std::string write1 = Rec(0x64, 0x10, 0x30, 0, RecordType::DataWrite, {1});
  return {
      {"unit write lands in the unit image", MakeFrame(Rec(0x64, 0x10, 0x30, 0, 0x00, {0x11, 0x22, 0x33, 0x44})), "[*]",
       {{256 + 0x30, {0x11, 0x22, 0x33, 0x44}}}},
      {"panel write lands in the panel image", MakeFrame(Rec(0x64, 0x2F, 0x10, 0, 0x00, {0x99})), "[*]",
       {{512 + 0x10, {0x99}}}},
      {"other sender is answered but stores nothing", MakeFrame(Rec(0x64, 0x11, 0x30, 0, 0x00, {0x77})), "[*]", {}},
      {"two writes two marks", MakeFrame(Rec(0x64, 0x10, 0x00, 0, 0x00, {5}) + Rec(0x64, 0x10, 0x01, 0, 0x00, {6})),
       "[**]", {{256, {5, 6}}}},
      {"unit write past its area keeps inside",
       MakeFrame(Rec(0x64, 0x10, 0xFE, 0, 0x00, {0xA1, 0xA2, 0xA3, 0xA4})), "[*]", {{256 + 0xFE, {0xA1, 0xA2}}}},
      {"panel write past the map end keeps inside",
       MakeFrame(Rec(0x64, 0x2F, 0xFD, 0, 0x00, {1, 2, 3, 4, 5, 6, 7, 8})), "[*]", {{512 + 0xFD, {1, 2, 3}}}},
      {"record for another station is passed on", MakeFrame(toPanel), "[" + toPanel + "]", {}},
      {"mark then passed-on record", MakeFrame(write1 + toPanel), "[*" + toPanel + "]", {{256 + 0x30, {1}}}},
      {"own record coming back ends here", MakeFrame(Rec(0x10, 0x64, 0x30, 0, 0x00, {1})), "", {}},
      {"at most three records of a frame",
       MakeFrame(Rec(0x64, 0x10, 0, 0, 0, {1}) + Rec(0x64, 0x10, 1, 0, 0, {2}) + Rec(0x64, 0x10, 2, 0, 0, {3}) +
                 Rec(0x64, 0x10, 3, 0, 0, {4})),
       "[***]", {{256, {1, 2, 3}}}},
      {"acknowledgement is marked", MakeFrame(Rec(0x64, 0x10, 0x90, 0, RecordType::ChunkAck)), "[*]", {}},
      {"leading mark and lower case", "[*:0164103a0000054c]", "[*]", {{256 + 0x3A, {5}}}},
      {"received NULs are dropped", std::string("[\0\0]", 4), "[]", {}},
      {"bare tail is idle", "*]", "[]", {}},
      {"wrong checksum is rejected", "[:012F644C0080049D]", "[?]", {}},
      {"rejection from the unit fails the check too", "[?]", "[?]", {}},
      {"record cut short is rejected", "[:0464103000001122]", "[?]", {}},
  };
}

class FrameAnswers : public LinkFixture {};

TEST_F(FrameAnswers, StoresMarksAndPassesOn) {
  for (const FrameCase& c : FrameCases()) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case stored, since each case expects zeros outside its own bytes.
    ClearMap();
    // Expected silence gets a short wait, an expected reply up to two seconds.
    const std::string reply = unit.exchange(c.frame, c.reply.empty() ? 200ms : 2000ms);
    EXPECT_EQ(reply, c.reply);
    std::vector<uint8_t> want(kMapSize, 0);
    for (const MapBytes& m : c.expect) std::copy(m.bytes.begin(), m.bytes.end(), want.begin() + long(m.at));
    // The comparison starts at 256 because the link itself writes to the own area, such as the
    // alive bit in byte FF.
    for (std::size_t i = 256; i < kMapSize; ++i) ASSERT_EQ(MapByte(i), want[i]) << "map byte " << i;
  }
}

TEST_F(FrameAnswers, ReadRequestsAnswerFromTheUnitImageInsideItsBounds) {
  // The XOR gives all 256 bytes different values, so an answer taken from a wrong offset cannot
  // match.
  for (std::size_t i = 0; i < 256; ++i) SetMapByte(256 + i, uint8_t(i ^ 0x5A));
  auto image = [&](uint8_t at, std::size_t n) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < n; ++i) bytes.push_back(MapByte(256 + at + i));
    return bytes;
  };
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x10, 0x30, 0, RecordType::ReadRequest, {4}))),
            "[*" + Rec(0x10, 0x64, 0x30, 0, 0x00, image(0x30, 4)) + "]");
  // FC + 4 is exactly 100 hex, the end of the area. FE + 4 below is 102, and that read gets no
  // answer at all, where a write would be cut short.
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x2F, 0xFC, 0, RecordType::ReadRequest, {4}))),
            "[*" + Rec(0x2F, 0x64, 0xFC, 0, 0x00, image(0xFC, 4)) + "]")
      << "the last bytes of the area are readable";
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x10, 0xFE, 0, RecordType::ReadRequest, {4})), 200ms), "")
      << "a read reaching past the area is not answered";

  // Three answers of 255 bytes would not fit the reply: only what fits goes.
  const std::string big = Rec(0x64, 0x10, 0x00, 0, RecordType::ReadRequest, {255});
  // One answer takes 525 characters: a colon and 262 bytes in hex. The requests left out get no
  // mark either, and the next exchange shows that their answers do not follow later.
  EXPECT_EQ(unit.exchange(MakeFrame(big + big + big)), "[*" + Rec(0x10, 0x64, 0x00, 0, 0x00, image(0, 255)) + "]");
  EXPECT_EQ(unit.exchange("[]"), "[]");
}

TEST_F(FrameAnswers, ReceiveProblemsAndUnknownRecordsAreReported) {
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x10, 0x30, 0, RecordType::BitFirst, {1})), 200ms), "");
  // Taking the log also empties it, so the next check sees just its own message.
  EXPECT_EQ(log.take(), std::vector<std::string>{"OOPS!: Did not account for this type of packet"});

  // With no closing bracket the text outgrows the receive buffer; what is left of it stays until
  // the bracket sent next ends the frame.
  unit.send(std::string(1100, 'x'));
  EXPECT_EQ(unit.exchange("]"), "[?]") << "the rest of the overlong frame fails the check";
  EXPECT_EQ(log.take(), std::vector<std::string>{"ERROR: Out of memory in receive buffer"});
  EXPECT_EQ(unit.exchange("[]"), "[]");
}

TEST_F(FrameAnswers, PollAnswerSwitchesOnFromTheOwnAreaAndStaysOn) {
  EXPECT_EQ(unit.exchange("#", 300ms), "") << "a poll is not answered until switched on";
  SetMapByte(0xF8, 0x17);
  EXPECT_EQ(unit.exchange("[]"), "[]");  // a cycle that starts with the byte set
  EXPECT_EQ(unit.exchange("#"), "[]");
  SetMapByte(0xF8, 0x00);
  EXPECT_EQ(unit.exchange("#"), "[]") << "once on, the poll answer stays on";

  // A due answer waits while a queued record goes out, then follows.
  char text[32] = ":010064F0008010";
  ASSERT_EQ(SendPkt(text), 1);
  // The queued text had no checksum; 01 + 00 + 64 + F0 + 00 + 80 + 10 ends in E5, so 1B is added
  // on sending.
  EXPECT_EQ(unit.exchange("#"), "[:010064F00080101B]");
  EXPECT_EQ(unit.exchange("[]"), "[]");
  EXPECT_EQ(unit.receive(), "[]") << "both the poll and the idle answer were due";
}

TEST_F(FrameAnswers, LinkAliveBitIsSetAndSurvivesABadFrame) {
  SetMapByte(0xFF, 0xF0);
  EXPECT_EQ(unit.exchange("[]"), "[]");
  // A second exchange lets the cycle of the first good frame finish before the byte is read.
  EXPECT_EQ(unit.exchange("[]"), "[]");
  EXPECT_EQ(MapByte(0xFF), 0xF1) << "bit 0 set, the caller's bits kept";
  EXPECT_EQ(unit.exchange("[:00]"), "[?]");
  EXPECT_EQ(unit.exchange("[]"), "[]");
  EXPECT_EQ(MapByte(0xFF) & 1, 1) << "the bit is held for 30 s after a bad frame";
}

}  // namespace
