// Writing a new index file: checking the tag definitions and the disk space, sorting each tag's
// (key, record number) pairs in memory or in spilled runs merged afterwards, and writing the
// nodes bottom-up (full leaves, then branch levels up to one root).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <queue>
#include <set>

#include "storage/dates.h"
#include "storage/engine_error.h"
#include "storage/mdx_file.h"
#include "storage/mdx_internal.h"

namespace tz {

using namespace mdx;

namespace {

// Orders pending entries (key bytes followed by a 4-byte record number) as the tag stores them.
struct EntryLess {
  // The tag's key type, length and descending flag, which select between byte comparison and
  // CompareKeys.
  KeyFormat format;
  size_t key_len;
  bool operator()(const uint8_t* a, const uint8_t* b) const {
    int c;
    // Character keys compare as raw bytes, reversed for a descending tag.
    if (format.type == 'C') {
      c = std::memcmp(a, b, key_len);
      if (format.descending) c = -c;
    } else {
      c = CompareKeys(format, a, b);
    }
    if (c != 0) return c < 0;
    // Equal keys are ordered by record number ascending, even in descending tags, so the order is
    // total and a unique tag's first copy of a key is its lowest record number.
    return Get32(a + key_len) < Get32(b + key_len);
  }
};

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Bytes of a tag of n keys written by this builder (leaves full, branches over them, header).
uint64_t TagBytes(uint64_t n, int key_length) {
  uint64_t max = static_cast<uint64_t>(MdxMaxKeys(key_length));
  uint64_t level = std::max<uint64_t>(1, (n + max - 1) / max);
  uint64_t nodes = level;
  while (level > 1) {
    level = (level + max) / (max + 1);
    nodes += level;
  }
  return (nodes + 1) * kMdxNodeSize;
}

void PutDate(uint8_t* p, const Date& d) {
  // The year is stored as an offset from 1900 in one byte, followed by the month and the day.
  p[0] = static_cast<uint8_t>(d.year - 1900);
  p[1] = static_cast<uint8_t>(d.month);
  p[2] = static_cast<uint8_t>(d.day);
}

}  // namespace

class MdxBuilder::Impl {
 public:
  Impl(std::unique_ptr<IndexStorage> out, std::string name, std::string path,
       std::string_view table_name, std::vector<TagDef> tags, uint32_t record_count,
       MdxBuildOptions options);
  ~Impl();

  int TagCount() const { return static_cast<int>(tags_.size()); }
  const TagDef& Tag(int tag) const { return tags_.at(static_cast<size_t>(tag)).def; }
  void Add(int tag, std::string_view key, uint32_t recno);
  void Finish();
  std::unique_ptr<IndexStorage> TakeStorage();

 private:
  // A sorted stretch of the spill storage: its byte offset and its number of entries.
  struct Run {
    uint64_t offset;
    uint64_t count;
  };
  struct TagBuild {
    TagDef def;
    KeyFormat format;
    int item_length = 0;
    int max_keys = 0;
    size_t entry_size = 0;  // key + record number
    // Entries not yet spilled, stored back to back at entry_size bytes each.
    std::vector<uint8_t> pending;
    std::vector<Run> runs;
    // Counts every Add call, spilled or not; Finish uses it to set the FOR-matched flag.
    uint64_t added = 0;
  };
  // Receives one tag's entries in order and writes its nodes.
  class TreeWriter;

  void CheckDefinitions();
  void CheckDiskSpace(const std::string& dir, uint32_t record_count);
  // The returned pointers point into b.pending and stay valid only until pending changes.
  std::vector<const uint8_t*> SortedPending(TagBuild& b);
  void SpillLargest();
  void Spill(TagBuild& b);
  void MergeRuns(TagBuild& b, TreeWriter& w);
  uint32_t AppendNode(const uint8_t* node);
  void FlushOutput();
  void WriteHeaderArea(const std::vector<uint32_t>& header_blocks);
  [[noreturn]] void ThrowWriteError() const { throw EngineException(101, WriteErrorText(name_)); }

