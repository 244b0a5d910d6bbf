// zelvanectl: the headless companion of Zelvane for scripts, version control of line
// configurations and service laptops without a desktop.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommand.h"

namespace {

std::vector<CliCommand> AllCommands() {
  std::vector<CliCommand> commands;
  for (auto group : {ProjectCommands, UnitCommands, ReportCommands}) {
    for (CliCommand& command : group()) commands.push_back(std::move(command));
  }
  return commands;
}

void PrintUsage(const std::vector<CliCommand>& commands, std::ostream& out) {
  out << "usage: zelvanectl COMMAND [ARGS]\n\ncommands:\n";
  for (const CliCommand& command : commands) out << "  " << command.usage << "\n";
  out << "\nThe unit commands also take --steady-pace: the transfer steps once per 200 ms\n"
         "instead of as soon as the unit has answered, for a unit that needs the time.\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<CliCommand> commands = AllCommands();
  if (argc < 2) {
    PrintUsage(commands, std::cerr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(commands, std::cout);
    return 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const CliCommand& command : commands) {
    if (command.name != name) continue;
    try {
      const int status = command.run(args, std::cout, std::cerr);
      // What is still buffered is written now, so that a full disk or a closed
      // pipe is an error rather than an output silently cut short.
      if (!std::cout.flush() && status == 0) {
        std::cerr << "zelvanectl " << name << ": the output could not be written\n";
        return 1;
      }
      return status;
    } catch (const std::exception& error) {
      std::cerr << "zelvanectl " << name << ": " << error.what() << "\n";
      return 1;
    }
  }
  std::cerr << "zelvanectl: unknown command \"" << name << "\"\n";
  PrintUsage(commands, std::cerr);
  return 2;
}
