#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// CliCommand: one subcommand of zelvanectl: its name, its usage line and what runs it.
// run gets the arguments after the command name and returns the exit status; it writes
// results to out and the program's messages to err.
struct CliCommand {
  std::string name;
  std::string usage;
  std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

// Each command group lives in its own file and contributes its commands here.
std::vector<CliCommand> ProjectCommands();  // export, import, show
std::vector<CliCommand> UnitCommands();     // status, get, send, upgrade
std::vector<CliCommand> ReportCommands();   // report
