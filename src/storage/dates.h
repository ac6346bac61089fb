// Calendar dates as the tables store them (YYYYMMDD) and as expressions use them (day numbers).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tz {

struct Date {
  int year = 0, month = 0, day = 0;  // all zero: the empty date
  bool IsEmpty() const { return year == 0 && month == 0 && day == 0; }
  friend bool operator==(const Date&, const Date&) = default;
};

// Month 1-12, day 1-31, 30-day months, February 29 only in a leap year.
bool IsValidDate(int year, int month, int day);
bool IsLeapYear(int year);

// Day numbers are Julian day numbers (1 January 4713 BC = 0); the empty date is 0.
long ToDayNumber(const Date& d);
Date FromDayNumber(long day_number);

// The century of a two-digit year: the year falls within the 100 years starting at
// (current year - 70).
int ExpandTwoDigitYear(int two_digit_year, int current_year);

// "YYYYMMDD"; blanks or an invalid date give the empty date.
Date ParseDtos(std::string_view text);
// Eight characters YYYYMMDD, or eight blanks for an empty date.
std::string FormatDtos(const Date& d);

// The program's date format for CTOD/DTOC: American mm/dd/yyyy unless set to British dd/mm/yyyy.
enum class DateFormat { American, British };
void SetDateFormat(DateFormat f);
DateFormat GetDateFormat();

// Text in the current format; the empty date gives "  /  /    ".
std::string FormatDate(const Date& d);
// Reads month, day and year (in the current format's order) separated by any non-digit;
// a year of one or two digits takes the century rule. Invalid or blank text: empty date.
Date ParseDate(std::string_view text);

Date Today();

}  // namespace tz
