// TTzDbf and its index file: building, opening, choosing the order, seeking, walking in tag
// order and keeping every tag current as records are written.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "storage/expression.h"
#include "storage/mdx_internal.h"
#include "storage/table.h"
#include "storage/table_index.h"

using tz::EngineException;

namespace {

// Bytes go through unsigned char before std::toupper, so a negative char is never passed in; tag
// names are compared and stored in this form.
std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Strips spaces and tabs at the front, and spaces, tabs and carriage returns at the back, so an
// IndexList line ending in CR LF still yields clean fields; an all-blank input gives an empty
// string.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

// Drops the folder and the last extension: "/data/SHOW.DBF" gives "SHOW"; a name without a dot
// comes back unchanged.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

// Keeps the folder and cuts only a dot after the last slash, so "/a.b/SHOW" stays whole while
// "/a.b/SHOW.DBF" gives "/a.b/SHOW".
std::string WithoutExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// Parses IndexList: pairs of lines "NAME,T,F,key expression" and the FOR expression.
std::vector<tz::TagDef> ParseIndexList(const std::vector<std::string>& lines) {
  std::vector<tz::TagDef> tags;
  // Lines come in pairs: each even line is a tag line and the line after it holds that tag's FOR
  // expression.
  for (size_t i = 0; i < lines.size(); i += 2) {
    const std::string& line = lines[i];
    size_t c1 = line.find(','), c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1),
           c3 = c2 == std::string::npos ? c2 : line.find(',', c2 + 1);
    // A line with fewer than three commas is skipped without ending the list; further commas stay
    // in the key expression, since nothing after the third comma is split.
    if (c3 == std::string::npos) continue;
    tz::TagDef d;
    d.name = Trim(line.substr(0, c1));
    // A blank tag name ends the list, so any pairs after it are ignored.
    if (d.name.empty()) break;
    // Only a field that trims and uppercases to "T" sets the flag: "t" counts, while "Y" or an
    // empty field does not.
    d.descending = UpperAscii(Trim(line.substr(c1 + 1, c2 - c1 - 1))) == "T";
    d.unique = UpperAscii(Trim(line.substr(c2 + 1, c3 - c2 - 1))) == "T";
    d.key_expr = Trim(line.substr(c3 + 1));
    // A last tag line without a following line gets an empty FOR expression, which means no
    // condition.
    d.for_expr = i + 1 < lines.size() ? Trim(lines[i + 1]) : "";
    tags.push_back(d);
  }
  return tags;
}

}  // namespace

std::string TTzDbf::IndexPath() const {
  // An empty path means no index is open; MakeIndex and RewriteWithIndex rely on that.
  return index_ ? index_->path : std::string();
}

std::string TTzDbf::CurrentTag() const {
  // An order of -1 means natural order, so no tag name is reported.
  if (!index_ || index_->order < 0) return {};
  return index_->file->Tag(index_->order).def.name;
}

std::vector<std::string> TTzDbf::TagNames() const {
  std::vector<std::string> out;
  if (!index_) return out;
  // Names come in the file's tag order; OpenIndexAtOpen compares them position by position with
  // IndexList.
  for (int i = 0; i < index_->file->TagCount(); ++i) out.push_back(index_->file->Tag(i).def.name);
  return out;
}

// ---------------------------------------------------------------- keys

std::string TTzDbf::TagKey(int tag) {
  // Evaluates the tag's key expression on the current buf_ and recno_, then encodes the value by
  // the tag's stored key_type; 'F' is encoded like 'N', and every other type goes through CharKey
  // with the tag's key_length.
  const tz::TagRuntime& rt = index_->tags[tag];
  const tz::TagInfo& info = index_->file->Tag(tag);
  tz::Value v = rt.key->Evaluate(*this);
  switch (info.def.key_type) {
    case 'N':
    case 'F':
      // The decimals come from the compiled expression held in the runtime, not from the file.
      return tz::NumericKey(v.num, rt.decimals);
    case 'D':
      return tz::DateKey(v.date);
    default:
      return tz::CharKey(v.str, info.def.key_length);
  }
}

bool TTzDbf::TagCondition(int tag) {
  const tz::TagRuntime& rt = index_->tags[tag];
  // A tag without a FOR expression admits every record.
  if (!rt.condition) return true;
  tz::Value v = rt.condition->Evaluate(*this);
  // A result that is not logical admits the record; only a logical false keeps the record out of
  // the tag.
  return v.type != 'L' || v.log;
}

