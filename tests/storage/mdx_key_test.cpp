// Index key encodings and their order: character, the 12-byte numeric form, dates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "storage/dates.h"
#include "storage/mdx_key.h"

namespace {

using tz::CompareKeys;
using tz::KeyFormat;
using tz::NumericKey;

// Lowercase byte pairs separated by single spaces, the form of the expected strings below.
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

int Cmp(const KeyFormat& f, const std::string& a, const std::string& b) {
  return CompareKeys(f, reinterpret_cast<const uint8_t*>(a.data()),
                     reinterpret_cast<const uint8_t*>(b.data()));
}

// The tests compare CompareKeys' result with exactly -1, 0 or 1, so the difference is reduced to
// its sign.
int Sign(double d) {
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

const KeyFormat kNumeric{'N', 12, false};

// Byte 0 minus 0x34 is the decimal exponent, bits 2-6 of byte 1 count the digits, 0x80 in byte 1
// is the sign, and the ten remaining bytes pack two digits each. For 12345: 0x39 - 0x34 = 5 and
// (0x15 >> 2) & 0x1f = 5 digits, so 12 34 5 reads as 0.12345e5.
TEST(NumericKey, ExactBytes) {
  struct Case {
    double value;
    int decimals;
    const char* bytes;
  } cases[] = {
      {0, 0, "34 01 00 00 00 00 00 00 00 00 00 00"},
      {-0.0001, 2, "34 01 00 00 00 00 00 00 00 00 00 00"},  // rounds to zero, no sign
      {1, 0, "35 05 10 00 00 00 00 00 00 00 00 00"},
      {10, 0, "36 05 10 00 00 00 00 00 00 00 00 00"},
      {12.5, 2, "36 0d 12 50 00 00 00 00 00 00 00 00"},
      {-12.5, 2, "36 8d 12 50 00 00 00 00 00 00 00 00"},
      {0.5, 1, "34 05 50 00 00 00 00 00 00 00 00 00"},
      {0.05, 2, "33 05 50 00 00 00 00 00 00 00 00 00"},
      {-0.007, 3, "32 85 70 00 00 00 00 00 00 00 00 00"},
      {12345, 0, "39 15 12 34 50 00 00 00 00 00 00 00"},
      {2.675, 2, "35 0d 26 70 00 00 00 00 00 00 00 00"},  // the double is 2.67499...
      {9223372036854775808.0, 0, "47 4d 92 23 37 20 36 85 47 75 80 80"},
  };
  // The 2^63 case needs 19 digits, since (0x4d >> 2) & 0x1f = 19, and they fit in the ten digit
  // bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(NumericKey(c.value, c.decimals)), c.bytes) << c.value << " with " << c.decimals;
  }
}

// The text sets the decimals by what follows the point, so "  -12.50" gives 2 and "12.5" gives 1.
// Leading blanks and a plus sign are skipped, parsing stops at other characters, and text with no
// number gives zero. Zero has one key whatever its decimals.
TEST(NumericKey, TextFormsMatchValues) {
  struct Case {
    const char* text;
    double value;
    int decimals;
  } cases[] = {
      {"  -12.50", -12.5, 2}, {"12.5", 12.5, 1},  {"+3", 3, 0},    {"0.000", 0, 0},  {"-0", 0, 0},
      {"abc", 0, 0},          {"1.5abc", 1.5, 1}, {"  007", 7, 0}, {".25", 0.25, 2}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(tz::NumericKeyFromText(c.text)), Hex(NumericKey(c.value, c.decimals))) << c.text;
  }
}

// Ten decimals leave these values unrounded, so they decode within a relative 1e-12. The added
// 1e-12 covers zero.
TEST(NumericKey, DecodesBack) {
  for (double v : {0.0, 1.0, -1.0, 0.05, -0.05, 123.456, -98765.4321, 1e15, 3.0e-7}) {
    std::string key = NumericKey(v, 10);
    EXPECT_NEAR(tz::NumericKeyValue(key), v, std::fabs(v) * 1e-12 + 1e-12) << v;
  }
  // Display text drops trailing fraction zeros, so -12.50 shows as -12.5, but it keeps integer
  // zeros, as in 1200.
  EXPECT_EQ(tz::KeyDisplayText(kNumeric, NumericKey(-12.5, 2)), "-12.5");
  EXPECT_EQ(tz::KeyDisplayText(kNumeric, NumericKey(0.007, 3)), "0.007");
  EXPECT_EQ(tz::KeyDisplayText(kNumeric, NumericKey(1200, 0)), "1200");
  EXPECT_EQ(tz::KeyDisplayText(kNumeric, NumericKey(0, 0)), "0");
}

