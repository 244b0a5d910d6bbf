/*
 * Decides whether a send may start and words what the user is told. Both confirmations rest on the
 * same numbering test, which stops at the first mismatch up to the last position concerned; a
 * mismatch is reported and refuses the send without a question. Only a project send goes on to
 * weigh its program count against the unit's and ask.
 */
#include "session/SendChecks.h"

#include <algorithm>
#include <string>

#include "exchange/Host.h"
#include "exchange/UnitStatus.h"
#include "model/MorletDoc.h"
#include "session/UnitSession.h"

namespace zelvane {
namespace {

// Brings its own verb, so callers add only the ending: 3, 3 gives "program 3 is", 3, 4 "programs 3
// and 4 are", 3, 6 "programs 3 to 6 are". Needs first <= last.
std::string Numbers(int first, int last) {
  if (first == last) return "program " + std::to_string(first) + " is";
  const char* joint = last == first + 1 ? " and " : " to ";
  return "programs " + std::to_string(first) + joint + std::to_string(last) + " are";
}

std::string NumberingRefusal(const std::string& gap) {
  return gap +
         "  The unit files the programs it is sent one after another, whatever their numbers.  "
         "Renumber the programs without a gap (Rename on the Programs page), then send again.";
}

}  // namespace

std::string ProgramNumberingGap(const CMorletDoc& doc, int lastPosition) {
  const auto& programs = doc.m_programs;
  // An empty project gives -1 here, so the loop is skipped and no gap is reported.
  const int last = std::min(lastPosition, static_cast<int>(programs.size()) - 1);
  for (int position = 0; position <= last; ++position) {
    const int number = programs[static_cast<size_t>(position)].m_nNumber;
    if (number == position) continue;
    if (position == 0) {
      std::string text = "The project has no factory program (program 0)";
      if (last >= 1)
        text += ", so program " + std::to_string(programs[1].m_nNumber) + " would be stored on the unit as program 1";
      return text + ".";
    }
    // Earlier positions matched, so this is position - 1. Numbers 0, 1, 4 stop at position 2 with
    // "programs 2 and 3 are missing"; a repeated or lower number names none missing.
    const int before = programs[static_cast<size_t>(position - 1)].m_nNumber;
    std::string text = "Program " + std::to_string(number) + " follows program " + std::to_string(before);
    if (number > before + 1) text += ": " + Numbers(before + 1, number - 1) + " missing";
    return text + ", so program " + std::to_string(number) + " would be stored on the unit as program " +
           std::to_string(position) + ".";
  }
  return {};
}

bool ConfirmProjectSend(UnitSession& session, const CMorletDoc& doc, int programs, const UnitStatus& unit) {
  if (programs > 0) {
    const std::string gap = ProgramNumberingGap(doc, programs);
    if (!gap.empty()) {
      session.inform("Program Numbers Have A Gap", NumberingRefusal(gap), MessageIcon::Stop);
      return false;
    }
  }
  if (programs >= unit.programCount) return true;
  std::string text =
      "The number of programs in the project is less than the number of programs in the unit.  "
      "Are you sure you want to overwrite the programs in the unit?";
  // The unit drops its other programs only on a command it refuses while its
  // remote enable is on; the send itself still completes, so this is the one
  // moment to say that the unit will not hold what the project holds.
  if (unit.remoteEnabled()) {
    // Here programs < programCount, as Numbers needs: 5 sent to a unit holding 8 gives "programs 6
    // to 8 are kept".
    text =
        "The number of programs in the project is less than the number of programs in the unit.  "
        "The unit's remote enable is on, so its other programs cannot be cleared: " +
        Numbers(programs + 1, unit.programCount) +
        " kept on the unit after the send, and a get will bring them back.  To clear them, turn remote "
        "enable off at the unit first.  Are you sure you want to send the project?";
  }
  return session.ask(Message{"Project different from one in memory!", text, MessageIcon::Warning,
                             MessageButtons::YesNo}) == Answer::Yes;
}

bool ConfirmProgramSend(UnitSession& session, const CMorletDoc& doc, int position) {
  // A mismatch at an earlier position refuses the send too.
  const std::string gap = ProgramNumberingGap(doc, position);
  if (gap.empty()) return true;
  session.inform("Program Numbers Have A Gap", NumberingRefusal(gap), MessageIcon::Stop);
  return false;
}

}  // namespace zelvane
