// The Setup and More Setup pages.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "model/Conversions.h"
#include "model/ProjectLifecycle.h"
#include "shell/ChildFrame.h"
#include "shell/SetupLink.h"

using namespace zelvane;

namespace {

struct SetupFrame : FrameFixture {
  std::unique_ptr<CMainFrame> frame = makeFrame();
  SetupFrame() { EXPECT_TRUE(frame->startFirstProject(QString())); }
  CChildFrame* project() { return frame->activeProject(); }
  template <class T>
  T* find(const char* name) {
    T* w = project()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

}  // namespace

TEST(SetupPage, ClickingEnglishConvertsTheBeadsAndSwitchesTheSpeedLabels) {
  SetupFrame fx;
  CMorletDoc& doc = fx.project()->document();
  // The Programs page gives a new project its factory program.
  ASSERT_EQ(doc.FindProgram(0), 0);
  CProgram p(1);
  p.Initialize();
  p.m_channels[2].m_beads = {CBead(25.4f, 50.8f)};
  doc.InsertProgram(p);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_ENGLISH"), Qt::LeftButton);
  EXPECT_EQ(doc.m_wUnits, 1);
  EXPECT_EQ(fx.frame->settings().units, 1);
  EXPECT_NEAR(doc.m_programs[1].m_channels[2].m_beads[0].m_fOrigin, 1.0f, 1e-4);
  EXPECT_TRUE(doc.IsModified());
  fx.project()->sheet()->setCurrentIndex(kMoreSetupPage);
  EXPECT_EQ(fx.find<QLabel>("IDC_ALARM_UNIT")->text(), "ft/min");
  // and clicking Metric again brings the numbers back
  fx.project()->sheet()->setCurrentIndex(kSetupPage);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_METRIC"), Qt::LeftButton);
  EXPECT_NEAR(doc.m_programs[1].m_channels[2].m_beads[0].m_fLength, 50.8f, 1e-3);
}

TEST(SetupPage, AutomaticAnsweredNoStaysManualWithTheBitClear) {
  SetupFrame fx;
  {
    MessageBoxAnswerer boxes({QMessageBox::No});
    QTest::mouseClick(fx.find<QRadioButton>("IDC_AUTOMATIC"), Qt::LeftButton);
    ASSERT_EQ(boxes.titles(), QStringList{"WARNING"});
  }
  EXPECT_TRUE(fx.find<QRadioButton>("IDC_MANUAL")->isChecked());
  EXPECT_EQ(fx.frame->controlByte(0) & kCbAutoStart, 0);
  EXPECT_EQ(fx.project()->document().m_wAutoStart, 0);
  {
    MessageBoxAnswerer boxes({QMessageBox::Yes});
    QTest::mouseClick(fx.find<QRadioButton>("IDC_AUTOMATIC"), Qt::LeftButton);
  }
  EXPECT_TRUE(fx.find<QRadioButton>("IDC_AUTOMATIC")->isChecked());
  EXPECT_EQ(fx.frame->controlByte(0) & kCbAutoStart, kCbAutoStart);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_MANUAL"), Qt::LeftButton);
  EXPECT_EQ(fx.frame->controlByte(0) & kCbAutoStart, 0);
}

TEST(SetupPage, ChangingAPolaritySetsSendPendingWhenThePageIsLeft) {
  SetupFrame fx;
  ASSERT_FALSE(fx.frame->sendPending());
  QTest::mouseClick(fx.find<QRadioButton>("IDC_TRIG2_NO"), Qt::LeftButton);
  fx.project()->sheet()->setCurrentIndex(kProgramsPage);
  EXPECT_EQ(fx.project()->document().m_wTrigPolarity[1], 0);
  EXPECT_TRUE(fx.frame->sendPending());
  EXPECT_TRUE(fx.frame->systemChanged());
}

TEST(SetupPage, OverlongTextKeepsThePageWithTheFocusOnTheField) {
  SetupFrame fx;
  showActive(fx.frame.get());
  auto* author = fx.find<QLineEdit>("IDC_AUTHOR");
  author->setText(QString(33, 'x'));
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  fx.project()->sheet()->setCurrentIndex(kProgramsPage);
  EXPECT_EQ(boxes.texts(), QStringList{"Please enter no more than 32 characters."});
  EXPECT_EQ(fx.project()->sheet()->currentIndex(), kSetupPage);
  EXPECT_EQ(author->window()->focusWidget(), author);
  EXPECT_TRUE(fx.project()->document().m_strAuthor.empty());
}

// Notes keep the CR LF line ends of the file: the editor shows plain lines,
// and only an edit writes its text back, with CR LF again.
TEST(SetupPage, NotesKeepTheirCrLfLineEndsWhenShownSavedAndEdited) {
  FrameFixture fx;
  const QString path = fx.path("notes.prj");
  const std::string notes = "first line\r\nsecond line\r\n\r\nlast";
  {
    CMorletDoc doc;
    doc.m_strNotes = notes;
    ASSERT_TRUE(SaveProject(doc, path.toStdString()).bOk);
  }
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->openProject(path));
  CChildFrame* project = frame->activeProject();
  CMorletDoc& doc = project->document();
  project->sheet()->setCurrentIndex(kSetupPage);
  auto* editor = project->findChild<QPlainTextEdit*>("IDC_NOTES");
  EXPECT_EQ(editor->toPlainText(), "first line\nsecond line\n\nlast");
  EXPECT_EQ(doc.m_strNotes, notes) << "showing the page changes nothing";
  EXPECT_FALSE(doc.IsModified());
  project->sheet()->setCurrentIndex(kProgramsPage);
  EXPECT_EQ(doc.m_strNotes, notes);
  EXPECT_FALSE(doc.IsModified());

