#pragma once
// Watches the serial device under the link: notices when it goes away (a USB
// adapter pulled) and when it, or a device missing at start, is there again,
// takes the unit offline at once instead of after a minute of unanswered
// reads, and says all of it in the connection log. Its owner opens the port
// and tells it how that went; check() says when to open it again.

#include <cstdint>
#include <functional>
#include <string>

#include "exchange/SerialDevice.h"

namespace zelvane {

class UnitSession;

// Between two attempts to open a device that came back (its permissions
// may follow its arrival by a moment).
inline constexpr uint32_t kReopenRetryMs = 2000;

class PortWatch {
 public:
  using Presence = std::function<bool(const std::string& device)>;
  enum class Condition { Closed, Open, NotOpened, Gone };

  explicit PortWatch(UnitSession& session, Presence present = DevicePresent);

  void opened(int comPort, const std::string& device, int baud);
  void openFailed(int comPort, const std::string& device, OpenFailure why);
  void closed();
  // The device came back and the port, still held, opened it again by
  // itself: watched as open again, with nothing more to say.
  void resumed();
  // Once per heartbeat. True when the owner should open the port again now.
  bool check();

  Condition condition() const { return m_condition; }
  int comPort() const { return m_comPort; }
  const std::string& device() const { return m_device; }
  OpenFailure failure() const { return m_failure; }
  // For the status bar: "COM1 = /dev/ttyUSB0: online", "...: offline",
  // "...: not open (busy)", "...: device gone, waiting for it".
  std::string summary() const;
  // The same with the whole reason, for a tool tip.
  std::string detail() const;

 private:
  UnitSession& m_session;
  Presence m_present;
  Condition m_condition = Condition::Closed;
  int m_comPort = 0;
  std::string m_device;
  OpenFailure m_failure = OpenFailure::None;
  // Opens by itself when the device appears: it went away, or was missing.
  bool m_waiting = false;
  uint32_t m_lastAttempt = 0;
};

}  // namespace zelvane
