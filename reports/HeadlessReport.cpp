/*
 * Runs a report from command line to PDF in stages, each of which stops the run with an exit
 * status when it fails. Options and output are checked before the project is opened, so usage
 * errors come out early. Opening fills the document, from which the request is prepared and the
 * PDF written.
 */
#include "reports/HeadlessReport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/MorletDoc.h"
#include "model/ProjectLifecycle.h"
#include "reports/ReportCommandLine.h"
#include "reports/ReportPdf.h"

namespace zelvane {

// Matches the exact word at any position after the program name.
bool IsReportCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--report") == 0) return true;
  return false;
}

int RunHeadlessReport(int argc, char** argv, const std::function<int()>& unitsSetting) {
  // No window is shown, so no display is needed either.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    // The mode switch is dropped here, so the option parser sees only the report's own arguments.
    if (std::strcmp(argv[i], "--report") != 0) args.emplace_back(argv[i]);
  }
  ReportOptions options;
  std::string error;
  if (!ParseReportOptions(args, true, options, error)) {
    std::fprintf(stderr, "zelvane: %s\nusage: zelvane --report %s\n", error.c_str(), kReportOptionsUsage);
    return 2;
  }
  if (!CheckReportOutput(options, error)) {
    std::fprintf(stderr, "zelvane: %s\n", error.c_str());
    return 2;
  }
  // A negative value means no units were given; unitsSetting is called only in that case.
  const int units = options.units >= 0 ? options.units : unitsSetting();
  CMorletDoc doc(static_cast<uint16_t>(units));
  const QString projectPath = QString::fromLocal8Bit(options.project.c_str());
  const ProjectResult opened = OpenProject(doc, QFileInfo(projectPath).absoluteFilePath().toStdString());
  // Messages are printed even when opening succeeded, so notices are not lost.
  for (const ProjectMessage& message : opened.messages) std::fprintf(stderr, "%s\n", message.text.c_str());
  if (!opened.bOk) return 1;
  // The window's title is the file's name; the file name's bytes go to the page as they are.
  const std::string title = QFileInfo(projectPath).fileName().toStdString();
  ReportRequest request;
  if (!PrepareReportRequest(doc, title, options, request, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  QString writeError;
  if (!WriteReportPdf(doc, request, QString::fromLocal8Bit(options.output.c_str()), &writeError)) {
    std::fprintf(stderr, "zelvane: %s\n", qPrintable(writeError));
    return 1;
  }
  return 0;
}

}  // namespace zelvane
