/*
 * Turns raw unit and link figures into the strings the diagnostics show. Live values take two
 * steps: SelectUnitData() places a selector in the control block, and later calls look for the
 * matching answer in the shown status. Encoder count and error counters share that one selector
 * and data window, so at most one of them has an answer at a time.
 */
#include "session/DiagnosticsView.h"

#include <cstdio>

#include "exchange/SetupImage.h"
#include "model/NumberText.h"
#include "exchange/StationMap.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {

// The format must hold exactly one %lld, since the value is passed as long long. The longest such
// number has 20 characters and fits the buffer.
std::string Format(const char* format, long long value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

UnitIdentity DescribeUnitIdentity(const LinkState& state) {
  UnitIdentity id;
  id.serialNumber = SetupSerialNumber(state.m_setupImage.data());
  id.manufacturer = SetupManufacturer(state.m_setupImage.data());
  const uint32_t seconds = UnitHoursSeconds(state);
  // Hours are not folded into days, and leftover seconds are dropped: 7384 s gives 2 hours and 3
  // minutes.
  id.hours = Format("%lld", seconds / 3600);
  id.minutes = Format("%lld", (seconds % 3600) / 60);
  id.configBurns = Format("%lld", UnitConfigBurns(state));
  return id;
}

void SelectUnitData(UnitSession& session, int selector) {
  // The selector goes out as one byte, so it must lie within 0 to 255.
  session.map().setOwn(own::kDataSelect, static_cast<uint8_t>(selector));
}

std::optional<std::array<uint16_t, 4>> UnitDataAnswer(const UnitSession& session, int selector) {
  const UnitStatus& s = session.shownStatus();
  // The echo has to match, otherwise the window could still hold the words of an earlier selector.
  if (s.dataEcho != selector || s.dataValid == 0 || !session.state().hasFlag(LF_STATUS_VALID))
    return std::nullopt;
  return std::array<uint16_t, 4>{s.dataWindow[0], s.dataWindow[1], s.dataWindow[2], s.dataWindow[3]};
}

std::optional<std::string> EncoderCountText(const UnitSession& session) {
  const auto words = UnitDataAnswer(session, kSelectEncoderCount);
  if (!words) return std::nullopt;
  // The count is printed as the unit's signed word.
  return Format("%lld", static_cast<int16_t>((*words)[2]));
}

std::optional<std::array<std::string, 4>> CommErrorTexts(const UnitSession& session) {
  const auto words = UnitDataAnswer(session, kSelectCommErrors);
  if (!words) return std::nullopt;
  std::array<std::string, 4> texts;
  for (int i = 0; i < 4; ++i) texts[i] = Format("%lld", static_cast<int16_t>((*words)[i]));
  return texts;
}

LinkDetails DescribeLinkDetails(const LinkStatistics& s) {
  LinkDetails d;
  d.portOpen = s.portOpen ? "Yes" : "No";
  d.port = s.device.empty() ? "none" : s.device;
  d.baudRate = s.baudRate > 0 ? Format("%lld", s.baudRate) : "not set";
  // These are codes, not counts: 0 means one stop bit and 2 means two.
  switch (s.stopBits) {
    case 0: d.stopBits = "1"; break;
    case 1: d.stopBits = "1.5"; break;
    case 2: d.stopBits = "2"; break;
    default: d.stopBits = "not set";
  }
  d.interruptsOn = s.portOpen ? "Yes" : "No";
  d.outputBuffer = Format("%lld", s.recordsQueued) + (s.recordsQueued == 1 ? " record" : " records");
  d.framesReceived = Format("%lld", s.framesReceived);
  d.framesSent = Format("%lld", s.framesSent);
  d.checksumFailures = Format("%lld", s.checksumFailures);
  // A negative age stands for no good frame so far; otherwise 400 ms reads "0.4 s ago".
  if (s.msSinceGoodFrame < 0) {
    d.lastGoodFrame = "none yet";
  } else {
    d.lastGoodFrame = FormatNumberText("%.1f s ago", s.msSinceGoodFrame / 1000.0);
  }
  return d;
}

}  // namespace zelvane
