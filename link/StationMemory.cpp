// Bounds-checked, race-free access to the caller's map and list buffer.
#include "link/StationMemory.h"

#include <algorithm>

#include "link/codec/RecordCodec.h"

namespace serialbridge {
namespace {

uint8_t Load(uint8_t* p) { return std::atomic_ref<uint8_t>(*p).load(std::memory_order_relaxed); }
void Store(uint8_t* p, uint8_t v) { std::atomic_ref<uint8_t>(*p).store(v, std::memory_order_relaxed); }
void StoreRelease(uint8_t* p, uint8_t v) { std::atomic_ref<uint8_t>(*p).store(v, std::memory_order_release); }

}  // namespace

uint8_t StationMemory::ownByte(uint8_t offset) const {
  uint8_t* m = map();
  return m ? Load(m + offset) : 0;
}

void StationMemory::setLinkAlive(bool alive) {
  uint8_t* m = map();
  if (!m) return;
  std::atomic_ref<uint8_t> byte(m[kLinkAliveByte]);
  if (alive) {
    byte.fetch_or(0x01, std::memory_order_relaxed);
  } else {
    byte.fetch_and(uint8_t(0xFE), std::memory_order_relaxed);
  }
}

void StationMemory::storeWrite(uint8_t source, uint8_t offset, std::span<const uint8_t> bytes) {
  uint8_t* m = map();
  if (!m) return;
  std::size_t area;
  if (source == kUnitStation) {
    area = kAreaSize;
  } else if (source == kPanelStation) {
    area = 2 * kAreaSize;
  } else {
    return;
  }
  // A unit's status is taken as new when its sequence word moves, so that
  // word is stored last, with release order: whoever sees the new number
  // sees the whole status that carries it, never a mix with the one before.
  uint8_t* image = m + area;
  const std::size_t end = std::min<std::size_t>(offset + bytes.size(), kAreaSize);
  auto isSequence = [](std::size_t at) { return at == kStatusSeqOffset || at == kStatusSeqOffset + 1; };
  for (std::size_t at = offset; at < end; ++at)
    if (!isSequence(at)) Store(image + at, bytes[at - offset]);
  for (std::size_t at = kStatusSeqOffset; at <= kStatusSeqOffset + 1; ++at)
    if (at >= offset && at < end) StoreRelease(image + at, bytes[at - offset]);
}

bool StationMemory::readUnitImage(uint8_t offset, std::size_t count, uint8_t* out) const {
  uint8_t* m = map();
  if (!m || offset + count > kAreaSize) return false;
  for (std::size_t i = 0; i < count; ++i) out[i] = Load(m + kAreaSize + offset + i);
  return true;
}

void StationMemory::setList(uint8_t* buffer, uint16_t length) {
  std::lock_guard lock(listMutex_);
  list_ = buffer;
  listLength_ = buffer ? length : 0;
}

// The unit sends a list's chunks one after the other and repeats one only
// when our acknowledgement went astray, so a chunk that is not the next one
// is a repeat, or the tail of a list that the caller gave up on and reset:
// it is acknowledged by the caller but never stored. The final chunk counts
// only after a chunk of the same list: a repeated final chunk of the list
// before, arriving just after the reset, would otherwise complete the new
// list over the old list's bytes.
//
// The check, the store and the new status are one step under the list's
// lock, and so is the caller's reset: a reset never lands between them to be
// overwritten by the status of a chunk of the list it meant to end.
bool StationMemory::takeChunk(uint8_t sequence, std::span<const uint8_t> bytes) {
  std::lock_guard lock(listMutex_);
  const int16_t status = listStatus_.load();
  const bool next = sequence == kFinalChunk ? status >= 1 && status < kFinalChunk : status == sequence;
  if (!next) return false;
  const std::size_t place = sequence == kFinalChunk ? kFinalChunkPlace : kChunkStride * sequence;
  for (std::size_t i = 0; i < bytes.size() && place + i < listLength_; ++i) Store(list_ + place + i, bytes[i]);
  listStatus_.store(sequence == kFinalChunk ? int16_t(kFinalChunk) : int16_t(sequence + 1));
  return true;
}

int16_t StationMemory::listStatus(bool clear) {
  if (!clear) return listStatus_.load();
  std::lock_guard lock(listMutex_);
  return listStatus_.exchange(0);
}

std::optional<StationMemory::UploadPlan> StationMemory::planUpload(uint8_t descriptor, uint8_t chunkSize,
                                                                   uint8_t chunkCount) const {
  if (chunkSize == 0 || chunkCount == 0) return std::nullopt;
  if (!map() || std::size_t(descriptor) + 15 >= kAreaSize) return std::nullopt;
  const std::size_t start = (std::size_t(ownByte(descriptor + 8)) << 8 | ownByte(descriptor + 9)) +
                            (std::size_t(ownByte(descriptor + 14)) << 8 | ownByte(descriptor + 15));
  const uint16_t total = uint16_t(chunkSize * chunkCount);
  std::lock_guard lock(listMutex_);
  if (!list_ || start + total > listLength_) return std::nullopt;
  return UploadPlan{start, chunkSize, total};
}

bool StationMemory::readList(std::size_t from, std::size_t count, uint8_t* out) const {
  std::lock_guard lock(listMutex_);
  if (!list_ || from + count > listLength_) return false;
  for (std::size_t i = 0; i < count; ++i) out[i] = Load(list_ + from + i);
  return true;
}

}  // namespace serialbridge
