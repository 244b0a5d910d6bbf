#pragma once
// What the two diagnostics windows show: the unit's identification from the
// last get, live values the unit delivers through the data selector (the
// encoder count, the four communication error counters), and the link
// library's own figures about the port and its traffic.

#include <array>
#include <optional>
#include <string>

#include "exchange/Link.h"

namespace zelvane {

class UnitSession;
struct LinkState;

// Data selector values the diagnostics ask for.
constexpr int kSelectEncoderCount = 4;
constexpr int kSelectCommErrors = 5;

struct UnitIdentity {
  std::string serialNumber;
  std::string hours, minutes;  // hours of operation
  std::string manufacturer;
  std::string configBurns;
};
UnitIdentity DescribeUnitIdentity(const LinkState& state);

// Asks the selected unit for a data selector value (written into the
// control block that goes out with the next block send).
void SelectUnitData(UnitSession& session, int selector);

// The selected unit's answer to `selector`, once it has come with a valid
// status: the words of its data window. Nothing while the answer is missing.
std::optional<std::array<uint16_t, 4>> UnitDataAnswer(const UnitSession& session, int selector);

// The encoder count (word at 0x46) as the Diagnostics window prints it.
std::optional<std::string> EncoderCountText(const UnitSession& session);
// Parity, overrun, frame and noise counters, each "%d".
std::optional<std::array<std::string, 4>> CommErrorTexts(const UnitSession& session);

// The "From DLL" side of the communication diagnostics.
struct LinkDetails {
  std::string portOpen;          // "Yes" / "No"
  std::string port;              // device path
  std::string baudRate;
  std::string stopBits;
  std::string irq = "n/a";       // no meaning for a device file
  std::string ioBase = "n/a";
  std::string interruptsOn;      // receive events armed: the port is open
  std::string interruptPending = "n/a";
  std::string outputBuffer;      // records waiting in the send queue
  std::string framesReceived, framesSent, checksumFailures;
  std::string lastGoodFrame;     // "0.4 s ago", "none yet"
};
LinkDetails DescribeLinkDetails(const LinkStatistics& statistics);

}  // namespace zelvane
