#include "session/StatusPoll.h"

#include "exchange/UnitRecords.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {

// During a transfer or a control unit upgrade only the selected unit is asked
// and awaited; otherwise every unit marked present.
bool ReadsSelectedUnitOnly(const UnitSession& session) {
  const LinkState& state = session.state();
  if (!session.hasSelectedUnit()) return false;
  return state.transferActive() || state.m_nUpgradeCtlState != 0;
}

bool AwaitsSelectedUnitOnly(const UnitSession& session) {
  const LinkState& state = session.state();
  if (!session.hasSelectedUnit()) return false;
  return state.transferActive() || state.upgradeActive();
}

void StartRead(UnitSession& session) {
  LinkState& state = session.state();
  state.clearFlag(LF_STATUS_COMPLETE | LF_STATUS_VALID);
  const bool narrow = ReadsSelectedUnitOnly(session) && state.m_nUpgradePanelState == 0;
  session.link().sendPacket(narrow ? StatusReadUnitRecord(session.selectedUnit())
                                   : StatusReadAllRecord());
  for (int n = 0; n < kUnitCount; ++n) state.m_wLastSeq[n] = session.map().statusSeq(n);
  state.setFlag(LF_POLL_PENDING);
  state.m_dwPollSent = session.clock().now_ms();
  state.m_bPollComplete = false;
}

bool ReadComplete(const UnitSession& session) {
  const LinkState& state = session.state();
  const StationMap& map = session.map();
  if (AwaitsSelectedUnitOnly(session)) {
    const int unit = session.selectedUnit();
    return map.statusSeq(unit) != state.m_wLastSeq[unit];
  }
  for (int n = 0; n < kUnitCount; ++n)
    if (state.m_unitPresent[n] && map.statusSeq(n) == state.m_wLastSeq[n]) return false;
  return true;
}

}  // namespace

void ReadUnitStatus(UnitSession& session) {
  LinkState& state = session.state();
  if (!state.hasFlag(LF_POLL_PENDING)) {
    StartRead(session);
    return;
  }
  const uint32_t now = session.clock().now_ms();
  if (ElapsedMs(now, state.m_dwPollSent) > kStatusReadTimeoutMs) {
    state.clearFlag(LF_POLL_PENDING);
    ++state.m_nPollRetries;
    const bool wasOnline = state.m_bOnline;
    if (state.m_nPollRetries > kOfflineAfterTimeouts) {
      state.m_bOnline = false;
      session.link().flushQueue();
    }
    // Online, single misses are the line's business; the loss is news. While
    // connecting, every unanswered read is.
    if (wasOnline && !state.m_bOnline)
      session.connectionLog().add(connection_step::OfflineAfterStatusReads(), true);
    else if (!wasOnline)
      session.connectionLog().add(connection_step::NoStatusAnswer(), true);
    return;
  }
  if (!ReadComplete(session)) return;
  state.m_dwPollRtt = ElapsedMs(now, state.m_dwPollSent);
  state.m_nPollRetries = 0;
  state.m_bPollComplete = true;
  state.setFlag(LF_STATUS_COMPLETE);
  SwapStatusWords(session);
  state.clearFlag(LF_POLL_PENDING | LF_CMDS_SENT | LF_BLOCK_RECEIVED);
  if (AwaitsSelectedUnitOnly(session)) {
    const int unit = session.selectedUnit();
    state.m_wLastSeq[unit] = session.map().statusSeq(unit);
  } else {
    for (int n = 0; n < kUnitCount; ++n) state.m_wLastSeq[n] = session.map().statusSeq(n);
  }
}

void SwapStatusWords(UnitSession& session) {
  const StationMap& map = session.map();
  for (int n = 0; n < kUnitCount; ++n) {
    const uint16_t seq = map.statusSeq(n);
    if (session.hasConvertedStatus(n) && seq == session.convertedSeq(n)) continue;
    if (!session.hasConvertedStatus(n) && seq == 0) continue;  // nothing received yet
    UnitStatus fresh = map.readStatus(n);
    // A status that landed while this one was copied may have mixed into
    // the copy: copy again, so the status marked converted is one whole
    // status (a line that keeps doing it gets the next read to correct it).
    for (int again = 0; again < 3 && map.statusSeq(n) != fresh.statusSeq; ++again) fresh = map.readStatus(n);
    session.statusCopy(n) = fresh;
    session.setConvertedSeq(n, fresh.statusSeq);
    session.markConverted(n, true);
  }
  // Answer of the data selector: after the encoder count has arrived, ask for
  // the next value.
  const UnitStatus& shown = session.shownStatus();
  StationMap& ownMap = session.map();
  if (shown.dataEcho == 0)
    ownMap.setOwn(own::kDataSelect, 4);
  else if (shown.dataEcho == 4 && shown.dataValid)
    ownMap.setOwn(own::kDataSelect, 3);
  session.state().setFlag(LF_STATUS_VALID);
}

}  // namespace zelvane
