// The get machine: the unit's programs, setup and fault log into the active project.
#include "session/ProjectTransfer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "exchange/ByteOrder.h"
#include "exchange/ProgramImage.h"
#include "exchange/SetupImage.h"
#include "session/SessionImages.h"
#include "session/TransferShell.h"
#include "session/UnitCommand.h"
#include "exchange/UnitRecords.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "session/StatusPoll.h"

namespace zelvane {
namespace {

constexpr int kFaultLogEntries = 10;
constexpr int kFaultLogEntrySize = 64;

}  // namespace

void ProjectTransfer::GetProjectFromUnit() {
  LinkState& s = m_session.state();
  // An open program sheet edits a program of the project a get would replace.
  if (s.transferActive() || s.upgradeActive() || m_shell.programSheetOpen()) return;
  if (!m_shell.replaceWithNewProject()) return;
  m_unitCopies.forgetAll();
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
  if (s.transferActive() || s.upgradeActive() || m_shell.programSheetOpen()) return;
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
  // Only a project without a factory program gets one: one that has it somewhere other
  // than first must not end up with two.
  if (doc->FindProgram(CProgram::kFactoryNumber) < 0) {
    CProgram factory(CProgram::kFactoryNumber);
    factory.m_strDescription = CProgram::kFactoryDescription;
    factory.Initialize();
    doc->InsertProgram(std::move(factory));
  }
  // The unit counts programs by their place in the list; a missing place is
  // created by the decoder. Filling in missing program numbers here would
  // shift the places of a project whose numbers have gaps.
  const ProgramDecodeResult r = DecodeProgramImage(m_session, position, m_bListUpdate);
  if (r == ProgramDecodeResult::Bad) return false;
  m_bProgramTaken = r == ProgramDecodeResult::Taken;
  if (const CProgram* program = doc->GetProgram(position)) {
    // Taken: both sides hold the unit's copy now. Declined or kept: the unit
    // runs its own version, and the Programs page says so.
    if (r == ProgramDecodeResult::Taken || r == ProgramDecodeResult::KeptSame)
      m_unitCopies.note(*doc, program->m_nNumber, false);
    else if (r == ProgramDecodeResult::Declined || r == ProgramDecodeResult::KeptDiffering)
      m_unitCopies.note(*doc, program->m_nNumber, true);
  }
  s.setFlag(LF_PROGRAM_HANDLED);
  return true;
}

void ProjectTransfer::GetProjectStep() {
  LinkState& s = m_session.state();
  Link& link = m_session.link();
  int& st = s.m_nGetState;
  switch (st) {
    case 1:
      RegisterList();
      st = 2;
      break;
    case 2:
      // Every request starts from an empty buffer and a reset status, so
      // nothing left from the list before can make this one look complete.
      ZeroList();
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
      m_xferWait.restart(now());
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
      m_xferWait.restart(now());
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
        RegisterList();
        st = 10;
      }
      break;
    case 10:
    case 18:
      ZeroList();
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
      // A Setup or More Setup page on show still holds the values from
      // before the get; left or saved, it would store them over what the
      // unit just gave.
      m_session.host().reloadSetupPage();
      st = 17;
      break;
    case 17:
      RegisterList();
      m_xferWait.restart(now());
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

}  // namespace zelvane
