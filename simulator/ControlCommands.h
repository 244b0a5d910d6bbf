#pragma once
// The text commands that tests and demos use to steer the simulated unit
// (line speed, faults, warnings, answer codes, line trouble, dumps). One
// command per line; every command gets exactly one line back: "ok", a JSON
// document, or "error: " and the reason.

#include <functional>
#include <string>

#include "simulator/JsonDump.h"
#include "simulator/LineFaults.h"

namespace unitsim {

struct ControlTargets {
  DumpSources dump;
  LineFaults* faults = nullptr;
  // Saves the state file now; returns an error text or empty.
  std::function<std::string()> save;
  std::function<void()> quit;
};

class ControlCommands {
 public:
  explicit ControlCommands(ControlTargets targets) : t_(std::move(targets)) {}
  std::string execute(const std::string& line, Millis now);
  // The command list for --help and "help".
  static std::string Help();

 private:
  ControlTargets t_;
};

}  // namespace unitsim
