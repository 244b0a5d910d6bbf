#pragma once
// The two halves of a list transfer as the unit plays them: sending a list
// in numbered chunks to a station that asked for it, and fetching one from
// a station chunk by chunk. Chunks are numbered 00, 01, ... and the last is
// always FF.

#include <bitset>
#include <cstdint>
#include <string>

#include "link/codec/RecordCodec.h"
#include "simulator/ByteMap.h"

namespace unitsim {

class ListUpload {
 public:
  // False (nothing started) when the request asks for no bytes.
  bool start(uint8_t self, uint8_t requester, uint8_t offset, const ListImage& list, uint8_t chunkSize,
             uint8_t chunkCount);
  bool active() const { return active_; }
  // The record of the chunk to send now.
  std::string chunkRecord() const;
  uint8_t sequence() const { return sequence_; }
  uint8_t requester() const { return requester_; }
  uint8_t self() const { return self_; }
  // An acknowledgement arrived; true when it was the awaited one.
  bool acknowledge(uint8_t sequence);
  // One more try of the same chunk; false when it is time to give up.
  bool retry();
  void abandon() { active_ = false; }
  int chunksAcknowledged() const { return acknowledged_; }

 private:
  bool active_ = false;
  uint8_t self_ = 0, requester_ = 0, offset_ = 0;
  ListImage list_{};
  uint8_t chunkSize_ = 0;
  uint32_t remaining_ = 0;  // bytes still to send, this chunk included
  uint32_t position_ = 0;   // list offset of this chunk
  uint8_t sequence_ = 0;
  int retries_ = 0;
  int acknowledged_ = 0;
};

class ListDownload {
 public:
  static constexpr uint8_t kChunkSize = 0x10;
  static constexpr uint8_t kChunkCount = 0x28;  // 40 chunks of 16 bytes: 640

  void start(uint8_t self, uint8_t from, uint8_t descriptorOffset, int purpose);
  bool active() const { return active_; }
  int purpose() const { return purpose_; }
  uint8_t from() const { return from_; }
  uint8_t self() const { return self_; }
  std::string requestRecord() const;

  // Takes a chunk addressed to us and returns the acknowledgement record to
  // send (a repeated chunk is acknowledged again and not stored twice).
  std::string take(const serialbridge::Record& chunk);
  bool gotFinal() const { return gotFinal_; }
  // Whole when every chunk up to the last arrived undamaged.
  bool whole(std::string& why) const;
  const ListImage& list() const { return list_; }
  const std::string& lastAck() const { return lastAck_; }
  bool started() const { return !lastAck_.empty(); }
  // One more try after a missing or wrong answer; false when to give up.
  bool retry();
  void finish() { active_ = false; }

 private:
  bool active_ = false;
  uint8_t self_ = 0, from_ = 0, offset_ = 0;
  int purpose_ = 0;
  ListImage list_{};
  std::bitset<kChunkCount> received_;
  bool gotFinal_ = false;
  bool damaged_ = false;
  std::string damage_;
  std::string lastAck_;
  int retries_ = 0;
};

}  // namespace unitsim
