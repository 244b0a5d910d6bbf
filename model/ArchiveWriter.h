#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// CArchiveWriter: produces the little-endian archive byte stream of project and side files:
// primitives, length-prefixed texts, counts and the tags that introduce list elements.
class CArchiveWriter {
 public:
  void WriteByte(uint8_t value) { m_bytes += static_cast<char>(value); }
  void WriteWord(uint16_t value);
  void WriteLong(int32_t value) { WriteDword(static_cast<uint32_t>(value)); }
  void WriteDword(uint32_t value);
  void WriteFloat(float value);
  void WriteText(std::string_view text);  // bytes as they stand (Windows-1252)
  void WriteCount(uint32_t count);
  // Tag of a new object of the named class: a new-class tag the first time the class
  // occurs, a class tag after that. The object then takes the next index.
  void WriteNewObject(const char* className, uint16_t schema);

  const std::string& Bytes() const { return m_bytes; }
  std::string Take() { return std::move(m_bytes); }

 private:
  std::string m_bytes;
  uint32_t m_nNextIndex = 1;  // classes and objects share one running number
  std::map<std::string, uint32_t, std::less<>> m_classIndex;
};
