/*
 * Builds the progress texts from byte figures, with the caller holding the highest percentage
 * between calls. That value has to start at 0 for each upgrade, or the old maximum would show
 * again.
 */
#include "operation/UpgradeProgress.h"

#include <cstdio>

namespace zelvane {

UpgradeProgressView DescribeUpgradeProgress(bool controlUnit, bool panel, int sent, int total,
                                            float& highestPct) {
  UpgradeProgressView view;
  if (!controlUnit && !panel) return view;
  view.visible = true;
  view.title = controlUnit ? "Firmware Upgrade In Progress - Control Unit"
                           : "Firmware Upgrade In Progress - Operator Panel";
  view.bytesTotal = std::to_string(total);
  // FillUpgradeBlock can leave its position at file size + 1, so the count is capped at the total.
  view.bytesSent = std::to_string(sent >= total ? total : sent);
  float pct = total > 0 ? static_cast<float>(sent) / static_cast<float>(total) * 100.0f : 0.0f;
  if (pct > 100.0f) pct = 100.0f;
  if (pct < highestPct) pct = highestPct;
  highestPct = pct;
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(pct));
  view.percent = text;
  return view;
}

}  // namespace zelvane