// ---------------------------------------------------------------- building

void TTzDbf::BuildIndexFile(const std::string& path, std::vector<tz::TagDef> defs,
                            std::string* unrenamed) {
  // Compile every tag first: a bad expression fails the build before the file is touched.
  struct Compiled {
    // Compiled expressions are held per definition, in the same order as defs, so compiled[t]
    // matches defs[t] in the record loop.
    std::unique_ptr<tz::CompiledExpr> key, condition;
    int decimals = 0;
  };
  std::vector<Compiled> compiled;
  for (auto& d : defs) {
    Compiled c;
    // The name is normalised in the caller's copy before it reaches the builder: "customer_name"
    // is trimmed, uppercased and cut to 10 characters, giving "CUSTOMER_N".
    d.name = UpperAscii(Trim(d.name)).substr(0, 10);
    if (!Trim(d.for_expr).empty()) {
      try {
        c.condition = tz::CompiledExpr::Compile(d.for_expr, *this);
      } catch (const EngineException& e) {
        // The engine's error code is kept, but the message is replaced so that it names the tag.
        throw EngineException(e.code(), "Invalid FOR expression for " + d.name);
      }
      // A FOR expression of any type other than logical is rejected here rather than evaluated
      // later.
      if (c.condition->ResultType() != 'L')
        throw EngineException(351, "Invalid FOR expression for " + d.name);
    }
    c.key = tz::CompiledExpr::Compile(d.key_expr, *this);
    switch (c.key->ResultType()) {
      case 'C':
        d.key_type = 'C';
        // A character key takes the expression's result length, which must lie between 1 and 100.
        d.key_length = c.key->ResultLength();
        if (d.key_length < 1 || d.key_length > 100)
          throw EngineException(266, "Incorrect key length: Must be 1 to 100.");
        break;
      case 'N':
        d.key_type = 'N';
        // Numeric keys are always 12 bytes long; the expression's decimals are kept for encoding
        // each key.
        d.key_length = 12;
        c.decimals = c.key->Decimals();
        break;
      case 'D':
        d.key_type = 'D';
        d.key_length = 8;
        break;
      default:
        // Logical and all other result types cannot be used as keys.
        throw EngineException(254, "Wrong parser return type");
    }
    compiled.push_back(std::move(c));
  }
  tz::MdxBuildOptions options;
  options.memory_limit = IndexBuildMemory;
  options.keep_unrenamed = unrenamed;
  // The builder receives the table's base name and record count before any key arrives.
  tz::MdxBuilder builder(path, BaseName(Path()), defs, file_.record_count(), options);
  // Every record in physical order, deleted ones included, read in large batches.
  const std::vector<char> saved = buf_;
  const uint32_t saved_recno = recno_;
  const uint16_t reclen = file_.record_length();
  const uint32_t count = file_.record_count();
  // A batch fills about 1 MiB: with 200-byte records, 1048576 / 200 gives 5242 records per read; a
  // record longer than 1 MiB still gives a batch of one.
  const uint32_t batch = std::max<uint32_t>(1, (1u << 20) / reclen);
  std::vector<char> block(static_cast<size_t>(batch) * reclen);
  const std::string progress_text = "Indexing " + path + "...";
  try {
    for (uint32_t first = 1; first <= count; first += batch) {
      // The last batch is shortened: with 12000 records and batches of 5242, reads start at 1,
      // 5243 and 10485, and the last one holds 12000 - 10485 + 1 = 1516 records.
      uint32_t n = std::min(batch, count - first + 1);
      size_t bytes = static_cast<size_t>(n) * reclen;
      // The offset is the header length plus (first - 1) record lengths, computed in 64 bits; a
      // short read stops the build.
      if (file_.ReadRaw(file_.header_length() + static_cast<uint64_t>(first - 1) * reclen,
                        block.data(), bytes) < bytes)
        throw EngineException(213, "End of file found unexpectedly " + Path() + " [MakeIndex]");
      for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(buf_.data(), block.data() + static_cast<size_t>(i) * reclen, reclen);
        // recno_ is set so that any expression using the record number sees this record.
        recno_ = first + i;
        for (size_t t = 0; t < defs.size(); ++t) {
          const Compiled& c = compiled[t];
          if (c.condition) {
            tz::Value ok = c.condition->Evaluate(*this);
            // A record the FOR condition rejects is left out of this tag only; the other tags
            // still take it.
            if (!ok.log) continue;
          }
          tz::Value v = c.key->Evaluate(*this);
          std::string key = defs[t].key_type == 'C'   ? tz::CharKey(v.str, defs[t].key_length)
                            : defs[t].key_type == 'D' ? tz::DateKey(v.date)
                                                      : tz::NumericKey(v.num, c.decimals);
          // Keys reach the builder in physical record order, marked with their tag's position in
          // defs.
          builder.Add(static_cast<int>(t), key, recno_);
        }
      }
      // Progress is reported once per batch, with the last record read so far and the total.
      if (ShowProgress && OnProgress) OnProgress(progress_text, first + n - 1, count);
    }
  } catch (...) {
    buf_ = saved;
    recno_ = saved_recno;
    throw;
  }
  buf_ = saved;
  recno_ = saved_recno;
  // Finish runs after buf_ and recno_ are restored, so a failure inside it leaves the caller's
  // record in place.
  builder.Finish();
}

