#pragma once
// What is settled before programs go to the unit, beside the transfer itself.
// The unit files a program under its place in the list it is sent, not under
// the number the project gives it; and it drops the programs a project does
// not have only while its remote enable is off. Both would leave the unit
// holding something other than the project, with the send reported complete.

#include <string>

class CMorletDoc;

namespace zelvane {

class UnitSession;
struct UnitStatus;

// The first place among positions 0..lastPosition where a program's number
// is not its position, as a sentence that names the missing numbers and what
// the unit would make of the program; empty when they run 0, 1, 2, ...
std::string ProgramNumberingGap(const CMorletDoc& doc, int lastPosition);

// Before a project send of `programs` programs (positions 1..programs) to a
// unit whose status is `unit`: refuses a project whose numbers have a gap,
// and asks before sending fewer programs than the unit holds, saying when
// the unit will keep the rest. False when the send must not start.
bool ConfirmProjectSend(UnitSession& session, const CMorletDoc& doc, int programs, const UnitStatus& unit);

// Before the send of the one program at `position`: false (after saying why)
// when it would arrive on the unit under another number.
bool ConfirmProgramSend(UnitSession& session, const CMorletDoc& doc, int position);

}  // namespace zelvane
