#include "operation/UpgradeBlock.h"

#include <algorithm>

namespace zelvane {
namespace {

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

uint8_t HexByteAt(const std::vector<uint8_t>& file, std::size_t pos) {
  return static_cast<uint8_t>(HexDigit(file[pos]) * 16 + HexDigit(file[pos + 1]));
}

enum class PacketEnd { Full, FileEnd, DataEnd };

// Fills one packet with up to 16 records; `sent` is advanced as the records are
// taken. Every read stays inside the file: a record cut short ends the data.
PacketEnd FillPacket(const std::vector<uint8_t>& file, int& sent, uint8_t* packet,
                     int& records) {
  const auto total = static_cast<long>(file.size());
  records = 0;
  while (records < 16) {
    ++sent;  // the record's type character
    if (sent >= total) return PacketEnd::FileEnd;
    const auto type = static_cast<std::size_t>(sent);
    if (file[type] != '2' || type + 45 > file.size()) {
      sent = static_cast<int>(total + 1);
      return PacketEnd::DataEnd;
    }
    if (file[type + 1] != '1' || file[type + 2] != '4') return PacketEnd::FileEnd;
    if (records == 0) {
      packet[0x100] = 0;
      for (int i = 0; i < 3; ++i) packet[0x101 + i] = HexByteAt(file, type + 3 + 2 * i);
    }
    for (int i = 0; i < 16; ++i)
      packet[16 * records + i] = HexByteAt(file, type + 9 + 2 * i);
    packet[0x104] = 1;
    ++records;
    sent += 45;  // past data, checksum and line end: the next record's first character
  }
  return PacketEnd::Full;
}

void ClosePacket(uint8_t* packet) {
  packet[0x106] = 1;
  packet[0x107] = 0;
  packet[0x105] = 0;
  packet[0x105] = NegatedByteSum(packet, packet + kUpgradePacketSize);
}

void CloseBlock(UpgradeBlock& block) {
  block[0x27F] = 1;
  unsigned sum = 1;
  for (std::size_t i = 0; i < 2 * kUpgradePacketSize; ++i) sum += block[i];
  block[0x27E] = static_cast<uint8_t>(-sum);
}

}  // namespace

uint8_t NegatedByteSum(const uint8_t* begin, const uint8_t* end) {
  unsigned sum = 0;
  for (const uint8_t* p = begin; p != end; ++p) sum += *p;
  return static_cast<uint8_t>(-sum);
}

bool FillUpgradeBlock(const std::vector<uint8_t>& file, int& sent, UpgradeBlock& block) {
  block.fill(0);
  uint8_t* packet1 = block.data();
  uint8_t* packet2 = block.data() + kUpgradePacket2Offset;
  int records1 = 0;
  PacketEnd end1 = FillPacket(file, sent, packet1, records1);
  if (records1 == 0) {
    // Nothing left: not even an empty block goes to the unit (a file that ends
    // exactly at a block boundary would otherwise send one).
    block.fill(0);
    sent = static_cast<int>(file.size() + 1);
    return true;
  }
  ClosePacket(packet1);
  if (end1 != PacketEnd::DataEnd) {
    int records2 = 0;
    FillPacket(file, sent, packet2, records2);
  }
  // A packet without records still carries its trailer and check, whichever
  // way the data ended, so the unit reads every block the same way.
  ClosePacket(packet2);
  CloseBlock(block);
  return false;
}

}  // namespace zelvane
