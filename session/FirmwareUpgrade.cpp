#include "session/FirmwareUpgrade.h"

#include <string>

#include "session/UnitCommand.h"
#include "exchange/UnitRecords.h"
#include "session/UnitSession.h"
#include "operation/FirmwareFile.h"
#include "session/StatusPoll.h"

namespace zelvane {
namespace {

constexpr int kUnitAddressEntry1 = own::kAddressTable + 1;  // 0xD1
constexpr int kUnitAddressEntryB = own::kAddressTable + 0xB;  // 0xDB
constexpr uint8_t kUnit1Station = 0x11;

const char* kNotSuccessfulTitle = "Firmware Upgrade Not Successful";
const char* kNotSuccessfulText =
    "The firmware upgrade was not successful.  The unit will not be functional until a "
    "complete firmware download is performed.";

}  // namespace

FirmwareUpgrade::FirmwareUpgrade(UnitSession& session, std::filesystem::path programDir,
                                 std::filesystem::path startDir)
    : m_session(session), m_programDir(std::move(programDir)), m_startDir(std::move(startDir)) {}

bool FirmwareUpgrade::running() const {
  const LinkState& s = m_session.state();
  return s.m_nUpgradeCtlState != 0 || s.m_nUpgradePanelState != 0;
}

bool FirmwareUpgrade::LoadFile(const char* fixedName) {
  std::optional<std::filesystem::path> path;
  std::string name = fixedName;
  if (m_explicitFile) {
    name = m_explicitFile->filename().string();
    if (std::filesystem::is_regular_file(*m_explicitFile)) path = m_explicitFile;
  } else {
    path = LocateDataFile(fixedName, m_programDir, m_startDir);
  }
  if (!path) {
    m_session.inform("Cannot Perform Upgrade",
                     std::string("Cannot find the firmware upgrade file ") + name +
                         ".  This file must be located in the same directory as Zelvane.",
                     MessageIcon::Stop);
    return false;
  }
  FirmwareFileProblem problem;
  auto file = ReadFirmwareFile(*path, &problem);
  if (!file) {
    // Checked whole before anything goes out: a unit loaded with half a file
    // has no working firmware at all.
    m_session.inform("Cannot Perform Upgrade",
                     std::string("The firmware upgrade file ") + name + " is not valid.",
                     MessageIcon::Stop);
    return false;
  }
  m_pUpgradeFile = std::move(file->text);
  m_nUpgradeTotal = static_cast<int>(m_pUpgradeFile.size());
  m_nUpgradeSent = 0;
  m_nUpgradeBlockStart = 0;
  m_upgradeWait.restart(now());
  m_fUpgradePct = 0.0f;
  m_nUpgradeFailures = 0;
  m_offlineTicks = 0;
  return true;
}

namespace {

// Both upgrades ask the same question before anything is sent.
bool ConfirmUpgrade(UnitSession& session) {
  return session.ask(Message{
             "Verify Upgrade",
             "The firmware upgrade procedure can take a considerable length of time to complete.  "
             "Also, if the upgrade is not fully completed your unit will not be functional until a "
             "successful upgrade is performed.  Do you wish to continue with the upgrade?",
             MessageIcon::Warning, MessageButtons::YesNo}) == Answer::Yes;
}

}  // namespace

bool FirmwareUpgrade::StartControlUnitUpgrade() {
  LinkState& s = m_session.state();
  if (!s.m_bOnline || running() || s.transferActive()) return false;
  m_outcome = UpgradeOutcome::Refused;
  if (!ConfirmUpgrade(m_session)) return false;
  if (!LoadFile(kControlUnitFirmwareName)) return false;
  s.m_nUpgradeCtlState = 1;
  m_outcome = UpgradeOutcome::Running;
  return true;
}

bool FirmwareUpgrade::StartPanelUpgrade() {
  LinkState& s = m_session.state();
  if (!s.m_bOnline || running() || s.transferActive()) return false;
  m_outcome = UpgradeOutcome::Refused;
  const Answer a = m_session.ask(Message{
      "WARNING",
      "Operator Panel Software Version 3.01 can not be electronically upgraded. If the "
      "Operator Panel Software Version is 3.01 please order firmware kit 900103 and select "
      "NO, Otherwise, select YES to continue with the Upgrade.",
      MessageIcon::None, MessageButtons::YesNo});
  if (a != Answer::Yes) return false;
  if (!ConfirmUpgrade(m_session)) return false;
  if (!LoadFile(kPanelFirmwareName)) return false;
  s.m_nUpgradePanelState = 1;
  m_session.map().setOwn(kUnitAddressEntry1, kPanelStation);
  m_outcome = UpgradeOutcome::Running;
  return true;
}

void FirmwareUpgrade::Step() {
  if (m_session.state().m_nUpgradeCtlState != 0)
    RunControlUnitUpgrade();
  else if (m_session.state().m_nUpgradePanelState != 0)
    RunPanelUpgrade();
}

// A fetch that broke off leaves the unit without the block: it goes again
// through the block retry, within its bound, instead of counting as sent.
uint32_t FirmwareUpgrade::now() const { return m_session.clock().now_ms(); }

// On a noisy line the unit's fetch of one block can take longer than the
// wait for it: the wait is for a fetch that stopped moving, not for one that
// goes on slowly. The link ends a fetch that stops by itself.
bool FirmwareUpgrade::FetchMoved() {
  const uint32_t chunks = m_session.link().statistics().listChunksAcknowledged;
  if (chunks == m_chunksSeen) return false;
  m_chunksSeen = chunks;
  return true;
}

bool FirmwareUpgrade::BlockDelivered() const {
  return m_session.link().listUploadsCompleted() != m_completedSeen;
}

uint8_t FirmwareUpgrade::echo(bool panel) const {
  int unit = panel ? kPanelImageUnit : m_session.selectedUnit();
  return m_session.map().statusByte(unit, status_offset::kCmdEcho);
}

uint8_t FirmwareUpgrade::result(bool panel) const {
  int unit = panel ? kPanelImageUnit : m_session.selectedUnit();
  return m_session.map().statusByte(unit, status_offset::kCmdResult);
}

bool FirmwareUpgrade::acknowledged(bool panel) const {
  return echo(panel) == m_session.map().own(own::kCommandSeq);
}

void FirmwareUpgrade::WriteTransferDescriptorArea() {
  StationMap& map = m_session.map();
  map.setOwn(own::kXferArea, map.own(own::kOwnAddress));
  map.setOwnWord(own::kXferArea + 8, 0);
  map.setOwnWord(own::kXferArea + 10, 640);
  map.setOwnWord(own::kXferArea + 12, 0);
  map.setOwnWord(own::kXferArea + 14, 0);
}

void FirmwareUpgrade::ShortCommand(int code) {
  StationMap& map = m_session.map();
  map.setOwn(own::kCommandSeq, static_cast<uint8_t>(map.own(own::kCommandSeq) + 1));
  map.setOwn(own::kCommandCode, static_cast<uint8_t>(code));
  m_session.link().sendPacket(OwnCommandRecord(map.own(own::kCommandSeq), static_cast<uint8_t>(code)));
}

// State 1: the list buffer goes to the link library, zeroed.
// State 2: the next block, or the final command when the data is exhausted.
void FirmwareUpgrade::BeginBlock(bool panel) {
  m_session.link().listStatus(true);
  m_nUpgradeBlockStart = m_nUpgradeSent;
  int& state = panel ? m_session.state().m_nUpgradePanelState : m_session.state().m_nUpgradeCtlState;
  if (FillUpgradeBlock(m_pUpgradeFile, m_nUpgradeSent, m_staging)) {
    IssueFinalCommand(panel);
    m_nUpgradeFailures = 0;
    m_upgradeWait.restart(now());
    state = 5;
    return;
  }
  m_session.writeListBuffer(m_staging.data());
  WriteTransferDescriptorArea();
  state = 3;
}

// The final command is issued once per upgrade: a second one would be a new
// command, which a unit that has just completed the upgrade refuses.
void FirmwareUpgrade::IssueFinalCommand(bool panel) {
  if (panel) {
    ShortCommand(unit_command::kUpgradeStep35);
  } else {
    IssueUnitCommand(m_session, unit_command::kUpgradeStep35);
    SendControlBlock(m_session);
  }
  m_finalSeq = m_session.map().own(own::kCommandSeq);
  // This machine waits for the answer itself; the general command wait would
  // give the command a new sequence number after a long silence, and the
  // next control block would carry it as a second final command.
  m_session.state().clearFlag(LF_CMD_PENDING | LF_POLL_PENDING);
}

// Sends the final command again as it went the first time (the control block
// may have taken another sequence number meanwhile), and asks for a fresh
// status.
void FirmwareUpgrade::RepeatFinalCommand(bool panel) {
  StationMap& map = m_session.map();
  map.setOwn(own::kCommandSeq, m_finalSeq);
  map.setOwn(own::kCommandCode, unit_command::kUpgradeStep35);
  if (panel)
    m_session.link().sendPacket(OwnCommandRecord(m_finalSeq, unit_command::kUpgradeStep35));
  else
    SendControlBlock(m_session);
  m_session.state().clearFlag(LF_POLL_PENDING);
}

bool FirmwareUpgrade::finalAcknowledged(bool panel) const { return echo(panel) == m_finalSeq; }

// A wait that ran out, or a block the unit refused: the block goes again, and
// the failure counts, so a unit that keeps refusing ends the upgrade.
void FirmwareUpgrade::FailedWait(bool panel, int limit) {
  m_upgradeWait.restart(now());
  ++m_nUpgradeFailures;
  m_nUpgradeSent = m_nUpgradeBlockStart;
  if (m_nUpgradeFailures > limit) {
    AbortUpgrade();
    return;
  }
  int& state = panel ? m_session.state().m_nUpgradePanelState : m_session.state().m_nUpgradeCtlState;
  state = panel ? 1 : 2;
}

void FirmwareUpgrade::RunControlUnitUpgrade() {
  LinkState& s = m_session.state();
  Link& link = m_session.link();
  switch (s.m_nUpgradeCtlState) {
    case 1:
      link.newList(m_session.listBufferForLink(), kListSize);
      m_staging.fill(0);
      m_session.writeListBuffer(m_staging.data());
      m_upgradeWait.restart(now());
      s.m_nUpgradeCtlState = 2;
      break;
    case 2:
      BeginBlock(false);
      break;
    case 3:
      m_uploadsSeen = link.listUploadsDone();
      m_completedSeen = link.listUploadsCompleted();
      m_chunksSeen = link.statistics().listChunksAcknowledged;
      m_descriptorQueued = false;
      IssueUnitCommand(m_session, unit_command::kUpgradeStep34);
      SendControlBlock(m_session);
      m_upgradeWait.restart(now());
      s.m_nUpgradeCtlState = 4;
      break;
    case 4: {
      // The unit takes the block command at once and fetches the block after
      // the descriptor; the next block is built only once that fetch is over,
      // so the list buffer never changes under a running upload.
      const bool uploaded = link.listUploadsDone() != m_uploadsSeen;
      if (m_descriptorQueued) {
        if (FetchMoved()) m_upgradeWait.restart(now());
        if (uploaded) {
          // The end of an upload empties the link's queue: a status read
          // queued before it may be gone, so the next one starts afresh.
          s.clearFlag(LF_POLL_PENDING);
          m_descriptorQueued = false;
          if (!BlockDelivered()) {
            FailedWait(false, kControlUnitFailureLimit);
            break;
          }
          m_nUpgradeFailures = 0;
          if (m_nUpgradeSent < m_nUpgradeTotal) {
            s.m_nUpgradeCtlState = 2;
          } else {
            IssueFinalCommand(false);
            m_upgradeWait.restart(now());
            s.m_nUpgradeCtlState = 5;
          }
          break;
        }
      } else if (acknowledged(false)) {
        if (result(false) != 0) {
          FailedWait(false, kControlUnitFailureLimit);
          break;
        }
        link.sendPacket(TransferDescriptorRecord(m_session.selectedUnit()));
        m_descriptorQueued = true;
        m_upgradeWait.restart(now());
        break;
      } else {
        ReadUnitStatus(m_session);
      }
      if (m_upgradeWait.over(now(), kUpgradeWaitMs)) {
        m_descriptorQueued = false;
        FailedWait(false, kControlUnitFailureLimit);
      }
      break;
    }
    case 5:
      if (finalAcknowledged(false)) {
        const bool ok = result(false) == 0;
        Finish(false);
        if (!ok) {
          m_session.beep();
          m_session.inform(kNotSuccessfulTitle, kNotSuccessfulText, MessageIcon::Warning);
          m_outcome = UpgradeOutcome::NotSuccessful;
        } else {
          IssueUnitCommand(m_session, unit_command::kRestart);
          SendControlBlock(m_session);
          m_session.clock().sleep_ms(5000);
          link.flushQueue();
          m_session.map().setOwn(own::kCommandSeq, 0);
          m_session.map().setOwn(own::kCommandCode, 0);
          m_session.beep();
          m_session.inform("Firmware Upgrade Successful", "The firmware upgrade was successful!");
          m_outcome = UpgradeOutcome::Succeeded;
        }
        break;
      }
      ReadUnitStatus(m_session);
      if (m_upgradeWait.over(now(), kUpgradeWaitMs)) {
        // A unit writing its flash may be quiet for a while, and the command
        // may not have reached it: the same command goes again, with its
        // sequence number, so a unit that has it already does nothing new.
        m_upgradeWait.restart(now());
        if (++m_nUpgradeFailures > kControlUnitFailureLimit) {
          AbortUpgrade();
          break;
        }
        RepeatFinalCommand(false);
      }
      break;
    default:
      s.m_nUpgradeCtlState = 0;
      break;
  }
}

void FirmwareUpgrade::RunPanelUpgrade() {
  LinkState& s = m_session.state();
  Link& link = m_session.link();
  switch (s.m_nUpgradePanelState) {
    case 1:
      link.newList(m_session.listBufferForLink(), kListSize);
      m_staging.fill(0);
      m_session.writeListBuffer(m_staging.data());
      m_upgradeWait.restart(now());
      s.m_nUpgradePanelState = 2;
      break;
    case 2:
      BeginBlock(true);
      break;
    case 3:
      m_uploadsSeen = link.listUploadsDone();
      m_completedSeen = link.listUploadsCompleted();
      m_chunksSeen = link.statistics().listChunksAcknowledged;
      ShortCommand(unit_command::kUpgradeStep34);
      m_upgradeWait.restart(now());
      s.m_nUpgradePanelState = 4;
      break;
    case 4: {
      const bool uploaded = link.listUploadsDone() != m_uploadsSeen;
      if (FetchMoved()) m_upgradeWait.restart(now());
      if (uploaded && s.hasFlag(LF_POLL_PENDING) && !acknowledged(true))
        s.clearFlag(LF_POLL_PENDING);
      if (uploaded && !BlockDelivered()) {
        FailedWait(true, kPanelFailureLimit);
        break;
      }
      if (acknowledged(true) && (uploaded || result(true) != 0)) {
        if (result(true) == 0) {
          m_nUpgradeFailures = 0;
          if (m_nUpgradeSent < m_nUpgradeTotal) {
            s.m_nUpgradePanelState = 2;
          } else {
            IssueFinalCommand(true);
            m_upgradeWait.restart(now());
            s.m_nUpgradePanelState = 5;
          }
        } else {
          FailedWait(true, kPanelFailureLimit);
        }
        break;
      }
      ReadUnitStatus(m_session);
      if (m_upgradeWait.over(now(), kUpgradeWaitMs)) FailedWait(true, kPanelFailureLimit);
      break;
    }
    case 5:
      if (finalAcknowledged(true)) {
        const bool ok = result(true) == 0;
        Finish(true);
        m_session.beep();
        if (!ok) {
          m_session.inform(kNotSuccessfulTitle, kNotSuccessfulText, MessageIcon::Warning);
          m_outcome = UpgradeOutcome::NotSuccessful;
        } else {
          ShortCommand(unit_command::kRestart);
          m_session.inform("Firmware Upgrade Successful", "The firmware upgrade was successful!");
          m_outcome = UpgradeOutcome::Succeeded;
        }
        EndPanelUpgrade();
        break;
      }
      ReadUnitStatus(m_session);
      if (m_upgradeWait.over(now(), kUpgradeWaitMs)) {
        m_upgradeWait.restart(now());
        if (++m_nUpgradeFailures > 3) {
          // The panel restarts on its own once it has its firmware and may not
          // answer the final command any more.
          ShortCommand(unit_command::kRestart);
          m_session.inform("Firmware Upgrade Successful", "The firmware upgrade was successful!");
          EndPanelUpgrade();
          Finish(true);
          m_outcome = UpgradeOutcome::Succeeded;
          break;
        }
        RepeatFinalCommand(true);
      }
      break;
    default:
      s.m_nUpgradePanelState = 0;
      break;
  }
}

void FirmwareUpgrade::Finish(bool panel) {
  LinkState& s = m_session.state();
  m_nUpgradeFailures = 0;
  (panel ? s.m_nUpgradePanelState : s.m_nUpgradeCtlState) = 0;
  m_pUpgradeFile.clear();
  m_pUpgradeFile.shrink_to_fit();
  m_session.host().restoreMinimisedWindow();
}

// After a panel upgrade the unit address table is put back as the link was
// opened with it: entry 1 names unit 1 again, not the panel.
void FirmwareUpgrade::EndPanelUpgrade() {
  StationMap& map = m_session.map();
  map.setOwn(kUnitAddressEntryB, 0x1B);
  map.setOwn(own::kCommandCode, 0);
  map.setOwn(kUnitAddressEntry1, kUnit1Station);
}

void FirmwareUpgrade::AbortUpgrade() {
  LinkState& s = m_session.state();
  const bool panel = s.m_nUpgradePanelState != 0;
  s.m_nUpgradeCtlState = 0;
  s.m_nUpgradePanelState = 0;
  m_session.beep();
  m_session.inform(kNotSuccessfulTitle, kNotSuccessfulText, MessageIcon::Warning);
  m_pUpgradeFile.clear();
  m_pUpgradeFile.shrink_to_fit();
  m_session.beep();
  m_session.host().restoreMinimisedWindow();
  if (panel) EndPanelUpgrade();
  m_outcome = UpgradeOutcome::NotSuccessful;
}

void FirmwareUpgrade::OfflineTick() {
  if (!running()) {
    m_offlineTicks = 0;
    return;
  }
  // Nothing can reach the unit: an upgrade that waited for it forever would
  // keep its progress window up until the device came back.
  if (++m_offlineTicks > kUpgradeOfflineTickLimit) AbortUpgrade();
}

void FirmwareUpgrade::Cancel() {
  LinkState& s = m_session.state();
  if (!running()) return;
  const bool panel = s.m_nUpgradePanelState != 0;
  m_session.inform("Firmware Upgrade Cancelled!",
                   "The firmware upgrade was not completed.  The unit will not be functional "
                   "until a complete firmware download is performed.",
                   MessageIcon::Warning);
  s.m_nUpgradeCtlState = 0;
  s.m_nUpgradePanelState = 0;
  m_pUpgradeFile.clear();
  m_pUpgradeFile.shrink_to_fit();
  if (panel) m_session.map().setOwn(kUnitAddressEntry1, kUnit1Station);
  m_outcome = UpgradeOutcome::Cancelled;
}

UpgradeProgressView FirmwareUpgrade::progress() {
  const LinkState& s = m_session.state();
  return DescribeUpgradeProgress(s.m_nUpgradeCtlState != 0, s.m_nUpgradePanelState != 0,
                                 m_nUpgradeSent, m_nUpgradeTotal, m_fUpgradePct);
}

}  // namespace zelvane
