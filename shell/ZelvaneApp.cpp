/*
 * Reads the command line and runs the program from start to exit status. A report command is
 * handled first and returns without a main window. Otherwise the options are parsed, a demo unit
 * is started if asked for, the main frame opens its first project, and the event loop runs until
 * exit. The demo unit must be started before the frame, which gets its device path, and is stopped
 * after the loop.
 */
#include "shell/ZelvaneApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <cstdio>
#include <memory>

#include "reports/HeadlessReport.h"
#include "shell/AppSettings.h"
#include "shell/DemoScreenshot.h"
#include "shell/DemoUnit.h"
#include "shell/MainFrame.h"
#include "shell/SignalExit.h"

namespace zelvane {

// Parsing starts at 1 to skip the program name and stops at the first error. The caller must check
// error first, as the fields read before it keep their values.
StartOptions parseCommandLine(const QStringList& args) {
  StartOptions o;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--demo") {
      o.demo = true;
    } else if (a == "--demo-screenshot") {
      // The check comes before ++i below, which takes the next argument as the file name and keeps
      // the loop from reading it again as a project.
      if (i + 1 >= args.size()) {
        o.error = "--demo-screenshot needs a file name";
        break;
      }
      // A screenshot is taken of a demo, so this option turns the demo on by itself.
      o.demo = true;
      o.demoScreenshot = args[++i];
    } else if (a == "--demo-shot-of") {
      // A missing value becomes an empty string, which matches no name below and so ends in the
      // same error as a wrong one.
      const QString what = i + 1 < args.size() ? args[++i] : QString();
      if (what != "main" && what != "comport" && what != "transfer" && what != "options" && what != "programs" &&
          what != "pattern" && what != "sheet" && what != "unitcopy" && what != "monitor" && what != "faultlog" && what != "diagnostics" && what != "comm" &&
          what != "connection" &&
          what != "reports" && what != "preview" && what != "setup" && what != "moresetup" && what != "sendask") {
        o.error = "--demo-shot-of takes main, comport, transfer, options, programs, pattern, sheet, unitcopy, monitor, faultlog, diagnostics, comm, connection, reports, preview, setup, moresetup or sendask";
        break;
      }
      // This sets neither demo nor demoScreenshot, so on its own it starts no demo and takes no
      // picture.
      o.demoShotOf = what;
    } else if (a.startsWith("--")) {
      o.error = QString("unknown option %1").arg(a);
      break;
    } else if (o.projectPath.isEmpty()) {
      o.projectPath = a;
    } else {
      o.error = "only one project file can be opened at start";
      break;
    }
  }
  return o;
}

int runApplication(int argc, char** argv) {
  // This has to come before the QApplication below, so that a report run returns without creating
  // it. The callback supplies the units from the stored settings.
  if (IsReportCommandLine(argc, argv)) {
    return RunHeadlessReport(argc, argv, [] {
      std::unique_ptr<QSettings> store(openSettingsStore());
      return readSettings(*store).units;
    });
  }
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Ostrand Applications");
  QApplication::setApplicationName("Zelvane");
  // QApplication has by now removed the options it handles itself, such as -platform, so the
  // parser does not meet them.
  const StartOptions options = parseCommandLine(QApplication::arguments());
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "zelvane: %s\nusage: zelvane [--demo] [--demo-screenshot PATH [--demo-shot-of main|comport|transfer|options|programs|pattern|sheet|unitcopy|monitor|faultlog|diagnostics|comm|connection|reports|preview|setup|moresetup|sendask]] [project.prj]\n       zelvane --report summary|project|program [--programs all|LIST] [--date YYYY-MM-DD] [--units metric|english] -o OUT.pdf PROJECT.prj\n",
                 qPrintable(options.error));
    // Status 2 stands for a wrong command line; a demo or first project that fails to start gives
    // 1.
    return 2;
  }
  FrameOptions frameOptions;
  frameOptions.demo = options.demo;
  // Declared outside the if because it must outlive the event loop: the screenshot callback holds
  // a reference to it, and it is stopped after the loop.
  DemoUnit demoUnit;
  if (options.demo) {
    QString error;
    if (!demoUnit.start(DemoUnit::unitsimBesideProgram(), 5, &error)) {
      std::fprintf(stderr, "zelvane: %s\n", qPrintable(error));
      return 1;
    }
    frameOptions.demoDevice = demoUnit.linkPath();
    if (options.demoShotOf == "monitor" || options.demoShotOf == "faultlog") {
      // Something for the live windows to show: a moving line, two warnings
      // and a logged fault, there before the automatic get reads the log.
      for (const char* line : {"speed 42.5", "warning 1 on", "warning 34 on", "fault 3"}) demoUnit.command(line);
    }
    if (!options.demoScreenshot.isEmpty()) frameOptions.showSplash = false;
  }
  auto* frame = new CMainFrame(nullptr, frameOptions);
  // The frame deletes itself when it is closed, so only the failure path below, where it has not
  // been closed, deletes it by hand.
  frame->setAttribute(Qt::WA_DeleteOnClose);
  if (!frame->startFirstProject(options.projectPath)) {
    delete frame;
    return 1;
  }
  // Without a window manager (a virtual display) maximising does nothing;
  // the screen's size does the same there.
  if (QScreen* screen = QGuiApplication::primaryScreen()) frame->setGeometry(screen->availableGeometry());
  frame->showMaximized();
  // The parser sets demo along with the screenshot path, so the demo unit is running whenever this
  // callback is handed over.
  if (!options.demoScreenshot.isEmpty())
    takeDemoScreenshotWhenReady(frame, options.demoScreenshot, options.demoShotOf, 90000,
                                [&demoUnit](const QString& line) { demoUnit.command(line); });
  // A demo ended by SIGTERM, SIGINT or SIGHUP stops its unitsim and removes its
  // folder below, as when its window is closed.
  std::unique_ptr<SignalExit> signalExit;
  // Without a demo the signals keep the actions they had.
  if (options.demo) signalExit = std::make_unique<SignalExit>();
  // A signal caught by SignalExit ends the loop with 128 plus its number, so SIGTERM (15) makes rc
  // 143; the demo unit is still stopped before that is returned.
  const int rc = QApplication::exec();
  demoUnit.stop();
  return rc;
}

}  // namespace zelvane
