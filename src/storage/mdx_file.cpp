// Opening an index file, its header and tag headers, the node cache and writing back.
#include "storage/mdx_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>

#include "storage/dates.h"
#include "storage/engine_error.h"
#include "storage/mdx_internal.h"

namespace tz {

namespace mdx {

namespace {

class FileStorage : public IndexStorage {
 public:
  explicit FileStorage(int fd) : fd_(fd) {}
  ~FileStorage() override { ::close(fd_); }

  // Loops because pread may return fewer bytes than asked; EINTR retries, and a return of 0 (end
  // of file) counts as failure, so a read past the end returns false instead of leaving part of
  // buf unfilled.
  bool ReadAt(uint64_t offset, void* buf, size_t n) override {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
      ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      p += got;
      n -= static_cast<size_t>(got);
      offset += static_cast<uint64_t>(got);
    }
    return true;
  }

  // Same loop as ReadAt: a zero-byte write is treated as failure so the loop cannot spin forever,
  // and EINTR is retried.
  bool WriteAt(uint64_t offset, const void* buf, size_t n) override {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
      ssize_t put = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      p += put;
      n -= static_cast<size_t>(put);
      offset += static_cast<uint64_t>(put);
    }
    return true;
  }

  // Returns 0 when fstat fails, so ReadHeaders then sees a file shorter than its header and throws
  // the read error.
  uint64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
  }

  // fdatasync forces the data and the metadata needed to read it back, which is what Flush() and
  // the builder's final write rely on.
  bool Sync() override { return ::fdatasync(fd_) == 0; }

 private:
  int fd_;
};

class MemoryStorage : public IndexStorage {
 public:
  explicit MemoryStorage(std::string bytes) : bytes_(std::move(bytes)) {}

  bool ReadAt(uint64_t offset, void* buf, size_t n) override {
    // The bound is written as a subtraction so offset + n cannot overflow: with 100 bytes, offset
    // 90 and n 20, 100 - 90 = 10 < 20 gives false.
    if (offset > bytes_.size() || bytes_.size() - offset < n) return false;
    std::memcpy(buf, bytes_.data() + offset, n);
    return true;
  }
  bool WriteAt(uint64_t offset, const void* buf, size_t n) override {
    // Writing beyond the end grows the string with zero bytes, so any gap before offset reads back
    // as zeros.
    if (offset + n > bytes_.size()) bytes_.resize(offset + n, '\0');
    std::memcpy(bytes_.data() + offset, buf, n);
    return true;
  }
  uint64_t Size() override { return bytes_.size(); }
  bool Sync() override { return true; }

 private:
  std::string bytes_;
};

}  // namespace

std::string ReadErrorText(const std::string& file) {
  return "Error reading index file: " + file + " [SeekAndRead]";
}

std::string WriteErrorText(const std::string& file) {
  return "Error writing index file: " + file + " [SeekAndWrite]";
}

// O_CLOEXEC is always added; the mode only matters when the caller's flags create the file. On
// failure the errno is left in error for ErrnoToCode.
std::unique_ptr<IndexStorage> OpenFileStorage(const std::string& path, int flags, int& error) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  return std::make_unique<FileStorage>(fd);
}

std::unique_ptr<IndexStorage> NewTempStorage(const std::string& dir) {
  // The XXXXXX suffix is replaced in place by mkstemp, which is why the name is built in a
  // writable string.
  std::string name = (dir.empty() ? std::string(".") : dir) + "/.mdxsortXXXXXX";
  int fd = ::mkstemp(name.data());
  if (fd < 0) return nullptr;
  ::unlink(name.c_str());  // the runs vanish with the descriptor, even after a crash
  return std::make_unique<FileStorage>(fd);
}

std::unique_ptr<IndexStorage> NewSiblingStorage(const std::string& path, std::string& temp_name,
                                                int& error) {
  const std::filesystem::path p(path);
  temp_name = (p.parent_path().empty() ? std::string(".") : p.parent_path().string()) + "/." +
              p.filename().string() + ".XXXXXX";
  // mkstemp creates the file exclusively: a planted name or symlink is never followed.
  int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    temp_name.clear();
    return nullptr;
  }
  ::fchmod(fd, 0644);
  return std::make_unique<FileStorage>(fd);
}

