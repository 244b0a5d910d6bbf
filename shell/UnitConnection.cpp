#include "shell/UnitConnection.h"

namespace zelvane {

UnitConnection::UnitConnection(Host& host, TransferShell& shell, const std::string& programDir,
                               const std::string& startDir)
    : m_session(m_link, m_clock, host),
      m_transfer(m_session, shell),
      m_upgrade(m_session, programDir, startDir),
      m_network(m_session),
      m_pcControl(m_session, m_transfer, m_upgrade, m_network, shell) {
  m_pcControl.install();
}

UnitConnection::~UnitConnection() { close(); }

bool UnitConnection::open(int comPort, const std::string& device) {
  // What was moving over the old port cannot go on over a new one: the unit
  // would be left with half a list, and the link's view of it starts afresh.
  if (m_session.state().transferActive()) m_transfer.TransferFailed();
  if (m_upgrade.running()) m_upgrade.AbortUpgrade();
  close();
  const int portIndex = comPort - 1;
  m_portOpened = false;
  if (portIndex >= 0 && portIndex < 16) {
    SerialBridgeLink::setPortDevice(portIndex, device);
    m_portOpened = m_link.open(portIndex) == 1;
  }
  m_session.attachLink();
  m_open = true;
  return m_portOpened;
}

void UnitConnection::close() {
  if (!m_open) return;
  m_link.close();
  m_open = false;
  m_portOpened = false;
}

}  // namespace zelvane
