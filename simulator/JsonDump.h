#pragma once
// What the unit holds, as JSON for tests and demos: its programs (with the
// companion's JSON form of each decoded program when a decoder is given),
// its setup, its fault log and its live state.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "simulator/ControlUnit.h"
#include "simulator/LineFaults.h"
#include "simulator/LineStation.h"
#include "simulator/OperatorPanel.h"

namespace unitsim {

// Turns a program image into the companion's JSON of that program; returns
// null when it cannot be decoded.
using ProgramJsonMaker = std::function<nlohmann::ordered_json(const ListImage&)>;
using SetupToJson = std::function<nlohmann::ordered_json(const ListImage&)>;

// One line of JSON text for a value (the companion writes floats exactly).
using JsonText = std::function<std::string(const nlohmann::ordered_json&)>;

struct DumpSources {
  ControlUnit* unit = nullptr;
  OperatorPanel* panel = nullptr;
  const LineStation* station = nullptr;
  ProgramJsonMaker programJson;
  SetupToJson setupJson;
  JsonText text;
  const LineFaults* faults = nullptr;  // the trouble injected so far
};

nlohmann::ordered_json DumpPrograms(const DumpSources& s);
nlohmann::ordered_json DumpSetup(const DumpSources& s);
nlohmann::ordered_json DumpFaultLog(const DumpSources& s);
nlohmann::ordered_json DumpStatus(const DumpSources& s, Millis now);
// The installed control-unit firmware as runs of consecutive addresses.
nlohmann::ordered_json DumpFirmware(const DumpSources& s);

}  // namespace unitsim
