// The send machine: the active project's programs and setup onto the unit.
#include "session/ProjectTransfer.h"

#include <algorithm>
#include <array>

#include "exchange/ProgramImage.h"
#include "exchange/SetupImage.h"
#include "session/SendChecks.h"
#include "session/SessionImages.h"
#include "session/TransferShell.h"
#include "session/UnitCommand.h"
#include "exchange/UnitRecords.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "session/StatusPoll.h"

namespace zelvane {

void ProjectTransfer::SendProjectToUnit() {
  LinkState& s = m_session.state();
  if (s.upgradeActive() || s.transferActive() || project() == nullptr) return;
  if (!m_shell.commitActivePage()) return;
  const int entries = static_cast<int>(project()->m_programs.size());
  m_wXferCount = static_cast<uint16_t>(entries < 2 ? 0 : std::min(entries - 1, kMaxUnitPrograms));
  m_bUnitHasMore = false;
  m_issuedClearRest = false;
  const UnitStatus& unit = m_session.status(m_session.selectedUnit());
  if (!ConfirmProjectSend(m_session, *project(), m_wXferCount, unit)) return;
  bool runZero = false;
  if (m_wXferCount < unit.programCount) {
    m_bUnitHasMore = true;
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
  m_checkPrograms.reset();
  m_checkSetup = false;
  m_checking = -1;
  m_bResending = false;
  s.m_bProjectObtained = true;
  s.m_nSendState = m_wXferCount != 0 ? 1 : 6;
  m_wXferProgram = 1;
  m_firstSent = 1;
  s.m_bSendPending = false;
  s.m_bSystemChanged = false;
  m_nXferRetries = 0;
  s.clearFlag(LF_POLL_PENDING);
  m_xferWait.restart(now());
}

void ProjectTransfer::StartProgramSend(int position) {
  LinkState& s = m_session.state();
  if (s.transferActive() || s.upgradeActive() || position < 1) return;
  if (project() != nullptr && !ConfirmProgramSend(m_session, *project(), position)) return;
  s.m_nSendState = 1;
  m_wXferProgram = static_cast<uint16_t>(position);
  m_firstSent = position;
  m_wXferCount = 1;
  m_nExpectedPrograms = position;
  // One program sent on its own is always read back: the unit may already
  // hold as many programs as before, so its count tells nothing.
  m_checkPrograms.reset();
  if (position <= kMaxUnitPrograms) m_checkPrograms.set(static_cast<std::size_t>(position));
  m_checkSetup = false;
  m_checking = -1;
  m_bResending = false;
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
        m_xferWait.restart(now());
        st = kSendAwaitLastCommand;
        break;
      }
      ReadUnitStatus(m_session);
      if (m_xferWait.over(now(), kXferWaitMs)) {
        m_xferWait.restart(now());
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
      if (m_xferWait.over(now(), kXferWaitMs)) {
        m_xferWait.restart(now());
        ++m_nXferRetries;
        if (m_issuedClearRest) IssueUnitCommand(m_session, unit_command::kAfterRunProgramZero);
        SendControlBlock(m_session);
      }
      break;
    case 1:
      // Nothing touches the list or the queue while the unit still fetches
      // (a restart can come while an earlier upload runs).
      if (UploadRunning()) break;
      RegisterList();
      m_xferWait.restart(now());
      st = 2;
      break;
    case 2:
      if (UploadRunning()) break;
      link.listStatus(true);
      // The program went away under the send (the project was edited or
      // closed): the buffer still holds the image before, which must not go
      // out under this number.
      if (!EncodeProgramImage(m_session, m_wXferProgram)) {
        TransferFailed();
        break;
      }
      WriteXferArea();
      st = 3;
      break;
    case 3:
    case 8:
      if (UploadRunning()) break;
      NoteUploadStart();
      if (st == 3)
        IssueUnitCommand(m_session, unit_command::kTakeProgram, m_wXferProgram);
      else
        IssueUnitCommand(m_session, unit_command::kTakeSetup);
      SendControlBlock(m_session);
      m_xferWait.restart(now());
      ++st;
      break;
    case 4:
      if (UploadRunning()) {
        m_xferWait.restart(now());
        break;
      }
      if (link.listUploadsDone() != m_uploadsBefore) {
        // An upload of an earlier try ended after the command was queued and
        // took the queue with it: the same block goes again (same sequence
        // number, so a unit that had it does not take it twice).
        NoteUploadStart();
        if (!CommandAcknowledged(m_session)) SendControlBlock(m_session);
      }
      if (WaitForAcknowledgement(st, 1)) {
        // The unit fetches the program after this announcement.
        link.sendPacket(TransferDescriptorRecord(m_session.selectedUnit()));
        m_xferWait.restart(now());
        st = kSendAwaitProgramUpload;
      }
      break;
    case 9:
      // The setup list needs no announcement: the unit fetches it right after
      // taking the command, and the end of that upload empties the queue, so
      // a status read queued meanwhile is asked again at once. While the
      // fetch runs no answer can come: the wait starts again after it.
      if (UploadRunning()) {
        m_xferWait.restart(now());
        break;
      }
      if (link.listUploadsDone() != m_uploadsBefore && !CommandAcknowledged(m_session))
        s.clearFlag(LF_POLL_PENDING);
      if (WaitForAcknowledgement(st, 8)) {
        m_xferWait.restart(now());
        st = kSendAwaitSetupUpload;
      }
      break;
    case kSendAwaitProgramUpload:
      if (WaitForUpload(st, 1)) {
        m_nXferRetries = 0;
        if (m_bResending) {
          // A program sent again after its check: check it again.
          m_bResending = false;
          m_xferWait.restart(now());
          st = kSendVerifyNext;
          break;
        }
        ++s.m_wXferDone;
        if (m_wXferProgram >= m_wXferCount) {
          m_sendSettle.restart(now());
          st = 5;
        } else {
          ++m_wXferProgram;
          st = 2;
        }
      }
      break;
    case 5:
      if (m_sendSettle.over(now(), kSendSettleMs)) st = 6;
      break;
    case 6:
      if (UploadRunning()) break;
      RegisterList();
      st = 7;
      break;
    case 7: {
      if (UploadRunning()) break;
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
        m_xferWait.restart(now());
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
        if (UnitProgramCount() >= m_nExpectedPrograms) {
          m_xferWait.restart(now());
          st = kSendVerifyNext;
        } else {
          TransferFailed();
        }
      } else if (m_xferWait.over(now(), kXferWaitMs)) {
        TransferFailed();
      }
      break;
    case kSendVerifyNext:
      if (UploadRunning() || RetriesExhausted()) break;
      if (!NextCheck()) {
        FinishSend();
        break;
      }
      StartReadBack();
      st = kSendVerifyAcknowledged;
      break;
    case kSendVerifyAcknowledged:
      if (WaitForAcknowledgement(st, kSendVerifyNext)) {
        link.sendPacket(TransferDescriptorRecord(m_session.selectedUnit()));
        st = kSendVerifyRequest;
      }
      break;
    case kSendVerifyRequest:
      link.sendPacket(ListRequestRecord(m_session.selectedUnit()));
      m_xferWait.restart(now());
      st = kSendVerifyList;
      break;
    case kSendVerifyList:
      if (WaitForList(st, kSendVerifyNext)) st = kSendVerifyCompare;
      break;
    case kSendVerifyCompare:
      CompareReadBack();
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
  ForgetSentCopies();
  if (m_bUnitHasMore && !(m_session.status(m_session.selectedUnit()).statusFlags & kFlagRemoteEnabled)) {
    IssueUnitCommand(m_session, unit_command::kRunProgram, 0);
    SendControlBlock(m_session);
  }
  s.clearFlag(LF_POLL_PENDING);
}

}  // namespace zelvane
