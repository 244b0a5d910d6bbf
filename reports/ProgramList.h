#pragma once
// Which programs a Program Information report prints: "All", or the list a
// technician types ("3-5,8"), as program positions in the order entered.
#include <string>
#include <vector>

class CMorletDoc;

namespace zelvane {

inline constexpr const char* kInvalidProgramListMessage =
    "Invalid list of programs specified. Please check the list of programs you supplied for accuracy.";
inline constexpr const char* kNoProgramsMessage =
    "Program number(s) given do not exist!  Unable to generate report.";
// The most entries a list may expand to; ranges and repeats could otherwise
// ask for thousands of pages.
inline constexpr int kMaxReportPrograms = 100;

struct ProgramListResult {
  bool valid = false;
  std::vector<int> positions;  // empty unless valid
};

// Items are separated by commas; an item with a hyphen is a range split at its
// first hyphen, any other item a single position. Numbers are the leading
// digits of their text (after blanks); no digits read as 0. A single position
// must lie in 1..lastPosition; a range a-b needs 1 <= a < b <= lastPosition.
// One bad item, or more than kMaxReportPrograms entries, makes the whole list invalid.
ProgramListResult ParseProgramList(const std::string& text, int lastPosition);

struct ReportProgramsChoice {
  bool ok = false;
  std::string message;  // the error to show when !ok
  std::vector<int> positions;
};

// "All" (every position after the factory program) or the typed list, checked
// against the programs the document itself holds.
ReportProgramsChoice ChooseReportPrograms(const CMorletDoc& doc, bool all, const std::string& list);

}  // namespace zelvane
