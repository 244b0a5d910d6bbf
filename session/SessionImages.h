#pragma once
// The program and setup images on the session's list buffer and the active
// project: what the transfer machines encode before a send and decode after
// a get. The images themselves are built and read in exchange/.

#include <string>

#include "exchange/ProgramImage.h"
#include "exchange/SetupImage.h"

class IFileSystem;

namespace zelvane {

class UnitSession;

// --- programs ---

// Clears the list buffer and builds the image of the program at that position
// of the active project. False (list untouched) with no project or program.
bool EncodeProgramImage(UnitSession& session, int position);

enum class ProgramDecodeResult {
  Taken,        // stored into the program
  KeptSame,     // list update: the project's own copy stays; the unit's matches it
  KeptDiffering,  // list update: the project's own copy stays; the unit runs another version
  Declined,     // the user kept the program in memory
  Bad,          // implausible image, or one of another position: not stored, ask again
  NoProject,    // no active project
  NoRoom,       // the position lies beyond the 50 programs a project holds
};

// Reads the image in the list buffer into the program at that position of the
// active project (created when the project does not have it yet). Outside
// list-update mode a differing program is stored only after the user agreed.
// In list-update mode a program the project already has is never written: it
// may hold edits not yet sent, so it is only compared. Whoever holds on to a
// program that is written hears of it from the project's program store.
// Sets LF_PROGRAM_HANDLED unless the image is bad.
ProgramDecodeResult DecodeProgramImage(UnitSession& session, int position, bool listUpdate);

// Compares the list buffer with the program at that position of the active
// project: 1 when equal, else 0.
int CompareProgramImage(UnitSession& session, int position);

// After a send: whether the program read back into the list buffer is the
// one at that position of the active project — the comparison of a get, and
// the description and position as well (a unit that kept its old program
// may differ in nothing else).
bool UnitHoldsProgram(UnitSession& session, int position);

// --- the setup ---

// Writes the active project's name and settings into m_setupImage. False with
// no active project.
bool EncodeSetupImage(UnitSession& session);

// After a send: whether the setup read back into the list buffer carries
// every field of the setup image sent last (m_setupImage); the texts the
// unit fills in itself are not compared.
bool UnitHoldsSetup(UnitSession& session);

enum class SetupDecodeResult { Stored, Bad, NoProject };

// After a get: keeps the received list, takes the image from its last 256
// bytes, names the project, reads its side file from workingDirectory when the
// name is a plain file name (the texts stay as they are when it cannot be
// read) and stores the settings. An implausible image is not kept at all.
SetupDecodeResult DecodeSetupImage(UnitSession& session, const std::string& workingDirectory,
                                   IFileSystem& fs);
SetupDecodeResult DecodeSetupImage(UnitSession& session);  // current directory, real files

}  // namespace zelvane