// Deletes leftovers of NewSiblingStorage: for "data/cust.mdx" the prefix is ".cust.mdx." and only
// names of exactly that prefix plus six characters match. symlink_status keeps symlinks and other
// non-regular entries from being removed, and every error is ignored.
void RemoveStaleSiblings(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string prefix = "." + p.filename().string() + ".";
  std::error_code ec;
  const std::filesystem::path dir = p.parent_path().empty() ? "." : p.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code ignored;
    if (entry.symlink_status(ignored).type() == std::filesystem::file_type::regular)
      std::filesystem::remove(entry.path(), ignored);
  }
}

// fsync on the folder makes a rename or newly created entry in it durable, not only the file's
// bytes.
bool SyncFolderOf(const std::string& path) {
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool ok = ::fsync(dir) == 0;
  ::close(dir);
  return ok;
}

uint64_t FreeSpace(const std::string& dir) {
  struct statvfs st {};
  // An unknown amount of space is reported as the largest value, so a space check passes rather
  // than blocking the build. Space is the blocks available to unprivileged users times the
  // fragment size.
  if (::statvfs(dir.c_str(), &st) != 0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

// A bare file name has no parent, so "cust.mdx" gives "." while "/a/b.mdx" gives "/a".
std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Maps errno values to the engine's codes, several errno values sharing one code; any other errno
// passes through unchanged as the code.
int ErrnoToCode(int error) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
      return 5;
    case EROFS:
      return 19;
    case EBUSY:
      return 32;
    default:
      return error;
  }
}

}  // namespace mdx

using namespace mdx;

std::unique_ptr<IndexStorage> NewMemoryStorage(std::string bytes) {
  return std::make_unique<MemoryStorage>(std::move(bytes));
}

// A 4-byte record or child number plus the key rounded up to a multiple of 4: key length 10 gives
// 4 + 12 = 16.
int MdxItemLength(int key_length) {
  return 4 + (key_length + 3) / 4 * 4;
}
int MdxMaxKeys(int key_length) {
  return kItemArea / MdxItemLength(key_length);
}

// ---------------------------------------------------------------------------------------------
// Opening

MdxFile::MdxFile(std::unique_ptr<IndexStorage> storage, std::string name,
                 const MdxOpenOptions& options)
    : storage_(std::move(storage)),
      name_(std::move(name)),
      options_(options),
      cache_(std::make_unique<MdxNodeTable>()) {}

// Close() may throw, and an exception must not leave a destructor, so engine errors and allocation
// failure are recorded instead.
MdxFile::~MdxFile() {
  try {
    Close();
  } catch (const EngineException& e) {
    RecordError(e.code(), e.detail());
  } catch (const std::bad_alloc&) {
    RecordError(217, WriteErrorText(name_));
  }
}

std::unique_ptr<MdxFile> MdxFile::Open(const std::string& path, const MdxOpenOptions& options) {
  int error = 0;
  // A read-only open uses O_RDONLY, so a later write attempt is stopped by CheckWritable before
  // reaching the descriptor.
  auto storage = OpenFileStorage(path, options.read_only ? O_RDONLY : O_RDWR, error);
  if (!storage) throw EngineException(ErrnoToCode(error), "SetIndexTo(" + path + ")");
  return Open(std::move(storage), path, options);
}

std::unique_ptr<MdxFile> MdxFile::Open(std::unique_ptr<IndexStorage> storage,
                                       std::string display_name, const MdxOpenOptions& options) {
  std::unique_ptr<MdxFile> file(new MdxFile(std::move(storage), std::move(display_name), options));
  file->ReadHeaders();
  // open_ is set only after every check passed; when ReadHeaders throws, the destructor's Close()
  // returns at once and nothing is written into the rejected file.
  file->open_ = true;
  return file;
}

