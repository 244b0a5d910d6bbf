#pragma once
// Cuts a checked firmware file into the 640-byte blocks the unit fetches as lists:
// two packets of up to 16 records each, with address, flags and checks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvane {

inline constexpr std::size_t kUpgradeBlockSize = 640;
inline constexpr std::size_t kUpgradePacketSize = 264;
inline constexpr std::size_t kUpgradePacket2Offset = 0x108;
using UpgradeBlock = std::array<uint8_t, kUpgradeBlockSize>;

// Builds the next block from `file` starting at `sent` (index of the first
// character of the next record) into `block`, and advances `sent` past the
// records taken (to file size + 1 once the data has ended). Returns true when the
// file data is exhausted and nothing remains to send; `block` is then all zero.
bool FillUpgradeBlock(const std::vector<uint8_t>& file, int& sent, UpgradeBlock& block);

// Two's complement of the byte sum of [begin, end).
uint8_t NegatedByteSum(const uint8_t* begin, const uint8_t* end);

}  // namespace zelvane
