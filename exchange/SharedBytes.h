#pragma once
// Byte access to memory that the link thread reads or writes at the same time
// (the station map and the list buffer). Relaxed atomic byte loads and stores
// keep the shared-memory design free of data races.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zelvane {

inline uint8_t LoadShared(const uint8_t* p) {
  return std::atomic_ref<uint8_t>(*const_cast<uint8_t*>(p)).load(std::memory_order_relaxed);
}

// For a byte the link stores last, with release order, to publish what it
// stored before (a unit's status sequence word).
inline uint8_t LoadSharedAcquire(const uint8_t* p) {
  return std::atomic_ref<uint8_t>(*const_cast<uint8_t*>(p)).load(std::memory_order_acquire);
}

inline void StoreShared(uint8_t* p, uint8_t value) {
  std::atomic_ref<uint8_t>(*p).store(value, std::memory_order_relaxed);
}

inline void LoadSharedBytes(const uint8_t* shared, std::size_t count, uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = LoadShared(shared + i);
}

inline void StoreSharedBytes(uint8_t* shared, std::size_t count, const uint8_t* in) {
  for (std::size_t i = 0; i < count; ++i) StoreShared(shared + i, in[i]);
}

inline void FillShared(uint8_t* shared, std::size_t count, uint8_t value) {
  for (std::size_t i = 0; i < count; ++i) StoreShared(shared + i, value);
}

}  // namespace zelvane