bool TTzDbf::MakeIndex(const std::vector<tz::TagDef>& tags, std::string_view index_file) {
  CheckActive("MakeIndex");
  bool go_on = true;
  // The before-hook may clear go_on; then nothing is reopened or written, the after-hook is
  // skipped and false is returned.
  if (OnBeforeMakeIndex) OnBeforeMakeIndex(*this, go_on);
  if (!go_on) return false;
  std::string path = Trim(index_file);
  // With no name given, the index sits beside the table: "/d/SHOW.DBF" gives "/d/SHOW.MDX".
  if (path.empty())
    path = WithoutExtension(Path()) + ".MDX";
  else
    path = tz::NormaliseDbfName(path, ".MDX");
  bool ok = true;
  bool reopened = false;
  bool replacing = false;
  std::string tag;
  try {
    try {
      // The build needs the table opened exclusively; reopened records whether the mode changed,
      // so it can be switched back at the end.
      reopened = ReopenExclusive(true);
    } catch (const EngineException&) {
      throw EngineException(225, Name() + " MakeIndex(" + path + ")");
    }
    // The file is always written from scratch; an index of that name in use is let go first.
    tz::mdx::RemoveStaleSiblings(path);
    std::string current = IndexPath();
    tag = CurrentTag();
    // Only an open index at the same path is closed before the build; an index open under another
    // path stays open.
    replacing = !current.empty() && current == path;
    if (replacing) CloseIndex();
    std::vector<tz::TagDef> defs;
    for (const auto& d : tags) {
      // Definitions stop at the first one with an empty name, matching ParseIndexList.
      if (d.name.empty()) break;
      defs.push_back(d);
    }
    BuildIndexFile(path, defs);
    // If folder and base name match the table's, ignoring case, the header marks this file as the
    // production index, unless the table is read-only.
    if (UpperAscii(WithoutExtension(path)) == UpperAscii(WithoutExtension(Path())) &&
        !file_.read_only())
      file_.set_production_index(true);
    if (replacing) {
      OpenIndexFile(path);
      // The former order is restored only if the rebuilt file still has a tag with that name.
      if (!tag.empty() && index_->file->FindTag(tag) >= 0) SetOrderToTag(tag);
    }
  } catch (const EngineException& e) {
    // Errors are recorded and turned into a false result rather than passed to the caller.
    tz::RecordError(e.code(), e.detail());
    ok = false;
    // The old index file is untouched by a failed build: keep using it.
    if (replacing && !index_) {
      // Any failure while reopening is swallowed; the build error is then recorded again after the
      // attempt.
      try {
        OpenIndexFile(path);
        if (!tag.empty() && index_->file->FindTag(tag) >= 0) SetOrderToTag(tag);
      } catch (const EngineException&) {
      }
      tz::RecordError(e.code(), e.detail());
    }
  }
  // Exclusive mode is undone even after a failed build, and a failure to undo it also makes the
  // result false.
  if (reopened) {
    try {
      ReopenExclusive(false);
    } catch (const EngineException&) {
      tz::RecordError(225, "Cannot_Reopen_Database_Sharable MakeIndex(" + path + ")");
      ok = false;
    }
  }
  // The after-hook runs on success and on failure alike.
  if (OnAfterMakeIndex) OnAfterMakeIndex(*this);
  return ok;
}

