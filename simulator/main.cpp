// unitsim: a simulated unit on a serial line, for tests, demos and training.
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <csignal>
#include <iostream>

#include "simulator/ControlCommands.h"
#include "simulator/ControlUnit.h"
#include "simulator/LineFaults.h"
#include "simulator/LineStation.h"
#include "simulator/OperatorPanel.h"
#include "simulator/Options.h"
#include "simulator/SerialLine.h"
#include "simulator/StateFile.h"
#include "simulator/UnitCodecs.h"
#include "simulator/UnitRunner.h"

using namespace unitsim;

namespace {

// --parent: the program that started unitsim (the demo) ends it by ending,
// however that happens (a crash, a kill). The kernel sends SIGTERM when the
// parent goes, which ends the run cleanly; a parent that went before this was
// in place shows as another parent id.
bool EndWithParent(long parent, std::string& error) {
#ifdef __linux__
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) {
    error = "--parent: cannot follow the parent process";
    return false;
  }
  if (getppid() != pid_t(parent)) {
    error = "--parent " + std::to_string(parent) + ": that process is not (or no longer) unitsim's parent";
    return false;
  }
  return true;
#else
  error = "--parent " + std::to_string(parent) + ": only on Linux";
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::cerr << "unitsim: " << error << "\n(unitsim --help lists the options)\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  // Started with stdin closed: keep descriptor 0 from being handed to a socket.
  if (fcntl(STDIN_FILENO, F_GETFD) < 0) open("/dev/null", O_RDONLY);
  // Before anything is made that an end must clean up (the link): a SIGTERM
  // from now on waits in the signal pipe and ends the run as soon as it starts.
  if (!UnitRunner::InstallSignalHandlers(error) || (options.parentPid > 0 && !EndWithParent(options.parentPid, error))) {
    std::cerr << "unitsim: " << error << "\n";
    return 1;
  }

  UnitMemory memory;
  RunningLine line;
  if (!options.statePath.empty()) {
    bool existed = false;
    if (!LoadState(options.statePath, memory, line, existed, error)) {
      std::cerr << "unitsim: cannot use the state file: " << error << "\n";
      return 2;
    }
  }
  if (options.programs >= 0) {
    memory.clearPrograms();
    for (int n = 1; n <= options.programs; ++n) memory.storeProgram(n, DemoProgram(n));
  }

  ControlUnit unit(memory, line, uint8_t(serialbridge::kUnitStation + options.unit));
  OperatorPanel panel;
  LineStation station;
  station.addMember(&unit);
  station.addMember(&panel);
  unit.setLineCounters(&station.counters());
  unit.setProgramCheck(ProgramImageCheck());
  const auto events = [&](const std::string& text) {
    if (options.verbose > 0 || text.rfind("refused", 0) == 0) std::cerr << "unitsim: " << text << "\n";
  };
  unit.setEventSink(events);
  panel.setEventSink(events);

  std::unique_ptr<SerialLine> serial =
      options.device.empty() ? SerialLine::CreatePty(options.ptyLink, error)
                             : SerialLine::OpenDevice(options.device, options.baud ? options.baud : 19200, error);
  if (!serial) {
    std::cerr << "unitsim: " << error << "\n";
    return 1;
  }
  serial->setPacing(options.baud);

  LineFaults faults(options.seed);
  UnitRunner* runnerPtr = nullptr;
  const auto save = [&]() -> std::string {
    std::string e;
    if (!SaveState(options.statePath, memory, line, e)) return e;
    return {};
  };
  ControlTargets targets;
  targets.dump = DumpSources{&unit, &panel, &station, ProgramImageToJson(), SetupListToJson(), CompanionJsonText(), &faults};
  targets.faults = &faults;
  if (!options.statePath.empty()) targets.save = save;
  targets.quit = [&] {
    if (runnerPtr) runnerPtr->stop();
  };
  ControlCommands commands(targets);
  UnitRunner runner(*serial, station, faults, commands);
  runnerPtr = &runner;
  runner.readStdin(options.readStdin);
  runner.setTrace(options.verbose);
  if (!options.controlPath.empty() && !runner.listen(options.controlPath, error)) {
    std::cerr << "unitsim: " << error << "\n";
    return 1;
  }

  std::cerr << "unitsim: unit " << options.unit << " on " << serial->deviceName();
  if (!options.ptyLink.empty()) std::cerr << " (" << options.ptyLink << ")";
  if (!options.controlPath.empty()) std::cerr << ", control " << options.controlPath;
  std::cerr << "; " << memory.programCount() << " programs" << std::endl;

  runner.run();

  int status = 0;
  if (!options.statePath.empty()) {
    if (const std::string e = save(); !e.empty()) {
      std::cerr << "unitsim: state not saved: " << e << "\n";
      status = 1;
    }
  }
  return status;
}