void MdxFile::ReadHeaders() {
  // Built once and thrown at each consistency failure below, so all layout problems give the same
  // code and text.
  const EngineException bad_header(222, "Invalid dBASE key expression or corrupted index file");
  disk_size_ = storage_->Size();
  header_.assign(kHeaderBytes, 0);
  if (disk_size_ < kHeaderBytes || !storage_->ReadAt(0, header_.data(), kHeaderBytes)) {
    ThrowReadError();
  }
  // The version byte is checked before the other fields so a foreign version gets its own code
  // rather than the generic header error.
  if (header_[0] != kVersion) throw EngineException(223, "SetIndexTo(" + name_ + ")");
  // The fixed layout fields must match what this code reads and writes, and the tag count may not
  // exceed the 47 tags the table holds.
  if (Get16(&header_[20]) != 2 || Get16(&header_[22]) != kMdxNodeSize ||
      header_[25] != kTagTableEntries || header_[26] != kTagEntryBytes ||
      header_[kTagsInUseOffset] > kMdxMaxTags) {
    throw bad_header;
  }
  // New nodes go after everything in the file, whatever the header says: a stale next-free
  // value must never make a new node overwrite an existing one.
  uint64_t blocks = (disk_size_ + kMdxBlockSize - 1) / kMdxBlockSize;
  if (blocks > std::numeric_limits<uint32_t>::max() - 4) throw bad_header;
  next_free_ = std::max<uint32_t>(static_cast<uint32_t>(blocks), kFirstFreeBlock);

  int count = header_[kTagsInUseOffset];
  tags_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TagState& t = tags_[i];
    // Entries start at i + 1 because entry 0 of the tag table is not a tag.
    const uint8_t* entry = &header_[kTagTableOffset + (i + 1) * kTagEntryBytes];
    t.number = i;
    t.header_block = Get32(entry);
    size_t name_len = 0;
    while (name_len < 11 && entry[4 + name_len] != 0) ++name_len;
    t.info.def.name.assign(reinterpret_cast<const char*>(entry + 4), name_len);
    // A header block below the first free block would lie inside the file header or tag table.
    if (name_len == 0 || name_len > 10 || t.header_block < kFirstFreeBlock) throw bad_header;
    // The bounds check comes first so a truncated file reports the read error rather than reading
    // a partial tag header.
    if (BlockOffset(t.header_block) + kMdxNodeSize > disk_size_) ThrowReadError();
    t.header.assign(kMdxNodeSize, 0);
    if (!storage_->ReadAt(BlockOffset(t.header_block), t.header.data(), kMdxNodeSize)) {
      ThrowReadError();
    }
    const uint8_t* h = t.header.data();
    TagDef& def = t.info.def;
    def.key_type = static_cast<char>(h[kKeyTypeOffset]);
    def.key_length = Get16(h + kKeyLengthOffset);
    def.descending = (h[kKeyFormatOffset] & kFormatDescending) != 0;
    // Either the format flag or the separate byte marks the tag unique.
    def.unique = (h[kKeyFormatOffset] & kFormatUnique) != 0 || h[kUniqueOffset] != 0;
    auto expr = [&](int offset) {
      const char* p = reinterpret_cast<const char*>(h + offset);
      // strnlen bounds the scan, so an expression without a terminating zero still yields at most
      // kMdxMaxExprLength characters.
      return std::string(p, strnlen(p, kMdxMaxExprLength));
    };
    def.key_expr = expr(kKeyExprOffset);
    if (h[kHasForOffset] != 0) def.for_expr = expr(kForExprOffset);
    t.info.for_matched = h[kForMatchedOffset] != 0;
    bool length_ok = def.key_type == 'C'   ? def.key_length >= 1 && def.key_length <= 100
                     : def.key_type == 'D' ? def.key_length == kDateKeyLength
                                           : def.key_length == kNumericKeyLength;
    if (!IsKeyType(def.key_type) || !length_ok) throw bad_header;
    t.info.item_length = Get16(h + kItemLengthOffset);
    t.info.max_keys = Get16(h + kMaxKeysOffset);
    // The stored item length must equal the one derived from the key length, and max_keys must fit
    // the node, because GetNode bounds every node's count by max_keys.
    if (t.info.item_length != MdxItemLength(def.key_length) || t.info.max_keys < 1 ||
        t.info.max_keys > MdxMaxKeys(def.key_length)) {
      throw bad_header;
    }
    t.info.format = KeyFormat{def.key_type, def.key_length, def.descending};
    // The root block is the first 4 bytes of the tag header.
    t.root = Get32(h);
  }
  // Roots are read once every tag is known, so that a root on a tag header is caught.
  for (TagState& t : tags_) GetNode(t, t.root);
}

