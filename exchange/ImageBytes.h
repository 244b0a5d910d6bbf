#pragma once
// Small helpers shared by the program and setup images: word access, the
// float-to-word conversions and the checksum.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "exchange/ByteOrder.h"

namespace zelvane::image {

// Toward zero, as a 16-bit word (two's complement for negative values).
// Values beyond the int range saturate and NaN gives 0, so a corrupt model
// value never reaches an undefined conversion.
inline uint16_t TruncatedWord(float value) {
  if (std::isnan(value)) return 0;
  const double v = value;
  int64_t whole;
  if (v >= 2147483647.0)
    whole = 2147483647;
  else if (v <= -2147483648.0)
    whole = -2147483647 - 1;
  else
    whole = static_cast<int64_t>(v);
  return static_cast<uint16_t>(whole);
}

inline void PutWord(uint8_t* image, int offset, uint16_t value) {
  WriteBigEndian16(image + offset, value);
}
inline uint16_t GetWord(const uint8_t* image, int offset) { return ReadBigEndian16(image + offset); }
inline int16_t GetSignedWord(const uint8_t* image, int offset) {
  return static_cast<int16_t>(ReadBigEndian16(image + offset));
}

// The byte that makes the 8-bit sum of the image zero (computed with the
// checksum position at 0).
inline uint8_t ChecksumFor(const uint8_t* image, std::size_t size, std::size_t checksumOffset) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (i != checksumOffset) sum += image[i];
  return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

inline uint8_t ByteSum(const uint8_t* bytes, std::size_t size) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

// Writes text zero-terminated into [offset, end), cut so that the terminator
// still fits before end.
inline void PutText(uint8_t* image, int offset, int end, const std::string& text) {
  const std::size_t room = static_cast<std::size_t>(end - offset - 1);
  const std::size_t length = text.size() < room ? text.size() : room;
  for (std::size_t i = 0; i < length; ++i) image[offset + i] = static_cast<uint8_t>(text[i]);
  for (int i = offset + static_cast<int>(length); i < end; ++i) image[i] = 0;
}

// Reads a zero-terminated text from [offset, end); a text without terminator
// ends at the field's end.
inline std::string GetText(const uint8_t* image, int offset, int end) {
  std::string text;
  for (int i = offset; i < end && image[i] != 0; ++i) text += static_cast<char>(image[i]);
  return text;
}

}  // namespace zelvane::image
