/*
 * Converts text between UTF-8 and single-byte code pages 437 and 1252, and changes the case of
 * bytes in those pages. Each page has a 128-entry table giving the code point of bytes 128–255.
 * Reverse maps and case tables are built from it once, on first use. Characters a page cannot hold
 * become '?'.
 */
#include "storage/code_page.h"

#include <array>
#include <unordered_map>

namespace tz {
namespace {

// Entry i is the code point of byte 128 + i.
const char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// U+FFFD marks bytes with no character. Reverse skips them, and FromCodePage writes '?' for them.
const char32_t kCp1252High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Any page other than Cp437 uses the 1252 table.
const char32_t* HighTable(CodePage cp) {
  return cp == CodePage::Cp437 ? kCp437High : kCp1252High;
}

struct Reverse {
  std::unordered_map<char32_t, unsigned char> map;
  // Maps each code point back to its byte. Holes are left out, and if a code point appears twice,
  // emplace keeps the first byte.
  explicit Reverse(const char32_t* high) {
    for (int i = 0; i < 128; ++i) {
      if (high[i] != 0xFFFD) map.emplace(high[i], static_cast<unsigned char>(128 + i));
    }
  }
};

// The function-local statics are built on first use and only once, even with several threads.
const Reverse& ReverseTable(CodePage cp) {
  static const Reverse r437(kCp437High);
  static const Reverse r1252(kCp1252High);
  return cp == CodePage::Cp437 ? r437 : r1252;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i.
// Malformed input yields U+FFFD and advances by one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = 0;
  char32_t cp = 0;
  // The lead byte gives the sequence length. For U+00E9, the bytes C3 A9 give extra = 1 and cp =
  // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence needs bytes i through i + extra, so it is rejected when the last of them would
  // lie at or past the end.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Encodes in 1 to 4 bytes depending on size. For example, U+0800 becomes E0 A0 80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Case pairs over the code page's upper half, derived once from Unicode's own pairs
// of the characters the page holds.
struct CaseTables {
  std::array<unsigned char, 256> upper{}, lower{};
  explicit CaseTables(CodePage cp) {
    // Starts as the identity, so any byte without a pair maps to itself in both directions.
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    // ASCII letters pair up 32 apart, 'a' (97) with 'A' (65).
    for (int c = 'a'; c <= 'z'; ++c) {
      upper[c] = static_cast<unsigned char>(c - 32);
      lower[c - 32] = static_cast<unsigned char>(c);
    }
    const char32_t* high = HighTable(cp);
    const auto& rev = ReverseTable(cp).map;
    // Latin-1 and Latin Extended-A letters the pages hold: lower = upper + 0x20 in Latin-1
    // (except U+00D7/U+00F7), and odd/even pairs in Latin Extended-A.
    for (int i = 0; i < 128; ++i) {
      char32_t u = high[i];
      char32_t up = 0;
      // Finds the Unicode capital for the lower-case letters covered by the rules below. Other
      // characters get no pair.
      if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        up = u - 0x20;
      else if (u == 0xFF)
        up = 0x178;
      else if (u >= 0x100 && u <= 0x17F && (u & 1))
        up = u - 1;
      else if (u == 0x3B1)
        up = 0x391;  // alpha (code page 437 has no capital)
      if (!up) continue;
      // A pair is recorded only when the page also holds the capital. For example, a byte for
      // U+00E8 maps up only if the page has U+00C8.
      auto it = rev.find(up);
      if (it == rev.end()) continue;
      upper[128 + i] = it->second;
      lower[it->second] = static_cast<unsigned char>(128 + i);
    }
  }
};

// One case table per page, built once on first use.
const CaseTables& Cases(CodePage cp) {
  static const CaseTables c437(CodePage::Cp437);
  static const CaseTables c1252(CodePage::Cp1252);
  return cp == CodePage::Cp437 ? c437 : c1252;
}

}  // namespace

// ASCII passes through unchanged. Every other code point becomes its byte, or '?' when the page
// lacks it. Malformed UTF-8 decodes to U+FFFD, which no page maps, so it also becomes '?'.
std::string ToCodePage(std::string_view utf8, CodePage cp) {
  std::string out;
  out.reserve(utf8.size());
  const auto& rev = ReverseTable(cp).map;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    auto it = rev.find(c);
    out += it == rev.end() ? '?' : static_cast<char>(it->second);
  }
  return out;
}

std::string FromCodePage(std::string_view bytes, CodePage cp) {
  std::string out;
  // Reserves about a quarter extra, because bytes above 127 grow to two or three UTF-8 bytes.
  out.reserve(bytes.size() + bytes.size() / 4);
  const char32_t* high = HighTable(cp);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      AppendUtf8(out, high[c - 128] == 0xFFFD ? U'?' : high[c - 128]);
  }
  return out;
}

// Counts code points the way DecodeUtf8 steps through them, so each malformed byte counts as one
// character.
size_t Utf8Length(std::string_view utf8) {
  size_t n = 0, i = 0;
  while (i < utf8.size()) {
    DecodeUtf8(utf8, i);
    ++n;
  }
  return n;
}

// Looks up one byte in the page's table. Bytes with no case pair come back unchanged.
unsigned char UpperByte(unsigned char c, CodePage cp) {
  return Cases(cp).upper[c];
}
unsigned char LowerByte(unsigned char c, CodePage cp) {
  return Cases(cp).lower[c];
}

// Works byte for byte on text already in the code page, not UTF-8, so the length never changes.
std::string UpperBytes(std::string_view s, CodePage cp) {
  const auto& t = Cases(cp).upper;
  std::string out(s);
  for (auto& ch : out) ch = static_cast<char>(t[static_cast<unsigned char>(ch)]);
  return out;
}

std::string LowerBytes(std::string_view s, CodePage cp) {
  const auto& t = Cases(cp).lower;
  std::string out(s);
  for (auto& ch : out) ch = static_cast<char>(t[static_cast<unsigned char>(ch)]);
  return out;
}

}  // namespace tz
