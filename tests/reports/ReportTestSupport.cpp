/*
 * Builds projects with predictable programs, lays them out with a fixed title and date, and looks
 * up texts in the resulting pages. Lookups compare whole texts or exact y values and keep the
 * order in which the layout added the items. Pointers from Find and FindAll lead into the page
 * passed in, so that page must outlive them.
 */
#include "ReportTestSupport.h"

#include "reports/ReportCommandLine.h"

namespace reporttest {

CMorletDoc ProjectWithPrograms(int last, uint16_t units) {
  CMorletDoc doc(units);
  // Counts from 0 to last inclusive: last = 3 gives four programs, the factory program among them.
  for (int n = 0; n <= last; ++n) {
    CProgram program(n);
    program.Initialize();
    program.m_strDescription = n == 0 ? CProgram::kFactoryDescription : "Program " + std::to_string(n);
    doc.InsertProgram(program);
  }
  return doc;
}

zelvane::PageGeometry Page() { return zelvane::A4ReportGeometry(); }

std::vector<zelvane::ReportPage> Layout(const CMorletDoc& doc, zelvane::ReportType type, std::vector<int> programs) {
  zelvane::ReportRequest request;
  request.type = type;
  request.projectTitle = "line3.prj";
  request.programs = std::move(programs);
  request.date = {2024, 3, 5};
  return zelvane::LayoutReport(doc, request, Page());
}

const zelvane::TextItem* Find(const zelvane::ReportPage& page, const std::string& text) {
  for (const zelvane::TextItem& item : page.texts)
    if (item.text == text) return &item;
  return nullptr;
}

std::vector<const zelvane::TextItem*> FindAll(const zelvane::ReportPage& page, const std::string& text) {
  std::vector<const zelvane::TextItem*> found;
  for (const zelvane::TextItem& item : page.texts)
    if (item.text == text) found.push_back(&item);
  return found;
}

std::vector<std::string> RowAt(const zelvane::ReportPage& page, int y) {
  std::vector<std::string> row;
  for (const zelvane::TextItem& item : page.texts)
    if (item.y == y) row.push_back(item.text);
  return row;
}

}  // namespace reporttest
