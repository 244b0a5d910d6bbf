/*
 * Dumps pages as sorted text lines, one for each text or rule, under a line with the page number.
 * Every item is first formatted into a line that carries its y, then the lines are sorted by y and
 * written out.
 */
#include "reports/ReportText.h"

#include <algorithm>
#include <ostream>

namespace zelvane {
namespace {

std::string Where(const TextItem& item) {
  // Only the column and right-edge anchors depend on units, so the other two print a fixed place.
  switch (item.anchor) {
    case Anchor::kColumn: return "col " + std::to_string(item.units) + "u";
    case Anchor::kHalfWidth: return "col W/2";
    case Anchor::kCentre: return "centre W/2";
    case Anchor::kRightEdge: return "right W-" + std::to_string(item.units) + "u";
  }
  return "";
}

// Quotes and backslashes escaped, so every line reads back unambiguously.
std::string Quoted(const std::string& text) {
  // A text such as 5" pipe comes out as "5\" pipe".
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

void WriteReportText(const std::vector<ReportPage>& pages, std::ostream& out) {
  for (const ReportPage& page : pages) {
    out << "page " << page.number << "\n";
    // Top to bottom; on one row left to right as the items were placed.
    struct Line {
      int y;
      int order;
      std::string text;
    };
    std::vector<Line> lines;
    int order = 0;
    for (const TextItem& item : page.texts)
      lines.push_back({item.y, order++,
                       "y=" + std::to_string(item.y) + " " + Where(item) + " " + FontRoleName(item.font) + " " +
                           Quoted(item.text)});
    for (const RuleItem& rule : page.rules)
      lines.push_back({rule.y, order++, "y=" + std::to_string(rule.y) + " rule 1u..W-1u"});
    // The sort has to be stable: items with equal y keep the order they were added in, and rules,
    // added last, follow the texts of their row.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y < b.y; });
    for (const Line& line : lines) out << line.text << "\n";
  }
}

}  // namespace zelvane
