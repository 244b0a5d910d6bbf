#include "model/ArchiveWriter.h"

#include <cstring>

void CArchiveWriter::WriteWord(uint16_t value) {
  WriteByte(static_cast<uint8_t>(value));
  WriteByte(static_cast<uint8_t>(value >> 8));
}

void CArchiveWriter::WriteDword(uint32_t value) {
  WriteWord(static_cast<uint16_t>(value));
  WriteWord(static_cast<uint16_t>(value >> 16));
}

void CArchiveWriter::WriteFloat(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  WriteDword(bits);
}

void CArchiveWriter::WriteText(std::string_view text) {
  size_t n = text.size();
  if (n < 0xFF) {
    WriteByte(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteByte(0xFF);
    WriteWord(static_cast<uint16_t>(n));
  } else {
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDword(static_cast<uint32_t>(n));
  }
  m_bytes.append(text);
}

void CArchiveWriter::WriteCount(uint32_t count) {
  if (count < 0xFFFF) {
    WriteWord(static_cast<uint16_t>(count));
  } else {
    WriteWord(0xFFFF);
    WriteDword(count);
  }
}

void CArchiveWriter::WriteNewObject(const char* className, uint16_t schema) {
  auto found = m_classIndex.find(std::string_view(className));
  if (found == m_classIndex.end()) {
    size_t length = std::strlen(className);
    WriteWord(0xFFFF);
    WriteWord(schema);
    WriteWord(static_cast<uint16_t>(length));
    m_bytes.append(className, length);
    m_classIndex.emplace(className, m_nNextIndex++);
  } else if (found->second < 0x7FFF) {
    WriteWord(static_cast<uint16_t>(0x8000 + found->second));
  } else {
    WriteWord(0x7FFF);
    WriteDword(0x80000000u + found->second);
  }
  ++m_nNextIndex;
}
