#pragma once
// Runs the simulated unit on a real line: the master's send/answer cycle
// with its time-outs, injected line trouble, and the control commands that
// arrive on stdin and on a local socket meanwhile. One thread, one poll().

#include <functional>
#include <map>
#include <string>

#include "simulator/ControlCommands.h"
#include "simulator/LineFaults.h"
#include "simulator/LineStation.h"
#include "simulator/SerialLine.h"

namespace unitsim {

class UnitRunner {
 public:
  UnitRunner(SerialLine& line, LineStation& station, LineFaults& faults, ControlCommands& commands);
  ~UnitRunner();

  void readStdin(bool on) { stdinOpen_ = on; }
  // Listens for control clients on a unix socket at `path`.
  bool listen(const std::string& path, std::string& error);
  void setTrace(int level) { trace_ = level; }
  // Pause after an idle exchange, so an idle line does not spin.
  void setIdlePause(Millis ms) { idlePause_ = ms; }

  // Runs until stop() or a signal asks it to end.
  void run();
  void stop() { stopping_ = true; }
  Millis now() const;

  // Installs the SIGTERM/SIGINT handlers that end run().
  static bool InstallSignalHandlers(std::string& error);

 private:
  // Waits up to `ms` while serving control input; true when the line has input.
  bool wait(Millis ms, bool watchLine);
  void serveControl(int fd, bool isStdin);
  void acceptClient();
  void trace(const char* direction, const std::string& frame);
  // Drops the complete answers waiting (all, or all but the newest),
  // counting them as late.
  void dropLateAnswers(bool keepNewest);

  SerialLine& line_;
  LineStation& station_;
  LineFaults& faults_;
  ControlCommands& commands_;
  FrameReader reader_;
  bool stdinOpen_ = false;
  int listenFd_ = -1;
  std::string socketPath_;
  std::map<int, std::string> clients_;  // fd -> partial line
  std::string stdinBuffer_;
  int trace_ = 0;
  Millis idlePause_ = 20;
  bool stopping_ = false;
};

}  // namespace unitsim
