#pragma once
#include <memory>
#include <string>

#include "exchange/Clock.h"
#include "session/NetworkControl.h"
#include "session/PcControl.h"
#include "session/ProjectTransfer.h"
#include "session/UnitSession.h"
#include "session/FirmwareUpgrade.h"
#include "exchange/SerialBridgeLink.h"

namespace zelvane {

class Host;
class TransferShell;

// The program's connection to the units: the core's session with the
// transfers, firmware upgrade and network control wired to the real link
// library, and the serial port under it.
class UnitConnection {
 public:
  UnitConnection(Host& host, TransferShell& shell, const std::string& programDir, const std::string& startDir);
  ~UnitConnection();

  UnitSession& session() { return m_session; }
  ProjectTransfer& transfer() { return m_transfer; }
  FirmwareUpgrade& upgrade() { return m_upgrade; }
  NetworkControl& network() { return m_network; }

  // Opens COMn on the device (or its default), hands the station map and the
  // list buffer to the link. Returns whether the port itself opened; the
  // link runs either way and the unit simply stays off line.
  bool open(int comPort, const std::string& device);
  void close();
  bool isOpen() const { return m_open; }
  bool portOpened() const { return m_portOpened; }

 private:
  SteadyClock m_clock;
  SerialBridgeLink m_link;
  UnitSession m_session;
  ProjectTransfer m_transfer;
  FirmwareUpgrade m_upgrade;
  NetworkControl m_network;
  PcControl m_pcControl;
  bool m_open = false;
  bool m_portOpened = false;
};

}  // namespace zelvane
