/*
 * Pins the numeric helpers of model/Conversions.h to exact results, so that a change in rounding,
 * truncation or clamping shows up as a wrong value. The cases sit where methods of calculation
 * differ: halves, overflow, NaN, zero speed and lengths that fall between two units. Each test
 * calls the functions directly and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Conversions.h"

TEST(Conversions, RoundNearestHalvesGoUp) {
  EXPECT_EQ(RoundNearest(2.5f), 3);
  EXPECT_EQ(RoundNearest(2.4999f), 2);
  // Halves go towards plus infinity, not away from zero, so -2.5 gives -2 where std::round would
  // give -3.
  EXPECT_EQ(RoundNearest(-2.5f), -2);
  EXPECT_EQ(RoundNearest(-2.6f), -3);
  EXPECT_EQ(RoundNearest(0.49999997f), 0);  // x + 0.5 would round up in single precision
  EXPECT_EQ(RoundNearest(std::nanf("")), 0);
  EXPECT_EQ(RoundNearest(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundNearest(-1e20f), std::numeric_limits<int>::min());
}

TEST(Conversions, IsZero) {
  EXPECT_TRUE(IsZero(0.0f));
  EXPECT_TRUE(IsZero(-0.0000009f));
  EXPECT_FALSE(IsZero(0.0000011f));
}

struct WordCase {
  const char* name;
  int (*fn)(int);
  int argument;
  int expected;
};

TEST(Conversions, FixedPointAndQmmTable) {
  // Captureless lambdas convert to plain function pointers, so helpers with different integer
  // types fit one table. Rounding differs by helper: 103 quarter millimetres are 25.75 mm and give
  // 25, while 400 are 393.7 hundredths of an inch and give 394.
  const WordCase cases[] = {
      {"FtMinToDmMin", [](int v) { return int(FtMinToDmMin(uint16_t(v))); }, 100, 305},
      {"FtMinToDmMin", [](int v) { return int(FtMinToDmMin(uint16_t(v))); }, 10750, 32767},
      {"DmMinToFtMin", [](int v) { return int(DmMinToFtMin(uint16_t(v))); }, 1000, 328},
      {"DmMinToFtMin", [](int v) { return int(DmMinToFtMin(uint16_t(v))); }, 3000, 984},
      {"MmToHundredthInch", [](int v) { return int(MmToHundredthInch(uint16_t(v))); }, 25, 98},
      {"HundredthInchToMm", [](int v) { return int(HundredthInchToMm(uint16_t(v))); }, 100, 25},
      {"MmToQmm", [](int v) { return MmToQmm(uint16_t(v)); }, 25, 100},
      {"QmmToMm", [](int v) { return QmmToMm(uint16_t(v)); }, 103, 25},
      {"QmmToHundredthInch", [](int v) { return QmmToHundredthInch(uint16_t(v)); }, 400, 394},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.argument), c.expected) << c.name << "(" << c.argument << ")";
}

TEST(Conversions, FixedPointKeepsThirtyTwoBitWrap) {
  // Above the exact range the product wraps at 32 bits, as in the unit; the editors never
  // get there, but the arithmetic must be the same where both sides compute it.
  uint32_t wrapped = static_cast<uint32_t>(10751u * 0x30C5u * 32u);
  // 10751 * 0x30C5 * 32 is 4295239520, which leaves 272224 after the wrap; the shift gives 4 and
  // the rounded halving 2, far below the 32767 for 10750.
  EXPECT_EQ(FtMinToDmMin(10751), uint16_t(((wrapped >> 16) + 1) >> 1));
  EXPECT_LT(FtMinToDmMin(10751), FtMinToDmMin(10750));
}

TEST(Conversions, InchesAndMillimetres) {
  EXPECT_EQ(InchToQmm(1.0f), 102);
  EXPECT_EQ(InchToQmm(0.5f), 51);
  EXPECT_FLOAT_EQ(MmToInch(25.4f), 1.0f);
  EXPECT_FLOAT_EQ(InchToMm(2.0f), 50.8f);
}

TEST(Conversions, GunCompDistanceAndTime) {
  // Starts as true so that the first call must clear the flag, not merely leave it alone.
  bool limited = true;
  EXPECT_EQ(GunCompDistanceToTime(0, 100, 30.0f, &limited), 180);
  EXPECT_FALSE(limited);
  // At the rate of the first case, 30 to 180, this would be 2400; the result stops at 2000 and the
  // flag reports it.
  EXPECT_EQ(GunCompDistanceToTime(0, 100, 400.0f, &limited), 2000);
  EXPECT_TRUE(limited);
  EXPECT_EQ(GunCompDistanceToTime(1, 328, 10.9f, &limited), 152);  // trunc(10.9) * 5000 / 328
  EXPECT_EQ(GunCompDistanceToTime(0, 0, 30.0f), 0);
  EXPECT_EQ(GunCompDistanceToTime(1, 0, 30.0f), 0);
  EXPECT_EQ(GunCompDistanceToTime(0, 100, -5.0f), 0);
  EXPECT_EQ(GunCompTimeToDistance(0, 100, 180), 30);
  EXPECT_EQ(GunCompTimeToDistance(1, 328, 152), 99);  // (152*3280*10+5000)/50000, dropped
}

TEST(Conversions, HexDigitValue) {
  EXPECT_EQ(HexDigitValue('b'), 11);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('7'), 7);
  // A character that is no hex digit gives 0, just as '0' would, so the result alone cannot reveal
  // bad input.
  EXPECT_EQ(HexDigitValue('x'), 0);
  EXPECT_EQ(HexDigitValue('G'), 0);
}
