#pragma once
// Print Reports and Print Setup: the Reports dialog, the print dialog and the
// printing of the chosen report on the printer set up for the program.
#include <QString>
#include <functional>
#include <memory>
#include <string>

class CMorletDoc;
class QPrinter;
class QWidget;

namespace zelvane {

class CReportsDlg;

inline constexpr const char* kUnableToPrintTitle = "Unable to Print";
inline constexpr const char* kNoProjectToPrint =
    "There is no project open.  Please open desired project and then select print.";
inline constexpr const char* kCouldNotStartPrintJob = "Could not start print job.";

class ReportPrinting {
 public:
  ReportPrinting();
  ~ReportPrinting();

  // The printer the reports go to, made when first needed (asking the
  // system for its printers takes a moment).
  QPrinter& printer();

  // Print Setup: the page setup of the printer the reports go to.
  void printSetup(QWidget* parent);

  // Print Reports for the active project (none: the refusal). doc and title
  // are the project and its window's title.
  void printReports(QWidget* parent, const CMorletDoc* doc, const std::string& title);

  // Seams for tests: run the Reports dialog and the print dialog. By default
  // they are shown modally; each returns whether to go on.
  std::function<bool(CReportsDlg&)> runReportsDialog;
  std::function<bool(QPrinter&, int pageCount, QWidget* parent)> runPrintDialog;

 private:
  std::unique_ptr<QPrinter> m_printer;
};

}  // namespace zelvane
