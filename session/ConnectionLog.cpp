/*
 * Keeps a bounded history of connection steps and builds the wording of each. Callers pass a text
 * from the connection_step functions to add(), which either counts a repeat or appends a step,
 * then tells the listener. A view can also poll: the revision changes with every add and clear,
 * even when the number of steps does not.
 */
#include "session/ConnectionLog.h"

#include <ctime>

#include "session/PcControl.h"
#include "session/StatusPoll.h"

namespace zelvane {

void ConnectionLog::add(const std::string& text, bool problem) {
  ++m_revision;
  const auto now = std::chrono::system_clock::now();
  const uint32_t atMs = m_clock.now_ms();
  // Only the newest step is compared, so A, A, B, A gives three entries, the first with 2 repeats.
  // A repeat keeps the problem flag of its first occurrence.
  if (!m_steps.empty() && m_steps.back().text == text) {
    ConnectionStep& last = m_steps.back();
    ++last.repeats;
    last.when = now;
    last.atMs = atMs;
  } else {
    m_steps.push_back(ConnectionStep{now, atMs, text, problem, 1});
    // The 301st entry pushes out the oldest, so the size stays at 300.
    if (m_steps.size() > kMaxSteps) m_steps.pop_front();
  }
  // The step passed is a reference into the deque; a listener that needs it later must copy it.
  if (m_listener) m_listener(m_steps.back());
}

void ConnectionLog::clear() {
  m_steps.clear();
  // Counted up, not reset, so a reader comparing revisions notices the emptying. The listener is
  // not called.
  ++m_revision;
}

std::string FormatStep(const ConnectionStep& step) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(step.when);
  std::tm local{};
  localtime_r(&seconds, &local);
  // HH:MM:SS takes 8 characters and the terminator, so 16 bytes are enough.
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
  std::string line = std::string(clock) + "  " + step.text;
  if (step.repeats > 1) line += " (" + std::to_string(step.repeats) + " times)";
  return line;
}

namespace connection_step {

namespace {
std::string Port(int comPort, const std::string& device) { return "COM" + std::to_string(comPort) + " = " + device; }
// Whole seconds, rounded down: 2500 ms reads "2 s".
std::string Seconds(uint32_t ms) { return std::to_string(ms / 1000) + " s"; }
}  // namespace

std::string PortOpened(int comPort, const std::string& device, int baud) {
  return Port(comPort, device) + " opened at " + std::to_string(baud) + " baud";
}
std::string PortNotOpened(int comPort, const std::string& device, const std::string& why) {
  return Port(comPort, device) + " could not be opened: " + why;
}
std::string DeviceGone(const std::string& device) {
  return device + " went away (adapter unplugged?): offline, waiting for it to come back";
}
std::string DeviceBack(const std::string& device) { return device + " is back"; }
std::string ProbeSent() { return "probe sent"; }
std::string NoProbeAnswer() {
  return "no answer after " + Seconds(kHandshakeWaitMs) + ": check the cable and that the unit is powered";
}
std::string UnitAnswered(int unit) { return "unit " + std::to_string(unit) + " answered"; }
std::string NoStatusAnswer() { return "no answer to the status read after " + Seconds(kStatusReadTimeoutMs); }
std::string StatusComplete() { return "status complete"; }
std::string NeedsFirmware() { return "the unit needs a firmware upgrade: online for the upgrade only"; }
std::string NoControlBlockAnswer() {
  return "no answer to the control block read after " + Seconds(kHandshakeWaitMs);
}
std::string ControlBlockRead() { return "control block read"; }
std::string Online() { return "online"; }
std::string OfflineAfterStatusReads() {
  // The text names one read more than the constant: a value of 2 would print 3.
  return "no answer to " + std::to_string(kOfflineAfterTimeouts + 1) + " status reads: offline";
}
std::string Offline(const std::string& why) { return why + ": offline"; }

}  // namespace connection_step

}  // namespace zelvane
