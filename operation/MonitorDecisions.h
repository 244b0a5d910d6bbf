#pragma once
// The tick's view decisions as pure functions of the state: lamps, the alarm
// beep and its re-arming, the warning blink, the Send button blink and the
// transfer percentage.

#include <array>
#include <cstdint>
#include <string>

#include "exchange/UnitStatus.h"

namespace zelvane {

// Ready lamp of the status icon bar: a ready unit shows the not-ready lamp
// while the program has control but is not online.
bool ReadyLampLit(const UnitStatus& shown, bool pcControl, bool online);

// Send button blink, one tick: 4 ticks normal, 1 tick highlighted while edits
// wait to be sent. Changes nothing while offline.
void SendBlinkStep(bool online, bool sendPending, bool& highlighted, unsigned& counter);

// Alert lamp, one tick. Returns true when the tick beeps.
// Fault: lamp lit, beep every tick unless silenced or the alarm is off.
// Warning only: 11 ticks dark, 6 lit, one beep each time it lights.
bool AlertLampStep(bool anyFault, bool anyWarning, bool audibleAlarm, bool silenced, bool& lit,
                   unsigned& blinkCounter);

// Percentage text of the Transfer Status window: 100 / (total / done) in
// floating point, 0 when nothing is done, at most 100, as "%.0f%%".
std::string TransferPercentText(uint16_t total, uint16_t done);

// Re-arms a silenced alarm when a unit shows a fault it did not show at the
// previous check, or warning bits that changed; then keeps the current fault
// bits and warning words for the next check. Returns the new silenced value.
bool RearmAlarm(const std::array<UnitStatus, 16>& units, bool silenced,
                std::array<uint32_t, 16>& prevWarnLo, std::array<uint32_t, 16>& prevWarnHi,
                std::array<bool, 16>& prevFault);

}  // namespace zelvane
