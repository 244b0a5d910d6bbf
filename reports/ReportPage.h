#pragma once
// What a report page is before anything draws it: text items and rules placed
// in the printer's logical units. The Qt painter, the PDF export and the
// companion's text dump all read these, so the three can never disagree.
#include <string>
#include <vector>

namespace zelvane {

// The six faces of the reports (Times New Roman metrics).
enum class FontRole {
  kTitle,          // 14 pt bold
  kHeading,        // 12 pt bold underlined: section headings
  kColumnHeading,  // 10 pt bold underlined
  kLabel,          // 10 pt bold
  kValue,          // 8 pt: values and table rows
  kSmall,          // 6 pt: the footer
};

struct FontSpec {
  int points;
  bool bold;
  bool underline;
};
FontSpec FontSpecOf(FontRole role);
const char* FontRoleName(FontRole role);

// Where a text sits horizontally: its left edge at a multiple of u or at
// W / 2, its centre at W / 2, or its right edge at W minus a multiple of u.
enum class Anchor { kColumn, kHalfWidth, kCentre, kRightEdge };

struct TextItem {
  FontRole font = FontRole::kValue;
  Anchor anchor = Anchor::kColumn;
  int units = 0;  // kColumn: x = units * u; kRightEdge: x = W - units * u
  int x = 0;      // the anchor point in printer units
  int y = 0;      // top of the line in printer units
  // Where the text stands: the texts of one row share the baseline of the
  // row's tallest face, so a label and its smaller value line up.
  int baseline = 0;
  std::string text;  // UTF-8
};

struct RuleItem {
  int x1 = 0;
  int x2 = 0;
  int y = 0;
};

struct ReportPage {
  int number = 1;
  std::vector<TextItem> texts;
  std::vector<RuleItem> rules;
};

// The printable area in the printer's logical units and the printer's
// resolution, which turns point sizes into those units.
struct PageGeometry {
  int width = 0;
  int height = 0;
  int dpi = 600;
};

// Em size and line height of a face on a printer of `dpi`: the em is the point
// size in printer units, the line height the font's ascent plus descent.
int FontEmUnits(FontRole role, int dpi);
int FontLineHeight(FontRole role, int dpi);
int FontAscent(FontRole role, int dpi);

}  // namespace zelvane
