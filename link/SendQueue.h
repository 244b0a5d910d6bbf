#pragma once
// The caller's records waiting to go out, one per frame the link answers.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace serialbridge {

class SendQueue {
 public:
  static constexpr std::size_t kSlots = 20;
  static constexpr std::size_t kSlotSize = 1024;   // characters, terminator included
  static constexpr std::size_t kMaxPending = 19;   // one more empties the queue first

  SendQueue();
  // Queues a completed record; "]" is appended. False when it does not fit a slot.
  bool push(std::string_view record);
  // Moves the first pending record (ending in "]") into `out`.
  bool takeFirst(std::string& out);
  // Puts the record last taken back in front, for a write that failed (the
  // device away for a moment): unless the queue was emptied since it was
  // taken, or has no free slot left.
  void putBack(std::string_view record);
  void clear();
  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::array<std::string, kSlots> slots_;
  std::size_t pending_ = 0;
  // Times the queue was emptied, and that count when the last record was taken.
  uint64_t clears_ = 0;
  uint64_t clearsAtTake_ = 0;
};

}  // namespace serialbridge
