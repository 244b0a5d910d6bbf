#pragma once
// The status read cycle: one step per call, with its 10 s time-out and the
// conversion of fresh status into the host-order copies of the session.

namespace zelvane {

class UnitSession;

constexpr unsigned kStatusReadTimeoutMs = 10000;
constexpr unsigned kOfflineAfterTimeouts = 6;  // the 7th time-out goes offline

// One step of the read cycle: send a read, count a time-out, or see whether
// every awaited unit has answered.
void ReadUnitStatus(UnitSession& session);

// Converts the status of every unit whose statusSeq moved since its last
// conversion into the session's host-order copy, runs the data selector
// answer of the selected unit, and sets LF_STATUS_VALID. The map itself is
// left as the line wrote it.
void SwapStatusWords(UnitSession& session);

}  // namespace zelvane
