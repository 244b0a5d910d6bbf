// What the get and send machines share: the list buffer, the waiting rules,
// failure and the offline limit.
#include "session/ProjectTransfer.h"

#include <array>

#include "session/TransferShell.h"
#include "session/UnitCommand.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "session/StatusPoll.h"

namespace zelvane {
namespace {

constexpr int kListMarker = kListSize - 1;  // 639
constexpr int kOfflineTickLimit = 61;

}  // namespace

ProjectTransfer::ProjectTransfer(UnitSession& session, TransferShell& shell)
    : m_session(session), m_shell(shell) {}

CMorletDoc* ProjectTransfer::project() const { return m_session.host().activeProject(); }

uint32_t ProjectTransfer::now() const { return m_session.clock().now_ms(); }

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
  m_xferWait.restart(now());
  m_nOfflineTicks = 0;
}

void ProjectTransfer::ForgetSentCopies() {
  const CMorletDoc* doc = project();
  if (doc == nullptr || m_wXferCount == 0) return;
  for (int position = m_firstSent; position <= m_wXferProgram; ++position)
    if (const CProgram* program = doc->GetProgram(position)) m_unitCopies.forget(*doc, program->m_nNumber);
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
  m_xferWait.restart(now());
  ++m_nXferRetries;
  // A send phase that had to start again may have left the unit with half a
  // list, or with its old one: what it holds is read back at the end.
  if (m_session.state().m_nSendState != 0) MarkForCheck(phaseStart);
  machineState = phaseStart;
}

bool ProjectTransfer::WaitForAcknowledgement(int& machineState, int phaseStart) {
  if (RetriesExhausted()) return false;
  if (CommandAcknowledged(m_session)) return true;
  ReadUnitStatus(m_session);
  if (m_xferWait.over(now(), kXferWaitMs)) Restart(machineState, phaseStart);
  return false;
}

bool ProjectTransfer::WaitForList(int& machineState, int phaseStart) {
  if (RetriesExhausted()) return false;
  if (ListArrived()) return true;
  // The unit sends a list chunk by chunk and tries each again on a poor
  // line; while chunks keep coming the list is on its way, and asking for
  // it afresh would only start it over. The wait runs from the last chunk.
  const int16_t progress = m_session.link().listStatus(false);
  if (progress != m_listProgress) {
    m_listProgress = progress;
    m_xferWait.restart(now());
  }
  if (m_xferWait.over(now(), kXferWaitMs)) Restart(machineState, phaseStart);
  return false;
}

bool ProjectTransfer::UploadRunning() {
  Link& link = m_session.link();
  return link.listUploadsStarted() != link.listUploadsDone();
}

void ProjectTransfer::NoteUploadStart() {
  Link& link = m_session.link();
  m_uploadsBefore = link.listUploadsDone();
  m_completedBefore = link.listUploadsCompleted();
  m_startedBefore = link.listUploadsStarted();
  m_troubledBefore = link.listUploadsTroubled();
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
    // Every chunk acknowledged does not mean every chunk kept: a unit that
    // gave up its fetch on the way acknowledges the rest without storing it.
    if (link.listUploadsTroubled() != m_troubledBefore) MarkForCheck(phaseStart);
    // A fetch that broke off leaves the unit without the list (or with its
    // old one): the phase is tried again instead of being counted as sent.
    if (link.listUploadsCompleted() == m_completedBefore) {
      Restart(machineState, phaseStart);
      return false;
    }
    return true;
  }
  // Once the unit fetches, the link keeps trying each chunk for longer than
  // this wait and ends the upload by itself; starting the phase again
  // meanwhile would rewrite the list being read and queue a command that the
  // upload's end throws away.
  if (link.listUploadsStarted() != m_startedBefore) {
    m_xferWait.restart(now());
    return false;
  }
  if (m_xferWait.over(now(), kXferWaitMs)) Restart(machineState, phaseStart);
  return false;
}

// --- failure ----------------------------------------------------------------

void ProjectTransfer::TransferFailed(const std::string& detail) {
  LinkState& s = m_session.state();
  s.m_nSendState = 0;
  s.m_nGetState = 0;
  m_window.statusText = kTransferFailedText;
  s.m_wXferDone = 0;
  m_session.beep();
  m_outcome = TransferOutcome::Failed;
  std::string text = "Project transfer failed.  Please attempt operation again. ";
  if (!detail.empty()) text += "\n\n" + detail;
  m_session.inform("Transfer Failed!", text, MessageIcon::Error);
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