std::string MdxFile::TableName() const {
  const char* p = reinterpret_cast<const char*>(&header_[kTableNameOffset]);
  return std::string(p, strnlen(p, kTableNameBytes));
}

std::vector<TagDef> MdxFile::TagDefs() const {
  std::vector<TagDef> defs;
  for (const TagState& t : tags_) defs.push_back(t.info.def);
  return defs;
}

// Matches by prefix: "cu" becomes "CU" and finds the first tag in table order whose name begins
// with it, for example "CUSTNO". The comparison is exact, so it relies on stored names being upper
// case.
int MdxFile::FindTag(std::string_view name) const {
  std::string wanted(name.substr(0, 10));
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Checked after cutting, since an empty prefix would match the first tag.
  if (wanted.empty()) return -1;
  for (const TagState& t : tags_) {
    if (t.info.def.name.compare(0, wanted.size(), wanted) == 0) return t.number;
  }
  return -1;
}

void MdxFile::CheckOpen() const {
  if (!open_) throw EngineException(221, name_ + " [IndexClosed]");
}

void MdxFile::CheckWritable() const {
  CheckOpen();
  if (options_.read_only) throw EngineException(5, WriteErrorText(name_));
}

// ---------------------------------------------------------------------------------------------
// Errors

void MdxFile::ThrowCorrupt(const TagState& t) const {
  throw EngineException(
      222, "Index file corrupted. " + name_ + " [tag: " + t.info.def.name + "] [AppendNewKey]");
}

void MdxFile::ThrowReadError() const {
  throw EngineException(100, ReadErrorText(name_));
}

void MdxFile::ThrowWriteError() const {
  throw EngineException(101, WriteErrorText(name_));
}

// ---------------------------------------------------------------------------------------------
// Node cache

bool MdxFile::IsTagHeaderBlock(uint32_t block) const {
  // A node overlapping any tag header (1024 bytes from its block) is a damaged pointer.
  for (const TagState& t : tags_) {
    // A node at block b covers b and b + 1, and a tag header at h covers h and h + 1; they overlap
    // when b + 1 >= h and b <= h + 1. With h = 10, blocks 9, 10 and 11 are rejected while 8 and 12
    // pass.
    if (block + 1 >= t.header_block && block <= t.header_block + 1) return true;
  }
  return false;
}

MdxNode* MdxFile::GetNode(const TagState& t, uint32_t block) {
  if (block == 0) {
    throw EngineException(222, "Invalid Node Number (0) in DBF Area " +
                                   std::to_string(options_.area) + ", Order " +
                                   std::to_string(t.number + 1) + " [GetNode]");
  }
  MdxNode* node = cache_->Find(block);
  if (!node) {
    // Location checks run only when a node is loaded; a cached node already passed them.
    if (block < kFirstFreeBlock || IsTagHeaderBlock(block)) ThrowCorrupt(t);
    if (BlockOffset(block) + kMdxNodeSize > disk_size_) ThrowReadError();
    auto fresh = std::make_unique<MdxNode>();
    fresh->block = block;
    if (!storage_->ReadAt(BlockOffset(block), fresh->data, kMdxNodeSize)) ThrowReadError();
    node = cache_->Put(std::move(fresh));
  }
  // The clock stamp orders nodes for TrimCache's eviction.
  node->last_use = ++use_clock_;
  // The count is checked on every fetch, cached or not, so the tree code never reads items beyond
  // max_keys in a node.
  if (NodeCount(node->data) > static_cast<uint32_t>(t.info.max_keys)) ThrowCorrupt(t);
  return node;
}

