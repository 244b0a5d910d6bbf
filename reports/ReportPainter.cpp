/*
 * Turns laid-out pages into QPainter calls, from a whole device down to one text item. Items
 * arrive with an anchor point and a baseline, so only centred and right-aligned texts are measured
 * here. The dpi must be the one the pages were laid out for, or faces and positions no longer fit
 * together.
 */
#include "reports/ReportPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

namespace zelvane {
namespace {

constexpr const char* kReportFamily = "Times New Roman";

QFont FontFor(FontRole role, int dpi) {
  const FontSpec spec = FontSpecOf(role);
  QFont font(kReportFamily);
  font.setStyleHint(QFont::Serif);
  // Sized in device pixels to match the layout's arithmetic: 10 pt at 600 dpi gives 83.
  font.setPixelSize(FontEmUnits(role, dpi));
  font.setBold(spec.bold);
  font.setUnderline(spec.underline);
  return font;
}

}  // namespace

void PaintReportPage(QPainter& painter, const ReportPage& page, int dpi) {
  painter.save();
  QPen pen(Qt::black);
  // 4 units at 600 dpi; below 150 dpi the division gives 0, hence the floor of 1.
  pen.setWidth(std::max(1, dpi / 150));
  painter.setPen(pen);
  for (const RuleItem& rule : page.rules) painter.drawLine(rule.x1, rule.y, rule.x2, rule.y);
  for (const TextItem& item : page.texts) {
    const QFont font = FontFor(item.font, dpi);
    painter.setFont(font);
    const QString text = QString::fromUtf8(item.text);
    const int baseline = item.baseline;
    int x = item.x;
    if (item.anchor == Anchor::kCentre || item.anchor == Anchor::kRightEdge) {
      const int width = QFontMetrics(font, painter.device()).horizontalAdvance(text);
      x -= item.anchor == Anchor::kCentre ? width / 2 : width;
    }
    painter.drawText(x, baseline, text);
  }
  painter.restore();
}

PageGeometry GeometryOf(const QPagedPaintDevice& device) {
  PageGeometry g;
  g.width = device.width();
  g.height = device.height();
  g.dpi = device.logicalDpiY();
  return g;
}

bool PaintReportPages(QPagedPaintDevice& device, const std::vector<ReportPage>& pages) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const int dpi = device.logicalDpiY();
  for (size_t i = 0; i < pages.size(); ++i) {
    // begin() has already opened the first page.
    if (i > 0) device.newPage();
    PaintReportPage(painter, pages[i], dpi);
  }
  return painter.end();
}

}  // namespace zelvane