// The order of keys must be the order of the numbers they hold: zero between the signs,
// negative numbers reversed, fractions below 1 (negative exponents), ties equal.
TEST(NumericKey, OrderIsNumericOrder) {
  // Pairs of value and decimals. Some are equal once rounded, such as {0.1, 1} and {0.1, 5}, or
  // {0, 2} and {-0.0, 1}, and these must compare as ties.
  std::vector<std::pair<double, int>> values = {
      {0, 0},      {0, 2},      {-0.0, 1},    {1, 0},      {-1, 0},    {0.5, 1},     {-0.5, 1},
      {0.05, 2},   {-0.05, 2},  {0.049, 3},   {-0.049, 3}, {5, 0},     {-5, 0},      {50, 0},
      {-50, 0},    {0.001, 3},  {-0.001, 3},  {9.99, 2},   {10, 0},    {10.01, 2},   {99999, 0},
      {100000, 0}, {-99999, 0}, {-100000, 0}, {123.45, 2}, {123.4, 1}, {-123.45, 2}, {-123.4, 1},
      {1e18, 0},   {-1e18, 0},  {0.1, 1},     {0.1, 5},    {12.5, 1},  {12.50, 2},
  };
  // A fixed seed keeps the 400 extra values the same on every run. They span magnitudes up to 1e12
  // with both signs.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> magnitude(-6, 12), places(0, 6);
  for (int i = 0; i < 400; ++i) {
    values.push_back({mantissa(rng) * std::pow(10.0, magnitude(rng)), places(rng)});
  }
  // What the key should compare as: the value as written with its decimals.
  auto written = [](double v, int d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    return std::strtod(buf, nullptr);
  };
  std::vector<std::string> keys;
  std::vector<double> shown;
  for (const auto& [v, d] : values) {
    keys.push_back(NumericKey(v, d));
    shown.push_back(written(v, d));
  }
  for (bool descending : {false, true}) {
    KeyFormat f{'N', 12, descending};
    // Every pair is checked, including each key against itself. In the descending pass the sign is
    // reversed and ties stay at 0.
    for (size_t i = 0; i < values.size(); ++i) {
      for (size_t j = 0; j < values.size(); ++j) {
        int expected = Sign(shown[i] - shown[j]);
        if (descending) expected = -expected;
        ASSERT_EQ(Cmp(f, keys[i], keys[j]), expected)
            << values[i].first << " (" << values[i].second << ") vs " << values[j].first << " ("
            << values[j].second << ")" << (descending ? " descending" : "");
      }
    }
  }
}

TEST(DateKey, OrderAndRoundTrip) {
  // The dates are listed in ascending order, so the expected comparison follows their indexes and
  // the empty date must sort first.
  std::vector<tz::Date> dates = {{},           {1899, 12, 31}, {1900, 1, 1},  {1999, 12, 31},
                                 {2000, 1, 1}, {2000, 2, 29},  {2002, 10, 5}, {2038, 1, 19}};
  KeyFormat asc{'D', 8, false}, desc{'D', 8, true};
  for (size_t i = 0; i < dates.size(); ++i) {
    long day = tz::ToDayNumber(dates[i]);
    std::string key = tz::DateKey(day);
    ASSERT_EQ(key.size(), 8u);
    double stored;
    std::memcpy(&stored, key.data(), 8);  // little-endian IEEE double of the day number
    EXPECT_EQ(stored, static_cast<double>(day));
    EXPECT_EQ(tz::DateKeyDayNumber(key), day);
    for (size_t j = 0; j < dates.size(); ++j) {
      std::string other = tz::DateKey(tz::ToDayNumber(dates[j]));
      int expected = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(Cmp(asc, key, other), expected) << i << " " << j;
      EXPECT_EQ(Cmp(desc, key, other), -expected) << i << " " << j;
    }
  }
  // Dates display as eight digits in year, month, day order, and day number 0 shows as eight
  // blanks.
  EXPECT_EQ(tz::KeyDisplayText(asc, tz::DateKey(tz::ToDayNumber({2002, 10, 5}))), "20021005");
  EXPECT_EQ(tz::KeyDisplayText(asc, tz::DateKey(0)), "        ");
}

TEST(CharKey, UnsignedBytesAndPrefixes) {
  KeyFormat f{'C', 6, false};
  // The literal is split so the hex escape ends after 80; written as one, \x80BC would read B and
  // C as more hex digits.
  std::string plain = tz::CharKey("ABC", 6), high = tz::CharKey(
                                                 "\x80"
                                                 "BC",
                                                 6);
  // CharKey pads short text with spaces and cuts long text to the length.
  EXPECT_EQ(plain, "ABC   ");
  EXPECT_EQ(tz::CharKey("ABCDEFGH", 6), "ABCDEF");
  EXPECT_LT(Cmp(f, plain, high), 0) << "code-page letters above 0x7F sort after ASCII";
  std::string smith = tz::CharKey("SMITH", 6), smi = "SMI";
  auto prefix_cmp = [&](const std::string& a, const std::string& b, size_t n) {
    return CompareKeys(f, reinterpret_cast<const uint8_t*>(a.data()),
                       reinterpret_cast<const uint8_t*>(b.data()), n);
  };
  // With a byte count, only that many bytes are compared, so SMI ties with SMITH over three bytes.
  // Over six bytes, T sorts above the blank padding.
  EXPECT_EQ(prefix_cmp(smith, smi, 3), 0);
  EXPECT_GT(prefix_cmp(smith, smi + std::string(3, ' '), 6), 0);
  // Descending reverses byte order, so ASCII now sorts after 0x80.
  EXPECT_EQ(CompareKeys(KeyFormat{'C', 6, true}, reinterpret_cast<const uint8_t*>(plain.data()),
                        reinterpret_cast<const uint8_t*>(high.data())),
            1);
}

}  // namespace
