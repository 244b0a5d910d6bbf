/*
 * Takes the user from the Reports dialog through the print dialog to painted pages, with one
 * printer object shared by setup, layout and painting. The report is laid out twice: once to offer
 * a page range, and again after the dialog for the pages that are painted.
 */
#include "reports/ReportPrinting.h"

#include <QAbstractPrintDialog>
#include <algorithm>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "reports/CReportsDlg.h"
#include "reports/ReportPainter.h"

namespace zelvane {

ReportPrinting::ReportPrinting() {
  runReportsDialog = [](CReportsDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
  runPrintDialog = [](QPrinter& printer, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pageCount);
    dialog.setFromTo(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
  };
}

// Defined here because the unique_ptr needs the complete QPrinter, which the header only declares.
ReportPrinting::~ReportPrinting() = default;

QPrinter& ReportPrinting::printer() {
  // Later calls return the same object, so settings made in Print Setup still hold when a report
  // is printed.
  if (!m_printer) {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
  }
  return *m_printer;
}

void ReportPrinting::printSetup(QWidget* parent) {
  QPageSetupDialog dialog(&printer(), parent);
  dialog.exec();
}

void ReportPrinting::printReports(QWidget* parent, const CMorletDoc* doc, const std::string& title) {
  if (!doc) {
    QMessageBox::critical(parent, kUnableToPrintTitle, kNoProjectToPrint);
    return;
  }
  CReportsDlg dialog(*doc, title, printer(), parent);
  if (!runReportsDialog(dialog)) return;
  // Read from the dialog after it has run, so a replacement for runReportsDialog has to leave its
  // choices in that same object.
  const ReportRequest request = dialog.request();
  // The page count comes from a layout for this printer's page, so the print
  // dialog offers exactly the pages that will come out.
  std::vector<ReportPage> pages = LayoutReport(*doc, request, GeometryOf(printer()));
  if (pages.empty()) return;
  if (!runPrintDialog(printer(), static_cast<int>(pages.size()), parent)) return;
  pages = LayoutReport(*doc, request, GeometryOf(printer()));  // the printer may have changed
  if (printer().printRange() == QPrinter::PageRange && printer().fromPage() > 0) {
    const int count = static_cast<int>(pages.size());
    // A start past the end becomes count + 1, which leaves the loop empty: with 5 pages, 7 to 9
    // becomes 6 to 5 and nothing is printed.
    const int from = std::clamp(printer().fromPage(), 1, count + 1);
    const int to = std::clamp(printer().toPage() > 0 ? printer().toPage() : count, 0, count);
    std::vector<ReportPage> chosen;
    // Chosen pages keep the numbers they got in the full layout.
    for (int n = from; n <= to; ++n) chosen.push_back(std::move(pages[n - 1]));
    pages = std::move(chosen);
  }
  if (pages.empty()) return;
  if (!PaintReportPages(printer(), pages)) QMessageBox::warning(parent, "Zelvane", kCouldNotStartPrintJob);
}

}  // namespace zelvane
