// The Setup and More Setup pages.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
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
#include "session/UnitSession.h"

using namespace zelvane;

namespace {

// The frame lives in the derived struct, so it is destroyed before the FrameFixture base that owns
// the settings store and temporary folder it was built on. Moving it into the base above those
// members would reverse that order.
struct SetupFrame : FrameFixture {
  std::unique_ptr<CMainFrame> frame = makeFrame();
  // An empty path makes a new project instead of opening a file. The check is an EXPECT because a
  // fatal assertion cannot be used in a constructor.
  SetupFrame() { EXPECT_TRUE(frame->startFirstProject(QString())); }
  CChildFrame* project() { return frame->activeProject(); }
  // Looks a control up by object name in the project that is active at the moment of the call. A
  // wrong name records a failure and still returns null, so a caller that uses the result at once
  // crashes right after the message.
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
  // Program 0 is already at index 0, so this one is expected at index 1, which the checks below
  // use directly.
  CProgram p(1);
  p.Initialize();
  // An origin of 25.4 mm and a length of 50.8 mm are exactly 1 and 2 inches, so the converted
  // numbers are easy to check.
  p.m_channels[2].m_beads = {CBead(25.4f, 50.8f)};
  doc.InsertProgram(p);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_ENGLISH"), Qt::LeftButton);
  EXPECT_EQ(doc.m_wUnits, 1);
  // The choice is stored twice: in the open document and in the frame's settings, which give later
  // new projects their units.
  EXPECT_EQ(fx.frame->settings().units, 1);
  EXPECT_NEAR(doc.m_programs[1].m_channels[2].m_beads[0].m_fOrigin, 1.0f, 1e-4);
  EXPECT_TRUE(doc.IsModified());
  fx.project()->sheet()->setCurrentIndex(kMoreSetupPage);
  EXPECT_EQ(fx.find<QLabel>("IDC_ALARM_UNIT")->text(), "ft/min");
  // and clicking Metric again brings the numbers back
  fx.project()->sheet()->setCurrentIndex(kSetupPage);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_METRIC"), Qt::LeftButton);
  // The length has gone from 50.8 to 2.0 and back in float arithmetic, hence a wider tolerance
  // than for the single conversion above.
  EXPECT_NEAR(doc.m_programs[1].m_channels[2].m_beads[0].m_fLength, 50.8f, 1e-3);
}

TEST(SetupPage, AutomaticAnsweredNoStaysManualWithTheBitClear) {
  SetupFrame fx;
  {
    // The answerer must exist before the click, because the click does not return until the modal
    // box is closed. The block ends its life before the next question gets an answerer of its own.
    MessageBoxAnswerer boxes({QMessageBox::No});
    QTest::mouseClick(fx.find<QRadioButton>("IDC_AUTOMATIC"), Qt::LeftButton);
    ASSERT_EQ(boxes.titles(), QStringList{"WARNING"});
  }
  // Answering No has to put the radio button back as well, since the click had already moved the
  // mark to Automatic.
  EXPECT_TRUE(fx.find<QRadioButton>("IDC_MANUAL")->isChecked());
  // The first control byte holds other options too, so the Auto Start bit is masked out before it
  // is compared.
  EXPECT_EQ(fx.frame->controlByte(0) & kCbAutoStart, 0);
  EXPECT_EQ(fx.project()->document().m_wAutoStart, 0);
  {
    MessageBoxAnswerer boxes({QMessageBox::Yes});
    QTest::mouseClick(fx.find<QRadioButton>("IDC_AUTOMATIC"), Qt::LeftButton);
  }
  EXPECT_TRUE(fx.find<QRadioButton>("IDC_AUTOMATIC")->isChecked());
  EXPECT_EQ(fx.frame->controlByte(0) & kCbAutoStart, kCbAutoStart);
  // No answerer is alive here, so going back to Manual has to work without a question; a modal box
  // would leave the test hanging.
  QTest::mouseClick(fx.find<QRadioButton>("IDC_MANUAL"), Qt::LeftButton);
  EXPECT_EQ(fx.frame->controlByte(0) & kCbAutoStart, 0);
}

TEST(SetupPage, ChangingAPolaritySetsSendPendingWhenThePageIsLeft) {
  SetupFrame fx;
  ASSERT_FALSE(fx.frame->sendPending());
  QTest::mouseClick(fx.find<QRadioButton>("IDC_TRIG2_NO"), Qt::LeftButton);
  // Turning to another page is what makes the Setup page store its fields, so the checks come
  // after it.
  fx.project()->sheet()->setCurrentIndex(kProgramsPage);
  // Triggers are numbered from 1 on the page and from 0 in the array: the control for trigger 2
  // writes element 1, and its NO choice is stored as 0.
  EXPECT_EQ(fx.project()->document().m_wTrigPolarity[1], 0);
  EXPECT_TRUE(fx.frame->sendPending());
  EXPECT_TRUE(fx.frame->systemChanged());
}

TEST(SetupPage, OverlongTextKeepsThePageWithTheFocusOnTheField) {
  SetupFrame fx;
  showActive(fx.frame.get());
  auto* author = fx.find<QLineEdit>("IDC_AUTHOR");
  // One character more than the limit of 32, the shortest text that must be refused.
  author->setText(QString(33, 'x'));
  // The message comes up inside the page change below, so the answerer has to be running first.
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  fx.project()->sheet()->setCurrentIndex(kProgramsPage);
  EXPECT_EQ(boxes.texts(), QStringList{"Please enter no more than 32 characters."});
  // The tab bar must be back on Setup, although the call asked for the Programs page.
  EXPECT_EQ(fx.project()->sheet()->currentIndex(), kSetupPage);
  EXPECT_EQ(author->window()->focusWidget(), author);
  // The refused text must not reach the document, not even cut to 32 characters.
  EXPECT_TRUE(fx.project()->document().m_strAuthor.empty());
}

// Notes keep the CR LF line ends of the file: the editor shows plain lines,
// and only an edit writes its text back, with CR LF again.
TEST(SetupPage, NotesKeepTheirCrLfLineEndsWhenShownSavedAndEdited) {
  // The plain fixture is used here because the file has to be written before a frame opens it.
  FrameFixture fx;
  const QString path = fx.path("notes.prj");
  // The empty third line and the last line without a line end are the cases where a conversion
  // between LF and CR LF could easily lose or add something.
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
  // Leaving the page runs its storing step with an editor nobody typed in. Writing the editor's
  // text back at this point would replace each CR LF with a bare LF and mark the project modified.
  project->sheet()->setCurrentIndex(kProgramsPage);
  EXPECT_EQ(doc.m_strNotes, notes);
  EXPECT_FALSE(doc.IsModified());

  // The save is made with Setup on show, so it also covers storing the visible page as part of
  // saving.
  project->sheet()->setCurrentIndex(kSetupPage);
  ASSERT_TRUE(frame->saveProject(project));
  // A second document is read from disk, because the one in memory would not show what was written
  // to the file.
  CMorletDoc reread;
  ASSERT_TRUE(OpenProject(reread, path.toStdString()).bOk);
  EXPECT_EQ(reread.m_strNotes, notes) << "the side file keeps CR LF";

  // The text ends in "last" with no line end, so one Return followed by "added" must append
  // exactly "\r\nadded" to the stored notes.
  editor->moveCursor(QTextCursor::End);
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "added");
  project->sheet()->setCurrentIndex(kProgramsPage);
  EXPECT_EQ(doc.m_strNotes, notes + "\r\nadded");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(frame->sendPending()) << "notes are not sent";
  doc.SetModifiedFlag(false);
}