// Nodes are only ever appended: with next_free_ at 10 the node takes blocks 10-11 and next_free_
// becomes 12. The node is dirty so WriteBack writes it, and header_dirty_ makes the new next-free
// value reach the file header.
MdxNode* MdxFile::NewNode() {
  if (next_free_ > std::numeric_limits<uint32_t>::max() - 4) ThrowWriteError();
  auto fresh = std::make_unique<MdxNode>();
  std::memset(fresh->data, 0, kMdxNodeSize);
  fresh->block = next_free_;
  fresh->dirty = true;
  next_free_ += kMdxNodeSize / kMdxBlockSize;
  header_dirty_ = true;
  fresh->last_use = ++use_clock_;
  return cache_->Put(std::move(fresh));
}

void MdxFile::WriteBack(bool sync) {
  std::vector<MdxNode*> dirty;  // in block order
  cache_->ForEach([&](MdxNode& node) {
    if (node.dirty) dirty.push_back(&node);
  });
  // Nodes on consecutive blocks go out in one write.
  std::vector<uint8_t> run;
  // Consecutive dirty nodes form one write of at most 1 MiB: blocks 10, 12, 14 and 20 give one
  // 3072-byte write at offset 5120, then one 1024-byte write at offset 10240.
  for (size_t i = 0; i < dirty.size();) {
    size_t j = i;
    run.clear();
    do {
      run.insert(run.end(), dirty[j]->data, dirty[j]->data + kMdxNodeSize);
      ++j;
    } while (j < dirty.size() && run.size() < (size_t{1} << 20) &&
             dirty[j]->block == dirty[j - 1]->block + kMdxNodeSize / kMdxBlockSize);
    uint64_t offset = BlockOffset(dirty[i]->block);
    if (!storage_->WriteAt(offset, run.data(), run.size())) ThrowWriteError();
    unsynced_ = true;
    // disk_size_ grows with each write so that GetNode's end-of-file check accepts the nodes just
    // written.
    disk_size_ = std::max(disk_size_, offset + run.size());
    // Dirty flags are cleared only after their write succeeded; on a throw the rest stay dirty for
    // a later attempt.
    for (size_t k = i; k < j; ++k) dirty[k]->dirty = false;
    i = j;
  }
  // Tag headers are written after the nodes and the file header last, so the stored next-free
  // value and roots never point ahead of nodes already written.
  for (TagState& t : tags_) {
    if (!t.header_dirty) continue;
    if (!storage_->WriteAt(BlockOffset(t.header_block), t.header.data(), kMdxNodeSize)) {
      ThrowWriteError();
    }
    unsynced_ = true;
    t.header_dirty = false;
  }
  if (header_dirty_) {
    Put32(&header_[kNextFreeOffset], next_free_);
    Date today = Today();
    // The update date is stored as three bytes: year minus 1900, month and day.
    header_[kUpdateDateOffset] = static_cast<uint8_t>(today.year - 1900);
    header_[kUpdateDateOffset + 1] = static_cast<uint8_t>(today.month);
    header_[kUpdateDateOffset + 2] = static_cast<uint8_t>(today.day);
    if (!storage_->WriteAt(0, header_.data(), kMdxBlockSize)) ThrowWriteError();
    unsynced_ = true;
    header_dirty_ = false;
  }
  // unsynced_ carries over from WriteBack(false) calls, so a later Flush() still forces those
  // earlier writes to disk.
  if (sync && unsynced_) {
    if (!storage_->Sync()) ThrowWriteError();
    unsynced_ = false;
  }
}

