#pragma once
#include <QString>

namespace zelvane {

// Command line of the program:
//   [--demo] [--demo-screenshot PATH [--demo-shot-of main|comport|transfer]] [project.prj]
struct StartOptions {
  bool demo = false;
  QString demoScreenshot;
  QString demoShotOf = "main";  // main, comport or transfer
  QString projectPath;
  QString error;
};
StartOptions parseCommandLine(const QStringList& args);

// Starts the program: settings store, main frame, first project, main loop.
int runApplication(int argc, char** argv);

}  // namespace zelvane
