#pragma once
// The steps of a connection to the unit, each with its time: the port opened
// (or why not), the probe, the unit's answer, the status and control block
// reads, online, and every later loss of the line. What a technician reads
// when "communication failed" needs a reason.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "exchange/Clock.h"

namespace zelvane {

struct ConnectionStep {
  std::chrono::system_clock::time_point when;  // wall time of the latest occurrence
  uint32_t atMs = 0;                           // session clock of the latest occurrence
  std::string text;
  bool problem = false;  // something the technician has to act on or wait for
  int repeats = 1;       // the same step in a row counts up instead of filling the log
};

class ConnectionLog {
 public:
  static constexpr std::size_t kMaxSteps = 300;  // oldest steps go first
  using Listener = std::function<void(const ConnectionStep&)>;

  explicit ConnectionLog(Clock& clock) : m_clock(clock) {}

  void add(const std::string& text, bool problem = false);
  const std::deque<ConnectionStep>& steps() const { return m_steps; }
  // Grows with every add, also when only a repeat count grew.
  uint64_t revision() const { return m_revision; }
  // Told of every step as it is added (a repeat included).
  void setListener(Listener listener) { m_listener = std::move(listener); }
  void clear();

 private:
  Clock& m_clock;
  std::deque<ConnectionStep> m_steps;
  uint64_t m_revision = 0;
  Listener m_listener;
};

// "14:02:11  probe sent", with " (3 times)" for a repeated step.
std::string FormatStep(const ConnectionStep& step);

// The step texts, with the numbers the machines really use.
namespace connection_step {
std::string PortOpened(int comPort, const std::string& device, int baud);
std::string PortNotOpened(int comPort, const std::string& device, const std::string& why);
std::string DeviceGone(const std::string& device);
std::string DeviceBack(const std::string& device);
std::string ProbeSent();
std::string NoProbeAnswer();
std::string UnitAnswered(int unit);
std::string NoStatusAnswer();
std::string StatusComplete();
std::string NeedsFirmware();
std::string NoControlBlockAnswer();
std::string ControlBlockRead();
std::string Online();
std::string OfflineAfterStatusReads();
std::string Offline(const std::string& why);
}  // namespace connection_step

}  // namespace zelvane
