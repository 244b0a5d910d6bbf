// The program sheet and the transfers never work on one program at once:
// no way into the sheet opens it while a transfer runs; a sheet keeps
// editing its own program while a get adds others; and a sheet whose
// program the core replaces closes with a word instead of storing its old
// values over the new ones. The Programs page says which programs the unit
// runs in another version than the project holds.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "EditorTestSupport.h"
#include "editors/CChannelPage.h"
#include "editors/CProgramPage.h"
#include "editors/editing/ProgramList.h"
#include "exchange/ProgramImage.h"
#include "session/ProjectTransfer.h"
#include "session/SessionImages.h"
#include "session/UnitSession.h"
#include "shell/ChildFrame.h"
#include "shell/ProgramSheet.h"
#include "session/UnitConnection.h"

using namespace zelvane;

namespace {

struct SheetFixture {
  FrameFixture fx;
  std::unique_ptr<CMainFrame> frame;
  CChildFrame* project = nullptr;
  CProgramPage* page = nullptr;

  SheetFixture() {
    frame = fx.makeFrame();
    EXPECT_TRUE(frame->startFirstProject(QString()));
    project = frame->activeProject();
    for (int n : {1, 2}) AddProgram(doc(), n, "Program " + std::to_string(n));
    CChannel& gun3 = doc().m_programs[2].m_channels[2];
    gun3.m_beads = {CBead(20, 10), CBead(50, 10)};
    doc().SetModifiedFlag(false);
    page = qobject_cast<CProgramPage*>(project->sheet()->page(kProgramsPage));
    project->sheet()->setCurrentIndex(kProgramsPage);
    showActive(frame.get());  // rows laid out for the pointer, keys reaching the list
  }
  CMorletDoc& doc() { return project->document(); }
  UnitSession& session() { return frame->unit().session(); }
  QTreeWidget* list() { return page->list(); }
  void doubleClickRow(int row) {
    const QRect rect = list()->visualItemRect(list()->topLevelItem(row));
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
  // The core reads a program the unit holds into this project, as a get does.
  ProgramDecodeResult unitDelivers(const CProgram& program, int position, bool listUpdate) {
    uint8_t image[kProgramImageSize];
    BuildProgramImage(program, {doc().m_wProgramWord, doc().m_wOperatingMode, doc().m_wUnits}, position, image);
    session().writeListBuffer(image);
    return DecodeProgramImage(session(), position, listUpdate);
  }
};

// Closes every program sheet that opens while it lives, and counts them, so a
// way in that should have been refused fails the test instead of hanging it.
class SheetCounter {
 public:
  SheetCounter() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* sheet = qobject_cast<CProgramSheet*>(QApplication::activeModalWidget());
      if (!sheet || !sheet->isVisible()) return;
      ++m_opened;
      sheet->reject();
    });
    m_timer.start();
  }
  int opened() const { return m_opened; }

 private:
  QTimer m_timer;
  int m_opened = 0;
};

CProgram UnitProgram(int32_t number) {
  CProgram p(number);
  p.Initialize();
  p.m_strDescription = "Program " + std::to_string(number);
  return p;
}

void typeGlueSavings(CChannelPage* pattern, const char* text) {
  auto* edit = pattern->findChild<QLineEdit*>("IDC_GLUE_SAVINGS");
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

void clickGun(CChannelPage* pattern, int gun) {
  auto* tabs = pattern->findChild<QTabBar*>("IDC_GUN_TABS");
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(gun).center());
}

TEST(ProgramSheetWayIn, NoWayOpensASheetWhileATransferRunsAndEveryWayDoesAfterIt) {
  SheetFixture p;
  LinkState& s = p.session().state();
  p.page->selectRow(1);
  s.m_nGetState = 1;  // the AutoLoad get of the connection is under way
  {
    MessageBoxAnswerer boxes({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
    SheetCounter sheets;
    p.doubleClickRow(1);
    p.list()->setFocus();
    QTest::keyClick(p.list(), Qt::Key_Return);
    p.page->onOpen();
    QTest::qWait(50);
    EXPECT_EQ(sheets.opened(), 0) << "a sheet opened while the get ran";
    EXPECT_FALSE(CProgramSheet::isOpen());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().front().contains("transfer")) << boxes.texts().front().toStdString();
  }
  s.m_nGetState = 0;
  for (const char* way : {"double-click", "Return"}) {
    DialogAnswerer<CProgramSheet> sheet([](CProgramSheet* opened) { opened->accept(); });
    if (QByteArray(way) == "Return") {
      p.list()->setFocus();
      QTest::keyClick(p.list(), Qt::Key_Return);
    } else {
      p.doubleClickRow(1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.answered(); }, 10000)) << way;
  }
}