// ---------------------------------------------------------------- opening

void TTzDbf::OpenIndexFile(const std::string& path) {
  // Any open index is closed first; index_ is set only at the end, so a failure on any tag leaves
  // the table with no index.
  CloseIndex();
  auto index = std::make_unique<tz::TableIndex>();
  tz::MdxOpenOptions options;
  // A read-only table opens its index read-only as well.
  options.read_only = file_.read_only();
  index->file = tz::MdxFile::Open(path, options);
  index->path = path;
  for (int i = 0; i < index->file->TagCount(); ++i) {
    const tz::TagInfo& info = index->file->Tag(i);
    tz::TagRuntime rt;
    // Each key expression is recompiled against this table, and its result type must agree with
    // the key type stored in the file, or the whole file is rejected.
    rt.key = tz::CompiledExpr::Compile(info.def.key_expr, *this);
    char type = rt.key->ResultType();
    bool numeric = info.def.key_type == 'N' || info.def.key_type == 'F';
    if ((numeric && type != 'N') || (info.def.key_type == 'D' && type != 'D') ||
        (info.def.key_type == 'C' && type != 'C'))
      throw EngineException(222, "Invalid dBASE key expression or corrupted index file");
    // Decimals come from the freshly compiled expression, as in BuildIndexFile.
    rt.decimals = rt.key->Decimals();
    if (!Trim(info.def.for_expr).empty())
      rt.condition = tz::CompiledExpr::Compile(info.def.for_expr, *this);
    index->tags.push_back(std::move(rt));
  }
  index_ = std::move(index);
}

bool TTzDbf::SetIndexTo(std::string_view index_file) {
  CheckActive("SetIndexTo");
  std::string path = Trim(index_file);
  // A blank name closes the index and still returns true.
  if (path.empty()) {
    CloseIndex();
    return true;
  }
  // The name gets the .MDX extension and is matched against the disk ignoring case; a failed open
  // leaves no index and goes to Halt.
  path = tz::ResolvePathNoCase(tz::NormaliseDbfName(path, ".MDX"));
  try {
    OpenIndexFile(path);
  } catch (const EngineException& e) {
    index_.reset();
    tz::Halt(e);
  }
  return true;
}

void TTzDbf::OpenIndexAtOpen() {
  const std::string production = WithoutExtension(Path()) + ".MDX";
  index_problem_.clear();
  // With no tags listed, the table only opens an existing production index; with tags listed,
  // CreateIndex decides whether to build.
  std::vector<tz::TagDef> defs = ParseIndexList(IndexList);
  try {
    if (defs.empty()) {
      // Only the header flag says whether the table has a production index.
      if (!file_.production_index()) return;
      std::string found = tz::ResolvePathNoCase(production);
      if (!tz::FileExists(found)) {
        // If the uppercase name is not found, the lowercase ".mdx" spelling is tried instead.
        found = tz::ResolvePathNoCase(WithoutExtension(Path()) + ".mdx");
      }
      OpenIndexFile(found);
      return;
    }
    // Listing tags marks the header as having a production index, unless the table is read-only.
    if (!file_.read_only()) file_.set_production_index(true);
    std::string found = tz::ResolvePathNoCase(production);
    // ciAlways always builds and ciNever never builds; any other mode builds when the file is
    // missing.
    bool build = CreateIndex == ciAlways;
    if (!build && CreateIndex != ciNever) {
      if (!tz::FileExists(found)) {
        build = true;
      } else {
        try {
          OpenIndexFile(found);
        } catch (const EngineException&) {
          // A file that fails to open is rebuilt under ciNotFound and ciVerifyHeader; under any
          // other mode the error goes to the outer handler.
          if (CreateIndex == ciNotFound || CreateIndex == ciVerifyHeader)
            build = true;
          else
            throw;
        }
        // ciVerifyHeader also rebuilds when the tag names differ in count, order or spelling,
        // ignoring case: listed "name,date" matches a file holding "NAME,DATE", while "DATE,NAME"
        // does not.
        if (!build && CreateIndex == ciVerifyHeader) {
          std::vector<std::string> have = TagNames();
          bool same = have.size() == defs.size();
          for (size_t i = 0; same && i < defs.size(); ++i)
            same = UpperAscii(Trim(defs[i].name)) == UpperAscii(have[i]);
          build = !same;
        }
      }
    }
    if (build) {
      // The index opened for checking is closed before its file is overwritten.
      CloseIndex();
      BuildIndexFile(found, defs);
    }
    // This opens a freshly built file, or the file as found under ciNever; an index already opened
    // and verified is kept.
    if (!index_) OpenIndexFile(found);
  } catch (const EngineException& e) {
    // Errors while the index is opened or built at open time are recorded only; the command
    // line refuses to change a table whose index it cannot keep up to date.
    tz::RecordError(e.code(), e.detail());
    // index_problem_ holds the message together with the standard text for its code, and it is
    // cleared at the start of every open.
    index_problem_ = e.detail() + " (" + tz::StandardText(e.code()) + ")";
    index_.reset();
  }
}

