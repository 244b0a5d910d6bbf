#include "session/UnitConnection.h"

namespace zelvane {

UnitConnection::UnitConnection(Host& host, TransferShell& shell, const std::string& programDir,
                               const std::string& startDir)
    : m_session(m_link, m_clock, host),
      m_transfer(m_session, shell),
      m_upgrade(m_session, programDir, startDir),
      m_network(m_session),
      m_pcControl(m_session, m_transfer, m_upgrade, m_network, shell),
      m_watch(m_session) {
  m_pcControl.install();
}

UnitConnection::~UnitConnection() { close(); }

bool UnitConnection::open(int comPort, const std::string& device) {
  // What was moving over the old port cannot go on over a new one: the unit
  // would be left with half a list, and the link's view of it starts afresh.
  if (m_session.state().transferActive()) m_transfer.TransferFailed();
  if (m_upgrade.running()) m_upgrade.AbortUpgrade();
  // The watch keeps what it knew: a device that came back and does not open
  // yet is tried again.
  closeLink();
  const int portIndex = comPort - 1;
  m_portOpened = false;
  m_comPort = comPort;
  m_chosenDevice = device;
  if (portIndex >= 0 && portIndex < 16) {
    SerialBridgeLink::setPortDevice(portIndex, device);
    const std::string used = deviceInUse(comPort, device);
    m_portOpened = m_link.open(portIndex, kLinkBaud) == 1;
    if (m_portOpened)
      m_watch.opened(comPort, used, kLinkBaud);
    else
      m_watch.openFailed(comPort, used, DiagnoseOpenFailure(used));
  }
  m_session.restartConnection();
  m_session.attachLink();
  m_open = true;
  return m_portOpened;
}

void UnitConnection::close() {
  closeLink();
  m_watch.closed();
}

void UnitConnection::closeLink() {
  if (!m_open) return;
  m_link.close();
  m_open = false;
  m_portOpened = false;
}

void UnitConnection::watchPort() {
  if (!m_open) return;
  const bool wasGone = m_watch.condition() == PortWatch::Condition::Gone;
  if (!m_watch.check()) return;
  if (!wasGone || !m_portOpened) {
    open(m_comPort, m_chosenDevice);  // it never opened: now it may
    return;
  }
  // The link still holds the port, and the port opens the device again by
  // itself as soon as it is back (a record whose write failed meanwhile
  // waits for it). Closing it would end a running transfer that can go on:
  // only the handshake starts over, at once rather than after the wait for
  // the probe that went nowhere, and forgets what the unit said before (the
  // unit behind the device may have been restarted).
  m_watch.resumed();
  m_session.link().flushQueue();
  m_session.restartConnection();
}

std::string UnitConnection::deviceInUse(int comPort, const std::string& chosen) {
  return PortDeviceInUse(comPort, chosen);
}

}  // namespace zelvane
