// TTzDbf table operations: filters, raw field access, blank appends, pack and zap, copying a
// structure, appending from another table, Evaluate and Locate.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "storage/expression.h"
#include "storage/table.h"
#include "storage/table_index.h"

using tz::EngineException;

namespace {

std::string RTrim(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(0, e));
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool SameStructure(const std::vector<tz::FieldDef>& a, const std::vector<tz::FieldDef>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].length != b[i].length ||
        a[i].decimals != b[i].decimals)
      return false;
  }
  return true;
}

}  // namespace

// Compiles before storing the text: tz::Halt throws, so a bad expression leaves the previous
// filter text in place. A pending edit is cancelled. The cursor stays when the current record
// still passes; otherwise it goes to GoBottom.
void TTzDbf::SetFilterTo(std::string_view expr) {
  CheckActive("SetFilterTo");
  std::string text = RTrim(expr);
  if (text.empty()) {
    filter_.reset();
    filter_text_.clear();
    return;
  }
  try {
    filter_ = tz::CompiledExpr::Compile(text, *this);
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  filter_text_ = text;
  if (state_ != TDataSetState::dsBrowse) Cancel();
  if (recno_ != 0 && IsVisible()) return;
  GoBottom();
}

// Unlike SetFilterTo, this keeps no text and cancels no pending edit. When the current record
// fails the new condition, the cursor goes to GoBottom.
void TTzDbf::SetWhileTo(std::string_view expr) {
  CheckActive("SetWhileTo");
  std::string text = RTrim(expr);
  if (text.empty()) {
    while_.reset();
    return;
  }
  try {
    while_ = tz::CompiledExpr::Compile(text, *this);
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  if (recno_ != 0 && !WhileHolds()) GoBottom();
}

// A result that is not logical counts as holding, so only a logical false stops the range.
bool TTzDbf::WhileHolds() const {
  if (!while_) return true;
  tz::Value v = while_->Evaluate(*this);
  return v.type != 'L' || v.log;
}

// Blanking the whole buffer also clears the deletion flag byte, so the new record is appended
// undeleted.
void TTzDbf::AppendBlank() {
  CheckActive("AppendBlank");
  if (state_ != TDataSetState::dsBrowse) Cancel();
  CheckWritable();
  std::fill(buf_.begin(), buf_.end(), ' ');
  AppendRec();
}

// Writes buf_ as record record_count()+1 under WithLock. When the lock is refused, the function
// returns before the Peek cache, state and position change. Clearing cache_count_ drops Peek's
// block because the record count has grown.
void TTzDbf::AppendRec() {
  CheckActive("AppendRec");
  CheckWritable();
  bool done = false;
  try {
    done = WithLock(0, 0, [&] {
      file_.WriteRecord(file_.record_count() + 1, buf_.data());
      recno_ = file_.record_count();
      IndexAfterAppend(recno_);
    });
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  if (!done) return;
  cache_count_ = 0;
  state_ = TDataSetState::dsBrowse;
  bof_ = eof_ = false;
  SyncTagToCurrent(false);
}

// The index must read the on-disk record before the write, to remove its old keys, and add the new
// keys after it; doing it in the other order would lose the old keys.
void TTzDbf::ReplaceRec() {
  CheckActive("ReplaceRec");
  CheckWritable();
  if (file_.record_count() == 0)
    tz::Halt(EngineException(212, "Database \"" + Name() + "\" is empty. [REPLACE]"));
  if (recno_ == 0 || eof_)
    tz::Halt(EngineException(212, "Database \"" + Name() + "\" is at EOF. [REPLACE]"));
  try {
    WithLock(1, recno_, [&] {
      IndexBeforeChange(recno_);
      file_.WriteRecord(recno_, buf_.data());
      IndexAfterChange(recno_);
    });
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  cache_count_ = 0;
}

// Blanks only the buffer: no state change and nothing written until AppendRec or ReplaceRec.
void TTzDbf::ClearRecord() {
  CheckActive("ClearRecord");
  std::fill(buf_.begin(), buf_.end(), ' ');
}

// Field 0 returns the single deletion flag byte; out-of-range arguments give an empty string.
std::string TTzDbf::Peek(int field_no, uint32_t recno) {
  CheckActive("Peek");
  if (recno < 1 || recno > file_.record_count() || field_no < 0 || field_no > FieldCount())
    return {};
  const uint16_t reclen = file_.record_length();
  // A miss reads up to 65520 bytes of consecutive records. Example: with 100-byte records the
  // block holds 655 records; asked for 1000 of 1200, it reads min(655, 201) = 201 records starting
  // at 1000.
  if (recno < cache_first_ || recno >= cache_first_ + cache_count_) {
    // Read a block of consecutive records from the requested one on.
    uint32_t per_block = std::max<uint32_t>(1, 65520 / reclen);
    uint32_t n = std::min(per_block, file_.record_count() - recno + 1);
    cache_.resize(static_cast<size_t>(n) * reclen);
    size_t got = 0;
    try {
      got = file_.ReadRaw(file_.header_length() + static_cast<uint64_t>(recno - 1) * reclen,
                          cache_.data(), cache_.size());
    } catch (const EngineException& e) {
      tz::Halt(e);
    }
    cache_first_ = recno;
    cache_count_ = static_cast<uint32_t>(got / reclen);
    if (cache_count_ == 0) return {};
  }
  const char* rec = cache_.data() + static_cast<size_t>(recno - cache_first_) * reclen;
  if (field_no == 0) return std::string(rec, 1);
  const tz::FieldDef& f = file_.fields()[field_no - 1];
  return std::string(rec + f.offset, f.length);
}

// Writes straight to disk with no key upkeep. Text longer than the field is cut to its width;
// shorter text overwrites only its own bytes. A cached copy of the record is patched too, so Peek
// stays consistent.
void TTzDbf::Poke(std::string_view text, int field_no, uint32_t recno) {
  CheckActive("Poke");
  // Locks live for one operation only, so outside an exclusive open no record is ever held.
  if (!exclusive_) {
    tz::Halt(EngineException(1200, "Record not locked [Poke(" + std::string(text) + "," +
                                       std::to_string(field_no) + "," + std::to_string(recno) +
                                       ")]"));
  }
  CheckWritable();
  if (recno < 1 || recno > file_.record_count() || field_no < 0 || field_no > FieldCount()) return;
  const uint16_t reclen = file_.record_length();
  size_t offset = 0, len = 1;
  if (field_no > 0) {
    const tz::FieldDef& f = file_.fields()[field_no - 1];
    offset = f.offset;
    len = std::min<size_t>(text.size(), f.length);
  } else {
    len = std::min<size_t>(text.size(), 1);
  }
  if (len == 0) return;
  try {
    file_.WriteRaw(file_.header_length() + static_cast<uint64_t>(recno - 1) * reclen + offset,
                   text.data(), len);
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  if (recno >= cache_first_ && recno < cache_first_ + cache_count_)
    std::memcpy(cache_.data() + static_cast<size_t>(recno - cache_first_) * reclen + offset,
                text.data(), len);
}

// Index path, tag, filter and record number are saved before Close so they can be restored after
// Open. The index is set before its tag, and Go runs last and only when the old record number
// still exists.
bool TTzDbf::ReopenExclusive(bool on) {
  if (exclusive_ == on) return false;
  uint32_t keep = recno_;
  std::string filter = filter_text_;
  std::string tag = CurrentTag();
  std::string index_path = IndexPath();
  Close();
  exclusive_ = on;
  Open();
  if (!index_path.empty()) SetIndexTo(index_path);
  if (!tag.empty()) SetOrderToTag(tag);
  if (!filter.empty()) SetFilterTo(filter);
  if (keep != 0 && keep <= file_.record_count()) Go(keep);
  return true;
}

// An empty table returns at once. The table is made exclusive only for the rewrite, and is
// reopened shared only when this call switched it.
bool TTzDbf::Pack() {
  CheckActive("Pack");
  CheckWritable();
  if (state_ != TDataSetState::dsBrowse) Cancel();
  if (file_.record_count() == 0) return true;
  bool reopened = false;
  try {
    reopened = ReopenExclusive(true);
  } catch (const EngineException& e) {
    tz::Halt(EngineException(225, "Exclusive Use() required " + Name() + " [Pack]"));
  }
  try {
    // Keeps every record whose deletion flag is not '*'.
    RewriteWithIndex([](const char* rec) { return rec[0] != '*'; });
  } catch (const EngineException& e) {
    tz::Halt(EngineException(e.code(), "Error packing " + Name() + ": " + e.detail()));
  }
  cache_count_ = 0;
  // Record numbers moved: stand on the first record.
  if (file_.record_count() > 0) {
    LoadRecord(1);
  } else {
    SetEmptyPosition();
  }
  bool ok = true;
  if (reopened) {
    try {
      ReopenExclusive(false);
    } catch (const EngineException&) {
      tz::Halt(EngineException(225, "Cannot re-open database sharable. " + Name() + " [Pack]"));
    }
  }
  // Moves on from record 1 to the first visible record under the current filter and order.
  GoTop();
  return ok;
}

// Unlike Pack, there is no early return on an empty table.
bool TTzDbf::Zap() {
  CheckActive("Zap");
  CheckWritable();
  if (state_ != TDataSetState::dsBrowse) Cancel();
  bool reopened = false;
  try {
    reopened = ReopenExclusive(true);
  } catch (const EngineException&) {
    tz::Halt(EngineException(225, "Exclusive Use() required " + Name() + " [Zap]"));
  }
  try {
    // Accepts no record, so the rewrite leaves an empty table and a rebuilt, empty index.
    RewriteWithIndex([](const char*) { return false; });
  } catch (const EngineException& e) {
    tz::Halt(EngineException(e.code(), "Error zapping " + Name() + ": " + e.detail()));
  }
  cache_count_ = 0;
  SetEmptyPosition();
  bool ok = true;
  if (reopened) {
    try {
      ReopenExclusive(false);
    } catch (const EngineException&) {
      tz::Halt(EngineException(225, "Cannot re-open database sharable. " + Name() + " [Zap]"));
    }
  }
  // Repeated because the shared reopen positions the table again; Go is skipped there since the
  // record count is now 0.
  SetEmptyPosition();
  return ok;
}

// Creates an empty table with the same field list at the normalised name and leaves it closed.
void TTzDbf::CopyStruTo(std::string_view file) {
  CheckActive("CopyStruTo");
  std::string path = tz::NormaliseDbfName(file);
  try {
    tz::DbfFile::Create(path, file_.fields());
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
}

// The source is found without regard to case. Appending a file to itself is refused only when both
// paths resolve through realpath to the same file.
void TTzDbf::AppendFrom(std::string_view file) {
  CheckActive("AppendFrom");
  CheckWritable();
  if (state_ != TDataSetState::dsBrowse) Cancel();
  std::string path = tz::ResolvePathNoCase(tz::NormaliseDbfName(file));
  if (!tz::FileExists(path)) tz::Halt(EngineException(2, "[AppendFrom(" + path + ")]"));
  char a[PATH_MAX], b[PATH_MAX];
  if (realpath(path.c_str(), a) && realpath(Path().c_str(), b) && std::strcmp(a, b) == 0)
    tz::Halt(
        EngineException(214, "Attempting to append file to itself. [AppendFrom(" + path + ")]"));
  TTzDbf source("*FROMFILE");
  source.SetDbfFileName(path);
  source.CreateIfNotFound = false;
  source.SetReadOnly(true);
  // The same language makes the source's text decode as this table's does.
  source.TableLanguage = TableLanguage;
  source.Open();
  // Field order, names, types, lengths and decimals must all match for whole-record copying;
  // offsets are not compared.
  const bool whole = SameStructure(source.Fields(), Fields());
  for (uint32_t n = 1; n <= source.RecordCount(); ++n) {
    source.Go(n);
    if (whole) {
      // The copy includes the deletion flag byte, so deleted source records arrive deleted.
      buf_ = source.RecordBuffer();
      AppendRec();
      continue;
    }
    std::fill(buf_.begin(), buf_.end(), ' ');
    // Fields are matched by name. Target fields missing from the source stay blank, and source
    // fields missing from the target are dropped.
    for (const auto& f : Fields()) {
      int from = source.FieldNo(f.name);
      if (from == 0) continue;
      const tz::FieldDef& sf = source.Fields()[from - 1];
      // Matching C, D or L fields copy raw bytes. Any N or F source goes through a double;
      // everything else goes through text, e.g. a C source into an N target.
      if (sf.type == f.type && (f.type == 'C' || f.type == 'D' || f.type == 'L')) {
        PutRaw(f, std::string_view(source.RecordBuffer().data() + sf.offset, sf.length));
      } else if (sf.type == 'N' || sf.type == 'F') {
        // The typed setters run with state dsInsert, which is put back to dsBrowse before the
        // record is appended.
        state_ = TDataSetState::dsInsert;
        SetFieldFloat(f.name, source.GetFieldFloat(sf.name));
      } else {
        state_ = TDataSetState::dsInsert;
        SetFieldText(f.name, source.GetFieldText(sf.name));
      }
    }
    state_ = TDataSetState::dsBrowse;
    NormaliseBufferForPost();
    AppendRec();
  }
  source.Close();
}

std::string TTzDbf::Evaluate(std::string_view expr) {
  CheckActive("Evaluate");
  try {
    return tz::EvaluateToText(expr, *this);
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
}

// With a tag, the values are joined with no separator, e.g. {"SMITH","JO"} seeks "SMITHJO", and
// the field names go unchecked.
bool TTzDbf::Locate(const std::vector<std::string>& fields, const std::vector<std::string>& values,
                    bool partial, bool case_insensitive) {
  CheckActive("Locate");
  if (fields.empty() || fields.size() != values.size()) return false;
  if (!CurrentTag().empty()) {
    std::string key;
    for (const auto& v : values) key += v;
    return partial ? Find(key) : FindExact(key);
  }
  // Every name is checked before the scan, so a bad name fails even on an empty table.
  for (const auto& f : fields) FieldOrThrow(f);
  if (file_.record_count() == 0) return false;
  // The scan uses GoTop and Next, so it honours the filter and hidden deletions. On a match it
  // stops on that record; otherwise it ends at EOF.
  for (GoTop(); !IsEof(); Next()) {
    bool match = true;
    for (size_t i = 0; i < fields.size() && match; ++i) {
      std::string have = RTrim(GetFieldText(fields[i]));
      std::string want = values[i];
      if (case_insensitive) {
        have = Upper(have);
        want = Upper(want);
      }
      // A partial match compares against the untrimmed value as a prefix: "SMITH" matches "SM". An
      // exact match compares against the trimmed value.
      match = partial ? have.compare(0, want.size(), want) == 0 : have == RTrim(want);
    }
    if (match) return true;
    if (IsEof()) break;
  }
  return false;
}
