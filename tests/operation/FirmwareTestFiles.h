#pragma once
// Builds firmware file texts for tests: S2 data records with correct checksums.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zelvane::testing {

// One S2 record of 16 bytes at `address`; data byte i is `seed + i`.
inline std::string S2Record(uint32_t address, uint8_t seed) {
  unsigned sum = 0x14 + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
  char buf[64];
  std::snprintf(buf, sizeof buf, "S214%06X", address & 0xFFFFFF);
  std::string rec = buf;
  for (int i = 0; i < 16; ++i) {
    uint8_t b = static_cast<uint8_t>(seed + i);
    sum += b;
    std::snprintf(buf, sizeof buf, "%02X", b);
    rec += buf;
  }
  std::snprintf(buf, sizeof buf, "%02X\r\n", static_cast<unsigned>(~sum & 0xFF));
  return rec + buf;
}

inline const char* kEndRecord = "S804000000FB\r\n";

// `records` contiguous records from `base`, optionally closed by an end record.
inline std::string FirmwareText(int records, bool endRecord = true, uint32_t base = 0x400000) {
  std::string text;
  for (int i = 0; i < records; ++i)
    text += S2Record(base + 16u * i, static_cast<uint8_t>(i * 7));
  if (endRecord) text += kEndRecord;
  return text;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace zelvane::testing
