// New, open, save and close of projects through the frame, with the save prompt.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "model/ProjectLifecycle.h"
#include "shell/ChildFrame.h"
#include "shell/ProjectPage.h"

using namespace zelvane;

namespace {

// The base class is constructed before the members, which lets the frame's initialiser call
// makeFrame(). Each test starts with one unmodified project, Project1.
struct OpenFrame : FrameFixture {
  std::unique_ptr<CMainFrame> frame = makeFrame();
  OpenFrame() { EXPECT_TRUE(frame->startFirstProject(QString())); }
  // Looked up on each call, because New replaces the window and a kept pointer would go stale.
  CChildFrame* project() { return frame->activeProject(); }
};

}  // namespace

TEST(SavePrompt, CancelKeepsTheProgramTheProjectTheHeartbeatAndTheLink) {
  OpenFrame fx;
  fx.project()->document().SetModifiedFlag(true);
  // Taken before the close attempt: an open link alone would not reveal one that had been closed
  // and opened again, but the count would.
  const int opens = fx.frame->linkOpenCount();
  MessageBoxAnswerer boxes({QMessageBox::Cancel});
  EXPECT_FALSE(fx.frame->close());
  ASSERT_EQ(boxes.texts(), QStringList{"Save changes to Project1?"});
  EXPECT_EQ(fx.frame->projects().size(), 1);
  EXPECT_TRUE(fx.frame->heartbeat().isActive());
  EXPECT_TRUE(fx.frame->linkOpen());
  EXPECT_EQ(fx.frame->linkOpenCount(), opens) << "the link was never closed";
  // The bar layout is stored only when the frame really closes, so its key serves as a sign of how
  // far the close got; the No test below expects it to be there.
  EXPECT_FALSE(fx.store->contains("BarStates/State"));
}

TEST(SavePrompt, NoClosesWithoutSavingAndOnlyThenStopsTheHeartbeatAndTheLink) {
  OpenFrame fx;
  fx.project()->document().SetModifiedFlag(true);
  MessageBoxAnswerer boxes({QMessageBox::No});
  EXPECT_TRUE(fx.frame->close());
  EXPECT_EQ(boxes.texts().size(), 1);
  // The counterpart of the Cancel test: heartbeat and link go down only once the answer lets the
  // close proceed.
  EXPECT_FALSE(fx.frame->heartbeat().isActive());
  EXPECT_FALSE(fx.frame->linkOpen());
  EXPECT_TRUE(fx.store->contains("BarStates/State"));
}

TEST(SavePrompt, NewProjectWhileModifiedAndCancelCreatesNothing) {
  OpenFrame fx;
  fx.project()->document().SetModifiedFlag(true);
  MessageBoxAnswerer boxes({QMessageBox::Cancel});
  // New closes the current project first, so Cancel at that prompt makes the whole command fail.
  EXPECT_FALSE(fx.frame->newProject());
  EXPECT_EQ(fx.frame->projects().size(), 1);
  // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it was set, so
  // this text is the same whether the project is modified or not.
  EXPECT_EQ(fx.project()->windowTitle(), "Project1[*]");
}

TEST(SavePrompt, YesSavesAnOpenedProjectUnderItsNameBeforeClosing) {
  OpenFrame fx;
  const QString path = fx.path("line3.prj");
  // Gives the project a file first, so that Yes has a name to save under and needs no file dialog.
  ASSERT_TRUE(fx.frame->saveProjectAs(fx.project(), path));
  EXPECT_EQ(fx.project()->windowTitle(), "line3.prj[*]");
  QTest::keyClicks(fx.project()->findChild<QLineEdit*>("IDC_AUTHOR"), "Bo");
  MessageBoxAnswerer boxes({QMessageBox::Yes});
  EXPECT_TRUE(fx.frame->closeProjects());
  EXPECT_EQ(boxes.texts(), QStringList{"Save changes to line3.prj?"});
  // Closed windows leave the list only when the event loop runs.
  QTest::qWait(1);
  EXPECT_TRUE(fx.frame->projects().isEmpty());
  CMorletDoc reread;
  ASSERT_TRUE(OpenProject(reread, path.toStdString()).bOk);
  EXPECT_EQ(reread.m_strAuthor, "Bo");
}

