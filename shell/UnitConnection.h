#pragma once
#include <memory>
#include <string>

#include "exchange/Clock.h"
#include "session/NetworkControl.h"
#include "session/PcControl.h"
#include "session/PortWatch.h"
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
  const PortWatch& portWatch() const { return m_watch; }

  // Opens COMn on the device (or its default), hands the station map and the
  // list buffer to the link. Returns whether the port itself opened; the
  // link runs either way and the unit simply stays off line.
  bool open(int comPort, const std::string& device);
  void close();
  // Once per heartbeat, before the session's tick: notices a device that went
  // away and opens it again once it is back.
  void watchPort();
  // The device COMn really opens: the one chosen, else the environment's or
  // the platform's default.
  static std::string deviceInUse(int comPort, const std::string& chosen);
  bool isOpen() const { return m_open; }
  bool portOpened() const { return m_portOpened; }

 private:
  void closeLink();

  SteadyClock m_clock;
  SerialBridgeLink m_link;
  UnitSession m_session;
  ProjectTransfer m_transfer;
  FirmwareUpgrade m_upgrade;
  NetworkControl m_network;
  PcControl m_pcControl;
  PortWatch m_watch;
  int m_comPort = 0;
  std::string m_chosenDevice;
  bool m_open = false;
  bool m_portOpened = false;
};

}  // namespace zelvane
