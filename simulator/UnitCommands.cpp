// The unit commands of the control block, as the control unit carries them out.
#include "simulator/ControlUnit.h"

namespace unitsim {

using namespace layout;

void ControlUnit::acknowledge(uint8_t sequence, uint8_t result) {
  cmdEcho_ = sequence;
  cmdResult_ = result;
  map_.set(kStatus + kCmdEcho, cmdEcho_);
  map_.set(kStatus + kCmdResult, cmdResult_);
}

void ControlUnit::takeCommand(uint8_t sequence, uint8_t code, Millis now) {
  if (ignoreCount_ > 0) {
    --ignoreCount_;
    note("command " + std::to_string(code) + " ignored (as asked)");
    return;
  }
  if (forcedCount_ > 0) {
    --forcedCount_;
    note("command " + std::to_string(code) + " answered with code " + std::to_string(forcedCode_) + " (as asked)");
    acknowledge(sequence, forcedCode_);
    return;
  }
  if (code == command::kFirmwareEnd && wish_ && wish_->purpose == kFetchFirmware) {
    // The last block is still to be fetched (the station sends the end
    // command right behind its announcement): answer once it is in.
    pendingEnd_ = sequence;
    return;
  }
  if (wish_ && (code == command::kTakeProgram || code == command::kTakeSetup || code == command::kFirmwareBlock)) {
    memory_.noteRefusal("a list announced earlier was replaced before it was fetched");
    if (wish_->purpose == kFetchFirmware) firmware_.lost("a firmware block was replaced before it was fetched");
  }
  uint8_t params[4];
  for (int i = 0; i < 4; ++i) params[i] = map_.get(kParams + i);
  const uint8_t result = carryOut(code, params, now);
  acknowledge(sequence, result);
  note("command " + std::to_string(code) + " (" + std::to_string(params[0]) + ") -> " + std::to_string(result));
}

uint8_t ControlUnit::carryOut(uint8_t code, const uint8_t* params, Millis now) {
  static const uint8_t kNone[4] = {0, 0, 0, 0};
  if (!params) params = kNone;
  const uint32_t value = uint32_t(params[0]) << 24 | uint32_t(params[1]) << 16 | uint32_t(params[2]) << 8 | params[3];
  const int number = params[0];
  switch (code) {
    case command::kAutoscaleStart: {
      const uint8_t r = autoscale_.start(params[0], params[1], now);
      applyRunState(now);
      return r;
    }
    case command::kAutoscaleMeasured:
      return autoscale_.measured(now);
    case command::kAutoscaleCompute:
      return autoscale_.compute(value, memory_.gearing);
    case command::kSetGearing:
      return Autoscale::setGearing(value, memory_.gearing);
    case command::kAutoscaleLeave:
      autoscale_.leave();
      applyRunState(now);
      return result::kDone;

    case command::kRunProgram:
      if (number != 0 && !memory_.hasProgram(number)) return result::kInvalidParameter;
      memory_.runningProgram = uint8_t(number);
      notSaved_ = false;
      applyRunningProgram();
      return result::kDone;

    // Taking a list is acknowledged at once: the station announces the list
    // (the transfer descriptor) only after it has seen the acknowledgement.
    // A list that turns out bad is refused when it arrives; the unit keeps
    // its old data and records the refusal.
    case command::kTakeProgram:
      if (number < 1 || number > kMaxPrograms) return result::kInvalidParameter;
      wish_ = Wish{kFetchProgram, number, true, false, now};
      return result::kDone;
    case command::kTakeSetup:
      // No descriptor follows this one: the list is ready when it is asked for.
      wish_ = Wish{kFetchSetup, 0, false, false, now};
      return result::kDone;
    case command::kFirmwareBlock:
      if (rejectBlocks_ > 0) {
        --rejectBlocks_;
        note("firmware block refused (as asked)");
        return result::kRejected;
      }
      firmware_.begin();
      running_ = false;
      line_.setGluing(false);
      wish_ = Wish{kFetchFirmware, 0, true, false, now};
      return result::kDone;

    case command::kOfferProgram:
      // A refused offer leaves the list offered before in place.
      if (number < 1 || number > kMaxPrograms) return result::kInvalidParameter;
      offered_ = memory_.programList(number);
      return result::kDone;
    case command::kOfferSetup:
      offered_ = memory_.setupList();
      return result::kDone;
    case command::kOfferFaultLog:
      offered_ = memory_.faultLogList();
      return result::kDone;

    case command::kClearFaults:
      faultActive_ = false;
      warnLo_ = warnHi_ = 0;
      applyRunState(now);
      return result::kDone;
    case command::kClearCount:
      if (number != 1 && number != 2) return result::kInvalidParameter;
      line_.advance(now);
      line_.trigger(number - 1).count = 0;
      return result::kDone;
    case command::kReset:
      faultActive_ = false;
      warnLo_ = warnHi_ = 0;
      autoscale_.leave();
      for (int t = 0; t < 2; ++t) line_.trigger(t).glued = line_.trigger(t).skipped = 0;
      applyRunState(now);
      return result::kDone;
    case command::kClearPrograms:
      // The station is about to send fewer programs than the unit holds:
      // the old ones beyond them must not linger.
      memory_.clearPrograms();
      notSaved_ = false;
      applyRunningProgram();
      return result::kDone;

    case command::kFirmwareEnd:
      if (const bool started = firmware_.active(); firmware_.finish()) {
        memory_.firmwareValid = true;
        note("firmware upgrade complete: " + std::to_string(firmware_.blocks()) + " blocks");
        return result::kDone;
      } else if (started) {
        memory_.firmwareValid = false;
      }
      note("firmware upgrade failed: " + firmware_.lastError());
      return result::kUpgradeIncomplete;
    case command::kRestart:
      restart(now);
      return result::kDone;
    default:
      return result::kUnknownCommand;
  }
}

}  // namespace unitsim
