/*
 * Turns key values into the bytes stored for .mdx tags, reads them back, and orders them. A number
 * becomes fixed-point text through snprintf; NumericKeyFromText splits that text into sign,
 * integer digits and fraction digits; EncodeDecimal packs these into an exponent byte, a
 * sign-and-count byte and BCD digits. CompareNumeric orders numeric keys by sign class, then
 * exponent byte, then digit bytes. Date keys compare through OrderedBits, and character keys
 * compare by memcmp. NumericKeyValue and KeyDisplayText decode numeric keys for messages.
 */
#include "storage/mdx_key.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "storage/dates.h"

namespace tz {

namespace {

// The exponent byte is this bias plus the count of integer digits, so 12.5 gets 0x36.
constexpr int kExponentBias = 0x34;
// Ten packed bytes hold twenty digits; longer digit strings are cut, not rounded.
constexpr size_t kMaxDigits = 20;

std::string ZeroNumericKey() {
  std::string key(kNumericKeyLength, '\0');
  key[0] = static_cast<char>(kExponentBias);
  key[1] = 0x01;
  return key;
}

// Packs a decimal number given as its integer and fraction digit strings (no sign, no point).
std::string EncodeDecimal(bool negative, std::string_view int_digits,
                          std::string_view frac_digits) {
  // Leading zeros are dropped so that "007" and "7" both get exponent bias + 1.
  size_t first = int_digits.find_first_not_of('0');
  int_digits = first == std::string_view::npos ? std::string_view() : int_digits.substr(first);
  std::string digits;
  long exponent;
  if (!int_digits.empty()) {
    exponent = kExponentBias + static_cast<long>(int_digits.size());
    digits.assign(int_digits);
    digits.append(frac_digits);
  } else {
    // For a value below 1, the zeros after the point lower the exponent: 0.005 gives z = 2,
    // exponent 0x32 and digits "5".
    size_t z = frac_digits.find_first_not_of('0');
    if (z == std::string_view::npos) return ZeroNumericKey();
    exponent = kExponentBias - static_cast<long>(z);
    digits.assign(frac_digits.substr(z));
  }
  // The digit string starts with a nonzero digit here, so this finds a position; it makes 12.50
  // and 12.5 give one key.
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.size() > kMaxDigits) digits.resize(kMaxDigits);
  // Values too large or too small for one exponent byte saturate; the tables never hold them.
  exponent = std::clamp(exponent, 0L, 255L);

