// The .mdx index engine: dBase IV production index files with up to 47 tags, each tag a B-tree
// of (key, record number) items in 1024-byte nodes.
//
// This layer knows nothing of tables or expressions. The table object computes keys (see
// mdxkey.h for their encodings) and hands them over:
//   - MdxBuilder writes a new file with all its tags from (key, record number) pairs;
//   - MdxFile opens a file, reads its tag definitions, and inserts or removes single items;
//   - MdxCursor walks one tag in order and seeks in it.
// Every failure is an EngineException with the engine's code and text. A damaged file gives a
// clear error, never a crash or an endless walk.
//
// How the table object drives it (keys: CharKey of the expression's code-page bytes,
// NumericKey(value, the expression's decimals), DateKey(ToDayNumber(date))):
//   MakeIndex   compile each tag's expressions to learn key type and length; MdxBuilder(path,
//               table name, definitions, record count); read every record in physical order,
//               deleted ones included, and Add(tag, key, recno) for each tag whose FOR holds;
//               Finish(). An EngineException is recorded and MakeIndex returns false.
//   SetIndexTo  MdxFile::Open(path, {.area = work area}).
//   SetOrderToTag  FindTag(name) (-1: code 220), an MdxCursor on that tag, then
//               SeekItem(current record's key, recno) (false: "... [SyncIndex-1]").
//   Navigation  First/Last/Next/Prior, RecNo() names the record; hidden records are passed by
//               moving on.
//   Find        key = MdxSearchKey(tag, text, exact); Seek(key); pass hidden records with Next();
//               found = Valid() && MdxKeyMatches(tag, Key(), key).
//   Append      Insert(tag, key, recno) for each tag whose FOR holds (kDuplicateKey on a unique
//               tag just leaves the record out of it).
//   Change      when a tag's key or FOR result changed: Remove(tag, old key, recno) (false:
//               "Record with key: ... [SyncIndex-2]", the key shown with KeyDisplayText), then
//               Insert the new key; the ordering cursor follows with SeekItem(new key, recno).
//   FlushDbf    Flush().   Close: Close().
//   Reindex, Pack, Zap  defs = TagDefs(); Close(); build anew into the same path; Open.
//
// File layout (512-byte blocks, little-endian): block 0 holds the file header, blocks 1-3 the
// tag table (48 entries of 32 bytes from offset 512, entry 0 the head of the tag-name tree);
// tag headers and nodes take 1024 bytes each and are appended at the end of the file. A node
// holds its key count, four zero bytes and items from byte 8; an item is a 4-byte number (the
// record number in a leaf, the child block in a branch) and the key zero-padded to a multiple
// of 4. A branch keeps the block of its rightmost child in the number after its last item; in a
// leaf that number is 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/mdx_key.h"

