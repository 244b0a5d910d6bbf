/*
 * Turns stored values into the text printed in the reports, and reads and writes report dates.
 * Distances are first cut to a 16-bit word by StoredWord and then converted by ShownDistance; the
 * finished number goes through Printf. ControlText combines these helpers into one description for
 * a channel.
 */
#include "reports/ReportFormat.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "model/Channel.h"
#include "model/Conversions.h"
#include "model/MorletDoc.h"
#include "model/NumberText.h"

namespace zelvane {
namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// 2000 is a leap year and 1900 is not.
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be in 1..12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Qmm as the distance a user sees: whole mm, or inches to 0.01.
double ShownDistance(float qmm, uint16_t units) {
  // Cutting to a whole word comes before the conversion, so any fraction of a qmm is dropped and
  // not rounded.
  const uint16_t word = StoredWord(qmm);
  return units == CMorletDoc::kEnglish ? QmmToHundredthInch(word) / 100.0 : QmmToMm(word);
}

}  // namespace

std::string FormatReportDate(const ReportDate& date) {
  // A month out of range prints as January, which keeps the index inside kMonths. Day and year are
  // printed unchecked.
  const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
  return Printf("%s %02d, %d", kMonths[month - 1], date.day, date.year);
}

bool ParseReportDate(const std::string& text, ReportDate& date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // sscanf alone would accept blanks and signs inside a number, so each of these places must hold
  // a digit.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return false;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
  // The month is tested before DaysInMonth uses it. 2023-02-29 fails here because that February
  // has 28 days, and date keeps its old value.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  date = {y, m, d};
  return true;
}

std::string Printf(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string text = FormatNumberTextV(pattern, args);
  va_end(args);
  return text;
}

uint16_t StoredWord(float stored) {
  // Written as a negated test so that NaN also gives 0. Both limits come before the cast, because
  // converting a float that does not fit the word is undefined. 12.9 becomes 12.
  if (!(stored > 0.0f)) return 0;
  if (stored >= 65535.0f) return 0xFFFF;
  return static_cast<uint16_t>(stored);
}

// Metric keeps the tenths until printing: 125 is 12.5 and prints as "12 m/min", the half going to
// even. English cuts to a word first and converts to whole feet.
std::string FormatLineSpeed(double dmMin, uint16_t units) {
  if (units == CMorletDoc::kEnglish)
    return Printf("%0.0f ft/min", static_cast<double>(DmMinToFtMin(StoredWord(static_cast<float>(dmMin)))));
  return Printf("%0.0f m/min", dmMin / 10.0);
}

// Must stay in step with FormatLineSpeed, since the gun table calculates distances from this
// number and prints them beside that text.
int PrintedLineSpeed(double dmMin, uint16_t units) {
  if (units == CMorletDoc::kEnglish) return DmMinToFtMin(StoredWord(static_cast<float>(dmMin)));
  // The default rounding mode rounds a tie to even, as printf's "%0.0f" does.
  return static_cast<int>(std::nearbyint(dmMin / 10.0));
}

std::string FormatDistance(float qmm, uint16_t units) {
  return units == CMorletDoc::kEnglish ? Printf("%0.1f in", ShownDistance(qmm, units))
                                       : Printf("%0.0f mm", ShownDistance(qmm, units));
}

std::string FormatTime(double tenthsMs) { return Printf("%0.1f ms", tenthsMs / 10.0); }

// No conversion takes place, because the value is already in the display unit; only the number of
// decimals differs.
std::string FormatBeadValue(float value, uint16_t units) {
  return Printf(units == CMorletDoc::kEnglish ? "%0.1f" : "%0.0f", static_cast<double>(value));
}

// Each bead type selects its own parameters: solid has none, random length uses its two margins,
// and the other three end with the interval. Speeds and on times are stored in tenths, so a metric
// dot with an on time of 25 shows 2.5 ms.
std::string ControlText(const CChannel& c, uint16_t units) {
  const bool english = units == CMorletDoc::kEnglish;
  const double interval = ShownDistance(c.m_fInterval, units);
  switch (c.m_wBeadType) {
    case CChannel::kSolid:
      return "Solid";
    case CChannel::kStitch:
      return english ? Printf("%s - %d%%,%0.1f mm int", "Stitch", c.m_nGlueSavings, interval)
                     : Printf("%s - %d%%,%0.0f mm int", "Stitch", c.m_nGlueSavings, interval);
    case CChannel::kDot:
      // The English text prints the on time without decimals ("%01.f"), as it always has.
      return english ? Printf("%s - %01.f ms,%0.1f mm int", "Dot", c.m_fOnTime / 10.0, interval)
                     : Printf("%s - %0.1f ms,%0.0f mm int", "Dot", c.m_fOnTime / 10.0, interval);
    case CChannel::kModulate:
      return english ? Printf("%s - %0.0f ft/min,%0.1f mm int", "Modulate",
                              static_cast<double>(DmMinToFtMin(StoredWord(c.m_fActivateSpeed))), interval)
                     : Printf("%s - %0.0f m/min,%0.0f mm int", "Modulate", c.m_fActivateSpeed / 10.0, interval);
    case CChannel::kRandomLength:
      return english ? Printf("%s - %0.1f mm,%0.1f mm", "Random Length", ShownDistance(c.m_fBeginMargin, units),
                              ShownDistance(c.m_fEndMargin, units))
                     : Printf("%s - %0.0f mm,%0.0f mm", "Random Length", ShownDistance(c.m_fBeginMargin, units),
                              ShownDistance(c.m_fEndMargin, units));
  }
  return {};  // a bead type this program does not know: no text rather than a wrong one
}

}  // namespace zelvane
