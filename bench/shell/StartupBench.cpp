// Measures how long the program takes from process start to its first shown
// main window (settings read, bars, link opened, Project1 made) and how much
// memory it holds then. Runs headless unless a display is given.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "shell/MainFrame.h"

namespace {

long residentKb() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

double showFrameMs(QSettings& store) {
  QElapsedTimer clock;
  clock.start();
  zelvane::FrameOptions options;
  options.showSplash = true;
  zelvane::CMainFrame frame(&store, options);
  frame.startFirstProject(QString());
  frame.show();
  (void)QTest::qWaitForWindowExposed(&frame);
  const double ms = clock.nsecsElapsed() / 1e6;
  frame.shutDown();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer processClock;
  processClock.start();
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
  // No serial port is touched: COM1 points at a device that does not exist.
  qputenv("SERIALBRIDGE_COM1", dir.filePath("no-such-port").toLocal8Bit());
  const long rssBefore = residentKb();
  QApplication app(argc, argv);
  QSettings store(dir.filePath("zelvane.ini"), QSettings::IniFormat);
  const double firstMs = showFrameMs(store);
  const double processMs = processClock.nsecsElapsed() / 1e6;
  const long rssAfter = residentKb();
  std::vector<double> again;
  for (int i = 0; i < 5; ++i) again.push_back(showFrameMs(store));
  std::sort(again.begin(), again.end());
  std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("first main window shown: %.1f ms after process start (frame alone %.1f ms)\n", processMs, firstMs);
  std::printf("later main windows (5 runs): median %.1f ms, min %.1f ms, max %.1f ms\n", again[2], again[0], again[4]);
  std::printf("resident memory: %ld KB before Qt, %ld KB with the first main window shown\n", rssBefore, rssAfter);
  return 0;
}
