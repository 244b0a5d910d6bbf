// The Programs page in the program's own window: the list and its enabling,
// New, Copy, Rename, Open, the refusals of Use, the unsaved-changes mark of
// the project window, and New, Copy, Rename, Send and Use against the
// simulated unit.
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "EditorTestSupport.h"
#include "editors/CChannelPage.h"
#include "editors/CProgramPage.h"
#include "editors/ProgramDialogs.h"
#include "editors/editing/ProgramList.h"
#include "session/UnitSession.h"
#include "shell/ChildFrame.h"
#include "shell/ProgramSheet.h"
#include "session/UnitConnection.h"
#include "tests/shell/UnitsimQProcess.h"

using zelvane::testing::Unitsim;

using namespace zelvane;

namespace {

// A main frame with one new project open at its Programs page and no unit connected. Members are
// destroyed in reverse order, so fx stays alive until the frame made from it is gone. project and
// page are plain pointers reached through the frame, and nothing here deletes them.
struct ProgramsFixture {
  FrameFixture fx;
  std::unique_ptr<CMainFrame> frame;
  CChildFrame* project = nullptr;
  CProgramPage* page = nullptr;

  // Programs are put straight into the document, not made through the page, so no dialog has to be
  // answered. The factory program comes with the new project, so {1, 2} gives the numbers 0, 1 and
  // 2, and there index, row and number agree; many tests rely on that.
  explicit ProgramsFixture(std::vector<int> extraPrograms = {}, uint16_t units = CMorletDoc::kMetric) {
    frame = fx.makeFrame();
    frame->setUnits(units);  // the units a new project is made in
    EXPECT_TRUE(frame->startFirstProject(QString()));
    project = frame->activeProject();
    CMorletDoc& doc = project->document();
    EXPECT_EQ(doc.m_wUnits, units);
    for (int n : extraPrograms) AddProgram(doc, n, "Program " + std::to_string(n));
    // Cleared after the setup, so that a modified flag seen later comes from the action under
    // test.
    doc.SetModifiedFlag(false);
    page = qobject_cast<CProgramPage*>(project->sheet()->page(kProgramsPage));
    project->sheet()->setCurrentIndex(kProgramsPage);
    frame->show();
  }
  CMorletDoc& doc() { return project->document(); }
  // findChild looks up the Qt object name and gives null when there is none, so the string must
  // match that name exactly.
  QPushButton* button(const char* name) { return page->findChild<QPushButton*>(name); }
  void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
  // Joins the number and description columns with a space, in the order shown, as in "3 Lid left",
  // so one comparison checks content and order together.
  QStringList rows() const {
    QStringList r;
    for (int i = 0; i < page->list()->topLevelItemCount(); ++i)
      r << page->list()->topLevelItem(i)->text(0) + " " + page->list()->topLevelItem(i)->text(1);
    return r;
  }
};

TEST(ProgramsPage, ANewProjectListsTheFactoryProgramWhichOnlyCopies) {
  ProgramsFixture p;
  EXPECT_EQ(p.rows(), QStringList{"0 Factory Program"});
  EXPECT_TRUE(p.button("IDC_NEW_PROGRAM")->isEnabled());
  EXPECT_FALSE(p.button("IDC_COPY_PROGRAM")->isEnabled()) << "nothing selected yet";
  p.page->selectRow(0);
  EXPECT_FALSE(p.button("IDC_OPEN_PROGRAM")->isEnabled());
  EXPECT_FALSE(p.button("IDC_RENAME_PROGRAM")->isEnabled());
  EXPECT_FALSE(p.button("IDC_SEND_PROGRAM")->isEnabled());
  EXPECT_TRUE(p.button("IDC_COPY_PROGRAM")->isEnabled());
  EXPECT_FALSE(p.button("IDC_USE_PROGRAM")->isEnabled()) << "offline";
  // isVisible is false for every widget in a window that is not shown, so this check means
  // something only because the fixture shows the frame and turns to this page.
  EXPECT_FALSE(p.button("IDC_DELETE_PROGRAM")->isVisible());
}

TEST(ProgramsPage, EveryControlHasAName) {
  ProgramsFixture p;
  EXPECT_EQ(unnamedControls(p.page, {}), QStringList{});
}

TEST(ProgramsPage, NewProposesTheNextFreeNumberAndMarksTheProjectWindow) {
  ProgramsFixture p({1, 2});
  // Lets the event loop run, so that a heartbeat which wrongly set the mark would have done so
  // before the check below.
  QTest::qWait(250);  // a heartbeat
  EXPECT_FALSE(p.project->isWindowModified());
  // The answerer has to exist before the click: the dialog opens during the click, and the lambda
  // must fill it in and close it for the click to return.
  DialogAnswerer<CNewProgramDlg> dlg([](CNewProgramDlg* d) {
    EXPECT_EQ(d->numberEdit()->text(), "3");
    EXPECT_TRUE(d->numberEdit()->isReadOnly());
    d->descriptionEdit()->setText("Lid left");
    d->accept();
  });
  p.click("IDC_NEW_PROGRAM");
  ASSERT_TRUE(dlg.answered());
  EXPECT_EQ(p.rows().last(), "3 Lid left");
  EXPECT_TRUE(p.doc().IsModified());
  // The new program counts as something to send to the unit, which is tracked apart from changes
  // to the system settings.
  EXPECT_TRUE(p.frame->sendPending());
  EXPECT_FALSE(p.frame->systemChanged()) << "a program is no system setting";
  // The window's mark follows the document's flag with a delay, not within the click, hence the
  // wait. The "[*]" stays in the title text; Qt shows an asterisk in its place while the window is
  // modified.
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.project->isWindowModified(); }, 10000));
  EXPECT_TRUE(p.project->windowTitle().endsWith("[*]"));
}

