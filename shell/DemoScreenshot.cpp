#include "shell/DemoScreenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

#include <QProgressBar>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "connection/ConnectionLogPanel.h"
#include "monitor/CommDiagDlg.h"
#include "monitor/DiagnosticsDlg.h"
#include "monitor/FaultLogDlg.h"
#include "monitor/MonitorDlg.h"
#include "reports/CReportsDlg.h"
#include "reports/ReportPrinting.h"
#include "shell/ChildFrame.h"
#include "shell/EditorScreenshots.h"
#include "shell/SerialPortList.h"
#include "shell/SettingsDialogs.h"
#include "shell/TransferStatusDlg.h"
#include "shell/MainFrame.h"
#include "session/UnitConnection.h"

namespace zelvane {

bool demoReady(CMainFrame& frame) {
  UnitConnection& unit = frame.unit();
  const LinkState& s = unit.session().state();
  return s.m_bOnline && s.m_bProjectObtained && !s.transferActive() &&
         unit.transfer().outcome() == TransferOutcome::Complete && frame.activeProject() != nullptr;
}

namespace {

// The question before a send of fewer programs than the unit holds, with the
// unit's remote enable on (as the demo unit has it): the shot is taken while
// the question is open, then it is answered No, so nothing is sent.
void takeSendQuestionShot(CMainFrame* frame, const QString& path, bool ready) {
  CChildFrame* project = frame->activeProject();
  if (project) {
    auto& programs = project->document().m_programs;
    if (programs.size() > 2) programs.erase(programs.begin() + 2, programs.end());
  }
  auto saved = std::make_shared<bool>(false);
  QTimer::singleShot(800, frame, [path, saved] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QPixmap shot;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && QGuiApplication::platformName() != "offscreen") shot = screen->grabWindow(0);
    if (shot.isNull() && box) shot = box->grab();
    *saved = !shot.isNull() && shot.save(path);
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    if (box) box->reject();
  });
  // Answered No by the shot above; a send that asks nothing shows nothing.
  frame->unit().transfer().SendProjectToUnit();
  if (!ready) std::fprintf(stderr, "zelvane: the demo did not come on line with a project in time\n");
  if (!*saved) std::fprintf(stderr, "zelvane: could not save %s\n", qPrintable(path));
  for (CChildFrame* open : frame->projects()) open->document().SetModifiedFlag(false);
  frame->close();
  QApplication::exit(ready && *saved ? 0 : 1);
}

}  // namespace

void takeDemoScreenshotWhenReady(CMainFrame* frame, const QString& path, const QString& what, int timeoutMs,
                                 std::function<void(const QString&)> unitCommand) {
  auto* poll = new QTimer(frame);
  auto* clock = new QElapsedTimer;
  clock->start();
  auto edited = std::make_shared<bool>(false);
  QObject::connect(poll, &QTimer::timeout, frame, [frame, path, what, timeoutMs, poll, clock, unitCommand, edited] {
    bool ready = demoReady(*frame);
    if (what == "transfer") {
      CTransferStatusDlg* dlg = frame->transferWindow();
      ready = dlg && dlg->isVisible() && dlg->progressBar()->value() >= 2;
    }
    if (what == "unitcopy" && ready) {
      if (!*edited) {
        // An edit made on the PC and not sent, then the unit is switched to
        // that program at its panel (its remote enable is on).
        if (!editProgramForUnitCopyShot(*frame) || !unitCommand) return;
        unitCommand("program 2");
        *edited = true;
        return;
      }
      ready = frame->unit().session().state().m_nRunningProgram == 2 &&
              frame->unit().transfer().unitCopies().differs(&frame->activeProject()->document(), 2);
    }
    if (!ready && clock->elapsed() < timeoutMs) return;
    poll->stop();
    delete clock;
    if (what == "comport") {
      auto* dlg = new CComPortDlg(frame->settings().comPort, frame->settings().portDevice, listSerialDevices(), frame);
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      dlg->show();
    }
    if (what == "monitor" || what == "faultlog" || what == "diagnostics" || what == "comm") {
      frame->toggleMonitor();
      CMonitorDlg* monitor = frame->monitorWindow();
      monitor->move(frame->width() - monitor->width() - 120, 190);
      if (what == "faultlog") {
        const LinkState& s = frame->unit().session().state();
        auto* log = new CFaultLogDlg(s.m_faultLogList, frame->settings().units == 1, monitor);
        log->setAttribute(Qt::WA_DeleteOnClose);
        log->show();
        log->move(monitor->x() - log->width() / 2, monitor->y() + 80);
      }
      // The service windows as their hidden buttons open them (modeless
      // here, so the shot can be taken).
      QDialog* service = nullptr;
      if (what == "diagnostics") service = new CDiagnosticsDlg(frame->unit().session(), monitor);
      if (what == "comm") service = new CCommDiagDlg(frame->unit().session(), monitor);
      if (service) {
        service->setAttribute(Qt::WA_DeleteOnClose);
        service->show();
        service->move(monitor->x() - service->width() / 2, monitor->y() + 40);
      }
    }
    if ((what == "setup" || what == "moresetup") && frame->openProject("samples/demo.prj")) {
      // A project file whose Auto Start differs from the unit's: the Setup
      // page names the unit's setting; More Setup says whose options it shows.
      frame->activeProject()->sheet()->setCurrentIndex(what == "setup" ? kSetupPage : kMoreSetupPage);
    }
    if (what == "sendask") {
      takeSendQuestionShot(frame, path, ready);
      return;
    }
    if (what == "connection") frame->connectionLogPanel()->show();
    if (what == "options") {
      auto* dlg = new COptionsDlg(frame->settings().audibleAlarm, frame->settings().autoLoad, frame);
      dlg->setAnswerPaced(!frame->settings().steadyPace);
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      dlg->show();
    }
    if ((what == "reports" || what == "preview") && frame->activeProject()) {
      CChildFrame* project = frame->activeProject();
      auto* dlg = new CReportsDlg(project->document(), project->document().GetTitle(), frame->reports().printer(),
                                  frame);
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      dlg->typeButton(what == "reports" ? 2 : 1)->click();
      if (what == "reports") {
        dlg->numbersButton()->click();
        dlg->numbersEdit()->setText("1-2,5");
      }
      dlg->show();
      if (what == "preview") QTimer::singleShot(0, dlg->previewButton(), &QPushButton::click);
    }
    // Let the last tick's repaint reach the screen first.
    QTimer::singleShot(600, frame, [frame, path, what, ready] {
      QPixmap shot;
      QScreen* screen = QGuiApplication::primaryScreen();
      if (what == "programs" || what == "pattern" || what == "sheet" || what == "unitcopy") {
        shot = editorScreenshot(frame, what);
      } else if (screen && QGuiApplication::platformName() != "offscreen") {
        shot = screen->grabWindow(0);
      }
      if (shot.isNull()) shot = frame->grab();
      const bool saved = shot.save(path);
      std::printf("%s\n", qPrintable(path));
      if (!ready) std::fprintf(stderr, "zelvane: the demo did not come on line with a project in time\n");
      if (!saved) std::fprintf(stderr, "zelvane: could not save %s\n", qPrintable(path));
      std::fflush(stdout);
      // The demo's project came from the simulated unit: nothing to save.
      for (CChildFrame* project : frame->projects()) project->document().SetModifiedFlag(false);
      frame->close();
      QApplication::exit(ready && saved ? 0 : 1);
    });
  });
  poll->start(200);
}

}  // namespace zelvane
