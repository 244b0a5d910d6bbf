/*
 * Turns the raw fault log received from the unit into display texts in three steps.
 * ConvertFaultLogList() must run first and once per received list, ReadFaultLogEntry() then picks
 * fields out by byte offset, and DescribeFaultLogEntry() formats them with the texts of the fault
 * tables.
 */
#include "operation/FaultLog.h"

#include <cstdio>
#include <cstring>

#include "exchange/ByteOrder.h"
#include "operation/FaultTables.h"
#include "operation/UnitStateText.h"
#include "model/NumberText.h"

namespace zelvane {

namespace {

// Copies through memcpy because the byte pointer need not be aligned for T.
template <typename T>
T LoadHost(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <typename T>
void StoreHost(uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

std::string Unsigned(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return text;
}

}  // namespace

// The list must hold all ten entries, 640 bytes. On a little-endian host a second call would swap
// the values back.
void ConvertFaultLogList(uint8_t* list) {
  for (int e = 0; e < kFaultLogEntries; ++e) {
    uint8_t* entry = list + e * kFaultLogEntrySize;
    for (int offset : {0, 4, 8, 12}) StoreHost(entry + offset, ReadBigEndian32(entry + offset));
    for (int offset : {36, 38}) StoreHost(entry + offset, ReadBigEndian16(entry + offset));
  }
}

FaultLogEntry ReadFaultLogEntry(const uint8_t* list, int index) {
  FaultLogEntry e;
  if (index < 0 || index >= kFaultLogEntries) return e;
  const uint8_t* entry = list + index * kFaultLogEntrySize;
  e.warnBitsLo = LoadHost<uint32_t>(entry + 0);
  e.warnBitsHi = LoadHost<uint32_t>(entry + 4);
  e.totalSeconds = LoadHost<uint32_t>(entry + 8);
  e.sincePowerUpSeconds = LoadHost<uint32_t>(entry + 12);
  e.sequence = LoadHost<uint16_t>(entry + 36);
  e.lineSpeed = LoadHost<int16_t>(entry + 38);
  // Single bytes have no byte order, so the conversion leaves offsets 40 and 47 alone.
  e.faultNumber = entry[40];
  e.program = entry[47];
  return e;
}

FaultLogView DescribeFaultLogEntry(const FaultLogEntry& entry, int index, bool englishUnits) {
  FaultLogView view;
  view.fault = FaultText(entry.faultNumber);
  char text[64];
  std::snprintf(text, sizeof text, "Fault Log Entry %d of 10", index + 1);
  view.entryLine = text;
  std::snprintf(text, sizeof text, "%d", entry.program);
  view.program = text;
  // Leftover seconds are dropped: 7384 seconds give 2 hours and 3 minutes.
  view.totalHours = Unsigned(entry.totalSeconds / 3600);
  view.totalMinutes = Unsigned((entry.totalSeconds % 3600) / 60);
  view.sinceHours = Unsigned(entry.sincePowerUpSeconds / 3600);
  view.sinceMinutes = Unsigned((entry.sincePowerUpSeconds % 3600) / 60);
  if (englishUnits) {
    view.lineSpeed = FormatLineSpeed(entry.lineSpeed, true).value;
    view.lineSpeedLabel = "ft/min";
  } else {
    // The stored speed counts tenths of m/min, so 125 shows as 12.5.
    view.lineSpeed = FormatFixed(entry.lineSpeed / 10.0, 1);
    view.lineSpeedLabel = "m/min";
  }
  view.warnings = ActiveWarningTexts(entry.warnBitsLo, entry.warnBitsHi);
  view.valuesEnabled = entry.faultNumber != 0;
  return view;
}

}  // namespace zelvane
