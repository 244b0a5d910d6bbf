#pragma once
// The project's own image code as the unit uses it: program images are
// checked by decoding them, and dumped in the companion's JSON form.

#include "simulator/ControlUnit.h"
#include "simulator/JsonDump.h"

namespace unitsim {

ProgramCheck ProgramImageCheck();
ProgramToJson ProgramImageToJson();
SetupToJson SetupListToJson();

}  // namespace unitsim
