#pragma once
// The report options both command lines share (zelvane --report, zelvanectl report):
//   summary|project|program [--programs all|LIST] [--date YYYY-MM-DD]
//   [--units metric|english] -o OUT PROJECT.prj
#include <string>
#include <vector>

#include "reports/ReportLayout.h"

class CMorletDoc;

namespace zelvane {

struct ReportOptions {
  ReportType type = ReportType::kSummary;
  bool allPrograms = true;
  std::string programList;
  bool dateGiven = false;
  ReportDate date;
  int units = -1;  // -1: the caller's default
  std::string output;
  std::string project;
};

inline constexpr const char* kReportOptionsUsage =
    "summary|project|program [--programs all|LIST] [--date YYYY-MM-DD] [--units metric|english] "
    "-o OUT PROJECT.prj";

// args start at the report type. False with *error set on a usage error.
// requireOutput: whether -o must be given.
bool ParseReportOptions(const std::vector<std::string>& args, bool requireOutput, ReportOptions& options,
                        std::string& error);

// False, with the message, when the output named by -o is the project file
// or its side file (after resolving links): the report would replace the
// project it was made from.
bool CheckReportOutput(const ReportOptions& options, std::string& error);

// Today's date on this computer.
ReportDate TodayReportDate();

// The request for an opened project: its title, the date and the programs.
// False with the message to show when the program list cannot be used.
bool PrepareReportRequest(const CMorletDoc& doc, const std::string& title, const ReportOptions& options,
                          ReportRequest& request, std::string& message);

// The printable area of an A4 portrait PDF page at the report's resolution
// (600 dpi) inside a 6.35 mm unprintable border, as the PDF export uses it.
PageGeometry A4ReportGeometry();

}  // namespace zelvane
