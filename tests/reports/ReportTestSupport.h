#pragma once
// Projects and page look-ups the report tests share.
#include <string>
#include <vector>

#include "model/MorletDoc.h"
#include "reports/ReportLayout.h"

namespace reporttest {

// Programs 0..last, each "Program n", initialised as the Programs page makes them.
CMorletDoc ProjectWithPrograms(int last, uint16_t units = CMorletDoc::kMetric);

// The A4 page of the PDF export.
zelvane::PageGeometry Page();

std::vector<zelvane::ReportPage> Layout(const CMorletDoc& doc, zelvane::ReportType type,
                                        std::vector<int> programs = {});

// The first item with exactly this text, or nullptr.
const zelvane::TextItem* Find(const zelvane::ReportPage& page, const std::string& text);
// Every item on the row at y, left to right as placed.
std::vector<std::string> RowAt(const zelvane::ReportPage& page, int y);
// Every item with this text.
std::vector<const zelvane::TextItem*> FindAll(const zelvane::ReportPage& page, const std::string& text);

}  // namespace reporttest
