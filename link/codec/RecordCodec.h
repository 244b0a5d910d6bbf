#pragma once
// The line's record and frame text: hexadecimal fields, checksums, building,
// checking and taking apart records. Shared by SerialBridge (the PC station)
// and by the simulated unit, so both ends speak exactly the same text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace serialbridge {

// Station addresses on the line.
inline constexpr uint8_t kPcStation = 0x64;
inline constexpr uint8_t kUnitStation = 0x10;   // first unit; units are 0x10..0x1F
inline constexpr uint8_t kPanelStation = 0x2F;
inline constexpr uint8_t kEveryUnit = 0x00;

// Record types (the TT field).
namespace RecordType {
inline constexpr uint8_t DataWrite = 0x00;
inline constexpr uint8_t ListRequest = 0x70;
inline constexpr uint8_t ListChunk = 0x71;
inline constexpr uint8_t ReadRequest = 0x80;
inline constexpr uint8_t BitFirst = 0x90;
inline constexpr uint8_t BitSecond = 0x91;
inline constexpr uint8_t ChunkAck = 0xA0;
}  // namespace RecordType

// Lists travel in numbered chunks; the last one is always numbered 0xFF and
// acknowledgements carry this offset.
inline constexpr uint8_t kFinalChunk = 0xFF;
inline constexpr uint8_t kChunkAckOffset = 0x90;

// Result codes of the library's exports (1 = success).
enum ResultCode : int16_t {
  kResultOk = 1,
  kErrOpenPort = -1,
  kErrPortState = -2,
  kErrEventMask = -3,
  kErrPacketSize = -4,
  kErrWrite = -5,
  kErrNoAck = -6,
  kErrNoAnswer = -7,
  kErrZeroLength = -8,
  kErrMapBoundary = -9,
  kErrDataLength = -10,
  kErrChecksum = -11,
  kErrConversion = -12,
  kErrUnknownKind = -13,
};

// A record is ":" + 6 header bytes + LL data bytes + CK, two digits per byte.
inline constexpr std::size_t RecordLength(uint8_t dataLength) { return 15 + 2 * std::size_t(dataLength); }
inline constexpr std::size_t kMaxRecordLength = 15 + 2 * 255;

// ---- hexadecimal fields -------------------------------------------------

// Lenient parse: case-insensitive, optional "0x", stops at the first
// non-hex character ("1G" -> 1, "G1" -> 0). Wraps past 32 bits.
uint32_t ParseHex(std::string_view text);
// Exactly 2 (4) characters -> value and kResultOk; otherwise kErrConversion
// and the value is left alone.
int16_t HexByte(std::string_view text, uint8_t& value);
int16_t HexWord(std::string_view text, uint16_t& value);
// Two (four) upper-case digits appended to out.
void AppendHexByte(std::string& out, uint8_t value);
void AppendHexWord(std::string& out, uint16_t value);
void AppendHexBytes(std::string& out, std::span<const uint8_t> bytes);

// ---- checksum and building -----------------------------------------------

// Two's complement of the 8-bit sum, so that the sum including CK is 0.
inline constexpr uint8_t ChecksumOfSum(uint32_t byteSum) { return uint8_t(0x100 - (byteSum & 0xFF)); }

// Appends CK to a record text that holds ":" LL and the LL + 5 bytes after it
// (header DD..TT and data). Returns false and leaves the text alone when it
// is shorter than that, so a truncated record never gets a checksum made up
// from whatever follows it.
bool CompleteRecord(std::string& text);
// Checksum over ":" LL DD SS AA BB TT data, or -1 when the text is too short.
int RecordChecksum(std::string_view partial);

// A whole record ":" LL DD SS AA BB TT data CK in upper case (data.size() <= 255).
std::string MakeRecord(uint8_t destination, uint8_t source, uint8_t offset, uint8_t sequence,
                       uint8_t type, std::span<const uint8_t> data);
// The acknowledgement a station sends for chunk `sequence` to `chunkSender`.
std::string MakeChunkAck(uint8_t chunkSender, uint8_t acknowledger, uint8_t sequence);
// "[" mark records "]"; mark 0 means none.
std::string MakeFrame(std::string_view records, char mark = 0);

// The framed record of the direct operations from the texts given to them:
// destination and offset (two digits each, copied as given), the data text
// (pairs for kind 0, one byte count/value for kinds 1-3) and the kind
// 0..3 (TT 00, 80, 90, 91). Returns 1, kErrZeroLength, kErrMapBoundary,
// kErrUnknownKind, or 0 when the finished text does not have the length
// its LL promises (a field of the wrong width).
int16_t BuildRecord(std::string_view destination, std::string_view offset, std::string_view data,
                    int kind, std::string& framed);

// ---- checking and taking apart ----------------------------------------------

// Checks every record's checksum in a received frame (see RecordCodec.cpp for
// the exact leniency: a closing bracket is not required, and a bare "*]"
// tail ends the check).
bool CheckFrame(std::string_view frame);

// One record as it stands in a frame.
struct Record {
  uint8_t length = 0;
  uint8_t destination = 0;
  uint8_t source = 0;
  uint8_t offset = 0;
  uint8_t sequence = 0;   // BB
  uint8_t type = 0;
  uint8_t checksum = 0;
  std::array<uint8_t, 255> data{};
  std::string_view text;  // the record's own characters, ":" up to CK

  std::span<const uint8_t> bytes() const { return {data.data(), length}; }
  bool checksumGood() const;
};

// Takes apart the record that starts at text[0] (a ':'). False when fewer
// than its 15 + 2*LL characters are present.
bool DecodeRecord(std::string_view text, Record& out);

// Walks the records of a frame: from `pos`, skips to the next ':' and decodes
// the record there, advancing pos past it. False when the rest is "]",
// "*]", empty, holds no ':' or ends in an incomplete record.
bool NextRecord(std::string_view frame, std::size_t& pos, Record& out);

// What a received frame is, before any checksum is looked at.
enum class FrameKind { Idle, Poll, Records };
// "[]", "[*]" and "*]" are idle, "#" is a poll; anything else carries records
// (or is garbage that CheckFrame will reject).
FrameKind ClassifyFrame(std::string_view frame);
// The mark after the opening bracket ('*' or '?'), or 0. A bare "*]" counts as '*'.
char FrameMark(std::string_view frame);

}  // namespace serialbridge
