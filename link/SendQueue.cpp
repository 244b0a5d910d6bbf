// Send queue: fixed slots allocated once, guarded by one lock.
#include "link/SendQueue.h"

namespace serialbridge {

// Holds records oldest first in slots 0 to pending_ - 1, each with its closing "]". Emptying the
// queue raises clears_, by which putBack tells whether the record taken last still belongs here.
SendQueue::SendQueue() {
  for (std::string& slot : slots_) slot.reserve(kSlotSize);
}

bool SendQueue::push(std::string_view record) {
  if (record.size() + 2 > kSlotSize) return false;  // "]" and the terminator must fit
  std::lock_guard lock(mutex_);
  // With 19 pending, the next push drops all 19 and leaves only the new record.
  if (pending_ >= kMaxPending) {
    for (std::string& slot : slots_) slot.clear();
    pending_ = 0;
    ++clears_;
  }
  std::string& slot = slots_[pending_++];
  slot.assign(record);
  slot += ']';
  return true;
}

bool SendQueue::takeFirst(std::string& out) {
  std::lock_guard lock(mutex_);
  if (pending_ == 0) return false;
  out.assign(slots_[0]);
  // Swapping moves the taken slot to the end without copying text.
  for (std::size_t i = 1; i < pending_; ++i) slots_[i - 1].swap(slots_[i]);
  slots_[--pending_].clear();
  clearsAtTake_ = clears_;
  return true;
}

void SendQueue::putBack(std::string_view record) {
  std::lock_guard lock(mutex_);
  // Emptied meanwhile: whoever emptied it meant this record too.
  if (clears_ != clearsAtTake_ || pending_ >= kMaxPending || record.size() + 1 > kSlotSize) return;
  // The free slot at pending_ moves down to the front; no "]" is added, as the record must still
  // carry its own.
  for (std::size_t i = pending_; i > 0; --i) slots_[i].swap(slots_[i - 1]);
  slots_[0].assign(record);
  ++pending_;
}

void SendQueue::clear() {
  std::lock_guard lock(mutex_);
  for (std::string& slot : slots_) slot.clear();
  pending_ = 0;
  ++clears_;
}

std::size_t SendQueue::pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

}  // namespace serialbridge