TEST(Documents, NewProjectsAreNumberedInTurn) {
  OpenFrame fx;
  fx.frame->setSilentNew();
  ASSERT_TRUE(fx.frame->newProject());
  QTest::qWait(1);
  // The new project took the place of the first one, yet its number goes on from it: the count
  // does not restart when a project closes.
  ASSERT_EQ(fx.frame->projects().size(), 1);
  EXPECT_EQ(fx.project()->windowTitle(), "Project2[*]");
}

TEST(Documents, TypingInTheTextsMarksTheProjectModifiedButNothingToSend) {
  OpenFrame fx;
  auto* notes = fx.project()->findChild<QPlainTextEdit*>("IDC_NOTES");
  auto* author = fx.project()->findChild<QLineEdit*>("IDC_AUTHOR");
  ASSERT_TRUE(notes && author);
  ASSERT_FALSE(fx.project()->document().IsModified());
  QTest::keyClicks(notes, "glue line 2");
  EXPECT_TRUE(fx.project()->document().IsModified());
  // Cleared between the two fields, so that typing in the author field has to set the mark by
  // itself.
  fx.project()->document().SetModifiedFlag(false);
  QTest::keyClicks(author, "Ana");
  EXPECT_TRUE(fx.project()->document().IsModified());
  EXPECT_FALSE(fx.frame->sendPending());
  // and closing now asks before the notes are lost
  MessageBoxAnswerer boxes({QMessageBox::Cancel});
  EXPECT_FALSE(fx.frame->closeProjects());
  EXPECT_EQ(boxes.texts().size(), 1);
}

TEST(Documents, SaveCommitsTheActiveSetupPageAndWritesTheSideFile) {
  OpenFrame fx;
  auto* notes = fx.project()->findChild<QPlainTextEdit*>("IDC_NOTES");
  // The page is never left after the typing, so the notes reach the file only if the save commits
  // the page itself.
  QTest::keyClicks(notes, "keep me");
  const QString path = fx.path("notes.prj");
  ASSERT_TRUE(fx.frame->saveProjectAs(fx.project(), path));
  EXPECT_FALSE(fx.project()->document().IsModified());
  // The side file's name is the full project name with .aux added: notes.prj.aux, not notes.aux.
  EXPECT_TRUE(QFile::exists(path + ".aux"));
  CMorletDoc reread;
  ASSERT_TRUE(OpenProject(reread, path.toStdString()).bOk);
  EXPECT_EQ(reread.m_strNotes, "keep me");
}

TEST(Documents, SaveWithAnInvalidMoreSetupPageWritesNothingAndKeepsTheProjectModified) {
  OpenFrame fx;
  CProjectSheet* sheet = fx.project()->sheet();
  sheet->setCurrentIndex(kMoreSetupPage);
  auto* alarm = fx.project()->findChild<QLineEdit*>("IDC_ALARM_SPEED");
  ASSERT_TRUE(alarm);
  alarm->setText("400");
  // Set by hand, so the check after the save shows that a failed save does not clear the mark.
  fx.project()->document().SetModifiedFlag(true);
  const QString path = fx.path("bad.prj");
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  EXPECT_FALSE(fx.frame->saveProjectAs(fx.project(), path));
  EXPECT_EQ(boxes.texts(), QStringList{"Please enter a number between 0 and 300."});
  // The page is validated before anything is written, so neither the project file nor its side
  // file may appear.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(path + ".aux"));
  EXPECT_TRUE(fx.project()->document().IsModified());
  // The project must not take the new name either: a title of bad.prj would point to a file that
  // does not exist.
  EXPECT_EQ(fx.project()->windowTitle(), "Project1[*]");
}

TEST(Documents, OpeningAProjectThatIsOpenAlreadyBringsItsWindowForward) {
  FrameFixture fx;
  const QString path = fx.path("line5.prj");
  ASSERT_TRUE(SaveProject(*std::make_unique<CMorletDoc>(), path.toStdString()).bOk);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->openProject(path));
  ASSERT_EQ(frame->projects().size(), 1);
  // The same file under a different string, so comparing the paths as text would open it twice.
  EXPECT_TRUE(frame->openProject(fx.path("./line5.prj")));  // as the recent-file list does
  EXPECT_EQ(frame->projects().size(), 1) << "no second window on the same file";
  EXPECT_EQ(frame->activeProject()->windowTitle(), "line5.prj[*]");
  for (CChildFrame* p : frame->projects()) p->document().SetModifiedFlag(false);
}

