// Where the three reports put their texts: columns, rows, pages and the values printed.
#include <gtest/gtest.h>

#include <sstream>

#include "ReportTestSupport.h"
#include "reports/ReportFormat.h"
#include "reports/ReportText.h"
#include "tests/support/CommaLocale.h"

using namespace zelvane;
using reporttest::Find;
using reporttest::FindAll;
using reporttest::Layout;
using reporttest::RowAt;

namespace {

// A twenty-fourth of the page width, rounded down. Positions are compared for equality, so
// expected values are built from this rounded unit, such as width - 2 * kU, and not from fractions
// of the full width.
const int kU = reporttest::Page().width / 24;

// Gathers a column's texts over the whole page, in the order the layout added them. The face tells
// values from headings in the same column; texts with another anchor are left out.
std::vector<std::string> Column(const ReportPage& page, int units, FontRole font) {
  std::vector<std::string> texts;
  for (const TextItem& item : page.texts)
    if (item.anchor == Anchor::kColumn && item.units == units && item.font == font) texts.push_back(item.text);
  return texts;
}

// Programs 0 to 9 are inserted without a gap, so a position in the list equals the program's
// number here. The next test tells the two apart.
TEST(ProgramReport, AListPrintsOnePagePerEntryInItsOrderWithFooters) {
  const CMorletDoc doc = reporttest::ProjectWithPrograms(9);
  const auto pages = Layout(doc, ReportType::kProgram, {3, 4, 5, 8});
  ASSERT_EQ(pages.size(), 4u);
  const int numbers[] = {3, 4, 5, 8};
  for (int i = 0; i < 4; ++i) {
    // Pages count from 1 in list order, whatever the program: position 8 prints on page 4.
    EXPECT_EQ(pages[i].number, i + 1);
    const TextItem* number = Find(pages[i], "Number:");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(RowAt(pages[i], number->y),
              (std::vector<std::string>{"Number:", std::to_string(numbers[i]), "Units:", "Metric"}));
    EXPECT_NE(Find(pages[i], "Program " + std::to_string(numbers[i])), nullptr);
  }
  // The footer of page 2: report name at u, the page centred, the date right-aligned at W - 2u.
  const PageGeometry g = reporttest::Page();
  const TextItem* name = Find(pages[1], "Program Information");
  const TextItem* footer = nullptr;
  // Title and footer share this text, and Find returns the first match, the title. The small face
  // singles out the footer.
  for (const TextItem& item : pages[1].texts)
    if (item.text == "Program Information" && item.font == FontRole::kSmall) footer = &item;
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->y, g.height - g.height / 30);
  EXPECT_EQ(footer->x, kU);
  // RowAt needs an exact y, so this also shows that the three footer texts share one.
  EXPECT_EQ(RowAt(pages[1], footer->y),
            (std::vector<std::string>{"Program Information", "Page 2", "March 05, 2024"}));
  const TextItem* page = Find(pages[1], "Page 2");
  EXPECT_EQ(page->anchor, Anchor::kCentre);
  EXPECT_EQ(page->x, g.width / 2);
  const TextItem* date = Find(pages[1], "March 05, 2024");
  EXPECT_EQ(date->anchor, Anchor::kRightEdge);
  EXPECT_EQ(date->x, g.width - 2 * kU);
  // ... and the title centred at y = 200 in the title face.
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->y, 200);
  EXPECT_EQ(name->font, FontRole::kTitle);
  EXPECT_EQ(name->anchor, Anchor::kCentre);
}

TEST(ProgramReport, PositionsAreThoseOfThePrintedProjectAndEmptyOnesAreSkipped) {
  CMorletDoc doc = reporttest::ProjectWithPrograms(0);
  // With the factory program, positions 0, 1 and 2 hold programs 0, 2 and 5, so {2, 7, 1} asks for
  // program 5, nothing, and program 2.
  for (int number : {2, 5}) {
    CProgram program(number);
    program.Initialize();
    doc.InsertProgram(program);
  }
  const auto pages = Layout(doc, ReportType::kProgram, {2, 7, 1});
  ASSERT_EQ(pages.size(), 2u);  // position 7 holds nothing
  EXPECT_EQ(RowAt(pages[0], Find(pages[0], "Number:")->y)[1], "5");
  EXPECT_EQ(RowAt(pages[1], Find(pages[1], "Number:")->y)[1], "2");
  // Page numbers close the gap: program 2 came third in the list but prints on page 2.
  EXPECT_NE(Find(pages[1], "Page 2"), nullptr);
}

