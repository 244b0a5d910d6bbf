// Closing a project (Close, New, Open, Exit) takes the active page's edits
// into the document first, as a save does, so the save prompt knows of them.
#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "model/ProjectLifecycle.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"

using namespace zelvane;

namespace {

// The edit goes through the page's widgets as a user's would and never touches the document, so
// stored() can turn true only once the page has been committed.
struct PageEdit {
  const char* name;
  int page;
  std::function<void(CChildFrame*)> edit;
  // What leaving the page would have stored.
  std::function<bool(const CMorletDoc&)> stored;
};

// The order matters: YesWritesTheEditToTheFile uses entry 0 and expects its alarm speed. The field
// shows whole units while the document holds tenths, so typing 55 stores 550.
const PageEdit kEdits[] = {
    {"AlarmSpeed55", kMoreSetupPage,
     [](CChildFrame* w) {
       // Selecting everything first makes the typed digits replace the old value instead of being
       // added to it.
       auto* field = w->findChild<QLineEdit*>("IDC_ALARM_SPEED");
       field->selectAll();
       QTest::keyClicks(field, "55");
     },
     [](const CMorletDoc& d) { return d.m_wAlarmSpeed == 550; }},
    {"ReenableNext", kMoreSetupPage,
     [](CChildFrame* w) { QTest::mouseClick(w->findChild<QRadioButton*>("IDC_REENABLE_NEXT"), Qt::LeftButton); },
     [](const CMorletDoc& d) { return d.m_wReenableMode == 1; }},
    {"Trigger1NormallyOpen", kSetupPage,
     [](CChildFrame* w) { QTest::mouseClick(w->findChild<QRadioButton*>("IDC_TRIG1_NO"), Qt::LeftButton); },
     [](const CMorletDoc& d) { return d.m_wTrigPolarity[0] == 0; }},
};

// caseName indexes its own name table with these values, so a new entry or a changed order must be
// matched there.
enum class CloseBy { CloseCommand, NewCommand, OpenCommand, Exit };
const CloseBy kCloses[] = {CloseBy::CloseCommand, CloseBy::NewCommand, CloseBy::OpenCommand, CloseBy::Exit};

// Triggers the menu actions rather than calling the frame's methods, so the commands' own wiring
// is tested as well.
void closeBy(CMainFrame& frame, CloseBy how) {
  switch (how) {
    case CloseBy::CloseCommand: frame.action(ID_FILE_CLOSE)->trigger(); break;
    case CloseBy::NewCommand: frame.action(ID_FILE_NEW)->trigger(); break;
    case CloseBy::OpenCommand: frame.action(ID_FILE_OPEN)->trigger(); break;
    case CloseBy::Exit: frame.action(ID_APP_EXIT)->trigger(); break;
  }
}

// A saved project (file line4.prj) shown on the page the edit is made on.
struct SavedProject : FrameFixture {
  std::unique_ptr<CMainFrame> frame = makeFrame();
  QString file = path("line4.prj");
  QByteArray savedBytes;
  // The bytes are taken before the frame opens the file, as the reference for "nothing was
  // written". The checks are EXPECT because ASSERT returns from the function, which a constructor
  // does not allow.
  explicit SavedProject(int page) {
    EXPECT_TRUE(SaveProject(*std::make_unique<CMorletDoc>(), file.toStdString()).bOk);
    savedBytes = fileBytes();
    EXPECT_TRUE(frame->openProject(file));
    project()->sheet()->setCurrentIndex(page);
  }
  CChildFrame* project() { return frame->activeProject(); }
  // A file that cannot be opened reads as empty.
  QByteArray fileBytes() const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// A file dialog that opens because the close went ahead unasked is turned
// away, so the test fails instead of waiting for it.
struct FileDialogRefuser {
  int refused = 0;
  QTimer timer;
  FileDialogRefuser() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        ++refused;
        dialog->reject();
      }
    });
    timer.start(5);
  }
};

class CloseAfterPageEdit : public ::testing::TestWithParam<std::tuple<int, CloseBy>> {};

