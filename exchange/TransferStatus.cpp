/*
 * Turns done and total into whole-percent text: done 50 of total 200 gives 100 / 4, shown as 25%.
 */
#include "exchange/TransferStatus.h"

#include <cstdio>

namespace zelvane {

std::string TransferStatus::percentText() const {
  double pct = 0.0;
  if (done != 0 && total != 0) pct = 100.0 / (static_cast<double>(total) / done);
  if (pct > 100.0) pct = 100.0;
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", pct);
  return text;
}

}  // namespace zelvane