TEST(ProgramsPage, NewWithFiftyProgramsShowsTheLimitAndNoDialog) {
  std::vector<int> numbers;
  // Numbers 1 to 49 together with factory program 0 make exactly 50, the first count at which New
  // is refused.
  for (int n = 1; n < 50; ++n) numbers.push_back(n);
  ProgramsFixture p(numbers);
  // No dialog is expected, but one that did open is rejected at once, so the test fails on
  // answered() and does not hang.
  DialogAnswerer<CNewProgramDlg> dlg([](CNewProgramDlg* d) { d->reject(); });
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  p.click("IDC_NEW_PROGRAM");
  EXPECT_FALSE(dlg.answered());
  EXPECT_EQ(boxes.titles(), QStringList{"Maximum Number of Programs Exceeded!"});
  EXPECT_EQ(p.doc().m_programs.size(), 50u);
}

TEST(ProgramsPage, CopyOverAnExistingProgramAsksFirst) {
  ProgramsFixture p({1, 2});
  // The bead marks program 2, so the check at the end proves that the channels were copied and not
  // just the description. Writing it directly leaves the modified flag clear, which the No case
  // depends on.
  p.doc().m_programs[2].m_channels[1].m_beads = {{7, 3}};
  p.page->selectRow(2);
  auto copyTo1 = [](CCopyProgramDlg* d) {
    // The dialog proposes the next free number, 3 here. The lambda runs for both attempts, so this
    // also shows that the declined copy used up no number.
    EXPECT_EQ(d->destination(), "3");
    d->destinationList()->setCurrentIndex(d->destinationList()->findText("1"));
    d->descriptionEdit()->setText("Copy of two");
    d->accept();
  };
  {
    DialogAnswerer<CCopyProgramDlg> dlg(copyTo1);
    MessageBoxAnswerer boxes({QMessageBox::No});
    p.click("IDC_COPY_PROGRAM");
    EXPECT_EQ(boxes.texts(), QStringList{"Are you sure that you want to overwrite the selected program?"});
    EXPECT_EQ(p.rows()[1], "1 Program 1");
    EXPECT_FALSE(p.doc().IsModified());
  }
  // Selected afresh, so the second attempt does not depend on the first one having kept the
  // selection.
  p.page->selectRow(2);
  DialogAnswerer<CCopyProgramDlg> dlg(copyTo1);
  MessageBoxAnswerer boxes({QMessageBox::Yes});
  p.click("IDC_COPY_PROGRAM");
  EXPECT_EQ(p.rows(), (QStringList{"0 Factory Program", "1 Copy of two", "2 Program 2"}));
  EXPECT_EQ(p.doc().m_programs[1].m_channels[1].m_beads, (std::vector<CBead>{{7, 3}}));
  EXPECT_TRUE(p.doc().IsModified());
}

