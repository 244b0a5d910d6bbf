// What the technician typed is what the Pattern page stores: numbers read
// the same under a desktop language with a decimal comma (and a comma typed
// is the decimal point), a value only looked at keeps the gun's exact value,
// and a value no bead or field may hold is refused with the field's message.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <gtest/gtest.h>
#include <stdexcept>

#include "../shell/ShellTestSupport.h"
#include "EditorTestSupport.h"
#include "editors/CBeadEditor.h"
#include "editors/CChannelPage.h"
#include "editors/CNumEdit.h"
#include "editors/ProgramLink.h"
#include "model/MorletDoc.h"
#include "tests/support/CommaLocale.h"

using namespace zelvane;

namespace {

// Program 1 of a project in the given units; `prepare` sets the guns up
// before the page shows them.
struct ValuesFixture {
  CMorletDoc doc;
  CountingLink link;
  std::unique_ptr<CChannelPage> page;
  // Every message box is answered with OK, so a refusal fails a test rather
  // than leaving it waiting.
  std::unique_ptr<MessageBoxAnswerer> answerer = std::make_unique<MessageBoxAnswerer>();

  explicit ValuesFixture(uint16_t units, const std::function<void(CProgram&)>& prepare = {}) : doc(units) {
    for (int n : {0, 1}) {
      CProgram p(n);
      p.Initialize();
      if (n == 1 && prepare) prepare(p);
      doc.InsertProgram(p);
    }
    page = std::make_unique<CChannelPage>(doc, program(), &link);
    page->resize(720, 420);
    page->onSetActive();
    showActive(page.get());
  }
  CProgram& program() { return doc.m_programs[1]; }
  CChannel& gun(int n) { return program().m_channels[static_cast<size_t>(n)]; }
  CNumEdit* edit(const char* name) { return page->findChild<CNumEdit*>(name); }
  void type(const char* name, const char* text) {
    CNumEdit* e = edit(name);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // Leaves the field as a click elsewhere does: it shows its number formatted.
  void leave(const char* name) {
    edit(name)->setFocus();
    edit(std::string(name) == "IDC_LENGTH" ? "IDC_ORIGIN" : "IDC_LENGTH")->setFocus();
  }
  // The texts of the message boxes shown since the last call.
  QStringList boxes() {
    const QStringList texts = answerer->texts();
    answerer = std::make_unique<MessageBoxAnswerer>();
    return texts;
  }
  void clickUpdate() { QTest::mouseClick(page->findChild<QPushButton*>("IDC_ADD_BEAD"), Qt::LeftButton); }
  void clickTab(int n) {
    QTabBar* tabs = page->findChild<QTabBar*>("IDC_GUN_TABS");
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(n).center());
  }
};

void ExpectTypedNumbersStoredAsTyped() {
  {
    // English: a bead only selected goes back as it was; an interval typed
    // with a decimal is stored as that many inches (2.5 in = 254 qmm).
    ValuesFixture fx(CMorletDoc::kEnglish, [](CProgram& p) {
      p.m_channels[0].m_wBeadType = CChannel::kDot;
      p.m_channels[0].m_fOnTime = 20;
      p.m_channels[0].m_beads = {CBead(2.5f, 1.5f)};
    });
    fx.page->selectBead(0);
    EXPECT_EQ(fx.edit("IDC_ORIGIN")->text(), "2.5");
    fx.clickUpdate();
    EXPECT_EQ(fx.gun(0).m_beads, (std::vector<CBead>{{2.5f, 1.5f}}));
    fx.type("IDC_INTERVAL", "2.5");
    fx.leave("IDC_INTERVAL");
    EXPECT_EQ(fx.edit("IDC_INTERVAL")->text(), "2.5");
    ASSERT_TRUE(fx.page->onKillActive());
    EXPECT_FLOAT_EQ(fx.gun(0).m_fInterval, 254.0f);
    // A new bead typed with decimals.
    fx.page->selectBead(-1);
    fx.type("IDC_ORIGIN", "4.7");
    fx.type("IDC_LENGTH", "0.5");
    QTest::keyClick(fx.edit("IDC_LENGTH"), Qt::Key_Return);
    EXPECT_EQ(fx.gun(0).m_beads, (std::vector<CBead>{{2.5f, 1.5f}, {4.7f, 0.5f}}));
    EXPECT_EQ(fx.boxes(), QStringList{});
  }
  {
    // Metric: 12.6 mm rounds to 13, it is not cut to 12.
    ValuesFixture fx(CMorletDoc::kMetric);
    fx.type("IDC_ORIGIN", "12.6");
    QTest::keyClick(fx.edit("IDC_ORIGIN"), Qt::Key_Return);
    QTest::keyClicks(fx.edit("IDC_LENGTH"), "30.4");
    QTest::keyClick(fx.edit("IDC_LENGTH"), Qt::Key_Return);
    EXPECT_EQ(fx.gun(0).m_beads, (std::vector<CBead>{{13, 30}}));
    EXPECT_EQ(fx.boxes(), QStringList{});
  }
}

}  // namespace

TEST(PatternPageValues, TypedDecimalsAndSelectedBeadsAreStoredAsTheyRead) { ExpectTypedNumbersStoredAsTyped(); }

TEST(PatternPageValues, ACommaDecimalDesktopStoresTheSameNumbers) {
  CommaDecimalLocale comma;
  ASSERT_TRUE(comma.active()) << comma.why();
  ExpectTypedNumbersStoredAsTyped();
}