TEST(Notes, ALongNoteBreaksAtSpacesWithinEveryHundredAndFiftyCharacters) {
  // The running length makes the words differ, and a space follows each one. The loop may
  // overshoot 400, hence the cut afterwards.
  std::string note;
  while (note.size() < 400) note += "glue bead " + std::to_string(note.size()) + " ";
  note.resize(400);
  const std::vector<std::string> lines = BreakNoteLines(note);
  ASSERT_EQ(lines.size(), 3u);
  // Joining with single spaces restores the note, so each break uses up just the space it falls on
  // and no other character is lost.
  EXPECT_EQ(lines[0] + " " + lines[1] + " " + lines[2], note);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 150u);
  // each line ended at the last space the 150 characters held
  EXPECT_EQ(note.rfind(' ', 149), lines[0].size());

  // Without a space a line is cut at 150; the user's line breaks are kept.
  EXPECT_EQ(BreakNoteLines(std::string(400, 'x')),
            (std::vector<std::string>{std::string(150, 'x'), std::string(150, 'x'), std::string(100, 'x')}));
  // A carriage return with its line feed makes one break, so no empty line appears between first
  // and second.
  EXPECT_EQ(BreakNoteLines("first\r\nsecond\nthird"), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(BreakNoteLines("").empty());

  // On the page the note lines start at u on the rows below "Notes:".
  CMorletDoc doc = reporttest::ProjectWithPrograms(1);
  doc.m_strNotes = note;
  for (ReportType type : {ReportType::kSummary, ReportType::kProject}) {
    const ReportPage page = Layout(doc, type)[0];
    const TextItem* label = Find(page, "Notes:");
    ASSERT_NE(label, nullptr);
    int y = label->y;
    // Each y must exceed the one before, starting from the label's, so no line shares a row with
    // another or with the label.
    for (const std::string& line : lines) {
      const TextItem* item = Find(page, line);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->x, kU);
      EXPECT_GT(item->y, y);
      y = item->y;
    }
  }
}