void TTzDbf::CloseIndex() {
  if (!index_) return;
  // The cursor is dropped before the file it walks is closed.
  index_->cursor.reset();
  try {
    index_->file->Close();
  } catch (const EngineException& e) {
    // Even when closing fails, the index is dropped before Halt runs, so index_ is already empty
    // at that point.
    index_.reset();
    tz::Halt(e);
  }
  index_.reset();
}

void TTzDbf::FlushIndex() {
  if (index_) index_->file->Flush();
}

bool TTzDbf::Reindex() {
  CheckActive("Reindex");
  if (!index_) return false;
  // The rebuild uses the definitions stored in the open file and the same path, so MakeIndex
  // closes it, reopens it and keeps the current order.
  std::vector<tz::TagDef> defs = index_->file->TagDefs();
  return MakeIndex(defs, index_->path);
}

void TTzDbf::RewriteWithIndex(const std::function<bool(const char* record)>& keep) {
  const std::string index_path = IndexPath();
  // Path, definitions and order tag are captured before the rewrite, because index_ is dropped and
  // reopened afterwards.
  const std::vector<tz::TagDef> defs = index_ ? index_->file->TagDefs() : std::vector<tz::TagDef>{};
  const std::string tag = CurrentTag();
  std::string new_index;
  if (!index_path.empty()) tz::mdx::RemoveStaleSiblings(index_path);
  // The callback runs inside file_.Rewrite: the builder writes a separate file and reports its
  // path in new_index, then the old index file is deleted.
  file_.Rewrite(keep, [&] {
    if (index_path.empty()) return;
    const std::vector<char> saved = buf_;
    const uint32_t saved_recno = recno_;
    BuildIndexFile(index_path, defs, &new_index);
    buf_ = saved;
    recno_ = saved_recno;
    // Between the two renames the table has no index rather than a stale one.
    if (::unlink(index_path.c_str()) != 0 && errno != ENOENT) {
      const int e = errno;
      ::unlink(new_index.c_str());
      // A permission error maps to code 5 and any other error to 101; the new file is removed
      // before throwing.
      throw EngineException(e == EACCES ? 5 : 101, "Error writing " + index_path);
    }
  });
  if (index_path.empty()) return;
  index_->cursor.reset();
  index_.reset();  // the old index file is gone; its cached nodes are dropped
  // The rename moves the new file into the old path; if it fails, the new file is removed.
  if (::rename(new_index.c_str(), index_path.c_str()) != 0) {
    const int e = errno;
    ::unlink(new_index.c_str());
    throw EngineException(e == EACCES ? 5 : 101, "Error writing " + index_path);
  }
  tz::mdx::SyncFolderOf(index_path);
  OpenIndexFile(index_path);
  // The former tag is selected directly, without the cancel and record sync that SetOrderToTag
  // performs.
  if (const int found = tag.empty() ? -1 : index_->file->FindTag(tag); found >= 0) {
    index_->order = found;
    index_->cursor = std::make_unique<tz::MdxCursor>(*index_->file, found);
  }
}

bool TTzDbf::RebuildIndex() {
  // With no index open there is nothing to rebuild, and the result is true.
  return index_ ? Reindex() : true;
}

// ---------------------------------------------------------------- order

