#pragma once
// The rules of the project's program list: the next free number, new
// programs, copies (with the factory program's millimetres converted for an
// English project), renames that must not take a number in use, and the
// clipboard of beads shared by the Pattern pages.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Bead.h"

class CMorletDoc;
class CProgram;

namespace zelvane {

// -1 when the project holds 50 programs; 1 for a project of at most one
// program; else the first number not taken, counting up from 0 along the list.
int NextFreeNumber(const CMorletDoc& doc);

// A new program with its four guns and two triggers, in number order. False
// (nothing changes) when the number is taken or outside 0..49.
bool AddProgram(CMorletDoc& doc, int number, const std::string& description);

// A deep copy of `source` as program `number`. The factory program's beads are
// in millimetres whatever the project's units; a copy into an English project
// is converted to inches (at least 0.1 long). The source is never touched.
CProgram CopyOfProgram(const CProgram& source, int number, const std::string& description, uint16_t units);

enum class CopyResult { Copied, Replaced, Refused };
// Puts the copy at `number`; an existing program there is replaced only when
// `overwrite` is set (the page has asked).
CopyResult CopyProgramTo(CMorletDoc& doc, int sourcePosition, int number, const std::string& description,
                         bool overwrite);

enum class RenameResult { Renamed, NumberTaken, Refused };
// New number and description for the program at `position` (not the factory
// program), moved to its place in number order.
RenameResult RenameProgram(CMorletDoc& doc, int position, int number, const std::string& description);

// The numbers the Copy dialog offers: 1 .. next free number (1..49 when full),
// and the one it selects.
std::vector<int> CopyDestinationNumbers(int nextFree, int* selected);

// Beads copied from one gun to paste into others, in the units they were
// copied in.
struct BeadClipboard {
  std::vector<CBead> beads;
  bool empty() const { return beads.empty(); }
};
// The clipboard shared by every Pattern page while the program runs.
BeadClipboard& SharedBeadClipboard();
// The pan position (0..100) shared the same way.
int& SharedPanPosition();

}  // namespace zelvane
