#pragma once
// The caller's memory the link shares: the station map (own area and the
// images of stations 0x10 and 0x2F), the list buffer and the download status.
// Every byte goes through a relaxed atomic access, and every offset that
// comes from the line is checked before it touches memory.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

namespace serialbridge {

class StationMemory {
 public:
  static constexpr std::size_t kAreaSize = 256;
  static constexpr std::size_t kMapSize = 3 * kAreaSize;
  static constexpr std::size_t kFinalChunkPlace = 0x270;  // the last chunk always lands here
  static constexpr std::size_t kChunkStride = 16;
  static constexpr uint8_t kPollAnswerByte = 0xF8;
  static constexpr uint8_t kLinkAliveByte = 0xFF;
  // A unit's status sequence word in its image (the status starts at 0x30).
  static constexpr std::size_t kStatusSeqOffset = 0x32;

  void setMap(uint8_t* map) { map_.store(map, std::memory_order_release); }
  uint8_t* map() const { return map_.load(std::memory_order_acquire); }

  // Own area byte (0 without a map).
  uint8_t ownByte(uint8_t offset) const;
  // Bit 0 of own byte 0xFF; the other bits are the caller's.
  void setLinkAlive(bool alive);
  // A data write from `source`: only stations 0x10 and 0x2F have an area,
  // and only the bytes that fall inside it are stored; the status sequence
  // word last, so that a reader who sees it move sees the whole status.
  void storeWrite(uint8_t source, uint8_t offset, std::span<const uint8_t> bytes);
  // `count` bytes of station 0x10's image from `offset`; false when they do
  // not all lie inside the area, or there is no map.
  bool readUnitImage(uint8_t offset, std::size_t count, uint8_t* out) const;

  void setList(uint8_t* buffer, uint16_t length);
  // Download of chunk `sequence`: stored (bytes inside the list length only)
  // when it is the next chunk of the list, or the final chunk after at least
  // one other; true then.
  bool takeChunk(uint8_t sequence, std::span<const uint8_t> bytes);
  int16_t listStatus(bool clear);

  // Where an upload requested with a descriptor at own offset `descriptor` reads from.
  struct UploadPlan {
    std::size_t start;
    uint8_t chunkSize;
    uint16_t total;
  };
  // Empty when the request asks for nothing, the descriptor does not lie in
  // the own area, there is no list, or start + size passes the list length.
  std::optional<UploadPlan> planUpload(uint8_t descriptor, uint8_t chunkSize, uint8_t chunkCount) const;
  // `count` list bytes from `from`; false when they are not all inside the list.
  bool readList(std::size_t from, std::size_t count, uint8_t* out) const;

 private:
  std::atomic<uint8_t*> map_{nullptr};
  // The buffer and its length change together; a chunk's check, store and
  // new status, and the caller's reset of that status, happen under it.
  mutable std::mutex listMutex_;
  uint8_t* list_ = nullptr;
  uint16_t listLength_ = 0;
  std::atomic<int16_t> listStatus_{0};
};

}  // namespace serialbridge