TEST(PatternPageValues, ACommaTypedIsTheDecimalPoint) {
  ValuesFixture fx(CMorletDoc::kEnglish, [](CProgram& p) { p.m_channels[0].m_wBeadType = CChannel::kDot; });
  fx.type("IDC_INTERVAL", "2,5");
  fx.leave("IDC_INTERVAL");
  EXPECT_EQ(fx.edit("IDC_INTERVAL")->text(), "2.5") << "shown in the program's own format";
  ASSERT_TRUE(fx.page->onKillActive());
  EXPECT_FLOAT_EQ(fx.gun(0).m_fInterval, 254.0f);
  fx.type("IDC_ORIGIN", "1,5");
  QTest::keyClick(fx.edit("IDC_ORIGIN"), Qt::Key_Return);
  QTest::keyClicks(fx.edit("IDC_LENGTH"), "0,7");
  QTest::keyClick(fx.edit("IDC_LENGTH"), Qt::Key_Return);
  EXPECT_EQ(fx.gun(0).m_beads, (std::vector<CBead>{{1.5f, 0.7f}}));
  EXPECT_EQ(fx.boxes(), QStringList{});
}

TEST(PatternPageValues, ValuesOnlyLookedAtKeepTheGunsExactValues) {
  // Values that are no whole display unit: a project made in the other units
  // or read from the unit.
  auto odd = [](CProgram& p) {
    for (int g = 0; g < 2; ++g) {
      CChannel& c = p.m_channels[static_cast<size_t>(g)];
      c.m_wBeadType = g == 0 ? CChannel::kModulate : CChannel::kRandomLength;
      c.m_fInterval = 255;
      c.m_fBeginMargin = 255;
      c.m_fEndMargin = 7;
      c.m_fActivateSpeed = 7;
      c.m_fOnTime = 7;
      c.m_beads = {CBead(2.54f, 1.27f)};
    }
  };
  for (uint16_t units : {CMorletDoc::kMetric, CMorletDoc::kEnglish}) {
    ValuesFixture fx(units, odd);
    const CProgram before = fx.program();
    fx.page->selectBead(0);
    fx.clickUpdate();
    fx.clickTab(1);
    ASSERT_EQ(fx.page->gun(), 1);
    fx.clickTab(0);
    ASSERT_EQ(fx.page->gun(), 0);
    ASSERT_TRUE(fx.page->onKillActive());
    for (int g = 0; g < 2; ++g) {
      const CChannel& was = before.m_channels[static_cast<size_t>(g)];
      const CChannel& now = fx.gun(g);
      SCOPED_TRACE(testing::Message() << "units " << units << " gun " << g + 1);
      EXPECT_EQ(now.m_fInterval, was.m_fInterval);
      EXPECT_EQ(now.m_fBeginMargin, was.m_fBeginMargin);
      EXPECT_EQ(now.m_fEndMargin, was.m_fEndMargin);
      EXPECT_EQ(now.m_fActivateSpeed, was.m_fActivateSpeed);
      EXPECT_EQ(now.m_fOnTime, was.m_fOnTime);
      EXPECT_EQ(now.m_beads, was.m_beads);
    }
    EXPECT_FALSE(fx.doc.IsModified());
    EXPECT_EQ(fx.link.changes, 0);
    EXPECT_EQ(fx.boxes(), QStringList{});
    // A value typed is stored, converted from what was typed.
    fx.type("IDC_INTERVAL", units == CMorletDoc::kEnglish ? "1.0" : "25");
    ASSERT_TRUE(fx.page->onKillActive());
    EXPECT_EQ(fx.gun(0).m_fInterval, units == CMorletDoc::kEnglish ? 102.0f : 100.0f);
    EXPECT_TRUE(fx.doc.IsModified());
  }
}

TEST(PatternPageValues, NonFiniteValuesAreRefusedWithTheFieldsMessage) {
  struct Case { const char* origin; const char* length; } beads[] = {
      {"nan", "1.0"}, {"1.0", "nan"}, {"inf", "1.0"}, {"-inf", "1.0"}, {"1.0", "infinity"}, {"1e39", "1.0"},
  };
  ValuesFixture fx(CMorletDoc::kEnglish, [](CProgram& p) {
    p.m_channels[0].m_wBeadType = CChannel::kDot;
    p.m_channels[0].m_fOnTime = 20;
    p.m_channels[0].m_beads = {CBead(2.0f, 1.0f), CBead(5.0f, 1.0f)};
  });
  for (const Case& c : beads) {
    for (int selected : {1, -1}) {  // Update of the second bead, then Add
      fx.page->selectBead(selected);
      fx.type("IDC_ORIGIN", c.origin);
      fx.type("IDC_LENGTH", c.length);
      fx.clickUpdate();
      EXPECT_EQ(fx.boxes(), QStringList{"The Origin or Length values are not valid!"})
          << c.origin << " " << c.length << " selected " << selected;
      EXPECT_EQ(fx.gun(0).m_beads, (std::vector<CBead>{{2.0f, 1.0f}, {5.0f, 1.0f}}));
    }
  }
  EXPECT_FALSE(fx.doc.IsModified());
  for (const char* field : {"IDC_INTERVAL", "IDC_ON_TIME"}) {
    for (const char* typed : {"nan", "inf"}) {
      fx.type(field, typed);
      fx.leave(field);
      EXPECT_EQ(fx.edit(field)->text(), typed) << "left as typed for the page to refuse";
      EXPECT_FALSE(fx.page->onKillActive()) << field << " " << typed;
      EXPECT_EQ(fx.boxes(), QStringList{"Please enter a number."}) << field << " " << typed;
    }
    fx.type(field, "20");
  }
  EXPECT_TRUE(fx.page->onKillActive());
  EXPECT_TRUE(std::isfinite(fx.gun(0).m_fInterval));
}
