/*
 * Checks the beads of a project against the editor's placement rules and puts what it finds into
 * words. FindBeadFaults visits the guns in order and FindBeadFault stops at the first broken rule
 * in each, so a later fault on the same gun shows only once the earlier one is gone. CanPlace
 * decides whether a finite bead is accepted; Reason only explains a refusal, so its tests have to
 * follow CanPlace's rules. BeadFaultField and BeadFaultText then format the result by index or for
 * reading.
 */
#include "editors/editing/PatternCheck.h"

#include <cmath>
#include <cstdio>

#include "editors/editing/BeadPlacement.h"
#include "model/Channel.h"
#include "model/MorletDoc.h"

namespace zelvane {
namespace {

// The reasons a refused bead is given; the ones that name a measure depend on
// the units.
constexpr const char* kNotANumber = "origin or length is not a number";
constexpr const char* kStartsBeforeZero = "starts before 0";
constexpr const char* kOutOfOrder = "starts before the bead before it";
constexpr const char* kOverlaps = "overlaps the bead before it";

std::string Measure(float value, uint16_t units) {
  char text[32];
  // %g drops trailing zeros and float noise, so the limits read "0.1 in", "393.8 in" and "10000
  // mm".
  std::snprintf(text, sizeof text, "%g %s", static_cast<double>(value), units == CMorletDoc::kEnglish ? "in" : "mm");
  return text;
}

// Why CanPlace refused bead i, seen against the beads before it only.
std::string Reason(const std::vector<CBead>& beads, int i, const BeadLimits& limits, uint16_t units) {
  const CBead& b = beads[static_cast<size_t>(i)];
  // Comes first because NaN fails every comparison below and would end up with an unrelated
  // reason.
  if (!std::isfinite(b.m_fOrigin) || !std::isfinite(b.m_fLength)) return kNotANumber;
  if (i == 0 && b.m_fOrigin < 0) return kStartsBeforeZero;
  if (i > 0) {
    const CBead& before = beads[static_cast<size_t>(i - 1)];
    // Has to precede the overlap test, which is also true here: after a bead from 20 to 30, an
    // origin of 5 is below 30 too, but the real trouble is the order.
    if (b.m_fOrigin < before.m_fOrigin) return kOutOfOrder;
    if (b.m_fOrigin < before.m_fOrigin + before.m_fLength) return kOverlaps;
  }
  if (b.m_fLength < limits.minLength) return "is shorter than " + Measure(limits.minLength, units);
  if (b.m_fOrigin + b.m_fLength > limits.maxEnd) return "ends beyond " + Measure(limits.maxEnd, units);
  // Reached by elimination: the bead starts at or after the end of the previous one, yet within
  // the gap, such as 30.5 after an end of 30 with a gap of 1.
  if (i > 0) return "is closer than " + Measure(limits.gap, units) + " to the bead before it";
  return "cannot be placed there";
}

}  // namespace

bool FindBeadFault(const CChannel& channel, uint16_t units, BeadFault& fault) {
  const std::vector<CBead>& beads = channel.m_beads;
  const BeadLimits limits = BeadLimitsFor(units);
  // Ends with the bead being judged, so CanPlace sees no following neighbour and a conflict
  // between two beads is blamed on the later one.
  std::vector<CBead> upTo;
  for (int i = 0; i < static_cast<int>(beads.size()); ++i) {
    // Reached only when all the beads up to the limit have passed, so a placement fault among them
    // is reported in preference to the count.
    if (i == CChannel::kMaxBeads) {
      fault.bead = -1;
      fault.reason = "holds " + std::to_string(beads.size()) + " beads; a gun takes at most " +
                     std::to_string(CChannel::kMaxBeads);
      return true;
    }
    upTo.push_back(beads[static_cast<size_t>(i)]);
    // The editor's own rule decides; the bead after this one is judged in
    // its turn, so only the beads before are given.
    const CBead& b = upTo.back();
    const bool finite = std::isfinite(b.m_fOrigin) && std::isfinite(b.m_fLength);
    if (finite && CanPlace(upTo, i, b.m_fOrigin, b.m_fLength, limits, 0.0f)) continue;
    fault.bead = i;
    fault.reason = Reason(upTo, i, limits, units);
    return true;
  }
  return false;
}

std::vector<BeadFault> FindBeadFaults(const CMorletDoc& doc, uint16_t units) {
  std::vector<BeadFault> faults;
  for (size_t p = 0; p < doc.m_programs.size(); ++p) {
    const CProgram& program = doc.m_programs[p];
    const uint16_t beadUnits = program.m_nNumber == 0 ? uint16_t(CMorletDoc::kMetric) : units;
    for (size_t g = 0; g < program.m_channels.size(); ++g) {
      BeadFault fault;
      if (!FindBeadFault(program.m_channels[g], beadUnits, fault)) continue;
      // FindBeadFault sets just the bead and the reason; the program and gun are known only here.
      fault.position = static_cast<int>(p);
      fault.gun = static_cast<int>(g);
      faults.push_back(fault);
    }
  }
  return faults;
}

std::string BeadFaultField(const BeadFault& fault) {
  std::string field = "programs[" + std::to_string(fault.position) + "].channels[" + std::to_string(fault.gun) +
                      "].beads";
  // A fault of the whole gun has bead -1, and the path then stops at the list.
  if (fault.bead >= 0) field += "[" + std::to_string(fault.bead) + "]";
  return field + ": " + fault.reason;
}

std::string BeadFaultText(const CMorletDoc& doc, const BeadFault& fault) {
  // A position past the end of the list is shown as it stands instead of being looked up. Guns and
  // beads are counted from 1 in this text, from 0 in BeadFaultField.
  const int number = fault.position < static_cast<int>(doc.m_programs.size())
                         ? doc.m_programs[static_cast<size_t>(fault.position)].m_nNumber
                         : fault.position;
  std::string text = "Program " + std::to_string(number) + ", gun " + std::to_string(fault.gun + 1) + ": ";
  if (fault.bead >= 0) text += "bead " + std::to_string(fault.bead + 1) + " ";
  return text + fault.reason + ".";
}

bool BeadFaultDependsOnUnits(const BeadFault& fault) {
  // The reasons are compared by their text, so another reason that does not depend on units must
  // be added to this list too.
  for (const char* plain : {kNotANumber, kStartsBeforeZero, kOutOfOrder, kOverlaps})
    if (fault.reason == plain) return false;
  // Too many beads (-1) is a plain count, the same in either unit.
  return fault.bead >= 0;
}

}  // namespace zelvane
