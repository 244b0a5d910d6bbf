// Opening a program and pressing OK stores nothing the technician did not
// change. For every project of a corpus (the sample, the projects the other
// tests use, and one with values that are no whole display unit), shown in
// both unit systems: every program sheet opened, every page and gun visited,
// OK pressed, the project setup pages shown and left, then saved: the file
// is byte for byte the one saved before, and the project is not modified.
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellTestSupport.h"
#include "editors/CChannelPage.h"
#include "model/MorletDoc.h"
#include "model/ProjectLifecycle.h"
#include "shell/Info2Page.h"
#include "shell/InfoPage.h"
#include "shell/ProgramSheet.h"
#include "shell/SetupLink.h"
#include "tests/integration/TestProjects.h"
#include "tests/model/SampleProjects.h"

using namespace zelvane;

namespace {

// The control block offline: whatever an earlier project or the defaults
// left there (here every option on), none of which may reach the project.
class BlockLink : public SetupLink {
 public:
  explicit BlockLink(const CMorletDoc& doc) : m_units(doc.m_wUnits) { m_block.fill(0xFF); }
  uint8_t controlByte(int index) const override { return m_block[static_cast<size_t>(index)]; }
  void setControlByte(int index, uint8_t value) override { m_block[static_cast<size_t>(index)] = value; }
  void markSendPending() override { ++sendPending; }
  int units() const override { return m_units; }
  void setUnits(int units) override { m_units = units; }
  int sendPending = 0;

 private:
  std::array<uint8_t, 48> m_block{};
  int m_units;
};

// Every field of every gun a value that is no whole millimetre, inch
// hundredth, m/min or ft/min: what a project made in the other units, or
// read from the unit, holds.
CMorletDoc OddValuesProject() {
  CMorletDoc doc;
  doc.m_wAlarmSpeed = 1237;      // 123.7 m/min, 405.8 ft/min
  doc.m_fDisableSpeed = 55.5f;
  for (int n = 0; n <= 5; ++n) {
    CProgram p(n);
    p.Initialize();
    p.m_strDescription = "ODD " + std::to_string(n);
    for (int g = 0; g < 4; ++g) {
      CChannel& c = p.m_channels[static_cast<size_t>(g)];
      c.m_wBeadType = static_cast<uint16_t>((n + g) % 5);
      c.m_nTrigger = static_cast<uint8_t>(1 + (n + g) % 2);
      c.m_nGlueSavings = static_cast<uint8_t>(10 + 7 * g + n);
      c.m_fInterval = static_cast<float>(255 + 4 * n + g);  // 63.75 mm, 2.51 in
      c.m_fBeginMargin = 7.0f + g;
      c.m_fEndMargin = g == 3 ? -1.0f : 255.0f + n;
      c.m_fActivateSpeed = 7.0f + 3 * g;                 // 0.7 m/min, 2 ft/min
      c.m_fOnTime = 7.0f + 13 * n;                       // 0.7 ms
      c.m_beads.clear();
      for (int b = 0; b < 3 + g; ++b) c.m_beads.emplace_back(2.54f + 10.37f * b + n, 1.27f + 0.33f * g);
    }
    doc.InsertProgram(p);
  }
  return doc;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Saves the project and gives the bytes of the project file and its side file.
std::string Saved(CMorletDoc& doc, const std::string& path) {
  EXPECT_TRUE(SaveProject(doc, path).bOk) << path;
  return FileBytes(path) + "|aux|" + FileBytes(path + ".aux");
}

size_t FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return std::string::npos;
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

// The technician's walk: each program's sheet, each page and gun, OK; then
// the Setup and More Setup pages shown and left. Gives the texts of any
// message box that came up.
QStringList LookAtEverything(CMorletDoc& doc) {
  MessageBoxAnswerer boxes;
  for (size_t i = 0; i < doc.m_programs.size(); ++i) {
    CProgramSheet sheet(doc, doc.m_programs[i]);
    QTabWidget* tabs = sheet.tabs();
    for (int gun = 1; gun < 4; ++gun) EXPECT_TRUE(sheet.patternPage()->selectGun(gun)) << "program " << i;
    for (int page = 1; page < tabs->count(); ++page) tabs->setCurrentIndex(page);
    tabs->setCurrentIndex(0);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << "program " << i;
  }
  BlockLink link(doc);
  CInfoPage setup(doc, link);
  CInfo2Page moreSetup(doc, link);
  for (ProjectPage* page : std::initializer_list<ProjectPage*>{&setup, &moreSetup}) {
    page->onSetActive();
    EXPECT_TRUE(page->onKillActive());
  }
  EXPECT_EQ(link.sendPending, 0) << "nothing to send";
  return boxes.texts();
}

class OpenOkSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const std::string dir = m_dir.path().toStdString();
    std::filesystem::copy_file(std::string(ZELVANE_SOURCE_DIR) + "/samples/demo.prj", dir + "/demo.prj");
    std::filesystem::copy_file(std::string(ZELVANE_SOURCE_DIR) + "/samples/demo.prj.aux", dir + "/demo.prj.aux");
    m_corpus.push_back(dir + "/demo.prj");
    const std::pair<const char*, CMorletDoc> made[] = {
        {"factory.prj", FactoryProject()}, {"rich.prj", RichProject()},
        {"full.prj", FullProject()},       {"odd.prj", OddValuesProject()},
    };
    for (auto [name, doc] : made) {
      ASSERT_TRUE(SaveProject(doc, dir + "/" + name).bOk) << name;
      m_corpus.push_back(dir + "/" + name);
    }
    integration::WriteLineProject(dir + "/line.prj", 6, 3);
    m_corpus.push_back(dir + "/line.prj");
  }

  QTemporaryDir m_dir;
  std::vector<std::string> m_corpus;
};

}  // namespace

TEST_F(OpenOkSave, LookingAtEveryProgramAndPressingOkLeavesEveryFileByteIdentical) {
  for (const std::string& path : m_corpus) {
    for (uint16_t units : {CMorletDoc::kMetric, CMorletDoc::kEnglish}) {
      SCOPED_TRACE(path + (units == CMorletDoc::kEnglish ? " shown in English units" : " shown in Metric units"));
      CMorletDoc doc;
      ASSERT_TRUE(OpenProject(doc, path).bOk);
      // Shown in the other unit system as well, as the other units' files and
      // the unit's own values are: no value is converted by the showing.
      doc.m_wUnits = units;
      const std::string before = Saved(doc, path + ".before");
      doc.SetModifiedFlag(false);
      EXPECT_EQ(LookAtEverything(doc), QStringList{});
      EXPECT_FALSE(doc.IsModified());
      const std::string after = Saved(doc, path + ".after");
      EXPECT_EQ(FirstDifference(before, after), std::string::npos) << "the file changed";
    }
  }
}
