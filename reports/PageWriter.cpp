/*
 * Places texts and rules on one page by moving a y position downwards. Texts added to a row share
 * its top, while their common baseline is known only once endRow has seen the tallest ascent. The
 * last row therefore needs endRow before take(), which moves the page out and ends the writer's
 * use.
 */
#include "reports/PageWriter.h"

#include <algorithm>

namespace zelvane {

PageWriter::PageWriter(const PageGeometry& geometry, int pageNumber)
    : m_geometry(geometry), m_u(geometry.width / 24) {
  m_page.number = pageNumber;
}

void PageWriter::add(FontRole font, Anchor anchor, int units, int x, const std::string& text) {
  TextItem item;
  item.font = font;
  item.anchor = anchor;
  item.units = units;
  item.x = x;
  item.y = m_y;
  item.text = text;
  m_page.texts.push_back(std::move(item));
  m_rowHeight = std::max(m_rowHeight, lineHeight(font));
  m_rowAscent = std::max(m_rowAscent, FontAscent(font, m_geometry.dpi));
}

void PageWriter::column(FontRole font, int units, const std::string& text) {
  add(font, Anchor::kColumn, units, units * m_u, text);
}

void PageWriter::halfWidth(FontRole font, const std::string& text) {
  add(font, Anchor::kHalfWidth, 0, m_geometry.width / 2, text);
}

void PageWriter::centred(FontRole font, const std::string& text) {
  add(font, Anchor::kCentre, 0, m_geometry.width / 2, text);
}

void PageWriter::rightEdge(FontRole font, int unitsFromRight, const std::string& text) {
  // Measured back from the full width, so that remainder does not shift right-aligned text.
  add(font, Anchor::kRightEdge, unitsFromRight, m_geometry.width - unitsFromRight * m_u, text);
}

void PageWriter::endRow() {
  // Mixed faces line up on the largest ascent in the row.
  for (size_t i = m_rowStart; i < m_page.texts.size(); ++i) m_page.texts[i].baseline = m_y + m_rowAscent;
  m_rowStart = m_page.texts.size();
  m_y += m_rowHeight;
  m_rowHeight = 0;
  m_rowAscent = 0;
}

void PageWriter::blankLine(FontRole font) {
  // Closes any open row first, so the space falls below it.
  endRow();
  m_y += lineHeight(font);
}

void PageWriter::rule() {
  endRow();
  // A little air on both sides, so the rule touches neither row.
  const int gap = lineHeight(FontRole::kValue) / 4;
  m_y += gap;
  m_page.rules.push_back({m_u, m_geometry.width - m_u, m_y});
  m_y += gap;
}

}  // namespace zelvane