TEST(ProgramReport, FifteenBeadsFillTwelveRowsAndTheSecondSetOfColumns) {
  CMorletDoc doc = reporttest::ProjectWithPrograms(1);
  CChannel& gun1 = doc.m_programs[1].m_channels[0];
  // Origins run 0, 10, ... 140, so a bead can be told by its origin: bead 13 starts at 120.
  for (int i = 0; i < 15; ++i) gun1.m_beads.emplace_back(10.0f * i, 5.0f);
  const ReportPage page = Layout(doc, ReportType::kProgram, {1})[0];

  EXPECT_EQ(FindAll(page, "Bead No.").size(), 2u);
  // The second set repeats the first ten units to the right: Length at 9 and 19, bead numbers at 5
  // and 15.
  EXPECT_EQ(Find(page, "Length")->units, 9);
  EXPECT_EQ(FindAll(page, "Length").back()->units, 19);
  // 12 rows of gun 1 in the first set; beads 13..15 beside beads 1..3
  const std::vector<std::string> firstSet = Column(page, 5, FontRole::kValue);
  // Column reads down the whole page, so values of lower tables may follow the bead numbers; just
  // the first twelve are compared.
  ASSERT_GE(firstSet.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(firstSet[i], std::to_string(i + 1));
  EXPECT_EQ(Column(page, 15, FontRole::kValue), (std::vector<std::string>{"13", "14", "15"}));
  for (int i = 0; i < 3; ++i) {
    const TextItem* beside = Find(page, std::to_string(13 + i));
    std::vector<std::string> row = RowAt(page, beside->y);
    // Each bead adds number, origin and length, so counting from the end works even on the row
    // that begins with the gun's own texts. The row of beads 1 and 13 ends 1, 0, 5, 13, 120, 5.
    EXPECT_EQ(row[row.size() - 6], std::to_string(1 + i)) << i;  // bead i + 1 on the same row
    EXPECT_EQ(row[row.size() - 2], Printf("%0.0f", 10.0 * (12 + i)));
  }
  // The other guns have no beads and still print their first row.
  const std::vector<std::string> guns = Column(page, 1, FontRole::kValue);
  ASSERT_GE(guns.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(guns.begin(), guns.begin() + 4), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Find would take the first "2" in whatever column. The gun is matched by column and face
  // instead, and the first hit is kept because lower tables can use the column too.
  const TextItem* gun2 = nullptr;
  for (const TextItem& item : page.texts)
    if (!gun2 && item.units == 1 && item.text == "2" && item.font == FontRole::kValue) gun2 = &item;
  ASSERT_NE(gun2, nullptr);
  EXPECT_EQ(RowAt(page, gun2->y), (std::vector<std::string>{"2", "1", "Solid"}));
  // A table with 12 beads at most has one set of headings.
  const ReportPage plain = Layout(reporttest::ProjectWithPrograms(1), ReportType::kProgram, {1})[0];
  EXPECT_EQ(FindAll(plain, "Bead No.").size(), 1u);
}

// A bead type and display unit with the text expected for them; the channel's other values stay
// the same for the whole table.
struct ControlCase {
  uint16_t beadType;
  uint16_t units;
  const char* text;
};

TEST(ProgramReport, TheControlTextOfEveryBeadTypeInBothUnits) {
  CChannel channel(1);
  // Distances are held in quarter millimetres, times and speeds in tenths. So 100 / 4 = 25 mm, and
  // 25 / 25.4 = 0.98 prints as 1.0; the margin of 48 is 12 mm, or 0.47, printed 0.5.
  channel.m_fInterval = 100;         // 25 mm, 0.98 in
  channel.m_fOnTime = 15;            // 1.5 ms
  channel.m_fActivateSpeed = 1000;   // 100 m/min, 328 ft/min
  channel.m_nGlueSavings = 40;
  channel.m_fBeginMargin = 48;       // 12 mm
  channel.m_fEndMargin = -1;         // not set
  const ControlCase cases[] = {
      {CChannel::kSolid, CMorletDoc::kMetric, "Solid"},
      {CChannel::kStitch, CMorletDoc::kMetric, "Stitch - 40%,25 mm int"},
      {CChannel::kStitch, CMorletDoc::kEnglish, "Stitch - 40%,1.0 mm int"},
      {CChannel::kDot, CMorletDoc::kMetric, "Dot - 1.5 ms,25 mm int"},
      {CChannel::kDot, CMorletDoc::kEnglish, "Dot - 2 ms,1.0 mm int"},
      {CChannel::kModulate, CMorletDoc::kMetric, "Modulate - 100 m/min,25 mm int"},
      {CChannel::kModulate, CMorletDoc::kEnglish, "Modulate - 328 ft/min,1.0 mm int"},
      {CChannel::kRandomLength, CMorletDoc::kMetric, "Random Length - 12 mm,0 mm"},
      {CChannel::kRandomLength, CMorletDoc::kEnglish, "Random Length - 0.5 mm,0.0 mm"},
      {9, CMorletDoc::kMetric, ""},
  };
  for (const ControlCase& c : cases) {
    channel.m_wBeadType = c.beadType;
    EXPECT_EQ(ControlText(channel, c.units), c.text) << c.beadType << " units " << c.units;
  }
  // On the page: the Dot text beside gun 1's first bead, bead values in the display unit.
  CMorletDoc doc = reporttest::ProjectWithPrograms(1);
  CChannel& gun1 = doc.m_programs[1].m_channels[0];
  gun1.m_wBeadType = CChannel::kDot;
  gun1.m_fOnTime = 15;
  // 212.5 is a tie, and rounding to even prints 212. The interval stays as Initialize left it, and
  // the text expected below counts on that being 25 mm.
  gun1.m_beads.emplace_back(212.5f, 30.0f);
  const ReportPage page = Layout(doc, ReportType::kProgram, {1})[0];
  const TextItem* control = Find(page, "Dot - 1.5 ms,25 mm int");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->units, 11);
  // The row lists texts as they were laid out, not from left to right: the control text at unit 11
  // comes before the bead number at unit 5.
  EXPECT_EQ(RowAt(page, control->y), (std::vector<std::string>{"1", "1", "Dot - 1.5 ms,25 mm int", "1", "212", "30"}));
}

TEST(ProjectReport, SpeedsPrintInMetersOrFeetPerMinuteAndTiesRoundToEven) {
  for (uint16_t units : {CMorletDoc::kMetric, CMorletDoc::kEnglish}) {
    CMorletDoc doc = reporttest::ProjectWithPrograms(1, units);
    doc.m_wAlarmSpeed = 1000;
    // In feet, 212.5 * 3.28 = 697, so the tie matters for the metric text alone.
    doc.m_fDisableSpeed = 2125;  // 212.5 m/min prints 212, as C's printf rounds the tie
    const ReportPage page = Layout(doc, ReportType::kProject)[0];
    const bool metric = units == CMorletDoc::kMetric;
    const TextItem* alarm = Find(page, "Enable Alarm Below:");
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(RowAt(page, alarm->y)[1], metric ? "100 m/min" : "328 ft/min");
    EXPECT_EQ(RowAt(page, Find(page, "Disable Outputs Below:")->y)[1], metric ? "212 m/min" : "697 ft/min");
    // The same text stands again in the gun rows; Find takes the first, which belongs to the alarm
    // speed.
    const TextItem* value = Find(page, metric ? "100 m/min" : "328 ft/min");
    EXPECT_EQ(value->anchor, Anchor::kHalfWidth);
    EXPECT_EQ(value->x, reporttest::Page().width / 2);
    // the gun compensation's first point, speed 1000
    const TextItem* lineSpeed = Find(page, "Linespeed");
    ASSERT_NE(lineSpeed, nullptr);
    EXPECT_EQ(Column(page, 9, FontRole::kValue),
              std::vector<std::string>(4, metric ? "100 m/min" : "328 ft/min"));
  }
}

TEST(ProjectReport, TheSettingsLabelsAndTheirTexts) {
  CMorletDoc doc = reporttest::ProjectWithPrograms(1);
  doc.m_wAutoStart = 1;
  doc.m_wTrigPolarity = {0, 1};
  doc.m_wReenableMode = 1;
  doc.m_bLatch = 1;
  doc.m_wRemoteOutputs = 7;  // any value past the list
  doc.m_wRemoteInputs = 2;
  const ReportPage page = Layout(doc, ReportType::kProject)[0];
  // Takes the text after the label on its row. If a label has no value, at(1) throws and the test
  // fails instead of reading past the row.
  auto value = [&](const char* label) { return RowAt(page, Find(page, label)->y).at(1); };
  EXPECT_EQ(value("Name:"), "line3.prj");
  EXPECT_EQ(value("Autostart:"), "Automatic");
  EXPECT_EQ(value("Units:"), "Metric");
  EXPECT_EQ(value("Trigger 1 Polarity:"), "Normally Open");
  EXPECT_EQ(value("Trigger 2 Polarity:"), "Normally Closed");
  EXPECT_EQ(value("Re-Enable Outputs On:"), "Next Product Pass Trigger");
  EXPECT_EQ(value("Latch Enabled:"), "TRUE");
  EXPECT_EQ(value("Remote Recall Enabled:"), "FALSE");
  EXPECT_EQ(value("Remote Outputs:"), "No Warning or Fault");
  EXPECT_EQ(value("Remote Inputs:"), "Purge Select");
  // label and value stand on one baseline, that of the taller label face
  const TextItem* label = Find(page, "Autostart:");
  // Label and value share the row's y, but the baseline comes from the label face. With its own
  // smaller ascent the value would sit higher than its label.
  EXPECT_EQ(Find(page, "Automatic")->baseline, label->baseline);
  EXPECT_EQ(label->baseline, label->y + FontAscent(FontRole::kLabel, reporttest::Page().dpi));
}

TEST(ProjectReport, GunControlRowsInTimeAndInDistanceMode) {
  struct Case {
    uint16_t units;
    uint16_t mode;
    std::vector<std::string> row;
  };
  // Offsets of 400 and 200 quarter millimetres are 100 mm (3.9 in) and 50 mm (2.0 in). At 100
  // m/min, or 1.667 mm per ms, 18 ms gives 30 mm (1.2 in) and 2.5 ms gives 4.2 mm, printed 4, or
  // 0.2 in.
  const Case cases[] = {
      {CMorletDoc::kMetric, CGunComp::kModeTime, {"1", "100 mm", "50 mm", "100 m/min", "18.0 ms", "2.5 ms"}},
      {CMorletDoc::kEnglish, CGunComp::kModeTime, {"1", "3.9 in", "2.0 in", "328 ft/min", "18.0 ms", "2.5 ms"}},
      // the distances the Gun page shows: 18 ms at 100 m/min is 30 mm
      {CMorletDoc::kMetric, CGunComp::kModeDistance, {"1", "100 mm", "50 mm", "100 m/min", "30 mm", "4 mm"}},
      {CMorletDoc::kEnglish, CGunComp::kModeDistance, {"1", "3.9 in", "2.0 in", "328 ft/min", "1.2 in", "0.2 in"}},
  };
  for (const Case& c : cases) {
    CMorletDoc doc = reporttest::ProjectWithPrograms(1, c.units);
    CGunComp& comp = doc.m_gunComps[0];
    comp.m_fTriggerOffset = {400, 200};
    comp.m_wMode = c.mode;
    // Both compensations are set in tenths of a millisecond whatever the mode; the mode changes
    // only how they print.
    comp.m_fOnComp[0] = 180;
    comp.m_fOffComp[0] = 25;
    comp.m_fOnComp[1] = 999;  // only the first point is printed
    const ReportPage page = Layout(doc, ReportType::kProject)[0];
    const TextItem* gun1 = nullptr;
    // The program list higher up can also print a 1 in this column, so a hit counts only below the
    // "No." heading.
    for (const TextItem& item : page.texts)
      if (item.units == 1 && item.text == "1" && item.font == FontRole::kValue && item.y > Find(page, "No.")->y)
        gun1 = &item;
    ASSERT_NE(gun1, nullptr);
    EXPECT_EQ(RowAt(page, gun1->y), c.row) << c.units << "/" << c.mode;
    const std::vector<std::string> columns = {"No.", "GTO", "Compensation", "Trigger 1", "Trigger 2", "Linespeed",
                                              "On", "Off"};
    // Trigger 1 starts at GTO's unit 3 and Linespeed at Compensation's unit 9, so each group
    // heading begins where its first column does.
    const int at[] = {1, 3, 9, 3, 6, 9, 12, 14};
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(Find(page, columns[i])->units, at[i]) << columns[i];
  }
}

TEST(ProjectReport, ThirtyProgramsRunInTwoPairsOfColumns) {
  // The first pair of columns takes 25 programs and leaves 26 to 30 for the second: program 26
  // stands beside program 1, program 30 beside program 5.
  const CMorletDoc doc = reporttest::ProjectWithPrograms(30);
  const ReportPage page = Layout(doc, ReportType::kProject)[0];
  EXPECT_EQ(FindAll(page, "#").size(), 2u);
  EXPECT_EQ(FindAll(page, "#")[1]->units, 12);
  EXPECT_EQ(FindAll(page, "Description")[1]->units, 13);
  for (int n = 1; n <= 30; ++n) {
    const TextItem* description = Find(page, "Program " + std::to_string(n));
    ASSERT_NE(description, nullptr) << n;
    EXPECT_EQ(description->units, n <= 25 ? 2 : 13) << n;
    if (n > 25) EXPECT_EQ(description->y, Find(page, "Program " + std::to_string(n - 25))->y) << n;
  }
  // Gun Control starts below the longer column, not over the second one.
  EXPECT_GT(Find(page, "Gun Control")->y, Find(page, "Program 25")->y);
  // Up to 25 programs: one pair of columns.
  EXPECT_EQ(FindAll(Layout(reporttest::ProjectWithPrograms(25), ReportType::kProject)[0], "#").size(), 1u);
}

TEST(Sections, HeadingsFacesAndTheBlankLineBeforeEach) {
  const CMorletDoc doc = reporttest::ProjectWithPrograms(2);
  const ReportPage project = Layout(doc, ReportType::kProject)[0];
  const ReportPage program = Layout(doc, ReportType::kProgram, {1})[0];
  const int blank = FontLineHeight(FontRole::kHeading, reporttest::Page().dpi);
  // ASSERT_NE returns from this lambda alone, so a missing heading does not stop the checks of the
  // others.
  auto check = [&](const ReportPage& page, const char* heading) {
    const TextItem* item = Find(page, heading);
    ASSERT_NE(item, nullptr) << heading;
    EXPECT_EQ(item->font, FontRole::kHeading) << heading;
    EXPECT_EQ(item->units, 1) << heading;
    // nothing printed in the blank line above the heading
    for (const TextItem& other : page.texts)
      EXPECT_FALSE(other.y < item->y && other.y > item->y - blank) << heading << " / " << other.text;
  };
  for (const char* heading : {"Programs", "Gun Control"}) check(project, heading);
  for (const char* heading : {"Runup", "Options"}) check(program, heading);
  // Headings inside a section take the column face, even Trigger 1, which starts at unit 1 like a
  // section heading.
  EXPECT_EQ(Find(project, "Compensation")->font, FontRole::kColumnHeading);
  EXPECT_EQ(Find(program, "Trigger 1")->font, FontRole::kColumnHeading);
  EXPECT_EQ(Find(program, "Trigger 1")->units, 1);
}

TEST(ProgramReport, RunupAndOptionsRows) {
  CMorletDoc doc = reporttest::ProjectWithPrograms(1);
  CProgram& program = doc.m_programs[1];
  // Speeds are in tenths, so 300 prints as 30 m/min. Only output 2, at index 1, is changed; the
  // rows of output 1 show the initial values.
  program.m_runUp[1].m_wSpeed = {300, 2000, 0, 0, 0};
  program.m_runUp[1].m_nPct = {20, 90, 0, 0, 0};
  program.m_runUp[1].m_nMinPct = 5;
  program.m_triggers[0].m_fMinDistance = 400;
  program.m_triggers[1].m_wGlueCount = 3;
  program.m_triggers[1].m_wSkipCount = 2;
  const ReportPage page = Layout(doc, ReportType::kProgram, {1})[0];
  // Walks down from the heading by the line height of each face. RowAt matches y exactly, so any
  // other row spacing would give empty or wrong rows here.
  const int firstRow = Find(page, "Output")->y + FontLineHeight(FontRole::kColumnHeading, reporttest::Page().dpi);
  std::vector<std::vector<std::string>> rows;
  for (int y = firstRow, i = 0; i < 4; ++i) {
    rows.push_back(RowAt(page, y));
    y += FontLineHeight(FontRole::kValue, reporttest::Page().dpi);
  }
  // An output takes two rows: the first holds its own figures and then point 1, the second only
  // point 2 with its speed and percentage.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "0%", "100%", "10%", "1", "0 m/min", "0%"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "100 m/min", "100%"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "5%", "100%", "10%", "1", "30 m/min", "20%"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"2", "200 m/min", "90%"}));
  // Both triggers print the same labels, so the first hit belongs to trigger 1 and the second to
  // trigger 2.
  const auto minimum = FindAll(page, "Minimum Distance Between:");
  ASSERT_EQ(minimum.size(), 2u);
  EXPECT_EQ(RowAt(page, minimum[0]->y)[1], "100 mm");
  const auto palletizing = FindAll(page, "Palletizing:");
  EXPECT_EQ(RowAt(page, palletizing[0]->y)[1], "Disabled");
  EXPECT_EQ(RowAt(page, palletizing[1]->y)[1], "Enabled - Glue:  3, Skip:  2");
}

TEST(SummaryReport, NameNotesAndOneRowPerProgramAfterTheFactoryProgram) {
  CMorletDoc doc = reporttest::ProjectWithPrograms(3);
  // Comparison is by bytes, so the single byte E9 has to become C3 A9. ASCII descriptions are
  // equal in both encodings and would not show a missed conversion.
  doc.m_programs[2].m_strDescription = "Caf\xE9";  // Windows-1252 in the file, UTF-8 on the page
  const auto pages = Layout(doc, ReportType::kSummary);
  ASSERT_EQ(pages.size(), 1u);
  const ReportPage& page = pages[0];
  EXPECT_EQ(Find(page, "line3.prj")->units, 6);
  EXPECT_EQ(Column(page, 1, FontRole::kValue), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(page, 5, FontRole::kValue), (std::vector<std::string>{"Program 1", "Caf\xC3\xA9", "Program 3"}));
  EXPECT_EQ(Find(page, "Factory Program"), nullptr);
  EXPECT_EQ(page.rules.size(), 1u);
  EXPECT_LT(page.rules[0].y, Find(page, "Number")->y);
  EXPECT_EQ(page.rules[0].x1, kU);
  EXPECT_EQ(page.rules[0].x2, reporttest::Page().width - kU);
  EXPECT_EQ(Find(page, "Project Summary List")->y, 200);
  const PageGeometry g = reporttest::Page();
  // The summary's footer stands a twentieth of the height above the bottom edge, the program
  // report's a thirtieth.
  EXPECT_EQ(Find(page, "Page 1")->y, g.height - g.height / 20);
  // a project without programs beside the factory program lists none
  EXPECT_TRUE(Column(Layout(reporttest::ProjectWithPrograms(0), ReportType::kSummary)[0], 1, FontRole::kValue).empty());
}

TEST(ReportText, OneLineAnItemTopToBottom) {
  const auto pages = Layout(reporttest::ProjectWithPrograms(1), ReportType::kSummary);
  std::ostringstream out;
  WriteReportText(pages, out);
  const std::string text = out.str();
  // A search with rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(text.rfind("page 1\ny=200 centre W/2 title \"Project Summary List\"\n", 0), 0u) << text;
  // The fragments leave out the y value, so they still hold when a row moves; column, face and
  // text must match.
  EXPECT_NE(text.find(" col 6u value \"line3.prj\"\n"), std::string::npos);
  EXPECT_NE(text.find(" rule 1u..W-1u\n"), std::string::npos);
  EXPECT_NE(text.find(" right W-2u small \"March 05, 2024\"\n"), std::string::npos);
  EXPECT_LT(text.find("\"Number\""), text.find("\"Program 1\""));
}

TEST(ReportDates, FooterDatesAndTheDatesACommandLineTakes) {
  EXPECT_EQ(FormatReportDate({2024, 12, 31}), "December 31, 2024");
  ReportDate date;
  // Fills date, which the next line formats. 2024 is a leap year; the same day in 2023 is refused
  // below.
  EXPECT_TRUE(ParseReportDate("2024-02-29", date));
  EXPECT_EQ(FormatReportDate(date), "February 29, 2024");
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "24-01-01", "2024-01-01x", "", "2024/01/01"})
    EXPECT_FALSE(ParseReportDate(bad, date)) << bad;
}

}  // namespace