// The factory program keeps its metric values even in an English project, so its copy has to be
// converted: 25 mm / 25.4 = 0.984 in. The original must still read 25 afterwards.
TEST(ProgramsPage, CopyingTheFactoryProgramIntoAnEnglishProjectConvertsTheCopy) {
  ProgramsFixture p({}, CMorletDoc::kEnglish);
  p.page->selectRow(0);
  DialogAnswerer<CCopyProgramDlg> dlg([](CCopyProgramDlg* d) { d->accept(); });
  p.click("IDC_COPY_PROGRAM");
  ASSERT_EQ(p.doc().m_programs.size(), 2u);
  EXPECT_NEAR(p.doc().m_programs[1].m_channels[0].m_beads.at(0).m_fOrigin, 0.984, 0.001);
  EXPECT_FLOAT_EQ(p.doc().m_programs[0].m_channels[0].m_beads.at(0).m_fOrigin, 25.0f);
}

// A number in use is refused with a message and leaves the program as it was. A free one moves the
// program to its place in number order: 1 becomes 7 and so goes from before program 2 to after it.
TEST(ProgramsPage, RenameRefusesATakenNumberAndMovesTheProgram) {
  ProgramsFixture p({1, 2});
  p.page->selectRow(1);
  {
    DialogAnswerer<CNewProgramDlg> dlg([](CNewProgramDlg* d) {
      EXPECT_EQ(d->numberEdit()->text(), "1");
      d->numberEdit()->setText("2");
      d->accept();
    });
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    p.click("IDC_RENAME_PROGRAM");
    EXPECT_EQ(boxes.texts(), QStringList{"Program 2 already exists."});
  }
  EXPECT_EQ(p.rows()[1], "1 Program 1");
  p.page->selectRow(1);
  DialogAnswerer<CNewProgramDlg> dlg([](CNewProgramDlg* d) {
    d->numberEdit()->setText("7");
    d->descriptionEdit()->setText("Seven");
    d->accept();
  });
  p.click("IDC_RENAME_PROGRAM");
  EXPECT_EQ(p.rows(), (QStringList{"0 Factory Program", "2 Program 2", "7 Seven"}));
}

// The slot is called directly because the Delete button is hidden and cannot be clicked. For the
// factory program it returns without even asking, for others No keeps the program and Yes removes
// it.
TEST(ProgramsPage, DeleteAsksAndNeverTakesTheFactoryProgram) {
  ProgramsFixture p({1, 2});
  p.page->selectRow(0);
  {
    MessageBoxAnswerer boxes;
    p.page->onDelete();
    EXPECT_TRUE(boxes.texts().isEmpty());
  }
  p.page->selectRow(1);
  {
    MessageBoxAnswerer boxes({QMessageBox::No});
    p.page->onDelete();
    EXPECT_EQ(boxes.texts(), QStringList{"Are you sure that you want to delete this program?"});
  }
  EXPECT_EQ(p.doc().m_programs.size(), 3u);
  p.page->selectRow(1);
  MessageBoxAnswerer boxes({QMessageBox::Yes});
  p.page->onDelete();
  EXPECT_EQ(p.rows(), (QStringList{"0 Factory Program", "2 Program 2"}));
  EXPECT_TRUE(p.doc().IsModified());
}

TEST(ProgramsPage, OpenShowsTheProgramSheetWithThePatternFirst) {
  ProgramsFixture p({1});
  p.page->selectRow(1);
  // Starts false and is set inside the lambda, so the test also fails if the sheet never opens.
  bool patternFirst = false;
  DialogAnswerer<CProgramSheet> sheet([&](CProgramSheet* s) {
    patternFirst = qobject_cast<CChannelPage*>(s->tabs()->currentWidget()) != nullptr;
    EXPECT_TRUE(CProgramSheet::isOpen());
    s->accept();
  });
  p.click("IDC_OPEN_PROGRAM");
  EXPECT_TRUE(sheet.answered());
  EXPECT_TRUE(patternFirst);
  EXPECT_FALSE(CProgramSheet::isOpen());
}