  std::unique_ptr<IndexStorage> out_;
  std::string name_;
  std::string path_;       // empty when building into a given storage
  std::string work_path_;  // the new file beside path_, renamed over it when complete
  std::string table_name_;
  std::vector<TagBuild> tags_;
  MdxBuildOptions options_;
  // The folder where the spill storage for large builds is created.
  std::string temp_dir_;
  // One temporary storage holds the runs of every tag; it is created on the first spill, and
  // spill_end_ is its append offset.
  std::unique_ptr<IndexStorage> spill_;
  uint64_t spill_end_ = 0;
  // For each pending entry, the entry size plus one pointer, which covers SortedPending's order
  // vector.
  size_t memory_used_ = 0;
  // Nodes are appended in sequence from kFirstFreeBlock; this is the block number the next node
  // will get.
  uint32_t next_block_ = kFirstFreeBlock;
  std::vector<uint8_t> out_buffer_;
  uint32_t out_buffer_block_ = kFirstFreeBlock;  // block of the buffer's first byte
  bool finished_ = false;
};

class MdxBuilder::Impl::TreeWriter {
 public:
  TreeWriter(Impl& owner, const TagBuild& b) : owner_(owner), b_(b), leaf_(kMdxNodeSize, 0) {}

  // `entry` is key bytes followed by the record number; entries come in tag order.
  void Add(const uint8_t* entry) {
    const size_t key_len = static_cast<size_t>(b_.format.length);
    // Only the previous key is checked, which is enough because entries arrive sorted and equal
    // keys are adjacent.
    if (b_.def.unique && has_last_ && CompareKeys(b_.format, last_key_.data(), entry) == 0) {
      return;  // a unique tag keeps the first record of each key
    }
    // A full leaf is emitted before the next item is added, so no leaf is emitted empty except the
    // single root of an empty tag.
    if (count_ == b_.max_keys) EmitLeaf();
    uint8_t* item = Item(leaf_.data(), b_.item_length, count_);
    // Each leaf item is the 4-byte record number followed by the key bytes; Item() locates slot
    // count_ from item_length.
    std::memcpy(item, entry + key_len, 4);
    std::memcpy(item + 4, entry, key_len);
    ++count_;
    // The last key serves both the unique check and as the leaf's separator key one level up.
    last_key_.assign(entry, entry + key_len);
    has_last_ = true;
  }

  // Writes the last leaf and the branch levels; returns the root block.
  uint32_t Finish() {
    // An empty tag still writes one empty leaf, which then becomes its root.
    if (count_ > 0 || level_blocks_.empty()) EmitLeaf();
    const size_t key_len = static_cast<size_t>(b_.format.length);
    const int il = b_.item_length;
    std::vector<uint32_t> blocks = std::move(level_blocks_);
    std::vector<uint8_t> keys = std::move(level_keys_);
    while (blocks.size() > 1) {
      // Children spread evenly, so that no branch is left with a single child.
      size_t per_node = static_cast<size_t>(b_.max_keys) + 1;
      size_t groups = (blocks.size() + per_node - 1) / per_node;
      // For example, 25 leaves with max_keys 10: per_node is 11, groups is 3, base is 8 and extra
      // is 1, giving groups of 9, 8 and 8 children.
      size_t base = blocks.size() / groups, extra = blocks.size() % groups;
      std::vector<uint32_t> up_blocks;
      std::vector<uint8_t> up_keys;
      size_t child = 0;
      for (size_t g = 0; g < groups; ++g) {
        size_t n = base + (g < extra ? 1 : 0);
        std::vector<uint8_t> node(kMdxNodeSize, 0);
        // A branch of n children stores n - 1 as its count: items 0..n-2 carry a child block and
        // that child's last key, and item n-1 carries only the last child's block.
        Put32(node.data(), static_cast<uint32_t>(n - 1));
        for (size_t i = 0; i + 1 < n; ++i) {
          uint8_t* item = Item(node.data(), il, static_cast<int>(i));
          Put32(item, blocks[child + i]);
          std::memcpy(item + 4, &keys[(child + i) * key_len], key_len);
        }
        Put32(Item(node.data(), il, static_cast<int>(n - 1)), blocks[child + n - 1]);
        up_blocks.push_back(owner_.AppendNode(node.data()));
        // The last key of the group's last child becomes this branch's separator at the next level
        // up.
        const uint8_t* last = &keys[(child + n - 1) * key_len];
        up_keys.insert(up_keys.end(), last, last + key_len);
        child += n;
      }
      blocks = std::move(up_blocks);
      keys = std::move(up_keys);
    }
    return blocks.front();
  }