namespace tz {

inline constexpr int kMdxMaxTags = 47;
inline constexpr int kMdxNodeSize = 1024;
inline constexpr int kMdxBlockSize = 512;
inline constexpr int kMdxMaxExprLength = 220;

// Random-access bytes of an index file (or of the builder's spill file). Tests substitute
// memory or failing storage.
class IndexStorage {
 public:
  virtual ~IndexStorage() = default;
  // Reads exactly n bytes at offset; false when the file is shorter or the read fails.
  virtual bool ReadAt(uint64_t offset, void* buf, size_t n) = 0;
  // Writes n bytes at offset, growing the file as needed; false on failure.
  virtual bool WriteAt(uint64_t offset, const void* buf, size_t n) = 0;
  virtual uint64_t Size() = 0;
  // Forces written bytes to disk; false on failure.
  virtual bool Sync() = 0;
};

// An index held in memory, starting with `bytes`.
std::unique_ptr<IndexStorage> NewMemoryStorage(std::string bytes = {});

// One tag as MakeIndex is given it and as the file stores it.
struct TagDef {
  std::string name;      // 1-10 characters; stored upper case
  std::string key_expr;  // key expression text, at most 220 characters
  std::string for_expr;  // FOR condition text, at most 220 characters; empty: every record
  bool descending = false;
  bool unique = false;
  char key_type = 'C';  // type of the key expression: 'C', 'N', 'F' or 'D'
  int key_length = 0;   // character keys 1-100; numeric keys are 12 and date keys 8 anyway
};

// A tag of an open file.
struct TagInfo {
  TagDef def;                // as stored (name upper case)
  bool for_matched = false;  // a FOR tag had at least one record when it was built
  KeyFormat format;          // type, key length, direction
  int item_length = 0;       // 4 + key length rounded up to a multiple of 4
  int max_keys = 0;          // 1012 / item_length
};

// Item length and node capacity of a key length.
int MdxItemLength(int key_length);
int MdxMaxKeys(int key_length);

struct MdxBuildOptions {
  // Bytes of pending keys kept in memory; beyond it sorted runs spill to a temporary file.
  size_t memory_limit = size_t{64} << 20;
  // Folder of the spill file; empty: the index file's folder (or the system's temporary folder
  // when building into an IndexStorage).
  std::string temp_dir;
  // Free bytes on the folder's file system; empty: asked of the operating system. When building
  // into an IndexStorage without this function the space check is skipped.
  std::function<uint64_t(const std::string& dir)> free_space;
  // Force the finished file to disk.
  bool sync = true;
  // When set, the finished file is left under its temporary name beside the index file (the
  // name is stored here) for the caller to rename over it; a Pack swaps table and index so.
  std::string* keep_unrenamed = nullptr;
};

// Writes a new index file holding the given tags.
//
// Usage: construct with the tag definitions and the table's record count, Add() the
// (key, record number) pairs of every tag in any interleaving (records failing a tag's FOR
// condition are simply not added), then Finish(). Each tag is sorted by key in its direction,
// equal keys by record number; a unique tag keeps the first record of each key. An unfinished
// builder deletes its partial file when destroyed.
class MdxBuilder {
 public:
  // Deletes any file at `path`, checks the free disk space for the index and its spill file
  // (code 227 "Available disk space: <n> KBytes;needed: <m> KBytes [MakeIndex]"), then creates
  // the file. `table_name` is the .dbf name without folder and extension (first 15 bytes kept).
  // Tag definitions are checked: code 266 "Incorrect key length: Must be 1 to 100." for a
  // character key outside 1-100, code 254 "Wrong parser return type" for another key type,
  // code 220 for an empty or duplicate name, an expression over 220 characters or more than
  // 47 tags.
  MdxBuilder(const std::string& path, std::string_view table_name, std::vector<TagDef> tags,
             uint32_t record_count, MdxBuildOptions options = {});
  // The same into a given storage (tests, fuzz seeds); `display_name` names it in messages.
  MdxBuilder(std::unique_ptr<IndexStorage> out, std::string display_name,
             std::string_view table_name, std::vector<TagDef> tags, uint32_t record_count,
             MdxBuildOptions options = {});
  ~MdxBuilder();
  MdxBuilder(const MdxBuilder&) = delete;
  MdxBuilder& operator=(const MdxBuilder&) = delete;

  int TagCount() const;
  // The definition as it will be stored (name upper case, key length fixed for N, F, D).
  const TagDef& Tag(int tag) const;

  // Adds one pair to a tag. Character keys shorter or longer than the key length are padded
  // with blanks or cut; numeric and date keys must have 12 and 8 bytes (code 220 otherwise).
  // REQUIRES: 0 <= tag < TagCount(), recno >= 1, Finish() not yet called.
  void Add(int tag, std::string_view key, uint32_t recno);

  // Sorts, writes every tag (leaves, then branch levels up to one root; an empty tag gets an
  // empty root leaf), the tag table and the header, and forces the file to disk.
  // Write failures: code 101 "Error writing index file: <file> [SeekAndWrite]".
  void Finish();

