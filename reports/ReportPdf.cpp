/*
 * Writes one report as a PDF through a temporary file that replaces the target only on commit. The
 * writer is set up first, the layout is made for the page area it then reports, and the same
 * writer paints the result.
 */
#include "reports/ReportPdf.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "reports/ReportPainter.h"

namespace zelvane {

void SetUpReportPdf(QPdfWriter& writer, const QString& title) {
  writer.setResolution(kReportPdfDpi);
  // 6.35 mm is a quarter of an inch, 150 units at 600 dpi on each side.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
  writer.setTitle(title);
  writer.setCreator("Zelvane");
}

bool WriteReportPdf(const CMorletDoc& doc, const ReportRequest& request, const QString& path, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = QString("%1: %2").arg(path, file.errorString());
    return false;
  }
  std::vector<ReportPage> pages;
  {
    QPdfWriter writer(&file);
    SetUpReportPdf(writer, ReportName(request.type));
    pages = LayoutReport(doc, request, GeometryOf(writer));
    if (pages.empty() || !PaintReportPages(writer, pages)) {
      // The writer is still alive here and goes only on return; cancelling first keeps whatever it
      // wrote from replacing the old file.
      file.cancelWriting();
      if (error) *error = pages.empty() ? QString("The report has no pages.") : QString("%1: the PDF could not be written").arg(path);
      return false;
    }
  }  // the writer finishes the PDF when it goes
  if (!file.commit()) {
    if (error) *error = QString("%1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace zelvane
