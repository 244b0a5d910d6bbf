/*
 * Prints a project as aligned plain text: the header texts, the settings, one line per gun, then
 * one row per program. WriteProjectSummary walks the document once and leaves it unchanged. Stored
 * numbers go through Distance, Speed or Time, which convert them for display, and stored choices
 * go through Pick, which turns them into labels. A units value of 1 gives inches and feet; any
 * other value gives metric.
 */
#include "cli/ProjectSummary.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "model/Conversions.h"
#include "model/NumberText.h"
#include "model/Windows1252.h"

namespace {

// The pattern must hold exactly one floating-point conversion, since a single double is passed on.
std::string Format(const char* pattern, double value) {
  return zelvane::FormatNumberText(pattern, value);
}

// Stored qmm as the user sees it.
std::string Distance(float qmm, int nUnits) {
  // Converting a float outside the 16-bit range to uint16_t is undefined in C++, hence the clamp
  // first. The cast drops the fraction, so 100.9 becomes 100.
  uint16_t word = static_cast<uint16_t>(qmm < 0 ? 0 : qmm > 65535 ? 65535 : qmm);
  // The inch conversion yields whole hundredths, so a result of 250 prints as "2.50 in".
  return nUnits == 1 ? Format("%0.2f in", QmmToHundredthInch(word) / 100.0)
                     : Format("%0.0f mm", QmmToMm(word));
}

// Stored 0.1 m/min as the user sees it.
std::string Speed(double dmMin, int nUnits) {
  // The ft/min conversion needs a whole 16-bit word. The metric branch divides the value as given,
  // so 255 prints as "25.5 m/min".
  uint16_t word = static_cast<uint16_t>(dmMin < 0 ? 0 : dmMin > 65535 ? 65535 : dmMin);
  return nUnits == 1 ? Format("%0.0f ft/min", DmMinToFtMin(word)) : Format("%0.1f m/min", dmMin / 10.0);
}

// The input is in tenths of a millisecond: 125 prints as "12.5 ms".
std::string Time(double tenthsMs) { return Format("%0.1f ms", tenthsMs / 10.0); }

// The bound is tested before the table is read, so a stored value without a label prints as "?". A
// caller's count must not exceed the length of its table.
const char* Pick(const char* const* names, size_t count, unsigned value) {
  return value < count ? names[value] : "?";
}

// In these tables the position is the stored value, so reordering entries would mislabel existing
// projects. Keep the counts passed to Pick in step with the tables.
const char* const kPolarity[] = {"Normally Open", "Normally Closed"};
const char* const kAutoStart[] = {"Manual", "Automatic"};
const char* const kReenable[] = {"Current Product", "Next Product Past Trigger"};
const char* const kRemoteOutputs[] = {"Low Line Speed & Fault/Warning", "Warning & Fault",
                                      "Run & Ready", "No Warning or Fault"};
const char* const kRemoteInputs[] = {"Unit Disable", "Purge All", "Purge Select",
                                     "Reset Palletizing"};
const char* const kGunMode[] = {"Time", "Distance"};
const char* const kBeadTypes[] = {"Solid", "Stitch", "Dot", "Modulate", "Random Length"};

}  // namespace

void WriteProjectSummary(const CMorletDoc& doc, int nUnits, std::ostream& out) {
  auto onOff = [](int32_t v) { return v ? "on" : "off"; };
  out << "Author:           " << Windows1252ToUtf8(doc.m_strAuthor) << "\n"
      << "Production line:  " << Windows1252ToUtf8(doc.m_strProductionLine) << "\n";
  std::string notes = Windows1252ToUtf8(doc.m_strNotes);
  // Just the first line of the notes is printed, and " ..." marks that a line break followed:
  // "Glue\r\nCheck" gives "Glue ...". Without a break lineEnd is npos, and substr takes the whole
  // text.
  size_t lineEnd = notes.find_first_of("\r\n");
  out << "Notes:            " << notes.substr(0, lineEnd)
      << (lineEnd == std::string::npos ? "" : " ...") << "\n\n";

  out << "Settings\n"
      << "  Units shown:            " << (nUnits == 1 ? "English" : "Metric") << "\n"
      << "  Operating mode:         " << doc.m_wOperatingMode << "\n"
      << "  Auto start:             " << Pick(kAutoStart, 2, doc.m_wAutoStart) << "\n"
      << "  Trigger 1 polarity:     " << Pick(kPolarity, 2, doc.m_wTrigPolarity[0]) << "\n"
      << "  Trigger 2 polarity:     " << Pick(kPolarity, 2, doc.m_wTrigPolarity[1]) << "\n"
      << "  Enable alarm below:     " << Speed(doc.m_wAlarmSpeed, nUnits) << "\n"
      << "  Disable outputs below:  " << Speed(doc.m_fDisableSpeed, nUnits) << "\n"
      << "  Re-enable outputs on:   " << Pick(kReenable, 2, doc.m_wReenableMode) << "\n"
      << "  Remote outputs:         " << Pick(kRemoteOutputs, 4, doc.m_wRemoteOutputs) << "\n"
      << "  Remote inputs:          " << Pick(kRemoteInputs, 4, doc.m_wRemoteInputs) << "\n"
      << "  Latch warnings:         " << onOff(doc.m_bLatch) << "\n"
      << "  Remote recall:          " << onOff(doc.m_bRemoteRecall) << "\n"
      << "  Purge hammer:           " << onOff(doc.m_bPurgeHammer) << "\n\n";

  out << "Guns\n";
  for (size_t i = 0; i < doc.m_gunComps.size(); ++i) {
    const CGunComp& gun = doc.m_gunComps[i];
    out << "  Gun " << i + 1 << ": offsets " << Distance(gun.m_fTriggerOffset[0], nUnits) << " / "
        << Distance(gun.m_fTriggerOffset[1], nUnits) << ", " << Pick(kGunMode, 2, gun.m_wMode)
        << " mode, " << int(gun.m_nPoints) << (gun.m_nPoints == 1 ? " point" : " points");
    // The second bound stops the reading at kMaxPoints even if the stored point count is larger.
    // The first point follows ": ", later ones "; ".
    for (int p = 0; p < gun.m_nPoints && p < CGunComp::kMaxPoints; ++p)
      out << (p ? "; " : ": ") << Speed(gun.m_wSpeed[p], nUnits) << " on " << Time(gun.m_fOnComp[p])
          << " off " << Time(gun.m_fOffComp[p]);
    out << "\n";
  }

  out << "\nPrograms (" << doc.m_programs.size() << ")\n";
  out << "  Number  Beads (gun 1-4)  Description / bead types\n";
  for (const CProgram& program : doc.m_programs) {
    char number[16];
    // Two spaces, six digits and two spaces make ten columns, the width of "  Number  " in the
    // heading. The longest 32-bit number, -2147483648, fills the buffer exactly, terminator
    // included.
    std::snprintf(number, sizeof number, "  %6d  ", program.m_nNumber);
    std::string beads;
    std::string types;
    for (const CChannel& channel : program.m_channels) {
      char count[8];
      // Counts are left-aligned in four columns each, so 3, 0, 12 and 1 line up as "3   0   12  1
      // ".
      std::snprintf(count, sizeof count, "%-4zu", channel.m_beads.size());
      beads += count;
      if (!types.empty()) types += "/";
      types += Pick(kBeadTypes, 5, channel.m_wBeadType);
    }
    // Four channels fill 16 columns; the 17th brings the description under its heading.
    beads.resize(17, ' ');
    out << number << beads << Windows1252ToUtf8(program.m_strDescription) << "  [" << types
        << "]\n";
  }
}
