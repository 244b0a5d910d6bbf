#pragma once
// The operator panel, station 0x2F: during a panel upgrade it takes the
// short command records that circulate on the line, fetches each firmware
// block itself and answers the station's reads of its acknowledgement bytes.

#include <optional>

#include "simulator/ControlUnit.h"
#include "simulator/FirmwareReceiver.h"
#include "simulator/LineMember.h"

namespace unitsim {

class OperatorPanel : public LineMember {
 public:
  OperatorPanel();

  uint8_t address() const override { return serialbridge::kPanelStation; }
  bool takesAlso(const Record& record) const override;
  bool handle(const Record& record, std::vector<std::string>& answers, Millis now) override;
  std::optional<ListImage> offeredList() const override { return std::nullopt; }
  std::optional<FetchWish> wantsFetch(Millis now) override;
  void fetched(int purpose, const std::optional<ListImage>& list, const std::string& failure,
               Millis now) override;

  void setEventSink(EventSink sink) { events_ = std::move(sink); }
  void rejectFirmwareBlocks(int count) { rejectBlocks_ = count; }

  bool sessionActive() const { return session_; }
  const FirmwareReceiver& firmware() const { return firmware_; }
  int upgradesCompleted() const { return upgrades_; }
  const ByteMap& map() const { return map_; }

 private:
  void takeCommand(uint8_t sequence, uint8_t code);
  void acknowledge(uint8_t sequence, uint8_t result);
  void writeStatus();
  void note(const std::string& text) {
    if (events_) events_("panel: " + text);
  }

  ByteMap map_;
  FirmwareReceiver firmware_;
  EventSink events_;
  bool session_ = false;
  bool fetchWanted_ = false;
  std::optional<uint8_t> pendingBlock_;  // block command answered once its list is in
  std::optional<uint8_t> pendingEnd_;
  uint8_t lastSequence_ = 0;
  bool seenCommand_ = false;
  uint8_t cmdEcho_ = 0, cmdResult_ = 0;
  uint16_t statusSeq_ = 0;
  int rejectBlocks_ = 0;
  int upgrades_ = 0;
};

}  // namespace unitsim