// Cancel at the prompt: the prompt came, the edit is in the document with the
// marks leaving the page sets, and nothing was closed or written.
TEST_P(CloseAfterPageEdit, AsksToSaveTheEditAndCancelKeepsIt) {
  const PageEdit& e = kEdits[std::get<0>(GetParam())];
  SavedProject fx(e.page);
  // Opening the file and switching to the page must leave the project unmodified; otherwise the
  // prompt below could come without the edit.
  ASSERT_FALSE(fx.project()->document().IsModified());
  e.edit(fx.project());
  MessageBoxAnswerer boxes({QMessageBox::Cancel});
  FileDialogRefuser fileDialogs;
  closeBy(*fx.frame, std::get<1>(GetParam()));
  // Lets queued events run, so a close that finishes late would show in the checks that follow.
  QTest::qWait(1);
  ASSERT_EQ(boxes.texts(), QStringList{"Save changes to line4.prj?"});
  ASSERT_EQ(fx.frame->projects().size(), 1);
  const CMorletDoc& doc = fx.project()->document();
  EXPECT_TRUE(e.stored(doc));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(fx.frame->sendPending());
  EXPECT_TRUE(fx.frame->systemChanged());
  EXPECT_EQ(fx.project()->sheet()->currentIndex(), e.page);
  EXPECT_EQ(fx.fileBytes(), fx.savedBytes);
  EXPECT_EQ(fileDialogs.refused, 0);
  // Leaves no unsaved edit to ask about when the fixture is torn down.
  fx.project()->document().SetModifiedFlag(false);
}

// googletest accepts only letters, digits and underscores here, and each name must be unique.
// Entry 0 with Exit gives "AlarmSpeed55ThenExit".
std::string caseName(const ::testing::TestParamInfo<std::tuple<int, CloseBy>>& info) {
  static const char* const closes[] = {"Close", "New", "Open", "Exit"};
  return std::string(kEdits[std::get<0>(info.param)].name) + "Then" + closes[int(std::get<1>(info.param))];
}

// Range leaves out its end, so the indexes are 0, 1 and 2; combined with four ways to close, that
// makes 12 cases.
INSTANTIATE_TEST_SUITE_P(EveryEditAndClose, CloseAfterPageEdit,
                         ::testing::Combine(::testing::Range(0, int(std::size(kEdits))), ::testing::ValuesIn(kCloses)),
                         caseName);

TEST(CloseAfterPageEdit, YesWritesTheEditToTheFile) {
  SavedProject fx(kMoreSetupPage);
  kEdits[0].edit(fx.project());
  MessageBoxAnswerer boxes({QMessageBox::Yes});
  EXPECT_TRUE(fx.frame->closeProjects());
  // The closed window leaves the frame's list only once the event loop has run.
  QTest::qWait(1);
  EXPECT_TRUE(fx.frame->projects().isEmpty());
  // Read into a fresh document, so the value can come only from the file.
  CMorletDoc reread;
  ASSERT_TRUE(OpenProject(reread, fx.file.toStdString()).bOk);
  EXPECT_EQ(reread.m_wAlarmSpeed, 550);
}

TEST(CloseAfterPageEdit, APageThatDoesNotValidateStopsTheCloseOnThatPage) {
  SavedProject fx(kMoreSetupPage);
  auto* alarm = fx.project()->findChild<QLineEdit*>("IDC_ALARM_SPEED");
  alarm->selectAll();
  // 400 is above the field's limit of 300, so committing the page fails before any save prompt is
  // reached.
  QTest::keyClicks(alarm, "400");
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  EXPECT_FALSE(fx.frame->close());
  EXPECT_EQ(boxes.texts(), QStringList{"Please enter a number between 0 and 300."}) << "no save prompt";
  ASSERT_EQ(fx.frame->projects().size(), 1);
  EXPECT_EQ(fx.project()->sheet()->currentIndex(), kMoreSetupPage);
  EXPECT_EQ(alarm->text(), "400");
  // The refusal has to come before the shutdown steps, so the heartbeat still runs.
  EXPECT_TRUE(fx.frame->heartbeat().isActive());
  EXPECT_EQ(fx.fileBytes(), fx.savedBytes);
  // 0 is within the allowed range, so the page no longer blocks a close.
  alarm->setText("0");
}

}  // namespace