  // The storage, once Finish() has run (builders into an IndexStorage hand it on to
  // MdxFile::Open). Null for a builder that was given a path.
  std::unique_ptr<IndexStorage> TakeStorage();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Per-tag source of pairs for BuildMdx: returns false when there are no more.
using KeyProducer = std::function<bool(std::string& key, uint32_t& recno)>;
struct TagSource {
  TagDef def;
  KeyProducer next;
};
// Builds a file from one producer per tag (each called until it returns false).
void BuildMdx(const std::string& path, std::string_view table_name, std::vector<TagSource> tags,
              uint32_t record_count, MdxBuildOptions options = {});

struct MdxOpenOptions {
  bool read_only = false;
  int area = 1;  // work area of the table, named in "Invalid Node Number (0) ..." messages
  size_t cache_limit = size_t{256} << 20;  // bytes of nodes kept in memory between operations
};

enum class InsertResult {
  kInserted,
  kDuplicateKey,    // a unique tag already holds the key; nothing changed
  kAlreadyPresent,  // this very (key, record number) item is already in the tag
};

struct MdxNode;
class MdxNodeTable;
class MdxCursor;

// An open index file. Nodes are cached and written back by Flush() and Close(); Flush() also
// forces the file to disk, so the index is durable whenever the table is flushed.
// Errors met while walking, seeking or changing a tag: a damaged node (count beyond the node's
// room, a cycle, keys out of order, a child inside the header area or on a tag header) is code
// 222 "Index file corrupted. <file> [tag: <name>] [AppendNewKey]"; a child number 0 is code
// 222 "Invalid Node Number (0) in DBF Area <area>, Order <tag number from 1> [GetNode]"; a node
// beyond the end is code 100 "Error reading index file: <file> [SeekAndRead]"; a failed write
// code 101 "Error writing index file: <file> [SeekAndWrite]" (code 5 with that text for a
// change to a file opened read-only); any use after Close() code 221.
class MdxFile {
 public:
  // Opens and checks the file: header, tag table and tag headers.
  // Missing file: code 2 "SetIndexTo(<file>)"; other open failures: the operating system code
  // with the same text. Shorter than its header or a tag header beyond the end: code 100
  // "Error reading index file: <file> [SeekAndRead]". Version byte other than 2: code 223
  // "SetIndexTo(<file>)". Inconsistent header or tag header: code 222 "Invalid dBASE key
  // expression or corrupted index file".
  static std::unique_ptr<MdxFile> Open(const std::string& path, const MdxOpenOptions& options = {});
  static std::unique_ptr<MdxFile> Open(std::unique_ptr<IndexStorage> storage,
                                       std::string display_name,
                                       const MdxOpenOptions& options = {});
  // Writes back like Close(); a failure there is recorded (RecordError), not thrown.
  ~MdxFile();
  MdxFile(const MdxFile&) = delete;
  MdxFile& operator=(const MdxFile&) = delete;

  const std::string& FileName() const { return name_; }
  // The table name stored in the header.
  std::string TableName() const;
  int TagCount() const { return static_cast<int>(tags_.size()); }
  // REQUIRES: 0 <= tag < TagCount().
  const TagInfo& Tag(int tag) const { return tags_[tag].info; }
  // The stored definitions, in tag-table order (what Reindex rebuilds from).
  std::vector<TagDef> TagDefs() const;
  // The first tag in tag-table order whose name begins with `name` cut to 10 characters and
  // upper-cased; -1 when none does or the name is empty.
  int FindTag(std::string_view name) const;

  // Inserts an item in key order, after the items with an equal key and a lower record number.
  // Character keys are padded or cut to the key length; numeric and date keys must be 12 and 8
  // bytes (code 220). A full node splits: its upper half moves to a new node at the end of the
  // file and the parent gains an item; a root split makes a new root.
  // REQUIRES: 0 <= tag < TagCount(), recno >= 1.
  InsertResult Insert(int tag, std::string_view key, uint32_t recno);
  // Removes the item (key, recno); false when the tag does not hold it (the table object then
  // reports "Record with key: ... [SyncIndex-2]"). An emptied node leaves the tree.
  bool Remove(int tag, std::string_view key, uint32_t recno);

  // Writes changed nodes, tag headers and the file header, then forces the file to disk.
  void Flush();
  // Writes back like Flush() without forcing to disk, then releases the file. Idempotent.
  void Close();

 private:
  friend class MdxCursor;
  struct TagState {
    TagInfo info;
    int number = 0;               // 0-based position in the tag table
    uint32_t header_block = 0;    // block of the 1024-byte tag header
    uint32_t root = 0;            // block of the root node
    std::vector<uint8_t> header;  // the tag header as read, rewritten when the root changes
    bool header_dirty = false;
    uint64_t generation = 0;  // raised by every change, so cursors know to find their item
  };
  struct PathStep {
    uint32_t block;
    int index;  // child index in a branch (0..count), item index in a leaf
  };
  using Path = std::vector<PathStep>;

  MdxFile(std::unique_ptr<IndexStorage> storage, std::string name, const MdxOpenOptions& options);
  void ReadHeaders();
  void CheckOpen() const;
  void CheckWritable() const;
  std::string NormaliseKey(const TagState& t, std::string_view key) const;

  // Node cache.
  MdxNode* GetNode(const TagState& t, uint32_t block);
  MdxNode* NewNode();
  void WriteBack(bool sync);
  void TrimCache();
  bool IsTagHeaderBlock(uint32_t block) const;

