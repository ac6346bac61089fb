/*
 * Reads and writes CSV in two ways. ReadCsvRecord takes one comma-separated record from a stream,
 * one character at a time. ReadCsvDocument takes a whole file's bytes and works in three steps: it
 * settles the encoding (refusing UTF-16 and NUL bytes, then choosing UTF-8 with or without a
 * byte-order mark, else Windows-1252 turned into UTF-8), picks the separator from the first
 * record, then splits rows while counting file lines. CsvField goes the other way, quoting a value
 * only when it must.
 */
#include "storage/csv.h"

#include <algorithm>
#include <stdexcept>

#include "storage/code_page.h"

namespace bw {

// The fields are cleared even when false is returned. A stream that ends just after a line end
// also gives false on the next call, because that call reads EOF first.
bool ReadCsvRecord(std::istream& in, std::vector<std::string>& fields) {
  fields.clear();
  int c = in.get();
  if (c == EOF) return false;
  std::string cur;
  bool quoted = false, in_quotes = false;
  for (;; c = in.get()) {
    if (in_quotes) {
      if (c == EOF) throw std::runtime_error("unterminated quoted field in CSV");
      if (c == '"') {
        // Inside quotes a doubled quote stands for one quote. A single quote only ends the
        // quoting, so text after it joins the same field: "ab"c reads as abc.
        if (in.peek() == '"') {
          in.get();
          cur += '"';
        } else {
          in_quotes = false;
        }
      } else {
        cur += static_cast<char>(c);
      }
      continue;
    }
    if (c == EOF || c == '\n') {
      if (!cur.empty() && cur.back() == '\r' && !quoted) cur.pop_back();
      fields.push_back(cur);
      return true;
    }
    if (c == '\r') {
      // CRLF and a lone CR (old Mac files) end a record as LF does.
      if (in.peek() == '\n') in.get();
      fields.push_back(cur);
      return true;
    }
    if (c == ',') {
      fields.push_back(cur);
      cur.clear();
      quoted = false;
    } else if (c == '"' && cur.empty() && !quoted) {
      quoted = in_quotes = true;
    } else {
      cur += static_cast<char>(c);
    }
  }
}

std::string CsvField(const std::string& v, char separator) {
  // The trailing '\0' only ends the set for find_first_of, so the search covers the separator, the
  // quote, CR and LF. For example, say "hi" becomes "say ""hi""".
  const char specials[] = {separator, '"', '\r', '\n', '\0'};
  if (v.find_first_of(specials) == std::string::npos) return v;
  std::string out = "\"";
  for (char c : v) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvField(const std::string& v) {
  return CsvField(v, ',');
}

const char* CsvEncodingName(CsvEncoding encoding) {
  switch (encoding) {
    case CsvEncoding::kUtf8:
      return "UTF-8";
    case CsvEncoding::kUtf8Bom:
      return "UTF-8 with BOM";
    case CsvEncoding::kWindows1252:
      return "Windows-1252";
  }
  // Reached only for a value outside the enum.
  return "";
}

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n = 0;
    // lo and hi bound only the first continuation byte. They narrow after E0 and F0 to refuse
    // overlong forms, after ED to refuse surrogates, and after F4 to refuse values above U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      // A sequence cut short by the end of the text is invalid. E2 82 AC passes: n is 2, and both
      // 82 and AC lie within 80-BF.
      if (i + k >= s.size()) return false;
      const auto d = static_cast<unsigned char>(s[i + k]);
      if (d < (k == 1 ? lo : 0x80) || d > (k == 1 ? hi : 0xBF)) return false;
    }
    i += n + 1;
  }
  return true;
}