  std::string key(kNumericKeyLength, '\0');
  key[0] = static_cast<char>(exponent);
  // The count fits bits 2-6, since it is at most 20; bit 0 is always set.
  key[1] = static_cast<char>((negative ? 0x80 : 0) | (digits.size() << 2) | 0x01);
  for (size_t i = 0; i < digits.size(); ++i) {
    int d = digits[i] - '0';
    // Even digits go in the high nibble, so 125 packs as 0x12, 0x50.
    key[2 + i / 2] = static_cast<char>(key[2 + i / 2] | (i % 2 == 0 ? d << 4 : d));
  }
  return key;
}

// 0 for zero, -1 negative, 1 positive. A key is zero when it holds no digit, whatever its sign
// bit says, so "-0" and "0" are one value.
int NumericClass(const uint8_t* k) {
  for (int i = 2; i < kNumericKeyLength; ++i) {
    if (k[i] != 0) return (k[1] & 0x80) ? -1 : 1;
  }
  return 0;
}

int CompareNumeric(const uint8_t* a, const uint8_t* b) {
  int ca = NumericClass(a), cb = NumericClass(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  if (ca == 0) return 0;
  int r;
  // With the sign already equal, a larger exponent byte ranks first. Digit bytes then compare high
  // nibble first, which orders the magnitudes.
  if (a[0] != b[0]) {
    r = a[0] < b[0] ? -1 : 1;
  } else {
    r = std::memcmp(a + 2, b + 2, kNumericKeyLength - 2);
    r = r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  // Among negative keys a larger magnitude comes first: -20 sorts before -3.
  return ca > 0 ? r : -r;
}

double LoadDouble(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Maps a double's bits to an unsigned number in numeric order; NaNs land beyond the infinities,
// so even keys of a damaged file are totally ordered.
uint64_t OrderedBits(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  // Inverting a negative double's bits reverses their order and puts them below every positive;
  // setting the top bit lifts positives above them. So -1.0 maps below +1.0.
  return (bits & 0x8000000000000000ULL) ? ~bits : bits | 0x8000000000000000ULL;
}

}  // namespace

bool IsKeyType(char type) {
  return type == 'C' || type == 'N' || type == 'F' || type == 'D';
}

std::string CharKey(std::string_view bytes, int key_length) {
  std::string key(bytes.substr(0, static_cast<size_t>(std::max(key_length, 0))));
  key.resize(static_cast<size_t>(std::max(key_length, 0)), ' ');
  return key;
}

std::string NumericKey(double value, int decimals) {
  // NaN has no decimal text, so it is stored as zero.
  if (std::isnan(value)) return ZeroNumericKey();
  if (std::isinf(value)) {
    // Infinity gets twenty nines and exponent byte 0xFF, so it sorts beyond any finite key of its
    // sign.
    std::string key = EncodeDecimal(value < 0, std::string(kMaxDigits, '9'), "");
    key[0] = static_cast<char>(0xFF);
    return key;
  }
  decimals = std::clamp(decimals, 0, 18);
  char buf[400];  // %f of the largest double: 309 digits, point, 18 decimals, sign
  // Stored keys and Find texts go through the same parser, so a value and its printed text give
  // equal keys.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return NumericKeyFromText(buf);
}

std::string NumericKeyFromText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t int_begin = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::string_view int_digits = text.substr(int_begin, i - int_begin);
  std::string_view frac_digits;
  if (i < text.size() && text[i] == '.') {
    size_t frac_begin = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    frac_digits = text.substr(frac_begin, i - frac_begin);
  }
  std::string key = EncodeDecimal(negative, int_digits, frac_digits);
  if (NumericClass(reinterpret_cast<const uint8_t*>(key.data())) == 0) return ZeroNumericKey();
  return key;
}

double NumericKeyValue(std::string_view key) {
  const auto* k = reinterpret_cast<const uint8_t*>(key.data());
  int sign = NumericClass(k);
  if (sign == 0) return 0.0;
  // The value is 0.digits times ten to the unbiased exponent: 12.5 becomes "0.1250…e2". Nibbles
  // above 9 from a damaged key are read as 9.
  std::string text = "0.";
  for (int i = 0; i < 20; ++i) {
    int byte = k[2 + i / 2];
    text.push_back(static_cast<char>('0' + std::min(9, i % 2 == 0 ? byte >> 4 : byte & 0x0F)));
  }
  text += "e" + std::to_string(static_cast<int>(k[0]) - kExponentBias);
  double v = std::strtod(text.c_str(), nullptr);
  return sign < 0 ? -v : v;
}

std::string DateKey(long day_number) {
  double d = static_cast<double>(day_number);
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  std::string key(kDateKeyLength, '\0');
  for (int i = 0; i < 8; ++i) key[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return key;
}

long DateKeyDayNumber(std::string_view key) {
  double d = LoadDouble(reinterpret_cast<const uint8_t*>(key.data()));
  // The day number is rounded to the nearest whole day.
  if (!(d >= 0.0 && d < 1e9)) return 0;  // NaN or out of any calendar: the empty date
  return std::lround(d);
}

int CompareKeys(const KeyFormat& f, const uint8_t* a, const uint8_t* b, size_t compare_len) {
  int r;
  switch (f.type) {
    case 'N':
    case 'F':
      r = CompareNumeric(a, b);
      break;
    case 'D': {
      uint64_t x = OrderedBits(a), y = OrderedBits(b);
      r = x < y ? -1 : (x > y ? 1 : 0);
      break;
    }
    default:
      // A compare_len shorter than the key makes only the prefix count, which is how a partial
      // Find matches.
      r = std::memcmp(a, b, std::min(compare_len, static_cast<size_t>(f.length)));
      r = r < 0 ? -1 : (r > 0 ? 1 : 0);
      break;
  }
  return f.descending ? -r : r;
}

std::string KeyDisplayText(const KeyFormat& f, std::string_view key) {
  if (f.type == 'D') return FormatDtos(FromDayNumber(DateKeyDayNumber(key)));
  if (f.type != 'N' && f.type != 'F') return std::string(key);
  const auto* k = reinterpret_cast<const uint8_t*>(key.data());
  int sign = NumericClass(k);
  if (sign == 0) return "0";
  // The count comes from bits 2-6 of byte 1 and is capped at twenty, since a damaged key may claim
  // up to 31.
  size_t count = std::min<size_t>((k[1] >> 2) & 0x1F, kMaxDigits);
  std::string digits;
  for (size_t i = 0; i < count; ++i) {
    int byte = k[2 + i / 2];
    digits.push_back(static_cast<char>('0' + std::min(9, i % 2 == 0 ? byte >> 4 : byte & 0x0F)));
  }
  if (digits.empty()) digits = "0";
  long exponent = static_cast<long>(k[0]) - kExponentBias;
  std::string text;
  // A positive exponent gives the integer digits, padded with zeros when short: exponent 3 with
  // digits "12" gives "120". Otherwise zeros follow the point: exponent -2 with digits "5" gives
  // "0.005".
  if (exponent > 0) {
    if (digits.size() < static_cast<size_t>(exponent)) digits.resize(exponent, '0');
    text = digits.substr(0, exponent);
    if (digits.size() > static_cast<size_t>(exponent)) text += "." + digits.substr(exponent);
  } else {
    text = "0." + std::string(static_cast<size_t>(-exponent), '0') + digits;
  }
  return sign < 0 ? "-" + text : text;
}

}  // namespace tz
