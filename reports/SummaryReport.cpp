// Project Summary List: the project's name and notes and one row per program.
#include "model/MorletDoc.h"
#include "reports/ReportSections.h"

namespace zelvane {

void WriteSummaryBody(PageWriter& page, const CMorletDoc& doc, const std::string& title) {
  page.column(FontRole::kLabel, 1, "Name:");
  page.column(FontRole::kValue, 6, title);
  page.endRow();
  WriteNotes(page, doc.m_strNotes);
  page.rule();
  page.column(FontRole::kColumnHeading, 1, "Number");
  page.column(FontRole::kColumnHeading, 5, "Description");
  page.endRow();
  // Position 0 is the factory program, which is never listed.
  for (size_t n = 1; n < doc.m_programs.size(); ++n) {
    const CProgram& program = doc.m_programs[n];
    page.column(FontRole::kValue, 1, std::to_string(program.m_nNumber));
    page.column(FontRole::kValue, 5, PageText(program.m_strDescription));
    page.endRow();
  }
}

}  // namespace zelvane
