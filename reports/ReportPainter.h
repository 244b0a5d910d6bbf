#pragma once
// Draws laid-out report pages with a QPainter: on a printer, a PDF writer or
// the print preview. It places what the layout decided and decides nothing.
#include <QString>
#include <vector>

#include "reports/ReportPage.h"

class QPainter;
class QPagedPaintDevice;

namespace zelvane {

// Draws one page; (0, 0) is the top left of the printable area. The faces are
// "Times New Roman" (fontconfig gives Liberation Serif, which has its metrics,
// where Times is absent).
void PaintReportPage(QPainter& painter, const ReportPage& page, int dpi);

// The printable area of a printer or PDF writer, in its logical units.
PageGeometry GeometryOf(const QPagedPaintDevice& device);

// Draws every page, starting a new device page between them; false when the
// painter could not start on the device.
bool PaintReportPages(QPagedPaintDevice& device, const std::vector<ReportPage>& pages);

}  // namespace zelvane