 private:
  void EmitLeaf() {
    Put32(leaf_.data(), static_cast<uint32_t>(count_));
    level_blocks_.push_back(owner_.AppendNode(leaf_.data()));
    level_keys_.insert(level_keys_.end(), last_key_.begin(), last_key_.end());
    // An empty tag has no last key, so zero bytes of key length keep level_keys_ aligned with
    // level_blocks_.
    if (last_key_.empty()) level_keys_.resize(level_keys_.size() + b_.format.length, 0);
    std::fill(leaf_.begin(), leaf_.end(), 0);
    count_ = 0;
  }

  Impl& owner_;
  const TagBuild& b_;
  std::vector<uint8_t> leaf_;
  int count_ = 0;
  std::vector<uint8_t> last_key_;
  bool has_last_ = false;
  std::vector<uint32_t> level_blocks_;  // leaves written so far
  std::vector<uint8_t> level_keys_;     // their last keys, key length each
};

MdxBuilder::Impl::Impl(std::unique_ptr<IndexStorage> out, std::string name, std::string path,
                       std::string_view table_name, std::vector<TagDef> tags, uint32_t record_count,
                       MdxBuildOptions options)
    : out_(std::move(out)),
      name_(std::move(name)),
      path_(std::move(path)),
      table_name_(table_name.substr(0, kTableNameBytes - 1)),
      options_(std::move(options)) {
  for (TagDef& def : tags) {
    TagBuild b;
    b.def = std::move(def);
    tags_.push_back(std::move(b));
  }
  // Definitions are checked before any file is created, so a bad definition leaves the disk
  // untouched.
  CheckDefinitions();
  if (!path_.empty()) {
    // The index is written from scratch into a new file beside the old one, which stays
    // until the new one is complete and synced: a failure or a kill leaves the old index.
    temp_dir_ = options_.temp_dir.empty() ? FolderOf(path_) : options_.temp_dir;
    // Space is checked in the index's own folder before the sibling file is created.
    CheckDiskSpace(FolderOf(path_), record_count);
    int error = 0;
    // NewSiblingStorage fills in work_path_ and the error number used for the exception.
    out_ = NewSiblingStorage(path_, work_path_, error);
    if (!out_) throw EngineException(ErrnoToCode(error), WriteErrorText(name_));
  } else {
    std::error_code ec;
    temp_dir_ = options_.temp_dir.empty() ? std::filesystem::temp_directory_path(ec).string()
                                          : options_.temp_dir;
    // When writing into a given storage, disk space is checked only if a free_space callback was
    // supplied.
    if (options_.free_space) CheckDiskSpace(temp_dir_, record_count);
  }
}

MdxBuilder::Impl::~Impl() {
  // Finish did not complete, because it threw or was never called: the work file is closed first,
  // then removed.
  if (!finished_ && !work_path_.empty()) {
    out_.reset();
    ::unlink(work_path_.c_str());  // a half-written index is never left behind
  }
}

void MdxBuilder::Impl::CheckDefinitions() {
  if (tags_.size() > static_cast<size_t>(kMdxMaxTags)) {
    throw EngineException(220, "More than 47 tags for " + name_ + " [MakeIndex]");
  }
  std::set<std::string> names;
  for (TagBuild& b : tags_) {
    TagDef& d = b.def;
    // Names are cut to 10 characters and upper-cased before the duplicate check, so "Name" and
    // "NAME" collide, as do names that agree in their first 10 characters.
    d.name = UpperAscii(d.name.substr(0, 10));
    if (d.name.empty() || !names.insert(d.name).second) {
      throw EngineException(220, "Invalid tag name \"" + d.name + "\" [MakeIndex]");
    }
    if (!IsKeyType(d.key_type)) throw EngineException(254, "Wrong parser return type");
    // Numeric and date tags get fixed key lengths whatever length was given.
    if (d.key_type == 'N' || d.key_type == 'F') d.key_length = kNumericKeyLength;
    if (d.key_type == 'D') d.key_length = kDateKeyLength;
    if (d.key_length < 1 || d.key_length > kMaxCharKeyLength) {
      throw EngineException(266, "Incorrect key length: Must be 1 to 100.");
    }
    if (d.key_expr.size() > static_cast<size_t>(kMdxMaxExprLength) ||
        d.for_expr.size() > static_cast<size_t>(kMdxMaxExprLength)) {
      throw EngineException(
          220, "Expression longer than 220 characters [tag: " + d.name + "] [MakeIndex]");
    }
    b.format = KeyFormat{d.key_type, d.key_length, d.descending};
    b.item_length = MdxItemLength(d.key_length);
    b.max_keys = MdxMaxKeys(d.key_length);
    b.entry_size = static_cast<size_t>(d.key_length) + 4;
  }
}

void MdxBuilder::Impl::CheckDiskSpace(const std::string& dir, uint32_t record_count) {
  // The estimate is the header plus, for every tag, a full tree sized for record_count keys; spill
  // space is added only when the in-memory estimate, counted as Add counts it, would pass
  // memory_limit.
  uint64_t needed = kHeaderBytes;
  uint64_t in_memory = 0, spilled = 0;
  for (const TagBuild& b : tags_) {
    needed += TagBytes(record_count, b.def.key_length);
    in_memory += uint64_t{record_count} * (b.entry_size + sizeof(void*));
    spilled += uint64_t{record_count} * b.entry_size;
  }
  if (in_memory > options_.memory_limit) needed += spilled;
  // The free_space callback, when set, replaces FreeSpace.
  uint64_t available = options_.free_space ? options_.free_space(dir) : FreeSpace(dir);
  if (available < needed) {
    throw EngineException(227, "Available disk space: " + std::to_string(available / 1024) +
                                   " KBytes;needed: " + std::to_string((needed + 1023) / 1024) +
                                   " KBytes [MakeIndex]");
  }
}

void MdxBuilder::Impl::Add(int tag, std::string_view key, uint32_t recno) {
  if (finished_) throw EngineException(1103, "Index already written: " + name_ + " [MakeIndex]");
  TagBuild& b = tags_.at(static_cast<size_t>(tag));
  const size_t key_len = static_cast<size_t>(b.def.key_length);
  // Non-character keys must be exactly the key length; character keys may be shorter or longer.
  if (b.def.key_type != 'C' && key.size() != key_len) {
    throw EngineException(220, "Key of " + std::to_string(key.size()) + " bytes for tag " +
                                   b.def.name + " [MakeIndex]");
  }
  if (recno == 0) throw EngineException(220, "Record number 0 [MakeIndex]");
  try {
    size_t at = b.pending.size();
    // The resize pads with blanks, so a short character key is blank-filled ("AB" at length 5
    // becomes "AB   ") and a long one is cut by the copy below.
    b.pending.resize(at + b.entry_size, ' ');
    std::memcpy(&b.pending[at], key.data(), std::min(key.size(), key_len));
    Put32(&b.pending[at + key_len], recno);
  } catch (const std::bad_alloc&) {
    throw EngineException(217, "to allocate RW buffer [MakeIndex]");
  }
  ++b.added;
  // Counts a pointer as well as the entry, matching the order vector that the sort will build.
  memory_used_ += b.entry_size + sizeof(void*);
  // The tag with the most pending bytes is spilled, which is not necessarily this tag.
  if (memory_used_ > options_.memory_limit) SpillLargest();
}

std::vector<const uint8_t*> MdxBuilder::Impl::SortedPending(TagBuild& b) {
  std::vector<const uint8_t*> order;
  // Pointers are sorted instead of entries, so the sort moves pointer-sized values only.
  order.reserve(b.pending.size() / b.entry_size);
  for (size_t at = 0; at < b.pending.size(); at += b.entry_size) order.push_back(&b.pending[at]);
  std::sort(order.begin(), order.end(), EntryLess{b.format, static_cast<size_t>(b.def.key_length)});
  return order;
}

void MdxBuilder::Impl::SpillLargest() {
  TagBuild* largest = nullptr;
  for (TagBuild& b : tags_) {
    // On equal sizes, the earlier tag is kept.
    if (!largest || b.pending.size() > largest->pending.size()) largest = &b;
  }
  if (largest && !largest->pending.empty()) Spill(*largest);
}

void MdxBuilder::Impl::Spill(TagBuild& b) {
  if (!spill_) {
    // Created only when the first spill happens.
    spill_ = NewTempStorage(temp_dir_);
    if (!spill_) ThrowWriteError();
  }
  std::vector<const uint8_t*> order = SortedPending(b);
  Run run{spill_end_, order.size()};
  std::vector<uint8_t> buffer;
  buffer.reserve(std::min<size_t>(b.pending.size(), size_t{1} << 20));
  for (const uint8_t* entry : order) {
    buffer.insert(buffer.end(), entry, entry + b.entry_size);
    // Written out in pieces of about 1 MiB.
    if (buffer.size() >= (size_t{1} << 20)) {
      if (!spill_->WriteAt(spill_end_, buffer.data(), buffer.size())) ThrowWriteError();
      spill_end_ += buffer.size();
      buffer.clear();
    }
  }
  if (!buffer.empty()) {
    if (!spill_->WriteAt(spill_end_, buffer.data(), buffer.size())) ThrowWriteError();
    spill_end_ += buffer.size();
  }
  b.runs.push_back(run);
  // Subtracts exactly what Add counted for these entries.
  memory_used_ -= order.size() * (b.entry_size + sizeof(void*));
  // Swapping with an empty vector releases the capacity, which clear() would keep.
  std::vector<uint8_t>().swap(b.pending);
}

void MdxBuilder::Impl::MergeRuns(TagBuild& b, TreeWriter& w) {
  struct Reader {
    uint64_t offset;     // next byte of the run in the spill file
    uint64_t remaining;  // entries not yet buffered
    std::vector<uint8_t> buffer;
    size_t pos = 0;
  };
  const size_t entry = b.entry_size;
  // The memory limit is shared by the readers' buffers (at least one entry each).
  size_t per_reader = std::clamp<size_t>(options_.memory_limit / b.runs.size() / entry, 1,
                                         (size_t{1} << 20) / entry);
  std::vector<Reader> readers;
  auto refill = [&](Reader& r) {
    // Reads up to per_reader of the remaining entries; an exhausted run gets an empty buffer.
    size_t n = static_cast<size_t>(std::min<uint64_t>(r.remaining, per_reader));
    r.buffer.resize(n * entry);
    r.pos = 0;
    if (n > 0 && !spill_->ReadAt(r.offset, r.buffer.data(), r.buffer.size())) {
      throw EngineException(100, ReadErrorText(name_));
    }
    r.offset += n * entry;
    r.remaining -= n;
  };
  for (const Run& run : b.runs) {
    Reader r{run.offset, run.count, {}, 0};
    refill(r);
    readers.push_back(std::move(r));
  }
  EntryLess less{b.format, static_cast<size_t>(b.def.key_length)};
  // priority_queue keeps its largest element on top, so the arguments are swapped to make the top
  // the smallest entry.
  auto heap_less = [&](size_t x, size_t y) {
    return less(&readers[y].buffer[readers[y].pos], &readers[x].buffer[readers[x].pos]);
  };
  std::priority_queue<size_t, std::vector<size_t>, decltype(heap_less)> heap(heap_less);
  for (size_t i = 0; i < readers.size(); ++i) {
    if (!readers[i].buffer.empty()) heap.push(i);
  }
  while (!heap.empty()) {
    size_t i = heap.top();
    heap.pop();
    Reader& r = readers[i];
    // TreeWriter::Add copies the entry at once, so refilling this buffer afterwards is allowed.
    w.Add(&r.buffer[r.pos]);
    r.pos += entry;
    if (r.pos == r.buffer.size()) refill(r);
    // A reader goes back on the heap only while it still has buffered entries.
    if (r.pos < r.buffer.size()) heap.push(i);
  }
}

uint32_t MdxBuilder::Impl::AppendNode(const uint8_t* node) {
  // The block number is assigned when the node is buffered, before it is written.
  uint32_t block = next_block_;
  out_buffer_.insert(out_buffer_.end(), node, node + kMdxNodeSize);
  next_block_ += kMdxNodeSize / kMdxBlockSize;
  if (out_buffer_.size() >= (size_t{1} << 20)) FlushOutput();
  return block;
}

void MdxBuilder::Impl::FlushOutput() {
  if (out_buffer_.empty()) return;
  // out_buffer_block_ is the block of the buffer's first byte; after a flush it moves on to
  // next_block_.
  if (!out_->WriteAt(BlockOffset(out_buffer_block_), out_buffer_.data(), out_buffer_.size())) {
    ThrowWriteError();
  }
  out_buffer_block_ = next_block_;
  out_buffer_.clear();
}

void MdxBuilder::Impl::Finish() {
  // A second call does nothing.
  if (finished_) return;
  std::vector<uint32_t> header_blocks;
  try {
    for (TagBuild& b : tags_) {
      TreeWriter w(*this, b);
      if (b.runs.empty()) {
        // All entries are still in memory: they are sorted and fed straight to the writer.
        for (const uint8_t* entry : SortedPending(b)) w.Add(entry);
      } else {
        // The rest of the pending entries become one last run, so the merge covers every entry.
        if (!b.pending.empty()) Spill(b);
        MergeRuns(b, w);
      }
      uint32_t root = w.Finish();
      // This tag's memory is released before the next tag is built.
      std::vector<uint8_t>().swap(b.pending);

      std::vector<uint8_t> h(kMdxNodeSize, 0);
      const TagDef& d = b.def;
      Put32(h.data(), root);
      h[kKeyFormatOffset] = static_cast<uint8_t>(
          kFormatBase | (d.descending ? kFormatDescending : 0) | (d.unique ? kFormatUnique : 0));
      h[kKeyTypeOffset] = static_cast<uint8_t>(d.key_type);
      Put16(&h[kKeyLengthOffset], static_cast<uint16_t>(d.key_length));
      Put16(&h[kMaxKeysOffset], static_cast<uint16_t>(b.max_keys));
      Put16(&h[kDateFlagOffset], d.key_type == 'D' ? 1 : 0);
      Put16(&h[kItemLengthOffset], static_cast<uint16_t>(b.item_length));
      h[kUniqueOffset] = d.unique ? 1 : 0;
      std::memcpy(&h[kKeyExprOffset], d.key_expr.data(), d.key_expr.size());
      if (!d.for_expr.empty()) {
        h[kHasForOffset] = 1;
        // Set when any key was added, including keys a unique tag dropped as duplicates.
        h[kForMatchedOffset] = b.added > 0 ? 1 : 0;
        std::memcpy(&h[kForExprOffset], d.for_expr.data(), d.for_expr.size());
      }
      header_blocks.push_back(AppendNode(h.data()));
    }
    // Every node is flushed before the header area is written at offset 0.
    FlushOutput();
    WriteHeaderArea(header_blocks);
  } catch (const std::bad_alloc&) {
    throw EngineException(217, "after freeing all pools [MakeIndex]");
  }
  // Synced before the rename, so the renamed file is complete.
  if (options_.sync && !out_->Sync()) ThrowWriteError();
  spill_.reset();
  if (!path_.empty()) {
    out_.reset();
    // With keep_unrenamed set, the work path is handed back and the old file stays in place.
    if (options_.keep_unrenamed) {
      *options_.keep_unrenamed = work_path_;
    } else {
      // rename replaces the old index in a single step under POSIX.
      if (::rename(work_path_.c_str(), path_.c_str()) != 0) ThrowWriteError();
      if (options_.sync) SyncFolderOf(path_);
    }
    // Cleared so that the destructor does not remove the finished file.
    work_path_.clear();
  }
  // Set only at the end: any exception above leaves finished_ false, and the destructor then
  // removes the work file.
  finished_ = true;
}

void MdxBuilder::Impl::WriteHeaderArea(const std::vector<uint32_t>& header_blocks) {
  std::vector<uint8_t> h(kHeaderBytes, 0);
  Date today = Today();
  h[0] = kVersion;
  PutDate(&h[1], today);
  std::memcpy(&h[kTableNameOffset], table_name_.data(), table_name_.size());
  Put16(&h[20], 2);
  Put16(&h[22], kMdxNodeSize);
  h[24] = 1;
  h[25] = kTagTableEntries;
  h[26] = kTagEntryBytes;
  h[kTagsInUseOffset] = static_cast<uint8_t>(tags_.size());
  Put32(&h[kNextFreeOffset], next_block_);
  PutDate(&h[kUpdateDateOffset], today);

  // Tag table: entries 1..n in the order given; a balanced search tree over the names links
  // them (byte 16 left, 17 right, 18 the entry's own number), entry 0's byte 16 its root.
  std::vector<int> by_name(tags_.size());
  for (size_t i = 0; i < tags_.size(); ++i) by_name[i] = static_cast<int>(i);
  // Names are sorted by their bytes, as std::string compares them.
  std::sort(by_name.begin(), by_name.end(),
            [&](int a, int b) { return tags_[a].def.name < tags_[b].def.name; });
  auto entry = [&](int number) { return &h[kTagTableOffset + number * kTagEntryBytes]; };
  // The middle of each sorted range becomes the subtree root, and 0 means no child. Tags C, A, B
  // in that order give by_name [1, 2, 0], root entry 3 (B), left child 2 (A) and right child 1
  // (C).
  auto link = [&](auto& self, int lo, int hi) -> uint8_t {
    if (lo >= hi) return 0;
    int mid = (lo + hi) / 2;
    uint8_t number = static_cast<uint8_t>(by_name[mid] + 1);
    entry(number)[16] = self(self, lo, mid);
    entry(number)[17] = self(self, mid + 1, hi);
    return number;
  };
  for (size_t i = 0; i < tags_.size(); ++i) {
    uint8_t* e = entry(static_cast<int>(i) + 1);
    const TagDef& d = tags_[i].def;
    Put32(e, header_blocks[i]);
    std::memcpy(e + 4, d.name.data(), d.name.size());
    e[18] = static_cast<uint8_t>(i + 1);
    e[19] = 2;
    e[20] = static_cast<uint8_t>(d.key_type);
  }
  // Entry 0's byte 16 holds the root of the name tree.
  entry(0)[16] = link(link, 0, static_cast<int>(by_name.size()));
  if (!out_->WriteAt(0, h.data(), h.size())) ThrowWriteError();
}

std::unique_ptr<IndexStorage> MdxBuilder::Impl::TakeStorage() {
  // A build with a path closed out_ in Finish, so this returns null there as well.
  if (!finished_) return nullptr;
  return std::move(out_);
}

// ---------------------------------------------------------------------------------------------

MdxBuilder::MdxBuilder(const std::string& path, std::string_view table_name,
                       std::vector<TagDef> tags, uint32_t record_count, MdxBuildOptions options)
    : impl_(std::make_unique<Impl>(nullptr, path, path, table_name, std::move(tags), record_count,
                                   std::move(options))) {}

// With no path there is no sibling file and no rename; display_name is used only in messages.
MdxBuilder::MdxBuilder(std::unique_ptr<IndexStorage> out, std::string display_name,
                       std::string_view table_name, std::vector<TagDef> tags, uint32_t record_count,
                       MdxBuildOptions options)
    : impl_(std::make_unique<Impl>(std::move(out), std::move(display_name), std::string(),
                                   table_name, std::move(tags), record_count, std::move(options))) {
}

MdxBuilder::~MdxBuilder() = default;
int MdxBuilder::TagCount() const {
  return impl_->TagCount();
}
const TagDef& MdxBuilder::Tag(int tag) const {
  return impl_->Tag(tag);
}
void MdxBuilder::Add(int tag, std::string_view key, uint32_t recno) {
  impl_->Add(tag, key, recno);
}
void MdxBuilder::Finish() {
  impl_->Finish();
}
std::unique_ptr<IndexStorage> MdxBuilder::TakeStorage() {
  return impl_->TakeStorage();
}

// Each tag's source is drained in turn until next() returns false, then the index is finished; if
// anything throws, the builder's destructor removes the half-written work file.
void BuildMdx(const std::string& path, std::string_view table_name, std::vector<TagSource> tags,
              uint32_t record_count, MdxBuildOptions options) {
  std::vector<TagDef> defs;
  // Only the definitions are copied to the builder; the sources keep their next() functions for
  // the loop below.
  for (const TagSource& s : tags) defs.push_back(s.def);
  MdxBuilder builder(path, table_name, std::move(defs), record_count, std::move(options));
  std::string key;
  uint32_t recno = 0;
  for (size_t i = 0; i < tags.size(); ++i) {
    while (tags[i].next(key, recno)) builder.Add(static_cast<int>(i), key, recno);
  }
  builder.Finish();
}

}  // namespace tz
