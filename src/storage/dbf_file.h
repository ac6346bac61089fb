// The .dbf file layer: field lists, creating, opening, reading and writing records, the header.
// Records are kept as the raw bytes of the file (code-page text); conversion to UTF-8 is the
// table object's business.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/code_page.h"

namespace tz {

struct FieldDef {
  std::string name;  // upper case in an open table, at most 10 characters
  char type = 'C';   // C, N, F, D, L or M
  int length = 0;
  int decimals = 0;
  int offset = 0;  // byte offset in the record; 1 for the first field (byte 0 is the mark)
};

// Reads a length or decimals piece tolerantly: a leading '+' dropped, thousands separators and
// '$' removed, cut at the first blank and at the first character that is not a digit or '-',
// empty gives 0, clamped to -32768..32767.
int TolerantInt(std::string_view text);

// Parses "reg, C, 12, 0". Returns false when the line does not hold exactly three commas.
// The name is cut to 10 characters, the type is the first character upper-cased.
bool ParseFieldLine(std::string_view line, FieldDef& out);

// Applies the corrected definition (types B/G/P to M, unknown types to C, N limits, C 255 to
// 254). Returns true when anything changed.
bool NormaliseField(FieldDef& f);

// The warning text shown when a declared field was corrected.
std::string CorrectedDefinitionMessage(std::string_view table_name, const FieldDef& declared,
                                       const FieldDef& corrected);

// Parses and normalises a whole field list; lines of type X are skipped. Warnings for corrected
// fields go through Warn(). Returns false (and no fields) when a line is malformed.
// REQUIRES: lines is not empty (the caller reports the empty-list message).
bool BuildFieldList(const std::vector<std::string>& lines, std::string_view table_name,
                    std::vector<FieldDef>& out);

enum class OpenMode {
  kShared,             // read/write, others may read and write
  kExclusive,          // read/write, others denied all access
  kReadOnly,           // read, others may read and write
  kReadOnlyExclusive,  // read, default sharing
};

// One open .dbf file. Errors are thrown as EngineException with the engine's codes and texts.
class DbfFile {
 public:
  DbfFile() = default;
  ~DbfFile();
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;

  // Writes header and descriptors for the fields (file-creation rules applied: upper-case names,
  // D length 8, L length 1, other types length 10, decimals 0 except N/F), then closes it with
  // count 0, today's date and the 0x1A byte. Throws 211 for a zero-length C/N/F field.
  static void Create(const std::string& path, std::vector<FieldDef> fields);

  // Opens and checks the file. auto_fix_count takes the record count from the file size.
  void Open(const std::string& path, OpenMode mode, bool auto_fix_count);
  // Undoes a bulk append that a dead process left unfinished (see append_journal.h).
  static void UndoUnfinishedAppend(const std::string& path);
  // Writes the header when changed, then closes. Safe on a closed file.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Rewrites the header (today's date, count), the 0x1A byte when records were added, and
  // forces the file to disk.
  void Flush();

  // Reads record n (1..count) into buf (record_length bytes).
  void ReadRecord(uint32_t n, char* buf) const;
  // Writes buf as record n; n > count appends at count + 1.
  void WriteRecord(uint32_t n, const char* buf);
  // Rewrites byte 0 of record n only.
  void WriteMark(uint32_t n, char mark);
  // Raw positioned access for Peek and Poke.
  size_t ReadRaw(uint64_t offset, char* buf, size_t len) const;
  void WriteRaw(uint64_t offset, const char* buf, size_t len);

  // Replaces the file by one holding only the records for which keep() is true, in order
  // (Pack and Zap). The new contents are written beside the table and renamed over it, so a
  // crash at any moment leaves either the old file or the new one, never a mix. Returns the
  // new record count.
  // The new file is created exclusively under a fresh name ("TABLE.rewrite~XXXXXX"), never
  // through a planted file or symlink; those a killed run left are removed first.
  // `before_swap`, when given, runs once the new file is complete, with this object reading
  // the new file, before it takes the table's name (the index of the new contents is built
  // there); when it throws, the table stays as it was.
  uint32_t Rewrite(const std::function<bool(const char* record)>& keep,
                   const std::function<void()>& before_swap = {});

  const std::string& path() const { return path_; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  uint32_t record_count() const { return count_; }
  uint16_t header_length() const { return header_length_; }
  uint16_t record_length() const { return record_length_; }
  uint8_t version() const { return header_[0]; }
  bool read_only() const { return read_only_; }
  OpenMode mode() const { return mode_; }
  int fd() const { return fd_; }
  // The production-index flag (header byte 28). Setting it marks the header changed.
  bool production_index() const { return header_[28] != 0; }
  void set_production_index(bool on);
  // Date of last update as stored (year, month, day).
  int update_year() const { return 1900 + header_[1]; }
  int update_month() const { return header_[2]; }
  int update_day() const { return header_[3]; }
  // Records found in the file beyond the header count when it was opened (a crash between an
  // append and its flush); they are kept and the count corrected.
  uint32_t recovered_records() const { return recovered_; }

 private:
  void WriteHeader(bool force_eof_byte);

  std::string path_;
  int fd_ = -1;
  OpenMode mode_ = OpenMode::kShared;
  bool read_only_ = false;
  unsigned char header_[32] = {};
  uint16_t header_length_ = 0;
  uint16_t record_length_ = 0;
  uint32_t count_ = 0;
  uint32_t recovered_ = 0;
  std::vector<FieldDef> fields_;
  enum class Change { kNone, kChanged, kGrown } change_ = Change::kNone;
};

// "<name>" with ".DBF" added when it has no extension (a name ending in "." gets none);
// blanks trimmed.
std::string NormaliseDbfName(std::string_view name, std::string_view default_ext = ".DBF");

}  // namespace tz

namespace tz {
// The path of an existing file whose name matches without regard to case (files come from
// other machines); the path itself when it exists or nothing matches.
std::string ResolvePathNoCase(const std::string& path);
bool FileExists(const std::string& path);
}  // namespace tz
