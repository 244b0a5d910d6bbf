#include "reports/ReportPage.h"

#include <cmath>

namespace zelvane {
namespace {

// Vertical metrics of Times New Roman (and of Liberation Serif, which shares
// them) in font units: ascender and descender of a 2048-unit em. Regular and
// bold faces have the same ones.
constexpr double kUnitsPerEm = 2048.0;
constexpr double kAscender = 1825.0;
constexpr double kDescender = 443.0;

}  // namespace

FontSpec FontSpecOf(FontRole role) {
  switch (role) {
    case FontRole::kTitle: return {14, true, false};
    case FontRole::kHeading: return {12, true, true};
    case FontRole::kColumnHeading: return {10, true, true};
    case FontRole::kLabel: return {10, true, false};
    case FontRole::kValue: return {8, false, false};
    case FontRole::kSmall: return {6, false, false};
  }
  return {8, false, false};
}

const char* FontRoleName(FontRole role) {
  switch (role) {
    case FontRole::kTitle: return "title";
    case FontRole::kHeading: return "heading";
    case FontRole::kColumnHeading: return "column";
    case FontRole::kLabel: return "label";
    case FontRole::kValue: return "value";
    case FontRole::kSmall: return "small";
  }
  return "value";
}

int FontEmUnits(FontRole role, int dpi) {
  return static_cast<int>(std::lround(FontSpecOf(role).points * dpi / 72.0));
}

int FontAscent(FontRole role, int dpi) {
  return static_cast<int>(std::lround(FontEmUnits(role, dpi) * kAscender / kUnitsPerEm));
}

int FontLineHeight(FontRole role, int dpi) {
  const int em = FontEmUnits(role, dpi);
  return FontAscent(role, dpi) + static_cast<int>(std::lround(em * kDescender / kUnitsPerEm));
}

}  // namespace zelvane
