// Direct write, read and register send over the bare port.
#include "link/DirectOperations.h"

#include <cctype>
#include <cstring>
#include <string>
#include <thread>

#include "link/FrameReceiver.h"
#include "link/StationMemory.h"
#include "link/codec/RecordCodec.h"
#include "link/port/SerialPort.h"

namespace serialbridge {
namespace {

// Pause after each receive attempt, before trying again or returning.
constexpr auto kSettle = std::chrono::milliseconds(250);
constexpr int kWriteAnswerFrames = 5;
constexpr int kReadAttempts = 3;

// A null pointer becomes empty text, and the scan for the terminator stops after 1024 characters.
std::string_view Text(const char* s) { return s ? std::string_view(s, strnlen(s, 1024)) : std::string_view(); }

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Build errors the caller should see as they are; any other failure is a bad size.
int16_t BuildFailure(int16_t built) {
  return built == kErrZeroLength || built == kErrMapBoundary || built == kErrUnknownKind ? built
                                                                                       : int16_t(kErrPacketSize);
}

}  // namespace

// The record is written once and not repeated; the loop only waits through up to five frames for
// the answer. With the 3 s frame limit and the pause, a silent line holds the caller for about 16
// s.
int16_t DirectWrite(SerialPort* port, const char* dest, const char* offset, const char* data, int kind) {
  if (!port) return kErrOpenPort;
  std::string framed;
  const int16_t built = BuildRecord(Text(dest), Text(offset), Text(data), kind, framed);
  if (built != kResultOk) return BuildFailure(built);
  if (!port->write(framed)) return kErrWrite;
  std::string frame;
  for (int i = 0; i < kWriteAnswerFrames; ++i) {
    // The whole frame must equal "[*]"; an acknowledgement that travels with other records does
    // not count.
    const bool acknowledged = ReceiveFrame(*port, frame) && frame == "[*]";
    std::this_thread::sleep_for(kSettle);
    if (acknowledged) return kResultOk;
  }
  return kErrNoAck;
}

// buffer is input and output: it brings the count and, with bit 0, receives two digits per byte
// plus a terminator, so count "10" needs 33 characters. It is left untouched on any error.
int16_t DirectRead(SerialPort* port, const char* dest, const char* offset, char* buffer, int bit) {
  if (!port) return kErrOpenPort;
  const std::string countText(Text(buffer));
  std::string framed;
  const int16_t built = BuildRecord(Text(dest), Text(offset), countText, 1, framed);
  if (built != kResultOk) return BuildFailure(built);
  if (!port->write(framed)) return kErrWrite;

  const std::size_t count = ParseHex(countText);
  const uint32_t at = ParseHex(Text(offset));
  // The answer: a data write from the addressee to us at the requested offset.
  const std::string awaited = ":" + Upper(countText) + "64" + Upper(Text(dest)) + Upper(Text(offset));
  std::string frame;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    const bool got = ReceiveFrame(*port, frame);
    // Both sides are upper-cased so that letter case cannot hide the answer. The length stays the
    // same, so pos also fits the original frame. Count "10" from station "10" at "90" is sought as
    // ":10641090".
    const std::size_t pos = got ? Upper(frame).find(awaited) : std::string::npos;
    Record record;
    if (pos == std::string::npos || !DecodeRecord(std::string_view(frame).substr(pos), record)) {
      // Sends an empty frame and listens again; the read request itself is not repeated.
      port->write("[]");
      std::this_thread::sleep_for(kSettle);
      continue;
    }
    const std::size_t length = frame.size();
    // Measures the whole frame, not just the record: count 0x10 accepts 48 to 50 characters. A
    // wrong length or checksum ends the read at once instead of using another attempt.
    if (length < 2 * count + 16 || length > 2 * count + 18) {
      std::this_thread::sleep_for(kSettle);
      return kErrDataLength;
    }
    if (!CheckFrame(frame)) {
      std::this_thread::sleep_for(kSettle);
      return kErrChecksum;
    }
    if (record.offset != at) {
      port->write("[]");
      std::this_thread::sleep_for(kSettle);
      continue;
    }
    // Skips the colon and six two-digit header fields, 1 + 12 characters.
    const std::string_view digits = record.text.substr(13, 2 * count);
    if (bit != 0) {
      const uint32_t value = ParseHex(digits);
      // Bits count from 1 at the lowest: digits "0004" with bit 3 give 4 >> 2 = 1, so "1". A bit
      // outside 1..32 yields "0", and the range test also keeps the shift valid.
      const bool set = bit >= 1 && bit <= 32 && ((value >> (bit - 1)) & 1u);
      std::strcpy(buffer, set ? "1" : "0");
    } else {
      std::memcpy(buffer, digits.data(), digits.size());
      buffer[digits.size()] = '\0';
    }
    std::this_thread::sleep_for(kSettle);
    return kResultOk;
  }
  return kErrNoAnswer;
}

// The highest offset is 240, whose last byte is 255. A bad offset is reported even when port is
// null, and a memory without a map gives kErrZeroLength. Success means only that the port took the
// frame.
int16_t SendRegister(SerialPort* port, const StationMemory& memory, int offset) {
  // The record would reach past the map's end; say so before reading a byte.
  if (offset < 0 || offset > 255 - 15) return kErrMapBoundary;
  if (!port) return kErrOpenPort;
  uint8_t* map = memory.map();
  if (!map) return kErrZeroLength;
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = memory.ownByte(uint8_t(offset + i));
  std::string offsetText, data;
  AppendHexByte(offsetText, uint8_t(offset));
  AppendHexBytes(data, bytes);
  std::string framed;
  const int16_t built = BuildRecord("10", offsetText, data, 0, framed);
  if (built != kResultOk) return BuildFailure(built);
  if (!port || !port->write(framed)) return kErrWrite;
  return kResultOk;
}

}  // namespace serialbridge