// Calls the slot directly, since the button is disabled while offline. The two refusals are
// checked in turn: first no project obtained, then, with that flag set, a program number beyond
// what the unit's status reports.
TEST(ProgramsPage, UseNeedsTheProjectFromTheUnitAndAProgramTheUnitHolds) {
  ProgramsFixture p({1, 2});
  LinkState& s = p.frame->unit().session().state();
  p.page->selectRow(2);
  {
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    p.page->onUse();
    EXPECT_EQ(boxes.titles(), QStringList{"Operation Not Allowed"});
    EXPECT_TRUE(boxes.texts().value(0).startsWith("Project has not yet been obtained from unit!"));
  }
  s.m_bProjectObtained = true;  // the unit's status says it holds no programs
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  p.page->onUse();
  EXPECT_EQ(boxes.texts(), QStringList{"The unit does not contain a program with this number!  Need to Send the "
                                       "program to the unit and then Use it."});
  EXPECT_FALSE(s.transferActive());
}

TEST(ProgramsPage, TheUseTimerStopsWhenTheReadEndsWithoutTheProgram) {
  ProgramsFixture p({1, 2});
  MessageBoxAnswerer boxes;  // the failure's message, answered so nothing hangs
  UnitSession& session = p.frame->unit().session();
  LinkState& s = session.state();
  s.m_bProjectObtained = true;
  // A count of 2 is enough for program 2 to pass the check that refuses it in the test above, so
  // Use goes on to start a read.
  session.statusCopy(session.shownUnit()).programCount = 2;
  p.page->selectRow(2);
  p.page->onUse();
  ASSERT_NE(s.m_nGetState, 0) << "Use reads the program first";
  EXPECT_TRUE(p.page->useWaiting());
  // The read fails (or the technician declines the program): no program taken.
  p.frame->unit().transfer().TransferFailed();
  ASSERT_EQ(s.m_nGetState, 0);
  // The failed read resets the get state at once, but the waiting ends only when the page's timer
  // next looks at it, so this is polled.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !p.page->useWaiting(); }, 10000)) << "the timer stops with the read";
  EXPECT_EQ(p.page->runningRow(), 0) << "nothing was marked running";
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith("Project transfer failed."));
}