// Auto Start of a project opened from a file is the file's: the control
// block offline holds whatever an earlier project left, and neither a look
// at the page nor a save may carry that over, nor send the file's value to
// the unit unasked.
TEST(SetupPage, OpenedProjectShowsAndKeepsItsOwnAutoStart) {
  FrameFixture fx;
  // 2 is no choice the page offers; the file keeps it all the same.
  for (uint16_t stored : {0, 1, 2}) {
    // One file for each value, line0.prj to line2.prj, so no round opens what an earlier one
    // saved.
    const QString path = fx.path(QString("line%1.prj").arg(stored));
    {
      CMorletDoc doc;
      doc.m_wAutoStart = stored;
      // With program 0 already in the file, the factory program the Programs page supplies cannot
      // cause a difference in the byte comparison below.
      CProgram factory(0);  // as the Programs page gives every project
      factory.Initialize();
      factory.m_strDescription = CProgram::kFactoryDescription;
      doc.m_programs.push_back(factory);
      ASSERT_TRUE(SaveProject(doc, path.toStdString()).bOk);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are taken before any frame has opened the file, as the reference for the save
    // further down.
    const QByteArray bytes = file.readAll();
    file.close();
    auto frame = fx.makeFrame();
    // What an earlier project left in the control block: the opposite choice.
    const uint8_t left = stored == 1 ? 0x00 : kCbAutoStart;
    // For stored 0 and 2 the bit is set and for 1 it is clear, so a page that read the control
    // block instead of the project would check the wrong button.
    frame->setControlByte(0, left);
    ASSERT_TRUE(frame->openProject(path));
    CChildFrame* project = frame->activeProject();
    project->sheet()->setCurrentIndex(kSetupPage);
    // Automatic is shown for 1 alone. The value 2 appears as Manual, the same as 0.
    EXPECT_TRUE(project->findChild<QRadioButton*>(stored == 1 ? "IDC_AUTOMATIC" : "IDC_MANUAL")->isChecked())
        << stored;
    auto* note = project->findChild<QLabel*>("IDC_AUTOSTART_NOTE");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(),
              "As stored in the project. It is set on the unit only when you select it here while the unit is "
              "online.");
    ASSERT_TRUE(frame->saveProject(project));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Stored 2 is the telling case: the page shows Manual, and writing that choice back would turn
    // the 2 into 0 and change the file.
    EXPECT_EQ(file.readAll(), bytes) << "stored " << stored;
    file.close();
    // The whole byte is compared, not just the Auto Start bit, so a change to a neighbouring
    // option is caught too.
    EXPECT_EQ(frame->controlByte(0), left) << "nothing the technician did not choose goes to the unit";
    EXPECT_FALSE(project->document().IsModified());
  }
}

