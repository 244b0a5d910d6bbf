#pragma once
// Texts the windows show for the selected unit: its state, line speed and
// product counts.

#include <cstdint>
#include <string>

#include "exchange/UnitStatus.h"

namespace zelvane {

struct UnitStateDescription {
  bool readyLamp = false;  // ready lamp lit, else the not-ready lamp
  std::string text;
};

// Lamp and state text of a unit, first matching rule wins.
UnitStateDescription DescribeUnitState(const UnitStatus& status, bool pcControl, bool online);

struct LineSpeedText {
  std::string value;  // empty with no project open
  std::string label;  // "m/min" or "ft/min"; empty with no project open
};

// Line speed (0.1 m/min) as the Monitor shows it: m/min with one decimal for
// metric projects, whole ft/min for English ones.
LineSpeedText FormatLineSpeed(int16_t lineSpeed, bool englishUnits, bool projectOpen = true);

// Inserts "," between groups of three digits, counted from the right
// (1234567 gives 1,234,567).
std::string FormatThousands(const std::string& digits);

// A count printed with "%u" and grouped.
std::string FormatCount(uint32_t count);

}  // namespace zelvane
