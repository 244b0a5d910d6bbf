// The heartbeat keeps running inside every modal loop of the program. The core
// must know a dialog is open then, so that it starts no transfer and replaces
// no project under the code that opened the dialog.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "model/ProjectLifecycle.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/ProjectDialogs.h"
#include "session/UnitConnection.h"
#include "tests/support/UnitsimChild.h"

using namespace zelvane;

namespace {

// Runs `handle` once for every modal dialog that opens while it lives, also
// for one that opens inside the handling of another; the handler must close
// the dialog it was given.
class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void(QWidget*)> handle) : m_handle(std::move(handle)) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || m_handled.contains(modal)) return;
      m_handled << modal;
      m_handle(modal);
    });
    m_timer.start();
  }

 private:
  std::function<void(QWidget*)> m_handle;
  QTimer m_timer;
  QList<QPointer<QWidget>> m_handled;
};

// Lets the heartbeat tick `n` more times.
bool waitForTicks(CMainFrame& frame, int n) {
  const uint64_t until = frame.unit().session().tickCount() + uint64_t(n);
  return QTest::qWaitFor([&] { return frame.unit().session().tickCount() >= until; }, 10000);
}

void dismiss(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    QAbstractButton* cancel = box->button(QMessageBox::Cancel) ? box->button(QMessageBox::Cancel) : box->escapeButton();
    (cancel ? cancel : box->buttons().value(0))->click();
  } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  }
}

struct ModalLoop {
  const char* name;
  const char* expectedClass;
  std::function<void(CMainFrame&)> open;
};

const ModalLoop kLoops[] = {
    {"SavePrompt", "QMessageBox",
     [](CMainFrame& f) {
       f.activeProject()->document().SetModifiedFlag(true);
       f.action(ID_FILE_CLOSE)->trigger();
     }},
    {"SaveAsDialog", "QFileDialog", [](CMainFrame& f) { f.action(ID_FILE_SAVE_AS)->trigger(); }},
    {"OpenDialog", "QFileDialog", [](CMainFrame& f) { f.action(ID_FILE_OPEN)->trigger(); }},
    {"NewProjectDialog", "zelvane::CNewProjectDlg", [](CMainFrame& f) { f.action(ID_FILE_NEW)->trigger(); }},
    {"PageValidationMessage", "QMessageBox",
     [](CMainFrame& f) {
       CProjectSheet* sheet = f.activeProject()->sheet();
       sheet->setCurrentIndex(kMoreSetupPage);
       f.activeProject()->findChild<QLineEdit*>("IDC_ALARM_SPEED")->setText("400");
       sheet->setCurrentIndex(kProgramsPage);
     }},
};

void PrintTo(const ModalLoop& loop, std::ostream* os) { *os << loop.name; }

class ModalLoops : public ::testing::TestWithParam<ModalLoop> {};

TEST_P(ModalLoops, TheCoreKnowsTheDialogIsOpenWhileTheHeartbeatTicks) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->startFirstProject(QString()));
  QString seenClass;
  bool openDuringTicks = false;
  ModalWatcher watcher([&](QWidget* modal) {
    seenClass = modal->metaObject()->className();
    openDuringTicks = waitForTicks(*frame, 2) && frame->unit().session().dialogOpen();
    dismiss(modal);
  });
  GetParam().open(*frame);
  EXPECT_EQ(seenClass, GetParam().expectedClass);
  EXPECT_TRUE(openDuringTicks);
  ASSERT_TRUE(waitForTicks(*frame, 1));
  EXPECT_FALSE(frame->unit().session().dialogOpen()) << "and that it closed";
  for (CChildFrame* p : frame->projects()) p->document().SetModifiedFlag(false);
}

