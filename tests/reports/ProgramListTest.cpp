// Which programs the Program Information report prints.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/ProgramList.h"

using namespace zelvane;

namespace {

struct ListCase {
  const char* text;
  int last;  // the last program position
  bool valid;
  std::vector<int> positions;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << '"' << c.text << "\" last " << c.last; }

class ProgramListCases : public ::testing::TestWithParam<ListCase> {};

TEST_P(ProgramListCases, ParsesAsTheDialogReadsIt) {
  const ListCase& c = GetParam();
  const ProgramListResult result = ParseProgramList(c.text, c.last);
  EXPECT_EQ(result.valid, c.valid);
  EXPECT_EQ(result.positions, c.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ProgramListCases,
    ::testing::Values(
        // ranges and single numbers, in the order entered, repeats kept
        ListCase{"3-5,8", 9, true, {3, 4, 5, 8}}, ListCase{"8,3-5", 9, true, {8, 3, 4, 5}},
        ListCase{"2,2", 9, true, {2, 2}}, ListCase{"9", 9, true, {9}}, ListCase{"1-9", 9, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // blanks before a number are read over; a number is its leading digits
        ListCase{" 3, 4 - 6", 9, true, {3, 4, 5, 6}}, ListCase{"7a", 9, true, {7}},
        // a hyphen splits at the first one: 3-5-7 is 3 to 5
        ListCase{"3-5-7", 9, true, {3, 4, 5}},
        // invalid: reversed or empty ranges, 0, past the last position, no digits, empty items
        ListCase{"5-3", 9, false, {}}, ListCase{"3-3", 9, false, {}}, ListCase{"0", 9, false, {}},
        ListCase{"10", 9, false, {}}, ListCase{"8-10", 9, false, {}}, ListCase{"0-2", 9, false, {}},
        ListCase{"", 9, false, {}}, ListCase{"abc", 9, false, {}}, ListCase{"2,,3", 9, false, {}},
        ListCase{"-3", 9, false, {}}, ListCase{"1", 0, false, {}},
        // one bad item spoils the whole list
        ListCase{"2,5-3,4", 9, false, {}},
        // a run of digits far past any position does not wrap round to a valid one
        ListCase{"4294967298", 9, false, {}}));

TEST(ProgramListLength, AHundredEntriesAreTakenAndOneMoreIsRefused) {
  const ProgramListResult hundred = ParseProgramList("1-49,1-49,1,2", 49);
  EXPECT_TRUE(hundred.valid);
  EXPECT_EQ(hundred.positions.size(), 100u);
  EXPECT_FALSE(ParseProgramList("1-49,1-49,1-3", 49).valid);
  EXPECT_FALSE(ParseProgramList("1-49,1-49,1-49,1-49,1-49", 49).valid);
}

TEST(ReportProgramsChoice, AllNeedsAProgramBesideTheFactoryProgram) {
  for (int last : {0, -1}) {
    const CMorletDoc doc = reporttest::ProjectWithPrograms(last);
    const ReportProgramsChoice choice = ChooseReportPrograms(doc, true, "");
    EXPECT_FALSE(choice.ok);
    EXPECT_EQ(choice.message, "Program number(s) given do not exist!  Unable to generate report.");
  }
  const ReportProgramsChoice all = ChooseReportPrograms(reporttest::ProjectWithPrograms(3), true, "");
  EXPECT_TRUE(all.ok);
  EXPECT_EQ(all.positions, (std::vector<int>{1, 2, 3}));
}

TEST(ReportProgramsChoice, TheListIsCheckedAgainstThePrintedProjectsOwnPrograms) {
  const CMorletDoc doc = reporttest::ProjectWithPrograms(4);
  EXPECT_TRUE(ChooseReportPrograms(doc, false, "4").ok);
  const ReportProgramsChoice past = ChooseReportPrograms(doc, false, "5");
  EXPECT_FALSE(past.ok);
  EXPECT_EQ(past.message,
            "Invalid list of programs specified. Please check the list of programs you supplied for accuracy.");
}

}  // namespace