  project->sheet()->setCurrentIndex(kSetupPage);
  ASSERT_TRUE(frame->saveProject(project));
  CMorletDoc reread;
  ASSERT_TRUE(OpenProject(reread, path.toStdString()).bOk);
  EXPECT_EQ(reread.m_strNotes, notes) << "the side file keeps CR LF";

  editor->moveCursor(QTextCursor::End);
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "added");
  project->sheet()->setCurrentIndex(kProgramsPage);
  EXPECT_EQ(doc.m_strNotes, notes + "\r\nadded");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(frame->sendPending()) << "notes are not sent";
  doc.SetModifiedFlag(false);
}

TEST(MoreSetupPage, SpeedValidationAndStoring) {
  struct Case {
    int units;
    const char* alarm;
    bool accepted;
    uint16_t stored;
  } cases[] = {
      {0, "100", true, 1000},
      {0, "25.3", true, 253},
      {0, "300", true, 3000},
      {0, "400", false, 0},
      {0, "-1", false, 0},
      {0, "abc", false, 0},
      {1, "328", true, FtMinToDmMin(328)},
      {1, "990", true, FtMinToDmMin(990)},
      {1, "991", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alarm);
    FrameFixture base;
    base.store->setValue("Settings/Units", c.units);
    auto frame = base.makeFrame();
    ASSERT_TRUE(frame->startFirstProject(QString()));
    CChildFrame* project = frame->activeProject();
    showActive(frame.get());
    project->sheet()->setCurrentIndex(kMoreSetupPage);
    auto* alarm = project->findChild<QLineEdit*>("IDC_ALARM_SPEED");
    alarm->setText(c.alarm);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    project->sheet()->setCurrentIndex(kProgramsPage);
    if (c.accepted) {
      EXPECT_TRUE(boxes.texts().isEmpty());
      EXPECT_EQ(project->document().m_wAlarmSpeed, c.stored);
      EXPECT_EQ(project->sheet()->currentIndex(), kProgramsPage);
      EXPECT_TRUE(frame->sendPending());
    } else {
      EXPECT_EQ(boxes.texts(), QStringList{c.units ? "Please enter a number between 0 and 990."
                                                    : "Please enter a number between 0 and 300."});
      EXPECT_EQ(project->sheet()->currentIndex(), kMoreSetupPage);
      EXPECT_EQ(alarm->window()->focusWidget(), alarm);
      EXPECT_EQ(project->document().m_wAlarmSpeed, 0);
    }
  }
}

TEST(MoreSetupPage, OptionsGoToTheControlBlockWithoutMarkingTheProject) {
  SetupFrame fx;
  fx.project()->sheet()->setCurrentIndex(kMoreSetupPage);
  fx.project()->document().SetModifiedFlag(false);
  QTest::mouseClick(fx.find<QCheckBox>("IDC_LATCH"), Qt::LeftButton);
  QTest::mouseClick(fx.find<QCheckBox>("IDC_PURGE_HAMMER"), Qt::LeftButton);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_IN_PURGE_SELECT"), Qt::LeftButton);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_OUT_NONE"), Qt::LeftButton);
  EXPECT_EQ(fx.frame->controlByte(0), kCbWarningsLatch | kCbPurgeHammer);
  EXPECT_EQ(fx.frame->controlByte(kCbRemoteInputs), 2);
  EXPECT_EQ(fx.frame->controlByte(kCbRemoteOutputs), 3);
  EXPECT_FALSE(fx.project()->document().IsModified());
  // the re-enable choice shows its picture
  QTest::mouseClick(fx.find<QRadioButton>("IDC_REENABLE_NEXT"), Qt::LeftButton);
  EXPECT_EQ(fx.find<QLabel>("IDC_REENABLE_PICTURE")->property("picture").toString(), "next");
}
