#pragma once
// One station address this program plays on the line (the control unit,
// the operator panel). The line station hands each member the records meant
// for it and moves the lists it offers or asks for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/codec/RecordCodec.h"
#include "simulator/ByteMap.h"
#include "simulator/MapLayout.h"

namespace unitsim {

using serialbridge::Record;

// A list the member wants to fetch from another station.
struct FetchWish {
  uint8_t from = serialbridge::kPcStation;
  uint8_t descriptorOffset = layout::kXferArea;  // where the peer keeps the list descriptor
  int purpose = 0;
};

class LineMember {
 public:
  virtual ~LineMember() = default;
  virtual uint8_t address() const = 0;
  // Records addressed to the member itself always reach it; this says which
  // other records (broadcasts, records circulating to others) it also takes.
  virtual bool takesAlso(const Record& record) const = 0;
  // Handles one record; answers go to `answers`. True when the record was
  // accepted (the answer frame then carries the mark "*").
  virtual bool handle(const Record& record, std::vector<std::string>& answers, Millis now) = 0;
  // The list sent when another station asks this member for one.
  virtual std::optional<ListImage> offeredList() const = 0;
  // A list the member wants to fetch now, if any.
  virtual std::optional<FetchWish> wantsFetch(Millis now) = 0;
  // The fetch ended: `list` holds the list, or is empty with `failure` saying why.
  virtual void fetched(int purpose, const std::optional<ListImage>& list, const std::string& failure,
                       Millis now) = 0;
  // Called before each frame the line station sends.
  virtual void tick(Millis now) {}
};

}  // namespace unitsim