// Online the page says how the unit is set when the project says otherwise;
// the project's Automatic reaches the unit only through the confirmed click.
// A project made here still takes the unit's setting.
TEST(SetupPage, UnitSetOtherwiseIsNamedAndAutomaticIsConfirmedBeforeItIsSet) {
  FrameFixture fx;
  const QString path = fx.path("auto.prj");
  {
    CMorletDoc doc;
    doc.m_wAutoStart = 1;
    ASSERT_TRUE(SaveProject(doc, path.toStdString()).bOk);
  }
  auto frame = fx.makeFrame();
  LinkState& link = frame->session().state();
  // The online state is set by hand in the link state, so the page takes its online path with no
  // unit attached.
  link.m_bOnline = true;
  frame->setControlByte(0, 0x00);  // the unit is Manual
  ASSERT_TRUE(frame->openProject(path));
  CChildFrame* project = frame->activeProject();
  project->sheet()->setCurrentIndex(kSetupPage);
  auto* automatic = project->findChild<QRadioButton*>("IDC_AUTOMATIC");
  EXPECT_TRUE(automatic->isChecked());
  auto* note = project->findChild<QLabel*>("IDC_AUTOSTART_NOTE");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), "The unit is set to Manual. The project's Automatic is set on the unit only when you "
                          "select it here.");
  // Opening the project and showing the page must leave the unit's bit clear, even though the
  // Automatic button is already checked.
  EXPECT_EQ(frame->controlByte(0) & kCbAutoStart, 0);
  {
    MessageBoxAnswerer boxes({QMessageBox::Yes});
    // The button is checked before this click, so its checked state does not change. The question
    // therefore has to follow from the click itself; a handler on the toggled signal would not
    // run.
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_EQ(boxes.titles(), QStringList{"WARNING"});
  }
  EXPECT_EQ(frame->controlByte(0) & kCbAutoStart, kCbAutoStart);
  // The note is read again with the page still on show, so it must be refreshed by the click and
  // not just when the page is turned to.
  EXPECT_EQ(note->text(), "As stored in the project; the unit is set the same.");

  project->document().SetModifiedFlag(false);
  // Sets the bit outright, so the new project below does not depend on the outcome of the click
  // above.
  frame->setControlByte(0, kCbAutoStart);
  frame->setSilentNew();
  ASSERT_TRUE(frame->newProject());
  CChildFrame* made = frame->activeProject();
  made->sheet()->setCurrentIndex(kSetupPage);
  EXPECT_TRUE(made->findChild<QRadioButton*>("IDC_AUTOMATIC")->isChecked());
  // The unit's setting must be in the new document as well as on the page, because the document is
  // what a save writes.
  EXPECT_EQ(made->document().m_wAutoStart, 1);
  EXPECT_EQ(made->findChild<QLabel*>("IDC_AUTOSTART_NOTE")->text(), "As the unit is set.");
  link.m_bOnline = false;
  made->document().SetModifiedFlag(false);
}

