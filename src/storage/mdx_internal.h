// Shared pieces of the .mdx engine's source files: byte layout, the cached node, file storage.
// Not for use outside tzndx*.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/mdx_file.h"

namespace tz {

struct MdxNode {
  uint32_t block = 0;
  bool dirty = false;
  mutable int8_t kind =
      -1;  // 1 leaf, 0 branch, -1 not yet looked at (spares a read of the node's end)
  uint64_t last_use = 0;
  alignas(8) uint8_t data[kMdxNodeSize];
};

// Cached nodes by block number: a two-level table, one array access per lookup, cheap for the
// dense block numbers of an index and bounded for a sparse or damaged one.
class MdxNodeTable {
 public:
  MdxNode* Find(uint32_t block) const {
    size_t page = block >> kPageBits;
    if (page >= pages_.size() || !pages_[page]) return nullptr;
    return (*pages_[page])[block & kPageMask].get();
  }
  MdxNode* Put(std::unique_ptr<MdxNode> node) {
    size_t page = node->block >> kPageBits;
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) pages_[page] = std::make_unique<Page>();
    auto& slot = (*pages_[page])[node->block & kPageMask];
    if (!slot) ++count_;
    slot = std::move(node);
    return slot.get();
  }
  void Erase(uint32_t block) {
    size_t page = block >> kPageBits;
    if (page >= pages_.size() || !pages_[page]) return;
    auto& slot = (*pages_[page])[block & kPageMask];
    if (slot) --count_;
    slot.reset();
  }
  // Calls f(MdxNode&) for every cached node in block order.
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& page : pages_) {
      if (!page) continue;
      for (const auto& node : *page) {
        if (node) f(*node);
      }
    }
  }
  size_t size() const { return count_; }
  void Clear() {
    pages_.clear();
    count_ = 0;
  }

 private:
  static constexpr int kPageBits = 12;
  static constexpr uint32_t kPageMask = (1u << kPageBits) - 1;
  using Page = std::array<std::unique_ptr<MdxNode>, size_t{1} << kPageBits>;
  std::vector<std::unique_ptr<Page>> pages_;
  size_t count_ = 0;
};

namespace mdx {

inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// File header and tag table.
constexpr size_t kHeaderBytes = 2048;  // blocks 0-3
constexpr uint32_t kFirstFreeBlock = 4;
constexpr int kVersion = 2;
constexpr int kTableNameOffset = 4;
constexpr int kTableNameBytes = 16;
constexpr int kTagsInUseOffset = 28;
constexpr int kNextFreeOffset = 32;
constexpr int kUpdateDateOffset = 44;
constexpr int kTagTableOffset = 512;
constexpr int kTagEntryBytes = 32;
constexpr int kTagTableEntries = 48;

// Tag header.
constexpr int kKeyFormatOffset = 8;
constexpr int kKeyTypeOffset = 9;
constexpr int kKeyLengthOffset = 12;
constexpr int kMaxKeysOffset = 14;
constexpr int kDateFlagOffset = 16;
constexpr int kItemLengthOffset = 18;
constexpr int kUniqueOffset = 23;
constexpr int kKeyExprOffset = 24;
constexpr int kHasForOffset = 245;
constexpr int kForMatchedOffset = 246;
constexpr int kForExprOffset = 762;
constexpr int kExprBytes = 221;
constexpr uint8_t kFormatBase = 0x10;
constexpr uint8_t kFormatDescending = 0x08;
constexpr uint8_t kFormatUnique = 0x40;

// Node.
constexpr int kItemsOffset = 8;
constexpr int kItemArea = kMdxNodeSize - kItemsOffset - 4;  // 1012: room for items + last child

inline uint32_t NodeCount(const uint8_t* node) {
  return Get32(node);
}
inline uint8_t* Item(uint8_t* node, int item_length, int i) {
  return node + kItemsOffset + static_cast<size_t>(i) * item_length;
}
inline const uint8_t* Item(const uint8_t* node, int item_length, int i) {
  return node + kItemsOffset + static_cast<size_t>(i) * item_length;
}

inline uint64_t BlockOffset(uint32_t block) {
  return uint64_t{block} * kMdxBlockSize;
}

std::string ReadErrorText(const std::string& file);
std::string WriteErrorText(const std::string& file);

// A file opened with open(2) flags; null with errno kept in `error` on failure.
std::unique_ptr<IndexStorage> OpenFileStorage(const std::string& path, int flags, int& error);
// A new file beside `path` (".NAME.XXXXXX", created exclusively); its name in `temp_name`.
std::unique_ptr<IndexStorage> NewSiblingStorage(const std::string& path, std::string& temp_name,
                                                int& error);
// Removes what killed runs left beside `path` (plain files ".NAME.XXXXXX"); only while the
// table is held exclusively, so that no other build of the file is under way.
void RemoveStaleSiblings(const std::string& path);
// Makes a rename in the folder of `path` durable.
bool SyncFolderOf(const std::string& path);
// An anonymous temporary file in `dir` (deleted when closed); null on failure.
std::unique_ptr<IndexStorage> NewTempStorage(const std::string& dir);
// Free bytes for an unprivileged user on the file system holding `dir` (max when unknown).
uint64_t FreeSpace(const std::string& dir);
// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);
// The engine code of an errno value: the DOS-style codes the messages use where one exists.
int ErrnoToCode(int error);

}  // namespace mdx
}  // namespace tz
