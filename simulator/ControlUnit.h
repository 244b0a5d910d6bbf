#pragma once
// The control unit, station 0x10: its 256-byte map, the status it reports,
// the control block the station writes and every unit command in it, the
// lists it offers and takes, firmware blocks and autoscaling, on top of the
// simulated running line.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "simulator/Autoscale.h"
#include "simulator/ByteMap.h"
#include "simulator/FirmwareReceiver.h"
#include "simulator/LineMember.h"
#include "simulator/RunningLine.h"
#include "simulator/UnitMemory.h"

namespace unitsim {

struct LineCounters;

// Checks a received program image beyond its checksum (the program decoder);
// returns why it cannot be taken, or an empty text.
using ProgramCheck = std::function<std::string(const ListImage&)>;
using EventSink = std::function<void(const std::string&)>;

class ControlUnit : public LineMember {
 public:
  enum Purpose { kFetchProgram = 1, kFetchSetup = 2, kFetchFirmware = 3 };

  ControlUnit(UnitMemory& memory, RunningLine& line, uint8_t address = serialbridge::kUnitStation);

  // LineMember
  uint8_t address() const override { return address_; }
  bool takesAlso(const Record& record) const override;
  bool handle(const Record& record, std::vector<std::string>& answers, Millis now) override;
  std::optional<ListImage> offeredList() const override { return offered_; }
  std::optional<FetchWish> wantsFetch(Millis now) override;
  void fetched(int purpose, const std::optional<ListImage>& list, const std::string& failure,
               Millis now) override;
  void tick(Millis now) override;

  void setProgramCheck(ProgramCheck check) { programCheck_ = std::move(check); }
  void setEventSink(EventSink sink) { events_ = std::move(sink); }
  void setLineCounters(const LineCounters* counters) { counters_ = counters; }

  // ---- what the control interface changes (as on the shop floor)
  void setLineSpeed(int16_t tenthsMperMin, Millis now) { line_.setSpeed(tenthsMperMin, now); }
  void jog(double mm, Millis now);
  // The program changed on the operator panel, saved or not.
  bool selectProgramOnPanel(int number, bool notSaved);
  void raiseFault(uint8_t fault, Millis now);
  void clearFault() { faultActive_ = false; }
  bool setWarning(int number, bool on);  // 1..64
  void clearWarnings() { warnLo_ = warnHi_ = 0; }
  void setModeOverride(std::optional<uint8_t> mode) { modeOverride_ = mode; }
  // The next `count` commands are acknowledged with `code` and not carried out.
  void forceAnswer(uint8_t code, int count) { forcedCode_ = code, forcedCount_ = count; }
  // The next `count` commands are not acknowledged at all.
  void ignoreCommands(int count) { ignoreCount_ = count; }
  // The next `count` firmware block commands are refused.
  void rejectFirmwareBlocks(int count) { rejectBlocks_ = count; }
  void setPanelControl(bool panel) { panelControl_ = panel; }
  void setPanelRun(bool run) { panelRun_ = run; }
  void setRemoteEnabled(bool on) { remoteEnabled_ = on; }
  void setRunPermissive(bool on, Millis now);
  void setDisabledText(bool on) { disabledText_ = on; }
  void setIoBoard(bool on) { ioBoard_ = on; }
  // Adds to the unit's communication error counters (0 parity, 1 overrun,
  // 2 frame, 3 noise): a pseudo-terminal never has such errors of its own.
  void addCommErrors(int counter, uint16_t count);
  uint16_t commErrors(int counter) const;
  void restart(Millis now);

  // ---- what tests and dumps read
  const ByteMap& map() const { return map_; }
  // Brings the status bytes up to date (a new statusSeq) and returns the map.
  const ByteMap& refreshStatus(Millis now);
  bool running() const { return running_; }
  bool ready() const;
  bool panelControl() const { return panelControl_; }
  uint8_t unitMode() const;
  uint8_t purgeBits() const { return purging_; }
  uint16_t statusSeq() const { return statusSeq_; }
  bool faultActive() const { return faultActive_; }
  uint32_t warnLo() const { return warnLo_; }
  uint32_t warnHi() const { return warnHi_; }
  uint32_t sinceStartSeconds() const { return uint32_t(sinceStartMs_ / 1000); }
  const FirmwareReceiver& firmware() const { return firmware_; }
  const Autoscale& autoscale() const { return autoscale_; }
  UnitMemory& memory() { return memory_; }
  RunningLine& line() { return line_; }
  bool fetchPending() const { return wish_.has_value(); }

 private:
  void controlBlockWritten(int at, int count, uint8_t source, Millis now);
  void takeCommand(uint8_t sequence, uint8_t code, Millis now);
  uint8_t carryOut(uint8_t code, const uint8_t* params, Millis now);
  void acknowledge(uint8_t sequence, uint8_t result);
  void answerPendingEnd(Millis now);
  void applyRunState(Millis now);
  void applyRunningProgram();
  void writeStatus();
  void writeDataWindow();
  void note(const std::string& text);

  UnitMemory& memory_;
  RunningLine& line_;
  uint8_t address_;
  ByteMap map_;
  Autoscale autoscale_;
  FirmwareReceiver firmware_;
  ProgramCheck programCheck_;
  EventSink events_;
  const LineCounters* counters_ = nullptr;
  uint16_t injectedCommErrors_[4] = {0, 0, 0, 0};

  // Fetch the unit wants to make.
  struct Wish {
    int purpose = 0;
    int number = 0;
    bool needsDescriptor = false;
    bool descriptorSeen = false;
    Millis since = 0;
  };
  std::optional<Wish> wish_;
  std::optional<ListImage> offered_;

  uint8_t lastSequence_ = 0;
  bool sawCommandBlock_ = false;
  std::optional<uint8_t> pendingEnd_;  // end of an upgrade waiting for its last block
  uint8_t cmdEcho_ = 0;
  uint8_t cmdResult_ = 0;
  uint16_t statusSeq_ = 0;
  bool running_ = false;
  bool faultActive_ = false;
  uint32_t warnLo_ = 0, warnHi_ = 0;
  std::optional<uint8_t> modeOverride_;
  uint8_t forcedCode_ = 0;
  int forcedCount_ = 0;
  int ignoreCount_ = 0;
  int rejectBlocks_ = 0;
  bool panelControl_ = false;
  bool panelRun_ = false;
  bool remoteEnabled_ = true;
  bool runPermissive_ = true;
  bool disabledText_ = false;
  bool ioBoard_ = false;
  bool notSaved_ = false;
  uint8_t purging_ = 0;
  Millis lastTick_ = -1;
  Millis sinceStartMs_ = 0;
  Millis secondsCarryMs_ = 0;
};

}  // namespace unitsim
