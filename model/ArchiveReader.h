#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thrown inside the readers for any format fault; the load functions turn it into
// "Unexpected file format." and never let it reach their callers.
class ArchiveFormatError : public std::runtime_error {
 public:
  ArchiveFormatError() : std::runtime_error("Unexpected file format.") {}
};

// The record classes a stream may name; their archive names are in ArchiveClassName.
enum class ArchiveClass : int8_t { kBead, kTrigger, kChannel, kProgram, kGunComp, kRunUp };
const char* ArchiveClassName(ArchiveClass cls);
constexpr uint16_t kArchiveSchema = 100;

// CArchiveReader: strict reader of the archive byte stream. Every read is bounds-checked,
// every length and count is weighed against the bytes left before anything is allocated,
// and any fault throws ArchiveFormatError.
class CArchiveReader {
 public:
  explicit CArchiveReader(std::string_view bytes) : m_bytes(bytes) {}

  uint8_t ReadByte();
  uint16_t ReadWord();
  int32_t ReadLong() { return static_cast<int32_t>(ReadDword()); }
  uint32_t ReadDword();
  float ReadFloat();
  std::string ReadText();  // UTF-16 texts come back converted to Windows-1252
  // A list count, refused above maxCount or when the bytes left cannot hold that many tags.
  uint32_t ReadCount(uint32_t maxCount);
  // The tag of a list element: must introduce a new object of the expected class.
  void ReadNewObject(ArchiveClass expected);

  size_t Remaining() const { return m_bytes.size() - m_pos; }

 private:
  void Need(size_t n) const;
  uint32_t ReadLength();
  ArchiveClass ReadClassDefinition();

  std::string_view m_bytes;
  size_t m_pos = 0;
  // What each handed-out index names: a class, or -1 for an object. Index 0 is unused.
  std::vector<int8_t> m_index{-1};
};
