// Record and frame text of the line (see RecordCodec.h).
#include "link/codec/RecordCodec.h"

namespace serialbridge {
namespace {

// Converts between byte fields and the hexadecimal text of records. MakeRecord writes the fields
// and lets CompleteRecord append a checksum worked out from that text, while BuildRecord joins
// texts it is given and sums as it goes. On the receiving side ClassifyFrame comes first, because
// CheckFrame rejects an idle frame; NextRecord then walks the records through DecodeRecord without
// testing their checksums. Nothing is kept between calls.
constexpr char kDigits[] = "0123456789ABCDEF";

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte written as the two characters at text[pos], parsed as leniently
// as every other field.
uint8_t PairAt(std::string_view text, std::size_t pos) { return uint8_t(ParseHex(text.substr(pos, 2))); }

}  // namespace

uint32_t ParseHex(std::string_view text) {
  // A field that is just "0x" loses both characters here and reads as 0.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  uint32_t value = 0;
  for (char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    // "1F" gives 1, then 1 * 16 + 15 = 31. Unsigned arithmetic makes a longer text wrap, leaving
    // its last eight digits.
    value = value * 16 + uint32_t(digit);
  }
  return value;
}

int16_t HexByte(std::string_view text, uint8_t& value) {
  // Only the width is an error: "G1" passes and yields 0, because ParseHex stops at the G.
  if (text.size() != 2) return kErrConversion;
  value = uint8_t(ParseHex(text));
  return kResultOk;
}

int16_t HexWord(std::string_view text, uint16_t& value) {
  if (text.size() != 4) return kErrConversion;
  value = uint16_t(ParseHex(text));
  return kResultOk;
}

void AppendHexByte(std::string& out, uint8_t value) {
  out += kDigits[value >> 4];
  out += kDigits[value & 0x0F];
}

void AppendHexWord(std::string& out, uint16_t value) {
  AppendHexByte(out, uint8_t(value >> 8));
  AppendHexByte(out, uint8_t(value & 0xFF));
}

void AppendHexBytes(std::string& out, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) AppendHexByte(out, b);
}

int RecordChecksum(std::string_view partial) {
  if (partial.size() < 3) return -1;
  const uint8_t length = PairAt(partial, 1);
  // LL itself and the LL + 5 bytes after it (DD SS AA BB TT and the data).
  const std::size_t pairs = std::size_t(length) + 6;
  // LL 02 makes 8 pairs, so 17 characters must be there. Anything beyond them is left out of the
  // sum.
  if (partial.size() < 1 + 2 * pairs) return -1;
  uint32_t sum = 0;
  for (std::size_t i = 0; i < pairs; ++i) sum += PairAt(partial, 1 + 2 * i);
  return ChecksumOfSum(sum);
}

bool CompleteRecord(std::string& text) {
  const int checksum = RecordChecksum(text);
  if (checksum < 0) return false;
  AppendHexByte(text, uint8_t(checksum));
  return true;
}

std::string MakeRecord(uint8_t destination, uint8_t source, uint8_t offset, uint8_t sequence,
                       uint8_t type, std::span<const uint8_t> data) {
  // LL is a single byte: 256 data bytes would be announced as 00 and the reader would take the
  // first of them for the checksum.
  if (data.size() > 255) data = data.first(255);
  std::string text;
  text.reserve(RecordLength(uint8_t(data.size())));
  text += ':';
  AppendHexByte(text, uint8_t(data.size()));
  AppendHexByte(text, destination);
  AppendHexByte(text, source);
  AppendHexByte(text, offset);
  AppendHexByte(text, sequence);
  AppendHexByte(text, type);
  AppendHexBytes(text, data);
  // The result can be ignored, since the text always holds LL and all the bytes it promises by
  // now.
  CompleteRecord(text);
  return text;
}

std::string MakeChunkAck(uint8_t chunkSender, uint8_t acknowledger, uint8_t sequence) {
  return MakeRecord(chunkSender, acknowledger, kChunkAckOffset, sequence, RecordType::ChunkAck, {});
}

std::string MakeFrame(std::string_view records, char mark) {
  std::string frame;
  frame.reserve(records.size() + 3);
  frame += '[';
  if (mark) frame += mark;
  frame += records;
  frame += ']';
  return frame;
}

