/*
 * Turns the choice of programs for a report into positions in doc.m_programs. ChooseReportPrograms
 * either takes the positions from 1 to the end itself or hands the typed text to ParseProgramList,
 * with count - 1 as the highest position allowed. Positions come back only on success; otherwise
 * the choice carries the message to show.
 */
#include "reports/ProgramList.h"

#include "model/MorletDoc.h"

namespace zelvane {
namespace {

// Leading digits after blanks; saturates far above any program position so a
// long run of digits cannot overflow.
int LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap is applied after each digit, so value stays below about ten million before it is cut
    // back.
    if (value > 1000000) value = 1000000;
  }
  return static_cast<int>(value);
}

}  // namespace

ProgramListResult ParseProgramList(const std::string& text, int lastPosition) {
  ProgramListResult result;
  bool valid = true;
  std::vector<int> positions;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t hyphen = item.find('-');
    // An empty item, as in "3,,5" or after a trailing comma, lands here, reads as 0 and refuses
    // the whole list. Valid items keep their typed order and repeats: "3-5,8,3" gives 3, 4, 5, 8,
    // 3.
    if (hyphen == std::string::npos) {
      const int n = LeadingNumber(item);
      if (n >= 1 && n <= lastPosition) positions.push_back(n);
      else valid = false;
    } else {
      const int a = LeadingNumber(item.substr(0, hyphen));
      const int b = LeadingNumber(item.substr(hyphen + 1));
      if (a >= 1 && a < b && b <= lastPosition) {
        // Stop expanding once the list is too long anyway: it is refused below.
        for (int n = a; n <= b && static_cast<int>(positions.size()) <= kMaxReportPrograms; ++n)
          positions.push_back(n);
      } else {
        valid = false;
      }
    }
    // Exactly 100 entries pass. With enough programs, "1-101" stops growing at its 101st entry,
    // which this test then refuses.
    if (static_cast<int>(positions.size()) > kMaxReportPrograms) valid = false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (valid) {
    result.valid = true;
    result.positions = std::move(positions);
  }
  return result;
}

ReportProgramsChoice ChooseReportPrograms(const CMorletDoc& doc, bool all, const std::string& list) {
  ReportProgramsChoice choice;
  const int count = static_cast<int>(doc.m_programs.size());
  if (all) {
    if (count <= 1) {
      choice.message = kNoProgramsMessage;
      return choice;
    }
    // Position 0 is left out, and kMaxReportPrograms does not limit this branch.
    for (int n = 1; n < count; ++n) choice.positions.push_back(n);
    choice.ok = true;
    return choice;
  }
  ProgramListResult parsed = ParseProgramList(list, count - 1);
  if (!parsed.valid) {
    choice.message = kInvalidProgramListMessage;
    return choice;
  }
  choice.ok = true;
  choice.positions = std::move(parsed.positions);
  return choice;
}

}  // namespace zelvane
