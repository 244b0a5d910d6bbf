// Times the Program Information report of the largest project (49 programs
// after the factory program, 24 beads on every gun, long descriptions) as a
// PDF, and the layout alone, and prints the peak memory of the process.
#include <sys/resource.h>

#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "model/MorletDoc.h"
#include "reports/ProgramList.h"
#include "reports/ReportCommandLine.h"
#include "reports/ReportPdf.h"

namespace {

CMorletDoc FullProject() {
  CMorletDoc doc;
  doc.m_strNotes = std::string(1000, 'N');
  for (int32_t number = 0; number < CMorletDoc::kMaxPrograms; ++number) {
    CProgram program(number);
    program.Initialize();
    program.m_strDescription = std::string(64, static_cast<char>('a' + number % 26));
    for (CChannel& channel : program.m_channels) {
      // The bead type cycles through 0 to 4 so the report meets different types: programs 2 and 7
      // both get type 2.
      channel.m_wBeadType = static_cast<uint16_t>(number % 5);
      channel.m_beads.clear();
      for (int i = 0; i < CChannel::kMaxBeads; ++i) channel.m_beads.emplace_back(5.0f * i, 2.0f);
    }
    doc.InsertProgram(program);
  }
  return doc;
}

// Takes its own copy to sort, so the caller's vector keeps the order of the runs; the first-run
// figure printed by main depends on that. The vector must not be empty. Five values give element
// 2, the true middle.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the application object is made, since Qt picks its platform plugin there. A
  // platform already named in the environment is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const CMorletDoc doc = FullProject();
  zelvane::ReportRequest request;
  request.type = zelvane::ReportType::kProgram;
  request.projectTitle = "full.prj";
  request.programs = zelvane::ChooseReportPrograms(doc, true, "").positions;
  // A fixed date keeps the request the same on whatever day the bench runs.
  request.date = {2024, 3, 5};
  // Deletes the directory with the PDF when main returns, so the file's size has to be read before
  // then.
  QTemporaryDir dir;
  const QString path = dir.filePath("programs.pdf");

  constexpr int kRuns = 5;
  std::vector<double> layout, pdf;
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    // The pages live until the end of the loop pass, so freeing them falls into neither of the two
    // times.
    const auto pages = zelvane::LayoutReport(doc, request, zelvane::A4ReportGeometry());
    layout.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    start = std::chrono::steady_clock::now();
    QString error;
    // Gets the document and the request, not the pages laid out above, so this time stands for the
    // whole job and the layout time must not be added to it.
    if (!zelvane::WriteReportPdf(doc, request, path, &error)) {
      std::fprintf(stderr, "report_pdf_bench: %s\n", qPrintable(error));
      return 1;
    }
    pdf.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  rusage usage{};
  // ru_maxrss is a high-water mark, in kilobytes on Linux: it covers building the project and all
  // the runs, not just the last report.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("Program Information, %zu pages (49 programs, 24 beads a gun)\n", request.programs.size());
  std::printf("  layout only:      median %8.2f ms, fastest %8.2f ms\n", Median(layout),
              *std::min_element(layout.begin(), layout.end()));
  std::printf("  layout + PDF:     median %8.2f ms, fastest %8.2f ms (first run %.2f ms, goal < 2000 ms)\n",
              Median(pdf), *std::min_element(pdf.begin(), pdf.end()), pdf.front());
  // Each run writes to the same path, so this is the size of the last run's file.
  std::printf("  PDF size:         %lld bytes\n", static_cast<long long>(QFileInfo(path).size()));
  std::printf("  peak memory:      %ld KB (whole process, Qt included)\n", usage.ru_maxrss);
  return 0;
}
