#include "exchange/ProjectTransfer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "exchange/ByteOrder.h"
#include "exchange/ProgramImage.h"
#include "exchange/SetupImage.h"
#include "exchange/TransferShell.h"
#include "exchange/UnitCommand.h"
#include "exchange/UnitRecords.h"
#include "exchange/UnitSession.h"
#include "model/MorletDoc.h"
#include "operation/StatusPoll.h"

namespace zelvane {
namespace {

constexpr int kListMarker = kListSize - 1;  // 639
constexpr int kOfflineTickLimit = 61;
constexpr int kFaultLogEntries = 10;
constexpr int kFaultLogEntrySize = 64;

}  // namespace

ProjectTransfer::ProjectTransfer(UnitSession& session, TransferShell& shell)
    : m_session(session), m_shell(shell) {}

CMorletDoc* ProjectTransfer::project() const { return m_session.host().activeProject(); }

int ProjectTransfer::UnitProgramCount() const {
  return m_session.status(m_session.selectedUnit()).programCount;
}

void ProjectTransfer::StartWindow(uint16_t total, bool get) {
  LinkState& s = m_session.state();
  s.m_wXferTotal = total;
  s.m_wXferDone = 0;
  m_window.start(get ? TransferIcon::Get : TransferIcon::Send);
  m_outcome = TransferOutcome::Running;
  m_nXferRetries = 0;
  m_nXferWait = 0;
  m_nOfflineTicks = 0;
}

// --- list buffer helpers ----------------------------------------------------

void ProjectTransfer::ZeroList() {
  std::array<uint8_t, kListSize> zero{};
  m_session.writeListBuffer(zero.data());
}

void ProjectTransfer::RegisterList() {
  m_session.link().newList(m_session.listBufferForLink(), kListSize);
}

void ProjectTransfer::ClearListMarker() { m_session.setListByte(kListMarker, 0); }

bool ProjectTransfer::ListArrived() const { return m_session.listByte(kListMarker) != 0; }

bool ProjectTransfer::ListSumZero(int from, int to) const {
  std::array<uint8_t, kListSize> list{};
  m_session.readListBuffer(list.data());
  unsigned sum = 0;
  for (int i = from; i < to; ++i) sum += list[static_cast<std::size_t>(i)];
  return (sum & 0xFFu) == 0;
}

void ProjectTransfer::WriteXferArea() {
  StationMap& map = m_session.map();
  map.setOwn(own::kXferArea, kPcStation);
  map.setOwnWord(own::kXferArea + 8, 0);
  map.setOwnWord(own::kXferArea + 10, kListSize);
  map.setOwnWord(own::kXferArea + 12, 0);
  map.setOwnWord(own::kXferArea + 14, 0);
}

// --- waiting rules ----------------------------------------------------------

bool ProjectTransfer::RetriesExhausted() {
  if (m_nXferRetries <= kXferRetryLimit) return false;
  TransferFailed();
  return true;
}

void ProjectTransfer::Restart(int& machineState, int phaseStart) {
  m_nXferWait = 0;
  ++m_nXferRetries;
  machineState = phaseStart;
}

bool ProjectTransfer::WaitForAcknowledgement(int& machineState, int phaseStart) {
  if (RetriesExhausted()) return false;
  if (CommandAcknowledged(m_session)) return true;
  ReadUnitStatus(m_session);
  if (++m_nXferWait > kXferWaitTicks) Restart(machineState, phaseStart);
  return false;
}

bool ProjectTransfer::WaitForList(int& machineState, int phaseStart) {
  if (RetriesExhausted()) return false;
  if (ListArrived()) return true;
  if (++m_nXferWait > kXferWaitTicks) Restart(machineState, phaseStart);
  return false;
}

// The link library empties its send queue when an upload ends, so nothing is
// queued until the unit has fetched the list; the list buffer stays as it is
// until then too.
bool ProjectTransfer::WaitForUpload(int& machineState, int phaseStart) {
  if (RetriesExhausted()) return false;
  Link& link = m_session.link();
  if (link.listUploadsDone() != m_uploadsBefore) {
    // A status read queued before the upload began may have been dropped
    // with the queue; the next read starts afresh.
    m_session.state().clearFlag(LF_POLL_PENDING);
    // A fetch that broke off leaves the unit without the list (or with its
    // old one): the phase is tried again instead of being counted as sent.
    if (link.listUploadsCompleted() == m_completedBefore) {
      Restart(machineState, phaseStart);
      return false;
    }
    return true;
  }
  if (++m_nXferWait > kXferWaitTicks) Restart(machineState, phaseStart);
  return false;
}

// --- get --------------------------------------------------------------------

void ProjectTransfer::GetProjectFromUnit() {
  LinkState& s = m_session.state();
  if (s.transferActive() || s.upgradeActive()) return;
  if (!m_shell.replaceWithNewProject()) return;
  if (s.upgradeActive() || project() == nullptr) return;
  // The unit's own figure, capped to what a project can hold.
  m_wXferCount = static_cast<uint16_t>(std::min(UnitProgramCount(), kMaxUnitPrograms));
  m_wXferProgram = 1;
  m_bListUpdate = true;
  // A unit without programs has only its setup and fault log to give.
  s.m_nGetState = m_wXferCount == 0 ? 9 : 1;
  StartWindow(static_cast<uint16_t>(m_wXferCount + 2), true);
  s.clearFlag(LF_POLL_PENDING | LF_PROGRAM_HANDLED);
  if (m_wXferCount == 0) s.setFlag(LF_PROGRAM_HANDLED);
  s.m_bSendPending = false;
  s.m_bSystemChanged = false;
}

void ProjectTransfer::StartProgramGet(int position) {
  LinkState& s = m_session.state();
  if (s.transferActive() || s.upgradeActive()) return;
  s.m_nGetState = 1;
  m_wXferProgram = static_cast<uint16_t>(position);
  m_wXferCount = 1;
  StartWindow(3, true);
}

void ProjectTransfer::StartFaultLogRefresh() {
  LinkState& s = m_session.state();
  if (s.transferActive() || s.upgradeActive()) return;
  s.m_nGetState = kFaultLogRefreshState;
  s.m_bFaultLogRead = false;
  StartWindow(1, true);
}

// Programs are only ever decoded into a program that exists: a get into a new
// project first creates the factory program and the positions up to the one
// received, whether or not the Programs page is there to do it. Returns false
// for an image the model cannot hold (asked for again).
bool ProjectTransfer::TakeReceivedProgram(int position) {
  LinkState& s = m_session.state();
  CMorletDoc* doc = project();
  if (doc == nullptr) {
    s.setFlag(LF_PROGRAM_HANDLED);
    return true;
  }
  if (doc->FindProgram(CProgram::kFactoryNumber) != 0) {
    CProgram factory(CProgram::kFactoryNumber);
    factory.m_strDescription = CProgram::kFactoryDescription;
    factory.Initialize();
    doc->InsertProgram(std::move(factory));
  }
  for (int n = 1; n < position && n < CMorletDoc::kMaxPrograms; ++n) {
    if (doc->FindProgram(n) >= 0) continue;
    CProgram program(n);
    program.Initialize();
    doc->InsertProgram(std::move(program));
  }
  const ProgramDecodeResult r = DecodeProgramImage(m_session, position, m_bListUpdate);
  if (r == ProgramDecodeResult::Bad) return false;
  m_bProgramTaken = r == ProgramDecodeResult::Taken;
  s.setFlag(LF_PROGRAM_HANDLED);
  return true;
}

void ProjectTransfer::GetProjectStep() {
  LinkState& s = m_session.state();
  Link& link = m_session.link();
  int& st = s.m_nGetState;
  switch (st) {
    case 1:
      ZeroList();
      RegisterList();
      st = 2;
      break;
    case 2:
      link.listStatus(true);
      IssueUnitCommand(m_session, unit_command::kOfferProgram, m_wXferProgram);
      SendControlBlock(m_session);
      ClearListMarker();
      st = 3;
      break;
    case 3:
    case 11:
    case 19:
      WriteXferArea();
      m_nXferWait = 0;
      ++st;
      break;
    case 4:
    case 12:
    case 20: {
      const int phaseStart = st == 4 ? 1 : st == 12 ? 9 : 17;
      if (WaitForAcknowledgement(st, phaseStart)) {
        link.sendPacket(TransferDescriptorRecord(m_session.selectedUnit()));
        ++st;
      }
      break;
    }
    case 5:
    case 13:
    case 21:
      link.sendPacket(ListRequestRecord(m_session.selectedUnit()));
      m_nXferWait = 0;
      ++st;
      break;
    case 6:
    case 14:
    case 22: {
      const int phaseStart = st == 6 ? 1 : st == 14 ? 9 : 17;
      if (WaitForList(st, phaseStart)) ++st;
      break;
    }
    case 7:
      // A list that fails its checksum is asked for again; that counts as a
      // restart, so a line that keeps spoiling it ends the transfer.
      if (ListSumZero(0, kListSize)) {
        st = 8;
      } else {
        ++m_nXferRetries;
        st = 2;
      }
      break;
    case 8: {
      s.clearFlag(LF_PROGRAM_HANDLED);
      if (!TakeReceivedProgram(m_wXferProgram)) {
        // Checksum right but contents the model cannot hold: ask again.
        ++m_nXferRetries;
        st = 2;
        break;
      }
      ++s.m_wXferDone;
      m_nXferRetries = 0;
      if (m_wXferProgram >= m_wXferCount) {
        st = 9;
      } else {
        ++m_wXferProgram;
        st = 2;
      }
      break;
    }
    case 9:
      if (s.hasFlag(LF_PROGRAM_HANDLED)) {
        ZeroList();
        RegisterList();
        st = 10;
      }
      break;
    case 10:
    case 18:
      link.listStatus(true);
      IssueUnitCommand(m_session, st == 10 ? unit_command::kOfferSetup : unit_command::kOfferFaultLog);
      SendControlBlock(m_session);
      ClearListMarker();
      ++st;
      break;
    case 15:
      if (ListSumZero(kSetupImageInList, kListSize)) {
        st = 16;
      } else {
        ++m_nXferRetries;
        st = 10;
      }
      break;
    case 16:
      if (DecodeSetupImage(m_session) == SetupDecodeResult::Bad) {
        ++m_nXferRetries;
        st = 10;
        break;
      }
      ++s.m_wXferDone;
      m_nXferRetries = 0;
      st = 17;
      break;
    case 17:
      ZeroList();
      RegisterList();
      m_nXferWait = 0;
      st = 18;
      break;
    case 23:
      FinishGet();
      break;
    default:
      st = 0;
      break;
  }
}

void ProjectTransfer::FinishGet() {
  LinkState& s = m_session.state();
  std::array<uint8_t, kListSize> log{};
  m_session.readListBuffer(log.data());
  for (int e = 0; e < kFaultLogEntries; ++e) {
    uint8_t* entry = log.data() + e * kFaultLogEntrySize;
    for (int off : {0, 4, 8, 12}) {
      uint32_t v = ReadBigEndian32(entry + off);
      std::memcpy(entry + off, &v, 4);
    }
    for (int off : {36, 38}) {
      uint16_t v = ReadBigEndian16(entry + off);
      std::memcpy(entry + off, &v, 2);
    }
  }
  s.m_faultLogList = log;
  s.m_nGetState = 0;
  m_window.finish(kTransferCompleteText);
  m_session.beep();
  ++s.m_wXferDone;
  m_session.host().restoreMinimisedWindow();
  m_window.visible = false;
  s.m_bProjectObtained = true;
  s.m_bFaultLogRead = true;
  s.clearFlag(LF_POLL_PENDING);
  m_nXferRetries = 0;
  m_outcome = TransferOutcome::Complete;
  m_session.host().refreshProgramsList();
  if (m_session.status(m_session.selectedUnit()).statusFlags2 & kFlag2ProgramModified) {
    m_session.inform(
        "Warning",
        "The program which is currently running on your unit has not been saved.  The program "
        "was modified using the operator panel; therefore, Zelvane will not indicate which "
        "program is active.  To fix this problem, return network control to the Panel and save "
        "the changes made to the active program.",
        MessageIcon::Warning);
  }
}

// --- send -------------------------------------------------------------------

void ProjectTransfer::SendProjectToUnit() {
  LinkState& s = m_session.state();
  if (s.upgradeActive() || s.transferActive() || project() == nullptr) return;
  if (!m_shell.commitActivePage()) return;
  const int entries = static_cast<int>(project()->m_programs.size());
  m_wXferCount = static_cast<uint16_t>(entries < 2 ? 0 : std::min(entries - 1, kMaxUnitPrograms));
  m_bUnitHasMore = false;
  m_issuedClearRest = false;
  const UnitStatus& unit = m_session.status(m_session.selectedUnit());
  bool runZero = false;
  if (m_wXferCount < unit.programCount) {
    m_bUnitHasMore = true;
    Answer a = m_session.ask(Message{
        "Project different from one in memory!",
        "The number of programs in the project is less than the number of programs in the "
        "unit.  Are you sure you want to overwrite the programs in the unit?",
        MessageIcon::Warning, MessageButtons::YesNo});
    if (a != Answer::Yes) return;
    runZero = !(unit.statusFlags & kFlagRemoteEnabled);
  }
  // The window shows from here on: the waits for the unit's acknowledgements
  // are states of the machine, bounded like its other waits.
  StartWindow(static_cast<uint16_t>(m_wXferCount + 1), false);
  if (runZero) {
    IssueUnitCommand(m_session, unit_command::kRunProgram, 0);
    SendControlBlock(m_session);
    s.m_nRunningProgram = 0;
    m_session.host().refreshProgramsList();
    s.m_nSendState = kSendAwaitRunProgramZero;
  } else {
    s.m_nSendState = kSendAwaitLastCommand;
  }
}

void ProjectTransfer::BeginSend() {
  LinkState& s = m_session.state();
  m_nExpectedPrograms = m_wXferCount;
  s.m_bProjectObtained = true;
  s.m_nSendState = m_wXferCount != 0 ? 1 : 6;
  m_wXferProgram = 1;
  s.m_bSendPending = false;
  s.m_bSystemChanged = false;
  m_nXferRetries = 0;
  s.clearFlag(LF_POLL_PENDING);
  m_nXferWait = 0;
}

void ProjectTransfer::StartProgramSend(int position) {
  LinkState& s = m_session.state();
  if (s.transferActive() || s.upgradeActive() || position < 1) return;
  s.m_nSendState = 1;
  m_wXferProgram = static_cast<uint16_t>(position);
  m_wXferCount = 1;
  m_nExpectedPrograms = position;
  // A stale flag from an earlier project send would switch the unit to the
  // factory program at the end of this one.
  m_bUnitHasMore = false;
  StartWindow(2, false);
  s.m_bSendPending = false;
  s.m_bSystemChanged = false;
}

void ProjectTransfer::SendProjectStep() {
  LinkState& s = m_session.state();
  Link& link = m_session.link();
  int& st = s.m_nSendState;
  switch (st) {
    case kSendAwaitRunProgramZero:
      if (RetriesExhausted()) break;
      if (CommandAcknowledged(m_session)) {
        IssueUnitCommand(m_session, unit_command::kAfterRunProgramZero);
        SendControlBlock(m_session);
        m_issuedClearRest = true;
        m_nXferWait = 0;
        st = kSendAwaitLastCommand;
        break;
      }
      ReadUnitStatus(m_session);
      if (++m_nXferWait > kXferWaitTicks) {
        m_nXferWait = 0;
        ++m_nXferRetries;
        IssueUnitCommand(m_session, unit_command::kRunProgram, 0);
        SendControlBlock(m_session);
      }
      break;
    case kSendAwaitLastCommand:
      if (RetriesExhausted()) break;
      if (CommandAcknowledged(m_session) ||
          (!m_issuedClearRest && !s.hasFlag(LF_CMD_PENDING))) {
        BeginSend();
        break;
      }
      ReadUnitStatus(m_session);
      if (++m_nXferWait > kXferWaitTicks) {
        m_nXferWait = 0;
        ++m_nXferRetries;
        if (m_issuedClearRest) IssueUnitCommand(m_session, unit_command::kAfterRunProgramZero);
        SendControlBlock(m_session);
      }
      break;
    case 1:
      RegisterList();
      m_nXferWait = 0;
      st = 2;
      break;
    case 2:
      link.listStatus(true);
      EncodeProgramImage(m_session, m_wXferProgram);
      WriteXferArea();
      st = 3;
      break;
    case 3:
    case 8:
      m_uploadsBefore = link.listUploadsDone();
      m_completedBefore = link.listUploadsCompleted();
      if (st == 3)
        IssueUnitCommand(m_session, unit_command::kTakeProgram, m_wXferProgram);
      else
        IssueUnitCommand(m_session, unit_command::kTakeSetup);
      SendControlBlock(m_session);
      m_nXferWait = 0;
      ++st;
      break;
    case 4:
      if (WaitForAcknowledgement(st, 1)) {
        // The unit fetches the program after this announcement.
        link.sendPacket(TransferDescriptorRecord(m_session.selectedUnit()));
        m_nXferWait = 0;
        st = kSendAwaitProgramUpload;
      }
      break;
    case 9:
      // The setup list needs no announcement: the unit fetches it right after
      // taking the command, and the end of that upload empties the queue, so
      // a status read queued meanwhile is asked again at once.
      if (link.listUploadsDone() != m_uploadsBefore && !CommandAcknowledged(m_session))
        s.clearFlag(LF_POLL_PENDING);
      if (WaitForAcknowledgement(st, 8)) {
        m_nXferWait = 0;
        st = kSendAwaitSetupUpload;
      }
      break;
    case kSendAwaitProgramUpload:
      if (WaitForUpload(st, 1)) {
        ++s.m_wXferDone;
        m_nXferRetries = 0;
        if (m_wXferProgram >= m_wXferCount) {
          m_nSendSettle = 0;
          st = 5;
        } else {
          ++m_wXferProgram;
          st = 2;
        }
      }
      break;
    case 5:
      if (++m_nSendSettle > kSendSettleTicks) st = 6;
      break;
    case 6:
      RegisterList();
      st = 7;
      break;
    case 7: {
      link.listStatus(true);
      EncodeSetupImage(m_session);
      {
        std::array<uint8_t, kListSize> list{};
        std::copy(s.m_setupImage.begin(), s.m_setupImage.end(), list.begin() + kSetupImageInList);
        m_session.writeListBuffer(list.data());
      }
      WriteXferArea();
      st = 8;
      break;
    }
    case kSendAwaitSetupUpload:
      if (WaitForUpload(st, 8)) {
        m_nXferWait = 0;
        st = kSendCheckUnitHolds;
      }
      break;
    case kSendCheckUnitHolds:
      // The unit takes a list command at once and fetches the list after; a
      // fetch that fails on the line leaves no trace but the unit's program
      // count. A fresh status tells whether every program arrived, so a send
      // that lost one is not reported complete.
      ReadUnitStatus(m_session);
      if (s.hasFlag(LF_STATUS_COMPLETE)) {
        if (UnitProgramCount() >= m_nExpectedPrograms)
          FinishSend();
        else
          TransferFailed();
      } else if (++m_nXferWait > kXferWaitTicks) {
        TransferFailed();
      }
      break;
    default:
      st = 0;
      break;
  }
}

void ProjectTransfer::FinishSend() {
  LinkState& s = m_session.state();
  m_nXferRetries = 0;
  s.m_nSendState = 0;
  m_window.finish(kTransferCompleteText);
  ++s.m_wXferDone;
  m_session.beep();
  m_session.host().restoreMinimisedWindow();
  m_window.visible = false;
  m_outcome = TransferOutcome::Complete;
  if (m_bUnitHasMore && !(m_session.status(m_session.selectedUnit()).statusFlags & kFlagRemoteEnabled)) {
    IssueUnitCommand(m_session, unit_command::kRunProgram, 0);
    SendControlBlock(m_session);
  }
  s.clearFlag(LF_POLL_PENDING);
}

// --- failure ----------------------------------------------------------------

void ProjectTransfer::TransferFailed() {
  LinkState& s = m_session.state();
  s.m_nSendState = 0;
  s.m_nGetState = 0;
  m_window.statusText = kTransferFailedText;
  s.m_wXferDone = 0;
  m_session.beep();
  m_outcome = TransferOutcome::Failed;
  m_session.inform("Transfer Failed!", "Project transfer failed.  Please attempt operation again. ",
                   MessageIcon::Error);
  m_window.okVisible = true;
  m_window.okEnabled = true;
  m_nXferRetries = 0;
  m_nOfflineTicks = 0;
}

void ProjectTransfer::OfflineTick() {
  if (!m_session.state().transferActive()) {
    m_nOfflineTicks = 0;
    return;
  }
  if (++m_nOfflineTicks > kOfflineTickLimit) TransferFailed();
}

}  // namespace zelvane