bool TTzDbf::SetOrderToTag(std::string_view tag) {
  CheckActive("SetOrderToTag");
  // Any pending edit is cancelled before the order changes.
  if (state_ != TDataSetState::dsBrowse) Cancel();
  // The name is normalised the same way as at build time: trimmed, uppercased and cut to 10
  // characters.
  std::string name = UpperAscii(Trim(tag)).substr(0, 10);
  // A blank name returns the table to natural order.
  if (name.empty()) {
    if (index_) {
      index_->order = -1;
      index_->cursor.reset();
    }
    return true;
  }
  int found = index_ ? index_->file->FindTag(name) : -1;
  // An unknown tag, or no index at all, goes to Halt.
  if (found < 0)
    tz::Halt(EngineException(220, "Invalid Index Order Specified: SET_ORDER_TO. [SetOrderToTag(" +
                                      std::string(tag) + ")] (DBF=" + Path() + ")"));
  index_->order = found;
  index_->cursor = std::make_unique<tz::MdxCursor>(*index_->file, found);
  // The new cursor is placed on the current record, and a missing key is reported.
  SyncTagToCurrent(true);
  return true;
}

void TTzDbf::SyncTagToCurrent(bool report) {
  // Nothing to do in natural order or with no current record (recno_ 0).
  if (!index_ || index_->order < 0 || recno_ == 0) return;
  const int tag = index_->order;
  std::string key = TagKey(tag);
  // Seeks the exact key and record pair; on success the cursor rests on the current record.
  if (index_->cursor->SeekItem(key, recno_)) return;
  // A record the FOR condition or a unique tag leaves out stands between its neighbours.
  if (report && TagCondition(tag) && !index_->file->Tag(tag).def.unique) {
    // Only a record that is admitted to a non-unique tag must be present, so only that case is
    // reported.
    const tz::TagInfo& info = index_->file->Tag(tag);
    tz::Halt(EngineException(
        212, "Key: \"" + tz::KeyDisplayText(info.format, key) + "\" not in index: " + index_->path +
                 " [tag: " + info.def.name + "]. [SyncIndex-1] Record: " + std::to_string(recno_)));
  }
}

bool TTzDbf::StepRaw(int dir) {
  if (index_ && index_->order >= 0) {
    tz::MdxCursor& c = *index_->cursor;
    // In tag order, the tag's cursor moves and the record it lands on is loaded.
    bool ok = dir > 0 ? c.Next() : c.Prior();
    if (!ok) {
      // Keep the cursor on the current record so the next move starts from it again.
      SyncTagToCurrent(false);
      return false;
    }
    LoadRecord(c.RecNo());
    return true;
  }
  // With recno_ 0 and dir -1, the unsigned sum wraps far above the record count and fails the
  // range check.
  uint32_t next = recno_ + dir;
  if (next < 1 || next > file_.record_count()) return false;
  LoadRecord(next);
  return true;
}

bool TTzDbf::PositionRaw(bool bottom) {
  if (index_ && index_->order >= 0) {
    tz::MdxCursor& c = *index_->cursor;
    // In tag order, top and bottom mean the first and last keys of the tag, not record 1 and the
    // last record.
    if (!(bottom ? c.Last() : c.First())) return false;
    LoadRecord(c.RecNo());
    return true;
  }
  uint32_t n = file_.record_count();
  if (n == 0) return false;
  LoadRecord(bottom ? n : 1);
  return true;
}

// ---------------------------------------------------------------- seeking

bool TTzDbf::Find(std::string_view key) {
  CheckActive("Find");
  // Find passes exact as false and FindExact passes true; the difference lies in MdxSearchKey and
  // the descending padding below.
  return FindKey(key, false);
}

bool TTzDbf::FindExact(std::string_view key) {
  CheckActive("FindExact");
  return FindKey(key, true);
}

