/*
 * Builds the finished pages of a report. LayoutReport writes title and body through a PageWriter
 * as if the page had no end, has ContinueBelow divide the result, and then gives each part its
 * number and footer. The small writers here are shared with the report bodies, which rely on them
 * to end their own rows.
 */
#include "reports/ReportLayout.h"

#include "model/MorletDoc.h"
#include "model/Windows1252.h"
#include "reports/PageOverflow.h"
#include "reports/ReportSections.h"

namespace zelvane {
namespace {

constexpr size_t kNoteLineLength = 150;
// Used for the title and also passed to ContinueBelow, so a change affects both.
constexpr int kTitleY = 200;

// Breaks at the last space among the next 150 characters and drops that space; a longer word is
// cut at 150. With its last space at index 140, the first line holds 140 characters and the next
// starts at 141. A short or empty text gives one line, which keeps blank lines in the notes.
void BreakParagraph(const std::string& text, std::vector<std::string>& lines) {
  size_t start = 0;
  while (text.size() - start > kNoteLineLength) {
    const size_t space = text.rfind(' ', start + kNoteLineLength - 1);
    if (space != std::string::npos && space >= start) {
      lines.push_back(text.substr(start, space - start));
      start = space + 1;
    } else {
      lines.push_back(text.substr(start, kNoteLineLength));
      start += kNoteLineLength;
    }
  }
  lines.push_back(text.substr(start));
}

}  // namespace

const char* ReportName(ReportType type) {
  switch (type) {
    case ReportType::kSummary: return "Project Summary List";
    case ReportType::kProject: return "Project Information";
    case ReportType::kProgram: return "Program Information";
  }
  return "";
}

// "a", two CR LF pairs and "b" give three lines, the middle one empty. A lone CR or LF also ends a
// line, and a break at the very end adds an empty last line.
std::vector<std::string> BreakNoteLines(const std::string& note) {
  std::vector<std::string> lines;
  if (note.empty()) return lines;
  // The Setup page's notes field keeps the user's line breaks as CR LF.
  size_t start = 0;
  while (start <= note.size()) {
    size_t end = note.find_first_of("\r\n", start);
    if (end == std::string::npos) end = note.size();
    BreakParagraph(note.substr(start, end - start), lines);
    if (end == note.size()) break;
    start = end + (note.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string PageText(const std::string& windows1252) { return Windows1252ToUtf8(windows1252); }

void WriteTitle(PageWriter& page, ReportType type) {
  page.setY(kTitleY);
  page.centred(FontRole::kTitle, ReportName(type));
  page.blankLine(FontRole::kTitle);
}

// At a height of 6717 the footer is at 6494 for the program report and at 6382 for the others.
int FooterY(ReportType type, int pageHeight) {
  return type == ReportType::kProgram ? pageHeight - pageHeight / 30 : pageHeight - pageHeight / 20;
}

void WriteFooter(PageWriter& page, ReportType type, const ReportDate& date) {
  page.setY(FooterY(type, page.geometry().height));
  page.column(FontRole::kSmall, 1, ReportName(type));
  page.centred(FontRole::kSmall, "Page " + std::to_string(page.pageNumber()));
  page.rightEdge(FontRole::kSmall, 2, FormatReportDate(date));
  page.endRow();
}

void WriteNotes(PageWriter& page, const std::string& notes) {
  page.column(FontRole::kLabel, 1, "Notes:");
  page.endRow();
  for (const std::string& line : BreakNoteLines(notes)) {
    // Converted only after breaking: in Windows-1252 a character is one byte, whereas a cut
    // through UTF-8 could split one.
    page.column(FontRole::kValue, 1, PageText(line));
    page.endRow();
  }
}

void WriteSectionHeading(PageWriter& page, const char* heading) {
  page.blankLine(FontRole::kHeading);
  page.column(FontRole::kHeading, 1, heading);
  page.endRow();
}

std::vector<ReportPage> LayoutReport(const CMorletDoc& doc, const ReportRequest& request,
                                     const PageGeometry& geometry) {
  std::vector<ReportPage> pages;
  // What reaches the footer's row (a line of air above it kept free)
  // continues on the next page, which then has a footer of its own.
  const int bottom = FooterY(request.type, geometry.height) - FontLineHeight(FontRole::kValue, geometry.dpi);
  // The footer is written after the split, by its own writer, because it lies below bottom and
  // would otherwise be carried over with the body. Numbers follow the pages already stored: if the
  // first program fills two pages, the second starts on page 3.
  auto finish = [&](PageWriter& page) {
    for (ReportPage& part : ContinueBelow(page.take(), kTitleY, bottom, geometry.dpi)) {
      part.number = static_cast<int>(pages.size()) + 1;
      PageWriter footer(geometry, part.number);
      WriteFooter(footer, request.type, request.date);
      ReportPage footerItems = footer.take();
      part.texts.insert(part.texts.end(), footerItems.texts.begin(), footerItems.texts.end());
      pages.push_back(std::move(part));
    }
  };
  if (request.type == ReportType::kProgram) {
    // Each program starts a new page, in the order requested, and a repeated position is printed
    // again. An empty list gives no pages.
    for (int position : request.programs) {
      const CProgram* program = doc.GetProgram(position);
      if (!program) continue;  // a position this project does not hold prints nothing
      PageWriter page(geometry, static_cast<int>(pages.size()) + 1);
      WriteTitle(page, request.type);
      WriteProgramBody(page, doc, *program, request.projectTitle);
      finish(page);
    }
    return pages;
  }
  PageWriter page(geometry, 1);
  WriteTitle(page, request.type);
  if (request.type == ReportType::kSummary)
    WriteSummaryBody(page, doc, request.projectTitle);
  else
    WriteProjectBody(page, doc, request.projectTitle);
  finish(page);
  return pages;
}

}  // namespace zelvane
