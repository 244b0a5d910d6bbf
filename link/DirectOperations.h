#pragma once
// The direct operations: write one framed record and wait for the answer
// on the caller's thread, for use while the link thread is not running.

#include <cstdint>

namespace serialbridge {

class SerialPort;
class StationMemory;

// Data write or bit/read record of `kind` 0..3; 1 when "[*]" came back.
int16_t DirectWrite(SerialPort* port, const char* dest, const char* offset, const char* data, int kind);
// Reads the number of bytes given in `buffer` (two hex digits) and leaves
// their digits (or, with bit != 0, "0"/"1") in `buffer`.
int16_t DirectRead(SerialPort* port, const char* dest, const char* offset, char* buffer, int bit);
// Writes 16 bytes of the own area from `offset` to station 0x10, unanswered.
int16_t SendRegister(SerialPort* port, const StationMemory& memory, int offset);

}  // namespace serialbridge
