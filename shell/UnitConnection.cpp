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
  close();
  m_portOpened = SerialBridgeLink::openPort(comPort, device);
  m_session.attachLink();
  m_open = true;
  return m_portOpened;
}

void UnitConnection::close() {
  if (!m_open) return;
  SerialBridgeLink::closePort();
  m_open = false;
  m_portOpened = false;
}

}  // namespace zelvane
