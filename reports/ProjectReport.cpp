// Project Information: the system settings, the program list and the gun control table.
#include <algorithm>

#include "model/Conversions.h"
#include "model/MorletDoc.h"
#include "reports/ReportSections.h"

namespace zelvane {
namespace {

// Programs numbered from here on go into the second pair of columns.
constexpr int kSecondColumnFrom = 26;

// With four texts, the values 0 to 3 select their own text and 7 selects the fourth. The list must
// not be empty, because size() - 1 would wrap round. Returning the pointer is valid after the list
// is gone because the callers pass string literals, which live as long as the program.
const char* Pick(uint16_t value, std::initializer_list<const char*> texts) {
  // The last text stands for any value beyond the list, as the unit reads them.
  const size_t index = std::min<size_t>(value, texts.size() - 1);
  return *(texts.begin() + index);
}

// Writes one complete row, so a setting can be added or moved with a single call and no other row
// changes.
void Label(PageWriter& page, const char* label, const std::string& value) {
  page.column(FontRole::kLabel, 1, label);
  page.halfWidth(FontRole::kValue, value);
  page.endRow();
}

// The rows appear in the order of these calls. Flags and mode words count as set when they are not
// zero; the two remote settings have several choices and go through Pick.
void WriteSettings(PageWriter& page, const CMorletDoc& doc) {
  const uint16_t units = doc.m_wUnits;
  auto onOff = [](int32_t flag) { return std::string(flag ? "TRUE" : "FALSE"); };
  Label(page, "Autostart:", doc.m_wAutoStart ? "Automatic" : "Manual");
  Label(page, "Units:", units == CMorletDoc::kEnglish ? "English" : "Metric");
  Label(page, "Trigger 1 Polarity:", doc.m_wTrigPolarity[0] ? "Normally Closed" : "Normally Open");
  Label(page, "Trigger 2 Polarity:", doc.m_wTrigPolarity[1] ? "Normally Closed" : "Normally Open");
  Label(page, "Enable Alarm Below:", FormatLineSpeed(doc.m_wAlarmSpeed, units));
  Label(page, "Disable Outputs Below:", FormatLineSpeed(doc.m_fDisableSpeed, units));
  Label(page, "Re-Enable Outputs On:", doc.m_wReenableMode ? "Next Product Pass Trigger" : "Current Product");
  Label(page, "Latch Enabled:", onOff(doc.m_bLatch));
  Label(page, "Remote Recall Enabled:", onOff(doc.m_bRemoteRecall));
  Label(page, "Purge Hammering Enabled:", onOff(doc.m_bPurgeHammer));
  Label(page, "Remote Outputs:", Pick(doc.m_wRemoteOutputs, {"Low Line Speed & Fault/Warning", "Warning & Fault",
                                                             "Run & Ready", "No Warning or Fault"}));
  Label(page, "Remote Inputs:",
        Pick(doc.m_wRemoteInputs, {"Unit Disable", "Purge All", "Purge Select", "Reset Palletizing"}));
}

// Lists the programs from position 1 on, split by their own number and not by their place in the
// list. Three programs numbered 1, 2 and 30 therefore fill two rows on the left and one on the
// right.
void WritePrograms(PageWriter& page, const CMorletDoc& doc) {
  WriteSectionHeading(page, "Programs");
  // Looked up in advance because the headings are written before the first program is reached.
  bool secondColumn = false;
  for (size_t n = 1; n < doc.m_programs.size(); ++n)
    secondColumn = secondColumn || doc.m_programs[n].m_nNumber >= kSecondColumnFrom;
  page.column(FontRole::kColumnHeading, 1, "#");
  page.column(FontRole::kColumnHeading, 2, "Description");
  if (secondColumn) {
    page.column(FontRole::kColumnHeading, 12, "#");
    page.column(FontRole::kColumnHeading, 13, "Description");
  }
  page.endRow();
  // Taken after the heading row has ended, so the second pair of columns starts level with the
  // first program and not with the headings.
  const int firstRow = page.y();
  int bottom = firstRow;
  bool inSecond = false;
  for (size_t n = 1; n < doc.m_programs.size(); ++n) {
    const CProgram& program = doc.m_programs[n];
    const bool second = program.m_nNumber >= kSecondColumnFrom;
    // inSecond lets the jump back to the top happen once. Without it, each program of the second
    // group would be printed over the one before.
    if (second && !inSecond) {
      // The second pair of columns runs beside the first, from its top row.
      inSecond = true;
      page.setY(firstRow);
    }
    const int at = second ? 12 : 1;
    page.column(FontRole::kValue, at, std::to_string(program.m_nNumber));
    page.column(FontRole::kValue, at + 1, PageText(program.m_strDescription));
    page.endRow();
    // Ending a row on the right can leave y above the end of the left column, so the lowest point
    // reached is kept. With 20 programs on the left and 3 on the right, it stays below the
    // twentieth.
    bottom = std::max(bottom, page.y());
  }
  // What follows starts below the longer of the two columns.
  page.setY(bottom);
}

// One row for each gun, with its offset for both triggers and the first entry of its speed and
// compensation arrays. The stored mode decides whether the compensation reads as a distance or as
// a time.
void WriteGunControl(PageWriter& page, const CMorletDoc& doc) {
  const uint16_t units = doc.m_wUnits;
  WriteSectionHeading(page, "Gun Control");
  page.rule();
  page.column(FontRole::kColumnHeading, 1, "No.");
  page.column(FontRole::kColumnHeading, 3, "GTO");
  page.column(FontRole::kColumnHeading, 9, "Compensation");
  page.endRow();
  // The second heading row leaves the first column empty and names the parts under "GTO" and
  // "Compensation". Its column numbers are repeated in the value rows below and must change
  // together with them.
  page.column(FontRole::kColumnHeading, 3, "Trigger 1");
  page.column(FontRole::kColumnHeading, 6, "Trigger 2");
  page.column(FontRole::kColumnHeading, 9, "Linespeed");
  page.column(FontRole::kColumnHeading, 12, "On");
  page.column(FontRole::kColumnHeading, 14, "Off");
  page.rule();
  for (size_t gun = 0; gun < doc.m_gunComps.size() && gun < CMorletDoc::kGuns; ++gun) {
    const CGunComp& comp = doc.m_gunComps[gun];
    page.column(FontRole::kValue, 1, std::to_string(gun + 1));
    page.column(FontRole::kValue, 3, FormatDistance(comp.m_fTriggerOffset[0], units));
    page.column(FontRole::kValue, 6, FormatDistance(comp.m_fTriggerOffset[1], units));
    page.column(FontRole::kValue, 9, FormatLineSpeed(comp.m_wSpeed[0], units));
    if (comp.m_wMode == CGunComp::kModeDistance) {
      // As the Gun page shows them: the printed speed and the stored time, both whole.
      const uint16_t speed = static_cast<uint16_t>(PrintedLineSpeed(comp.m_wSpeed[0], units));
      // Takes the whole printed speed, not the stored tenths: in metric, a stored 245 is 24.5
      // m/min and goes in as 24. In English units the result is in hundredths of an inch, so 130
      // prints as "1.3 in".
      auto distance = [&](float time) {
        const uint16_t d = GunCompTimeToDistance(units, speed, StoredWord(time));
        return units == CMorletDoc::kEnglish ? Printf("%0.1f in", d / 100.0) : Printf("%0.0f mm", double(d));
      };
      page.column(FontRole::kValue, 12, distance(comp.m_fOnComp[0]));
      page.column(FontRole::kValue, 14, distance(comp.m_fOffComp[0]));
    } else {
      // Times are stored in tenths of a millisecond, so 125 prints as "12.5 ms".
      page.column(FontRole::kValue, 12, FormatTime(comp.m_fOnComp[0]));
      page.column(FontRole::kValue, 14, FormatTime(comp.m_fOffComp[0]));
    }
    page.endRow();
  }
  page.rule();
}

}  // namespace

// The sections run down the page in this order, each starting at the y the last one left.
// WritePrograms may end on the shorter of its two columns, so the gun table depends on the y it
// restores.
void WriteProjectBody(PageWriter& page, const CMorletDoc& doc, const std::string& title) {
  page.column(FontRole::kLabel, 1, "Name:");
  page.halfWidth(FontRole::kValue, title);
  page.endRow();
  WriteNotes(page, doc.m_strNotes);
  page.blankLine(FontRole::kLabel);
  WriteSettings(page, doc);
  WritePrograms(page, doc);
  WriteGunControl(page, doc);
}

}  // namespace zelvane
