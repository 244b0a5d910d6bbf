// After a send: reading back what may not have arrived and sending it again.
// The unit acknowledges a chunk when it sees it, also after it has given up
// fetching the list (it then keeps its old program or setup), so a send that
// met trouble on the way cannot take its acknowledgements for a stored list.
// Each program or setup whose upload met trouble (a chunk sent again, an
// answer missing or repeated, a phase begun again) is offered back by the
// unit and compared with the project; one that differs is sent again, at
// most as often as a phase may restart, and the send otherwise fails naming
// it. A send on a clean line reads nothing back.
#include "session/ProjectTransfer.h"

#include <array>

#include "exchange/UnitRecords.h"
#include "model/MorletDoc.h"
#include "session/SessionImages.h"
#include "session/UnitCommand.h"
#include "session/UnitSession.h"

namespace zelvane {

void ProjectTransfer::MarkForCheck(int phaseStart) {
  if (phaseStart == 1) {
    if (m_wXferProgram >= 1 && m_wXferProgram <= kMaxUnitPrograms)
      m_checkPrograms.set(m_wXferProgram);
  } else if (phaseStart >= 6 && phaseStart <= 8) {
    m_checkSetup = true;
  }
}

// Picks what to read back next: programs in list order, then the setup.
bool ProjectTransfer::NextCheck() {
  int next = -1;
  for (int n = 1; n <= kMaxUnitPrograms && next < 0; ++n)
    if (m_checkPrograms.test(static_cast<std::size_t>(n))) next = n;
  if (next < 0 && m_checkSetup) next = 0;
  if (next != m_checking) m_nResends = 0;
  m_checking = next;
  return next >= 0;
}

void ProjectTransfer::StartReadBack() {
  ZeroList();
  RegisterList();
  m_session.link().listStatus(true);
  if (m_checking > 0)
    IssueUnitCommand(m_session, unit_command::kOfferProgram, m_checking);
  else
    IssueUnitCommand(m_session, unit_command::kOfferSetup);
  SendControlBlock(m_session);
  ClearListMarker();
  WriteXferArea();
  m_xferWait.restart(now());
}

void ProjectTransfer::CompareReadBack() {
  int& st = m_session.state().m_nSendState;
  const bool program = m_checking > 0;
  // A list spoiled on the way back says nothing about what the unit holds:
  // it is read again, counted like a restart.
  if (!ListSumZero(program ? 0 : kSetupImageInList, kListSize)) {
    ++m_nXferRetries;
    st = kSendVerifyNext;
    return;
  }
  const bool same = program ? UnitHoldsProgram(m_session, m_checking) : UnitHoldsSetup(m_session);
  m_nXferRetries = 0;
  if (same) {
    if (program)
      m_checkPrograms.reset(static_cast<std::size_t>(m_checking));
    else
      m_checkSetup = false;
    st = kSendVerifyNext;
    return;
  }
  if (++m_nResends > kXferRetryLimit) {
    TransferFailed(program ? "The unit did not keep program " + std::to_string(m_checking) + "."
                           : "The unit did not keep the setup.");
    return;
  }
  SendAgain();
}

void ProjectTransfer::SendAgain() {
  LinkState& s = m_session.state();
  m_xferWait.restart(now());
  if (m_checking > 0) {
    m_wXferProgram = static_cast<uint16_t>(m_checking);
    m_bResending = true;
    s.m_nSendState = 1;
  } else {
    s.m_nSendState = 6;
  }
}

}  // namespace zelvane
