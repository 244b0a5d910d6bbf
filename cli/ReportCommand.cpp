// zelvanectl report: the pages of a project report as plain text, for diffing
// line documentation in version control.
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/CliCommand.h"
#include "model/MorletDoc.h"
#include "model/ProjectLifecycle.h"
#include "reports/ReportCommandLine.h"
#include "reports/ReportText.h"

namespace {

const std::string kReportUsage =
    std::string("report ") + zelvane::kReportOptionsUsage +
    "\n      (-o optional: text on stdout). One line a page (\"page N\"), then one line an\n"
    "      item, top to bottom: y=<top in printer units> <where> <face> \"<text>\", where\n"
    "      is \"col Nu\" (left edge at N times u = W/24), \"col W/2\", \"centre W/2\" or\n"
    "      \"right W-Nu\" (right edge); rules read \"y=<y> rule 1u..W-1u\". The page is the\n"
    "      PDF's (A4 at 600 dpi); --units defaults to metric.";

// Returns 2 for bad options or an unusable output, 1 when opening, preparing or writing fails, and
// 0 when the report is out.
int Report(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  zelvane::ReportOptions options;
  std::string error;
  if (!zelvane::ParseReportOptions(args, false, options, error)) {
    err << "zelvanectl report: " << error << "\nusage: zelvanectl report " << zelvane::kReportOptionsUsage << "\n";
    return 2;
  }
  // Checked before the project is opened, so a bad output target ends the command before any
  // layout work.
  if (!zelvane::CheckReportOutput(options, error)) {
    err << "zelvanectl report: " << error << "\n";
    return 2;
  }
  // A negative units value means that none was chosen, and metric is used.
  CMorletDoc doc(static_cast<uint16_t>(options.units >= 0 ? options.units : CMorletDoc::kMetric));
  const ProjectResult opened = OpenProject(doc, options.project);
  // Messages are printed before the result is tested, so those of a successful opening are shown
  // too.
  for (const ProjectMessage& message : opened.messages) err << message.text << "\n";
  if (!opened.bOk) return 1;
  zelvane::ReportRequest request;
  if (!zelvane::PrepareReportRequest(doc, doc.GetTitle(), options, request, error)) {
    err << error << "\n";
    return 1;
  }
  const auto pages = zelvane::LayoutReport(doc, request, zelvane::A4ReportGeometry());
  if (options.output.empty()) {
    zelvane::WriteReportText(pages, out);
    // Text may still sit in the stream's buffer here; main flushes it and turns a failure into
    // status 1.
    return out.good() ? 0 : 1;
  }
  // Complete text first, then one write: a failed report leaves no file behind.
  std::ostringstream text;
  zelvane::WriteReportText(pages, text);
  // The text goes to a neighbouring name first. The requested name is touched by the rename alone,
  // so an interrupted write leaves no half report under it.
  const std::string temporary = options.output + ".tmp";
  {
    // Binary mode keeps the line ends as "\n" on every platform, which keeps diffs quiet. The
    // enclosing block closes the file before the rename, because Windows refuses to rename a file
    // that is open this way.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text.str();
    // Flushing here brings out errors such as a full disk while the temporary file can still be
    // dropped.
    if (!file.flush()) {
      err << "zelvanectl report: " << options.output << " could not be written\n";
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), options.output.c_str()) != 0) {
    err << "zelvanectl report: " << options.output << " could not be written\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

std::vector<CliCommand> ReportCommands() { return {{"report", kReportUsage, Report}}; }
