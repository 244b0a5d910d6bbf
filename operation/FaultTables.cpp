/*
 * Maps warning and fault numbers to fixed texts. Warning texts are assembled once, on first use,
 * from two name tables and then handed out by reference; fault texts come straight from a constant
 * array. Both lookups send an out-of-range number to slot 0, so callers need no range check of
 * their own.
 */
#include "operation/FaultTables.h"

#include <array>

namespace zelvane {

namespace {

// Position decides the number: the first name is warning 1, so inserting or removing a line
// renumbers those after it.
const char* const kNamedWarnings[] = {
    "Queue Overflow - Output 1",          // 1
    "Queue Overflow - Output 2",
    "Queue Overflow - Output 3",
    "Queue Overflow - Output 4",
    "Output 1 Forced",                    // 5
    "Output 2 Forced",
    "Output 3 Forced",
    "Output 4 Forced",
    "Short Circuit - Output 1",           // 9
    "Short Circuit - Output 2",
    "Short Circuit - Output 3",
    "Short Circuit - Output 4",
    "Jam Detection - Trigger 1",          // 13
    "Jam Detection - Trigger 2",
    "Configuration Checksum Error",
    "Spare",                              // 16
    "Low Line Velocity",
    "Noisy Encoder",
    "Communications Failure",
    "Processor Overload",                 // 20
    "Low Line Speed",
    "Program Checksum Error",
    "Encoder Malfunctioning",
    "Flash Write Error",
    "Watchdog Timeout",                   // 25
    "Bead Memory Exceeded",
    "Edge To Edge Distance Exceeded",     // 27
};

// Starts at warning 33, the lowest bit of the high mask; 28 to 32 have no names.
const char* const kNamedWarningsHigh[] = {
    "Unknown Trigger Type",               // 33
    "Linespeed Points Identical",
    "Linespeed Points Out Of Order",
    "Maximum Beads Exceeded",
    "Conflict With Runup Curve Limits",
    "Bad Trigger Number",                 // 38
};

// Slot 0 stays empty as the answer for bad numbers. Warning 5 becomes "Warning 5: Output 1
// Forced", while 28 becomes "Warning 28:" and two spaces. The limits 27 and 38 must follow the
// lengths of the name tables.
std::array<std::string, kWarningCount + 1> BuildWarnings() {
  std::array<std::string, kWarningCount + 1> texts;
  for (int k = 1; k <= kWarningCount; ++k) {
    const char* name = nullptr;
    if (k <= 27) name = kNamedWarnings[k - 1];
    if (k >= 33 && k <= 38) name = kNamedWarningsHigh[k - 33];
    // Unnamed warnings keep the two spaces after the colon.
    texts[k] = "Warning " + std::to_string(k) + ":" + (name ? std::string(" ") + name : "  ");
  }
  return texts;
}

const std::array<std::string, kHighestFaultNumber + 1> kFaults = {
    "No Fault Has Been Logged",
    "1:  Lost Run Permissive Input",
    "2:  Failure Occurred During ESS testing",
    "3:  Processor Overload",
    "4:  Error Writing to Flash Memory",
    "5:  Illegal Interrupt Occurred",
    "6:  Application Checksum Error",
    "7:  Configuration Checksum Error",
};

}  // namespace

const std::string& WarningText(int k) {
  // Built on the first call and kept until the program ends, so returned references stay valid.
  static const std::array<std::string, kWarningCount + 1> texts = BuildWarnings();
  return texts[k >= 1 && k <= kWarningCount ? k : 0];
}

const std::string& FaultText(int n) {
  return kFaults[n >= 0 && n <= kHighestFaultNumber ? n : 0];
}

// Bit 0 of each mask is its lowest warning: a low mask of 0x10 with a high mask of 0x1 gives
// warnings 5 and 33, in that order. Two zero masks give an empty list.
std::vector<std::string> ActiveWarningTexts(uint32_t warnBitsLo, uint32_t warnBitsHi) {
  std::vector<std::string> texts;
  for (int bit = 0; bit < 32; ++bit)
    if (warnBitsLo & (1u << bit)) texts.push_back(WarningText(bit + 1));
  for (int bit = 0; bit < 32; ++bit)
    if (warnBitsHi & (1u << bit)) texts.push_back(WarningText(bit + 33));
  return texts;
}

}  // namespace zelvane