// The 1-based line of byte `at`: CR LF, LF and a lone CR each end a line.
size_t LineOf(std::string_view s, size_t at) {
  size_t line = 1;
  for (size_t i = 0; i < at && i < s.size(); ++i) {
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::string Hex(unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

}  // namespace

char DetectCsvSeparator(std::string_view text) {
  size_t comma = 0, semicolon = 0, tab = 0;
  bool in_quotes = false;
  for (char c : text) {
    // A doubled quote toggles twice, so it leaves the state unchanged. A line end inside quotes
    // does not stop the scan.
    if (c == '"') in_quotes = !in_quotes;
    if (in_quotes) continue;
    if (c == '\n' || c == '\r') break;
    comma += c == ',';
    semicolon += c == ';';
    tab += c == '\t';
  }
  // A tie between ';' and TAB goes to ';', and any tie with ',' goes to ','. For example,
  // "a;b,c;d" has two semicolons and one comma, so the result is ';'.
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

CsvDocument ReadCsvDocument(std::string_view bytes) {
  CsvDocument doc;
  if (bytes.size() >= 2 && ((static_cast<unsigned char>(bytes[0]) == 0xFF &&
                             static_cast<unsigned char>(bytes[1]) == 0xFE) ||
                            (static_cast<unsigned char>(bytes[0]) == 0xFE &&
                             static_cast<unsigned char>(bytes[1]) == 0xFF)))
    throw CsvError(0, "the file is in UTF-16; save it as CSV in UTF-8");
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    throw CsvError(LineOf(bytes, nul), "a NUL byte: this is not a text file");

  std::string text;
  // The byte-order mark is taken only when the rest is valid UTF-8. Otherwise the whole file, mark
  // included, goes on to the checks below.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF" && IsValidUtf8(bytes.substr(3))) {
    doc.encoding = CsvEncoding::kUtf8Bom;
    text = std::string(bytes.substr(3));
  } else if (IsValidUtf8(bytes)) {
    doc.encoding = CsvEncoding::kUtf8;
    text = std::string(bytes);
  } else {
    // Windows-1252 leaves five bytes undefined; a file holding one is in some other code page.
    static constexpr unsigned char kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    // Every byte is checked before conversion, and the line of the first undefined byte is
    // reported.
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (std::find(std::begin(kUndefined), std::end(kUndefined), c) != std::end(kUndefined))
        throw CsvError(LineOf(bytes, i), "the byte " + Hex(c) +
                                             " is neither UTF-8 nor Windows-1252 text; save the "
                                             "file as CSV in UTF-8");
    }
    doc.encoding = CsvEncoding::kWindows1252;
    // After this step the text is UTF-8 in every case. The separators and quotes are ASCII, so the
    // splitting below reads them the same way.
    text = tz::FromCodePage(bytes, tz::CodePage::Cp1252);
  }

  const char sep = DetectCsvSeparator(text);
  doc.separator = sep;
  // line follows the file's own lines, including line breaks inside quoted values, so each
  // row.line is the line its record starts on.
  size_t line = 1;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    CsvRow row;
    row.line = line;
    std::string cur;
    bool quoted = false;  // the current field began with a quote
    bool blank = true;    // nothing but a line end so far
    for (;;) {
      // Text that ends without a final line break still closes its row, and a trailing line break
      // adds no empty row because the outer loop stops.
      if (i >= n) {
        row.fields.push_back(std::move(cur));
        break;
      }
      const char c = text[i];
      if (c == '"' && cur.empty() && !quoted) {
        // A quoted field: up to the closing quote, doubled quotes standing for one.
        quoted = true;
        blank = false;
        // The line is kept so that an unclosed quote is reported where it opened, not at the end
        // of the file.
        const size_t opened_line = line;
        ++i;
        for (;;) {
          if (i >= n)
            throw CsvError(opened_line, "a quoted value is not closed (its quote opens on line " +
                                            std::to_string(opened_line) + ")");
          const char q = text[i];
          if (q == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              cur += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (q == '\n' || (q == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++line;
          cur += q;
          ++i;
        }
        // After the closing quote the same field goes on, so text written after it is appended.
        continue;
      }
      if (c == '\r' || c == '\n') {
        i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        ++line;
        row.fields.push_back(std::move(cur));
        break;
      }
      blank = false;
      if (c == sep) {
        row.fields.push_back(std::move(cur));
        cur.clear();
        quoted = false;
        // The check runs after a separator, so a row of exactly 500 fields passes. The 500th
        // separator, which would begin a 501st field, throws.
        if (row.fields.size() >= kMaxCsvFields)
          throw CsvError(row.line, "more than " + std::to_string(kMaxCsvFields) +
                                       " values in one row: this is not an entry file");
      } else {
        cur += c;
      }
      ++i;
    }
    // Only a bare line end is skipped; a line holding just "" is kept as one empty field, since
    // the quote cleared blank.
    if (blank && row.fields.size() == 1 && row.fields[0].empty()) continue;
    doc.rows.push_back(std::move(row));
  }
  return doc;
}

}  // namespace bw
