#include "model/Conversions.h"

#include <cmath>
#include <limits>

const char* const kGunCompLimitMessage =
    "The distance values entered yield a gun compensation value greater than 200 ms.  "
    "The distance values will be altered.";

namespace {

// Truncation toward zero that saturates instead of overflowing.
int32_t TruncSaturated(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

}  // namespace

int RoundNearest(float x) {
  if (std::isnan(x)) return 0;
  double value = x;
  double below = std::floor(value);
  double rounded = (value - below) < 0.5 ? below : below + 1.0;
  return TruncSaturated(rounded);
}

bool IsZero(float x) { return std::fabs(x) < 0.000001f; }

int MmToQmm(uint16_t wMm) { return wMm * 4; }

int QmmToMm(uint16_t wQmm) { return wQmm / 4; }

uint16_t InchToQmm(float fInches) {
  float product = static_cast<float>(static_cast<double>(fInches) * 25.4 * 4.0);
  return static_cast<uint16_t>(RoundNearest(product));
}

int QmmToHundredthInch(uint16_t wQmm) {
  return static_cast<int>((wQmm / 4.0 / 25.4 + 0.005) * 100.0);
}

float MmToInch(float fMm) { return static_cast<float>(fMm / 25.4); }

float InchToMm(float fInches) { return static_cast<float>(fInches * 25.4); }

uint16_t FtMinToDmMin(uint16_t wFtMin) {
  uint32_t scaled = static_cast<uint32_t>(wFtMin) * 0x30C5u * 32u;
  return static_cast<uint16_t>(((scaled >> 16) + 1) >> 1);
}

uint16_t DmMinToFtMin(uint16_t wDmMin) {
  uint32_t scaled = static_cast<uint32_t>(wDmMin) * 0xA7FBu;
  return static_cast<uint16_t>(((scaled >> 16) + 1) >> 1);
}

uint16_t MmToHundredthInch(uint16_t wMm) {
  uint32_t scaled = static_cast<uint32_t>(wMm) * 0x3EFEu * 32u;
  return static_cast<uint16_t>(((scaled >> 16) + 1) >> 1);
}

uint16_t HundredthInchToMm(uint16_t wHundredths) {
  uint32_t scaled = static_cast<uint32_t>(wHundredths) * 0x820Cu;
  return static_cast<uint16_t>(((scaled >> 16) + 1) >> 1);
}

uint16_t GunCompDistanceToTime(int nUnits, uint16_t wSpeed, float fDistance, bool* pbLimited) {
  int64_t distance = TruncSaturated(fDistance);
  int64_t time = 0;
  if (nUnits == 1) {
    if (wSpeed != 0) time = distance * 5000 / wSpeed;
  } else {
    uint16_t speedTimesTen = static_cast<uint16_t>(wSpeed * 10);  // 16-bit, as the unit does
    if (speedTimesTen != 0) time = distance * 6000 / speedTimesTen;
  }
  bool limited = time > kMaxGunCompTime;
  if (limited) time = kMaxGunCompTime;
  // A negative distance would wrap to a huge word; no compensation is the sane reading.
  if (time < 0) time = 0;
  if (pbLimited) *pbLimited = limited;
  return static_cast<uint16_t>(time);
}

uint16_t GunCompTimeToDistance(int nUnits, uint16_t wSpeed, uint16_t wTime) {
  int64_t speedTimesTen = static_cast<uint16_t>(wSpeed * 10);
  int64_t distance = nUnits == 1 ? (wTime * speedTimesTen * 10 + 5000) / 50000
                                 : (wTime * speedTimesTen + 500) / 6000;
  return static_cast<uint16_t>(distance);
}

int HexDigitValue(char c) {
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= '0' && c <= '9') return c - '0';
  return 0;
}
