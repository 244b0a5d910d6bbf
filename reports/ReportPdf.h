#pragma once
// A report as an A4 portrait PDF file, written completely or not at all.
#include <QString>

#include "reports/ReportLayout.h"

class CMorletDoc;
class QPdfWriter;

namespace zelvane {

// The resolution of the PDF's logical units: a common laser printer's, so the
// report keeps the proportions it has on paper.
inline constexpr int kReportPdfDpi = 600;

// Sets up a writer as the reports use it: A4 portrait, the report's resolution
// and the unprintable border of a usual office printer.
void SetUpReportPdf(QPdfWriter& writer, const QString& title);

// Lays the report out for the PDF page and writes it to path. The file is
// written beside its final name and moved into place only when complete; on
// failure the old file (if any) is untouched and *error says why.
bool WriteReportPdf(const CMorletDoc& doc, const ReportRequest& request, const QString& path, QString* error);

}  // namespace zelvane
