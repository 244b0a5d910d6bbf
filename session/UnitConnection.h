#pragma once
// A connection to the units, composed once for the program and the
// companion: the session with the transfers, firmware upgrade, network
// control and PC-control step wired to the real link library, the serial
// port under it and the watch over its device. The owner supplies the host
// and the project shell, and calls watchPort() before every heartbeat.

#include <string>

#include "exchange/Clock.h"
#include "exchange/SerialBridgeLink.h"
#include "session/FirmwareUpgrade.h"
#include "session/NetworkControl.h"
#include "session/PcControl.h"
#include "session/PortWatch.h"
#include "session/ProjectTransfer.h"
#include "session/UnitSession.h"

namespace zelvane {

class Host;
class TransferShell;

inline constexpr int kLinkBaud = 19200;

class UnitConnection {
 public:
  UnitConnection(Host& host, TransferShell& shell, const std::string& programDir, const std::string& startDir);
  ~UnitConnection();
  UnitConnection(const UnitConnection&) = delete;
  UnitConnection& operator=(const UnitConnection&) = delete;

  UnitSession& session() { return m_session; }
  ProjectTransfer& transfer() { return m_transfer; }
  FirmwareUpgrade& upgrade() { return m_upgrade; }
  NetworkControl& network() { return m_network; }
  Clock& clock() { return m_clock; }
  const PortWatch& portWatch() const { return m_watch; }

  // Opens COMn on the device (or its default), hands the station map and the
  // list buffer to the link. Returns whether the port itself opened; the
  // link runs either way and the unit simply stays off line.
  bool open(int comPort, const std::string& device);
  void close();
  // Once per heartbeat, before the session's tick: notices a device that went
  // away, and picks the connection up again once it is back.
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
