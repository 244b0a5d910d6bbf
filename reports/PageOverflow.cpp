#include "reports/PageOverflow.h"

#include <algorithm>
#include <climits>

namespace zelvane {

namespace {

// The top of the first row that reaches below `bottom`, or INT_MAX.
int FirstRowBelow(const ReportPage& page, int bottom, int dpi) {
  int cut = INT_MAX;
  for (const TextItem& t : page.texts)
    if (t.y + FontLineHeight(t.font, dpi) > bottom) cut = std::min(cut, t.y);
  for (const RuleItem& r : page.rules)
    if (r.y > bottom) cut = std::min(cut, r.y);
  return cut;
}

}  // namespace

std::vector<ReportPage> ContinueBelow(ReportPage page, int top, int bottom, int dpi) {
  std::vector<ReportPage> pages;
  for (;;) {
    const int cut = FirstRowBelow(page, bottom, dpi);
    // Nothing below, or one row taller than the whole page: it stays where it
    // is rather than moving from page to page for ever.
    if (cut == INT_MAX || cut <= top) break;
    ReportPage rest;
    rest.number = page.number;
    const int shift = cut - top;
    auto moved = [&](const auto& item) { return item.y >= cut; };
    for (const TextItem& t : page.texts) {
      if (!moved(t)) continue;
      TextItem m = t;
      m.y -= shift;
      m.baseline -= shift;
      rest.texts.push_back(std::move(m));
    }
    for (const RuleItem& r : page.rules) {
      if (!moved(r)) continue;
      RuleItem m = r;
      m.y -= shift;
      rest.rules.push_back(m);
    }
    std::erase_if(page.texts, moved);
    std::erase_if(page.rules, moved);
    pages.push_back(std::move(page));
    page = std::move(rest);
  }
  pages.push_back(std::move(page));
  return pages;
}

}  // namespace zelvane
