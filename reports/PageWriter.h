#pragma once
// Fills one report page from the top down: texts at multiples of u (u = W / 24),
// centred at W / 2 or right-aligned, one row at a time. A row advances y by the
// line height of the tallest face used in it.
#include <string>

#include "reports/ReportPage.h"

namespace zelvane {

class PageWriter {
 public:
  PageWriter(const PageGeometry& geometry, int pageNumber);

  int u() const { return m_u; }
  int y() const { return m_y; }
  int pageNumber() const { return m_page.number; }
  void setY(int y) { m_y = y; }
  const PageGeometry& geometry() const { return m_geometry; }

  // Texts on the current row.
  void column(FontRole font, int units, const std::string& text);
  void halfWidth(FontRole font, const std::string& text);  // left edge at W / 2
  void centred(FontRole font, const std::string& text);
  void rightEdge(FontRole font, int unitsFromRight, const std::string& text);
  // Ends the row; a row without texts does not move.
  void endRow();
  // An empty line of a face: the spacing before a section.
  void blankLine(FontRole font);
  // A horizontal rule from u to W - u at the current y.
  void rule();
  int lineHeight(FontRole font) const { return FontLineHeight(font, m_geometry.dpi); }

  ReportPage take() { return std::move(m_page); }

 private:
  void add(FontRole font, Anchor anchor, int units, int x, const std::string& text);

  PageGeometry m_geometry;
  int m_u;
  int m_y = 0;
  int m_rowHeight = 0;
  int m_rowAscent = 0;
  size_t m_rowStart = 0;  // the first text of the current row
  ReportPage m_page;
};

}  // namespace zelvane
