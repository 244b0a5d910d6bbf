#pragma once
// What the firmware upgrade progress window shows while an upgrade runs.

#include <string>

namespace zelvane {

struct UpgradeProgressView {
  bool visible = false;
  std::string title;        // "Firmware Upgrade In Progress - Control Unit" / "- Operator Panel"
  std::string bytesSent;    // control 1235
  std::string bytesTotal;   // control 1236
  std::string percent;      // control 1237, e.g. "42%"
};

// Fills the view from the upgrade figures. `highestPct` is the highest
// percentage shown so far: the figure never goes down when a block is repeated,
// although the byte count does.
UpgradeProgressView DescribeUpgradeProgress(bool controlUnit, bool panel, int sent, int total,
                                            float& highestPct);

}  // namespace zelvane
