#pragma once
// The unit's memory in a file, so a unit remembers its programs, setup,
// fault log and counters between runs. Written whole to a temporary file and
// renamed, so a crash never leaves half a state behind.

#include <string>

#include "simulator/RunningLine.h"
#include "simulator/UnitMemory.h"

namespace unitsim {

// Reads `path` into memory and line counts. A missing file is not an error
// (`existed` false); anything unreadable is, with a message saying what.
bool LoadState(const std::string& path, UnitMemory& memory, RunningLine& line, bool& existed, std::string& error);
bool SaveState(const std::string& path, const UnitMemory& memory, const RunningLine& line, std::string& error);

std::string ToHex(std::span<const uint8_t> bytes);
// False when the text is not exactly 2 * out.size() hexadecimal digits.
bool FromHex(const std::string& text, std::span<uint8_t> out);

}  // namespace unitsim
