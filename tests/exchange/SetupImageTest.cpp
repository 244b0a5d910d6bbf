/*
 * Checks the 256-byte setup image in both directions: built from a project over bytes the unit
 * already supplied, and read back into a project. The first tests work on bare buffers and pin
 * offsets, cut-offs and the closing sum. The session tests put a 640-byte list, with the image at
 * byte 384, on the fake link and let the decode fill the active project, name it and look for a
 * side file in a temporary directory. A refused image must leave both the project and the
 * session's kept image as they were.
 */
#include "exchange/SetupImage.h"
#include "session/SessionImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SessionFixture.h"
#include "exchange/ByteOrder.h"
#include "model/MorletDoc.h"
#include "model/ProjectArchive.h"
#include "model/ProjectLifecycle.h"

namespace zelvane::testing {
namespace {

// The total wraps at 256, so a closed image, checksum included, gives 0.
uint8_t Sum(const uint8_t* bytes, int size) {
  unsigned sum = 0;
  for (int i = 0; i < size; ++i) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

TEST(SetupImage, ProjectNameFromTitle) {
  EXPECT_EQ(ProjectNameFromTitle("LINE4.prj"), "LINE4");
  EXPECT_EQ(ProjectNameFromTitle("Project1"), "Project1");
  // The name field has 64 bytes and the last is kept for the terminating zero, which leaves 63
  // characters.
  EXPECT_EQ(ProjectNameFromTitle(std::string(70, 'n')), std::string(63, 'n'));
  EXPECT_EQ(ProjectNameFromTitle(std::string(70, 'n') + ".prj"), std::string(63, 'n'));
  EXPECT_EQ(ProjectNameFromTitle("a.b"), "a.b");  // too short to hold an extension
}

TEST(SetupImage, BuildKeepsUnitBytesAndClosesTheImage) {
  CMorletDoc doc;
  // The fraction is dropped, not rounded: 123.9 is stored as 123, and the trigger offset 801.7
  // below as 801.
  doc.m_fDisableSpeed = 123.9f;
  doc.m_wAlarmSpeed = 250;
  doc.m_wTrigPolarity = {0, 1};
  doc.m_wReenableMode = 1;
  doc.m_gunComps[1].m_wMode = CGunComp::kModeDistance;
  doc.m_gunComps[3].m_wMode = CGunComp::kModeDistance;
  doc.m_gunComps[2].m_fTriggerOffset = {801.7f, 12};
  doc.m_gunComps[2].m_nPoints = 3;
  doc.m_gunComps[2].m_fOnComp[4] = 2000;

  uint8_t image[256] = {};
  // These bytes stand for what the unit sent. The build has to leave them alone, because the
  // project has no say over the serial number or the manufacturer.
  std::memcpy(image + 164, "SN-0042", 7);
  std::memcpy(image + 178, "Ostrand", 7);
  image[3] = 0x5A;
  image[253] = 0x8F;  // gun 1 distance bit from the unit, low nibble kept
  BuildSetupImage(doc, "LINE4", image);

  EXPECT_EQ(ReadBigEndian16(image + 8), 123);
  EXPECT_EQ(ReadBigEndian16(image + 10), 250);
  // Each gun's block takes 36 bytes, so + 72 reaches m_gunComps[2]. The + 8 further down is the
  // fifth two-byte entry of its array.
  EXPECT_EQ(ReadBigEndian16(image + 12 + 72), 801);
  EXPECT_EQ(ReadBigEndian16(image + 14 + 72), 12);
  EXPECT_EQ(ReadBigEndian16(image + 26 + 72 + 8), 2000);
  EXPECT_EQ(image[46 + 72], 3);
  for (int g = 0; g < 4; ++g) EXPECT_EQ(image[47 + 36 * g], 1);
  EXPECT_EQ(image[156], 0);
  EXPECT_EQ(image[157], 1);
  EXPECT_EQ(image[158], 1);
  // The high nibble holds one distance bit per gun, gun 1 at 0x80 down to gun 4 at 0x10. Guns 2
  // and 4 give 0x40 + 0x10 = 0x50, the old 0x80 is cleared, and the low nibble F stays.
  EXPECT_EQ(image[253], 0x5F);  // guns 2 and 4 distance, gun 1 time now
  EXPECT_EQ(image[3], 0x5A);
  EXPECT_EQ(SetupSerialNumber(image), "SN-0042");
  EXPECT_EQ(SetupManufacturer(image), "Ostrand");
  EXPECT_EQ(SetupProjectName(image), "LINE4");
  EXPECT_EQ(image[255], 1);
  // The sum also covers the bytes kept from the unit, so it has to be closed after the last field
  // is written.
  EXPECT_EQ(Sum(image, 256), 0);
}

// The name field runs from byte 186 to 249. Byte 250 is a marker that would change if a
// 100-character name ran over.
TEST(SetupImage, LongNameStaysInsideItsField) {
  CMorletDoc doc;
  uint8_t image[256] = {};
  image[250] = 0x77;
  BuildSetupImage(doc, std::string(100, 'P'), image);
  EXPECT_EQ(SetupProjectName(image), std::string(63, 'P'));
  EXPECT_EQ(image[249], 0);
  EXPECT_EQ(image[250], 0x77);
}

// With no zero anywhere in the image, only the field widths can stop the readers: 14, 8 and 64
// bytes.
TEST(SetupImage, TextsAreReadUpToTheirFieldsEnd) {
  uint8_t image[256];
  std::memset(image, 'A', sizeof image);
  EXPECT_EQ(SetupSerialNumber(image).size(), 14u);
  EXPECT_EQ(SetupManufacturer(image).size(), 8u);
  EXPECT_EQ(SetupProjectName(image).size(), 64u);
}

TEST(SetupImage, RoundTripAndImplausiblePointCount) {
  CMorletDoc doc;
  // A negative value shows that the 16-bit field is read back as signed; read as unsigned, -20
  // would return as 65516.
  doc.m_fDisableSpeed = -20;
  doc.m_gunComps[0].m_nPoints = 5;
  doc.m_gunComps[0].m_wSpeed = {100, 200, 300, 400, 500};
  doc.m_gunComps[0].m_fOffComp = {1, 2, 3, 4, 5};
  doc.m_gunComps[2].m_wMode = CGunComp::kModeDistance;
  uint8_t image[256] = {};
  BuildSetupImage(doc, "X", image);
  CMorletDoc back;
  ASSERT_TRUE(ReadSetupImage(image, back));
  EXPECT_EQ(back.m_fDisableSpeed, -20.0f);
  EXPECT_EQ(back.m_gunComps, doc.m_gunComps);

  // This is the second gun's point count; five points passed above and six are refused. The first
  // gun's block is still valid and differs from a new project's, so a reader that stored guns as
  // it went would be caught by the comparison below.
  image[46 + 36] = 6;
  CMorletDoc untouched;
  const auto before = untouched.m_gunComps;
  EXPECT_FALSE(ReadSetupImage(image, untouched));
  EXPECT_EQ(untouched.m_gunComps, before);
}

// The unit's project name becomes part of a file path, so separators, drive colons, wildcards and
// control characters are refused. A dot inside a name is fine, but "." and ".." alone are not.
TEST(SetupImage, PlainFileNames) {
  for (const char* good : {"LINE4", "line 4", "a.b", "Glue-2_x"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "../etc", "a/b", "a\\b", "c:x", "a*", "q?", "x|y",
                          "<n>", "\"q\"", "tab\there"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

// Makes doc the active project, so a decode writes into it, and gives each test its own directory
// for side files. The notes and author are preset so that a test can tell whether a side file
// replaced them.
class SetupImageSessionTest : public SessionTest {
 protected:
  SetupImageSessionTest() {
    host.setActiveProject(&doc);
    dir = std::filesystem::temp_directory_path() /
          ("zelvane_setup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    doc.m_strNotes = "open notes";
    doc.m_strAuthor = "me";
  }
  ~SetupImageSessionTest() override { std::filesystem::remove_all(dir); }

  // The unit offers its setup list with this project name.
  void unitSendsSetup(const std::string& name, uint8_t points = 2) {
    CMorletDoc unitDoc;
    unitDoc.m_wAlarmSpeed = 77;
    unitDoc.m_gunComps[0].m_nPoints = points;
    std::vector<uint8_t> list(640, 0);
    // The two counters lie outside the image, at the start of the list; the decode test reads them
    // back as 7384 seconds and 12 burns.
    WriteBigEndian32(list.data(), 7384);
    WriteBigEndian32(list.data() + 16, 12);
    BuildSetupImage(unitDoc, "", list.data() + 384);
    // The name goes straight into its field after the build, so odd names reach the decode byte
    // for byte. The checksum is not redone; the decode stores such a list all the same.
    std::memcpy(list.data() + 384 + 186, name.data(), std::min<size_t>(name.size(), 64));
    // The zero follows a short name directly; for 64 characters or more it overwrites the field's
    // last byte.
    list[384 + 186 + std::min<size_t>(name.size(), 63)] = 0;
    link.writeList(list);
  }
  void writeSideFile(const std::string& name, const std::string& notes) {
    CMorletDoc side;
    side.m_strNotes = notes;
    side.m_strAuthor = "author";
    side.m_strProductionLine = "line";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // decode looks for it.
    std::ofstream(dir / (name + ".prj.aux"), std::ios::binary) << StoreSideArchive(side);
  }

  CMorletDoc doc;
  std::filesystem::path dir;
};

TEST_F(SetupImageSessionTest, EncodeUsesTheActiveWindowTitle) {
  host.setWindowTitle("LINE4.prj");
  doc.m_wAlarmSpeed = 33;
  ASSERT_TRUE(EncodeSetupImage(session));
  const auto& image = session.state().m_setupImage;
  EXPECT_EQ(SetupProjectName(image.data()), "LINE4");
  EXPECT_EQ(ReadBigEndian16(image.data() + 10), 33);
  EXPECT_EQ(Sum(image.data(), 256), 0);
}

// Two sources meet in one project: the alarm speed comes from the unit's image, the notes and
// production line from the side file found through the unit's project name.
TEST_F(SetupImageSessionTest, DecodeNamesProjectReadsSideFileAndStores) {
  writeSideFile("LINE7", "side notes");
  unitSendsSetup("LINE7");
  ASSERT_EQ(DecodeSetupImage(session, dir.string(), RealFileSystem()), SetupDecodeResult::Stored);
  EXPECT_EQ(doc.GetTitle(), "LINE7");
  ASSERT_FALSE(host.titlesSet().empty());
  EXPECT_EQ(host.titlesSet().back(), "LINE7");
  EXPECT_EQ(doc.m_strNotes, "side notes");
  EXPECT_EQ(doc.m_strProductionLine, "line");
  EXPECT_EQ(doc.m_wAlarmSpeed, 77);
  EXPECT_EQ(session.state().m_strSideFilePath, (dir / "LINE7.prj.aux").string());
  EXPECT_EQ(UnitHoursSeconds(session.state()), 7384u);
  EXPECT_EQ(UnitConfigBurns(session.state()), 12u);
  EXPECT_EQ(session.state().m_setupImage[255], 1);
}

// A name without a file, one that would leave the directory and an empty one all still store the
// setup; only the side file is passed over, so the open project's texts stay.
TEST_F(SetupImageSessionTest, MissingOrUnsafeSideFileKeepsTheTexts) {
  for (const std::string name : {"NOFILE", "../escape", ""}) {
    unitSendsSetup(name);
    ASSERT_EQ(DecodeSetupImage(session, dir.string(), RealFileSystem()), SetupDecodeResult::Stored)
        << name;
    EXPECT_EQ(doc.m_strNotes, "open notes") << name;
    EXPECT_EQ(doc.m_strAuthor, "me") << name;
  }
  EXPECT_TRUE(session.state().m_strSideFilePath.empty());
}

TEST_F(SetupImageSessionTest, BadSetupListIsNotKept) {
  // The fill pattern shows whether the refused list, with nine points for the first gun, overwrote
  // the image kept earlier.
  session.state().m_setupImage.fill(0xAB);
  unitSendsSetup("LINE9", 9);
  EXPECT_EQ(DecodeSetupImage(session, dir.string(), RealFileSystem()), SetupDecodeResult::Bad);
  EXPECT_EQ(session.state().m_setupImage[0], 0xAB);
  EXPECT_TRUE(doc.GetTitle().empty() || doc.GetTitle() != "LINE9");
  // The list carried 77, so 0 shows that nothing of it reached this field.
  EXPECT_EQ(doc.m_wAlarmSpeed, 0);
}

}  // namespace
}  // namespace zelvane::testing
