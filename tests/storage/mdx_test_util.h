// Helpers of the .mdx engine tests: building small index files, walking tags, and an
// independent reader that checks a file's tree structure from its raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "storage/engine_error.h"
#include "storage/mdx_file.h"
#include "storage/mdx_key.h"

namespace mdxtest {

struct Item {
  std::string key;
  uint32_t recno = 0;
  friend bool operator==(const Item&, const Item&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Item& i) {
  os << "(";
  for (unsigned char c : i.key) {
    if (c >= 0x20 && c < 0x7F) {
      os << c;
    } else {
      static const char* hex = "0123456789abcdef";
      os << "\\x" << hex[c >> 4] << hex[c & 15];
    }
  }
  return os << ", " << i.recno << ")";
}

inline tz::TagDef CharTag(std::string name, int length, bool descending = false,
                          bool unique = false) {
  tz::TagDef d;
  d.name = std::move(name);
  d.key_expr = "upper(" + d.name + ")";
  d.key_type = 'C';
  d.key_length = length;
  d.descending = descending;
  d.unique = unique;
  return d;
}

inline tz::TagDef TypedTag(std::string name, char type, bool descending = false,
                           bool unique = false) {
  tz::TagDef d;
  d.name = std::move(name);
  d.key_expr = d.name;
  d.key_type = type;
  d.descending = descending;
  d.unique = unique;
  return d;
}

// Builds into memory and opens the result. pairs[i] are tag i's (key, record number) pairs.
inline std::unique_ptr<tz::MdxFile> BuildInMemory(const std::vector<tz::TagDef>& defs,
                                                  const std::vector<std::vector<Item>>& pairs,
                                                  tz::MdxBuildOptions options = {},
                                                  tz::MdxOpenOptions open_options = {}) {
  tz::MdxBuilder b(tz::NewMemoryStorage(), "mem.mdx", "MEM", defs, 0, std::move(options));
  for (size_t t = 0; t < pairs.size(); ++t) {
    for (const Item& i : pairs[t]) b.Add(static_cast<int>(t), i.key, i.recno);
  }
  b.Finish();
  return tz::MdxFile::Open(b.TakeStorage(), "mem.mdx", open_options);
}

inline std::vector<Item> WalkForward(tz::MdxFile& f, int tag) {
  std::vector<Item> out;
  tz::MdxCursor c(f, tag);
  for (bool ok = c.First(); ok; ok = c.Next()) out.push_back({c.Key(), c.RecNo()});
  return out;
}

inline std::vector<Item> WalkBackward(tz::MdxFile& f, int tag) {
  std::vector<Item> out;
  tz::MdxCursor c(f, tag);
  for (bool ok = c.Last(); ok; ok = c.Prior()) out.push_back({c.Key(), c.RecNo()});
  std::reverse(out.begin(), out.end());
  return out;
}

// Items in the order a tag must hold them: key in the tag's direction, then record number.
struct ItemOrder {
  tz::KeyFormat format;
  bool operator()(const Item& a, const Item& b) const {
    int c = tz::CompareKeys(format, reinterpret_cast<const uint8_t*>(a.key.data()),
                            reinterpret_cast<const uint8_t*>(b.key.data()));
    if (c != 0) return c < 0;
    return a.recno < b.recno;
  }
};

inline std::vector<Item> Sorted(std::vector<Item> items, const tz::KeyFormat& f) {
  std::sort(items.begin(), items.end(), ItemOrder{f});
  return items;
}

inline uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
inline uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
inline void PutLe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Where tag `tag`'s header and root are in raw file bytes.
inline uint32_t TagHeaderBlock(const std::string& file, int tag) {
  return Le32(file, 512 + 32 * (tag + 1));
}
inline uint32_t RootBlock(const std::string& file, int tag) {
  return Le32(file, TagHeaderBlock(file, tag) * 512);
}

// Reads one tag's tree straight from the file bytes, without the engine, and checks what the
// format and the engine promise: counts within the node capacity, zero bytes 4-7, a zero number
// after a leaf's last item, every node inside the file and below the next-free block, all
// leaves at one depth, branch keys bounding their children, items in tag order. Returns the
// items in order; failures are reported through gtest.
class RawTree {
 public:
  RawTree(const std::string& file, int tag) : file_(file) {
    uint32_t hb = TagHeaderBlock(file, tag);
    size_t h = size_t{hb} * 512;
    format_.type = file[h + 9];
    format_.length = Le16(file, h + 12);
    format_.descending = (static_cast<uint8_t>(file[h + 8]) & 0x08) != 0;
    max_keys_ = Le16(file, h + 14);
    item_length_ = Le16(file, h + 18);
    next_free_ = Le32(file, 32);
    EXPECT_EQ(next_free_ * 512ull, file.size()) << "next free block is the end of the file";
    Visit(Le32(file, h), 0);
    for (size_t i = 1; i < items_.size(); ++i) {
      EXPECT_FALSE(ItemOrder{format_}(items_[i], items_[i - 1]))
          << "items out of order at " << i << ": " << items_[i - 1] << " then " << items_[i];
    }
  }
  const std::vector<Item>& items() const { return items_; }
  int depth() const { return leaf_depth_; }
  size_t nodes() const { return nodes_; }

