#include "simulator/FirmwareReceiver.h"

#include <cstdio>
#include <span>

namespace unitsim {
namespace {

constexpr std::size_t kPacketSize = 264;
constexpr std::size_t kPacket2 = 0x108;
constexpr std::size_t kPaddingStart = 0x210;
constexpr std::size_t kBlockCheck = 0x27E;

// Returns an empty text when the packet is well formed; counts its data bytes.
std::string CheckPacket(std::span<const uint8_t> packet, const char* name, int& dataBytes) {
  if (ByteSum(packet) != 0) return std::string(name) + ": packet check wrong";
  const uint8_t used = packet[0x104];
  if (used > 1) return std::string(name) + ": packet flag wrong";
  // A packet the block never reached stays all zero, trailer included.
  const bool untouched = used == 0 && packet[0x105] == 0 && packet[0x106] == 0;
  if (!untouched && (packet[0x106] != 1 || packet[0x107] != 0)) return std::string(name) + ": packet trailer wrong";
  if (used == 0) {
    for (int i = 0; i < 0x104; ++i)
      if (packet[std::size_t(i)] != 0) return std::string(name) + ": data in a packet marked empty";
    return {};
  }
  {
    // The data runs up to the last record; trailing zero records cannot be
    // told apart from the padding, so count the used length in 16-byte records.
    int last = -1;
    for (int i = 0; i < 256; ++i)
      if (packet[std::size_t(i)] != 0) last = i;
    dataBytes += last < 0 ? 16 : (last / 16 + 1) * 16;
  }
  return {};
}

}  // namespace

std::string FirmwareReceiver::CheckBlock(const ListImage& block, int& dataBytes) {
  dataBytes = 0;
  if (block[0x27F] != 1) return "block marker wrong";
  unsigned sum = 0;
  for (std::size_t i = 0; i < kPaddingStart; ++i) sum += block[i];
  sum += block[kBlockCheck] + block[0x27F];
  if ((sum & 0xFF) != 0) return "block check wrong";
  for (std::size_t i = kPaddingStart; i < kBlockCheck; ++i)
    if (block[i] != 0) return "block padding not zero";
  std::span<const uint8_t> all(block);
  if (auto e = CheckPacket(all.subspan(0, kPacketSize), "packet 1", dataBytes); !e.empty()) return e;
  if (auto e = CheckPacket(all.subspan(kPacket2, kPacketSize), "packet 2", dataBytes); !e.empty()) return e;
  if (block[0x104] == 0 && block[kPacket2 + 0x104] != 0) return "packet 2 used after an empty packet 1";
  if (dataBytes == 0) return "block holds no data";
  return {};
}

void FirmwareReceiver::begin() {
  if (active_) return;
  active_ = true;
  spoiled_ = false;
  missing_ = false;
  missingAt_.reset();
  lastEnd_.reset();
  holes_.clear();
  blocks_ = 0;
  dataBytes_ = 0;
  lastError_.clear();
  received_.clear();
}

std::string FirmwareReceiver::take(const ListImage& block, bool reported) {
  if (!active_) begin();
  int bytes = 0;
  std::string error = CheckBlock(block, bytes);
  if (!error.empty()) {
    if (!reported) spoiled_ = true;
    lastError_ = "block " + std::to_string(blocks_ + 1) + ": " + error;
    return lastError_;
  }
  ++blocks_;
  dataBytes_ += bytes;
  std::optional<uint32_t> start, end;
  for (const std::size_t packet : {std::size_t(0), kPacket2}) {
    if (block[packet + 0x104] == 0) continue;
    const uint32_t address =
        uint32_t(block[packet + 0x101]) << 16 | uint32_t(block[packet + 0x102]) << 8 | block[packet + 0x103];
    for (uint32_t i = 0; i < 256; ++i) received_[address + i] = block[packet + i];
    if (!start) start = address;
    end = address + 256;
  }
  if (missing_) {
    // A block that starts past the missing one means the station went on
    // without sending it again.
    if (missingAt_ && *start > *missingAt_) holes_.push_back(*missingAt_);
    missing_ = false;
  }
  lastEnd_ = end;
  return {};
}

// A block that never arrived leaves a hole until the station sends it again.
// A station that went on with the next block instead would leave the unit
// with part of its firmware: the end command says so.
void FirmwareReceiver::lost(const std::string& why) {
  if (!missing_) missingAt_ = lastEnd_;
  missing_ = true;
  lastError_ = why;
}

bool FirmwareReceiver::finish() {
  // A hole some later block covered after all is no hole.
  std::erase_if(holes_, [this](uint32_t address) { return received_.count(address) != 0; });
  const bool good = active_ && !spoiled_ && !missing_ && holes_.empty() && blocks_ > 0;
  if (!active_) {
    lastError_ = "no upgrade was started";
  } else if (blocks_ == 0 && lastError_.empty()) {
    lastError_ = "no block arrived";
  } else if (!holes_.empty()) {
    char text[64];
    std::snprintf(text, sizeof text, "the image has no data at 0x%06X", unsigned(holes_.front()));
    lastError_ = text;
  }
  active_ = false;
  if (good) installed_ = std::move(received_);
  received_.clear();
  return good;
}

}  // namespace unitsim
