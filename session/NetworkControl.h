#pragma once
// Who controls the units (this program or the operator panel), which unit is
// selected, the Select Unit list and the network scan.

#include <string>

#include "exchange/UnitSelector.h"

namespace zelvane {

class UnitSession;

inline constexpr const char* kPcHasControlText = "Zelvane Has Control";
inline constexpr const char* kPanelHasControlText = "Panel Has Control";
inline constexpr uint8_t kLinkControlPcBit = 0x10;  // own byte 0xF8

class NetworkControl {
 public:
  explicit NetworkControl(UnitSession& session);

  // Rebuilds the Select Unit list from the listed units and their names.
  void FillUnitSelector();
  const UnitSelectorEntries& selector() const { return m_selector; }

  // The user picked an entry: that unit becomes the selected one and the link
  // goes offline, so the next tick starts the handshake. False for an entry
  // that names no unit (nothing changes then).
  bool SelectUnit(const std::string& entry);

  void SetPcControl();
  void SetPanelControl();
  const char* controlText() const;

  // The Scan! button: every unit unlisted and not present, offline; the
  // handshake then finds what answers.
  void ScanNetwork();
  // The scan window's 500 ms timer: advances the animation; true on the tick
  // the scan ends because a unit answered (the caller beeps and refreshes).
  bool ScanTimerTick();
  bool scanning() const { return m_scanning; }
  // How many of the four animation places show their icon (0..4).
  int scanPlacesLit() const { return m_scanFrame; }
  // Closing the settings dialog ends a scan nobody answered.
  void StopScan() { m_scanning = false; }

 private:
  UnitSession& m_session;
  UnitSelectorEntries m_selector;
  bool m_scanning = false;
  int m_scanFrame = 0;
};

}  // namespace zelvane
