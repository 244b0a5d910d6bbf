#pragma once
// The 17 × 256-byte block shared with the link library: area 0 is this
// station's own registers (OwnArea), area 1 + n the image of unit n.
// The program allocates it; the link thread writes the unit images and reads
// the own area, so every access goes through relaxed atomic byte operations.

#include <cstdint>
#include <memory>

#include "exchange/UnitStatus.h"

namespace zelvane {

constexpr int kAreaSize = 256;
constexpr int kAreaCount = 17;
constexpr int kUnitCount = 16;
constexpr int kStationMapSize = kAreaSize * kAreaCount;

// Own-area offsets this program uses.
namespace own {
constexpr int kXferArea = 0x90;
constexpr int kControlBlock = 0xA0;
constexpr int kControlBlockEnd = 0xD0;  // one past 0xCF
constexpr int kRunSwitches = 0xA0;      // bit 7 run request
constexpr int kPurgeBits = 0xA1;
constexpr int kBlockCounter = 0xB0;     // 16-bit, high byte first
constexpr int kCommandParams = 0xB2;    // four bytes
constexpr int kCommandSeq = 0xB6;
constexpr int kCommandCode = 0xB7;
constexpr int kDataSelect = 0xB8;
constexpr int kAddressTable = 0xD0;     // 16 bytes 0x10..0x1F
constexpr int kDestination = 0xF4;
constexpr int kOwnAddress = 0xF5;
constexpr int kLinkControl = 0xF8;
constexpr int kByteFA = 0xFA;
constexpr int kByteFB = 0xFB;
constexpr int kLinkAlive = 0xFF;
}  // namespace own

constexpr uint8_t kPcStation = 0x64;
constexpr uint8_t kFirstUnitStation = 0x10;
constexpr uint8_t kRunRequestBit = 0x80;

// True for a unit number that indexes the images (0..15).
constexpr bool IsUnitNumber(int unit) { return unit >= 0 && unit < kUnitCount; }

class StationMap {
 public:
  StationMap();
  StationMap(const StationMap&) = delete;
  StationMap& operator=(const StationMap&) = delete;

  // The block to hand to the link library (NewMap); stays valid for the
  // lifetime of this object.
  uint8_t* data() { return m_bytes.get(); }

  uint8_t own(int offset) const;
  void setOwn(int offset, uint8_t value);
  uint16_t ownWord(int offset) const;            // big-endian
  void setOwnWord(int offset, uint16_t value);   // big-endian

  // Image of unit n (0..15). Out-of-range units read 0 and ignore writes.
  uint8_t unit(int n, int offset) const;
  void setUnit(int n, int offset, uint8_t value);
  uint16_t unitWord(int n, int offset) const;    // big-endian

  // Live fields of a unit's status record as they stand in the map.
  uint16_t statusSeq(int n) const;
  uint8_t statusByte(int n, int statusOffset) const;
  // A snapshot of the whole status record, converted to host order.
  UnitStatus readStatus(int n) const;
  void clearStatus(int n);

  // Copies a range of the map out / into it (bounds-checked; false when the
  // range does not fit in the area).
  bool copyOut(int area, int offset, int count, uint8_t* out) const;
  bool copyIn(int area, int offset, int count, const uint8_t* in);

  // The bytes set once when the link opens: address table, destination,
  // own address, link control and the two fixed bytes.
  void initialiseOwnArea(int selectedUnit);

 private:
  uint8_t* at(int area, int offset) const;
  std::unique_ptr<uint8_t[]> m_bytes;
};

}  // namespace zelvane
