#pragma once
// What the windows show after a tick: lamps, blink phases, state and transfer
// texts. The tick decides; the widgets only paint what is here.

#include <cstdint>
#include <string>

#include "session/MonitorView.h"

namespace zelvane {

struct TickView {
  // Status icon bar (and the Monitor's fault icon for the alert lamp).
  bool readyLampLit = false;      // ready lamp, else the not-ready lamp
  bool remoteEnabled = false;     // remote-enabled lamp, else remote-disabled
  bool alertLit = false;          // alert lamp, else no-alert
  std::string stateText = "Unit is not Online";
  // Send button of the Unit Commands bar.
  bool sendHighlighted = false;
  // Transfer Status window.
  bool transferWindowVisible = false;
  bool transferIsGet = false;     // icon: transfer-get, else transfer-send
  uint16_t transferTotal = 0;
  uint16_t transferDone = 0;
  std::string transferPercent = "0%";
  // Splash window: false once it has been visible for 16 ticks.
  bool splashVisible = true;
  // Beeps sounded by the last tick (0 or 1).
  int beeps = 0;
  // The Monitor window's contents, refreshed after the tick while the window
  // exists (RefreshMonitorView); its alert lamp is alertLit above.
  MonitorView monitor;
};

}  // namespace zelvane
