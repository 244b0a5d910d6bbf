/*
 * Prints and parses numbers with a dot before the decimals by switching the calling thread to the
 * C locale around the C library calls that depend on it. Printing measures the text first, then
 * fills a string of that size. Reading scans the characters by hand, builds a plain copy in which
 * a decimal comma has become a dot, and lets strtod convert that copy. ReadWholeNumber builds on
 * ReadLeadingNumber and uses the reported length to judge what follows the number.
 */
#include "model/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace zelvane {
namespace {

// Puts this thread in the C locale for the scope's life. uselocale only
// affects the calling thread, so a report written on one thread cannot
// change how another reads or writes numbers meanwhile.
class CLocaleScope {
 public:
  // uselocale hands back the locale it replaces, so nested scopes unwind correctly as long as they
  // end in reverse order, as locals do.
  CLocaleScope() : m_previous(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(m_previous); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    // Made once, on first use, and never freed, so the handle stays valid for each later scope on
    // any thread.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t m_previous;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithWord(std::string_view text, size_t at, std::string_view word) {
  // The caller keeps at within text.size(); beyond it this unsigned subtraction would wrap to a
  // huge value. The word must be given in lower case.
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[at + i]) != word[i]) return false;
  return true;
}

}  // namespace

std::string FormatNumberTextV(const char* pattern, va_list args) {
  const CLocaleScope cLocale;
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy, taken beforehand.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, pattern, args);
  std::string text;
  // An empty result and a formatting error (negative n) both return an empty string.
  if (n > 0) {
    // One byte more for the terminating zero that vsnprintf writes; the second resize cuts it off
    // again.
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return text;
}

std::string FormatNumberText(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string text = FormatNumberTextV(pattern, args);
  va_end(args);
  return text;
}

std::string FormatFixed(double value, int decimals) { return FormatNumberText("%.*f", decimals, value); }

LeadingNumber ReadLeadingNumber(std::string_view text) {
  LeadingNumber result;
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  std::string plain;  // the number as the C library reads it: sign, digits, a dot, exponent
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) plain += text[at++];
  // "infinity" must come before "inf", or only 3 of its 8 characters would count as read.
  for (std::string_view word : {"infinity", "inf", "nan"}) {
    if (StartsWithWord(text, at, word)) {
      result.found = true;
      result.finite = false;
      result.value = word == "nan" ? std::nan("") : (plain == "-" ? -HUGE_VAL : HUGE_VAL);
      result.length = at + word.size();
      return result;
    }
  }
  size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) plain += text[at++], ++digits;
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    size_t fraction = 0;
    size_t after = at + 1;
    std::string tail = ".";
    while (after < text.size() && IsDigit(text[after])) tail += text[after++], ++fraction;
    // A separator without a digit on either side is not taken. "5." and ",5" are numbers, a lone
    // "." is not.
    if (digits + fraction > 0) {
      plain += tail;
      digits += fraction;
      at = after;
    }
  }
  if (digits == 0) return result;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t after = at + 1;
    std::string exponent = "e";
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) exponent += text[after++];
    size_t exponentDigits = 0;
    while (after < text.size() && IsDigit(text[after])) exponent += text[after++], ++exponentDigits;
    // An "e" without digits after it is left unread: "3em" gives 3 with length 1, while "3e2m"
    // gives 300 with length 3.
    if (exponentDigits > 0) {
      plain += exponent;
      at = after;
    }
  }
  {
    const CLocaleScope cLocale;
    result.value = std::strtod(plain.c_str(), nullptr);
  }
  result.found = true;
  // The fields keep floats: a number no float holds is as unusable as "inf".
  result.finite = std::isfinite(result.value) && std::fabs(result.value) <= std::numeric_limits<float>::max();
  result.length = at;
  return result;
}

std::optional<double> ReadWholeNumber(std::string_view text) {
  const LeadingNumber number = ReadLeadingNumber(text);
  if (!number.found || !number.finite) return std::nullopt;
  for (size_t at = number.length; at < text.size(); ++at)
    if (!IsBlank(text[at])) return std::nullopt;
  return number.value;
}

}  // namespace zelvane
