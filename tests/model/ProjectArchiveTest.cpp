/*
 * Holds the project file format to its exact bytes and checks that a malformed file is refused.
 * Most tests store a sample document, compare or damage the resulting bytes, and load them into a
 * fresh document. Class names and objects take numbers from one running count that starts at 1,
 * and later records name their class by that number plus 0x8000, so the offsets and tags used here
 * depend on the order in which records are written. The side archive, which carries the three free
 * texts, is tested at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "model/ProjectArchive.h"
#include "tests/model/SampleProjects.h"

namespace {

// Gives two digits per byte with one space between, so n bytes become 3n - 1 characters; callers
// get the byte count back as (size + 1) / 3.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string Reload(const std::string& bytes, ArchiveLoadResult* result = nullptr) {
  CMorletDoc doc;
  ArchiveLoadResult loaded = LoadProjectArchive(bytes, doc);
  if (result) *result = loaded;
  // A caller that passes result judges the outcome itself; without it a refused load fails the
  // test here.
  EXPECT_TRUE(loaded.bOk || result);
  return StoreProjectArchive(doc);
}

void ExpectRefused(const std::string& bytes, const std::string& what) {
  CMorletDoc doc;
  ArchiveLoadResult loaded = LoadProjectArchive(bytes, doc);
  EXPECT_FALSE(loaded.bOk) << what;
  EXPECT_EQ(loaded.message, "Unexpected file format.") << what;
}

// Replaces the first occurrence of `from` (which must exist) by `to`.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
  // The first match must be the intended one, so patterns need enough context. Word(0x8003) first
  // occurs in the factory project as the tag of the second channel, which is the record the tag
  // tests damage.
  size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << Hex(from);
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

// Low byte first, as the archive stores its words: 0x8003 becomes 03 80.
std::string Word(uint16_t w) { return std::string{char(w & 0xFF), char(w >> 8)}; }

}  // namespace

TEST(ProjectArchive, FactoryProjectIs864BytesWithTheKnownLayout) {
  std::string bytes = StoreProjectArchive(FactoryProject());
  ASSERT_EQ(bytes.size(), 864u);
  // After 47 header bytes and the program count, FF FF announces a new class, followed by schema
  // 100, the name length and the name. Numbering runs CProgram 1, its object 2, CChannel 3, first
  // channel 4, CBead 5, its bead 6. The closing 03 80 is therefore the second channel, naming
  // class 3. Each further channel and its bead take two numbers, up to 12, which puts the trigger
  // class at 13, or 0x800D.
  const std::string expected =
      "01 00 00 00 00 00 00 00 00 00 01 00 00 00 00 01 00 00 00 00 00 00 00 C8 42 00 00 01 00 "
      "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 FF FF 64 00 08 00 " +
      Hex("CProgram") + " 00 00 00 00 0F " + Hex("Factory Program") +
      " 04 00 FF FF 64 00 08 00 " + Hex("CChannel") +
      " 01 00 00 00 00 C8 42 00 00 20 41 00 00 7A 44 32 00 00 00 00 00 00 00 00"
      " 01 00 FF FF 64 00 05 00 " + Hex("CBead") +
      " 00 00 C8 41 00 00 C8 41 00 00 C8 43 00 00 C8 43 E8 03 E8 03 E8 03 E8 03 E8 03 " +
      Hex(std::string(40, '\0')) + " 00 00 01 03 80";
  EXPECT_EQ(Hex(bytes.substr(0, (expected.size() + 1) / 3)), expected);
  // The gun list: "CGunComp" takes index 16, so its later records carry 0x8010.
  EXPECT_NE(bytes.find(Word(0x8010)), std::string::npos);
  EXPECT_NE(bytes.find(Word(0x800D)), std::string::npos);  // second trigger
}

TEST(ProjectArchive, EmptyProgramListNumbersGunsFromOne) {
  CMorletDoc doc;
  std::string bytes = StoreProjectArchive(doc);
  EXPECT_EQ(Hex(bytes.substr(47, 4)), "00 00 04 00");  // no programs, four guns
  EXPECT_EQ(Hex(bytes.substr(51, 6)), "FF FF 64 00 08 00");
  EXPECT_EQ(bytes.substr(57, 8), "CGunComp");
  // Header, program count, gun count, then 14 bytes of class introduction (tag, schema, name
  // length, eight letters) and the first 61-byte record. The other three guns need only a two-byte
  // tag each, which makes 315 bytes in all.
  EXPECT_EQ(bytes.size(), 47u + 2 + 2 + 14 + 61 + 3 * (2 + 61));
  for (int gun = 1; gun < 4; ++gun)
    EXPECT_EQ(Hex(bytes.substr(65 + 61 + (gun - 1) * 63, 2)), "01 80") << gun;
}

TEST(ProjectArchive, TextLengthPrefixes) {
  // Lengths below 255 take one byte; FF then leads to a 16-bit length, and FF FF FF to a 32-bit
  // one. 65534 already needs the long form, because FF FE FF in this place marks wide text.
  struct Case {
    size_t length;
    std::string prefix;
  } cases[] = {{0, "00"}, {254, "FE"}, {255, "FF FF 00"}, {300, "FF 2C 01"},
               {65533, "FF FD FF"}, {65534, "FF FF FF FE FF 00 00"}};
  for (const auto& c : cases) {
    CMorletDoc doc = FactoryProject();
    doc.m_programs[0].m_strDescription = std::string(c.length, 'x');
    std::string bytes = StoreProjectArchive(doc);
    // The description's length prefix starts at 67: 47 header bytes, 2 for the program count, 14
    // for the class introduction and 4 for the program number.
    EXPECT_EQ(Hex(bytes.substr(67, (c.prefix.size() + 1) / 3)), c.prefix) << c.length;
    EXPECT_EQ(Reload(bytes), bytes) << c.length;
  }
}

TEST(ProjectArchive, EveryWrittenProjectReadsAndWritesBackByteForByte) {
  for (const CMorletDoc& doc : {CMorletDoc(), FactoryProject(), RichProject(), FullProject()}) {
    std::string bytes = StoreProjectArchive(doc);
    CMorletDoc loaded;
    ASSERT_TRUE(LoadProjectArchive(bytes, loaded).bOk);
    EXPECT_FALSE(loaded.m_bNewProject);
    EXPECT_EQ(StoreProjectArchive(loaded), bytes);
    CMorletDoc withoutTexts = doc;
    withoutTexts.m_strNotes.clear();
    withoutTexts.m_strAuthor.clear();
    withoutTexts.m_strProductionLine.clear();
    EXPECT_TRUE(SameProjectContents(loaded, withoutTexts));
  }
}

TEST(ProjectArchive, OptionFieldsKeepTheirFilePositions) {
  std::string bytes = StoreProjectArchive(FactoryProject());
  bytes.replace(35, 4, std::string("\x01\x00\x00\x00", 4));  // field 14: remote recall
  CMorletDoc doc;
  ASSERT_TRUE(LoadProjectArchive(bytes, doc).bOk);
  EXPECT_EQ(doc.m_bRemoteRecall, 1);
  // The altered field must reach its own member only; storing again then shows that it is written
  // back to the same place.
  EXPECT_EQ(doc.m_bPurgeHammer, 0);
  EXPECT_EQ(StoreProjectArchive(doc), bytes);
}

TEST(ProjectArchive, ReadsTheWideTextFormAndBigTags) {
  std::string bytes = StoreProjectArchive(FactoryProject());
  // "Factory Program" as UTF-16: the marker FF FE FF, then 3 code units: 'a', 'b', euro sign.
  bytes = Patched(bytes, "\x0F" "Factory Program", std::string("\xFF\xFE\xFF\x03" "a\0b\0\xAC\x20", 10));
  // The second channel as a big tag: 0x7FFF, then 0x80000000 + class index 3.
  bytes = Patched(bytes, Word(0x8003), Word(0x7FFF) + std::string("\x03\x00\x00\x80", 4));
  CMorletDoc doc;
  ASSERT_TRUE(LoadProjectArchive(bytes, doc).bOk);
  // The euro sign, code unit 0x20AC, arrives as the single byte 0x80, its place in Windows-1252.
  EXPECT_EQ(doc.m_programs[0].m_strDescription, "ab\x80");
  // The bead shows that the big tag was resolved to the channel class and that reading carried on
  // in step after it.
  EXPECT_EQ(doc.m_programs[0].m_channels[1].m_beads.size(), 1u);
}

TEST(ProjectArchive, EveryCutShortFileIsRefused) {
  std::string bytes = StoreProjectArchive(RichProject());
  // Covers a cut inside each field, count, tag and text, including the empty input; the loop stops
  // one byte short of the whole file.
  for (size_t length = 0; length < bytes.size(); ++length)
    ExpectRefused(bytes.substr(0, length), "cut at " + std::to_string(length));
  ArchiveLoadResult result;
  // Passing result leaves the verdict to the next line; bytes after the complete project do not
  // make it invalid.
  Reload(bytes + "trailing bytes are not read", &result);
  EXPECT_TRUE(result.bOk);
}

TEST(ProjectArchive, TagFaultsAreRefused) {
  const std::string good = StoreProjectArchive(FactoryProject());
  // Includes the length word, so that the patch hits the class introduction and a replacement name
  // can bring its own length.
  const std::string channelClass = Word(8) + "CChannel";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"unknown class", Patched(good, channelClass, Word(8) + "CChannex")},
      {"name differs in case", Patched(good, channelClass, Word(8) + "cchannel")},
      {"name of 64 characters", Patched(good, channelClass, Word(64) + std::string(64, 'C'))},
      {"schema 101", Patched(good, Word(100) + channelClass, Word(101) + channelClass)},
      {"class tag naming an object", Patched(good, Word(0x8003), Word(0x8004))},
      {"class tag not yet handed out", Patched(good, Word(0x8003), Word(0x8030))},
      {"class tag of index 0", Patched(good, Word(0x8003), Word(0x8000))},
      {"another class in the list", Patched(good, Word(0x8003), Word(0x8005))},
      {"null reference", Patched(good, Word(0x8003), Word(0))},
      {"back reference", Patched(good, Word(0x8003), Word(4))},
      {"reference not handed out", Patched(good, Word(0x8003), Word(0x7000))},
      {"big back reference", Patched(good, Word(0x8003), Word(0x7FFF) + std::string("\x04\0\0\0", 4))},
      {"big tag not a class", Patched(good, Word(0x8003), Word(0x7FFF) + std::string("\x04\0\0\x80", 4))},
  };
  // Apart from the four class introduction faults, each case alters the second channel's tag.
  // Number 4 is the first channel, an object, so 0x8004 fails as a class and plain 4 as a
  // reference to something already read; 0x8005 is a known class, CBead, but not one that belongs
  // in this list. The big forms repeat this with 32 bits, where the top bit marks a class.
  for (const auto& c : cases) ExpectRefused(c.bytes, c.what);
}

TEST(ProjectArchive, ContentsThatBreakTheModelShapeAreRefused) {
  struct Case {
    const char* what;
    std::function<void(CMorletDoc&)> breakIt;
  } cases[] = {
      {"3 gun records", [](CMorletDoc& d) { d.m_gunComps.pop_back(); }},
      {"5 gun records", [](CMorletDoc& d) { d.m_gunComps.emplace_back(); }},
      {"3 channels", [](CMorletDoc& d) { d.m_programs[0].m_channels.pop_back(); }},
      {"5 channels", [](CMorletDoc& d) { d.m_programs[0].m_channels.emplace_back(); }},
      {"1 trigger", [](CMorletDoc& d) { d.m_programs[0].m_triggers.pop_back(); }},
      {"3 triggers", [](CMorletDoc& d) { d.m_programs[0].m_triggers.emplace_back(); }},
      {"25 beads", [](CMorletDoc& d) { d.m_programs[0].m_channels[2].m_beads.resize(25); }},
      {"51 programs",
       [](CMorletDoc& d) {
         // Added to the factory program, numbers 1 to 50 make 51 programs in proper order, so only
         // the count is wrong.
         for (int32_t n = 1; n <= 50; ++n) {
           CProgram p(n);
           p.Initialize();
           d.m_programs.push_back(p);
         }
       }},
      {"6 gun points", [](CMorletDoc& d) { d.m_gunComps[3].m_nPoints = 6; }},
      {"6 channel gun points", [](CMorletDoc& d) { d.m_programs[0].m_channels[0].m_gunComp.m_nPoints = 6; }},
      {"6 run-up points", [](CMorletDoc& d) { d.m_programs[0].m_runUp[1].m_nPoints = 6; }},
      {"trigger source 0", [](CMorletDoc& d) { d.m_programs[0].m_channels[3].m_nTrigger = 0; }},
      {"trigger source 3", [](CMorletDoc& d) { d.m_programs[0].m_channels[3].m_nTrigger = 3; }},
      {"bead type 5", [](CMorletDoc& d) { d.m_programs[0].m_channels[1].m_wBeadType = 5; }},
  };
  for (const auto& c : cases) {
    // Each case breaks a fresh copy, so one fault cannot hide another. Storing writes the broken
    // shape as it is; the refusal has to come from loading.
    CMorletDoc doc = FactoryProject();
    c.breakIt(doc);
    ExpectRefused(StoreProjectArchive(doc), c.what);
  }
  // The limits themselves still load.
  CMorletDoc limits = FullProject();
  // Five points and bead type 4 are the highest values accepted, one below the refused cases
  // above.
  limits.m_gunComps[0].m_nPoints = 5;
  limits.m_programs[1].m_runUp[0].m_nPoints = 5;
  limits.m_programs[1].m_channels[0].m_wBeadType = 4;
  CMorletDoc loaded;
  EXPECT_TRUE(LoadProjectArchive(StoreProjectArchive(limits), loaded).bOk);
}

// The programs are kept in ascending, unique numbers with the factory program first: a get
// or a send works by list position and counts on it. A file whose list breaks that is not
// one the program writes and is refused; gaps in the numbering are fine.
TEST(ProjectArchive, ProgramListsOutOfOrderOrWithRepeatedNumbersAreRefused) {
  // Appends directly to the list, because InsertProgram would sort the numbers and hide the
  // disorder under test.
  auto withNumbers = [](std::initializer_list<int32_t> numbers) {
    CMorletDoc doc;
    for (int32_t n : numbers) {
      CProgram p(n);
      p.Initialize();
      doc.m_programs.push_back(p);  // as listed, not sorted
    }
    return StoreProjectArchive(doc);
  };
  ExpectRefused(withNumbers({1, 0, 2}), "factory program second");
  ExpectRefused(withNumbers({0, 3, 2}), "descending");
  ExpectRefused(withNumbers({0, 1, 1}), "a number twice");
  ExpectRefused(withNumbers({0, 0, 1}), "two factory programs");
  ExpectRefused(withNumbers({-1, 0, 1}), "a number below the factory program");
  // An empty list is valid as well, and so is a factory program alone.
  for (auto numbers : {std::initializer_list<int32_t>{0, 2, 5, 49}, {0}, {}}) {
    CMorletDoc loaded;
    EXPECT_TRUE(LoadProjectArchive(withNumbers(numbers), loaded).bOk) << numbers.size();
  }
}

TEST(ProjectArchive, LengthsBeyondTheFileAreRefusedBeforeAllocating) {
  // The literals in the patches below are split after \x0F because F is itself a hex digit and
  // would be read into the escape. They are given explicit lengths where they build binary data.
  const std::string good = StoreProjectArchive(FactoryProject());
  ExpectRefused(Patched(good, "\x0F" "Factory", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7)),
                "4 GB description");
  ExpectRefused(Patched(good, "\x0F" "Factory", std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 9)),
                "2 G wide characters");
  CMorletDoc empty;
  std::string bytes = StoreProjectArchive(empty);
  // The program count has a long form too: FF FF in the 16-bit place, then 32 bits. Here it claims
  // 4294967295 programs with no data behind it, so the count must not be used to reserve space.
  ExpectRefused(bytes.substr(0, 47) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6), "4 G programs");
}

TEST(SideArchive, ThreeTextsRoundTripAndCutShortFails) {
  CMorletDoc doc;
  doc.m_strNotes = std::string(1000, 'n');
  doc.m_strAuthor = "J. M\xE9nard";
  doc.m_strProductionLine = "Line 3";
  // 1000 characters need the three-byte prefix, while the texts of 9 and 6 bytes need one byte
  // each, 1020 in all. The accented letter is a single byte, E9, and must come back unchanged.
  std::string bytes = StoreSideArchive(doc);
  EXPECT_EQ(bytes.size(), 3u + 1000 + 1 + 9 + 1 + 6);
  CMorletDoc loaded;
  ASSERT_TRUE(LoadSideArchive(bytes, loaded).bOk);
  EXPECT_EQ(loaded.m_strNotes, doc.m_strNotes);
  EXPECT_EQ(loaded.m_strAuthor, doc.m_strAuthor);
  EXPECT_EQ(loaded.m_strProductionLine, doc.m_strProductionLine);
  // The cuts fall before anything, inside the first length prefix, inside the first text and one
  // byte before the end, so a missing tail of the last text is refused too.
  for (size_t length : {size_t(0), size_t(2), size_t(500), bytes.size() - 1}) {
    CMorletDoc cut;
    ArchiveLoadResult result = LoadSideArchive(bytes.substr(0, length), cut);
    EXPECT_FALSE(result.bOk) << length;
    EXPECT_EQ(result.message, "Unexpected file format.");
  }
}
