// The project commands of zelvanectl: export a project as JSON, import JSON into a project
// and its side file, and show a readable summary.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <sstream>

#include "cli/CliCommand.h"
#include "cli/ProjectJson.h"
#include "cli/ProjectSummary.h"
#include "editors/editing/PatternCheck.h"
#include "model/ProjectArchive.h"
#include "model/ProjectLifecycle.h"
#include "session/SendChecks.h"

namespace {

// Prints the lifecycle's messages the way the program would show them, one per line.
int Report(const ProjectResult& result, std::ostream& err) {
  for (const ProjectMessage& message : result.messages) err << message.text << "\n";
  return result.bOk ? 0 : 1;
}

int Usage(const char* usage, std::ostream& err) {
  err << "usage: zelvanectl " << usage << "\n";
  return 2;
}

// Reads a JSON input of at most kMaxProjectFileBytes (a project's JSON is a few hundred KB).
// A file is weighed before it is read; a pipe cannot be, so it is read up to one byte past
// the limit. kTooLarge for anything larger.
FileError ReadBoundedInput(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileErrorFromErrno(errno);
  struct stat info {};
  FileError error = FileError::kNone;
  if (::fstat(fd, &info) != 0) {
    error = FileErrorFromErrno(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = FileError::kAccessDenied;
  } else if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > kMaxProjectFileBytes) {
    error = FileError::kTooLarge;
  }
  char buffer[65536];
  while (error == FileError::kNone) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = FileErrorFromErrno(errno);
    if (n <= 0) break;
    if (bytes.size() + static_cast<size_t>(n) > kMaxProjectFileBytes) error = FileError::kTooLarge;
    else bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return error;
}

// What the program's editors would not have let the technician make: beads
// that overlap, run backwards or crowd each other are refused unless forced,
// since the program would draw them nested and send them as they stand; a
// gap in the program numbers is allowed in a file but stops a send, so it is
// said at once.
bool CheckImportedProject(const CMorletDoc& doc, int units, bool force, std::ostream& err) {
  const std::string gap = zelvane::ProgramNumberingGap(doc, static_cast<int>(doc.m_programs.size()) - 1);
  if (!gap.empty())
    err << "warning: " << gap << " The project cannot be sent to a unit until its programs are renumbered "
        << "without a gap.\n";
  const auto faults = zelvane::FindBeadFaults(doc, static_cast<uint16_t>(units < 0 ? CMorletDoc::kMetric : units));
  bool unitsMatter = false;
  for (const zelvane::BeadFault& fault : faults) {
    err << (force ? "warning: " : "") << zelvane::BeadFaultField(fault) << "\n";
    unitsMatter = unitsMatter || zelvane::BeadFaultDependsOnUnits(fault);
  }
  if (unitsMatter && units < 0)
    err << "(beads judged in millimetres; give --units english for a project in inches)\n";
  if (faults.empty() || force) return true;
  err << "nothing was written: the program's editors do not allow these beads; give --force to write them "
         "anyway\n";
  return false;
}

constexpr const char* kExportUsage = "export FILE.prj";
constexpr const char* kImportUsage = "import FILE.json -o FILE.prj [--units metric|english] [--force]";
constexpr const char* kShowUsage = "show FILE.prj [--units metric|english]";

int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(kExportUsage, err);
  CMorletDoc doc;
  ProjectResult opened = OpenProject(doc, args[0]);
  if (!opened.bOk) return Report(opened, err);
  out << DumpProjectJson(ProjectToJson(doc)) << "\n";
  return out.good() ? 0 : 1;
}

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string input;
  std::string output;
  int units = -1;  // not given: the beads are judged as millimetres
  bool force = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--units" && i + 1 < args.size()) {
      const std::string& value = args[++i];
      if (value == "metric") units = CMorletDoc::kMetric;
      else if (value == "english") units = CMorletDoc::kEnglish;
      else return Usage(kImportUsage, err);
    } else if (args[i] == "--force") {
      force = true;
    } else if (input.empty()) {
      input = args[i];
    } else {
      return Usage(kImportUsage, err);
    }
  }
  if (input.empty() || output.empty()) return Usage(kImportUsage, err);

  std::string text;
  const FileError error = ReadBoundedInput(input, text);
  if (error == FileError::kTooLarge) {
    err << input << ": " << kUnexpectedFileFormat << "\n";
    return 1;
  }
  if (error != FileError::kNone) {
    err << FileErrorText(error, input) << "\n";
    return 1;
  }
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    err << input << ": not valid JSON\n";
    return 1;
  }
  CMorletDoc doc;
  JsonReadResult read = ProjectFromJson(json, doc);
  if (!read.bOk) {
    err << input << ": " << read.message << "\n";
    return 1;
  }
  if (!CheckImportedProject(doc, units, force, err)) return 1;
  doc.m_bNewProject = false;
  return Report(SaveProject(doc, output), err);
}

int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string path;
  int units = CMorletDoc::kMetric;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--units" && i + 1 < args.size()) {
      const std::string& value = args[++i];
      if (value == "metric") units = CMorletDoc::kMetric;
      else if (value == "english") units = CMorletDoc::kEnglish;
      else return Usage(kShowUsage, err);
    } else if (path.empty()) {
      path = args[i];
    } else {
      return Usage(kShowUsage, err);
    }
  }
  if (path.empty()) return Usage(kShowUsage, err);
  CMorletDoc doc(static_cast<uint16_t>(units));
  ProjectResult opened = OpenProject(doc, path);
  if (!opened.bOk) return Report(opened, err);
  out << "Project:          " << doc.GetTitle() << "\n";
  WriteProjectSummary(doc, units, out);
  return 0;
}

}  // namespace

std::vector<CliCommand> ProjectCommands() {
  return {{"export", kExportUsage, Export},
          {"import", kImportUsage, Import},
          {"show", kShowUsage, Show}};
}
