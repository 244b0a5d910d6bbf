/*
 * Finds a firmware file, reads it whole and walks its S-records from start to end, stopping at the
 * first problem and reporting its position and reason. ReadFirmwareFile() returns content only
 * after CheckFirmwareText() has accepted it, so a caller never receives a partly valid file.
 * LocateDataFile() supplies the path and can take its first folder from ProgramDirectory().
 */
#include "operation/FirmwareFile.h"

#include <fstream>
#include <system_error>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace zelvane {
namespace {

// A firmware image for a 24-bit address space fits in well under this; a larger
// file is not one of ours and is not read into memory.
constexpr std::uintmax_t kMaxFirmwareFileSize = 64u * 1024u * 1024u;

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `count` bytes written as hex digit pairs at `pos`; false on a non-digit.
bool ReadHexBytes(const std::vector<uint8_t>& text, std::size_t pos, std::size_t count,
                  std::vector<uint8_t>& out) {
  // After a failure `out` may hold the bytes decoded so far, so callers use it only when the
  // result is true.
  out.clear();
  if (pos + 2 * count > text.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    int hi = HexDigit(text[pos + 2 * i]);
    int lo = HexDigit(text[pos + 2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// S-record checksum: the byte sum of count, address, data and checksum is 0xFF.
bool ChecksumValid(const std::vector<uint8_t>& bytes) {
  // The end record "S9030000FC" sums to 03 + 00 + 00 + FC = FF and passes.
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  return (sum & 0xFFu) == 0xFFu;
}

FirmwareFileProblem Problem(std::size_t offset, std::string reason) {
  return FirmwareFileProblem{offset, std::move(reason)};
}

// An end record: "S7", "S8" or "S9", a count, that many bytes, valid checksum.
std::optional<FirmwareFileProblem> CheckEndRecord(const std::vector<uint8_t>& text,
                                                  std::size_t pos) {
  if (pos + 4 > text.size() || text[pos] != 'S')
    return Problem(pos, "record does not start with S");
  uint8_t type = text[pos + 1];
  if (type != '7' && type != '8' && type != '9')
    return Problem(pos, "record type is neither a data record (S2) nor an end record");
  std::vector<uint8_t> count;
  // Three is the least possible count: a two-byte address, as in S9, plus the checksum.
  if (!ReadHexBytes(text, pos + 2, 1, count) || count[0] < 3)
    return Problem(pos, "end record has a bad byte count");
  std::vector<uint8_t> body;
  // Starts at the count again, since the checksum covers the count byte too.
  if (!ReadHexBytes(text, pos + 2, 1u + count[0], body))
    return Problem(pos, "end record is cut short or holds a non-hexadecimal digit");
  if (!ChecksumValid(body)) return Problem(pos, "end record checksum is wrong");
  return std::nullopt;
}

}  // namespace

// `dataRecords` is written only on success; after a problem the caller's value is unchanged.
std::optional<FirmwareFileProblem> CheckFirmwareText(const std::vector<uint8_t>& text,
                                                     std::size_t* dataRecords) {
  std::size_t records = 0;
  std::size_t pos = 0;
  uint32_t packetNextAddress = 0;
  std::vector<uint8_t> body;
  while (pos < text.size()) {
    // Any second character other than '2' ends the data, and so does a single leftover character.
    // An S0 header therefore lands in CheckEndRecord() and is refused there.
    if (text.size() - pos < 2 || text[pos + 1] != '2') {
      // The block builder ends the data here; it must be a proper end record.
      if (auto p = CheckEndRecord(text, pos)) return p;
      break;
    }
    if (text[pos] != 'S') return Problem(pos, "record does not start with S");
    // From here on a full 46 characters are known to exist, so the fixed positions up to 45 need
    // no further checks.
    if (text.size() - pos < kFirmwareRecordLength)
      return Problem(pos, "data record is cut short");
    if (text[pos + 2] != '1' || text[pos + 3] != '4')
      return Problem(pos, "data record byte count is not 14");
    // Count, address, data and checksum make 21 bytes, or 42 digits from position 2 to 43, which
    // puts the line end at 44 and 45. The count field says hexadecimal 14, decimal 20, because it
    // leaves itself out.
    if (!ReadHexBytes(text, pos + 2, 1 + 3 + kFirmwareRecordDataBytes + 1, body))
      return Problem(pos, "data record holds a non-hexadecimal digit");
    if (!ChecksumValid(body)) return Problem(pos, "data record checksum is wrong");
    if (text[pos + 44] != '\r' || text[pos + 45] != '\n')
      return Problem(pos, "data record does not end with a line end");
    uint32_t address = (uint32_t(body[1]) << 16) | (uint32_t(body[2]) << 8) | body[3];
    // Records 0, 16, 32 and so on open a packet and may start at any address. Within a packet, a
    // record at 0x001000 must be followed by one at 0x001010.
    if (records % 16 != 0 && address != packetNextAddress)
      return Problem(pos, "data record address leaves a gap inside a 16-record packet");
    packetNextAddress = address + kFirmwareRecordDataBytes;
    ++records;
    pos += kFirmwareRecordLength;
  }
  if (records == 0) return Problem(0, "no data record");
  if (dataRecords) *dataRecords = records;
  return std::nullopt;
}

std::optional<FirmwareFile> ReadFirmwareFile(const std::filesystem::path& path,
                                             FirmwareFileProblem* problem) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // A failed size query and a failed open are both reported as "missing".
  if (ec || !in) {
    if (problem) *problem = Problem(0, "missing");
    return std::nullopt;
  }
  // Tested before the buffer is sized, so an oversized file costs no memory.
  if (size > kMaxFirmwareFileSize) {
    if (problem) *problem = Problem(0, "file is too large for a firmware file");
    return std::nullopt;
  }
  FirmwareFile file;
  file.text.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(file.text.data()), static_cast<std::streamsize>(size));
  // Catches a read that ends early, for instance because the file shrank after its size was taken.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    if (problem) *problem = Problem(0, "file could not be read whole");
    return std::nullopt;
  }
  if (auto p = CheckFirmwareText(file.text, &file.dataRecords)) {
    if (problem) *problem = *p;
    return std::nullopt;
  }
  return file;
}

std::optional<std::filesystem::path> LocateDataFile(const std::string& name,
                                                    const std::filesystem::path& programDir,
                                                    const std::filesystem::path& startDir) {
  std::error_code ec;
  for (const auto& dir : {programDir, startDir}) {
    // An empty folder joined with the name would be a relative path and would search the current
    // directory instead.
    if (dir.empty()) continue;
    auto candidate = dir / name;
    // The error_code overload does not throw, so a candidate that cannot be examined counts as
    // absent and the next folder is tried.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::filesystem::path ProgramDirectory() {
#if defined(__linux__)
  std::error_code ec;
  // On Linux this link names the running executable. On other platforms, or if reading it fails,
  // the empty result makes LocateDataFile() skip this folder.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
#endif
  return {};
}

}  // namespace zelvane
