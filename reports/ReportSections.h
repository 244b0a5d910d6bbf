#pragma once
// The pieces every report shares (title, footer, name and notes) and the three
// report bodies, each in its own file.
#include <string>

#include "reports/PageWriter.h"
#include "reports/ReportLayout.h"

class CMorletDoc;
class CProgram;

namespace zelvane {

// Bytes of the project file (Windows-1252) as the UTF-8 a page carries.
std::string PageText(const std::string& windows1252);

void WriteTitle(PageWriter& page, ReportType type);
void WriteFooter(PageWriter& page, ReportType type, const ReportDate& date);
void WriteNotes(PageWriter& page, const std::string& notes);
// A blank line of the heading face, then the heading at u.
void WriteSectionHeading(PageWriter& page, const char* heading);

void WriteSummaryBody(PageWriter& page, const CMorletDoc& doc, const std::string& title);
void WriteProjectBody(PageWriter& page, const CMorletDoc& doc, const std::string& title);
void WriteProgramBody(PageWriter& page, const CMorletDoc& doc, const CProgram& program, const std::string& title);

}  // namespace zelvane
