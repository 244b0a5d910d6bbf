#include "exchange/StationMap.h"

#include "exchange/SharedBytes.h"

namespace zelvane {

namespace {
bool InArea(int offset, int count) {
  return offset >= 0 && count >= 0 && offset + count <= kAreaSize;
}
}  // namespace

StationMap::StationMap() : m_bytes(new uint8_t[kStationMapSize]()) {}

uint8_t* StationMap::at(int area, int offset) const {
  return m_bytes.get() + area * kAreaSize + offset;
}

uint8_t StationMap::own(int offset) const {
  if (!InArea(offset, 1)) return 0;
  return LoadShared(at(0, offset));
}

void StationMap::setOwn(int offset, uint8_t value) {
  if (!InArea(offset, 1)) return;
  StoreShared(at(0, offset), value);
}

uint16_t StationMap::ownWord(int offset) const {
  return static_cast<uint16_t>((own(offset) << 8) | own(offset + 1));
}

void StationMap::setOwnWord(int offset, uint16_t value) {
  setOwn(offset, static_cast<uint8_t>(value >> 8));
  setOwn(offset + 1, static_cast<uint8_t>(value));
}

uint8_t StationMap::unit(int n, int offset) const {
  if (!IsUnitNumber(n) || !InArea(offset, 1)) return 0;
  return LoadShared(at(1 + n, offset));
}

void StationMap::setUnit(int n, int offset, uint8_t value) {
  if (!IsUnitNumber(n) || !InArea(offset, 1)) return;
  StoreShared(at(1 + n, offset), value);
}

uint16_t StationMap::unitWord(int n, int offset) const {
  return static_cast<uint16_t>((unit(n, offset) << 8) | unit(n, offset + 1));
}

// The link stores a status's sequence word after the rest of the status,
// with release order: read with acquire order, the number brings the status
// it belongs to.
uint16_t StationMap::statusSeq(int n) const {
  if (!IsUnitNumber(n)) return 0;
  const uint8_t* seq = at(1 + n, kStatusBase + status_offset::kStatusSeq);
  return static_cast<uint16_t>((LoadSharedAcquire(seq) << 8) | LoadSharedAcquire(seq + 1));
}

uint8_t StationMap::statusByte(int n, int statusOffset) const {
  if (statusOffset < 0 || statusOffset >= kStatusSize) return 0;
  return unit(n, kStatusBase + statusOffset);
}

UnitStatus StationMap::readStatus(int n) const {
  uint8_t wire[kStatusSize] = {};
  if (IsUnitNumber(n)) {
    statusSeq(n);  // the acquire that makes the status under this number visible
    copyOut(1 + n, kStatusBase, kStatusSize, wire);
  }
  return DecodeUnitStatusBytes(wire);
}

void StationMap::clearStatus(int n) {
  if (!IsUnitNumber(n)) return;
  FillShared(at(1 + n, kStatusBase), kStatusSize, 0);
}

bool StationMap::copyOut(int area, int offset, int count, uint8_t* out) const {
  if (area < 0 || area >= kAreaCount || !InArea(offset, count)) return false;
  LoadSharedBytes(at(area, offset), static_cast<std::size_t>(count), out);
  return true;
}

bool StationMap::copyIn(int area, int offset, int count, const uint8_t* in) {
  if (area < 0 || area >= kAreaCount || !InArea(offset, count)) return false;
  StoreSharedBytes(at(area, offset), static_cast<std::size_t>(count), in);
  return true;
}

void StationMap::initialiseOwnArea(int selectedUnit) {
  for (int n = 0; n < kUnitCount; ++n)
    setOwn(own::kAddressTable + n, static_cast<uint8_t>(kFirstUnitStation + n));
  // With no unit selected yet the destination names unit 0, the unit the
  // handshake selects; 0x10 + (-1) would name no unit at all.
  const int destination = IsUnitNumber(selectedUnit) ? selectedUnit : 0;
  setOwn(own::kDestination, static_cast<uint8_t>(kFirstUnitStation + destination));
  setOwn(own::kOwnAddress, kPcStation);
  setOwn(own::kLinkControl, 0x14);
  setOwn(own::kByteFA, 0xFF);
  setOwn(own::kByteFB, 6);
}

}  // namespace zelvane