TEST(MoreSetupPage, SpeedValidationAndStoring) {
  // Units are 0 for metric and 1 for English. The stored speed is in tenths of a metre per minute,
  // so "25.3" becomes 253. Both upper limits are accepted themselves, 300 and 990, and 991 is the
  // first whole number refused in English units.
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
    // A new fixture for every case, so neither the units in the store nor a pending send is
    // carried over from the case before.
    FrameFixture base;
    // The units go into the store before the frame is made, because the frame takes its settings
    // from there and the new project takes its units from them.
    base.store->setValue("Settings/Units", c.units);
    auto frame = base.makeFrame();
    ASSERT_TRUE(frame->startFirstProject(QString()));
    CChildFrame* project = frame->activeProject();
    showActive(frame.get());
    project->sheet()->setCurrentIndex(kMoreSetupPage);
    auto* alarm = project->findChild<QLineEdit*>("IDC_ALARM_SPEED");
    alarm->setText(c.alarm);
    // Present for the accepted cases too: there its answer stays unused, and the empty list of
    // texts shows that no box came up.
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
      // A refused speed leaves the 0 that the new project started with.
      EXPECT_EQ(project->document().m_wAlarmSpeed, 0);
    }
  }
}

TEST(MoreSetupPage, OptionsGoToTheControlBlockWithoutMarkingTheProject) {
  SetupFrame fx;
  fx.project()->sheet()->setCurrentIndex(kMoreSetupPage);
  // Cleared after the page is on show, so a flag found at the end can come from the clicks alone.
  fx.project()->document().SetModifiedFlag(false);
  QTest::mouseClick(fx.find<QCheckBox>("IDC_LATCH"), Qt::LeftButton);
  QTest::mouseClick(fx.find<QCheckBox>("IDC_PURGE_HAMMER"), Qt::LeftButton);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_IN_PURGE_SELECT"), Qt::LeftButton);
  QTest::mouseClick(fx.find<QRadioButton>("IDC_OUT_NONE"), Qt::LeftButton);
  // An exact comparison: the two clicked options are set and every other bit of the byte is still
  // clear.
  EXPECT_EQ(fx.frame->controlByte(0), kCbWarningsLatch | kCbPurgeHammer);
  // The remote input and output choices are stored as a number in a byte of their own, not as bits
  // beside the options.
  EXPECT_EQ(fx.frame->controlByte(kCbRemoteInputs), 2);
  EXPECT_EQ(fx.frame->controlByte(kCbRemoteOutputs), 3);
  EXPECT_FALSE(fx.project()->document().IsModified());
  // the re-enable choice shows its picture
  QTest::mouseClick(fx.find<QRadioButton>("IDC_REENABLE_NEXT"), Qt::LeftButton);
  EXPECT_EQ(fx.find<QLabel>("IDC_REENABLE_PICTURE")->property("picture").toString(), "next");
}
