/*
 * Converts between Windows-1252 bytes and Unicode text through one 32-entry table for the bytes
 * 0x80 to 0x9F; other bytes equal their code points. Decoding indexes the table and writes UTF-8,
 * encoding searches the same table backwards, so the two directions agree. Conversion from UTF-8
 * is strict and fails as a whole, while conversion from UTF-16 puts '?' for what does not fit and
 * cannot fail.
 */
#include "model/Windows1252.h"

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form needed, because the table and Latin-1 stay below 0x10000. For
// example 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at pos; false for anything malformed or overlong.
bool DecodeUtf8(std::string_view s, size_t& pos, char32_t& cp) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
            : (lead & 0xF8) == 0xF0 ? 3 : -1;
  // The caller keeps pos below s.size(), so the subtraction cannot wrap. A sequence cut off by the
  // end of the text fails here, before its missing bytes are read.
  if (extra < 0 || s.size() - pos <= static_cast<size_t>(extra)) return false;
  static constexpr unsigned char kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
  char32_t value = lead & kLeadMask[extra];
  for (int i = 1; i <= extra; ++i) {
    unsigned char next = byte(pos + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum for each length rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
  // Surrogates and values above 0x10FFFF are not valid in UTF-8 either.
  if (value < kMinimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return false;
  pos += static_cast<size_t>(extra) + 1;
  cp = value;
  return true;
}

}  // namespace

bool CodePointToWindows1252(char32_t cp, unsigned char& byte) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    byte = static_cast<unsigned char>(cp);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == cp) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t(b));
  }
  return out;
}

bool Utf8ToWindows1252(std::string_view utf8, std::string& out) {
  std::string result;
  result.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    unsigned char byte = 0;
    if (!DecodeUtf8(utf8, pos, cp) || !CodePointToWindows1252(cp, byte)) return false;
    result += static_cast<char>(byte);
  }
  // Assigned only after the last character has converted, so a failure midway leaves out as it
  // was.
  out = std::move(result);
  return true;
}

std::string Utf16ToWindows1252(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t unit = units[i];
    // A surrogate pair is one character outside the code page: one '?'.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF)
      ++i;
    unsigned char byte = 0;
    // For a skipped pair, unit still holds the high surrogate, which has no byte, so the pair
    // gives one '?'. A lone surrogate ends the same way.
    out += CodePointToWindows1252(unit, byte) ? static_cast<char>(byte) : '?';
  }
  return out;
}
