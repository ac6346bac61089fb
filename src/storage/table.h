// TTzDbf: one open dBase table with typed field access, editing, navigation, index tags and
// filters. Every other part of the program reads and writes its data through this class.
//
// Text crosses this interface as UTF-8; the file holds code page 437 (tlOem) or 1252 (tlAnsi).
// Field widths count characters.
//
// Errors: engine failures outside the guarded operations (creation from DbfFields, index
// building and opening) go to tz::Halt, which calls the application's halt handler and then
// throws tz::EngineException. Guarded operations record the error and return false.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/dates.h"
#include "storage/dbf_file.h"
#include "storage/engine_error.h"
#include "storage/expression_table.h"

namespace tz {
class CompiledExpr;
class TableIndex;
struct TagDef;
}  // namespace tz

enum TTableLanguage { tlOem, tlAnsi };
enum TCreateIndex { ciNotFound, ciAlways, ciVerifyHeader, ciNever };
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TTzDbf : public tz::ExprTable {
 public:
  // name: the component name used in messages ("Dogs", "Show", ...).
  explicit TTzDbf(std::string name = "TzDbf");
  ~TTzDbf() override;
  TTzDbf(const TTzDbf&) = delete;
  TTzDbf& operator=(const TTzDbf&) = delete;

  // ---- Properties ----
  const std::string& Name() const { return name_; }
  std::vector<std::string> DbfFields;
  // Blanks trimmed; ".DBF" added when the name has no extension.
  void SetDbfFileName(std::string_view name);
  const std::string& DbfFileName() const { return file_name_; }
  // Changing it on an open table closes and reopens it.
  void SetExclusive(bool on);
  bool Exclusive() const { return exclusive_; }
  void SetReadOnly(bool on);
  bool ReadOnly() const { return read_only_; }
  TTableLanguage TableLanguage = tlOem;
  // May be switched while open: the cursor stays on the current record when it is still
  // visible, else moves on to the next visible one.
  void SetHideDeletedRecs(bool on);
  bool HideDeletedRecs() const { return hide_deleted_; }
  bool CreateIfNotFound = true;
  TCreateIndex CreateIndex = ciNotFound;
  std::vector<std::string> IndexList;
  bool AutoFixRecCount = false;
  bool ShowProgress = true;

  // ---- Events ----
  std::function<void(TTzDbf&, bool& go_on)> OnBeforeMakeIndex;
  std::function<void(TTzDbf&)> OnAfterMakeIndex;
  // Lock failures: set retry to try once more.
  std::function<void(TTzDbf&, bool&retry)> OnALockFailedOnInsert, OnRLockFailedOnPost,
      OnRLockFailedOnDelete, OnRLockFailedOnRestore;
  std::function<void(TTzDbf&)> BeforeRestore, AfterRestore, AfterPost;
  // Progress while an index is built: (text, done, total).
  std::function<void(const std::string&, uint64_t, uint64_t)> OnProgress;

  // ---- Open and close ----
  // Creates the file from DbfFields when missing (CreateIfNotFound), opens it, opens or builds
  // the production index, positions on the first visible record. Returns false when the
  // table could not be created (the reason is recorded and "Could not create ..." warned).
  bool Open();
  void Close();
  bool Active() const { return file_.IsOpen(); }
  TDataSetState State() const { return state_; }
  // Full path of the open file.
  const std::string& Path() const { return file_.path(); }

  // ---- Navigation (visible records; tag order when a tag is chosen) ----
  void GoTop();
  void GoBottom();
  void First() { GoTop(); }
  void Last() { GoBottom(); }
  void Next();
  void Prior();
  // Moves n visible records; 0 rereads the current one. Errors: past EOF / empty table.
  void Skip(long n);
  // Positions on a physical record (1..RecordCount) whatever its visibility.
  void Go(uint32_t recno);
  uint32_t RecNo() const { return recno_; }
  uint32_t RecordCount() const;
  bool IsBof() const { return bof_; }
  bool IsEof() const { return eof_; }
  // Records that were beyond a stale header count when the file was opened.
  uint32_t RecoveredRecords() const { return file_.recovered_records(); }

  // ---- Field access by name (the name cut to 10 characters, any case) ----
  std::string GetFieldText(std::string_view field) const;
  std::string GetFieldShort(std::string_view field) const;
  int GetFieldInt(std::string_view field) const;
  bool GetFieldBool(std::string_view field) const;
  double GetFieldFloat(std::string_view field) const;
  tz::Date GetFieldDate(std::string_view field) const;
  // Trailing blanks removed (the usual way the program reads text).
  std::string GetFieldTrim(std::string_view field) const;
  void SetFieldText(std::string_view field, std::string_view text);
  void SetFieldShort(std::string_view field, std::string_view text) { SetFieldText(field, text); }
  void SetFieldInt(std::string_view field, int value);
  void SetFieldBool(std::string_view field, bool value);
  void SetFieldFloat(std::string_view field, double value);
  void SetFieldDate(std::string_view field, const tz::Date& value);

  const std::vector<tz::FieldDef>& Fields() const { return file_.fields(); }
  // Name of the n-th field (1-based); empty when out of range.
  std::string Field(int n) const;
  int FieldCount() const { return static_cast<int>(file_.fields().size()); }
  // Position (1-based) of a field, 0 when absent.
  int FieldNo(std::string_view name) const;

  // ---- Editing ----
  void Edit();
  void Insert() { Append(); }
  void Append();
  // Writes the record. False when a lock was refused: the typed record stays in the buffer.
  bool Post();
  void Cancel();
  // Marks the current record deleted / recalls it; the record keeps its place and keys.
  void Delete();
  void DeleteRec() { Delete(); }
  void Restore();
  void RecallRec() { Restore(); }
  bool Deleted() const;
  void FlushDbf();

  // ---- Index tags ----
  bool MakeIndex(const std::vector<tz::TagDef>& tags, std::string_view index_file = "");
  bool SetIndexTo(std::string_view index_file);
  bool SetOrderToTag(std::string_view tag);
  std::string CurrentTag() const;
  std::vector<std::string> TagNames() const;
  bool Find(std::string_view key);
  bool FindExact(std::string_view key);
  bool Reindex();
  // Verifies every tag against the table; returns the problems found (empty when sound).
  std::vector<std::string> CheckIndex();
  // The open index file ("" when none).
  std::string IndexPath() const;
  // Why the production index the table's header announces could not be opened ("" when it
  // opened or there is none): a missing or damaged .mdx.
  const std::string& IndexProblem() const { return index_problem_; }
  // Spill size of index builds (bytes of keys kept in memory); tests make it small.
  size_t IndexBuildMemory = size_t{64} << 20;

  // ---- Table operations ----
  void SetFilterTo(std::string_view expr);
  const std::string& Filter() const { return filter_text_; }
  bool Filtered() const { return !filter_text_.empty(); }
  void SetWhileTo(std::string_view expr);
  void AppendBlank();
  void AppendRec();
  void ReplaceRec();
  void ClearRecord();
  bool Pack();
  bool Zap();
  void CopyStruTo(std::string_view file);
  void AppendFrom(std::string_view file);
  // Compiles and evaluates an expression on the current record; the text of its value.
  std::string Evaluate(std::string_view expr);
  std::string Peek(int field_no, uint32_t recno);
  void Poke(std::string_view text, int field_no, uint32_t recno);
  // Locate: with an active tag a seek (partial: Find, else FindExact) of the joined values;
  // otherwise a scan from the top comparing each field's trimmed text (partial: prefix;
  // case_insensitive: without regard to case).
  bool Locate(const std::vector<std::string>& fields, const std::vector<std::string>& values,
              bool partial = false, bool case_insensitive = false);

  // ---- What expressions see ----
  const std::vector<tz::FieldDef>& ExprFields() const override { return file_.fields(); }
  const char* ExprRecord() const override { return buf_.data(); }
  long ExprRecNo() const override { return recno_; }
  tz::CodePage ExprCodePage() const override {
    return TableLanguage == tlOem ? tz::CodePage::Cp437 : tz::CodePage::Cp1252;
  }
  const tz::ExprTable* ExprAlias(std::string_view alias) const override;

  // Raw record buffer (tests and the index engine).
  const std::vector<char>& RecordBuffer() const { return buf_; }

 private:
  friend class TableOps;
  const tz::FieldDef* FindField(std::string_view name) const;
  const tz::FieldDef& FieldOrThrow(std::string_view name) const;
  void CheckActive(const char* operation) const;
  void CheckWritable();
  void EnsureEditing();
  void PutRaw(const tz::FieldDef& f, std::string_view bytes);
  void NormaliseBufferForPost();
  void LoadRecord(uint32_t recno);
  void SetEmptyPosition();
  bool IsVisible();
  // Natural/tag order stepping over every record; false at the end.
  bool StepRaw(int dir);
  bool PositionRaw(bool bottom);
  // Moves to the nearest visible record in direction dir starting at the current one.
  bool SeekVisible(int dir);
  void OpenInternal();
  void OpenIndexAtOpen();
  bool WithLock(int kind, uint32_t recno, const std::function<void()>& action);
  void IndexAfterAppend(uint32_t recno);
  // Reads the record as it is on disk, for the keys to remove when it is rewritten.
  void IndexBeforeChange(uint32_t recno);
  void IndexAfterChange(uint32_t recno);
  // The key of a tag and whether its FOR condition holds, for the record in buf_.
  std::string TagKey(int tag);
  bool TagCondition(int tag);
  // The first record other than skip whose key in a tag is key; 0 when none.
  uint32_t FirstRecordWithKey(int tag, const std::string& key, uint32_t skip);
  // Builds an index file from tag definitions; throws EngineException.
  // Builds the index file `path` from the table's records. With `unrenamed`, the finished file
  // stays under a temporary name beside `path`, stored there.
  void BuildIndexFile(const std::string& path, std::vector<tz::TagDef> tags,
                      std::string* unrenamed = nullptr);
  // Pack and Zap: rewrites the table keeping the records keep() accepts; the open index is
  // rebuilt from the new contents before they replace the old, and the stale index is removed
  // before the swap, so no index of the old contents can open with the new.
  void RewriteWithIndex(const std::function<bool(const char* record)>& keep);
  void OpenIndexFile(const std::string& path);
  bool FindKey(std::string_view text, bool exact);
  void SyncTagToCurrent(bool report);
  void CloseIndex();
  void ClearConditions();
  bool WhileHolds() const;
  // Closes and reopens with the other sharing mode, keeping index, order, filter and position.
  // Returns false when the table already had that mode.
  bool ReopenExclusive(bool on);
  // Rebuilds the open index after Pack and Zap.
  bool RebuildIndex();
  void FlushIndex();
  void Register();
  void Unregister();

  std::string name_;
  std::string file_name_;
  bool exclusive_ = false;
  bool read_only_ = false;
  bool hide_deleted_ = false;
  tz::DbfFile file_;
  std::unordered_map<std::string, size_t> field_index_;
  std::vector<char> buf_;
  std::vector<char> old_buf_;  // the record as read, for key maintenance on post
  uint32_t recno_ = 0;
  bool bof_ = true, eof_ = true;
  TDataSetState state_ = TDataSetState::dsInactive;
  std::unique_ptr<tz::TableIndex> index_;
  std::string index_problem_;
  std::unique_ptr<tz::CompiledExpr> filter_;
  std::string filter_text_;
  std::unique_ptr<tz::CompiledExpr> while_;
  // Peek's read cache.
  std::vector<char> cache_;
  uint32_t cache_first_ = 0, cache_count_ = 0;
};