bool TTzDbf::FindKey(std::string_view text, bool exact) {
  if (state_ != TDataSetState::dsBrowse) Cancel();
  if (!index_ || index_->order < 0)
    tz::Halt(EngineException(220, "Cannot use Find() with index order 0 (natural order) [Find]"));
  const tz::TagInfo& info = index_->file->Tag(index_->order);
  // The text is converted to the expression code page, so that its bytes compare with the stored
  // keys.
  std::string bytes = tz::ToCodePage(text, ExprCodePage());
  std::string search = tz::MdxSearchKey(info, bytes, exact);
  std::string seek = search;
  if (!exact && info.format.type == 'C' && info.format.descending)
    seek.resize(info.def.key_length, '\xFE');
  try {
    tz::MdxCursor& c = *index_->cursor;
    // After the seek, records hidden by the filter or by deletion are skipped, and only the first
    // visible one is tested.
    bool on = c.Seek(seek);
    while (on) {
      LoadRecord(c.RecNo());
      if (IsVisible()) break;
      on = c.Next();
    }
    // The search succeeds only if that visible record's key matches the search key.
    if (on && tz::MdxKeyMatches(info, c.Key(), search)) {
      bof_ = eof_ = false;
      return true;
    }
    // Not found: to the end of the table, then back onto its last record.
    if (!PositionRaw(true) || !SeekVisible(-1)) {
      SetEmptyPosition();
    } else {
      bof_ = false;
      eof_ = true;
    }
  } catch (const EngineException& e) {
    tz::Halt(e);
  }
  return false;
}

// ---------------------------------------------------------------- keeping tags current

void TTzDbf::IndexAfterAppend(uint32_t recno) {
  // Inserts the record into every tag whose condition admits it; keys are taken from buf_, which
  // must hold the appended record.
  if (!index_) return;
  for (int t = 0; t < index_->file->TagCount(); ++t) {
    if (!TagCondition(t)) continue;
    index_->file->Insert(t, TagKey(t), recno);
  }
  SyncTagToCurrent(false);
}

void TTzDbf::IndexBeforeChange(uint32_t recno) {
  if (!index_) return;
  // Copies the record's bytes as they stand on disk into old_buf_; this must run before the change
  // is written, because IndexAfterChange reads the old keys from there.
  file_.ReadRecord(recno, old_buf_.data());
}

void TTzDbf::IndexAfterChange(uint32_t recno) {
  if (!index_) return;
  const int tags = index_->file->TagCount();
  std::vector<std::string> new_keys(tags);
  // Flags are kept as char, one per tag, next to the keys.
  std::vector<char> new_cond(tags);
  for (int t = 0; t < tags; ++t) {
    new_cond[t] = TagCondition(t);
    new_keys[t] = TagKey(t);
  }
  // Keys of the record as it was, evaluated on the old bytes.
  std::swap(buf_, old_buf_);
  std::vector<std::string> old_keys(tags);
  std::vector<char> old_cond(tags);
  // If evaluation throws, the buffers are swapped back so buf_ holds the new record again.
  try {
    for (int t = 0; t < tags; ++t) {
      old_cond[t] = TagCondition(t);
      old_keys[t] = TagKey(t);
    }
  } catch (...) {
    std::swap(buf_, old_buf_);
    throw;
  }
  std::swap(buf_, old_buf_);
  for (int t = 0; t < tags; ++t) {
    // A tag whose admission and key are both unchanged is left alone, for example after a change
    // to a field no key uses.
    if (old_cond[t] == new_cond[t] && old_keys[t] == new_keys[t]) continue;
    const tz::TagInfo& info = index_->file->Tag(t);
    // Removal is tried only if the old record was admitted; a missing entry is an error only for
    // non-unique tags, since a unique tag may hold the key under another record.
    bool removed = old_cond[t] && index_->file->Remove(t, old_keys[t], recno);
    if (old_cond[t] && !removed && !info.def.unique) {
      throw EngineException(212, "Record with key: \"" +
                                     tz::KeyDisplayText(info.format, old_keys[t]) +
                                     "\" not in index: " + index_->path +
                                     " [tag: " + info.def.name + "]. [SyncIndex-2]");
    }
    // The new key is inserted only if the changed record is admitted.
    if (new_cond[t]) index_->file->Insert(t, new_keys[t], recno);
    // A unique tag that lost the holder of a key takes the next record with that key, so the
    // tag never forgets a key value the table still has.
    if (removed && info.def.unique) {
      // The table is searched, skipping this record, for another admitted record with the old key.
      uint32_t other = FirstRecordWithKey(t, old_keys[t], recno);
      if (other != 0) index_->file->Insert(t, old_keys[t], other);
    }
  }
  SyncTagToCurrent(false);
}