TEST(Documents, SaveWritesBackToTheFileThatWasOpenedEvenWithoutItsExtension) {
  FrameFixture fx;
  const QString path = fx.path("line6");
  ASSERT_TRUE(SaveProject(*std::make_unique<CMorletDoc>(), path.toStdString()).bOk);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->openProject(path));
  // Changes the document directly, past the page's widgets, so the modified flag has to be set by
  // hand.
  frame->activeProject()->document().m_strNotes = "edited";
  frame->activeProject()->document().SetModifiedFlag(true);
  ASSERT_TRUE(frame->saveProject(frame->activeProject()));
  // Saving uses the path that was opened, character for character; adding .prj would leave the
  // user's file unchanged and create a second one.
  EXPECT_FALSE(QFile::exists(path + ".prj"));
  CMorletDoc reread;
  ASSERT_TRUE(OpenProject(reread, path.toStdString()).bOk);
  EXPECT_EQ(reread.m_strNotes, "edited");
}

TEST(Documents, ClosingTheProjectClearsTheSendPendingMarks) {
  OpenFrame fx;
  // The mark belongs to the frame and not to the document, so it would outlive the project if
  // closing did not clear it.
  fx.frame->markSendPending();
  ASSERT_TRUE(fx.frame->sendPending());
  // With no unsaved edit the close asks nothing, so this test needs no box answerer.
  fx.project()->document().SetModifiedFlag(false);
  EXPECT_TRUE(fx.frame->closeProjects());
  QTest::qWait(1);
  EXPECT_FALSE(fx.frame->sendPending());
  EXPECT_FALSE(fx.frame->systemChanged());
}

TEST(ProjectWindow, IsFixedInSizeWithoutAMaximiseBox) {
  OpenFrame fx;
  CChildFrame* w = fx.project();
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
}

namespace {

// Returns empty bytes when the file cannot be opened.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Two windows on one file would each save over the other's edits: Save As
// onto a file that another window holds is refused, however it is spelled.
TEST(Documents, SaveAsOntoAFileOpenInAnotherWindowIsRefusedNamingThatWindow) {
  FrameFixture fx;
  // The folder has to exist, or the spelling sub/../line7.prj below could not be resolved through
  // the file system.
  QDir(fx.dir.path()).mkdir("sub");
  const QString path = fx.path("line7.prj");
  const QString otherPath = fx.path("other.prj");
  for (const QString& p : {path, otherPath}) ASSERT_TRUE(SaveProject(*std::make_unique<CMorletDoc>(), p.toStdString()).bOk);
  // A link gives the file a second name that no tidying of the path text can reveal; only
  // resolving it on disk leads back to line7.prj.
  ASSERT_TRUE(QFile::link(path, fx.path("alias.prj")));
  const QByteArray before = fileBytes(path);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->openProject(path));
  // Kept now, because opening the second project makes that one the active window.
  CChildFrame* holder = frame->activeProject();
  ASSERT_TRUE(frame->openProject(otherPath));
  CChildFrame* other = frame->activeProject();
  ASSERT_NE(other, holder);
  // An edit that line7.prj does not hold, so a save that wrongly went through would change the
  // bytes compared below.
  other->document().m_strAuthor = "OTHER";
  other->document().SetModifiedFlag(true);
  for (const QString& spelling : {path, fx.path("./line7.prj"), fx.path("sub/../line7.prj"), fx.path("alias.prj")}) {
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    EXPECT_FALSE(frame->saveProjectAs(other, spelling)) << spelling.toStdString();
    ASSERT_EQ(boxes.texts().size(), 1) << spelling.toStdString();
    // The message names the window that holds the file, even when the user typed alias.prj.
    EXPECT_TRUE(boxes.texts()[0].contains("\"line7.prj\"")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(fileBytes(path), before) << spelling.toStdString();
    // A refused Save As must leave the document tied to its own file; with a changed path the next
    // plain save would write over line7.prj.
    EXPECT_EQ(QString::fromStdString(other->document().GetTitle()), "other.prj");
    EXPECT_EQ(QString::fromStdString(other->document().GetPathName()), otherPath);
    EXPECT_TRUE(other->document().IsModified());
  }
  // Each window still saves onto its own file.
  holder->document().SetModifiedFlag(true);
  // The check must skip the window that is saving, or no project could be saved onto its own file.
  EXPECT_TRUE(frame->saveProject(holder));
  EXPECT_TRUE(frame->saveProject(other));
  EXPECT_EQ(frame->projects().size(), 2);
}

// Files that no longer exist have no canonical path; that must not make two
// missing files "the same". A recent entry for a missing file is reported and
// dropped, not taken for a project whose own file was deleted meanwhile; and
// Save As onto a new name is not refused because of that project.
TEST(Documents, AMissingFileIsNotTakenForAnOpenProjectWhoseFileWasDeleted) {
  FrameFixture fx;
  const QString open = fx.path("line8.prj");
  const QString missing = fx.path("gone.prj");
  const QString otherPath = fx.path("other.prj");
  for (const QString& p : {missing, open, otherPath})
    ASSERT_TRUE(SaveProject(*std::make_unique<CMorletDoc>(), p.toStdString()).bOk);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->openProject(missing));
  // Closed again, so gone.prj stays only as a recent entry while line8.prj becomes the open
  // project.
  ASSERT_TRUE(frame->closeProjects());
  QTest::qWait(1);
  ASSERT_TRUE(frame->openProject(open));
  // The newest comes first, which puts gone.prj at index 1, the entry opened below.
  ASSERT_EQ(frame->settings().recentFiles, (QStringList{open, missing}));
  // Now both files lack a canonical path: the open project's and the recent entry's. Comparing two
  // empty results would call them equal.
  for (const QString& p : {open, missing}) ASSERT_TRUE(QFile::remove(p) && QFile::remove(p + ".aux"));

