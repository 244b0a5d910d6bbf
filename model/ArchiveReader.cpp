#include "model/ArchiveReader.h"

#include <cstring>

#include "model/Windows1252.h"

namespace {

constexpr int8_t kObject = -1;
constexpr size_t kMaxClassNameLength = 63;

}  // namespace

const char* ArchiveClassName(ArchiveClass cls) {
  switch (cls) {
    case ArchiveClass::kBead: return "CBead";
    case ArchiveClass::kTrigger: return "CTrigger";
    case ArchiveClass::kChannel: return "CChannel";
    case ArchiveClass::kProgram: return "CProgram";
    case ArchiveClass::kGunComp: return "CGunComp";
    case ArchiveClass::kRunUp: return "CRunUp";
  }
  return "";
}

void CArchiveReader::Need(size_t n) const {
  if (n > Remaining()) throw ArchiveFormatError();
}

uint8_t CArchiveReader::ReadByte() {
  Need(1);
  return static_cast<uint8_t>(m_bytes[m_pos++]);
}

uint16_t CArchiveReader::ReadWord() {
  uint16_t low = ReadByte();
  return static_cast<uint16_t>(low | (ReadByte() << 8));
}

uint32_t CArchiveReader::ReadDword() {
  uint32_t low = ReadWord();
  return low | (static_cast<uint32_t>(ReadWord()) << 16);
}

float CArchiveReader::ReadFloat() {
  uint32_t bits = ReadDword();
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Byte below 0xFF; else a word below 0xFFFF; else a dword. (0xFFFE is handled by ReadText.)
uint32_t CArchiveReader::ReadLength() {
  uint8_t small = ReadByte();
  if (small < 0xFF) return small;
  uint16_t word = ReadWord();
  if (word < 0xFFFF) return word;
  return ReadDword();
}

std::string CArchiveReader::ReadText() {
  uint8_t small = ReadByte();
  if (small < 0xFF) {
    Need(small);
    std::string text(m_bytes.substr(m_pos, small));
    m_pos += small;
    return text;
  }
  uint16_t word = ReadWord();
  bool wide = word == 0xFFFE;
  uint32_t length = wide ? ReadLength() : word < 0xFFFF ? word : ReadDword();
  if (!wide) {
    Need(length);
    std::string text(m_bytes.substr(m_pos, length));
    m_pos += length;
    return text;
  }
  if (length > Remaining() / 2) throw ArchiveFormatError();
  std::u16string units(length, u'\0');
  for (auto& unit : units) unit = static_cast<char16_t>(ReadWord());
  return Utf16ToWindows1252(units);
}

uint32_t CArchiveReader::ReadCount(uint32_t maxCount) {
  uint32_t count = ReadWord();
  if (count == 0xFFFF) count = ReadDword();
  if (count > maxCount || count > Remaining() / 2) throw ArchiveFormatError();
  return count;
}

ArchiveClass CArchiveReader::ReadClassDefinition() {
  uint16_t schema = ReadWord();
  uint16_t nameLength = ReadWord();
  if (nameLength > kMaxClassNameLength) throw ArchiveFormatError();
  Need(nameLength);
  std::string_view name = m_bytes.substr(m_pos, nameLength);
  m_pos += nameLength;
  for (auto cls : {ArchiveClass::kBead, ArchiveClass::kTrigger, ArchiveClass::kChannel,
                   ArchiveClass::kProgram, ArchiveClass::kGunComp, ArchiveClass::kRunUp}) {
    if (name == ArchiveClassName(cls)) {
      if (schema != kArchiveSchema) throw ArchiveFormatError();
      return cls;
    }
  }
  throw ArchiveFormatError();
}

void CArchiveReader::ReadNewObject(ArchiveClass expected) {
  uint16_t tag = ReadWord();
  int8_t cls = kObject;
  if (tag == 0xFFFF) {
    cls = static_cast<int8_t>(ReadClassDefinition());
    m_index.push_back(cls);
  } else if (tag & 0x8000 || tag == 0x7FFF) {
    uint32_t classIndex = tag & 0x7FFF;
    if (tag == 0x7FFF) {
      uint32_t big = ReadDword();
      // Without the top bit a big tag refers back to an object already read: never valid
      // for a list element, whose record has exactly one owner.
      if (!(big & 0x80000000u)) throw ArchiveFormatError();
      classIndex = big & 0x7FFFFFFFu;
    }
    if (classIndex >= m_index.size() || m_index[classIndex] == kObject)
      throw ArchiveFormatError();
    cls = m_index[classIndex];
  } else {
    // 0x0000 (no object) or a back reference: neither may stand in a list.
    throw ArchiveFormatError();
  }
  if (cls != static_cast<int8_t>(expected)) throw ArchiveFormatError();
  m_index.push_back(kObject);
}
