#pragma once
// Lays out the three project reports as pages of placed texts, without any
// window or printer: the program prints and previews these pages, exports
// them as PDF, and the companion prints them as text.
#include <string>
#include <vector>

#include "reports/ReportFormat.h"
#include "reports/ReportPage.h"

class CMorletDoc;

namespace zelvane {

enum class ReportType { kSummary = 0, kProject = 1, kProgram = 2 };

// "Project Summary List", "Project Information" or "Program Information".
const char* ReportName(ReportType type);

struct ReportRequest {
  ReportType type = ReportType::kSummary;
  std::string projectTitle;    // the project window's title (the file name), UTF-8
  std::vector<int> programs;   // positions, for the Program Information report
  ReportDate date;             // printed in every footer
};

// One page for the summary and the project report; one page per listed
// position that holds a program for the program report. A page whose rows
// would reach its footer continues on the next (a long note, a small
// printable area); the pages are numbered in order.
std::vector<ReportPage> LayoutReport(const CMorletDoc& doc, const ReportRequest& request,
                                     const PageGeometry& geometry);

// A note as printed: lines of at most 150 characters, each ending at the last
// space within them (the space itself is not printed); a line without a space
// is cut at 150. Line breaks in the note start a new line. Bytes in, bytes out.
std::vector<std::string> BreakNoteLines(const std::string& note);

}  // namespace zelvane
