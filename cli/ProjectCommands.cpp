// The project commands of zelvanectl: export a project as JSON, import JSON into a project
// and its side file, and show a readable summary.
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/CliCommand.h"
#include "cli/ProjectJson.h"
#include "cli/ProjectSummary.h"
#include "model/ProjectLifecycle.h"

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

constexpr const char* kExportUsage = "export FILE.prj";
constexpr const char* kImportUsage = "import FILE.json -o FILE.prj";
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
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (input.empty()) {
      input = args[i];
    } else {
      return Usage(kImportUsage, err);
    }
  }
  if (input.empty() || output.empty()) return Usage(kImportUsage, err);

  std::ifstream file(input, std::ios::binary);
  if (!file) {
    err << input << " was not found.\n";
    return 1;
  }
  nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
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
