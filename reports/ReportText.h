#pragma once
// Report pages as plain text, one item a line, for diffing in version control:
//   page 1
//   y=200 centre W/2 title "Project Information"
//   y=331 col 1u label "Name:"
//   y=... rule 1u..W-1u
#include <iosfwd>
#include <vector>

#include "reports/ReportPage.h"

namespace zelvane {

void WriteReportText(const std::vector<ReportPage>& pages, std::ostream& out);

}  // namespace zelvane
