// The program's number format: fields read a comma as the decimal point and
// refuse what no field may hold; everything shown or printed has a dot. Both
// hold under a desktop language with a decimal comma, which the GUI toolkit
// hands to the C library at start-up.
#include <gtest/gtest.h>

#include <cmath>

#include "model/NumberText.h"
#include "tests/support/CommaLocale.h"

using namespace zelvane;

namespace {

struct LeadingCase {
  const char* text;
  bool found, finite;
  double value;
};

// Reading a field's text the way the numeric edit does.
constexpr LeadingCase kLeading[] = {
    {"2.5", true, true, 2.5},
    {"2,5", true, true, 2.5},     // the comma a German keyboard gives is the decimal point
    {"  12.6mm", true, true, 12.6},
    {"-1", true, true, -1},
    {"+3", true, true, 3},
    {".5", true, true, 0.5},
    {"5.", true, true, 5},
    {"1,25.7", true, true, 1.25},  // one decimal point: reading stops at the second
    {"1e2", true, true, 100},
    {"1e", true, true, 1},         // an exponent without digits is not read
    {"abc", false, true, 0},
    {"", false, true, 0},
    {".", false, true, 0},
    {"-", false, true, 0},
    {"nan", true, false, 0},
    {"NaN", true, false, 0},
    {"-inf", true, false, 0},
    {"infinity", true, false, 0},
    {"1e39", true, false, 0},      // beyond what a float holds
};

void ExpectReadsAsTheFieldsDo() {
  for (const LeadingCase& c : kLeading) {
    const LeadingNumber n = ReadLeadingNumber(c.text);
    EXPECT_EQ(n.found, c.found) << c.text;
    EXPECT_EQ(n.finite, c.finite) << c.text;
    if (c.found && c.finite) EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
  }
  EXPECT_EQ(ReadWholeNumber(" 2,5 "), 2.5);
  EXPECT_EQ(ReadWholeNumber("393.7"), 393.7);
  for (const char* refused : {"2.5x", "", "nan", "inf", "1,2,3", "1e39", "--1"})
    EXPECT_FALSE(ReadWholeNumber(refused).has_value()) << refused;
}

void ExpectPrintsWithADot() {
  EXPECT_EQ(FormatFixed(150, 1), "150.0");
  EXPECT_EQ(FormatFixed(2.54, 1), "2.5");
  EXPECT_EQ(FormatFixed(212.5, 0), "212");  // a tie rounds to even, as the reports always printed
  EXPECT_EQ(FormatNumberText("%0.1f in|%0.0f mm", 3.94, 63.0), "3.9 in|63 mm");
}

}  // namespace

TEST(NumberText, FieldsReadACommaAsTheDecimalPointAndRefuseNonFiniteValues) { ExpectReadsAsTheFieldsDo(); }

TEST(NumberText, NumbersPrintWithADot) { ExpectPrintsWithADot(); }

TEST(NumberText, ACommaDecimalDesktopChangesNeitherReadingNorPrinting) {
  CommaDecimalLocale comma;
  ASSERT_TRUE(comma.active()) << comma.why();
  ExpectReadsAsTheFieldsDo();
  ExpectPrintsWithADot();
}
