#pragma once
// What the link needs from a serial device; one implementation per platform.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace serialbridge {

using Clock = std::chrono::steady_clock;

class SerialPort {
 public:
  enum class ReadStatus {
    Char,         // one character delivered
    Timeout,      // the deadline passed (also: the device hung up, see readChar)
    Interrupted,  // interrupt() was called
    StatusError,  // the device's state could not be read
    ReadError,    // the device said a character was waiting but none came
  };

  virtual ~SerialPort() = default;
  // Baud rate, 8 data bits, no parity, stop bits as chosen (0: 1, 1: 1.5,
  // other: 2). kResultOk or kErrPortState.
  virtual int16_t configure(int baud, int stopBits) = 0;
  // Arranges to be woken by arriving characters. kResultOk or kErrEventMask.
  virtual int16_t enableReceiveEvents() = 0;
  // Waits without spinning until a character arrives (NUL bytes never do),
  // the deadline passes or interrupt() is called. A device that hung up (a
  // USB adapter pulled) is let go at once and opened again under the same
  // name, with the same settings, during later waits once it is back; until
  // then the line is silent and writes fail.
  virtual ReadStatus readChar(char& c, Clock::time_point deadline) = 0;
  // Writes the whole text; true only when every character went out.
  virtual bool write(std::string_view text) = 0;
  // Drops what has been received and not read yet.
  virtual void discardInput() = 0;
  // Makes every wait return Interrupted from now on; callable from any thread.
  virtual void interrupt() = 0;
  virtual bool close() = 0;
};

// Opens the device exclusively; nullptr when it is missing, not a serial
// device, or held by another program.
std::unique_ptr<SerialPort> OpenSerialPort(const std::string& device);

}  // namespace serialbridge
