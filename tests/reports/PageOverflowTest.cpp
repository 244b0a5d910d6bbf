// Reports longer than their page: what would reach the footer goes on, in
// order and whole, on numbered pages of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "ReportTestSupport.h"
#include "reports/ReportLayout.h"

using namespace zelvane;

namespace {

using Placed = std::pair<int, std::string>;  // x, text

struct Laid {
  std::vector<ReportPage> pages;
  std::vector<Placed> body;  // every text but the footers, page by page, top to bottom
};

Laid LayOut(const CMorletDoc& doc, ReportType type, PageGeometry geometry, std::vector<int> programs = {}) {
  ReportRequest request;
  request.type = type;
  request.projectTitle = "line3.prj";
  request.programs = std::move(programs);
  request.date = {2024, 3, 5};
  Laid laid;
  laid.pages = LayoutReport(doc, request, geometry);
  for (const ReportPage& page : laid.pages) {
    std::vector<TextItem> texts;
    for (const TextItem& t : page.texts)
      if (t.font != FontRole::kSmall) texts.push_back(t);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TextItem& a, const TextItem& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    for (const TextItem& t : texts) laid.body.emplace_back(t.x, t.text);
  }
  return laid;
}

// Every text of every page ends above the page's footer, and the footer
// counts the pages.
void ExpectFitsWithFooters(const Laid& laid, const PageGeometry& g) {
  for (size_t i = 0; i < laid.pages.size(); ++i) {
    const ReportPage& page = laid.pages[i];
    EXPECT_EQ(page.number, static_cast<int>(i) + 1);
    int footerY = -1;
    for (const TextItem& t : page.texts)
      if (t.text == "Page " + std::to_string(i + 1)) footerY = t.y;
    ASSERT_GT(footerY, 0) << "page " << i + 1 << " has no footer";
    EXPECT_LE(footerY + FontLineHeight(FontRole::kSmall, g.dpi), g.height);
    for (const TextItem& t : page.texts)
      if (t.font != FontRole::kSmall)
        EXPECT_LT(t.y + FontLineHeight(t.font, g.dpi), footerY) << t.text << " on page " << i + 1;
    for (const RuleItem& r : page.rules) EXPECT_LT(r.y, footerY);
  }
}

CMorletDoc LargestProject() {
  CMorletDoc doc = reporttest::ProjectWithPrograms(49);
  for (CProgram& p : doc.m_programs) {
    p.m_strDescription = std::string(64, 'D');
    auto& beads = p.m_channels[0].m_beads;
    beads.clear();
    for (int b = 0; b < 24; ++b) beads.emplace_back(10.0f + 20 * b, 8.0f);
  }
  return doc;
}

PageGeometry Tall(PageGeometry g) {
  g.height = 1000000;  // a page on which everything fits
  return g;
}

TEST(PageOverflow, TheLargestProjectStaysOnOnePagePerReportOnA4) {
  const CMorletDoc doc = LargestProject();
  const PageGeometry a4 = reporttest::Page();
  EXPECT_EQ(LayOut(doc, ReportType::kSummary, a4).pages.size(), 1u);
  EXPECT_EQ(LayOut(doc, ReportType::kProject, a4).pages.size(), 1u);
  EXPECT_EQ(LayOut(doc, ReportType::kProgram, a4, {1, 49}).pages.size(), 2u);
}

// A note of many short lines, a landscape sheet and half a sheet: the
// rows that do not fit continue on further pages, nothing is lost or
// reordered, and every page has its footer.
TEST(PageOverflow, RowsThatReachTheFooterContinueOnTheNextPage) {
  CMorletDoc doc = LargestProject();
  PageGeometry landscape = reporttest::Page();
  std::swap(landscape.width, landscape.height);
  PageGeometry halfSheet = reporttest::Page();
  halfSheet.height /= 2;
  CMorletDoc noted = doc;
  for (int n = 1; n <= 150; ++n) noted.m_strNotes += "note line " + std::to_string(n) + "\r\n";

  struct Case {
    const char* name;
    const CMorletDoc* doc;
    ReportType type;
    PageGeometry geometry;
    std::vector<int> programs;
    size_t leastPages;
  };
  const Case cases[] = {
      {"summary with a long note", &noted, ReportType::kSummary, reporttest::Page(), {}, 2},
      {"project report with a long note", &noted, ReportType::kProject, reporttest::Page(), {}, 2},
      {"summary, landscape", &doc, ReportType::kSummary, landscape, {}, 2},
      {"project report, landscape", &doc, ReportType::kProject, landscape, {}, 2},
      {"program report, half a sheet", &doc, ReportType::kProgram, halfSheet, {3, 7}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Laid split = LayOut(*c.doc, c.type, c.geometry, c.programs);
    const Laid whole = LayOut(*c.doc, c.type, Tall(c.geometry), c.programs);
    EXPECT_GE(split.pages.size(), c.leastPages);
    EXPECT_EQ(split.body, whole.body);
    ExpectFitsWithFooters(split, c.geometry);
  }
}

}  // namespace
