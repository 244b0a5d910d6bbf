/*
 * Checks the 640-byte image that carries one program to and from the unit. Plain tests build an
 * image from a program, look at bytes at fixed offsets, then read the image back or compare it
 * with a stored program. The session tests at the end run the same conversion through the link's
 * list buffer and the active project, where a difference may be put to the user as a question. The
 * comparison reports its result as a return value and leaves the item it stopped at in the global
 * g_nCompareItem, which has to be read before another comparison runs.
 */
#include "exchange/ProgramImage.h"
#include "session/SessionImages.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SessionFixture.h"
#include "exchange/ByteOrder.h"
#include "model/MorletDoc.h"

namespace zelvane::testing {
namespace {

CProgram MakeProgram(int number) {
  CProgram p(number);
  p.Initialize();
  return p;
}

// Words lie high byte first and the offset counts bytes: 52 is stored as 00 34 hex.
uint16_t WordAt(const std::vector<uint8_t>& image, int offset) {
  return ReadBigEndian16(image.data() + offset);
}

// The buffer starts as 0xEE rather than zero, so a byte the builder forgot to write cannot pass
// for a proper 0. The program word 0x1234 and mode 2 are fixed here because the round trip test
// looks for them again. The position is separate from the program's own number.
std::vector<uint8_t> Build(const CProgram& p, int units = 0, int position = 1) {
  std::vector<uint8_t> image(kProgramImageSize, 0xEE);
  BuildProgramImage(p, ProgramImageContext{0x1234, 2, units}, position, image.data());
  return image;
}

// The sum is kept modulo 256, so a complete image whose checksum is right gives 0.
uint8_t Sum(const std::vector<uint8_t>& bytes) {
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  return static_cast<uint8_t>(sum);
}

TEST(ProgramImage, BeadPositionsInQuarterMillimetres) {
  CProgram metric = MakeProgram(1);
  metric.m_channels[0].m_beads = {CBead(12.6f, 25.0f)};
  auto image = Build(metric, 0);
  EXPECT_EQ(WordAt(image, 14), 52);   // 13 mm * 4
  EXPECT_EQ(WordAt(image, 62), 100);

  CProgram english = MakeProgram(1);
  english.m_channels[0].m_beads = {CBead(0.5f, 1.0f)};
  image = Build(english, 1);
  EXPECT_EQ(WordAt(image, 14), 50);   // 50.8 truncated
  EXPECT_EQ(WordAt(image, 62), 101);  // 101.6 truncated

  CProgram back;
  ProgramImageContext context;
  ASSERT_TRUE(ReadProgramImage(image.data(), 1, back, context));
  // 50 quarters are 12.5 mm, or 0.4921 inch, so the half inch does not come back exactly. Code
  // that compares a read program with its source has to allow for this.
  EXPECT_NEAR(back.m_channels[0].m_beads[0].m_fOrigin, 0.4921f, 0.0001f);
  ASSERT_TRUE(ReadProgramImage(Build(metric, 0).data(), 0, back, context));
  EXPECT_FLOAT_EQ(back.m_channels[0].m_beads[0].m_fOrigin, 13.0f);

  // The far end of the word (a unit may report 16383.75 mm) and beyond stay
  // at the largest whole millimetre instead of wrapping round to 0.
  metric.m_channels[0].m_beads = {CBead(16383.75f, 1e9f)};
  image = Build(metric, 0);
  // 16383.75 * 4 would just fit as 65535, but rounding up to 16384 mm would give 65536, which is 0
  // in a word. The limit is therefore 16383 * 4 = 65532.
  EXPECT_EQ(WordAt(image, 14), 65532);
  EXPECT_EQ(WordAt(image, 62), 65532);
}

// Each channel's bead block is 98 bytes: 24 origin words, 24 length words, the trigger source and
// the bead count. For the second channel the last origin is at 14 + 98 + 46 = 158 and the first
// length at 160, so a 25th bead would run into the next table.
TEST(ProgramImage, FullChannelFillsItsBeadTablesExactly) {
  CProgram p = MakeProgram(1);
  for (int i = 0; i < 24; ++i) p.m_channels[1].m_beads.emplace_back(10.0f * i + 1, 2.0f);
  p.m_channels[1].m_nTrigger = 2;
  const auto image = Build(p);
  EXPECT_EQ(WordAt(image, 14 + 98), 4);
  EXPECT_EQ(WordAt(image, 14 + 98 + 46), 231 * 4);   // last origin
  EXPECT_EQ(WordAt(image, 62 + 98 + 46), 8);         // last length
  EXPECT_EQ(image[110 + 98], 2);                     // trigger source follows
  EXPECT_EQ(image[111 + 98], 24);
}

// Bead fields repeat every 98 bytes, the margin and flag fields every 8, hence 196 and 16 for the
// third channel. The bead given here must not be counted in the image. Margins travel in whole
// units, not in quarters.
TEST(ProgramImage, RandomLengthSendsMarginsAndFlagButNoCount) {
  CProgram p = MakeProgram(1);
  CChannel& random = p.m_channels[2];
  random.m_wBeadType = CChannel::kRandomLength;
  random.m_beads = {CBead(1, 2)};
  random.m_fBeginMargin = 40.4f;
  random.m_fEndMargin = 40.5f;
  auto image = Build(p);
  EXPECT_EQ(image[111 + 196], 0);
  EXPECT_EQ(image[445 + 16], 1);
  EXPECT_EQ(WordAt(image, 438 + 16), 40);
  EXPECT_EQ(WordAt(image, 440 + 16), 41);  // halves round up

  // An end margin of -1 is sent as 0xFFFF and clears the flag. The reader must turn that word back
  // into -1, not into 65535.
  random.m_fEndMargin = -1.0f;
  image = Build(p);
  EXPECT_EQ(image[445 + 16], 0);
  EXPECT_EQ(WordAt(image, 440 + 16), 0xFFFF);
  CProgram back;
  ProgramImageContext context;
  ASSERT_TRUE(ReadProgramImage(image.data(), 0, back, context));
  EXPECT_EQ(back.m_channels[2].m_fEndMargin, -1.0f);
  // A non-random channel sends its margin words but no flag.
  EXPECT_EQ(image[445], 0);
  EXPECT_EQ(WordAt(image, 438), 0);
}

TEST(ProgramImage, ChecksumMarkerAndPositionCloseEveryImage) {
  CProgram p = MakeProgram(7);
  p.m_strDescription = "Line 4 cartons";
  p.m_triggers[0].m_fMinDistance = 4321.9f;
  p.m_runUp[1].m_wSpeed = {100, 200, 300, 400, 500};
  // The program's number is 7 throughout, so byte 637 has to come from the position argument.
  for (int position : {1, 9, 49}) {
    const auto image = Build(p, 0, position);
    EXPECT_EQ(Sum(image), 0) << position;
    EXPECT_EQ(image[639], 1);
    EXPECT_EQ(image[637], position);
    EXPECT_TRUE(ProgramImageChecksumOk(image.data()));
  }
}

// The field is 119 bytes and ends at 636. The builder keeps the last byte for the terminator,
// leaving 118 characters, so a long text cannot spill into the position byte at 637.
TEST(ProgramImage, DescriptionIsCutToItsField) {
  CProgram p = MakeProgram(1);
  p.m_strDescription = std::string(200, 'D');
  const auto image = Build(p, 0, 5);
  EXPECT_EQ(image[636], 0);  // terminator still inside the field
  EXPECT_EQ(image[635], 'D');
  EXPECT_EQ(image[637], 5);
  EXPECT_EQ(image[639], 1);
  EXPECT_EQ(Sum(image), 0);
  EXPECT_EQ(ProgramImageDescription(image.data()), std::string(118, 'D'));

  // A received image without terminator is read up to the field's end only.
  std::vector<uint8_t> received(640, 'X');
  EXPECT_EQ(ProgramImageDescription(received.data()), std::string(119, 'X'));
}

TEST(ProgramImage, RoundTripKeepsTheProgram) {
  CProgram p = MakeProgram(3);
  p.m_strDescription = "Round trip";
  p.m_triggers[0] = CTrigger{400, 800, 0, 1, 3, 2};
  p.m_triggers[1] = CTrigger{0, 0, 0, 0, 1, 0};
  // Trigger source, type, savings and bead count vary with the channel, so a wrong stride shows up
  // as a difference. Types 0 to 3 keep their beads; random length would lose them. The
  // whole-number origins and lengths survive rounding to millimetres.
  for (int c = 0; c < 4; ++c) {
    CChannel& ch = p.m_channels[c];
    ch.m_nTrigger = static_cast<uint8_t>(1 + c % 2);
    ch.m_wBeadType = static_cast<uint16_t>(c);
    ch.m_fInterval = 120;
    ch.m_fOnTime = 25;
    ch.m_fActivateSpeed = 900;
    ch.m_nGlueSavings = static_cast<uint8_t>(10 * c);
    ch.m_fBeginMargin = 12;
    ch.m_fEndMargin = -1;
    for (int i = 0; i < 3 + c; ++i) ch.m_beads.emplace_back(30.0f * i + 5, 10.0f + c);
  }
  p.m_runUp[0].m_wSpeed = {0, 500, 1000, 1500, 2000};
  p.m_runUp[0].m_nPct = {0, 25, 50, 75, 100};
  p.m_runUp[0].m_nMaxPct = 90;
  p.m_runUp[0].m_nMinPct = 5;
  const auto image = Build(p);

  CProgram back;
  ProgramImageContext context;
  ASSERT_TRUE(ReadProgramImage(image.data(), 0, back, context));
  EXPECT_EQ(context.programWord, 0x1234);
  EXPECT_EQ(context.operatingMode, 2);
  // The number is copied over by hand, so the equality below says nothing about the number the
  // reader leaves.
  back.m_nNumber = p.m_nNumber;
  // Not carried by the image: points and purge of the run-ups, the channel's
  // own gun compensation.
  back.m_runUp[0].m_nPoints = p.m_runUp[0].m_nPoints;
  EXPECT_EQ(back, p);
  EXPECT_EQ(CompareProgramImageWith(image.data(), p, 0), 1);
}

// The reader works palletizing out from the skip count: a count of 3 gives 1, although the program
// was built with 0.
TEST(ProgramImage, PalletizingFollowsTheSkipCount) {
  CProgram p = MakeProgram(1);
  p.m_triggers[1].m_wSkipCount = 3;
  p.m_triggers[1].m_lPalletizing = 0;
  CProgram back;
  ProgramImageContext context;
  ASSERT_TRUE(ReadProgramImage(Build(p).data(), 0, back, context));
  EXPECT_EQ(back.m_triggers[1].m_lPalletizing, 1);
  EXPECT_EQ(back.m_triggers[0].m_lPalletizing, 0);
}

TEST(ProgramImage, ImplausibleImagesAreRefused) {
  CProgram p = MakeProgram(1);
  p.m_channels[3].m_wBeadType = CChannel::kRandomLength;
  const auto good = Build(p);
  ASSERT_TRUE(ProgramImagePlausible(good.data()));
  struct Corruption {
    int offset;
    uint8_t value;
  };
  const Corruption corruptions[] = {
      {111, 25},        // bead count above 24
      {111 + 98, 255},
      {110, 0},         // trigger source outside 1..2
      {110 + 196, 3},
      {444 + 24, 7},    // the random channel's source is its second copy
      {412, 5},         // bead type above 4
  };
  // Each case starts from the good image and spoils one byte, so a refusal can be traced to that
  // byte.
  for (const Corruption& bad : corruptions) {
    auto image = good;
    image[bad.offset] = bad.value;
    EXPECT_FALSE(ProgramImagePlausible(image.data())) << bad.offset;
    // A refused image must leave the caller's program exactly as it was, with no fields half
    // filled in.
    CProgram untouched = MakeProgram(5);
    untouched.m_strDescription = "keep";
    const CProgram before = untouched;
    ProgramImageContext context;
    EXPECT_FALSE(ReadProgramImage(image.data(), 0, untouched, context));
    EXPECT_EQ(untouched, before);
  }
}

// Random bytes seldom have a matching checksum, yet over 1000 images must be read. Reading
// therefore does not vouch for the checksum; ProgramImageChecksumOk is a separate test. The fixed
// seed repeats the same images on every run.
TEST(ProgramImage, RandomBytesNeverGiveAProgramTheModelCannotHold) {
  std::mt19937 random(5);
  std::vector<uint8_t> image(kProgramImageSize);
  int stored = 0;
  for (int round = 0; round < 3000; ++round) {
    for (uint8_t& b : image) b = static_cast<uint8_t>(random());
    // Keep some rounds inside the plausible range so both paths are taken.
    if (round % 2 == 0)
      for (int c = 0; c < 4; ++c) {
        image[111 + 98 * c] %= 25;
        image[412 + 8 * c] %= 5;
        // Both copies of the trigger source are set alike, because the bead type decides which one
        // counts.
        image[110 + 98 * c] = image[444 + 8 * c] = static_cast<uint8_t>(1 + random() % 2);
      }
    CProgram program = MakeProgram(1);
    ProgramImageContext context;
    const bool read = ReadProgramImage(image.data(), round % 2, program, context);
    EXPECT_EQ(read, ProgramImagePlausible(image.data()));
    if (!read) continue;
    ++stored;
    ASSERT_EQ(program.m_channels.size(), 4u);
    ASSERT_EQ(program.m_triggers.size(), 2u);
    for (const CChannel& channel : program.m_channels) {
      EXPECT_LE(channel.m_beads.size(), 24u);
      EXPECT_TRUE(channel.m_nTrigger == 1 || channel.m_nTrigger == 2);
      EXPECT_LE(channel.m_wBeadType, 4);
    }
    EXPECT_LE(program.m_strDescription.size(), 119u);
    // What was just read from an image matches that image.
    EXPECT_EQ(CompareProgramImageWith(image.data(), program, round % 2), 1) << g_nCompareItem;
  }
  // Half of the 3000 rounds are made plausible, so falling to 1000 or fewer would mean that good
  // images are being refused.
  EXPECT_GT(stored, 1000);
}

// --- comparison and its item counter ---

struct CompareCase {
  const char* what;
  // Applied to the stored program only, after the image was built, so it is the one difference
  // between the two sides.
  void (*change)(CProgram&);
  int result;
  // Expected g_nCompareItem afterwards. 94 is both the value for a full match and the number of
  // the last item, so the counter alone does not tell a match from a late difference.
  int item;
};

// The image holds a minimum distance of 401: 400.5 is within one and passes, 398.9 is 2.1 away and
// stops at item 1. The bead count is item 13, ahead of the first bead's length at 15, so a missing
// bead is reported as a count difference. Adding or moving a compared item shifts the numbers
// after it.
const CompareCase kCompareCases[] = {
    {"equal", [](CProgram&) {}, 1, 94},
    {"min within one", [](CProgram& p) { p.m_triggers[0].m_fMinDistance = 400.5f; }, 1, 94},
    {"min off", [](CProgram& p) { p.m_triggers[0].m_fMinDistance = 398.9f; }, 0, 1},
    {"trigger 2 skip", [](CProgram& p) { p.m_triggers[1].m_wSkipCount = 9; }, 0, 8},
    {"activating speed ignored", [](CProgram& p) { p.m_channels[0].m_fActivateSpeed = 1; }, 1, 94},
    {"on time exact", [](CProgram& p) { p.m_channels[0].m_fOnTime = 10.5f; }, 0, 10},
    {"first bead length", [](CProgram& p) { p.m_channels[0].m_beads[0].m_fLength = 50; }, 0, 15},
    {"bead count", [](CProgram& p) { p.m_channels[0].m_beads.pop_back(); }, 0, 13},
    {"second channel type", [](CProgram& p) { p.m_channels[1].m_wBeadType = 2; }, 0, 51},
    {"run-up output 2 percent 0", [](CProgram& p) { p.m_runUp[1].m_nPct[0] = 7; }, 0, 74},
    {"run-up output 2 minimum", [](CProgram& p) { p.m_runUp[1].m_nMinPct = 7; }, 0, 94},
};

class CompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, StopsAtFirstDifference) {
  CProgram received = MakeProgram(1);
  received.m_triggers[0].m_fMinDistance = 401;
  received.m_channels[0].m_beads = {CBead(10, 20), CBead(40, 20)};
  const auto image = Build(received);
  CProgram stored = received;
  GetParam().change(stored);
  EXPECT_EQ(CompareProgramImageWith(image.data(), stored, 0), GetParam().result);
  EXPECT_EQ(g_nCompareItem, GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(Items, CompareTest, ::testing::ValuesIn(kCompareCases),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must stay distinct after the change. "min off" becomes
                           // "min_off".
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Against a received margin of 100, 101 still matches and 102 does not. The counter stays at the
// item reached before the margins.
TEST(ProgramImageCompare, RandomLengthMarginsWithinOneAndUncounted) {
  CProgram received = MakeProgram(1);
  received.m_channels[0].m_wBeadType = CChannel::kRandomLength;
  received.m_channels[0].m_fBeginMargin = 100;
  const auto image = Build(received);
  CProgram stored = received;
  stored.m_channels[0].m_fBeginMargin = 101;
  EXPECT_EQ(CompareProgramImageWith(image.data(), stored, 0), 1);
  stored.m_channels[0].m_fBeginMargin = 102;
  EXPECT_EQ(CompareProgramImageWith(image.data(), stored, 0), 0);
  EXPECT_EQ(g_nCompareItem, 12);  // the margins add no item
}

// --- on the session ---

class ProgramImageSessionTest : public SessionTest {
 protected:
  // Program 0 goes in before program 1. The project has to be made active because encoding and
  // decoding are given only the session and find the project through the host.
  ProgramImageSessionTest() {
    CProgram factory(0);
    factory.Initialize();
    doc.InsertProgram(factory);
    CProgram one = MakeProgram(1);
    one.m_strDescription = "mine";
    doc.InsertProgram(one);
    host.setActiveProject(&doc);
  }
  // Puts the image straight into the list buffer, with no transfer running. The program word 7 is
  // what a taken program must leave in the project.
  void unitSends(const CProgram& p, int position) {
    std::vector<uint8_t> image(kProgramImageSize);
    BuildProgramImage(p, ProgramImageContext{7, 0, 0}, position, image.data());
    link.writeList(image);
  }
  CMorletDoc doc;
};

TEST_F(ProgramImageSessionTest, EncodeWritesTheListBuffer) {
  ASSERT_TRUE(EncodeProgramImage(session, 1));
  const auto list = link.readList();
  EXPECT_EQ(list[637], 1);
  EXPECT_EQ(list[639], 1);
  EXPECT_EQ(ProgramImageDescription(list.data()), "mine");
  EXPECT_FALSE(EncodeProgramImage(session, 0));  // the factory program is never sent
  // There is no program 2, and further down no project at all: both give false instead of an
  // image.
  EXPECT_FALSE(EncodeProgramImage(session, 2));
  host.setActiveProject(nullptr);
  EXPECT_FALSE(EncodeProgramImage(session, 1));
}

TEST_F(ProgramImageSessionTest, DifferingProgramAsksAndNoKeepsIt) {
  CProgram theirs = MakeProgram(1);
  theirs.m_triggers[0].m_fMaxDistance = 900;
  unitSends(theirs, 1);
  host.script({Answer::No});
  EXPECT_EQ(DecodeProgramImage(session, 1, false), ProgramDecodeResult::Declined);
  ASSERT_EQ(host.messages().size(), 1u);
  const Message& question = host.lastMessage();
  EXPECT_EQ(question.title, "Program different from one in memory!");
  EXPECT_EQ(question.buttons, MessageButtons::YesNo);
  EXPECT_EQ(question.icon, MessageIcon::Warning);
  EXPECT_NE(question.text.find("Program number 1 which was read"), std::string::npos);
  EXPECT_NE(question.text.find("not be overwritten.(2)"), std::string::npos);
  EXPECT_EQ(doc.GetProgram(1)->m_strDescription, "mine");
  // A No also counts as handled; the bad image in the last test does not set this flag.
  EXPECT_TRUE(session.state().hasFlag(LF_PROGRAM_HANDLED));

  // The list buffer still holds the same image, so the second decode needs no new send. Yes stores
  // the program and takes over the program word.
  host.script({Answer::Yes});
  EXPECT_EQ(DecodeProgramImage(session, 1, false), ProgramDecodeResult::Taken);
  EXPECT_EQ(doc.GetProgram(1)->m_triggers[0].m_fMaxDistance, 900);
  EXPECT_EQ(doc.m_wProgramWord, 7);
}

TEST_F(ProgramImageSessionTest, ListUpdateStoresWithoutAskingAndCreatesPrograms) {
  CMorletDoc fresh;
  host.setActiveProject(&fresh);
  UnitStatus running;
  running.runningProgram = 2;
  link.answerStatus(0, running);
  // The status is put into the session by hand, as this test never goes online.
  session.statusCopy(0) = session.map().readStatus(0);
  CProgram theirs = MakeProgram(2);
  theirs.m_strDescription = "from unit";
  unitSends(theirs, 2);
  EXPECT_EQ(DecodeProgramImage(session, 2, true), ProgramDecodeResult::Taken);
  EXPECT_TRUE(host.messages().empty());
  // Storing program 2 in an empty project also creates programs 0 and 1, so that a program's index
  // equals its number.
  ASSERT_EQ(fresh.m_programs.size(), 3u);
  EXPECT_EQ(fresh.m_programs[0].m_nNumber, 0);
  EXPECT_EQ(fresh.m_programs[0].m_strDescription, "Factory Program");
  EXPECT_EQ(fresh.m_programs[2].m_nNumber, 2);
  EXPECT_EQ(fresh.m_programs[2].m_strDescription, "from unit");
}

TEST_F(ProgramImageSessionTest, BadImageIsNotStored) {
  CProgram theirs = MakeProgram(1);
  unitSends(theirs, 1);
  // Byte 111 is the first channel's bead count and 200 is above the limit of 24. Storing without a
  // question does not skip the plausibility check.
  session.setListByte(111, 200);
  EXPECT_EQ(DecodeProgramImage(session, 1, true), ProgramDecodeResult::Bad);
  EXPECT_EQ(doc.GetProgram(1)->m_strDescription, "mine");
  EXPECT_FALSE(session.state().hasFlag(LF_PROGRAM_HANDLED));
}

}  // namespace
}  // namespace zelvane::testing