namespace {

// Every report of an English project with Dot beads, its decimals included,
// as the text the companion prints.
std::string AllReportsText() {
  // English units print decimals where metric ones print whole numbers, and the decimals are what
  // a comma locale could change.
  CMorletDoc doc = reporttest::ProjectWithPrograms(2, CMorletDoc::kEnglish);
  doc.m_wAlarmSpeed = 1500;
  CChannel& gun1 = doc.m_programs[1].m_channels[0];
  gun1.m_wBeadType = CChannel::kDot;
  gun1.m_fOnTime = 15;
  gun1.m_fInterval = 100;
  gun1.m_beads.emplace_back(2.5f, 1.5f);
  std::ostringstream text;
  // Only the program report gets a list: position 1, the program whose beads were set above.
  for (ReportType type : {ReportType::kSummary, ReportType::kProject, ReportType::kProgram})
    WriteReportText(Layout(doc, type, type == ReportType::kProgram ? std::vector<int>{1} : std::vector<int>{}), text);
  return text.str();
}

// The first line in which two texts differ, both versions; empty when equal.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string l, r;
  while (true) {
    // Both lines are read before either result is tested. Joined in one && expression, the right
    // read would be skipped once the left text ends, and extra lines on the right would go
    // unnoticed.
    const bool moreLeft = static_cast<bool>(std::getline(left, l));
    const bool moreRight = static_cast<bool>(std::getline(right, r));
    if (!moreLeft && !moreRight) return {};
    if (!moreLeft || !moreRight || l != r) return l + " | " + r;
  }
}

}  // namespace

TEST(ReportFormat, ACommaDecimalDesktopPrintsTheSameReportWithDots) {
  // Made before the comma locale is set up, so that the locale is the only difference between the
  // two texts. The checks that follow prove that decimals are present; without any, the comparison
  // could not show a comma.
  const std::string plain = AllReportsText();
  ASSERT_NE(plain.find("\"2.5\""), std::string::npos) << "the bead's origin, with its decimal";
  ASSERT_NE(plain.find("1.0 mm int"), std::string::npos);
  CommaDecimalLocale comma;
  // Without an active comma locale the rest would compare like with like, so the test stops here
  // and gives the reason.
  ASSERT_TRUE(comma.active()) << comma.why();
  EXPECT_EQ(FormatTime(1500), "150.0 ms");
  EXPECT_EQ(FormatDistance(400, CMorletDoc::kEnglish), "3.9 in");
  EXPECT_EQ(FirstDifferentLine(AllReportsText(), plain), "");
}
