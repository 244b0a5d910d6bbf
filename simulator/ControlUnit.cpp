/*
 * Plays the control unit on the serial line through its 256-byte map, which other stations write
 * and read. handle takes their records; a write that touches the control block can change the run
 * state or bring a new command. A list to be fetched is kept as a wish: wantsFetch offers it, and
 * fetched passes the result to the memory or the firmware store. Whether the unit runs is decided
 * in applyRunState, so code that changes one of its inputs calls it or leaves it to the next tick.
 * refreshStatus brings time and status bytes up to date before they are read.
 */
#include "simulator/ControlUnit.h"

#include <cmath>

#include "simulator/LineStation.h"

namespace unitsim {

using namespace serialbridge;
using namespace layout;

namespace {
// A take command whose descriptor never comes is given up after this long.
constexpr Millis kDescriptorWait = 20000;
// Byte offsets in a program image. Each place holds one word per trigger, so trigger 2 has its
// words at 508 and 512.
constexpr int kProgramGlueAt = 506;   // trigger 1, trigger 2
constexpr int kProgramSkipAt = 510;
}  // namespace

// autoscale_ keeps a reference to the same line, so the line must outlive the unit and both see
// the same pulse count.
ControlUnit::ControlUnit(UnitMemory& memory, RunningLine& line, uint8_t address)
    : memory_(memory), line_(line), address_(address), autoscale_(line) {
  // The probe bytes: who this station is, in the same layout as the station's own.
  map_.set(kProbe + 4, kPcStation);
  map_.set(kOwnAddress, address_);
  map_.set(kProbe + 8, 0x14);
  map_.set(kProbe + 0xA, 0xFF);
  map_.set(kProbe + 0xB, 6);
  map_.set(kSourceByte, kPcStation);
  writeStatus();
}

bool ControlUnit::takesAlso(const Record& record) const { return record.destination == kEveryUnit; }

// The event callback is optional; without it notes are dropped.
void ControlUnit::note(const std::string& text) {
  if (events_) events_(text);
}

// True means the record was accepted, false that it was ignored. Replies are appended to answers,
// which is not cleared here.
bool ControlUnit::handle(const Record& record, std::vector<std::string>& answers, Millis now) {
  switch (record.type) {
    case RecordType::DataWrite: {
      if (!map_.write(record.offset, record.bytes())) {
        note("write of " + std::to_string(record.length) + " bytes at " + std::to_string(record.offset) +
             " passes the end of the map: ignored");
        return false;
      }
      // end is one past the last byte written. A write touches an area if it starts before the
      // area's end and ends after its start, so a partial overlap counts too. The descriptor
      // counts only while a wish is waiting for it.
      const int end = record.offset + record.length;
      if (record.offset < kXferArea + kXferSize && end > kXferArea && wish_ && wish_->needsDescriptor)
        wish_->descriptorSeen = true;
      if (record.offset < kControlBlock + kControlSize && end > kControlBlock)
        controlBlockWritten(record.offset, record.length, record.source, now);
      return true;
    }
    case RecordType::ReadRequest: {
      // The first data byte of a read request is the number of bytes wanted. A request without
      // data gives 0, which the map refuses.
      const int count = record.length >= 1 ? record.data[0] : 0;
      // The status must be rebuilt before the map is read, or the answer would carry old values.
      // Reads elsewhere skip this and so leave the status sequence number unchanged.
      if (record.offset < kStatus + kStatusSize && record.offset + count > kStatus) refreshStatus(now);
      std::vector<uint8_t> bytes;
      if (!map_.read(record.offset, count, bytes)) {
        note("read of " + std::to_string(count) + " bytes at " + std::to_string(record.offset) +
             " outside the map: ignored");
        return false;
      }
      // The answer is itself a data write, sent back to the asking station with the offset it
      // asked for.
      answers.push_back(MakeRecord(record.source, address_, record.offset, 0, RecordType::DataWrite, bytes));
      return true;
    }
    case RecordType::BitFirst:
    case RecordType::BitSecond:
      return true;  // accepted; the unit has no use for them
    default:
      return false;
  }
}

// Called after the bytes are in the map, so it reads the new values from there; at and count only
// tell which bytes the write covered.
void ControlUnit::controlBlockWritten(int at, int count, uint8_t source, Millis now) {
  const auto covers = [&](int offset) { return at <= offset && offset < at + count; };
  // The block records who wrote it; the station's handshake sees its
  // read-back arrive by this byte being non-zero.
  map_.set(kSourceByte, source ? source : kPcStation);
  // Comes before the command, so a command in the same block meets the new run state.
  if (covers(kRunByte) || covers(kPurgeByte)) applyRunState(now);
  // Both bytes must come in the same write; otherwise a new sequence number could be paired with
  // the code of an earlier command.
  if (covers(kCmdSeq) && covers(kCmdCode)) {
    const uint8_t sequence = map_.get(kCmdSeq);
    const uint8_t code = map_.get(kCmdCode);
    if (!sawCommandBlock_) {
      sawCommandBlock_ = true;
      // A station that went through its handshake with this unit starts its
      // commands at 1. Any other command in the first block is a left-over
      // from before the unit started (the station still sends its last
      // block) and must not run again: it may have cleared the programs.
      if (sequence != 1 && sequence != lastSequence_) {
        // Remembered so that further copies of this left-over block are taken as repeats and do
        // not run either.
        lastSequence_ = sequence;
        if (code != 0) note("command " + std::to_string(code) + " from before the start: not carried out");
        return;
      }
    }
    // The station repeats its block, so only a changed sequence number means a new command. Code 0
    // moves the number on without running anything.
    if (sequence != lastSequence_) {
      lastSequence_ = sequence;
      if (code != 0) takeCommand(sequence, code, now);
    }
  }
}

// Handing out the wish does not clear it: the same wish is offered on later calls until fetched is
// called. One that still waits for its descriptor is held back, and dropped once the wait is over.
std::optional<FetchWish> ControlUnit::wantsFetch(Millis now) {
  if (!wish_) return std::nullopt;
  if (wish_->needsDescriptor && !wish_->descriptorSeen) {
    if (now - wish_->since > kDescriptorWait) {
      note("the transfer descriptor never came; list not fetched");
      if (wish_->purpose == kFetchFirmware) firmware_.lost("a firmware block was never fetched");
      memory_.noteRefusal("list for command never announced");
      wish_.reset();
      answerPendingEnd(now);
    }
    return std::nullopt;
  }
  return FetchWish{kPcStation, kXferArea, wish_->purpose};
}

void ControlUnit::fetched(int purpose, const std::optional<ListImage>& list, const std::string& failure,
                         Millis now) {
  // Read before the wish is cleared, because the program is stored under this number.
  const int number = wish_ ? wish_->number : 0;
  wish_.reset();
  if (!list) {
    note("list fetch failed: " + failure);
    if (purpose == kFetchFirmware) firmware_.lost("firmware block: " + failure);
    memory_.noteRefusal("fetch failed: " + failure);
    answerPendingEnd(now);
    return;
  }
  std::string refusal;
  switch (purpose) {
    case kFetchProgram:
      // The check is optional, and an empty text means that the program is accepted. Only then
      // does the memory get the list, and it can still refuse it.
      refusal = programCheck_ ? programCheck_(*list) : std::string();
      if (refusal.empty()) refusal = memory_.takeProgram(number, *list);
      else refusal = "program " + std::to_string(number) + ": " + refusal;
      if (refusal.empty()) note("took program " + std::to_string(number));
      // The list may have replaced the program that is running, so its glue and skip counts are
      // loaded again.
      applyRunningProgram();
      break;
    case kFetchSetup:
      refusal = memory_.takeSetupList(*list);
      if (refusal.empty()) note("took the setup list");
      break;
    case kFetchFirmware:
      refusal = firmware_.take(*list);
      if (refusal.empty()) note("took firmware block " + std::to_string(firmware_.blocks()));
      break;
  }
  if (!refusal.empty()) {
    note("refused: " + refusal);
    memory_.noteRefusal(refusal);
  }
  // Has to follow the switch, so that a waiting firmware end is carried out with this block
  // already taken or refused.
  answerPendingEnd(now);
}

// Carries out a firmware end command that had to wait for an outstanding list, and acknowledges it
// under its own sequence number. The number is cleared first, so one command is not answered
// twice.
void ControlUnit::answerPendingEnd(Millis now) {
  if (!pendingEnd_) return;
  const uint8_t sequence = *pendingEnd_;
  pendingEnd_.reset();
  acknowledge(sequence, carryOut(command::kFirmwareEnd, nullptr, now));
}

void ControlUnit::tick(Millis now) {
  line_.advance(now);
  // A negative lastTick_ means there was no tick yet; the first call then only sets the time base.
  // A clock that stands still or goes back adds nothing.
  if (lastTick_ >= 0 && now > lastTick_) {
    const Millis step = now - lastTick_;
    sinceStartMs_ += step;
    secondsCarryMs_ += step;
    // Only full seconds are added and the rest is carried over. Three ticks of 400 ms make 1200:
    // one second is added and 200 ms stay for later.
    memory_.totalSeconds += uint32_t(secondsCarryMs_ / 1000);
    secondsCarryMs_ %= 1000;
  }
  lastTick_ = now;
  applyRunState(now);
}

void ControlUnit::jog(double mm, Millis now) {
  // Brings the line up to now first, so that the movement from its own speed is counted before the
  // jump.
  line_.advance(now);
  line_.move(mm);
}

bool ControlUnit::selectProgramOnPanel(int number, bool notSaved) {
  // Number 0 is accepted without a stored program.
  if (number != 0 && !memory_.hasProgram(number)) return false;
  memory_.runningProgram = uint8_t(number);
  notSaved_ = notSaved;
  applyRunningProgram();
  return true;
}

// The record is filled before applyRunState runs, so it holds the values at the moment of the
// fault. Setting faultActive_ makes ready() false, which then stops a running unit.
void ControlUnit::raiseFault(uint8_t fault, Millis now) {
  line_.advance(now);
  FaultRecord record;
  record.warnLo = warnLo_;
  record.warnHi = warnHi_;
  record.totalSeconds = memory_.totalSeconds;
  record.sinceStartSeconds = sinceStartSeconds();
  record.lineSpeed = line_.speed();
  record.fault = fault;
  record.program = memory_.runningProgram;
  memory_.logFault(record);
  faultActive_ = true;
  note("fault " + std::to_string(fault) + " logged");
  applyRunState(now);
}

bool ControlUnit::setWarning(int number, bool on) {
  if (number < 1 || number > 64) return false;
  // Warnings 1..32 are bits 0..31 of warnLo_, and 33..64 the same bits of warnHi_: number 33 is
  // bit 0 of warnHi_.
  uint32_t& word = number <= 32 ? warnLo_ : warnHi_;
  const uint32_t bit = 1u << ((number - 1) % 32);
  word = on ? (word | bit) : (word & ~bit);
  return true;
}

void ControlUnit::setRunPermissive(bool on, Millis now) {
  // Losing the run permissive input while running is a fault of its own.
  if (!on && runPermissive_ && running_) raiseFault(1, now);
  // Changed only after the test above, which needs the old value: switching off an input that is
  // already off logs no second fault.
  runPermissive_ = on;
  applyRunState(now);
}

// Ends what was going on but keeps the map, the active fault and the warnings. Under PC control, a
// run request still standing in the map can therefore start the unit again at once.
void ControlUnit::restart(Millis now) {
  autoscale_.leave();
  running_ = false;
  purging_ = 0;
  panelRun_ = false;
  sinceStartMs_ = 0;
  if (firmware_.active()) firmware_.abandon();  // an unfinished upgrade leaves no valid firmware
  // Needed here because applyRunState switches gluing only when running_ changes, and running_ is
  // already false.
  line_.setGluing(false);
  applyRunState(now);
}

// Autoscale is not part of this; applyRunState checks it separately, so a unit in autoscale can
// still report ready.
bool ControlUnit::ready() const {
  return memory_.firmwareValid && !firmware_.active() && !faultActive_ && runPermissive_ && remoteEnabled_;
}

// The order is the priority: the override wins, then missing or unfinished firmware, then
// autoscale, and only then running or stopped.
uint8_t ControlUnit::unitMode() const {
  if (modeOverride_) return *modeOverride_;
  if (!memory_.firmwareValid || firmware_.active()) return mode::kNeedsFirmware;
  if (autoscale_.active()) return mode::kAutoscale;
  return running_ ? mode::kRunning : mode::kStopped;
}

void ControlUnit::applyRunState(Millis now) {
  // Under panel control the panel's switch decides; otherwise it is bit 7 of the run byte in the
  // map.
  const bool request = panelControl_ ? panelRun_ : (map_.get(kRunByte) & 0x80) != 0;
  const bool wasRunning = running_;
  running_ = ready() && request && !autoscale_.active();
  // Guns purge only while the unit stands still and the PC drives it.
  purging_ = (!running_ && !panelControl_ && ready()) ? map_.get(kPurgeByte) : 0;
  if (running_ != wasRunning) {
    // Products that passed up to now must be counted under the old gluing state, so the line is
    // advanced before the switch.
    line_.advance(now);
    line_.setGluing(running_);
    note(running_ ? "running program " + std::to_string(memory_.runningProgram) : "stopped");
  }
}

// Without a stored image for the running program, both counts are set to 0 for the two triggers.
void ControlUnit::applyRunningProgram() {
  const ListImage* image = memory_.program(memory_.runningProgram);
  for (int t = 0; t < 2; ++t) {
    const uint16_t glue = image ? GetWord(*image, std::size_t(kProgramGlueAt + 2 * t)) : 0;
    const uint16_t skip = image ? GetWord(*image, std::size_t(kProgramSkipAt + 2 * t)) : 0;
    line_.setPalletizing(t, glue, skip);
  }
}

// The sequence number goes up with each refresh, so a reader can tell a new status from one it has
// already seen.
const ByteMap& ControlUnit::refreshStatus(Millis now) {
  tick(now);
  ++statusSeq_;
  writeStatus();
  return map_;
}

void ControlUnit::writeStatus() {
  const int s = kStatus;
  // A negative speed is stored as two's complement: -1.0 m/min is -10 tenths and appears as
  // 0xFFF6.
  map_.setWord(s + kLineSpeed, uint16_t(line_.speed()));
  map_.setWord(s + kStatusSeq, statusSeq_);
  map_.setWord(s + kFaultLogSeq, memory_.faultLogSeq());
  // Both flag bytes are built up from 0, so a condition that has ended also loses its bit.
  uint8_t flags = 0;
  if (ready()) flags |= kFlagReady;
  if (faultActive_) flags |= kFlagFault;
  if (remoteEnabled_) flags |= kFlagRemoteEnabled;
  if (disabledText_) flags |= kFlagDisabledText;
  map_.set(s + kStatusFlags, flags);
  uint8_t flags2 = 0;
  if (warnLo_ || warnHi_) flags2 |= kFlag2Warning;
  if (ioBoard_) flags2 |= kFlag2IoBoard;
  if (runPermissive_) flags2 |= kFlag2RunPermissive;
  if (notSaved_) flags2 |= kFlag2NotSaved;
  map_.set(s + kStatusFlags2, flags2);
  map_.setWord(s + kGlued1, line_.trigger(0).glued);
  map_.setWord(s + kSkipped1, line_.trigger(0).skipped);
  map_.setWord(s + kGlued2, line_.trigger(1).glued);
  map_.setWord(s + kSkipped2, line_.trigger(1).skipped);
  map_.set(s + kUnitMode, unitMode());
  map_.setDword(s + kWarnLo, warnLo_);
  map_.setDword(s + kWarnHi, warnHi_);
  map_.set(s + kFwMajor, memory_.fwMajor);
  map_.set(s + kFwMinor, memory_.fwMinor);
  map_.set(s + kRunningProgram, memory_.runningProgram);
  map_.set(s + kProgramCount, uint8_t(memory_.programCount()));
  map_.set(s + kCmdEcho, cmdEcho_);
  map_.set(s + kCmdResult, cmdResult_);
  map_.setWord(s + kRate1, line_.rate(0));
  map_.setWord(s + kRate2, line_.rate(1));
  map_.setDword(s + kCount1, line_.trigger(0).count);
  map_.setDword(s + kCount2, line_.trigger(1).count);
  map_.setDword(s + kGearing, memory_.gearing);
  writeDataWindow();
}

void ControlUnit::addCommErrors(int counter, uint16_t count) {
  if (counter < 0 || counter > 3) return;
  injectedCommErrors_[counter] = uint16_t(injectedCommErrors_[counter] + count);
}

uint16_t ControlUnit::commErrors(int counter) const {
  if (counter < 0 || counter > 3) return 0;
  // Frame errors also count the answers that failed the check on this line.
  const uint32_t seen = counter == 2 && counters_ ? counters_->badFrames : 0;
  // The sum is cut to 16 bits, so the counter starts again at 0 after 65535.
  return uint16_t(injectedCommErrors_[counter] + seen);
}

void ControlUnit::writeDataWindow() {
  const int w = kStatus + kDataWindow;
  // The reading station chooses the content by writing this byte; it is looked at afresh at each
  // status refresh.
  const uint8_t select = map_.get(kDataSelect);
  uint16_t words[4] = {0, 0, 0, 0};
  bool valid = true;
  switch (select) {
    case 2:  // last product speed per gun
      // The four guns get the same speed, without its sign when the line runs backwards.
      for (uint16_t& v : words) v = uint16_t(std::abs(int(line_.speed())));
      break;
    case 3:  // distance since the last product, per trigger, in quarter millimetres
      // 12.5 mm gives 50. Only the low 16 bits are kept, so the value wraps above 16383.75 mm.
      words[1] = uint16_t(std::lround(line_.trigger(0).sinceLastMm * 4) & 0xFFFF);
      words[3] = uint16_t(std::lround(line_.trigger(1).sinceLastMm * 4) & 0xFFFF);
      break;
    case 4:  // encoder count
      words[2] = uint16_t(uint64_t(line_.pulses()) & 0xFFFF);
      break;
    case 5:  // communication error counters: parity, overrun, frame, noise
      for (int i = 0; i < 4; ++i) words[i] = commErrors(i);
      break;
    default:
      // An unknown selector gives four zero words with the valid byte at 0.
      valid = false;
  }
  // The echo tells the reader which selection the words belong to.
  map_.set(kStatus + kDataEcho, select);
  map_.set(kStatus + kDataValid, valid ? 1 : 0);
  for (int i = 0; i < 4; ++i) map_.setWord(w + 2 * i, words[i]);
}

}  // namespace unitsim
