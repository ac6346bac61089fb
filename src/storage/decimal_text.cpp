/*
 * Parses and prints decimal text with std::from_chars and std::to_chars, which always use '.'
 * whatever the process locale. The sign is taken by hand, and a leading bare point is patched
 * before parsing.
 */
#include "storage/decimal_text.h"

#include <charconv>
#include <cmath>

namespace tz {

bool ParseDecimal(std::string_view text, double& value, size_t* used) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // from_chars takes no sign of its own besides '-', and no '+'.
  double v = 0;
  auto res =
      std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
  // from_chars rejects ".5", so a "0" is put in front and the text is parsed again; the consumed
  // count then drops that added zero, so " .5x" gives used = 3 (blank, point, digit).
  if (res.ec == std::errc::invalid_argument) {
    // ".5" and "5." are numbers too.
    if (i < text.size() && text[i] == '.') {
      std::string with_zero = "0" + std::string(text.substr(i));
      res = std::from_chars(with_zero.data(), with_zero.data() + with_zero.size(), v);
      if (res.ec != std::errc()) return false;
      size_t n = static_cast<size_t>(res.ptr - with_zero.data()) - 1;
      value = negative ? -v : v;
      if (used) *used = i + n;
      return true;
    }
    (void)start;
    return false;
  }
  if (res.ec == std::errc::result_out_of_range) v = HUGE_VAL;
  value = negative ? -v : v;
  if (used) *used = static_cast<size_t>(res.ptr - text.data());
  return true;
}

std::string ShortestDecimal(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace tz
