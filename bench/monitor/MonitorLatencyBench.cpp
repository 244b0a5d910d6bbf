// Measures how soon the Monitor shows a warning raised in the unit, and how
// soon it shows it gone: the program's main window against unitsim on a
// pseudo-terminal at 19200 baud, through the real link library. Each sample
// is timed from unitsim's answer to its control command to the list's
// change. Runs headless unless a display is given.
//
//   build/bin/monitor_latency_bench [samples]

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "monitor/MonitorDlg.h"
#include "operation/FaultTables.h"
#include "shell/MainFrame.h"
#include "shell/UnitCommandBar.h"
#include "session/UnitConnection.h"
#include "tests/shell/UnitsimQProcess.h"

namespace {

bool Listed(const zelvane::CMonitorDlg& monitor, const QString& text) {
  const QListWidget* list = monitor.faultList();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return true;
  return false;
}

void PrintFigures(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-16s median %5.0f ms  90th %5.0f ms  max %5.0f ms  (%zu samples)\n", what, ms[ms.size() / 2],
              ms[ms.size() * 9 / 10], ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
  QApplication app(argc, argv);
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

  const QString link = dir.filePath("unit-link");
  zelvane::testing::Unitsim unit;
  if (!unit.start(link, 1, {"--baud", "19200"})) {
    std::fprintf(stderr, "unitsim did not start (it is built beside this program)\n");
    return 1;
  }

  QSettings store(dir.filePath("zelvane.ini"), QSettings::IniFormat);
  store.setValue("Settings/COM1Device", link);
  store.setValue("Settings/AutoLoad", 0);  // the Monitor alone; no get under way
  zelvane::FrameOptions options;
  options.showSplash = false;
  int rc = 0;
  {
    zelvane::CMainFrame frame(&store, options);
    frame.startFirstProject(QString());
    const auto& state = frame.unit().session().state();
    if (!QTest::qWaitFor([&] { return state.m_bOnline; }, 30000)) {
      std::fprintf(stderr, "the program did not come online\n");
      return 1;
    }
    frame.unitCommandBar()->statusButton()->click();
    const zelvane::CMonitorDlg* monitor = frame.monitorWindow();
    const QString warning = QString::fromStdString(zelvane::WarningText(1));

    std::printf("unitsim at 19200 baud; a warning raised and cleared in the unit, %d times\n", samples);
    std::vector<double> shown, gone;
    for (int i = 0; i < samples && rc == 0; ++i) {
      for (const bool on : {true, false}) {
        if (unit.command(on ? "warning 1 on" : "warning 1 off") != "ok") {
          rc = 1;
          break;
        }
        QElapsedTimer clock;
        clock.start();
        if (!QTest::qWaitFor([&] { return Listed(*monitor, warning) == on; }, 10000)) {
          std::fprintf(stderr, "the Monitor did not follow within 10 s\n");
          rc = 1;
          break;
        }
        (on ? shown : gone).push_back(clock.nsecsElapsed() / 1e6);
        // Start the next change at a different point of the status cycle (800 ms).
        QTest::qWait(113 * (i % 8));
      }
    }
    PrintFigures("warning shown", shown);
    PrintFigures("warning gone", gone);
    frame.shutDown();
  }
  return rc;
}
