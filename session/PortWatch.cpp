/*
 * Follows one serial device through the states closed, open, not opened and gone. The owner
 * reports the outcome of its attempts through opened(), openFailed(), closed() and resumed(), and
 * check() compares that record with whether the device is present. m_waiting links the two:
 * check() asks for an open only while it is set. summary() and detail() turn the same record into
 * text and change nothing.
 */
#include "session/PortWatch.h"

#include "session/ConnectionLog.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {
const char* ShortReason(OpenFailure failure) {
  switch (failure) {
    case OpenFailure::Absent:
      return "no such device";
    case OpenFailure::Busy:
      return "busy";
    case OpenFailure::PermissionDenied:
      return "permission denied";
    case OpenFailure::NotSerial:
      return "not a serial device";
    case OpenFailure::None:
    case OpenFailure::Other:
      break;
  }
  return "refused";
}
}  // namespace

PortWatch::PortWatch(UnitSession& session, Presence present)
    : m_session(session), m_present(std::move(present)) {}

void PortWatch::opened(int comPort, const std::string& device, int baud) {
  m_condition = Condition::Open;
  m_comPort = comPort;
  m_device = device;
  m_failure = OpenFailure::None;
  m_waiting = false;
  m_session.connectionLog().add(connection_step::PortOpened(comPort, device, baud));
}

void PortWatch::openFailed(int comPort, const std::string& device, OpenFailure why) {
  // Only a device that is missing is waited for; a busy or forbidden one is
  // not opened again and again behind the technician's back (an open may
  // reset what another program talks to). A device that just came back may
  // still be getting its permissions, so it is tried again however it failed.
  m_waiting = why == OpenFailure::Absent || (m_waiting && device == m_device && comPort == m_comPort);
  // Stored only after m_waiting is worked out, which compares this attempt with the port and
  // device of the one before. Absent and then PermissionDenied on the same pair keeps waiting;
  // Busy as the first failure does not.
  m_condition = Condition::NotOpened;
  m_comPort = comPort;
  m_device = device;
  m_failure = why;
  m_lastAttempt = m_session.clock().now_ms();
  m_session.connectionLog().add(connection_step::PortNotOpened(comPort, device, OpenFailureText(why)), true);
}

void PortWatch::closed() {
  m_condition = Condition::Closed;
  m_waiting = false;
}

void PortWatch::resumed() {
  m_condition = Condition::Open;
  m_waiting = false;
}

bool PortWatch::check() {
  const uint32_t now = m_session.clock().now_ms();
  if (m_condition == Condition::Open) {
    if (m_present(m_device)) return false;
    m_condition = Condition::Gone;
    m_waiting = true;
    m_lastAttempt = now;
    LinkState& state = m_session.state();
    // Going offline sends the PC-control tick back to the connection handshake, and the flush
    // drops requests queued for the lost device.
    state.m_bOnline = false;
    m_session.link().flushQueue();
    m_session.connectionLog().add(connection_step::DeviceGone(m_device), true);
    return false;
  }
  if (!m_waiting || !m_present(m_device)) return false;
  // Only a failed open is paced: after a failure at 10000 ms the next attempt comes at 12000 at
  // the earliest. A device that was gone is tried as soon as it is seen.
  if (m_condition == Condition::NotOpened && ElapsedMs(now, m_lastAttempt) < kReopenRetryMs) return false;
  // The condition stays Gone until the owner reports back, so an unreported attempt would log this
  // line again on the next check.
  if (m_condition == Condition::Gone) m_session.connectionLog().add(connection_step::DeviceBack(m_device));
  m_lastAttempt = now;
  return true;
}

std::string PortWatch::summary() const {
  const std::string port = "COM" + std::to_string(m_comPort) + " = " + m_device + ": ";
  switch (m_condition) {
    case Condition::Closed:
      return "no port open";
    case Condition::Open: {
      const LinkState& state = m_session.state();
      if (state.m_bOnline) return port + "online";
      return port + (state.m_bPcControl ? "offline" : "offline, the operator panel has control");
    }
    case Condition::NotOpened:
      return port + "not open (" + ShortReason(m_failure) + ")";
    case Condition::Gone:
      return port + "device gone, waiting for it";
  }
  return {};
}

std::string PortWatch::detail() const {
  switch (m_condition) {
    case Condition::NotOpened:
      return connection_step::PortNotOpened(m_comPort, m_device, OpenFailureText(m_failure));
    case Condition::Gone:
      return connection_step::DeviceGone(m_device);
    // Closed and Open have no failure reason to add.
    default:
      return summary();
  }
}

}  // namespace zelvane