int16_t BuildRecord(std::string_view destination, std::string_view offset, std::string_view data,
                    int kind, std::string& framed) {
  uint32_t dataSum = 0;
  // A last character without a partner is not summed; the length test at the end turns such a text
  // down.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) dataSum += PairAt(data, i);
  const uint32_t at = ParseHex(offset);

  static constexpr uint8_t kTypes[] = {RecordType::DataWrite, RecordType::ReadRequest,
                                       RecordType::BitFirst, RecordType::BitSecond};
  uint32_t length = 0;
  if (kind == 0) {
    if (data.size() < 2) return kErrZeroLength;
    length = uint32_t(data.size() / 2);
    // Offset FE with 2 bytes ends at 255 and fits, 3 bytes do not. The 64-bit sum keeps a huge
    // offset from wrapping back into range.
    if (uint64_t(at) + length - 1 > 255) return kErrMapBoundary;
  } else if (kind >= 1 && kind <= 3) {
    const uint32_t count = ParseHex(data);
    if (count == 0) return kErrZeroLength;
    if (uint64_t(at) + count - 1 >= 256) return kErrMapBoundary;
    // The count limits the range being addressed, but the record itself carries only the one byte
    // that holds it.
    length = 1;
  } else {
    return kErrUnknownKind;
  }
  if (length > 255) return kErrMapBoundary;  // unreachable with the checks above; keeps LL one byte
  const uint8_t type = kTypes[kind];

  // Cleared only after the checks, so an error code leaves the caller's text as it was; a return
  // of 0 leaves the malformed text in it.
  framed.clear();
  framed += "[:";
  AppendHexByte(framed, uint8_t(length));
  framed += destination;
  AppendHexByte(framed, kPcStation);
  framed += offset;
  framed += "00";
  AppendHexByte(framed, type);
  framed += data;
  // Destination 10, offset 20 and data 05 with kind 0 sum to 01 + 10 + 64 + 20 + 00 + 05 = 9A, so
  // CK is 66. The sequence byte is 00 and adds nothing.
  const uint32_t sum = length + (ParseHex(destination) & 0xFF) + kPcStation + (at & 0xFF) + type + dataSum;
  AppendHexByte(framed, ChecksumOfSum(sum));
  framed += ']';
  return framed.size() == 2 + RecordLength(uint8_t(length)) ? 1 : 0;
}

// Works on the decoded numbers, so the letter case of the received digits makes no difference.
bool Record::checksumGood() const {
  uint32_t sum = uint32_t(length) + destination + source + offset + sequence + type;
  for (std::size_t i = 0; i < length; ++i) sum += data[i];
  return ChecksumOfSum(sum) == checksum;
}

bool DecodeRecord(std::string_view text, Record& out) {
  if (text.size() < 3) return false;
  const uint8_t length = PairAt(text, 1);
  const std::size_t size = RecordLength(length);
  // Tested before anything is stored, so a short text leaves out unchanged.
  if (text.size() < size) return false;
  out.length = length;
  out.destination = PairAt(text, 3);
  out.source = PairAt(text, 5);
  out.offset = PairAt(text, 7);
  out.sequence = PairAt(text, 9);
  out.type = PairAt(text, 11);
  // With LL 02 the data pairs start at 13 and 15 and CK at 17, 19 characters in all. Bytes of
  // out.data past LL keep their earlier contents.
  for (std::size_t i = 0; i < length; ++i) out.data[i] = PairAt(text, 13 + 2 * i);
  out.checksum = PairAt(text, 13 + 2 * std::size_t(length));
  // A view into the caller's characters, valid only as long as they are.
  out.text = text.substr(0, size);
  return true;
}

// On false, pos stays where it was.
bool NextRecord(std::string_view frame, std::size_t& pos, Record& out) {
  if (pos >= frame.size()) return false;
  const std::string_view rest = frame.substr(pos);
  if (rest == "]" || rest == "*]") return false;
  const std::size_t start = frame.find(':', pos);
  if (start == std::string_view::npos) return false;
  if (!DecodeRecord(frame.substr(start), out)) return false;
  pos = start + out.text.size();
  return true;
}

// Leniency kept on purpose, because units in the field send frames this
// way: no closing bracket is required, "[" and "*" may stand between records,
// a bare "*]" ends the check with the verdict of the last record (bad when
// there was none), and a single trailing character after a good record is
// not looked at. What is not lenient: a record is only good when all of its
// characters are present.
bool CheckFrame(std::string_view frame) {
  std::size_t pos = 0;
  bool lastGood = false;
  for (;;) {
    while (pos < frame.size() && (frame[pos] == '[' || frame[pos] == '*')) {
      // In "[*]" the bracket is skipped first, so this returns false with no record seen.
      if (frame.substr(pos) == "*]") return lastGood;
      ++pos;
    }
    if (pos >= frame.size() || frame[pos] != ':') return false;
    Record record;
    if (!DecodeRecord(frame.substr(pos), record) || !record.checksumGood()) return false;
    lastGood = true;
    pos += record.text.size();
    // DecodeRecord has made sure the record fits, so the subtraction cannot wrap.
    if (frame.size() - pos <= 1) return true;
    const char next = frame[pos];
    if (next != ':' && next != '[' && next != '*') return false;
  }
}

FrameKind ClassifyFrame(std::string_view frame) {
  if (frame == "[]" || frame == "[*]" || frame == "*]") return FrameKind::Idle;
  if (frame == "#") return FrameKind::Poll;
  return FrameKind::Records;
}

char FrameMark(std::string_view frame) {
  // Needed apart from the next test, which looks for the mark behind an opening bracket.
  if (frame == "*]") return '*';
  if (frame.size() >= 2 && frame[0] == '[' && (frame[1] == '*' || frame[1] == '?')) return frame[1];
  return 0;
}

}  // namespace serialbridge
