/*
 * Keeps the state of one list transfer in each direction and builds its records, but sends nothing
 * itself. An upload offers its current chunk until the caller passes in the matching
 * acknowledgement, then moves on. A download builds the request, stores the chunks handed to it,
 * and is judged by whole() at the end. After a missing answer the caller asks retry() whether to
 * go on.
 */
#include "simulator/ListTransfer.h"

#include <span>

namespace unitsim {

using namespace serialbridge;

namespace {
// Counts tries in a row without progress, since progress resets it: the thirteenth retry() gives
// up.
constexpr int kMaxRetries = 12;
}

bool ListUpload::start(uint8_t self, uint8_t requester, uint8_t offset, const ListImage& list,
                       uint8_t chunkSize, uint8_t chunkCount) {
  const uint32_t total = uint32_t(chunkSize) * chunkCount;
  if (total == 0) return false;
  active_ = true;
  self_ = self;
  requester_ = requester;
  offset_ = offset;
  list_ = list;
  chunkSize_ = chunkSize;
  remaining_ = total;
  position_ = 0;
  // A request for a single chunk (16 x 1) starts with the final number at once; 16 x 40 starts at
  // 0.
  sequence_ = remaining_ == chunkSize_ ? kFinalChunk : 0;
  retries_ = 0;
  acknowledged_ = 0;
  return true;
}

std::string ListUpload::chunkRecord() const {
  // A request for more than the list holds gets zeros beyond its end.
  std::array<uint8_t, 255> data{};
  for (uint32_t i = 0; i < chunkSize_; ++i) {
    const uint32_t at = position_ + i;
    data[i] = at < list_.size() ? list_[at] : 0;
  }
  return MakeRecord(requester_, self_, offset_, sequence_, RecordType::ListChunk,
                    std::span<const uint8_t>(data.data(), chunkSize_));
}

bool ListUpload::acknowledge(uint8_t sequence) {
  // A late acknowledgement of an earlier chunk has another number and must not move the position.
  if (!active_ || sequence != sequence_) return false;
  ++acknowledged_;
  retries_ = 0;
  if (sequence_ == kFinalChunk || remaining_ <= chunkSize_) {
    active_ = false;
    return true;
  }
  remaining_ -= chunkSize_;
  position_ += chunkSize_;
  // With 32 bytes remaining and chunks of 16, 16 are left now, so the next chunk is the final one.
  sequence_ = remaining_ == chunkSize_ ? kFinalChunk : uint8_t(sequence_ + 1);
  return true;
}

bool ListUpload::retry() {
  if (++retries_ > kMaxRetries) {
    active_ = false;
    return false;
  }
  return true;
}

// The fresh object also empties lastAck_, so started() stays false and the request is repeated
// until a chunk comes.
void ListDownload::start(uint8_t self, uint8_t from, uint8_t descriptorOffset, int purpose) {
  *this = ListDownload{};
  active_ = true;
  self_ = self;
  from_ = from;
  offset_ = descriptorOffset;
  purpose_ = purpose;
}

std::string ListDownload::requestRecord() const {
  const uint8_t data[2] = {kChunkSize, kChunkCount};
  return MakeRecord(from_, self_, offset_, 0, RecordType::ListRequest, data);
}

std::string ListDownload::take(const Record& chunk) {
  const uint8_t seq = chunk.sequence;
  // Set before the checks, so a damaged chunk is acknowledged too; whole() reports the damage
  // later.
  lastAck_ = MakeChunkAck(chunk.source, self_, seq);
  retries_ = 0;
  if (chunk.length != kChunkSize) {
    damaged_ = true;
    damage_ = "chunk " + std::to_string(seq) + " holds " + std::to_string(chunk.length) + " bytes";
    return lastAck_;
  }
  if (seq == kFinalChunk) {
    const std::size_t at = kListSize - kChunkSize;
    for (std::size_t i = 0; i < kChunkSize; ++i) list_[at + i] = chunk.data[i];
    gotFinal_ = true;
  } else if (seq < kChunkCount - 1) {
    if (!received_.test(seq)) {
      for (std::size_t i = 0; i < kChunkSize; ++i) list_[std::size_t(seq) * kChunkSize + i] = chunk.data[i];
      received_.set(seq);
    }
  } else {
    damaged_ = true;
    damage_ = "chunk number " + std::to_string(seq) + " beyond the list";
  }
  return lastAck_;
}

bool ListDownload::whole(std::string& why) const {
  if (damaged_) {
    why = damage_;
    return false;
  }
  if (!gotFinal_) {
    why = "the last chunk never came";
    return false;
  }
  // Covers chunks 0 to 38; the fortieth is tracked by gotFinal_ and has no bit set.
  for (std::size_t n = 0; n + 1 < kChunkCount; ++n) {
    if (!received_.test(n)) {
      why = "chunk " + std::to_string(n) + " missing";
      return false;
    }
  }
  return true;
}

bool ListDownload::retry() {
  if (++retries_ > kMaxRetries) {
    active_ = false;
    return false;
  }
  return true;
}

}  // namespace unitsim
