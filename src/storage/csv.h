// CSV reading and writing (RFC 4180: quotes around fields holding the separator, quotes or line
// breaks; doubled quotes inside).
//
// Two readers: ReadCsvRecord reads one record of a comma-separated stream (table append), and
// ReadCsvDocument reads a whole file as the entry services write them: comma, semicolon or tab
// separated, in UTF-8 (with or without a byte-order mark) or Windows-1252, both detected. The
// document reader refuses, with the line where it happened, what no sound file holds: a NUL
// byte, a byte that is neither UTF-8 nor Windows-1252, a quote left open, a row far too wide.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// Reads one record; false at end of input. Throws std::runtime_error on an unterminated quote.
bool ReadCsvRecord(std::istream& in, std::vector<std::string>& fields);
// The value as one CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& value);
// The same for any separator.
std::string CsvField(const std::string& value, char separator);

enum class CsvEncoding { kUtf8, kUtf8Bom, kWindows1252 };
// "UTF-8", "UTF-8 with BOM", "Windows-1252".
const char* CsvEncodingName(CsvEncoding encoding);

// A file the document reader refuses. `line` is the 1-based line of the file where the fault
// is (0 for the file as a whole).
class CsvError : public std::runtime_error {
 public:
  CsvError(size_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
  size_t line() const { return line_; }

 private:
  size_t line_;
};

// One record of a document and the line of the file it starts on.
struct CsvRow {
  size_t line = 0;
  std::vector<std::string> fields;  // UTF-8
};

struct CsvDocument {
  CsvEncoding encoding = CsvEncoding::kUtf8;
  char separator = ',';
  std::vector<CsvRow> rows;  // every record, the header first; blank lines left out
};

// At most this many fields in one record: more means the separator was guessed wrong or the
// file is not a table.
inline constexpr size_t kMaxCsvFields = 500;

// The separator of a file: the one of ',', ';' and TAB found most often outside quotes in its
// first record; ',' when none is found or on a tie with it.
char DetectCsvSeparator(std::string_view text);

// Reads a whole file's bytes. Valid UTF-8 (after an optional byte-order mark) is read as UTF-8;
// anything else as Windows-1252, refusing the five bytes that code page leaves undefined.
// Throws CsvError for a NUL byte, an undefined byte, a quote left open (the line where it
// opened) or a record of more than kMaxCsvFields fields. A quote inside an unquoted field is
// kept as written (`5" tall`). A UTF-16 file is refused with its own message.
CsvDocument ReadCsvDocument(std::string_view bytes);

}  // namespace bw