// One continuous run against a simulator process: each step builds on the programs, selection and
// unit state left by the one before, so the steps cannot be reordered.
TEST(ProgramsPageEndToEnd, NewCopyRenameSendAndUseWithTheSimulatedUnit) {
  FrameFixture fx;
  const QString link = fx.path("unit-link");
  Unitsim unit;
  ASSERT_TRUE(unit.start(link, 3)) << "unitsim must be built beside the tests";
  // Stored before the frame is made, because the frame opens the port while it is being made, as
  // the next check shows.
  fx.store->setValue("Settings/COM1Device", link);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->unit().portOpened());
  ASSERT_TRUE(frame->startFirstProject(QString()));
  const LinkState& s = frame->unit().session().state();
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bProjectObtained && !s.transferActive(); }, 60000))
      << "the automatic get did not finish";
  frame->show();
  CChildFrame* project = frame->activeProject();
  // The factory program and the three the simulator was started with.
  ASSERT_EQ(project->document().m_programs.size(), 4u);
  // The unit names no project: the window keeps its own name, with the mark's placeholder.
  EXPECT_EQ(project->windowTitle(), QString::fromStdString(project->document().GetTitle()) + "[*]");
  EXPECT_FALSE(project->document().GetTitle().empty());
  project->sheet()->setCurrentIndex(kProgramsPage);
  auto* page = qobject_cast<CProgramPage*>(project->sheet()->page(kProgramsPage));
  ASSERT_NE(page, nullptr);
  auto click = [&](const char* name) { QTest::mouseClick(page->findChild<QPushButton*>(name), Qt::LeftButton); };

  // New program 4.
  {
    DialogAnswerer<CNewProgramDlg> dlg([](CNewProgramDlg* d) {
      EXPECT_EQ(d->numberEdit()->text(), "4");
      d->descriptionEdit()->setText("NEW FOUR");
      d->accept();
    });
    click("IDC_NEW_PROGRAM");
  }
  ASSERT_EQ(project->document().m_programs.size(), 5u);
  // Copy program 2 over program 4, with the question.
  project->document().m_programs[2].m_channels[0].m_beads = {{30, 40}};
  page->selectRow(2);
  {
    DialogAnswerer<CCopyProgramDlg> dlg([](CCopyProgramDlg* d) {
      d->destinationList()->setCurrentIndex(d->destinationList()->findText("4"));
      d->descriptionEdit()->setText("COPY OF TWO");
      d->accept();
    });
    MessageBoxAnswerer boxes({QMessageBox::Yes});
    click("IDC_COPY_PROGRAM");
    EXPECT_EQ(boxes.texts(), QStringList{"Are you sure that you want to overwrite the selected program?"});
  }
  // Rename it (same number, new description).
  page->selectRow(4);
  {
    // The number is left at 4, which shows that a program's own number does not count as taken
    // when it is renamed.
    DialogAnswerer<CNewProgramDlg> dlg([](CNewProgramDlg* d) {
      d->descriptionEdit()->setText("FOURTH LID");
      d->accept();
    });
    click("IDC_RENAME_PROGRAM");
  }
  EXPECT_EQ(project->document().m_programs[4].m_strDescription, "FOURTH LID");

  // Send program 4: the unit holds it afterwards.
  MessageBoxAnswerer unexpected;
  page->selectRow(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->findChild<QPushButton*>("IDC_SEND_PROGRAM")->isEnabled(); }, 15000));
  click("IDC_SEND_PROGRAM");
  // The send is already active when the click returns, so the wait below cannot pass before the
  // transfer has begun.
  EXPECT_TRUE(s.m_nSendState != 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.transferActive(); }, 60000)) << "the send did not finish";
  EXPECT_EQ(frame->unit().transfer().outcome(), TransferOutcome::Complete) << unexpected.texts().join(" | ").toStdString();
  EXPECT_TRUE(unit.command("dump programs").contains("FOURTH LID"));
  // The count comes from a later status read, not from the send itself. Use refuses a program
  // beyond this count, so the test waits for it to catch up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->unit().session().shownStatus().programCount >= 4; }, 10000));

  // Use program 4: the unit runs it and the mark moves to its row. The
  // unit's remote-enable input would leave the choice to the line (Use is
  // disabled then), so it is switched off first.
  EXPECT_EQ(page->runningRow(), 0);
  EXPECT_FALSE(page->findChild<QPushButton*>("IDC_USE_PROGRAM")->isEnabled()) << "remote enabled";
  unit.command("remote off");
  page->selectRow(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->findChild<QPushButton*>("IDC_USE_PROGRAM")->isEnabled(); }, 15000))
      << "online " << s.m_bOnline << " transfer " << s.transferActive() << " flags "
      << int(frame->unit().session().shownStatus().statusFlags);
  click("IDC_USE_PROGRAM");
  // Asks the simulator itself which program runs; the program's own view, taken from the unit's
  // status, is checked afterwards.
  ASSERT_TRUE(QTest::qWaitFor([&] { return unit.status()["runningProgram"].toInt() == 4; }, 60000))
      << unexpected.texts().join(" | ").toStdString();
  EXPECT_EQ(page->runningRow(), 4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.m_nRunningProgram == 4; }, 10000));
  const QTreeWidgetItem* row4 = page->list()->topLevelItem(4);
  EXPECT_TRUE(row4->data(0, Qt::UserRole).toBool()) << "row 4 carries the running mark";
  EXPECT_FALSE(page->list()->topLevelItem(0)->data(0, Qt::UserRole).toBool());
  EXPECT_TRUE(unexpected.texts().isEmpty()) << unexpected.texts().join(" | ").toStdString();
}

}  // namespace
