// Decimal numbers as tables store them: always a '.' whatever the process locale (the desktop
// program runs under the user's locale, which may use a decimal comma).
#pragma once

#include <string>
#include <string_view>

namespace tz {

// Reads a decimal number from the start of text after leading blanks: optional sign, digits
// with at most one '.', optional exponent. Returns false when no digits were read. `used`
// (optional) receives the characters consumed, blanks included.
bool ParseDecimal(std::string_view text, double& value, size_t* used = nullptr);

// The shortest text that reads back as the same double ("12.5", "-3", "1e+30").
std::string ShortestDecimal(double value);

}  // namespace tz