INSTANTIATE_TEST_SUITE_P(EveryModalLoop, ModalLoops, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

// The technician's report: a project is open and edited, File > New shows
// the save prompt, and while it is open the unit changes program with its
// remote input on. The get that change calls for waits until the prompt and
// the New Project dialog have closed, the answer is carried out on the
// project that was asked about, and then the unit's project is read.
class PromptWhileUnitChangesProgram : public ::testing::TestWithParam<QMessageBox::StandardButton> {};

TEST_P(PromptWhileUnitChangesProgram, TheGetWaitsForThePromptAndTheAnswerIsCarriedOut) {
  const QMessageBox::StandardButton answer = GetParam();
  FrameFixture fx;
  const std::string link = fx.path("unit-link").toStdString();
  const std::string control = fx.path("unit.ctl").toStdString();
  const pid_t unitsim = zelvane::testing::SpawnUnitsim(
      {"--pty-link", link, "--programs", "4", "--no-stdin", "--control", control}, fx.path("unitsim.log").toStdString());
  struct Stop {
    pid_t pid;
    ~Stop() { zelvane::testing::StopChild(pid); }
  } stop{unitsim};
  ASSERT_GT(unitsim, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(QString::fromStdString(control)); }, 15000));
  fx.store->setValue("Settings/COM1Device", QString::fromStdString(link));
  fx.store->setValue("Settings/AutoLoad", 1);

  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->startFirstProject(QString()));
  const LinkState& s = frame->unit().session().state();
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bOnline; }, 30000)) << "no handshake";
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bProjectObtained && !s.transferActive(); }, 40000))
      << "the automatic get did not finish";

  // F.prj holds only the factory program.
  const QString path = fx.path("F.prj");
  {
    CMorletDoc doc;
    CProgram factory(CProgram::kFactoryNumber);
    factory.m_strDescription = CProgram::kFactoryDescription;
    factory.Initialize();
    doc.InsertProgram(std::move(factory));
    ASSERT_TRUE(SaveProject(doc, path.toStdString()).bOk);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  file.close();
  for (CChildFrame* p : frame->projects()) p->document().SetModifiedFlag(false);
  ASSERT_TRUE(frame->closeProjects());
  ASSERT_TRUE(frame->openProject(path));
  QPointer<CChildFrame> project = frame->activeProject();
  project->sheet()->setCurrentIndex(kSetupPage);
  QTest::keyClicks(project->findChild<QLineEdit*>("IDC_AUTHOR"), "Ana");

  QStringList prompts;
  bool getWaitedForPrompt = false, getWaitedForNewDialog = false, projectKept = false;
  ModalWatcher watcher([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      prompts << box->text();
      EXPECT_EQ(zelvane::testing::UnitsimControl(control, "remote on"), "ok");
      EXPECT_EQ(zelvane::testing::UnitsimControl(control, "program 2"), "ok");
      const UnitSession& session = frame->unit().session();
      EXPECT_TRUE(QTest::qWaitFor([&] { return session.status(0).runningProgram == 2; }, 10000))
          << "the change reached the program";
      getWaitedForPrompt = waitForTicks(*frame, 5) && !s.transferActive();
      projectKept = project && frame->projects().size() == 1;
      box->button(answer)->click();
    } else if (auto* dialog = qobject_cast<CNewProjectDlg*>(modal)) {
      getWaitedForNewDialog = waitForTicks(*frame, 3) && !s.transferActive();
      dialog->reject();
    } else {
      ADD_FAILURE() << "unexpected dialog " << modal->metaObject()->className();
      dismiss(modal);
    }
  });
  frame->action(ID_FILE_NEW)->trigger();
  EXPECT_EQ(prompts, QStringList{"Save changes to F.prj?"}) << "one prompt, no second one from a get";
  EXPECT_TRUE(getWaitedForPrompt);
  EXPECT_TRUE(projectKept);
  EXPECT_TRUE(getWaitedForNewDialog);

  CMorletDoc reread;
  ASSERT_TRUE(OpenProject(reread, path.toStdString()).bOk);
  if (answer == QMessageBox::Yes) {
    EXPECT_EQ(reread.m_strAuthor, "Ana");
  } else {
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved) << "No leaves the file as it was";
    EXPECT_TRUE(reread.m_strAuthor.empty());
  }

  // Once the dialogs are gone the change is followed: the new project holds
  // no program 2, so the unit's whole project is read into a new window.
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.transferActive(); }, 10000)) << "the get never came";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.transferActive(); }, 40000));
  EXPECT_EQ(frame->unit().transfer().outcome(), TransferOutcome::Complete);
  ASSERT_EQ(frame->projects().size(), 1);
  EXPECT_EQ(frame->activeProject()->document().m_programs.size(), 5u);
  for (CChildFrame* p : frame->projects()) p->document().SetModifiedFlag(false);
  EXPECT_TRUE(frame->close());
}

INSTANTIATE_TEST_SUITE_P(BothAnswers, PromptWhileUnitChangesProgram,
                         ::testing::Values(QMessageBox::Yes, QMessageBox::No),
                         [](const auto& info) { return info.param == QMessageBox::Yes ? "Yes" : "No"; });

}  // namespace
