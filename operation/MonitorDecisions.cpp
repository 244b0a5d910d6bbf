/*
 * These functions keep no state of their own: lamp flags, blink counters and the previous fault
 * and warning values belong to the caller and change through references. The blink counters count
 * calls, so the rhythm holds only with one call per tick. RearmAlarm yields the silenced value
 * that AlertLampStep takes, so running it first lets a new fault beep in the same tick.
 */
#include "operation/MonitorDecisions.h"

#include <cstdio>

namespace zelvane {

bool ReadyLampLit(const UnitStatus& shown, bool pcControl, bool online) {
  if (!shown.ready()) return false;
  return !(pcControl && !online);
}

void SendBlinkStep(bool online, bool sendPending, bool& highlighted, unsigned& counter) {
  if (!online) return;
  if (!sendPending) {
    highlighted = false;
    return;
  }
  if (highlighted) {
    highlighted = false;
    return;
  }
  if (++counter > 3) {
    highlighted = true;
    counter = 0;
  }
}

bool AlertLampStep(bool anyFault, bool anyWarning, bool audibleAlarm, bool silenced, bool& lit,
                   unsigned& blinkCounter) {
  const bool mayBeep = audibleAlarm && !silenced;
  if (anyFault) {
    lit = true;
    return mayBeep;
  }
  if (anyWarning) {
    ++blinkCounter;
    if (!lit) {
      if (blinkCounter > 10) {
        lit = true;
        blinkCounter = 0;
        return mayBeep;
      }
    } else if (blinkCounter > 5) {
      lit = false;
      blinkCounter = 0;
    }
    return false;
  }
  lit = false;
  return false;
}

std::string TransferPercentText(uint16_t total, uint16_t done) {
  double percent = 0.0;
  if (done != 0) {
    // With total 200 and done 50 the ratio is 4, giving 25%. A zero total gives ratio 0, which
    // must not become a divisor.
    const double ratio = static_cast<double>(total) / done;
    percent = ratio > 0.0 ? 100.0 / ratio : 100.0;
    if (percent > 100.0) percent = 100.0;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", percent);
  return text;
}

bool RearmAlarm(const std::array<UnitStatus, 16>& units, bool silenced,
                std::array<uint32_t, 16>& prevWarnLo, std::array<uint32_t, 16>& prevWarnHi,
                std::array<bool, 16>& prevFault) {
  for (int n = 0; n < 16; ++n) {
    const UnitStatus& u = units[n];
    if (u.faultActive() && !prevFault[n]) silenced = false;
    if (u.warnBitsLo != prevWarnLo[n] || u.warnBitsHi != prevWarnHi[n]) silenced = false;
    // Stored only after both comparisons, or no change would ever be seen.
    prevFault[n] = u.faultActive();
    prevWarnLo[n] = u.warnBitsLo;
    prevWarnHi[n] = u.warnBitsHi;
  }
  return silenced;
}

}  // namespace zelvane
