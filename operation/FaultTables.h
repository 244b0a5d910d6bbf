#pragma once
// The program's texts for the unit's 64 warnings and its fault numbers.

#include <cstdint>
#include <string>
#include <vector>

namespace zelvane {

constexpr int kWarningCount = 64;
constexpr int kHighestFaultNumber = 7;

// Text of warning k (1..64); empty outside that range.
const std::string& WarningText(int k);

// Text of fault number n (0..7); numbers outside the table give the text of
// 0, "No Fault Has Been Logged".
const std::string& FaultText(int n);

// Texts of the warnings whose bits are set: 1..32 from the low mask, then
// 33..64 from the high mask.
std::vector<std::string> ActiveWarningTexts(uint32_t warnBitsLo, uint32_t warnBitsHi);

}  // namespace zelvane
