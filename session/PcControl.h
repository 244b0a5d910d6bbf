#pragma once
// The work of each 200 ms tick while this program has control: the connection
// handshake while the unit is offline, then the command acknowledgement, one
// step of a transfer or upgrade (or the idle alternation), following the
// unit's program changes, the fault log refresh and the purge handling.

#include <cstdint>

namespace zelvane {

class UnitSession;
class ProjectTransfer;
class FirmwareUpgrade;
class NetworkControl;
class TransferShell;

inline constexpr uint32_t kHandshakeWaitMs = 10000;
inline constexpr int kControlBlockReadBack = 0xA4;  // cleared before the read, set by it

class PcControl {
 public:
  PcControl(UnitSession& session, ProjectTransfer& transfer, FirmwareUpgrade& upgrade,
            NetworkControl& network, TransferShell& shell);

  // Makes the session's tick run PcControlStep under PC control.
  void install();

  void PcControlStep();
  // Between heartbeats: the running handshake, transfer or upgrade only.
  void MachineStep();
  void ConnectStep();
  void ReadBackControlBlock();

 private:
  // One step of the get, send or upgrade that runs.
  void StepRunningMachines();
  void RefreshFaultLogIfNew();
  void FollowProgramChange();
  void StartDueAutoLoad();

  UnitSession& m_session;
  ProjectTransfer& m_transfer;
  FirmwareUpgrade& m_upgrade;
  NetworkControl& m_network;
  TransferShell& m_shell;
  // The AutoLoad get is due: communication was established while a dialog
  // was open, so the get waits for it to close.
  bool m_autoLoadDue = false;
};

}  // namespace zelvane
