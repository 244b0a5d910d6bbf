// Program Information: one program's beads per gun, its run-up curves and its trigger options.
#include <algorithm>

#include "model/MorletDoc.h"
#include "reports/ReportSections.h"

namespace zelvane {
namespace {

// Rows per gun in the bead table; beads beyond them print beside the first ones.
constexpr size_t kBeadRows = 12;

// Two rows, each with one label and value on the left and another pair on the right. The
// description goes through PageText because the document keeps it as Windows-1252; title is
// printed just as it is passed in.
void WriteHeader(PageWriter& page, const CProgram& program, const std::string& title, uint16_t units) {
  page.column(FontRole::kLabel, 1, "Name:");
  page.column(FontRole::kValue, 6, PageText(program.m_strDescription));
  page.column(FontRole::kLabel, 12, "Contained in Project:");
  page.column(FontRole::kValue, 18, title);
  page.endRow();
  page.column(FontRole::kLabel, 1, "Number:");
  page.column(FontRole::kValue, 6, std::to_string(program.m_nNumber));
  page.column(FontRole::kLabel, 12, "Units:");
  // A unit word other than kEnglish counts as metric, the same test the number formatting makes.
  page.column(FontRole::kValue, 18, units == CMorletDoc::kEnglish ? "English" : "Metric");
  page.endRow();
}

// Fills the columns at, at + 2 and at + 4. WriteBeadTable calls it with 5 and with 15, so a change
// to these steps must be matched in the headings there. The index counts from 0 and prints from 1.
// The row stays open, because a second set may still have to go on it.
void WriteBeadColumns(PageWriter& page, int at, size_t index, const CBead& bead, uint16_t units) {
  page.column(FontRole::kValue, at, std::to_string(index + 1));
  page.column(FontRole::kValue, at + 2, FormatBeadValue(bead.m_fOrigin, units));
  page.column(FontRole::kValue, at + 4, FormatBeadValue(bead.m_fLength, units));
}

void WriteBeadTable(PageWriter& page, const CProgram& program, uint16_t units) {
  // The right-hand headings are printed only when some channel has more than 12 beads. This must
  // be known before the heading row is written, hence the separate pass over the channels.
  bool secondSet = false;
  for (const CChannel& channel : program.m_channels) secondSet = secondSet || channel.m_beads.size() > kBeadRows;
  page.blankLine(FontRole::kHeading);
  page.rule();
  page.column(FontRole::kColumnHeading, 1, "Gun");
  page.column(FontRole::kColumnHeading, 3, "Trigger");
  page.column(FontRole::kColumnHeading, 5, "Bead No.");
  page.column(FontRole::kColumnHeading, 7, "Offset");
  page.column(FontRole::kColumnHeading, 9, "Length");
  page.column(FontRole::kColumnHeading, 11, "Control");
  if (secondSet) {
    page.column(FontRole::kColumnHeading, 15, "Bead No.");
    page.column(FontRole::kColumnHeading, 17, "Offset");
    page.column(FontRole::kColumnHeading, 19, "Length");
  }
  page.rule();
  for (size_t gun = 0; gun < program.m_channels.size() && gun < CProgram::kChannels; ++gun) {
    const CChannel& channel = program.m_channels[gun];
    const std::vector<CBead>& beads = channel.m_beads;
    // A gun without beads still gets its row: gun, trigger and bead type.
    const size_t rows = std::max<size_t>(1, std::min(beads.size(), kBeadRows));
    // A channel with 15 beads takes 12 rows: the first three also carry beads 13 to 15 on the
    // right, and the other nine have only the left set. Five beads take five rows.
    for (size_t row = 0; row < rows; ++row) {
      // Trigger and control text belong to the whole channel, so they appear once, beside its
      // first bead.
      if (row == 0) {
        page.column(FontRole::kValue, 1, std::to_string(gun + 1));
        page.column(FontRole::kValue, 3, std::to_string(channel.m_nTrigger));
        page.column(FontRole::kValue, 11, ControlText(channel, units));
      }
      // This fails only on the single row kept for a gun without beads, where beads[0] does not
      // exist.
      if (row < beads.size()) WriteBeadColumns(page, 5, row, beads[row], units);
      if (row + kBeadRows < beads.size()) WriteBeadColumns(page, 15, row + kBeadRows, beads[row + kBeadRows], units);
      page.endRow();
    }
  }
  page.rule();
}

std::string Percent(int value) { return std::to_string(value) + "%"; }

// Each output takes two rows, one for each point of its curve. Speed and pressure differ by point;
// the limits and the purge percentage belong to the output and are printed on its first row only.
void WriteRunUp(PageWriter& page, const CProgram& program, uint16_t units) {
  WriteSectionHeading(page, "Runup");
  page.column(FontRole::kColumnHeading, 1, "Output");
  page.column(FontRole::kColumnHeading, 3, "Point");
  page.column(FontRole::kColumnHeading, 5, "Linespeed");
  page.column(FontRole::kColumnHeading, 8, "% Pressure");
  page.column(FontRole::kColumnHeading, 11, "Low Limit");
  page.column(FontRole::kColumnHeading, 14, "High Limit");
  page.column(FontRole::kColumnHeading, 17, "Purge %");
  page.endRow();
  for (size_t output = 0; output < program.m_runUp.size(); ++output) {
    const CRunUp& runUp = program.m_runUp[output];
    for (size_t point = 0; point < 2; ++point) {
      if (point == 0) {
        page.column(FontRole::kValue, 1, std::to_string(output + 1));
        page.column(FontRole::kValue, 11, Percent(runUp.m_nMinPct));
        page.column(FontRole::kValue, 14, Percent(runUp.m_nMaxPct));
        page.column(FontRole::kValue, 17, Percent(runUp.m_nPurgePct));
      }
      page.column(FontRole::kValue, 3, std::to_string(point + 1));
      // The speed is stored in tenths of a metre per minute and converted for display, while the
      // percentages print as stored.
      page.column(FontRole::kValue, 5, FormatLineSpeed(runUp.m_wSpeed[point], units));
      page.column(FontRole::kValue, 8, Percent(runUp.m_nPct[point]));
      page.endRow();
    }
  }
}

// One block of four rows for each trigger, with the values starting at half width instead of at a
// numbered column.
void WriteOptions(PageWriter& page, const CProgram& program, uint16_t units) {
  WriteSectionHeading(page, "Options");
  for (size_t n = 0; n < program.m_triggers.size() && n < CProgram::kTriggers; ++n) {
    const CTrigger& trigger = program.m_triggers[n];
    page.column(FontRole::kColumnHeading, 1, n == 0 ? "Trigger 1" : "Trigger 2");
    page.endRow();
    page.column(FontRole::kLabel, 1, "Minimum Distance Between:");
    page.halfWidth(FontRole::kValue, FormatDistance(trigger.m_fMinDistance, units));
    page.endRow();
    page.column(FontRole::kLabel, 1, "Maximum Distance Between:");
    page.halfWidth(FontRole::kValue, FormatDistance(trigger.m_fMaxDistance, units));
    page.endRow();
    page.column(FontRole::kLabel, 1, "Palletizing:");
    // The glue and skip counts are shown only while palletizing is on, so counts still stored in a
    // disabled trigger do not reach the paper.
    page.halfWidth(FontRole::kValue, trigger.IsPalletizing() ? Printf("Enabled - Glue:  %d, Skip:  %d",
                                                                     trigger.m_wGlueCount, trigger.m_wSkipCount)
                                                             : std::string("Disabled"));
    page.endRow();
  }
}

}  // namespace

// The order of the calls is the order on paper, since each part continues from the row where the
// last one ended. Nothing here checks for the end of the page: LayoutReport writes the title
// first, then splits what is too long and adds the footers.
void WriteProgramBody(PageWriter& page, const CMorletDoc& doc, const CProgram& program, const std::string& title) {
  WriteHeader(page, program, title, doc.m_wUnits);
  WriteBeadTable(page, program, doc.m_wUnits);
  WriteRunUp(page, program, doc.m_wUnits);
  WriteOptions(page, program, doc.m_wUnits);
}

}  // namespace zelvane
