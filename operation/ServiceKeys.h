#pragma once
// Which hidden service button of the Monitor a key press toggles. The keys
// are function keys the platform leaves alone in a dialog (F1 is help, F10
// the menu): F5 "Comm", F6 ">>", F7 "Team", F8 "Restart", and "Reset" only
// for F9 immediately followed by F11, so that no single slip reveals it.

namespace zelvane {

enum class ServiceButton { None, Comm, Diagnostics, Team, Restart, Reset };

constexpr int kResetFirstKey = 9;    // F9
constexpr int kResetSecondKey = 11;  // F11

struct ServiceKeyResult {
  ServiceButton toggle = ServiceButton::None;
  int lastKey = 0;  // what to remember for the next press
};

// One key press: `functionKey` is n for Fn and 0 for any other key;
// `lastKey` is what the previous press left.
ServiceKeyResult ServiceKeyPress(int functionKey, int lastKey);

}  // namespace zelvane
