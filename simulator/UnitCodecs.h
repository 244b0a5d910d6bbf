#pragma once
// The project's own image code as the unit uses it: received program and
// setup images are checked by decoding them with the core's decoder, demo
// programs are built with its encoder, and dumps show programs in the
// companion's JSON form.

#include "simulator/ControlUnit.h"
#include "simulator/JsonDump.h"

namespace unitsim {

ProgramCheck ProgramImageCheck();
ProgramJsonMaker ProgramImageToJson();
SetupToJson SetupListToJson();
JsonText CompanionJsonText();
// A small plausible program for position `number`, encoded by the core.
ListImage DemoProgram(int number);

}  // namespace unitsim
