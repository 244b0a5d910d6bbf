#pragma once
// Rows that would reach below a page's last usable line continue on a page of
// their own: a long note, or a printer whose printable area is smaller than a
// portrait A4 sheet (landscape, a smaller sheet), must not run off the paper
// or under the footer. Rows are moved whole; a report that fits is untouched.
#include <vector>

#include "reports/ReportPage.h"

namespace zelvane {

// Splits `page` where a row's bottom passes `bottom`; the rows moved keep
// their spacing and start at `top` of the next page. Page numbers are left
// to the caller. `dpi` gives the rows' line heights.
std::vector<ReportPage> ContinueBelow(ReportPage page, int top, int bottom, int dpi);

}  // namespace zelvane
