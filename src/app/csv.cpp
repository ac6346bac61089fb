/*
 * Reads and writes CSV records. ReadCsvRecord pulls one record from a stream character by
 * character, tracking whether the current field opened with a quote and whether it is still inside
 * quotes. CsvField quotes a single value for writing, so that reading it back gives the same text.
 */
#include "app/csv.h"

#include <stdexcept>

namespace bw {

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

std::string CsvField(const std::string& v) {
  if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
  std::string out = "\"";
  for (char c : v) {
    // Each quote is written twice, so a"b becomes "a""b" with the outer quotes added.
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace bw
