#pragma once
// One entry of the unit's fault log (ten entries of 64 bytes) and what the
// Fault Log window shows of it.

#include <cstdint>
#include <string>
#include <vector>

namespace zelvane {

constexpr int kFaultLogEntries = 10;
constexpr int kFaultLogEntrySize = 64;

struct FaultLogEntry {
  uint32_t warnBitsLo = 0;
  uint32_t warnBitsHi = 0;
  uint32_t totalSeconds = 0;
  uint32_t sincePowerUpSeconds = 0;
  uint16_t sequence = 0;
  int16_t lineSpeed = 0;
  uint8_t faultNumber = 0;
  uint8_t program = 0;
};

// Converts the received list in place to host order, entry by entry: the four
// double words at 0, 4, 8, 12 and the words at 36 and 38.
void ConvertFaultLogList(uint8_t* list);

// Entry 0..9 of a list already in host order (entries outside give an empty
// entry).
FaultLogEntry ReadFaultLogEntry(const uint8_t* hostOrderList, int index);

// The Fault Log window's fields for one entry.
struct FaultLogView {
  std::string fault;          // table text; "No Fault Has Been Logged" above 7
  std::string entryLine;      // "Fault Log Entry %d of 10"
  std::string program;
  std::string totalHours, totalMinutes;
  std::string sinceHours, sinceMinutes;
  std::string lineSpeed;
  std::string lineSpeedLabel;
  std::vector<std::string> warnings;
  bool valuesEnabled = false;  // off for an empty entry
};
FaultLogView DescribeFaultLogEntry(const FaultLogEntry& entry, int index, bool englishUnits);

// "Next >>" and "<< Back" step through the ten entries in a ring.
inline int NextFaultLogEntry(int index) { return index >= 9 ? 0 : index + 1; }
inline int PreviousFaultLogEntry(int index) { return index <= 0 ? 9 : index - 1; }

}  // namespace zelvane
