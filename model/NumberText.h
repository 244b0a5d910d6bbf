#pragma once
// The program's own number format: a dot before the decimals, the way its
// files, its reports and the unit write numbers, whatever number format the
// desktop's language uses. The GUI toolkit switches the C library to the
// desktop's locale at start-up, after which printf would write "150,0" and
// strtof would stop at the dot of "2.5"; every number the program shows,
// reads or prints goes through here instead.
#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// printf in the C locale, whatever locale the process runs in.
std::string FormatNumberText(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string FormatNumberTextV(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

// "%.*f" in the C locale: FormatFixed(2.54, 1) is "2.5".
std::string FormatFixed(double value, int decimals);

// A number read from the start of a field's text, the way a numeric field
// reads it: leading blanks skipped, an optional sign, digits with one
// decimal point (a comma typed counts as the decimal point), an optional
// exponent; reading stops at the first character that does not belong to
// the number. `finite` is false for a text that spells something no field
// may hold ("nan", "inf", a number beyond the float range); `found` is false
// when no number starts the text.
struct LeadingNumber {
  double value = 0;
  bool found = false;
  bool finite = true;
  size_t length = 0;  // characters read, blanks included
};
LeadingNumber ReadLeadingNumber(std::string_view text);

// The whole text (blanks around it allowed) as one finite number, with the
// same decimal point rule; nothing otherwise.
std::optional<double> ReadWholeNumber(std::string_view text);

}  // namespace zelvane
