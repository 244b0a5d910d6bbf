#pragma once
// What the unit keeps across power cycles: its programs, the setup image with
// its identification texts, the fault log and the counters. The lists it
// offers to the station are built from here, and the lists it takes are
// checked here before anything is replaced.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "simulator/ByteMap.h"

namespace unitsim {

inline constexpr int kMaxPrograms = 49;     // programs 1..49; 0 is the factory program
inline constexpr int kFaultLogEntries = 10;
inline constexpr std::size_t kSetupImageSize = 256;
inline constexpr std::size_t kSetupInList = 384;        // where the setup image sits in its list
inline constexpr std::size_t kSerialNumberAt = 164;     // inside the setup image
inline constexpr std::size_t kSerialNumberSize = 14;
inline constexpr std::size_t kManufacturerAt = 178;
inline constexpr std::size_t kManufacturerSize = 8;
inline constexpr std::size_t kProjectNameAt = 186;

using SetupImage = std::array<uint8_t, kSetupImageSize>;

// One logged fault, newest first in the log.
struct FaultRecord {
  uint32_t warnLo = 0;
  uint32_t warnHi = 0;
  uint32_t totalSeconds = 0;
  uint32_t sinceStartSeconds = 0;
  uint16_t sequence = 0;
  int16_t lineSpeed = 0;
  uint8_t fault = 0;
  uint8_t program = 0;
};

// Why a list was not taken; empty when it was.
using Refusal = std::string;

class UnitMemory {
 public:
  UnitMemory();

  // ---- programs
  bool hasProgram(int number) const;
  const ListImage* program(int number) const;
  // The highest program number held (programs are held by number).
  int programCount() const;
  // Checks and stores a received program image under `number`.
  Refusal takeProgram(int number, const ListImage& image);
  // The image offered for `number`: the stored one, or an empty program
  // (valid checksum and marker) for a slot that holds none.
  ListImage programList(int number) const;
  void clearPrograms();
  // Stores without checks (state file, demo seeding).
  void storeProgram(int number, const ListImage& image);

  // ---- setup
  Refusal takeSetupList(const ListImage& list);
  ListImage setupList() const;
  const SetupImage& setupImage() const { return setup_; }
  bool hasSetup() const { return hasSetup_; }
  void storeSetupImage(const SetupImage& image) { setup_ = image, hasSetup_ = true; }

  // ---- fault log
  void logFault(const FaultRecord& record);  // sets the sequence
  ListImage faultLogList() const;
  const std::deque<FaultRecord>& faultLog() const { return faultLog_; }
  uint16_t faultLogSeq() const { return faultLogSeq_; }
  void restoreFaultLog(std::deque<FaultRecord> log, uint16_t seq);

  // ---- identification and counters (plain fields)
  std::string serialNumber = "ZV-0001234";
  std::string manufacturer = "Ostrand";
  uint32_t totalSeconds = 0;     // hours of operation, in seconds
  uint32_t configBurns = 0;      // setup lists written
  uint32_t gearing = 10000;      // pulses per mm x 1000
  uint8_t runningProgram = 0;
  uint8_t fwMajor = 3;
  uint8_t fwMinor = 12;
  bool firmwareValid = true;
  std::deque<std::string> refusals;  // last lists refused, newest last

  void noteRefusal(const std::string& what);

 private:
  std::array<std::optional<ListImage>, kMaxPrograms> programs_;
  SetupImage setup_{};
  bool hasSetup_ = false;
  std::deque<FaultRecord> faultLog_;
  uint16_t faultLogSeq_ = 0;
};

// An image whose 8-bit sum is 0 and whose last byte is the marker 1.
bool ImageIsSealed(std::span<const uint8_t> image);
// Writes a zero-terminated text into a fixed field (cut to fit).
void PutText(std::span<uint8_t> bytes, std::size_t at, std::size_t size, const std::string& text);
std::string GetText(std::span<const uint8_t> bytes, std::size_t at, std::size_t size);

}  // namespace unitsim