  // Tree walks (tzndx_tree.cpp).
  bool IsLeaf(const TagState& t, const MdxNode* n) const;
  void CheckDepth(const TagState& t, const Path& path) const;
  void DescendEdge(const TagState& t, uint32_t block, bool last, Path& path);
  bool StepLeaf(const TagState& t, Path& path, bool forward, size_t& visits);
  bool LowerBound(const TagState& t, const uint8_t* key, size_t compare_len, Path& path);
  bool LocateItem(const TagState& t, const uint8_t* key, uint32_t recno, Path& path);
  bool PlaceAfterKey(const TagState& t, const uint8_t* key, uint32_t recno, Path& path);
  const uint8_t* LastItem(const TagState& t, uint32_t block, int depth, uint32_t& recno);
  int CompareItem(const TagState& t, const uint8_t* key_a, uint32_t recno_a, const uint8_t* key_b,
                  uint32_t recno_b) const;
  void InsertIntoParent(TagState& t, Path& path, size_t level, const uint8_t* separator,
                        uint32_t left, uint32_t right);
  void RemoveChild(TagState& t, Path& path, size_t level);

  [[noreturn]] void ThrowCorrupt(const TagState& t) const;
  [[noreturn]] void ThrowReadError() const;
  [[noreturn]] void ThrowWriteError() const;

  std::unique_ptr<IndexStorage> storage_;
  std::string name_;
  MdxOpenOptions options_;
  std::vector<uint8_t> header_;  // blocks 0-3
  bool header_dirty_ = false;
  bool unsynced_ = false;  // written since the last forced write to disk
  std::vector<TagState> tags_;
  std::unique_ptr<MdxNodeTable> cache_;
  uint64_t use_clock_ = 0;
  uint32_t next_free_ = 0;  // first block after the end of the file
  uint64_t disk_size_ = 0;  // bytes present in the storage
  bool open_ = false;
};

// A position in one tag of an open file. A cursor stays usable across inserts and removals:
// it finds its item again by key and record number before it moves (when its item was removed,
// Next() goes to the item that followed it and Prior() to the one before).
// REQUIRES: the file outlives the cursor.
class MdxCursor {
 public:
  MdxCursor(MdxFile& file, int tag);

  // Each returns Valid(). A move past either end leaves the cursor before the first or after
  // the last item; Next() from before the first goes to the first item, Prior() from after the
  // last to the last item.
  bool First();
  bool Last();
  bool Next();
  bool Prior();
  // Goes to the first item whose key is not lower than `key` in the tag's order. Character keys
  // compare over key.size() bytes (a prefix for Find; pad to the key length for FindExact);
  // numeric and date keys over the whole key. Not found: after the last item.
  bool Seek(std::string_view key);
  // Goes to the item (key, recno): true when the tag holds it; otherwise the cursor stands on
  // the item that would follow it.
  bool SeekItem(std::string_view key, uint32_t recno);

  bool Valid() const { return state_ == State::kOnItem; }
  bool BeforeFirst() const { return state_ == State::kBeforeFirst; }
  bool AfterLast() const { return state_ == State::kAfterLast; }
  // REQUIRES: Valid().
  const std::string& Key() const { return key_; }
  uint32_t RecNo() const { return recno_; }
  int TagNumber() const { return tag_; }

 private:
  enum class State { kBeforeFirst, kOnItem, kAfterLast };
  bool Load();
  bool Edge(bool last);
  bool Move(bool forward);
  void CountSteps(size_t steps);

  MdxFile* file_;
  int tag_;
  MdxFile::Path path_;
  State state_ = State::kBeforeFirst;
  std::string key_;
  uint32_t recno_ = 0;
  uint64_t generation_ = 0;
  uint64_t steps_ = 0;  // node visits since the last positioning; bounds walks in damaged files
};

// The search key of Find (exact = false) or FindExact (exact = true) for a tag, from the text
// the user typed (already in the table's code page): cut to 100 characters; character keys take
// the text (cut to the key length; FindExact pads it with blanks to the key length), numeric
// keys read it as a number, date keys as YYYYMMDD or a date in the program's format.
std::string MdxSearchKey(const TagInfo& tag, std::string_view text, bool exact);
// True when an item's key equals the search key over the compared length (the search key's
// length for character keys, the whole key otherwise).
bool MdxKeyMatches(const TagInfo& tag, std::string_view item_key, std::string_view search_key);

}  // namespace tz
