/*
 * Answers whether a command is allowed right now, purely from the link flags and project facts
 * passed in. No state is kept here, so callers must ask again whenever either changes.
 */
#include "operation/EnablingRules.h"

namespace zelvane {

bool CanRunOrStop(const LinkState& s) { return s.m_bOnline; }

// The link state is ignored, so being offline does not matter, but modes 1 and 2 rule autoscaling
// out.
bool CanAutoscale(const LinkState&, const ProjectFacts& p) {
  return p.open && p.operatingMode != 1 && p.operatingMode != 2;
}

bool CanPurge(const LinkState& s) { return s.m_bOnline; }

bool CanToggleMonitor(const ProjectFacts& p) { return p.open; }

bool CanTransferProject(const LinkState& s) { return s.m_bOnline && !s.transferActive(); }

bool CanUpgradeFirmware(const LinkState& s) {
  return s.m_bOnline && !s.upgradeActive() && !s.transferActive();
}

bool CanClearFromMonitor(const LinkState& s) { return s.m_bOnline; }

bool CanUseFileCommands(const LinkState& s) { return !s.transferActive(); }

bool CanViewFaultLog(const LinkState& s) { return s.m_bFaultLogRead; }

bool CanScanNetwork(const LinkState& s) { return s.m_bPcControl; }

}  // namespace zelvane