  {
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    EXPECT_FALSE(frame->openRecentFile(1));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains("was not found")) << boxes.texts()[0].toStdString();
  }
  // Only the entry that was tried is dropped; line8.prj stays listed although its file is gone
  // too.
  EXPECT_EQ(frame->settings().recentFiles, QStringList{open}) << "the missing entry is dropped";
  EXPECT_EQ(frame->projects().size(), 1);

  ASSERT_TRUE(frame->openProject(otherPath));
  CChildFrame* other = frame->activeProject();
  // Holds no prepared answers, since no box is expected; it records any that comes up so the
  // failure can show its text.
  MessageBoxAnswerer unexpected;
  // fresh.prj does not exist yet either, so it must not be matched with line8.prj, which is still
  // open without its file.
  EXPECT_TRUE(frame->saveProjectAs(other, fx.path("fresh.prj")));
  EXPECT_TRUE(unexpected.texts().isEmpty()) << unexpected.texts().join(" | ").toStdString();
  EXPECT_TRUE(QFile::exists(fx.path("fresh.prj")));
}

// A file made elsewhere may hold beads the Pattern page would never place;
// opening it says which program and gun, and the project still opens.
TEST(Documents, OpeningAProjectWithBeadsTheEditorRefusesNamesProgramAndGun) {
  FrameFixture fx;
  const QString path = fx.path("nested.prj");
  {
    CMorletDoc doc;
    CProgram factory(0);
    factory.Initialize();
    doc.m_programs.push_back(factory);
    // Number 7 sits at index 1 of the list, so the message has to use the program's number and not
    // its position.
    CProgram seven(7);
    seven.Initialize();
    // Channel index 1 is gun 2 in the message, which counts from 1. The second bead starts at 20,
    // while the first, begun at 10, is still running, so bead 2 is the one reported.
    seven.m_channels[1].m_beads = {{10, 50}, {20, 5}};
    doc.m_programs.push_back(seven);
    ASSERT_TRUE(SaveProject(doc, path.toStdString()).bOk);
  }
  auto frame = fx.makeFrame();
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  // The box is only a notice: openProject still returns true and the window opens. The answerer
  // exists beforehand because the box comes up during this call.
  ASSERT_TRUE(frame->openProject(path));
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains("Program 7, gun 2: bead 2 overlaps the bead before it."))
      << boxes.texts()[0].toStdString();
  EXPECT_EQ(frame->projects().size(), 1);
}
