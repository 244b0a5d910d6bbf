/*
 * Turns the unit's programs, setup image and fault log into the fixed-size lists the station
 * reads, and takes program and setup lists back from it. A received list must pass ImageIsSealed()
 * before it replaces what is stored; a refusal comes back as text and leaves the old contents
 * alone. Outgoing lists are put together on each call from the stored images and counters. Where
 * an image gets a checksum, the marker is written first, because the byte sum covers the marker
 * too.
 */
#include "simulator/UnitMemory.h"

#include <algorithm>

namespace unitsim {
namespace {

constexpr std::size_t kProgramPositionAt = 637;
constexpr std::size_t kProgramChecksumAt = 638;
constexpr std::size_t kFaultEntrySize = 64;
constexpr std::size_t kMaxRefusalsKept = 20;

// Numbers start at 1 and slots at 0: program 1 lives at index 0, program 49 at index 48. Number 0
// has no slot here.
bool ValidNumber(int number) { return number >= 1 && number <= kMaxPrograms; }

}  // namespace

bool ImageIsSealed(std::span<const uint8_t> image) {
  return !image.empty() && ByteSum(image) == 0 && image.back() == 1;
}

void PutText(std::span<uint8_t> bytes, std::size_t at, std::size_t size, const std::string& text) {
  // A field that would run past the end is left untouched, and so is one of size 0, for which size
  // - 1 would wrap round.
  if (at + size > bytes.size() || size == 0) return;
  // Clearing the whole field removes the tail of a longer text written before. An 8-byte field
  // then takes 7 characters and a zero.
  std::fill_n(bytes.begin() + std::ptrdiff_t(at), size, uint8_t(0));
  const std::size_t n = std::min(text.size(), size - 1);  // keep the terminator
  for (std::size_t i = 0; i < n; ++i) bytes[at + i] = uint8_t(text[i]);
}

std::string GetText(std::span<const uint8_t> bytes, std::size_t at, std::size_t size) {
  std::string text;
  for (std::size_t i = at; i < at + size && i < bytes.size() && bytes[i] != 0; ++i) text += char(bytes[i]);
  return text;
}

UnitMemory::UnitMemory() {
  // A unit fresh from the factory holds an empty setup image, sealed.
  setup_.back() = 1;
  SetChecksum(setup_, kSetupImageSize - 2);
}

bool UnitMemory::hasProgram(int number) const {
  return ValidNumber(number) && programs_[std::size_t(number - 1)].has_value();
}

// The pointer leads into the slot itself, so it is good only until clearPrograms() empties that
// slot.
const ListImage* UnitMemory::program(int number) const {
  return hasProgram(number) ? &*programs_[std::size_t(number - 1)] : nullptr;
}

int UnitMemory::programCount() const {
  for (int n = kMaxPrograms; n >= 1; --n)
    if (hasProgram(n)) return n;
  return 0;
}

Refusal UnitMemory::takeProgram(int number, const ListImage& image) {
  if (!ValidNumber(number)) return "program number " + std::to_string(number) + " is outside 1.." + std::to_string(kMaxPrograms);
  if (!ImageIsSealed(image)) return "program " + std::to_string(number) + ": checksum or marker wrong";
  // The image names its own position; a list meant for another program (the
  // station reused its buffer too early) must not land here.
  if (image[kProgramPositionAt] != number)
    return "program " + std::to_string(number) + ": the list holds program " + std::to_string(image[kProgramPositionAt]);
  storeProgram(number, image);
  return {};
}

void UnitMemory::storeProgram(int number, const ListImage& image) {
  if (ValidNumber(number)) programs_[std::size_t(number - 1)] = image;
}

ListImage UnitMemory::programList(int number) const {
  if (const ListImage* stored = program(number)) return *stored;
  ListImage empty{};
  empty[kProgramPositionAt] = uint8_t(number);
  empty.back() = 1;
  SetChecksum(empty, kProgramChecksumAt);
  return empty;
}

void UnitMemory::clearPrograms() {
  for (auto& p : programs_) p.reset();
  runningProgram = 0;
}

Refusal UnitMemory::takeSetupList(const ListImage& list) {
  // Only these 256 bytes from offset 384 on are checked and kept; the rest of the list plays no
  // part.
  std::span<const uint8_t> image(list.data() + kSetupInList, kSetupImageSize);
  if (!ImageIsSealed(image)) return "setup list: checksum or marker wrong";
  std::copy(image.begin(), image.end(), setup_.begin());
  hasSetup_ = true;
  ++configBurns;
  return {};
}

ListImage UnitMemory::setupList() const {
  ListImage list{};
  PutDword(list, 0, totalSeconds);
  PutDword(list, 16, configBurns);
  // Works on a copy, so setup_ keeps the texts as received. The texts put in change the byte sum,
  // hence the fresh checksum below.
  SetupImage image = setup_;
  // The identification texts are the unit's own, whatever the station last sent.
  PutText(image, kSerialNumberAt, kSerialNumberSize, serialNumber);
  PutText(image, kManufacturerAt, kManufacturerSize, manufacturer);
  image.back() = 1;
  SetChecksum(image, kSetupImageSize - 2);
  std::copy(image.begin(), image.end(), list.begin() + kSetupInList);
  return list;
}

void UnitMemory::logFault(const FaultRecord& record) {
  FaultRecord entry = record;
  // The caller's sequence is overwritten. The counter has 16 bits, so 65535 is followed by 0.
  entry.sequence = ++faultLogSeq_;
  faultLog_.push_front(entry);
  while (faultLog_.size() > kFaultLogEntries) faultLog_.pop_back();
}

void UnitMemory::restoreFaultLog(std::deque<FaultRecord> log, uint16_t seq) {
  faultLog_ = std::move(log);
  while (faultLog_.size() > kFaultLogEntries) faultLog_.pop_back();
  // The next fault logged gets seq + 1.
  faultLogSeq_ = seq;
}

ListImage UnitMemory::faultLogList() const {
  ListImage list{};
  for (std::size_t i = 0; i < faultLog_.size(); ++i) {
    const FaultRecord& f = faultLog_[i];
    // Entry 2 starts at byte 128; with at most ten entries the last one starts at 576.
    const std::size_t at = i * kFaultEntrySize;
    PutDword(list, at + 0, f.warnLo);
    PutDword(list, at + 4, f.warnHi);
    PutDword(list, at + 8, f.totalSeconds);
    PutDword(list, at + 12, f.sinceStartSeconds);
    PutWord(list, at + 36, f.sequence);
    PutWord(list, at + 38, uint16_t(f.lineSpeed));
    list[at + 40] = f.fault;
    list[at + 47] = f.program;
  }
  // The station compares the first entry with the unit's faultLogSeq; an
  // empty log must carry it too, or it would be read again and again.
  PutWord(list, 36, faultLogSeq_);
  // The station sees a list arrive by its last byte.
  list.back() = 1;
  return list;
}

void UnitMemory::noteRefusal(const std::string& what) {
  refusals.push_back(what);
  while (refusals.size() > kMaxRefusalsKept) refusals.pop_front();
}

}  // namespace unitsim
