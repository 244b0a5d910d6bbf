/*
 * Plays the panel's side of a firmware upgrade on top of a byte map that the station reads and
 * writes. A new command sequence number leads to takeCommand(), which either answers at once or,
 * for a firmware block, asks for a list fetch and leaves the answer to fetched(). Answers are not
 * sent as records: acknowledge() puts the sequence and result into the status bytes, where the
 * station's next read finds them.
 */
#include "simulator/OperatorPanel.h"

namespace unitsim {

using namespace serialbridge;
using namespace layout;

OperatorPanel::OperatorPanel() {
  map_.set(kOwnAddress, kPanelStation);
  map_.set(kStatus + kFwMajor, 3);
  map_.set(kStatus + kFwMinor, 2);
  writeStatus();
}

bool OperatorPanel::takesAlso(const Record& r) const {
  // Its commands travel as records from the station to the station itself.
  if (r.destination == kPcStation && r.source == kPcStation && r.offset == kCmdSeq && r.length == 2 &&
      r.type == RecordType::DataWrite)
    return true;
  // While an upgrade runs, the station's broadcast status reads are for it too.
  return session_ && r.destination == kEveryUnit && r.type == RecordType::ReadRequest;
}

// The return value tells the line whether to mark its next frame as having taken the record.
bool OperatorPanel::handle(const Record& r, std::vector<std::string>& answers, Millis now) {
  if (r.type == RecordType::DataWrite) {
    if (r.destination == kPcStation) {  // a circulating short command
      const uint8_t sequence = r.data[0], code = r.data[1];
      // The sequence number filters out repeats of a command. seenCommand_ lets the very first one
      // through even if its number is 0, the initial lastSequence_.
      if (!seenCommand_ || sequence != lastSequence_) {
        seenCommand_ = true;
        lastSequence_ = sequence;
        if (code != 0) takeCommand(sequence, code);
      }
      return false;
    }
    if (!map_.write(r.offset, r.bytes())) return false;
    const int end = r.offset + r.length;
    // Acts only when the write covers both sequence and code: 8 bytes at 0xB0 end at 0xB8 and do,
    // 7 bytes end at 0xB7 and do not.
    if (r.offset <= kCmdSeq && end > kCmdCode) {
      const uint8_t sequence = map_.get(kCmdSeq), code = map_.get(kCmdCode);
      if (sequence != lastSequence_) {
        lastSequence_ = sequence;
        if (code != 0) takeCommand(sequence, code);
      }
    }
    return true;
  }
  if (r.type == RecordType::ReadRequest) {
    const int count = r.length >= 1 ? r.data[0] : 0;
    // Any overlap with the status record counts as a status read, so the sequence moves on; 0x10
    // bytes at 0x20 stop just short of it.
    if (r.offset < kStatus + kStatusSize && r.offset + count > kStatus) {
      ++statusSeq_;
      writeStatus();
    }
    std::vector<uint8_t> bytes;
    if (!map_.read(r.offset, count, bytes)) return false;
    answers.push_back(MakeRecord(r.source, kPanelStation, r.offset, 0, RecordType::DataWrite, bytes));
    return true;
  }
  return false;
}

void OperatorPanel::takeCommand(uint8_t sequence, uint8_t code) {
  session_ = true;
  switch (code) {
    case command::kFirmwareBlock:
      if (rejectBlocks_ > 0) {
        --rejectBlocks_;
        note("firmware block refused (as asked)");
        acknowledge(sequence, result::kRejected);
        return;
      }
      firmware_.begin();
      // The panel fetches the block itself and answers when it has it.
      fetchWanted_ = true;
      pendingBlock_ = sequence;
      return;
    case command::kFirmwareEnd:
      // The end command overtook the block still being fetched. It waits for fetched(), or
      // finish() would run without that block.
      if (fetchWanted_) {
        pendingEnd_ = sequence;
        return;
      }
      if (firmware_.finish()) {
        ++upgrades_;
        note("upgrade complete: " + std::to_string(firmware_.blocks()) + " blocks");
        acknowledge(sequence, result::kDone);
      } else {
        note("upgrade failed: " + firmware_.lastError());
        acknowledge(sequence, result::kUpgradeIncomplete);
      }
      return;
    case command::kRestart:
      acknowledge(sequence, result::kDone);
      session_ = false;
      note("restarted");
      return;
    default:
      acknowledge(sequence, result::kUnknownCommand);
  }
}

std::optional<FetchWish> OperatorPanel::wantsFetch(Millis) {
  if (!fetchWanted_) return std::nullopt;
  return FetchWish{kPcStation, kXferArea, 1};
}

void OperatorPanel::fetched(int, const std::optional<ListImage>& list, const std::string& failure, Millis) {
  // Cleared first, because a waiting end command run below would otherwise be put off again.
  fetchWanted_ = false;
  uint8_t result = result::kDone;
  if (!list) {
    note("block never arrived: " + failure);  // refused below; the station sends it again
    result = result::kRejected;
  } else if (std::string e = firmware_.take(*list, true); !e.empty()) {
    note("refused: " + e);
    result = result::kRejected;
  } else {
    note("took firmware block " + std::to_string(firmware_.blocks()));
  }
  if (pendingBlock_) acknowledge(*pendingBlock_, result);
  pendingBlock_.reset();
  if (pendingEnd_) {
    const uint8_t sequence = *pendingEnd_;
    pendingEnd_.reset();
    takeCommand(sequence, command::kFirmwareEnd);
  }
}

void OperatorPanel::acknowledge(uint8_t sequence, uint8_t result) {
  cmdEcho_ = sequence;
  cmdResult_ = result;
  writeStatus();
}

// Reads are served from the map alone, so a changed member shows up only after this copy; handle()
// also calls it before status reads.
void OperatorPanel::writeStatus() {
  map_.setWord(kStatus + kStatusSeq, statusSeq_);
  map_.set(kStatus + kUnitMode, firmware_.active() ? mode::kNeedsFirmware : mode::kStopped);
  map_.set(kStatus + kCmdEcho, cmdEcho_);
  map_.set(kStatus + kCmdResult, cmdResult_);
}

}  // namespace unitsim
