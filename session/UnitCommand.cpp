/*
 * Builds commands in the station map's own area, sends them with the control block and matches the
 * unit's echo against the sequence number. IssueUnitCommand only prepares: nothing leaves until
 * SendControlBlock runs, and CheckCommandAcknowledgement then settles the LF_CMD flags. The send
 * time and retry count in LinkState are shared with the status read cycle.
 */
#include "session/UnitCommand.h"

#include "exchange/ByteOrder.h"
#include "exchange/UnitRecords.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {

void IncrementSequence(StationMap& map) {
  // One byte, so 255 is followed by 0; the echo is compared for equality only, which the wrap does
  // not disturb.
  map.setOwn(own::kCommandSeq, static_cast<uint8_t>(map.own(own::kCommandSeq) + 1));
}

}  // namespace

void IssueUnitCommand(UnitSession& session, int code, int p1, int p2, int p3, int p4) {
  StationMap& map = session.map();
  LinkState& state = session.state();
  map.setOwn(own::kCommandCode, static_cast<uint8_t>(code));
  if (code == unit_command::kAutoscaleStore || code == unit_command::kStoreGearing) {
    // The value goes out high byte first; the autoscale procedure's own copy
    // stays in host order, so issuing the command twice sends the same value.
    uint8_t bytes[4];
    // For example, 0x00012345 goes out as 00 01 23 45.
    WriteBigEndian32(bytes, static_cast<uint32_t>(state.m_lAutoscaleValue));
    for (int i = 0; i < 4; ++i) map.setOwn(own::kCommandParams + i, bytes[i]);
  } else {
    const int params[4] = {p1, p2, p3, p4};
    // Only the low byte of each parameter is kept: 300 would go out as 44.
    for (int i = 0; i < 4; ++i) map.setOwn(own::kCommandParams + i, static_cast<uint8_t>(params[i]));
  }
  IncrementSequence(map);
  state.setFlag(LF_CMD_PENDING);
  // Cleared so that the outcome of an earlier command is not taken for this one's.
  state.clearFlag(LF_CMD_TAKEN | LF_CMD_DONE);
  state.m_dwPollSent = session.clock().now_ms();
}

bool SendControlBlock(UnitSession& session) {
  if (!session.hasSelectedUnit()) return false;
  StationMap& map = session.map();
  // Raised before the records are built from the map, and wraps from 65535 to 0.
  map.setOwnWord(own::kBlockCounter, static_cast<uint16_t>(map.ownWord(own::kBlockCounter) + 1));
  for (const std::string& record : ControlBlockRecords(map, session.selectedUnit())) {
    session.link().sendPacket(record);
    // Blocks the caller, about 30 ms for the three records.
    session.clock().sleep_ms(10);
  }
  session.state().setFlag(LF_CMDS_SENT);
  return true;
}

bool CommandAcknowledged(const UnitSession& session) {
  if (!session.hasSelectedUnit()) return false;
  const StationMap& map = session.map();
  return map.statusByte(session.selectedUnit(), status_offset::kCmdEcho) ==
         map.own(own::kCommandSeq);
}

void CheckCommandAcknowledgement(UnitSession& session) {
  LinkState& state = session.state();
  if (!state.hasFlag(LF_CMD_PENDING)) return;
  const uint32_t now = session.clock().now_ms();
  if (ElapsedMs(now, state.m_dwPollSent) <= kCommandWaitMs) {
    if (CommandAcknowledged(session)) {
      state.clearFlag(LF_CMD_PENDING);
      state.setFlag(LF_CMD_TAKEN);
      // A nonzero result leaves the command taken but not done.
      if (session.map().statusByte(session.selectedUnit(), status_offset::kCmdResult) == 0)
        state.setFlag(LF_CMD_DONE);
    }
    return;
  }
  ++state.m_nPollRetries;
  // Timeouts counted 1 to 5 end the wait with neither taken nor done set; from 6 on the command
  // stays pending under a new number.
  if (state.m_nPollRetries < 6) {
    state.clearFlag(LF_CMD_PENDING);
  } else {
    // Send the same command again as a new one with the next control block.
    state.m_dwPollSent = now;
    IncrementSequence(session.map());
  }
}

void QueueClearFaults(UnitSession& session) {
  StationMap& map = session.map();
  // The number moves first because the record carries it; LF_CMD_PENDING is left as it was.
  IncrementSequence(map);
  map.setOwn(own::kCommandCode, unit_command::kClearFaults);
  session.link().sendPacket(ClearFaultsRecord(map.own(own::kCommandSeq)));
}

}  // namespace zelvane
