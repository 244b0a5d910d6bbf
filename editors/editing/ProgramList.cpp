/*
 * Adds, copies and renames programs in a document while keeping their numbers unique and their
 * count within the maximum. Each operation makes its checks before altering the list, prepares the
 * program outside it and hands it to InsertProgram. An existing program is addressed by its
 * position in the list, which can differ from its number; FindProgram turns a number into a
 * position, negative when it is free. The bead clipboard and the pan position are kept apart from
 * any document.
 */
#include "editors/editing/ProgramList.h"

#include <algorithm>

#include "model/Conversions.h"
#include "model/MorletDoc.h"

namespace zelvane {
namespace {
constexpr int kHighestNumber = 49;
constexpr float kLeastInchLength = 0.1f;
}  // namespace

int NextFreeNumber(const CMorletDoc& doc) {
  const auto& programs = doc.m_programs;
  if (static_cast<int>(programs.size()) >= CMorletDoc::kMaxPrograms) return -1;
  if (programs.size() <= 1) return 1;
  // Relies on ascending numbers. For 0, 1, 3 the candidate goes from 0 to 1 to 2, and 3 leaves it
  // there, so 2 is returned.
  int n = 0;
  for (const CProgram& p : programs)
    if (p.m_nNumber <= n) ++n;
  return n;
}

bool AddProgram(CMorletDoc& doc, int number, const std::string& description) {
  if (number < 0 || number > kHighestNumber || doc.FindProgram(number) >= 0) return false;
  if (static_cast<int>(doc.m_programs.size()) >= CMorletDoc::kMaxPrograms) return false;
  CProgram program(number);
  program.m_strDescription = description;
  program.Initialize();
  doc.InsertProgram(std::move(program));
  return true;
}

CProgram CopyOfProgram(const CProgram& source, int number, const std::string& description, uint16_t units) {
  CProgram copy = source;
  copy.m_nNumber = number;
  copy.m_strDescription = description;
  // Tests the source, because the copy already carries its new number.
  if (source.m_nNumber == CProgram::kFactoryNumber && units == CMorletDoc::kEnglish) {
    for (CChannel& channel : copy.m_channels)
      for (CBead& bead : channel.m_beads) {
        bead.m_fOrigin = MmToInch(bead.m_fOrigin);
        // A 1 mm bead would come to about 0.04 in, below the least length in inches, so it is
        // raised to 0.1.
        bead.m_fLength = std::max(MmToInch(bead.m_fLength), kLeastInchLength);
      }
  }
  return copy;
}

CopyResult CopyProgramTo(CMorletDoc& doc, int sourcePosition, int number, const std::string& description,
                         bool overwrite) {
  if (sourcePosition < 0 || sourcePosition >= static_cast<int>(doc.m_programs.size())) return CopyResult::Refused;
  if (number < 1 || number > kHighestNumber) return CopyResult::Refused;
  // Made before anything is erased, so the source may be the very program that is overwritten.
  CProgram copy = CopyOfProgram(doc.m_programs[static_cast<size_t>(sourcePosition)], number, description,
                                doc.m_wUnits);
  const int existing = doc.FindProgram(number);
  if (existing >= 0) {
    if (!overwrite) return CopyResult::Refused;
    doc.m_programs.erase(doc.m_programs.begin() + existing);
    doc.InsertProgram(std::move(copy));
    return CopyResult::Replaced;
  }
  // Only a new number needs room; replacing leaves the count unchanged and works in a full
  // project.
  if (static_cast<int>(doc.m_programs.size()) >= CMorletDoc::kMaxPrograms) return CopyResult::Refused;
  doc.InsertProgram(std::move(copy));
  return CopyResult::Copied;
}

RenameResult RenameProgram(CMorletDoc& doc, int position, int number, const std::string& description) {
  if (position <= 0 || position >= static_cast<int>(doc.m_programs.size())) return RenameResult::Refused;
  if (number < 1 || number > kHighestNumber) return RenameResult::Refused;
  CProgram& program = doc.m_programs[static_cast<size_t>(position)];
  // Keeping its own number is allowed, which lets the description change alone.
  if (number != program.m_nNumber && doc.FindProgram(number) >= 0) return RenameResult::NumberTaken;
  // Moved out before the erase, which invalidates the reference. Inserting it again puts it where
  // its new number belongs.
  CProgram moved = std::move(program);
  doc.m_programs.erase(doc.m_programs.begin() + position);
  moved.m_nNumber = number;
  moved.m_strDescription = description;
  doc.InsertProgram(std::move(moved));
  return RenameResult::Renamed;
}

std::vector<int> CopyDestinationNumbers(int nextFree, int* selected) {
  // NextFreeNumber gives -1 for a full project, and then all of 1 to 49 are offered. With 4 as the
  // next free number the list is 1 to 4 and 4 is selected.
  const int last = nextFree < 1 ? kHighestNumber : std::min(nextFree, kHighestNumber);
  std::vector<int> numbers;
  for (int n = 1; n <= last; ++n) numbers.push_back(n);
  if (selected) *selected = last;
  return numbers;
}

BeadClipboard& SharedBeadClipboard() {
  // Created on the first call and kept until the program exits; callers share this one object by
  // reference.
  static BeadClipboard clipboard;
  return clipboard;
}

int& SharedPanPosition() {
  static int position = 0;
  return position;
}

}  // namespace zelvane
