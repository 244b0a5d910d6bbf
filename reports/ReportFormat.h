#pragma once
// The numbers and texts the reports print. Every number goes through the C
// library's printf in the C locale, so an exact half rounds to even (212.5
// prints 212) and the decimal point is a dot, whatever the desktop's
// language, in the printed report, its preview and its PDF alike.
#include <cstdint>
#include <string>

class CChannel;

namespace zelvane {

struct ReportDate {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;
};

// "%B %d, %Y" with English month names whatever the locale: "March 05, 2024".
std::string FormatReportDate(const ReportDate& date);
// Parses YYYY-MM-DD (a real calendar date); false otherwise.
bool ParseReportDate(const std::string& text, ReportDate& date);

std::string Printf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A stored float as the unit's 16-bit word: truncated; negative values give 0
// and values no word holds saturate.
uint16_t StoredWord(float stored);

// Line speed stored in 0.1 m/min: "%0.0f m/min" or "%0.0f ft/min".
std::string FormatLineSpeed(double dmMin, uint16_t units);
// The line speed as a whole number the way it is printed (m/min or ft/min).
int PrintedLineSpeed(double dmMin, uint16_t units);
// Distance stored in qmm: "%0.0f mm" or "%0.1f in".
std::string FormatDistance(float qmm, uint16_t units);
// Time stored in 0.1 ms: "%0.1f ms".
std::string FormatTime(double tenthsMs);
// Bead origin or length, stored in the display unit: "%0.0f" or "%0.1f".
std::string FormatBeadValue(float value, uint16_t units);
// The bead type with its parameters, as the bead table prints it.
std::string ControlText(const CChannel& channel, uint16_t units);

}  // namespace zelvane
