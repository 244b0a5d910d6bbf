/*
 * Packs and unpacks numbers with the high byte first, computes checksums and copies byte ranges
 * into and out of a station's map.
 */
#include "simulator/ByteMap.h"

namespace unitsim {

uint16_t GetWord(std::span<const uint8_t> bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

uint32_t GetDword(std::span<const uint8_t> bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  // Widening each byte to 32 bits first keeps the top byte from being shifted into the sign bit of
  // an int.
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
         uint32_t(bytes[at + 3]);
}

void PutWord(std::span<uint8_t> bytes, std::size_t at, uint16_t value) {
  if (at + 2 > bytes.size()) return;
  bytes[at] = uint8_t(value >> 8);
  bytes[at + 1] = uint8_t(value);
}

void PutDword(std::span<uint8_t> bytes, std::size_t at, uint32_t value) {
  if (at + 4 > bytes.size()) return;
  bytes[at] = uint8_t(value >> 24);
  bytes[at + 1] = uint8_t(value >> 16);
  bytes[at + 2] = uint8_t(value >> 8);
  bytes[at + 3] = uint8_t(value);
}

uint8_t ByteSum(std::span<const uint8_t> bytes) {
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  return uint8_t(sum);
}

void SetChecksum(std::span<uint8_t> bytes, std::size_t at) {
  if (at >= bytes.size()) return;
  // The old checksum must not count in the sum. If the other bytes sum to 0x2A, 0xD6 is stored; a
  // sum of 0 gives 0x100, which the cast cuts to 0.
  bytes[at] = 0;
  bytes[at] = uint8_t(0x100 - ByteSum(bytes));
}

bool ByteMap::write(int at, std::span<const uint8_t> data) {
  if (!inside(at, int(data.size()))) return false;
  for (std::size_t i = 0; i < data.size(); ++i) bytes_[std::size_t(at) + i] = data[i];
  return true;
}

bool ByteMap::read(int at, int count, std::vector<uint8_t>& out) const {
  // On failure out keeps its old content; on success it is replaced, not appended to.
  if (count <= 0 || !inside(at, count)) return false;
  out.assign(bytes_.begin() + at, bytes_.begin() + at + count);
  return true;
}

}  // namespace unitsim