 private:
  // Returns the last key below the node (empty for an empty node).
  std::string Visit(uint32_t block, int depth) {
    ++nodes_;
    EXPECT_LT(depth, 40);
    if (depth >= 40 || block < 4 || block >= next_free_ ||
        size_t{block} * 512 + 1024 > file_.size()) {
      ADD_FAILURE() << "node block " << block << " outside the file";
      return {};
    }
    const size_t at = size_t{block} * 512;
    uint32_t count = Le32(file_, at);
    EXPECT_EQ(Le32(file_, at + 4), 0u) << "bytes 4-7 of node " << block;
    EXPECT_LE(count, static_cast<uint32_t>(max_keys_)) << "node " << block;
    count = std::min<uint32_t>(count, max_keys_);
    auto item = [&](uint32_t i) { return at + 8 + size_t{i} * item_length_; };
    uint32_t last_child = Le32(file_, item(count));
    if (last_child == 0) {
      if (leaf_depth_ < 0) leaf_depth_ = depth;
      EXPECT_EQ(leaf_depth_, depth) << "leaf " << block << " at another depth";
      for (uint32_t i = 0; i < count; ++i) {
        items_.push_back({file_.substr(item(i) + 4, format_.length), Le32(file_, item(i))});
      }
      return count ? file_.substr(item(count - 1) + 4, format_.length) : std::string();
    }
    std::string last, previous_separator;
    for (uint32_t i = 0; i <= count; ++i) {
      uint32_t child = Le32(file_, item(i));
      size_t first_item = items_.size();
      last = Visit(child, depth + 1);
      if (items_.size() == first_item) ADD_FAILURE() << "empty node " << child << " below root";
      std::string separator = i < count ? file_.substr(item(i) + 4, format_.length) : "";
      // A separator is not lower than the keys below its child and not higher than the keys
      // of the next child.
      for (size_t k = first_item; k < items_.size(); ++k) {
        if (i < count) {
          EXPECT_LE(Cmp(items_[k].key, separator), 0) << "node " << block;
        }
        if (i > 0) {
          EXPECT_GE(Cmp(items_[k].key, previous_separator), 0) << "node " << block;
        }
      }
      previous_separator = separator;
    }
    return last;
  }
  int Cmp(const std::string& a, const std::string& b) const {
    return tz::CompareKeys(format_, reinterpret_cast<const uint8_t*>(a.data()),
                           reinterpret_cast<const uint8_t*>(b.data()));
  }

  const std::string& file_;
  tz::KeyFormat format_;
  int max_keys_ = 0, item_length_ = 0;
  uint32_t next_free_ = 0;
  int leaf_depth_ = -1;
  size_t nodes_ = 0;
  std::vector<Item> items_;
};

// Runs `f` and returns the engine error it raised (code 0 when none).
template <typename F>
tz::LastError CatchEngine(F&& f) {
  try {
    f();
  } catch (const tz::EngineException& e) {
    return {e.code(), e.detail()};
  }
  return {};
}

}  // namespace mdxtest
