#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "model/MorletDoc.h"

// The JSON form of a project, shared by zelvanectl's export/import and by tools that dump
// programs (the simulated unit). Keys and nesting are an interface: other tools read them.
//
// Floats are the model's 32-bit values written as the shortest decimal that reads back as
// the same float; NaN and infinities, which JSON numbers cannot hold, are the strings "nan"
// (the canonical quiet NaN), "nan:0xFFC00000" (any other NaN, with its bits), "inf" and
// "-inf". Texts are UTF-8 in JSON and Windows-1252 bytes in the model.

using ProjectJsonValue = nlohmann::ordered_json;

ProjectJsonValue ProjectToJson(const CMorletDoc& doc);
ProjectJsonValue ProgramToJson(const CProgram& program);
ProjectJsonValue GunCompToJson(const CGunComp& gun);

// Result of reading JSON into the model: ok, or a message that names the offending field
// (for instance "programs[2].channels[1].trigger: must be 1 or 2").
struct JsonReadResult {
  bool bOk = true;
  std::string message;
};

// Fills doc's project fields (units, path and flags stay as they are). Refuses anything that
// the project file could not hold or the model does not allow: missing keys, wrong types,
// values out of their field's range, characters outside Windows-1252, programs out of
// ascending number order or numbered twice or below 0, other than 4 guns,
// 4 channels, 2 triggers and 2 run-ups, more than 24 beads or 50 programs, more than 5
// points, a trigger source other than 1 or 2, a bead type above 4. On failure doc is
// unchanged.
JsonReadResult ProjectFromJson(const nlohmann::json& json, CMorletDoc& doc);
JsonReadResult ProgramFromJson(const nlohmann::json& json, CProgram& program);
JsonReadResult GunCompFromJson(const nlohmann::json& json, CGunComp& gun);

// The JSON value of a float: a number holding exactly the float's value, or one of the
// strings above.
ProjectJsonValue FloatToJson(float value);

// The float a JSON number stands for: the float whose shortest text reads as this double
// (exactly the value that was written), else the nearest float. |value| must be below
// 3.4028235677973366e38.
float FloatFromJsonNumber(double value);

// The JSON text of a value: like nlohmann's dump, except that every non-integer number is
// written as the shortest decimal that reads back as the same 32-bit float (nlohmann's own
// writer gives the shortest text of a double, which for a float is often longer). Use this,
// not dump(), to write project JSON. indent < 0 gives one line.
std::string DumpProjectJson(const ProjectJsonValue& value, int indent = 2);
