#pragma once
// A station's 256-byte map and the big-endian accessors every image on the
// line uses. All access is bounds-checked: offsets come from line records.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace unitsim {

inline constexpr std::size_t kListSize = 640;
using ListImage = std::array<uint8_t, kListSize>;

// Big-endian fields inside any byte buffer; out-of-range access reads 0 and
// writes nothing.
uint16_t GetWord(std::span<const uint8_t> bytes, std::size_t at);
uint32_t GetDword(std::span<const uint8_t> bytes, std::size_t at);
void PutWord(std::span<uint8_t> bytes, std::size_t at, uint16_t value);
void PutDword(std::span<uint8_t> bytes, std::size_t at, uint32_t value);
// 8-bit sum of the bytes.
uint8_t ByteSum(std::span<const uint8_t> bytes);
// Sets bytes[at] so that the 8-bit sum of all bytes is 0.
void SetChecksum(std::span<uint8_t> bytes, std::size_t at);

class ByteMap {
 public:
  static constexpr int kSize = 256;

  uint8_t get(int at) const { return inside(at, 1) ? bytes_[std::size_t(at)] : 0; }
  void set(int at, uint8_t value) {
    if (inside(at, 1)) bytes_[std::size_t(at)] = value;
  }
  uint16_t word(int at) const { return GetWord(bytes_, std::size_t(at)); }
  void setWord(int at, uint16_t value) { PutWord(bytes_, std::size_t(at), value); }
  uint32_t dword(int at) const { return GetDword(bytes_, std::size_t(at)); }
  void setDword(int at, uint32_t value) { PutDword(bytes_, std::size_t(at), value); }

  // False (and nothing written) when the bytes would pass the end of the map.
  bool write(int at, std::span<const uint8_t> data);
  // False when the range passes the end of the map or is empty.
  bool read(int at, int count, std::vector<uint8_t>& out) const;

  std::span<const uint8_t> bytes() const { return bytes_; }
  std::span<uint8_t> bytes() { return bytes_; }

  static bool inside(int at, int count) { return at >= 0 && count >= 0 && at + count <= kSize; }

 private:
  std::array<uint8_t, kSize> bytes_{};
};

}  // namespace unitsim
