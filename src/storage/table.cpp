/*
 * Wraps an open dBASE table as a dataset with one record buffer, a browse, edit or insert state,
 * and a current record number where 0 means no position. Navigation steps over raw records through
 * StepRaw and keeps only those IsVisible accepts, and the bof_ and eof_ flags are set after each
 * move. Field getters and setters convert between `buf_` and text, numbers, booleans or dates
 * according to the field type. Edit and Append save the buffer in `old_buf_` so Cancel can restore
 * it, and Post writes it back through WithLock. WithLock takes an OFD lock on an offset area
 * unless the table is exclusive or read-only, and every open table sits in a static registry that
 * ExprAlias searches by alias.
 */
#include "storage/table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "storage/code_page.h"
#include "storage/decimal_text.h"
#include "storage/expression.h"

using tz::EngineException;
using tz::FieldDef;

namespace {

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  // The byte is cast to unsigned char because passing a negative char to toupper is undefined.
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view s) {
  // Only the space character is stripped, so tabs and NULs stay; for example "  AB " becomes "AB".
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string RTrim(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

// Number text right-aligned in the field; asterisks when it does not fit.
std::string FormatNumber(double v, int length, int decimals) {
  // Values that are infinite or NaN, or whose magnitude is above 1e20, are rejected before any
  // formatting is done.
  if (!std::isfinite(v) || std::fabs(v) > 1e20) return std::string(length, '*');
  // Locale-independent, rounded half away from zero, never "-0".
  std::string s = tz::NumberToFixed(v, decimals);
  // For example, 1234.5 with 2 decimals gives "1234.50", which is 7 characters; in a field of
  // length 6 this becomes "******", and in a field of length 8 it becomes " 1234.50".
  if (static_cast<int>(s.size()) > length) return std::string(length, '*');
  return std::string(length - s.size(), ' ') + s;
}

std::vector<TTzDbf*>& Registry() {
  // The pointers are not owned by this list. Open adds each table through Register and Close
  // removes it through Unregister, so only tables that are open or were opened can be found here.
  static std::vector<TTzDbf*> tables;
  return tables;
}

std::string AliasOf(const std::string& path) {
  // Only '/' is treated as a separator. For example, "/data/longfilename.dbf" becomes
  // "LONGFILENA", which is the upper-case base name cut to 10 characters.
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) base.erase(dot);
  return UpperAscii(base).substr(0, 10);
}

// Lock areas of the shared-use protocol.
constexpr off_t kLockBase = 0x40000000LL;
constexpr off_t kFileLockOffset = 0x40000001LL;

bool OfdLock(int fd, short type, off_t start, off_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  // F_OFD_SETLK does not wait: it fails at once when another open file description holds a
  // conflicting lock, even one in the same process. The same call with F_UNLCK releases the lock.
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

void TTzDbf::SetDbfFileName(std::string_view name) {
  // The new name takes effect only on the next Open; a table that is already active is not
  // reopened.
  file_name_ = tz::NormaliseDbfName(name);
}

void TTzDbf::SetExclusive(bool on) {
  if (on == exclusive_) return;
  exclusive_ = on;
  // A change made while the table is active reopens it. Close cancels any pending edit, and the
  // reopen goes back to the top record.
  if (Active()) {
    Close();
    Open();
  }
}

void TTzDbf::SetReadOnly(bool on) {
  if (on == read_only_) return;
  read_only_ = on;
  if (Active()) {
    Close();
    Open();
  }
}

void TTzDbf::SetHideDeletedRecs(bool on) {
  hide_deleted_ = on;
  if (!Active() || state_ != TDataSetState::dsBrowse || recno_ == 0) return;
  // If the current record is now hidden, the position moves to the next visible record, or else
  // the previous one, or else becomes empty.
  if (!IsVisible() && !SeekVisible(+1) && !SeekVisible(-1)) SetEmptyPosition();
}

// ---------------------------------------------------------------- open and close

bool TTzDbf::Open() {
  if (Active()) return true;
  if (file_name_.empty()) throw tz::DatasetError("Missing DbfFilename property");
  // The resolved path replaces `file_name_` below, so a later reopen uses the name as it was found
  // on disk.
  std::string path = tz::ResolvePathNoCase(file_name_);
  if (CreateIfNotFound && !tz::FileExists(path)) {
    try {
      if (DbfFields.empty())
        throw EngineException(1103, "FieldList.Count is <= 0 trying to create a database");
      std::vector<FieldDef> fields;
      if (!tz::BuildFieldList(DbfFields, name_, fields) || fields.empty())
        throw EngineException(211, "Invalid dBASE field definition [CreateDBF]");
      tz::DbfFile::Create(path, fields);
    } catch (const EngineException& e) {
      // Errors while creating the file are recorded and warned about and make Open return false,
      // while errors while opening go to Halt.
      tz::RecordError(e.code(), e.detail());
      tz::Warn("Could not create \"" + path + "\"");
      return false;
    }
  }
  file_name_ = path;
  try {
    OpenInternal();
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  return true;
}

void TTzDbf::OpenInternal() {
  tz::OpenMode mode =
      read_only_ ? (exclusive_ ? tz::OpenMode::kReadOnlyExclusive : tz::OpenMode::kReadOnly)
                 : (exclusive_ ? tz::OpenMode::kExclusive : tz::OpenMode::kShared);
  file_.Open(file_name_, mode, AutoFixRecCount);
  if (file_.recovered_records() > 0) {
    tz::Warn(std::to_string(file_.recovered_records()) + " record(s) of " + file_name_ +
             " were written after its last save and are kept.");
  }
  field_index_.clear();
  for (size_t i = 0; i < file_.fields().size(); ++i) {
    std::string key = file_.fields()[i].name.substr(0, 10);
    // Keys are the upper-cased first 10 characters of each field name, which matches how FindField
    // builds its lookup key.
    field_index_.emplace(UpperAscii(key), i);
  }
  // Both buffers start as spaces of the record length so that Cancel always has a buffer of the
  // right size to restore.
  buf_.assign(file_.record_length(), ' ');
  old_buf_ = buf_;
  cache_.clear();
  cache_count_ = 0;
  state_ = TDataSetState::dsBrowse;
  Register();
  OpenIndexAtOpen();
  GoTop();
}

void TTzDbf::Close() {
  if (!Active()) return;
  // A pending edit is discarded, not posted.
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
  CloseIndex();
  ClearConditions();
  Unregister();
  state_ = TDataSetState::dsInactive;
  recno_ = 0;
  bof_ = eof_ = true;
  try {
    file_.Close();
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
}

void TTzDbf::Register() {
  Registry().push_back(this);
}

void TTzDbf::Unregister() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const tz::ExprTable* TTzDbf::ExprAlias(std::string_view alias) const {
  std::string a = UpperAscii(alias).substr(0, 10);
  // The first active registered table whose file base name or dataset name matches the alias
  // (upper-cased and cut to 10 characters) wins; inactive tables are skipped.
  for (TTzDbf* t : Registry()) {
    if (!t->Active()) continue;
    if (AliasOf(t->Path()) == a || UpperAscii(t->name_).substr(0, 10) == a) return t;
  }
  return nullptr;
}

void TTzDbf::CheckActive(const char* operation) const {
  if (!Active())
    tz::Halt(EngineException(215, "Database is not open [" + name_ + "." + operation + "]"));
}

void TTzDbf::CheckWritable() {
  if (read_only_ || file_.read_only()) throw tz::DatasetError("Cannot modify a read-only dataset");
}

uint32_t TTzDbf::RecordCount() const {
  return Active() ? file_.record_count() : 0;
}

// ---------------------------------------------------------------- navigation

void TTzDbf::LoadRecord(uint32_t recno) {
  file_.ReadRecord(recno, buf_.data());
  recno_ = recno;
}

void TTzDbf::SetEmptyPosition() {
  std::fill(buf_.begin(), buf_.end(), ' ');
  recno_ = 0;
  bof_ = eof_ = true;
}

bool TTzDbf::SeekVisible(int dir) {
  // The current record counts if it is visible. On false, the position is left on the last raw
  // record that StepRaw reached.
  if (recno_ == 0) return false;
  for (;;) {
    if (IsVisible()) return true;
    if (!StepRaw(dir)) return false;
  }
}

void TTzDbf::GoTop() {
  CheckActive("GoTop");
  try {
    if (!PositionRaw(false) || !SeekVisible(+1)) {
      SetEmptyPosition();
      return;
    }
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  bof_ = true;
  eof_ = false;
}

void TTzDbf::GoBottom() {
  CheckActive("GoBottom");
  try {
    if (!PositionRaw(true) || !SeekVisible(-1)) {
      SetEmptyPosition();
      return;
    }
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  bof_ = false;
  eof_ = false;
}

void TTzDbf::Skip(long n) {
  CheckActive("Skip");
  if (state_ != TDataSetState::dsBrowse) Cancel();
  // Unlike Next and Prior, Skip halts when there is no record or when moving forward past EOF.
  if (recno_ == 0) tz::Halt(EngineException(212, "Database \"" + name_ + "\" is empty. [SKIP]"));
  if (n > 0 && eof_)
    tz::Halt(EngineException(212, "Database \"" + name_ + "\" is past EOF. [SKIP]"));
  try {
    if (n == 0) {
      // Skip(0) only rereads the current record from the file.
      LoadRecord(recno_);
      return;
    }
    int dir = n > 0 ? 1 : -1;
    long steps = n > 0 ? n : -n;
    bof_ = eof_ = false;
    while (steps-- > 0) {
      uint32_t here = recno_;
      bool moved = false;
      // Each step of n may pass over any number of hidden records.
      while (StepRaw(dir)) {
        if (IsVisible()) {
          moved = true;
          break;
        }
      }
      // A while condition ends the scope where it stops holding.
      if (!moved || !WhileHolds()) {
        // Stay on the last visible record passed, flagged at the edge.
        Go(here);
        if (dir > 0)
          eof_ = true;
        else
          bof_ = true;
        return;
      }
    }
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
}

void TTzDbf::Next() {
  CheckActive("Next");
  // At the edge or on an empty table, Next only sets the flag instead of halting as Skip would.
  if (recno_ == 0 || eof_) {
    eof_ = true;
    return;
  }
  Skip(1);
}

void TTzDbf::Prior() {
  CheckActive("Prior");
  if (recno_ == 0 || bof_) {
    bof_ = true;
    return;
  }
  Skip(-1);
}

void TTzDbf::Go(uint32_t recno) {
  CheckActive("Go");
  if (state_ != TDataSetState::dsBrowse) Cancel();
  try {
    // Go does not check visibility, so a deleted or hidden record can become current.
    LoadRecord(recno);
    SyncTagToCurrent(false);
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  bof_ = eof_ = false;
}

// ---------------------------------------------------------------- fields

const FieldDef* TTzDbf::FindField(std::string_view name) const {
  // The lookup key is trimmed of spaces, upper-cased and cut to 10 characters, so " name " finds
  // the field NAME.
  std::string key = UpperAscii(Trim(name)).substr(0, 10);
  auto it = field_index_.find(key);
  return it == field_index_.end() ? nullptr : &file_.fields()[it->second];
}

const FieldDef& TTzDbf::FieldOrThrow(std::string_view name) const {
  const FieldDef* f = FindField(name);
  if (!f) throw tz::DatasetError(name_ + ": Field '" + std::string(name) + "' not found");
  return *f;
}

std::string TTzDbf::Field(int n) const {
  if (n < 1 || n > FieldCount()) return {};
  return file_.fields()[n - 1].name.substr(0, 10);
}

int TTzDbf::FieldNo(std::string_view name) const {
  const FieldDef* f = FindField(name);
  // The position is 1-based and comes from the pointer difference into fields(); 0 means the field
  // was not found.
  return f ? static_cast<int>(f - file_.fields().data()) + 1 : 0;
}

std::string TTzDbf::GetFieldText(std::string_view field) const {
  CheckActive("GetFieldText");
  const FieldDef& f = FieldOrThrow(field);
  std::string_view raw(buf_.data() + f.offset, f.length);
  switch (f.type) {
    case 'L': {
      char c = raw[0];
      // Only T, t, Y or y read as true; a blank or any other byte reads as "F".
      return (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? "T" : "F";
    }
    case 'D':
      return tz::FormatDate(tz::ParseDtos(raw));
    case 'N':
    case 'F':
      // Numeric text is returned raw, with its leading padding spaces.
      return std::string(raw);
    default:
      return tz::FromCodePage(raw, ExprCodePage());
  }
}

std::string TTzDbf::GetFieldShort(std::string_view field) const {
  std::string text = GetFieldText(field);
  // Cut to 10 characters, never inside a UTF-8 sequence.
  size_t chars = 0, i = 0;
  while (i < text.size() && chars < 10) {
    auto c = static_cast<unsigned char>(text[i]);
    // The byte length of a character is taken from its lead byte. The std::min below keeps a
    // sequence cut off at the end of the text from reaching past the string.
    i += c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    ++chars;
  }
  return text.substr(0, std::min(i, text.size()));
}

std::string TTzDbf::GetFieldTrim(std::string_view field) const {
  return RTrim(GetFieldText(field));
}

double TTzDbf::GetFieldFloat(std::string_view field) const {
  CheckActive("GetFieldFloat");
  const FieldDef& f = FieldOrThrow(field);
  std::string raw = Trim(std::string_view(buf_.data() + f.offset, f.length));
  // Logical fields give 1 or 0 and dates give a day number. Blank, unparsable or non-finite
  // numeric text reads as 0.
  if (f.type == 'L') return GetFieldBool(field) ? 1 : 0;
  if (f.type == 'D') return static_cast<double>(tz::ToDayNumber(tz::ParseDtos(raw)));
  double v = 0;
  if (raw.empty() || !tz::ParseDecimal(raw, v)) return 0;
  return std::isfinite(v) ? v : 0;
}

int TTzDbf::GetFieldInt(std::string_view field) const {
  double v = GetFieldFloat(field);
  // Values are clamped to the int range before truncation; for example 3e9 gives 2147483647 and
  // -2.7 gives -2.
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);  // towards zero, as a stored fraction is read
}

bool TTzDbf::GetFieldBool(std::string_view field) const {
  CheckActive("GetFieldBool");
  const FieldDef& f = FieldOrThrow(field);
  char c = buf_[f.offset];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

tz::Date TTzDbf::GetFieldDate(std::string_view field) const {
  CheckActive("GetFieldDate");
  const FieldDef& f = FieldOrThrow(field);
  if (f.type != 'D') return {};
  return tz::ParseDtos(std::string_view(buf_.data() + f.offset, f.length));
}

void TTzDbf::EnsureEditing() {
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  Edit();
}

void TTzDbf::PutRaw(const FieldDef& f, std::string_view bytes) {
  // The field is filled with spaces first, so shorter text is padded on the right and longer text
  // is cut off silently; for example "AB" in a field of length 5 becomes "AB   ".
  std::memset(buf_.data() + f.offset, ' ', f.length);
  std::memcpy(buf_.data() + f.offset, bytes.data(), std::min<size_t>(bytes.size(), f.length));
}

void TTzDbf::SetFieldText(std::string_view field, std::string_view text) {
  CheckActive("SetFieldText");
  const FieldDef& f = FieldOrThrow(field);
  // If the table is in browse state this starts an edit, or an Append when the table is empty.
  EnsureEditing();
  switch (f.type) {
    case 'L': {
      std::string t = Trim(text);
      char c = t.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
      // A blank input stays blank, T or Y in either case gives "T", and anything else gives "F".
      PutRaw(f, (c == 'T' || c == 'Y') ? "T" : (t.empty() ? " " : "F"));
      break;
    }
    case 'D': {
      std::string t = Trim(text);
      tz::Date d;
      // Text made only of the separators / . - counts as blank. Exactly 8 digits are read as a
      // stored date and anything else goes through ParseDate. An invalid date is warned about and
      // then written as an empty date.
      bool blank = t.empty() || t.find_first_not_of(" /.-") == std::string::npos;
      if (!blank) {
        bool all_digits = t.size() == 8 && t.find_first_not_of("0123456789") == std::string::npos;
        d = all_digits ? tz::ParseDtos(t) : tz::ParseDate(t);
        if (d.IsEmpty()) tz::Warn("        Invalid date       ");
      }
      PutRaw(f, tz::FormatDtos(d));
      break;
    }
    case 'N':
    case 'F': {
      std::string t = Trim(text);
      if (t.empty()) {
        PutRaw(f, std::string(f.length, ' '));
        break;
      }
      double v = 0;
      // Unparsable text is stored as 0, while blank text leaves the field blank.
      if (!tz::ParseDecimal(t, v)) v = 0;
      PutRaw(f, FormatNumber(v, f.length, f.decimals));
      break;
    }
    default:
      PutRaw(f, tz::ToCodePage(text, ExprCodePage()));
      break;
  }
}

void TTzDbf::SetFieldFloat(std::string_view field, double value) {
  CheckActive("SetFieldFloat");
  const FieldDef& f = FieldOrThrow(field);
  EnsureEditing();
  if (f.type == 'N' || f.type == 'F') {
    PutRaw(f, FormatNumber(value, f.length, f.decimals));
  } else if (f.type == 'L') {
    PutRaw(f, value != 0 ? "T" : "F");
  } else {
    // Other field types receive the shortest decimal text of the value through the text path.
    SetFieldText(field, tz::ShortestDecimal(value));
  }
}

void TTzDbf::SetFieldInt(std::string_view field, int value) {
  SetFieldFloat(field, static_cast<double>(value));
}

void TTzDbf::SetFieldBool(std::string_view field, bool value) {
  CheckActive("SetFieldBool");
  const FieldDef& f = FieldOrThrow(field);
  EnsureEditing();
  if (f.type == 'L')
    PutRaw(f, value ? "T" : "F");
  else
    SetFieldText(field, value ? "T" : "F");
}

void TTzDbf::SetFieldDate(std::string_view field, const tz::Date& value) {
  CheckActive("SetFieldDate");
  const FieldDef& f = FieldOrThrow(field);
  EnsureEditing();
  if (f.type != 'D') throw tz::DatasetError("Field '" + f.name + "' is not a date field");
  PutRaw(f, tz::FormatDtos(value));
}

// ---------------------------------------------------------------- editing

void TTzDbf::Edit() {
  CheckActive("Edit");
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  CheckWritable();
  if (recno_ == 0) {
    // Editing an empty table starts a new record, as a dataset does.
    Append();
    return;
  }
  // The copy is what Cancel restores.
  old_buf_ = buf_;
  state_ = TDataSetState::dsEdit;
}

void TTzDbf::Append() {
  CheckActive("Append");
  if (state_ != TDataSetState::dsBrowse) Cancel();
  CheckWritable();
  // `recno_` is kept, so Cancel reloads the record the cursor stood on before.
  old_buf_ = buf_;  // to come back to on Cancel
  std::fill(buf_.begin(), buf_.end(), ' ');
  state_ = TDataSetState::dsInsert;
}

void TTzDbf::NormaliseBufferForPost() {
  for (const auto& f : file_.fields()) {
    char* p = buf_.data() + f.offset;
    std::string_view raw(p, f.length);
    switch (f.type) {
      case 'L':
        // Any value other than T or F is mapped to T for t, Y or y, and to F otherwise, which
        // includes blanks.
        if (*p != 'T' && *p != 'F') *p = (*p == 't' || *p == 'Y' || *p == 'y') ? 'T' : 'F';
        break;
      case 'N':
      case 'F':
        // A blank numeric field is written as a formatted zero, and a date that does not parse is
        // written as 8 spaces.
        if (Trim(raw).empty()) PutRaw(f, FormatNumber(0, f.length, f.decimals));
        break;
      case 'D':
        if (tz::ParseDtos(raw).IsEmpty()) PutRaw(f, std::string(8, ' '));
        break;
      default:
        break;
    }
  }
}

bool TTzDbf::Post() {
  CheckActive("Post");
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    throw tz::DatasetError("Dataset not in edit or insert mode");
  NormaliseBufferForPost();
  bool done = false;
  try {
    if (state_ == TDataSetState::dsInsert) {
      // In the first byte, only the '*' deletion mark survives; any other byte becomes ' '.
      if (buf_[0] != '*') buf_[0] = ' ';
      done = WithLock(0, 0, [&] {
        file_.WriteRecord(file_.record_count() + 1, buf_.data());
        // The new record number is read back from record_count after the write, while the file
        // lock is still held.
        recno_ = file_.record_count();
        IndexAfterAppend(recno_);
      });
    } else {
      done = WithLock(1, recno_, [&] {
        // Index entries are updated around the write, so they see the record both before and after
        // the change.
        IndexBeforeChange(recno_);
        file_.WriteRecord(recno_, buf_.data());
        IndexAfterChange(recno_);
      });
    }
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  // State stays edit or insert, so the caller can retry Post or call Cancel.
  if (!done) return false;  // lock refused: the typed record stays in the buffer
  cache_count_ = 0;
  state_ = TDataSetState::dsBrowse;
  bof_ = eof_ = false;
  if (AfterPost) AfterPost(*this);
  return true;
}

void TTzDbf::Cancel() {
  if (!Active()) return;
  if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsEdit) {
    buf_ = old_buf_;
    state_ = TDataSetState::dsBrowse;
    if (recno_ != 0) {
      try {
        // The record is reread from the file, so the buffer matches what is stored rather than
        // only the saved copy.
        LoadRecord(recno_);
      } catch (const EngineException& e) {
        tz::Halt(e);
      }
    }
  }
}

void TTzDbf::Delete() {
  CheckActive("Delete");
  // Deleting a record that has not been posted yet only discards it.
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (state_ == TDataSetState::dsEdit) Cancel();
  CheckWritable();
  if (recno_ == 0) throw tz::DatasetError("Cannot perform this operation on an empty dataset");
  try {
    WithLock(2, recno_, [&] {
      file_.WriteMark(recno_, '*');
      buf_[0] = '*';
    });
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  cache_count_ = 0;
  // After the mark is written, the position moves to the next visible record, or else to the last
  // visible one from the bottom, or else becomes empty.
  if (!IsVisible() && !SeekVisible(+1)) {
    if (!PositionRaw(true) || !SeekVisible(-1)) SetEmptyPosition();
  }
}

void TTzDbf::Restore() {
  CheckActive("Restore");
  if (state_ != TDataSetState::dsBrowse) Cancel();
  CheckWritable();
  if (recno_ == 0) return;
  if (BeforeRestore) BeforeRestore(*this);
  try {
    WithLock(3, recno_, [&] {
      file_.WriteMark(recno_, ' ');
      buf_[0] = ' ';
    });
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  cache_count_ = 0;
  if (AfterRestore) AfterRestore(*this);
}

bool TTzDbf::Deleted() const {
  return Active() && recno_ != 0 && buf_[0] == '*';
}

void TTzDbf::FlushDbf() {
  CheckActive("FlushDbf");
  try {
    FlushIndex();
    file_.Flush();
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
}

// kind: 0 insert (file lock), 1 post, 2 delete, 3 restore (record locks).
bool TTzDbf::WithLock(int kind, uint32_t recno, const std::function<void()>& action) {
  // With exclusive or read-only access the action runs without any lock.
  if (exclusive_ || file_.read_only()) {
    action();
    return true;
  }
  // A record lock covers that record's bytes shifted by kLockBase. For example, with a header of
  // 130, a record length of 50 and recno 3, it starts at kLockBase + 230 and spans 50 bytes.
  // Inserts lock a single byte at kFileLockOffset.
  off_t start = kind == 0 ? kFileLockOffset
                          : kLockBase + file_.header_length() +
                                static_cast<off_t>(recno - 1) * file_.record_length();
  off_t len = kind == 0 ? 1 : file_.record_length();
  static const char* kWhat[] = {"Insert", "Post", "Delete", "Restore"};
  for (;;) {
    if (OfdLock(file_.fd(), F_WRLCK, start, len)) break;
    bool retry = false;
    const auto& handler = kind == 0   ? OnALockFailedOnInsert
                          : kind == 1 ? OnRLockFailedOnPost
                          : kind == 2 ? OnRLockFailedOnDelete
                                      : OnRLockFailedOnRestore;
    if (handler) {
      // The handler sets retry to true to try the lock again. Without a handler, a warning is
      // shown and false is returned at once.
      handler(*this, retry);
    } else {
      tz::Warn(std::string("Lock failed [") + kWhat[kind] + "]");
    }
    if (!retry) return false;
  }
  try {
    action();
  } catch (...) {
    // The lock is released before the exception propagates, so a failed write does not leave the
    // area locked.
    OfdLock(file_.fd(), F_UNLCK, start, len);
    throw;
  }
  OfdLock(file_.fd(), F_UNLCK, start, len);
  return true;
}
