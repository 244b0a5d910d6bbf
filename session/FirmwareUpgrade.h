#pragma once
// Loads new firmware into the selected unit's control unit or its operator
// panel: the file is checked whole, cut into 640-byte blocks that the unit
// fetches as lists, one state machine step per tick.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "session/StepWait.h"
#include "operation/UpgradeBlock.h"
#include "operation/UpgradeProgress.h"

namespace zelvane {

class UnitSession;

// Station of the operator panel; its status lands in the image of unit 1.
inline constexpr uint8_t kPanelStation = 0x2F;
inline constexpr int kPanelImageUnit = 1;
inline constexpr uint32_t kUpgradeWaitMs = HeartbeatsMs(60);  // over on the 61st heartbeat
inline constexpr int kControlUnitFailureLimit = 3;
inline constexpr int kPanelFailureLimit = 6;
// Heartbeats an upgrade waits for a unit that went offline (the device went
// away, or the status reads stopped coming back), as long as a transfer does.
inline constexpr int kUpgradeOfflineTickLimit = 61;

enum class UpgradeOutcome { None, Running, Succeeded, NotSuccessful, Cancelled, Refused };

class FirmwareUpgrade {
 public:
  // `programDir` and `startDir`: where the firmware files are looked for, in
  // this order.
  FirmwareUpgrade(UnitSession& session, std::filesystem::path programDir,
                  std::filesystem::path startDir);

  // The menu commands: the questions, the file, then state 1. False when the
  // upgrade did not start (declined, file missing or not valid, not allowed).
  bool StartControlUnitUpgrade();
  bool StartPanelUpgrade();

  // Reads the firmware from this file instead of looking for the fixed names
  // (the companion names its file on the command line).
  void setFirmwareFile(std::filesystem::path file) { m_explicitFile = std::move(file); }

  // One step of whichever upgrade runs (called by the PC-control step).
  void Step();
  void RunControlUnitUpgrade();
  void RunPanelUpgrade();
  // Ends either upgrade after repeated failures.
  void AbortUpgrade();
  // The PC-control step's heartbeat while the unit is offline, and while it
  // is online: an upgrade that stays offline too long ends as not successful.
  void OfflineTick();
  void OnlineTick() { m_offlineTicks = 0; }
  // The Cancel button or Escape in the progress window.
  void Cancel();

  bool running() const;
  UpgradeOutcome outcome() const { return m_outcome; }
  int sent() const { return m_nUpgradeSent; }
  int total() const { return m_nUpgradeTotal; }
  int failures() const { return m_nUpgradeFailures; }
  // The progress window's content (updates the highest percentage shown).
  UpgradeProgressView progress();

 private:
  bool LoadFile(const char* name);
  void WriteTransferDescriptorArea();
  void BeginBlock(bool panel);
  void Finish(bool panel);
  void ShortCommand(int code);
  void IssueFinalCommand(bool panel);
  void RepeatFinalCommand(bool panel);
  bool finalAcknowledged(bool panel) const;
  void EndPanelUpgrade();
  uint8_t echo(bool panel) const;
  uint8_t result(bool panel) const;
  bool acknowledged(bool panel) const;
  bool BlockDelivered() const;
  bool FetchMoved();
  uint32_t now() const;
  void FailedWait(bool panel, int limit);

  UnitSession& m_session;
  std::filesystem::path m_programDir;
  std::filesystem::path m_startDir;
  std::optional<std::filesystem::path> m_explicitFile;
  std::vector<uint8_t> m_pUpgradeFile;
  int m_nUpgradeTotal = 0;
  int m_nUpgradeSent = 0;
  int m_nUpgradeBlockStart = 0;
  StepWait m_upgradeWait;
  int m_nUpgradeFailures = 0;
  float m_fUpgradePct = 0.0f;
  int32_t m_uploadsSeen = 0;
  int32_t m_completedSeen = 0;  // completed uploads at the same moment
  uint32_t m_chunksSeen = 0;    // list chunks the unit had acknowledged
  bool m_descriptorQueued = false;
  uint8_t m_finalSeq = 0;
  int m_offlineTicks = 0;  // sequence number the final command went with
  UpgradeOutcome m_outcome = UpgradeOutcome::None;
  UpgradeBlock m_staging{};
};

}  // namespace zelvane
