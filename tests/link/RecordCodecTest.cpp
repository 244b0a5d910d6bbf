// Record codec: the text both ends of the line must agree on byte for byte.
#include "link/codec/RecordCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace serialbridge;

// Leading zero-x prefixes are skipped in either case, but a leading space is not: " 1" gives 0,
// where strtoul would give 1. Text without a usable digit also gives 0, so the result alone can't
// tell "G1" from a real zero.
TEST(HexFields, ParseIsLenientAndStopsAtFirstNonDigit) {
  struct Case { const char* text; uint32_t value; };
  const Case cases[] = {
      {"1G", 0x1}, {"G1", 0x0}, {"", 0x0}, {"a5", 0xA5}, {"0x1f", 0x1F},
      {"0X", 0x0}, {"FFFF", 0xFFFF}, {"7e]", 0x7E}, {" 1", 0x0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHex(c.text), c.value) << c.text;
}

// The fixed-width readers report failure through their result instead, and write the output only
// on success. The starting values 0x33 and 0x4444 match nothing the bad texts could parse to, so a
// partial write would show.
TEST(HexFields, HexByteAndWordDemandExactWidth) {
  uint8_t byte = 0x33;
  for (const char* bad : {"", "1", "123"}) {
    EXPECT_EQ(HexByte(bad, byte), kErrConversion) << bad;
    EXPECT_EQ(byte, 0x33) << "value must stay untouched for " << bad;
  }
  EXPECT_EQ(HexByte("a5", byte), 1);
  EXPECT_EQ(byte, 0xA5);

  uint16_t word = 0x4444;
  for (const char* bad : {"", "12", "123", "12345"}) {
    EXPECT_EQ(HexWord(bad, word), kErrConversion) << bad;
    EXPECT_EQ(word, 0x4444);
  }
  EXPECT_EQ(HexWord("bEeF", word), 1);
  EXPECT_EQ(word, 0xBEEF);

  // Both appenders add to the end of the same string and keep leading zeros: 0x0B must come out as
  // "0B", or every later field would shift by a digit.
  std::string out;
  AppendHexByte(out, 0x0B);
  AppendHexWord(out, 0xA05C);
  EXPECT_EQ(out, "0BA05C");
}

// The checksum is the two's complement of the byte sum, low eight bits only. For the first case
// 01+2F+64+4C+00+80+04 = 0x164; the low byte 0x64 negated is 0x9C, so the completed record sums to
// 0 modulo 256.
TEST(Checksum, CompletesRecordsWithTwoUpperCaseDigits) {
  struct Case { const char* partial; const char* completed; };
  const Case cases[] = {
      {":012F644C008004", ":012F644C0080049C"},
      {":010064F0008010", ":010064F00080101B"},
      {":0064109000A0", ":0064109000A05C"},
      {":00000000000000", ":0000000000000000"},   // sum 0 -> "00"
      {":01000000000AEA", ":01000000000AEA0B"},   // sum 0xF5 -> "0B"
      {":0100640000001a", ":0100640000001a81"},   // lower-case digits are read too
  };
  for (const Case& c : cases) {
    std::string text = c.partial;
    ASSERT_TRUE(CompleteRecord(text)) << c.partial;
    EXPECT_EQ(text, c.completed);
  }
}

// LL counts data bytes, so ":02106400000001" needs two after the type field and has one. A refused
// text stays as it was, with no checksum appended.
TEST(Checksum, RefusesRecordShorterThanItsLengthField) {
  for (const char* partial : {"", ":0", ":02106400000001", ":0210640000000"}) {
    std::string text = partial;
    EXPECT_FALSE(CompleteRecord(text)) << partial;
    EXPECT_EQ(text, partial);
  }
}

// Fields follow the colon as length, destination, source, offset, sequence, type, data, checksum.
// Here the bytes sum to 0x236, hence the closing CA.
TEST(MakeRecord, BuildsWhatTheCheckAccepts) {
  const std::vector<uint8_t> data = {0x00, 0x7F, 0xFF, 0x10};
  const std::string record = MakeRecord(0x10, kPcStation, 0x30, 0x00, RecordType::DataWrite, data);
  EXPECT_EQ(record, ":041064300000007FFF10CA");
  EXPECT_TRUE(CheckFrame(MakeFrame(record)));
  // Swapping destination and source leaves the sum at 0x1A4, so both acknowledgements end in 5C.
  EXPECT_EQ(MakeChunkAck(0x10, kPcStation, 0x00), ":0010649000A05C");
  EXPECT_EQ(MakeChunkAck(kPcStation, 0x10, 0x00), ":0064109000A05C");
  EXPECT_EQ(MakeFrame(":0064109000A05C", '*'), "[*:0064109000A05C]");
}

TEST(BuildRecord, FramesDirectOperationsAndRejectsBadRequests) {
  struct Case {
    const char *dest, *offset, *data;
    int kind;
    int16_t result;
    const char* framed;  // checked when result is 1
  };
  // Offset plus length may reach 0x100 but not pass it: FD+3 fits, FE+3 does not. For kind 1 the
  // data byte is itself the length, so F0 with "10" fits, F0 with "11" does not, and "00" counts
  // as zero length.
  const Case cases[] = {
      {"2F", "4C", "04", 1, 1, "[:012F644C0080049C]"},
      {"10", "30", "0102A0FF", 0, 1, nullptr},
      {"10", "FD", "010203", 0, 1, nullptr},      // exactly reaches the last byte of the map
      {"10", "FE", "010203", 0, kErrMapBoundary, nullptr},
      {"10", "30", "", 0, kErrZeroLength, nullptr},
      {"10", "30", "1", 0, kErrZeroLength, nullptr},
      {"10", "30", "00", 1, kErrZeroLength, nullptr},
      {"10", "F0", "11", 1, kErrMapBoundary, nullptr},
      {"10", "F0", "10", 1, 1, nullptr},
      {"10", "30", "01", 2, 1, nullptr},
      {"10", "30", "01", 3, 1, nullptr},
      {"10", "30", "01", 4, kErrUnknownKind, nullptr},
      {"10", "30", "01", -1, kErrUnknownKind, nullptr},
      {"1", "30", "01", 0, 0, nullptr},           // a field of the wrong width: bad size
      {"10", "30", "123", 0, 0, nullptr},
  };
  // Indexed by kind, 0 to 3.
  const uint8_t types[] = {0x00, 0x80, 0x90, 0x91};
  for (const Case& c : cases) {
    std::string framed;
    const int16_t result = BuildRecord(c.dest, c.offset, c.data, c.kind, framed);
    SCOPED_TRACE(std::string(c.dest) + "/" + c.offset + "/" + c.data + " kind " + std::to_string(c.kind));
    ASSERT_EQ(result, c.result);
    // Refused requests have no frame to check, and leaving here also keeps kinds 4 and -1 from
    // indexing the types table.
    if (result != 1) continue;
    if (c.framed) EXPECT_EQ(framed, c.framed);
    EXPECT_TRUE(CheckFrame(framed));
    Record r;
    std::size_t pos = 0;
    ASSERT_TRUE(NextRecord(framed, pos, r));
    EXPECT_EQ(r.destination, ParseHex(c.dest));
    EXPECT_EQ(r.source, kPcStation);
    EXPECT_EQ(r.offset, ParseHex(c.offset));
    EXPECT_EQ(r.type, types[c.kind]);
  }
}

TEST(CheckFrame, AcceptsGoodFramesWithTheirLeniency) {
  for (const char* frame : {
           "[:012F644C0080049C]",
           "[*:0064109000A05C]",
           "*:0064109000A05C]",
           "[:012F644C0080049C",                         // no closing bracket needed
           "[:012F644C0080049C:0064109000A05C]",         // two records
           "[:012F644C0080049C*:0064109000A05C]",        // a mark between records
           "[:012F644C0080049C*]",                       // bare "*]" tail after a good record
           "[:012f644c0080049c]",                        // lower case
       }) {
    EXPECT_TRUE(CheckFrame(frame)) << frame;
  }
}

// Frames without a record fail here even when they are valid idle or poll frames, so a false
// result does not by itself mean a damaged line.
TEST(CheckFrame, RejectsBadFrames) {
  for (const char* frame : {
           "[*]", "*]", "[]", "[?]", "", "[", "#",
           "[:012F644C0080049D]",            // wrong checksum
           "[?:012F644C0080049C]",           // anything but "[" "*" before the first record
           "[:012F644C0080049C]x",           // two characters after a good record, not a record
           "[:012F644C0080049C:0064109000A05D]",  // second record bad
           "[:022F644C0080049C]",            // LL promises more than is there
           "[:FF2F644C0080049C]",
       }) {
    EXPECT_FALSE(CheckFrame(frame)) << frame;
  }
}

TEST(CheckFrame, AnyChangedDigitIsCaught) {
  const std::string good = "[:012F644C0080049C]";
  // The bounds skip "[:" and the final "]", leaving the 16 hex digits. One changed digit moves its
  // byte by at most 0xF0, never a multiple of 256, so the sum can't return to zero.
  for (std::size_t i = 2; i + 1 < good.size(); ++i) {
    for (char digit : std::string("0123456789ABCDEF")) {
      if (digit == good[i]) continue;
      std::string bad = good;
      bad[i] = digit;
      // Changing LL changes how many pairs are summed, which only can pass if
      // the text happens to fit; a single changed digit never balances again.
      EXPECT_FALSE(CheckFrame(bad)) << bad;
    }
  }
}

TEST(Records, WalksEveryRecordAndStopsAtTheTail) {
  // The "xx" between the records is stepped over, and the "*]" tail yields no third record. Each
  // call resumes from the position the previous one left in pos.
  const std::string frame = "[*:0064109000A05Cxx:012F644C0080049C*]";
  std::size_t pos = 0;
  Record r;
  ASSERT_TRUE(NextRecord(frame, pos, r));
  EXPECT_EQ(r.text, ":0064109000A05C");
  EXPECT_EQ(r.type, RecordType::ChunkAck);
  EXPECT_EQ(r.sequence, 0x00);
  EXPECT_EQ(r.offset, kChunkAckOffset);
  ASSERT_TRUE(NextRecord(frame, pos, r));
  EXPECT_EQ(r.text, ":012F644C0080049C");
  EXPECT_EQ(r.length, 1);
  EXPECT_EQ(r.data[0], 0x04);
  EXPECT_TRUE(r.checksumGood());
  EXPECT_FALSE(NextRecord(frame, pos, r));

  // LL of 04 calls for four data bytes and a checksum, but only one byte follows the type field.
  std::size_t cut = 0;
  EXPECT_FALSE(NextRecord("[:04106430000000", cut, r)) << "an incomplete record is not a record";
}

// "[?]" counts as Records although it holds none, so only the empty and "*" forms are Idle. A mark
// is found with or without the opening bracket, and 0 means there is none.
TEST(Frames, KindAndMark) {
  struct Case { const char* frame; FrameKind kind; char mark; };
  const Case cases[] = {
      {"[]", FrameKind::Idle, 0},   {"[*]", FrameKind::Idle, '*'}, {"*]", FrameKind::Idle, '*'},
      {"#", FrameKind::Poll, 0},    {"[?]", FrameKind::Records, '?'},
      {"[*:0064109000A05C]", FrameKind::Records, '*'},
      {"[:012F644C0080049C]", FrameKind::Records, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyFrame(c.frame), c.kind) << c.frame;
    EXPECT_EQ(FrameMark(c.frame), c.mark) << c.frame;
  }
}
