// Minimal CSV reading and writing (RFC 4180: quotes around fields holding commas, quotes or
// line breaks; doubled quotes inside).
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace bw {
// Reads one record; false at end of input. Throws std::runtime_error on an unterminated quote.
bool ReadCsvRecord(std::istream& in, std::vector<std::string>& fields);
std::string CsvField(const std::string& value);
}  // namespace bw
