// Text in table files is single-byte: code page 437 (OEM tables) or 1252 (ANSI tables).
// The rest of the program speaks UTF-8. Field widths count characters, i.e. bytes in the file.
#pragma once

#include <string>
#include <string_view>

namespace tz {

enum class CodePage { Cp437, Cp1252 };

// UTF-8 to one byte per character; a character the code page cannot hold becomes '?'.
// Malformed UTF-8 bytes are taken as one '?' each.
std::string ToCodePage(std::string_view utf8, CodePage cp);
// One byte per character to UTF-8.
std::string FromCodePage(std::string_view bytes, CodePage cp);

// Number of characters in a UTF-8 text (malformed bytes count one each).
size_t Utf8Length(std::string_view utf8);

// Case mapping of one code-page byte (letters with accents included where the page has both).
unsigned char UpperByte(unsigned char c, CodePage cp);
unsigned char LowerByte(unsigned char c, CodePage cp);
std::string UpperBytes(std::string_view s, CodePage cp);
std::string LowerBytes(std::string_view s, CodePage cp);

}  // namespace tz
