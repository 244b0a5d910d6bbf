/*
 * Takes a report from command-line words to a request the layout can use. ParseReportOptions
 * checks the words alone, CheckReportOutput compares the named files on disk, and
 * PrepareReportRequest needs the opened document to check the program list. A failing step returns
 * false with a text to show, and A4ReportGeometry supplies the page size separately.
 */
#include "reports/ReportCommandLine.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "model/MorletDoc.h"
#include "reports/ProgramList.h"

namespace zelvane {

// Expects a freshly constructed o: it is filled as the words are read, so after a failure it may
// be half set, and a project name already in it would make the first one given count as a second.
// When an option is repeated, the last value wins.
bool ParseReportOptions(const std::vector<std::string>& args, bool requireOutput, ReportOptions& o,
                        std::string& error) {
  if (args.empty()) {
    error = "a report type is needed: summary, project or program";
    return false;
  }
  const std::string& type = args[0];
  if (type == "summary") o.type = ReportType::kSummary;
  else if (type == "project") o.type = ReportType::kProject;
  else if (type == "program") o.type = ReportType::kProgram;
  else {
    error = "unknown report type \"" + type + "\" (summary, project or program)";
    return false;
  }
  bool programsGiven = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--programs" || a == "--date" || a == "--units" || a == "-o") {
      if (!hasValue) {
        error = a + " needs a value";
        return false;
      }
      // Advancing i consumes the value, so it is not examined as an option or project name, even
      // if it begins with a hyphen.
      const std::string& value = args[++i];
      if (a == "--programs") {
        programsGiven = true;
        o.allPrograms = value == "all" || value == "All" || value == "ALL";
        o.programList = o.allPrograms ? std::string() : value;
      } else if (a == "--date") {
        if (!ParseReportDate(value, o.date)) {
          error = "--date takes a date as YYYY-MM-DD, not \"" + value + "\"";
          return false;
        }
        o.dateGiven = true;
      } else if (a == "--units") {
        if (value == "metric") o.units = CMorletDoc::kMetric;
        else if (value == "english") o.units = CMorletDoc::kEnglish;
        else {
          error = "--units takes metric or english";
          return false;
        }
      } else {
        o.output = value;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else if (o.project.empty()) {
      o.project = a;
    } else {
      error = "only one project file can be reported";
      return false;
    }
  }
  // Tested by whether the option was given, not by its value, so even "--programs all" is refused
  // for the other two reports.
  if (programsGiven && o.type != ReportType::kProgram) {
    error = "--programs belongs to the program report";
    return false;
  }
  if (o.project.empty()) {
    error = "the project file is missing";
    return false;
  }
  if (requireOutput && o.output.empty()) {
    error = "-o OUT.pdf is needed";
    return false;
  }
  return true;
}

bool CheckReportOutput(const ReportOptions& options, std::string& error) {
  if (options.output.empty()) return true;
  namespace fs = std::filesystem;
  // equivalent() compares the files themselves, so a link, a hard link or
  // another spelling of the path is caught; an output that does not exist
  // yet cannot be either file.
  for (const std::string& input : {options.project, options.project + ".aux"}) {
    // With an error code, equivalent() does not throw. A missing output or side file makes it
    // return false, which counts as a different file.
    std::error_code ec;
    if (fs::equivalent(fs::path(options.output), fs::path(input), ec)) {
      error = "the output " + options.output + " is the " +
              (input == options.project ? "project file" : "project's side file") +
              " itself; name another file with -o";
      return false;
    }
  }
  return true;
}

ReportDate TodayReportDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The request is cleared first, so nothing from an earlier report remains. Only the program report
// looks at the program list; the others return with programs empty. The units option is not read
// here, as the report bodies take their units from the document.
bool PrepareReportRequest(const CMorletDoc& doc, const std::string& title, const ReportOptions& options,
                          ReportRequest& request, std::string& message) {
  request = {};
  request.type = options.type;
  request.projectTitle = title;
  request.date = options.dateGiven ? options.date : TodayReportDate();
  if (options.type != ReportType::kProgram) return true;
  ReportProgramsChoice choice = ChooseReportPrograms(doc, options.allPrograms, options.programList);
  if (!choice.ok) {
    message = choice.message;
    return false;
  }
  request.programs = std::move(choice.positions);
  return true;
}

// One point is 600 / 72, about 8.33 pixels. The width is 559 points, or 4658 pixels, and the
// height 806 points, or 6717 pixels.
PageGeometry A4ReportGeometry() {
  // A4 is 595 x 842 points to the PDF; 6.35 mm is 18 points. The printable
  // area in whole 600-dpi pixels, rounded as the PDF writer rounds it.
  constexpr double kDotsPerPoint = 600 / 72.0;
  PageGeometry g;
  g.dpi = 600;
  g.width = static_cast<int>(std::lround((595 - 2 * 18) * kDotsPerPoint));
  g.height = static_cast<int>(std::lround((842 - 2 * 18) * kDotsPerPoint));
  return g;
}

}  // namespace zelvane