// Scans every record in physical order, deleted ones included, and returns 0 when no other record
// matches; buf_ and recno_ are restored on success and on any exception.
uint32_t TTzDbf::FirstRecordWithKey(int tag, const std::string& key, uint32_t skip) {
  const std::vector<char> saved = buf_;
  const uint32_t saved_recno = recno_;
  uint32_t found = 0;
  try {
    for (uint32_t r = 1; r <= file_.record_count() && found == 0; ++r) {
      if (r == skip) continue;
      file_.ReadRecord(r, buf_.data());
      recno_ = r;
      if (TagCondition(tag) && TagKey(tag) == key) found = r;
    }
  } catch (...) {
    buf_ = saved;
    recno_ = saved_recno;
    throw;
  }
  buf_ = saved;
  recno_ = saved_recno;
  return found;
}

// ---------------------------------------------------------------- checking

std::vector<std::string> TTzDbf::CheckIndex() {
  CheckActive("CheckIndex");
  std::vector<std::string> problems;
  if (!index_) {
    // A missing index is returned as a problem rather than thrown.
    problems.push_back("no index is open");
    return problems;
  }
  const std::vector<char> saved = buf_;
  const uint32_t saved_recno = recno_;
  const uint32_t count = file_.record_count();
  for (int t = 0; t < index_->file->TagCount(); ++t) {
    const tz::TagInfo& info = index_->file->Tag(t);
    const std::string where = "tag " + info.def.name + ": ";
    // What the tag should hold: each admitted record with its key (unique: first of each key).
    // A unique tag holds each key value once, with any record that has it.
    std::vector<std::pair<std::string, uint32_t>> want;
    std::map<std::string, std::set<uint32_t>> holders;
    for (uint32_t r = 1; r <= count; ++r) {
      file_.ReadRecord(r, buf_.data());
      recno_ = r;
      if (!TagCondition(t)) continue;
      std::string key = TagKey(t);
      if (info.def.unique) {
        auto& h = holders[key];
        // For a unique tag the first record with each key is the expected entry, and every holder
        // is remembered because the tag may hold any of them.
        if (h.empty()) want.emplace_back(key, r);
        h.insert(r);
        continue;
      }
      want.emplace_back(key, r);
    }
    // Expected entries are ordered by the tag's own key comparison, with ties broken by record
    // number.
    std::stable_sort(want.begin(), want.end(), [&](const auto& a, const auto& b) {
      int c = tz::CompareKeys(info.format, reinterpret_cast<const uint8_t*>(a.first.data()),
                              reinterpret_cast<const uint8_t*>(b.first.data()));
      return c < 0 || (c == 0 && a.second < b.second);
    });
    std::vector<std::pair<std::string, uint32_t>> have;
    try {
      // A separate cursor walks the tag, so the table's own cursor does not move.
      tz::MdxCursor c(*index_->file, t);
      for (bool on = c.First(); on; on = c.Next()) {
        have.emplace_back(c.Key(), c.RecNo());
        // The walk is bounded: holding more than count + 1 entries is reported, and the walk
        // stops.
        if (have.size() > static_cast<size_t>(count) + 1) {
          problems.push_back(where + "holds more items than the table has records");
          break;
        }
      }
    } catch (const EngineException& e) {
      problems.push_back(where + e.detail());
      // A tag that cannot be walked is reported, and its comparison is skipped.
      continue;
    }
    size_t shown = 0;
    // Entries are compared position by position, with at most 20 mismatches reported per tag.
    for (size_t i = 0; i < std::max(want.size(), have.size()) && shown < 20; ++i) {
      if (i < want.size() && i < have.size() && want[i] == have[i]) continue;
      // A unique tag entry with the expected key but a different holder still passes, as long as
      // that holder has the key.
      if (info.def.unique && i < want.size() && i < have.size() && want[i].first == have[i].first &&
          holders[want[i].first].count(have[i].second))
        continue;
      std::string w = i < want.size() ? "record " + std::to_string(want[i].second) + " key \"" +
                                            tz::KeyDisplayText(info.format, want[i].first) + "\""
                                      : "nothing";
      std::string h = i < have.size() ? "record " + std::to_string(have[i].second) + " key \"" +
                                            tz::KeyDisplayText(info.format, have[i].first) + "\""
                                      : "nothing";
      problems.push_back(where + "item " + std::to_string(i + 1) + ": expected " + w + ", found " +
                         h);
      ++shown;
    }
  }
  buf_ = saved;
  recno_ = saved_recno;
  return problems;
}
