/*
 * Turns raw unit status and numbers into display text, using integer arithmetic throughout. State
 * text comes from an ordered chain of tests, and counts are printed first and then grouped as
 * strings.
 */
#include "operation/UnitStateText.h"

#include <cstdio>
#include <cstdlib>

namespace zelvane {

UnitStateDescription DescribeUnitState(const UnitStatus& s, bool pcControl, bool online) {
  if (s.needsFirmware()) return {false, "Needs Firmware Upgrade"};
  if (s.ready() && pcControl && !online) return {false, "Unit is not Online"};
  if (s.ready()) return {true, "Unit is Ready"};
  // From here on the unit is known not to be ready, so the remaining tests only pick the reason.
  if (!online) return {false, "Unit is not Online"};
  if (!(s.statusFlags2 & kFlag2RunPermissive)) return {false, "Lost Run Permissive"};
  if (!(s.statusFlags & kFlagNotEnabledText)) return {false, "Unit is not Enabled"};
  return {false, "Unit is Disabled"};
}

LineSpeedText FormatLineSpeed(int16_t lineSpeed, bool englishUnits, bool projectOpen) {
  if (!projectOpen) return {};
  const bool negative = lineSpeed < 0;
  // Widened before abs, so -32768 has a valid magnitude. The sign is printed separately because -5
  // must show as "-0.5", and -5 / 10 alone would lose it.
  const uint32_t magnitude = static_cast<uint32_t>(std::abs(static_cast<int32_t>(lineSpeed)));
  char text[32];
  if (!englishUnits) {
    std::snprintf(text, sizeof text, "%s%u.%u", negative ? "-" : "", magnitude / 10,
                  magnitude % 10);
    return {text, "m/min"};
  }
  const uint32_t v = magnitude & 0xFFFFu;
  // Computes twice the feet, then adds 1 and halves to round: 100 (10.0 m/min) gives 65, then 66 /
  // 2 = 33.
  const int32_t feet = static_cast<int32_t>((((v * 43003u) >> 16) + 1) >> 1);
  std::snprintf(text, sizeof text, "%d", negative ? -feet : feet);
  return {text, "ft/min"};
}

std::string FormatThousands(const std::string& digits) {
  if (digits.size() <= 3) return digits;
  std::string out;
  // A length divisible by three starts with a full group, which avoids a leading comma.
  const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (std::size_t i = first; i < digits.size(); i += 3) {
    out += ',';
    out.append(digits, i, 3);
  }
  return out;
}

std::string FormatCount(uint32_t count) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", count);
  return FormatThousands(text);
}

}  // namespace zelvane