// Under the sanitizer this was a use after free: the sheet wrote the gun it
// left into the place the program had before the get moved the list.
TEST(ProgramSheetIdentity, TheSheetEditsItsOwnProgramWhileAGetAddsPrograms) {
  SheetFixture p;
  p.page->selectRow(1);
  MessageBoxAnswerer unexpected;
  DialogAnswerer<CProgramSheet> sheet([&](CProgramSheet* opened) {
    CChannelPage* pattern = opened->patternPage();
    pattern->findChild<QRadioButton*>("IDC_STITCH")->click();  // glue savings apply to Stitch
    typeGlueSavings(pattern, "40");
    for (int position = 3; position < 30; ++position)
      EXPECT_EQ(p.unitDelivers(UnitProgram(position), position, true), ProgramDecodeResult::Taken);
    clickGun(pattern, 1);
    pattern->findChild<QRadioButton*>("IDC_STITCH")->click();
    typeGlueSavings(pattern, "30");
    clickGun(pattern, 0);
    opened->accept();
  });
  p.page->onOpen();
  ASSERT_TRUE(sheet.answered());
  ASSERT_EQ(p.doc().m_programs.size(), 30u);
  const CProgram& one = p.doc().m_programs[1];
  EXPECT_EQ(one.m_nNumber, 1);
  EXPECT_EQ(one.m_channels[0].m_nGlueSavings, 40);
  EXPECT_EQ(one.m_channels[1].m_nGlueSavings, 30);
  EXPECT_TRUE(unexpected.texts().isEmpty()) << unexpected.texts().join(" | ").toStdString();
}

TEST(ProgramSheetIdentity, ASheetWhoseProgramIsReplacedClosesAndStoresNothingOverIt) {
  SheetFixture p;
  p.page->selectRow(2);
  CProgram theirs = UnitProgram(2);
  theirs.m_channels[2].m_beads = {CBead(100, 30)};
  bool stillShown = true;
  MessageBoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Ok});
  DialogAnswerer<CProgramSheet> sheet([&](CProgramSheet* opened) {
    CChannelPage* pattern = opened->patternPage();
    pattern->findChild<QRadioButton*>("IDC_STITCH")->click();
    typeGlueSavings(pattern, "40");  // typed, not stored yet
    // The unit's copy is taken into the project (the technician said yes).
    EXPECT_EQ(p.unitDelivers(theirs, 2, false), ProgramDecodeResult::Taken);
    stillShown = opened->isVisible();
    if (opened->isVisible()) opened->accept();  // what the technician would press next
  });
  p.page->onOpen();
  ASSERT_TRUE(sheet.answered());
  EXPECT_FALSE(stillShown) << "the sheet went on showing what the program held before";
  CProgram expected = theirs;
  ProgramImageContext context;
  uint8_t image[kProgramImageSize];
  BuildProgramImage(theirs, context, 2, image);
  ReadProgramImage(image, p.doc().m_wUnits, expected, context);
  EXPECT_TRUE(p.doc().m_programs[2] == expected) << "a mix of the page's values and the unit's beads";
  ASSERT_EQ(boxes.texts().size(), 2);
  EXPECT_TRUE(boxes.texts()[1].contains("Program 2")) << boxes.texts()[1].toStdString();
}

TEST(ProgramsPageNotice, SaysWhichProgramsTheUnitRunsInAnotherVersion) {
  SheetFixture p;
  auto* notice = p.page->findChild<QLabel*>("IDC_UNIT_COPY_NOTICE");
  ASSERT_NE(notice, nullptr);
  p.page->onSetActive();
  EXPECT_TRUE(notice->isHidden());
  UnitCopies& copies = p.frame->unit().transfer().unitCopies();
  copies.note(p.doc(), 2, true);  // a program read found the unit's copy different
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isHidden(); }, 10000)) << "the page follows by itself";
  EXPECT_TRUE(notice->text().contains("program 2")) << notice->text().toStdString();
  EXPECT_TRUE(p.list()->topLevelItem(2)->toolTip(1).contains("unit"));
  EXPECT_TRUE(p.list()->topLevelItem(1)->toolTip(1).isEmpty());
  copies.forget(p.doc(), 2);  // the project's copy was sent
  EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isHidden(); }, 10000));
  EXPECT_FALSE(p.list()->topLevelItem(2)->font(1).italic());
}

}  // namespace
