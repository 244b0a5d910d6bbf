#pragma once
// When each unit-related command of the main frame, the bars and the Monitor
// is enabled, as functions of the link state and the open project.

#include "exchange/LinkState.h"

namespace zelvane {

// What the rules need to know about the active project.
struct ProjectFacts {
  bool open = false;
  int operatingMode = 0;  // m_wOperatingMode
};

bool CanRunOrStop(const LinkState& s);                     // ON, OFF
bool CanAutoscale(const LinkState& s, const ProjectFacts& p);
bool CanPurge(const LinkState& s);                         // purge list, Test, 1095..1098
bool CanToggleMonitor(const ProjectFacts& p);              // STATUS button
bool CanTransferProject(const LinkState& s);               // Get, Send (bar and menu)
bool CanUpgradeFirmware(const LinkState& s);               // both Upgrade Firmware items
bool CanClearFromMonitor(const LinkState& s);              // the three Monitor Clear buttons
bool CanUseFileCommands(const LinkState& s);               // New, Open, Close, Save, Save As
bool CanViewFaultLog(const LinkState& s);                  // "View Log..."
bool CanScanNetwork(const LinkState& s);                   // "Scan!"

}  // namespace zelvane
