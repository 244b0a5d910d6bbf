#pragma once
// The program's record of the link to the units: selected unit, link flags,
// online and control-source state, poll and command bookkeeping, transfer and
// upgrade states, alarm and blink counters, and the list buffers.
// One instance lives in the UnitSession; everything here runs on the UI thread
// except the list buffer, which the link thread also reads and writes.

#include <array>
#include <cstdint>
#include <string>

namespace zelvane {

// Link flags (m_nLinkFlags).
constexpr uint32_t LF_PROBE_SENT = 0x01;
constexpr uint32_t LF_PROBE_ANSWERED = 0x02;
constexpr uint32_t LF_CMDS_SENT = 0x04;
constexpr uint32_t LF_POLL_PENDING = 0x08;
constexpr uint32_t LF_STATUS_COMPLETE = 0x10;
constexpr uint32_t LF_STATUS_VALID = 0x20;
constexpr uint32_t LF_CMD_PENDING = 0x40;
constexpr uint32_t LF_CMD_TAKEN = 0x80;
constexpr uint32_t LF_CMD_DONE = 0x100;
constexpr uint32_t LF_BLOCK_READ_PENDING = 0x400;
constexpr uint32_t LF_BLOCK_RECEIVED = 0x800;
constexpr uint32_t LF_PROGRAM_HANDLED = 0x2000;

constexpr int kNoUnit = -1;
constexpr int kListSize = 640;
constexpr int kSetupImageSize = 256;
constexpr int kSetupImageInList = kListSize - kSetupImageSize;  // 384

// Entries of the purge gun list, in the order the bar lists them.
enum class PurgeChoice { None, Gun1, Gun2, Gun3, Gun4, All };

struct LinkState {
  // --- selection, control source, online ---
  int m_nSelUnit = kNoUnit;        // 0..15, or kNoUnit until a handshake selects one
  uint32_t m_nLinkFlags = 0;
  bool m_bPcControl = false;
  bool m_bOnline = false;

  // --- tick scheduling and the status read cycle ---
  unsigned m_nPanelPollDiv = 0;
  unsigned m_bSendCmdsNext = 0;
  unsigned m_nKeepAliveDiv = 0;    // counts PC-control steps for the keep-alive record
  uint32_t m_dwPollSent = 0;       // ms; shared with the command wait
  uint16_t m_nPollRetries = 0;
  std::array<uint16_t, 16> m_wLastSeq{};
  bool m_bPollComplete = false;
  uint32_t m_dwPollRtt = 0;

  // --- units of the network ---
  std::array<uint8_t, 16> m_unitInNetwork{};
  std::array<uint8_t, 16> m_unitPresent{};   // the broadcast read waits for these
  std::array<std::string, 16> m_unitName{};

  // --- alarm and blink ---
  std::array<uint32_t, 16> m_dwPrevWarnLo{};
  std::array<uint32_t, 16> m_dwPrevWarnHi{};
  std::array<bool, 16> m_bPrevFault{};
  bool m_bAudibleAlarm = false;
  bool m_bAlarmSilenced = false;
  unsigned m_nWarnBlink = 0;
  bool m_bSendPending = false;
  bool m_bSystemChanged = false;
  unsigned m_nSendBlink = 0;
  unsigned m_nSplashTicks = 0;

  // --- operator commands ---
  bool m_bRunning = false;
  bool m_bPurgeButtonDown = false;          // the Test button shows pushed
  PurgeChoice m_purgeChoice = PurgeChoice::None;
  int32_t m_lAutoscaleValue = 0;            // parameter of commands 3 and 16

  // --- transfers and upgrades (advanced by their own state machines) ---
  int m_nGetState = 0;
  int m_nSendState = 0;
  uint16_t m_wXferTotal = 0;
  uint16_t m_wXferDone = 0;
  int m_nUpgradeCtlState = 0;
  int m_nUpgradePanelState = 0;
  bool m_bFaultLogRead = false;
  bool m_bProjectObtained = false;
  uint8_t m_nRunningProgram = 0;

  // --- lists and images ---
  // m_listBuffer is registered with the link library (NewList): read and
  // write it only through the SharedBytes helpers.
  alignas(8) std::array<uint8_t, kListSize> m_listBuffer{};
  std::array<uint8_t, kSetupImageSize> m_setupImage{};
  std::array<uint8_t, kListSize> m_setupList{};
  std::array<uint8_t, kListSize> m_faultLogList{};
  // Side file read for the project named by the last setup list from the unit.
  std::string m_strSideFilePath;

  bool transferActive() const { return m_nGetState != 0 || m_nSendState != 0; }
  bool upgradeActive() const { return m_nUpgradeCtlState != 0 || m_nUpgradePanelState != 0; }
  bool hasFlag(uint32_t flag) const { return (m_nLinkFlags & flag) != 0; }
  void setFlag(uint32_t flag) { m_nLinkFlags |= flag; }
  void clearFlag(uint32_t flag) { m_nLinkFlags &= ~flag; }
};

// Takes a stored unit number (e.g. from the settings); anything outside 0..15
// counts as no unit selected.
constexpr int SanitiseUnitNumber(int unit) { return unit >= 0 && unit < 16 ? unit : kNoUnit; }

}  // namespace zelvane
