// Keys of .mdx index tags: how a key value becomes the bytes stored in a node and how two stored
// keys compare in a tag's order.
//
// Character keys are code-page bytes compared unsigned. Numeric keys are the 12-byte packed
// decimal form of dBase IV; date keys are the little-endian IEEE double of the Julian day
// number. Comparison functions accept any bytes (keys read from a damaged file included) and
// always give a consistent order, so sorting and tree walks never misbehave on bad input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tz {

inline constexpr int kMaxCharKeyLength = 100;
inline constexpr int kNumericKeyLength = 12;
inline constexpr int kDateKeyLength = 8;

// What is needed to compare two keys of one tag.
struct KeyFormat {
  char type = 'C';  // 'C', 'N', 'F' or 'D'
  int length = 0;   // bytes of a stored key
  bool descending = false;
};

// True for the key types a tag may have ('C', 'N', 'F', 'D').
bool IsKeyType(char type);

// A character key: the bytes cut or padded with blanks to key_length.
std::string CharKey(std::string_view bytes, int key_length);

// The 12-byte numeric key of a value written with `decimals` digits after the point (0-18;
// the value is rounded to that many places first, as the expression's text would show it).
// Byte 0: 0x34 + digits before the point, or 0x34 - zeros after the point for values below 1.
// Byte 1: bit 7 sign (1 = negative), bits 2-6 significant digit count (at most 20), bit 0 set.
// Bytes 2-11: significant digits as packed BCD, high half first. Zero: 0x34, 0x01, no digits.
// Trailing zeros of the fraction are not significant, so 12.5 and 12.50 give the same key.
std::string NumericKey(double value, int decimals);

// The numeric key of a decimal text as the VAL() function reads it: leading blanks, an optional
// sign, digits with at most one point; reading stops at the first other character; no digits
// at all give zero. Used for Find on numeric tags.
std::string NumericKeyFromText(std::string_view text);

// The value of a 12-byte numeric key (for messages and tests). REQUIRES: key.size() >= 12.
double NumericKeyValue(std::string_view key);

// The 8-byte date key of a Julian day number (0 for the empty date).
std::string DateKey(long day_number);
// The day number held by an 8-byte date key. REQUIRES: key.size() >= 8.
long DateKeyDayNumber(std::string_view key);

// Three-way comparison in the tag's order (negative: a comes first). Character keys compare
// over min(compare_len, length) bytes, which is how a partial Find matches a key prefix;
// numeric and date keys always compare whole. Descending tags reverse the result.
// REQUIRES: a and b point to at least f.length bytes.
int CompareKeys(const KeyFormat& f, const uint8_t* a, const uint8_t* b, size_t compare_len);
inline int CompareKeys(const KeyFormat& f, const uint8_t* a, const uint8_t* b) {
  return CompareKeys(f, a, b, static_cast<size_t>(f.length));
}

// Readable text of a key for messages: character keys as their bytes, numeric keys as a
// decimal number ("-12.5"), date keys as YYYYMMDD (blanks for the empty date).
std::string KeyDisplayText(const KeyFormat& f, std::string_view key);

}  // namespace tz
