#pragma once
#include <string>
#include <string_view>

// Conversions between the Windows-1252 bytes that project files hold and Unicode text.
// The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 controls of the same value, as Windows does, so every byte string survives a round trip.

std::string Windows1252ToUtf8(std::string_view bytes);

// False (out untouched) for invalid UTF-8 or a character Windows-1252 cannot hold.
bool Utf8ToWindows1252(std::string_view utf8, std::string& out);

// Unicode code point -> Windows-1252 byte; false when the code page has no such character.
bool CodePointToWindows1252(char32_t cp, unsigned char& byte);

// UTF-16 code units -> Windows-1252; characters the code page lacks become '?'.
std::string Utf16ToWindows1252(std::u16string_view units);