void MdxFile::TrimCache() {
  // The limit counts nodes, never fewer than 64. Writing back first is required, since the erase
  // below would otherwise drop unwritten changes.
  size_t limit = std::max<size_t>(options_.cache_limit / sizeof(MdxNode), 64);
  if (cache_->size() <= limit) return;
  WriteBack(false);
  // Keep the more recently used half: roots and upper branches stay, old leaves go.
  std::vector<uint64_t> uses;
  uses.reserve(cache_->size());
  cache_->ForEach([&](MdxNode& node) { uses.push_back(node.last_use); });
  auto middle = uses.begin() + static_cast<ptrdiff_t>(uses.size() / 2);
  // Every stamp is a distinct clock value, so with 100 nodes the 50 whose stamp is below the
  // median are erased and 50 stay.
  std::nth_element(uses.begin(), middle, uses.end());
  uint64_t cut = *middle;
  std::vector<uint32_t> old;
  cache_->ForEach([&](MdxNode& node) {
    if (node.last_use < cut) old.push_back(node.block);
  });
  for (uint32_t block : old) cache_->Erase(block);
}

void MdxFile::Flush() {
  CheckOpen();
  // A read-only file has nothing to write, so Flush is a no-op there instead of an error.
  if (options_.read_only) return;
  WriteBack(true);
}

void MdxFile::Close() {
  if (!open_) return;
  // open_ is cleared first so a second Close(), or the destructor after a failed Close(), returns
  // at once.
  open_ = false;
  // The guard runs even when WriteBack throws, dropping the cache and releasing the storage (for a
  // file, closing its descriptor); unwritten nodes are lost in that case.
  struct Release {
    MdxFile* f;
    ~Release() {
      f->cache_->Clear();
      f->storage_.reset();
    }
  } release{this};
  if (!options_.read_only) WriteBack(false);
}

// ---------------------------------------------------------------------------------------------
// Search keys

std::string MdxSearchKey(const TagInfo& tag, std::string_view text, bool exact) {
  text = text.substr(0, kMaxCharKeyLength);
  switch (tag.def.key_type) {
    case 'N':
    case 'F':
      return NumericKeyFromText(text);
    case 'D': {
      // Surrounding blanks are trimmed; exactly eight digits are read as YYYYMMDD, anything else,
      // including an all-blank text that becomes empty, goes to ParseDate.
      size_t b = text.find_first_not_of(' ');
      size_t e = text.find_last_not_of(' ');
      std::string_view trimmed = b == std::string_view::npos ? "" : text.substr(b, e - b + 1);
      bool dtos = trimmed.size() == 8 && std::all_of(trimmed.begin(), trimmed.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
      Date d = dtos ? ParseDtos(trimmed) : ParseDate(trimmed);
      return DateKey(ToDayNumber(d));
    }
    default: {
      // With key length 10 and text "SMI", Find gets the 3-byte prefix "SMI" that Seek compares
      // over 3 bytes, while FindExact gets "SMI" padded to 10 bytes.
      std::string_view cut = text.substr(0, static_cast<size_t>(tag.def.key_length));
      return exact ? CharKey(cut, tag.def.key_length) : std::string(cut);
    }
  }
}

// For character keys the comparison covers the search key's length capped at the key length, so an
// empty search key matches any item. Other types need both keys at full length and compare through
// the tag's key format.
bool MdxKeyMatches(const TagInfo& tag, std::string_view item_key, std::string_view search_key) {
  const KeyFormat& f = tag.format;
  if (f.type == 'C') {
    size_t len = std::min(search_key.size(), static_cast<size_t>(f.length));
    return item_key.size() >= len && std::memcmp(item_key.data(), search_key.data(), len) == 0;
  }
  if (item_key.size() < static_cast<size_t>(f.length) ||
      search_key.size() < static_cast<size_t>(f.length)) {
    return false;
  }
  return CompareKeys(f, reinterpret_cast<const uint8_t*>(item_key.data()),
                     reinterpret_cast<const uint8_t*>(search_key.data())) == 0;
}

}  // namespace tz
