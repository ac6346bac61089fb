/*
 * Converts dates between stored YYYYMMDD text, display text in a program-wide month/day or
 * day/month order, and Julian day numbers for arithmetic. g_format is the shared setting that
 * FormatDate and ParseDate read; SetDateFormat changes it for every later call. Two-digit years in
 * ParseDate take their century from Today(), so results depend on the local clock.
 */
#include "storage/dates.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace tz {

namespace {
DateFormat g_format = DateFormat::American;
}

// For example, 1900 is not a leap year, but 2000 is.
bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool IsValidDate(int y, int m, int d) {
  // Only years 1 to 9999 count, which keeps every valid year to four digits.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  if ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30) return false;
  if (m == 2 && d > (IsLeapYear(y) ? 29 : 28)) return false;
  return true;
}

long ToDayNumber(const Date& dt) {
  if (dt.IsEmpty()) return 0;
  // Gregorian calendar to Julian day number.
  long a = (14 - dt.month) / 12;
  long y = dt.year + 4800 - a;
  long m = dt.month + 12 * a - 3;
  // For 2000-01-01: a=1, y=6799, m=10, giving 1+306+2481635+1699-67+16-32045 = 2451545. Counting
  // March as month 0 puts February's leap day at the end of the shifted year.
  return dt.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

Date FromDayNumber(long jdn) {
  // Zero maps back to the empty date, so an empty date survives the round trip.
  if (jdn <= 0) return {};
  long a = jdn + 32044;
  long b = (4 * a + 3) / 146097;
  long c = a - 146097 * b / 4;
  long d = (4 * c + 3) / 1461;
  long e = c - 1461 * d / 4;
  long m = (5 * e + 2) / 153;
  Date out;
  out.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  out.month = static_cast<int>(m + 3 - 12 * (m / 10));
  out.year = static_cast<int>(100 * b + d - 4800 + m / 10);
  // A day number outside years 1-9999 gives the empty date.
  if (!IsValidDate(out.year, out.month, out.day)) return {};
  return out;
}

int ExpandTwoDigitYear(int yy, int current_year) {
  // With 2024 as the current year, start is 1954. A yy of 30 first gives 1930, which is below
  // 1954, so it becomes 2030; a yy of 60 stays 1960.
  int start = current_year - 70;
  int year = (start / 100) * 100 + yy;
  if (year < start) year += 100;
  return year;
}

Date ParseDtos(std::string_view t) {
  // Only the first eight characters are read; eight blanks fail the digit check and give the empty
  // date.
  if (t.size() < 8) return {};
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return {};
    v[i] = t[i] - '0';
  }
  int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  int m = v[4] * 10 + v[5];
  int d = v[6] * 10 + v[7];
  if (!IsValidDate(y, m, d)) return {};
  return {y, m, d};
}

std::string FormatDtos(const Date& d) {
  if (d.IsEmpty() || !IsValidDate(d.year, d.month, d.day)) return std::string(8, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
  return buf;
}

void SetDateFormat(DateFormat f) {
  g_format = f;
}
DateFormat GetDateFormat() {
  return g_format;
}

std::string FormatDate(const Date& d) {
  if (d.IsEmpty()) return "  /  /    ";
  char buf[32];
  if (g_format == DateFormat::British)
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
  return buf;
}

Date ParseDate(std::string_view text) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      cur += c;
    } else if (!cur.empty()) {
      parts.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  // Any run of non-digits separates the parts. Parts longer than four digits are refused, which
  // also keeps stoi from overflowing.
  if (parts.size() != 3) return {};
  for (const auto& p : parts)
    if (p.size() > 4) return {};
  int a = std::stoi(parts[0]), b = std::stoi(parts[1]);
  int y = std::stoi(parts[2]);
  // A three-digit year such as 024 is not expanded and stays year 24.
  if (parts[2].size() <= 2) y = ExpandTwoDigitYear(y, Today().year);
  int m = g_format == DateFormat::British ? b : a;
  int d = g_format == DateFormat::British ? a : b;
  if (!IsValidDate(y, m, d)) return {};
  return {y, m, d};
}

Date Today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // The date follows the local time zone.
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace tz
