// The B-tree of a tag: descending, stepping between leaves, inserting with node splits,
// removing, and the cursor.
//
// Items are ordered by key in the tag's direction, equal keys by record number. A branch item's
// key is not lower than any key below it and not higher than any key in the next child; it is
// usually the last key of its child, but a removal may leave it higher, so searches that end
// after a leaf's last item go on in the next leaf. Only the root may be an empty node.
#include <algorithm>
#include <cstring>

#include "storage/engine_error.h"
#include "storage/mdx_file.h"
#include "storage/mdx_internal.h"

namespace tz {

using namespace mdx;

namespace {

// Far deeper than any tree of 2^32 items (nodes hold at least 9 keys); deeper means a cycle.
constexpr size_t kMaxDepth = 48;

}  // namespace

bool MdxFile::IsLeaf(const TagState& t, const MdxNode* n) const {
  if (n->kind < 0) {
    uint32_t last = Get32(Item(n->data, t.info.item_length, static_cast<int>(NodeCount(n->data))));
    n->kind = last == 0 ? 1 : 0;
  }
  return n->kind == 1;
}

void MdxFile::CheckDepth(const TagState& t, const Path& path) const {
  if (path.size() > kMaxDepth) ThrowCorrupt(t);
}

int MdxFile::CompareItem(const TagState& t, const uint8_t* key_a, uint32_t recno_a,
                         const uint8_t* key_b, uint32_t recno_b) const {
  int c = CompareKeys(t.info.format, key_a, key_b);
  if (c != 0) return c;
  return recno_a < recno_b ? -1 : (recno_a > recno_b ? 1 : 0);
}

void MdxFile::DescendEdge(const TagState& t, uint32_t block, bool last, Path& path) {
  const int il = t.info.item_length;
  for (;;) {
    CheckDepth(t, path);
    MdxNode* n = GetNode(t, block);
    int count = static_cast<int>(NodeCount(n->data));
    if (IsLeaf(t, n)) {
      path.push_back({block, last ? count - 1 : 0});
      return;
    }
    int child = last ? count : 0;
    path.push_back({block, child});
    block = Get32(Item(n->data, il, child));
  }
}

bool MdxFile::StepLeaf(const TagState& t, Path& path, bool forward, size_t& visits) {
  const int il = t.info.item_length;
  // Only a damaged or foreign file has empty leaves below the root; never skip more of them
  // than the file has nodes.
  uint64_t empty_budget = next_free_ / 2 + 1;
  for (;;) {
    path.pop_back();
    while (!path.empty()) {
      PathStep& top = path.back();
      MdxNode* n = GetNode(t, top.block);
      ++visits;
      int count = static_cast<int>(NodeCount(n->data));
      if (forward ? top.index < count : top.index > 0) break;
      path.pop_back();
    }
    if (path.empty()) return false;
    PathStep& top = path.back();
    top.index += forward ? 1 : -1;
    MdxNode* n = GetNode(t, top.block);
    uint32_t child = Get32(Item(n->data, il, top.index));
    size_t before = path.size();
    DescendEdge(t, child, !forward, path);
    visits += path.size() - before;
    if (NodeCount(GetNode(t, path.back().block)->data) > 0) return true;
    if (empty_budget-- == 0) ThrowCorrupt(t);
  }
}

bool MdxFile::LowerBound(const TagState& t, const uint8_t* key, size_t compare_len, Path& path) {
  const int il = t.info.item_length;
  const KeyFormat& f = t.info.format;
  path.clear();
  uint32_t block = t.root;
  for (;;) {
    CheckDepth(t, path);
    MdxNode* n = GetNode(t, block);
    int count = static_cast<int>(NodeCount(n->data));
    int lo = 0, hi = count;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (CompareKeys(f, Item(n->data, il, mid) + 4, key, compare_len) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    path.push_back({block, lo});
    if (IsLeaf(t, n)) {
      if (lo < count) return true;
      size_t visits = 0;
      return StepLeaf(t, path, true, visits);
    }
    block = Get32(Item(n->data, il, lo));
  }
}

const uint8_t* MdxFile::LastItem(const TagState& t, uint32_t block, int depth, uint32_t& recno) {
  const int il = t.info.item_length;
  for (;; ++depth) {
    if (static_cast<size_t>(depth) > kMaxDepth) ThrowCorrupt(t);
    MdxNode* n = GetNode(t, block);
    int count = static_cast<int>(NodeCount(n->data));
    if (!IsLeaf(t, n)) {
      block = Get32(Item(n->data, il, count));
      continue;
    }
    if (count == 0) ThrowCorrupt(t);  // an empty leaf below the root
    const uint8_t* item = Item(n->data, il, count - 1);
    recno = Get32(item);
    return item + 4;
  }
}

bool MdxFile::PlaceAfterKey(const TagState& t, const uint8_t* key, uint32_t recno, Path& path) {
  const int il = t.info.item_length;
  const KeyFormat& f = t.info.format;
  path.clear();
  uint32_t block = t.root;
  for (;;) {
    CheckDepth(t, path);
    MdxNode* n = GetNode(t, block);
    int count = static_cast<int>(NodeCount(n->data));
    int lo = 0, hi = count;
    if (IsLeaf(t, n)) {
      while (lo < hi) {
        int mid = (lo + hi) / 2;
        const uint8_t* item = Item(n->data, il, mid);
        if (CompareItem(t, item + 4, Get32(item), key, recno) < 0) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      path.push_back({block, lo});
      return lo > 0;
    }
    // First separator above the key: everything after it is above the key as well.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (CompareKeys(f, Item(n->data, il, mid) + 4, key) <= 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    path.push_back({block, lo});
    block = Get32(Item(n->data, il, lo));
  }
}

bool MdxFile::LocateItem(const TagState& t, const uint8_t* key, uint32_t recno, Path& path) {
  const int il = t.info.item_length;
  const KeyFormat& f = t.info.format;
  path.clear();
  uint32_t block = t.root;
  for (;;) {
    CheckDepth(t, path);
    MdxNode* n = GetNode(t, block);
    int count = static_cast<int>(NodeCount(n->data));
    if (IsLeaf(t, n)) {
      int lo = 0, hi = count;
      while (lo < hi) {
        int mid = (lo + hi) / 2;
        const uint8_t* item = Item(n->data, il, mid);
        if (CompareItem(t, item + 4, Get32(item), key, recno) < 0) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      path.push_back({block, lo});
      if (lo >= count) return false;
      const uint8_t* item = Item(n->data, il, lo);
      return Get32(item) == recno && CompareKeys(f, item + 4, key) == 0;
    }
    // First separator not lower than the key.
    int lo = 0, hi = count;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (CompareKeys(f, Item(n->data, il, mid) + 4, key) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    int choice = lo;
    if (lo < count && CompareKeys(f, Item(n->data, il, lo) + 4, key) == 0) {
      // Equal keys may span the children lo..end; the record number decides which one, found
      // by the last item of each child (the common case, a new highest record number, is
      // settled by looking at the last candidate only).
      int end = lo;
      while (end < count && CompareKeys(f, Item(n->data, il, end) + 4, key) == 0) ++end;
      auto child_reaches = [&](int c) {
        uint32_t last_recno = 0;
        const uint8_t* last_key =
            LastItem(t, Get32(Item(n->data, il, c)), static_cast<int>(path.size()) + 1, last_recno);
        return CompareItem(t, last_key, last_recno, key, recno) >= 0;
      };
      if (!child_reaches(end - 1)) {
        choice = end;
      } else {
        int a = lo, b = end - 1;
        while (a < b) {
          int mid = (a + b) / 2;
          if (child_reaches(mid)) {
            b = mid;
          } else {
            a = mid + 1;
          }
        }
        choice = a;
      }
    }
    path.push_back({block, choice});
    block = Get32(Item(n->data, il, choice));
  }
}

std::string MdxFile::NormaliseKey(const TagState& t, std::string_view key) const {
  if (t.info.format.type == 'C') {
    if (key.size() == static_cast<size_t>(t.info.format.length)) return std::string(key);
    return CharKey(key, t.info.format.length);
  }
  if (key.size() != static_cast<size_t>(t.info.format.length)) {
    throw EngineException(220, "Key of " + std::to_string(key.size()) + " bytes for tag " +
                                   t.info.def.name + " of " + name_ + " [AppendNewKey]");
  }
  return std::string(key);
}

// ---------------------------------------------------------------------------------------------
// Changes

InsertResult MdxFile::Insert(int tag, std::string_view key, uint32_t recno) {
  CheckWritable();
  TrimCache();
  TagState& t = tags_.at(static_cast<size_t>(tag));
  const int il = t.info.item_length;
  const int max = t.info.max_keys;
  std::string k = NormaliseKey(t, key);
  const auto* kp = reinterpret_cast<const uint8_t*>(k.data());
  if (recno == 0) throw EngineException(220, "Record number 0 [AppendNewKey]");

  Path path;
  if (t.info.def.unique && LowerBound(t, kp, k.size(), path)) {
    const MdxNode* n = GetNode(t, path.back().block);
    if (CompareKeys(t.info.format, Item(n->data, il, path.back().index) + 4, kp) == 0) {
      return InsertResult::kDuplicateKey;
    }
  }
  // Most inserts carry the highest record number of their key (appends): the place after the
  // key's last item is right whenever that leaf holds an item before it. Otherwise the record
  // number must be placed among the key's items.
  bool placed = PlaceAfterKey(t, kp, recno, path);
  if (!placed && LocateItem(t, kp, recno, path)) return InsertResult::kAlreadyPresent;
  MdxNode* leaf = GetNode(t, path.back().block);
  const int at = path.back().index;
  const int count = static_cast<int>(NodeCount(leaf->data));
  if (placed && at < count) {
    const uint8_t* there = Item(leaf->data, il, at);
    if (Get32(there) == recno && CompareKeys(t.info.format, there + 4, kp) == 0) {
      return InsertResult::kAlreadyPresent;
    }
  }
  ++t.generation;
  header_dirty_ = true;  // the file's date of last update
  leaf->dirty = true;
  auto put_item = [&](uint8_t* item) {
    Put32(item, recno);
    std::memcpy(item + 4, kp, k.size());
    std::memset(item + 4 + k.size(), 0, static_cast<size_t>(il) - 4 - k.size());
  };
  if (count < max) {
    uint8_t* slot = Item(leaf->data, il, at);
    std::memmove(slot + il, slot, static_cast<size_t>(count - at) * il);
    put_item(slot);
    Put32(leaf->data, static_cast<uint32_t>(count + 1));
    Put32(Item(leaf->data, il, count + 1), 0);  // a leaf ends with a zero child number
    return InsertResult::kInserted;
  }

  // Full: the upper half moves to a new node at the end of the file.
  uint8_t scratch[2 * kMdxNodeSize] = {};
  std::memcpy(scratch, leaf->data, kMdxNodeSize);
  uint8_t* slot = Item(scratch, il, at);
  std::memmove(slot + il, slot, static_cast<size_t>(count - at) * il);
  put_item(slot);
  const int total = count + 1;
  const int right_count = total / 2;
  const int left_count = total - right_count;
  MdxNode* right = NewNode();
  std::memcpy(Item(right->data, il, 0), Item(scratch, il, left_count),
              static_cast<size_t>(right_count) * il);
  Put32(right->data, static_cast<uint32_t>(right_count));
  std::memset(leaf->data, 0, kMdxNodeSize);
  std::memcpy(Item(leaf->data, il, 0), Item(scratch, il, 0), static_cast<size_t>(left_count) * il);
  Put32(leaf->data, static_cast<uint32_t>(left_count));
  std::string separator(reinterpret_cast<const char*>(Item(leaf->data, il, left_count - 1) + 4),
                        k.size());
  InsertIntoParent(t, path, path.size() - 1, reinterpret_cast<const uint8_t*>(separator.data()),
                   leaf->block, right->block);
  return InsertResult::kInserted;
}

// The node at path[level] has split into `left` (its own block, lower half) and `right`;
// its parent gains the separator item.
void MdxFile::InsertIntoParent(TagState& t, Path& path, size_t level, const uint8_t* separator,
                               uint32_t left, uint32_t right) {
  const int il = t.info.item_length;
  const int max = t.info.max_keys;
  const size_t key_len = static_cast<size_t>(t.info.format.length);
  auto put_separator = [&](uint8_t* item) {
    Put32(item, left);
    std::memcpy(item + 4, separator, key_len);
    std::memset(item + 4 + key_len, 0, static_cast<size_t>(il) - 4 - key_len);
  };
  if (level == 0) {
    MdxNode* root = NewNode();
    Put32(root->data, 1);
    put_separator(Item(root->data, il, 0));
    Put32(Item(root->data, il, 1), right);
    t.root = root->block;
    Put32(t.header.data(), t.root);
    t.header_dirty = true;
    return;
  }
  const PathStep step = path[level - 1];
  MdxNode* parent = GetNode(t, step.block);
  const int count = static_cast<int>(NodeCount(parent->data));
  const int at = step.index;
  parent->dirty = true;
  // Items at..count (the last one only its child number) move up one place; the item at `at`
  // becomes (left, separator) and the next one points to `right`.
  auto insert = [&](uint8_t* node) {
    uint8_t* slot = Item(node, il, at);
    std::memmove(slot + il, slot, static_cast<size_t>(count - at) * il + 4);
    put_separator(slot);
    Put32(slot + il, right);
    Put32(node, static_cast<uint32_t>(count + 1));
  };
  if (count < max) {
    insert(parent->data);
    return;
  }
  uint8_t scratch[2 * kMdxNodeSize] = {};
  std::memcpy(scratch, parent->data, kMdxNodeSize);
  insert(scratch);
  // Keys 0..h-1 stay, key h goes up, keys h+1..total-1 move to the new node.
  const int total = count + 1;
  const int h = total / 2;
  MdxNode* sibling = NewNode();
  std::memcpy(Item(sibling->data, il, 0), Item(scratch, il, h + 1),
              static_cast<size_t>(total - h - 1) * il + 4);
  Put32(sibling->data, static_cast<uint32_t>(total - h - 1));
  std::memset(parent->data, 0, kMdxNodeSize);
  std::memcpy(Item(parent->data, il, 0), Item(scratch, il, 0), static_cast<size_t>(h) * il + 4);
  Put32(parent->data, static_cast<uint32_t>(h));
  std::string promoted(reinterpret_cast<const char*>(Item(scratch, il, h) + 4), key_len);
  InsertIntoParent(t, path, level - 1, reinterpret_cast<const uint8_t*>(promoted.data()),
                   parent->block, sibling->block);
}

bool MdxFile::Remove(int tag, std::string_view key, uint32_t recno) {
  CheckWritable();
  TrimCache();
  TagState& t = tags_.at(static_cast<size_t>(tag));
  const int il = t.info.item_length;
  std::string k = NormaliseKey(t, key);
  Path path;
  if (!LocateItem(t, reinterpret_cast<const uint8_t*>(k.data()), recno, path)) return false;
  ++t.generation;
  header_dirty_ = true;  // the file's date of last update
  MdxNode* leaf = GetNode(t, path.back().block);
  const int at = path.back().index;
  const int count = static_cast<int>(NodeCount(leaf->data));
  uint8_t* slot = Item(leaf->data, il, at);
  std::memmove(slot, slot + il, static_cast<size_t>(count - at - 1) * il);
  std::memset(Item(leaf->data, il, count - 1), 0, static_cast<size_t>(il));
  Put32(leaf->data, static_cast<uint32_t>(count - 1));
  leaf->dirty = true;
  if (count == 1 && path.size() > 1) RemoveChild(t, path, path.size() - 2);
  return true;
}

// Drops the child path[level].index from the branch path[level].block (the child has become
// empty). A branch left without children leaves its own parent; a root left with one child
// hands the root over to it.
void MdxFile::RemoveChild(TagState& t, Path& path, size_t level) {
  const int il = t.info.item_length;
  MdxNode* n = GetNode(t, path[level].block);
  const int count = static_cast<int>(NodeCount(n->data));
  const int at = path[level].index;
  n->dirty = true;
  if (count == 0) {
    if (level == 0) {
      std::memset(n->data, 0, kMdxNodeSize);  // the tag is empty: an empty root leaf
      n->kind = 1;
    } else {
      RemoveChild(t, path, level - 1);
    }
    return;
  }
  uint8_t* end = n->data + kMdxNodeSize;
  if (at < count) {
    uint8_t* slot = Item(n->data, il, at);
    std::memmove(slot, slot + il, static_cast<size_t>(count - at - 1) * il + 4);
  }
  // Item count-1 is now the last child number only; clear its key and everything after it.
  uint8_t* tail = Item(n->data, il, count - 1) + 4;
  std::memset(tail, 0, static_cast<size_t>(end - tail));
  Put32(n->data, static_cast<uint32_t>(count - 1));
  if (level == 0 && count == 1) {
    t.root = Get32(Item(n->data, il, 0));
    Put32(t.header.data(), t.root);
    t.header_dirty = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Cursor

MdxCursor::MdxCursor(MdxFile& file, int tag) : file_(&file), tag_(tag) {
  if (tag < 0 || tag >= file.TagCount()) {
    throw EngineException(220, "Tag number " + std::to_string(tag) + " of " + file.FileName());
  }
}

bool MdxCursor::Load() {
  const MdxFile::TagState& t = file_->tags_[tag_];
  const MdxNode* n = file_->GetNode(t, path_.back().block);
  const int index = path_.back().index;
  if (index < 0 || index >= static_cast<int>(NodeCount(n->data))) file_->ThrowCorrupt(t);
  const uint8_t* item = Item(n->data, t.info.item_length, index);
  recno_ = Get32(item);
  key_.assign(reinterpret_cast<const char*>(item + 4), static_cast<size_t>(t.info.format.length));
  generation_ = t.generation;
  state_ = State::kOnItem;
  return true;
}

void MdxCursor::CountSteps(size_t steps) {
  const MdxFile::TagState& t = file_->tags_[tag_];
  // A whole walk of a sound tree enters each node once per item in it at most.
  uint64_t bound = (uint64_t{file_->next_free_} / 2 + 1) * (uint64_t(t.info.max_keys) + 2) * 2;
  steps_ += steps;
  if (steps_ > bound) file_->ThrowCorrupt(t);
}

bool MdxCursor::First() {
  return Edge(false);
}
bool MdxCursor::Last() {
  return Edge(true);
}

bool MdxCursor::Edge(bool last) {
  file_->CheckOpen();
  file_->TrimCache();
  const MdxFile::TagState& t = file_->tags_[tag_];
  steps_ = 0;
  path_.clear();
  file_->DescendEdge(t, t.root, last, path_);
  if (NodeCount(file_->GetNode(t, path_.back().block)->data) == 0) {
    // An emptied edge leaf: step inwards to the nearest item.
    size_t visits = 0;
    if (!file_->StepLeaf(t, path_, !last, visits)) {
      state_ = last ? State::kBeforeFirst : State::kAfterLast;
      return false;
    }
    CountSteps(visits);
  }
  return Load();
}

bool MdxCursor::Next() {
  return Move(true);
}
bool MdxCursor::Prior() {
  return Move(false);
}

bool MdxCursor::Move(bool forward) {
  file_->CheckOpen();
  if (state_ == State::kBeforeFirst) return forward ? First() : false;
  if (state_ == State::kAfterLast) return forward ? false : Last();
  file_->TrimCache();
  const MdxFile::TagState& t = file_->tags_[tag_];
  if (generation_ != t.generation) {
    // The tag changed since the cursor last moved: find the item again. When it is gone the
    // cursor now stands on its successor, which is already the next item.
    std::string key = key_;
    uint64_t steps = steps_;
    bool found = SeekItem(key, recno_);
    steps_ = steps;
    if (!found) {
      if (forward) return Valid();
      if (state_ == State::kAfterLast) return Last();
    }
  }
  const std::string previous = key_;
  size_t visits = 1;
  const MdxNode* n = file_->GetNode(t, path_.back().block);
  const int count = static_cast<int>(NodeCount(n->data));
  int& index = path_.back().index;
  if (forward ? index + 1 < count : index > 0) {
    index += forward ? 1 : -1;
  } else if (!file_->StepLeaf(t, path_, forward, visits)) {
    path_.clear();
    state_ = forward ? State::kAfterLast : State::kBeforeFirst;
    return false;
  }
  CountSteps(visits);
  Load();
  int order = CompareKeys(t.info.format, reinterpret_cast<const uint8_t*>(previous.data()),
                          reinterpret_cast<const uint8_t*>(key_.data()));
  if (forward ? order > 0 : order < 0) file_->ThrowCorrupt(t);
  return true;
}

bool MdxCursor::Seek(std::string_view key) {
  file_->CheckOpen();
  file_->TrimCache();
  const MdxFile::TagState& t = file_->tags_[tag_];
  const size_t len = static_cast<size_t>(t.info.format.length);
  size_t compare_len = len;
  if (t.info.format.type == 'C') {
    compare_len = std::min(key.size(), len);
  } else if (key.size() != len) {
    throw EngineException(220, "Search key of " + std::to_string(key.size()) + " bytes for tag " +
                                   t.info.def.name + " of " + file_->FileName() + " [Find]");
  }
  std::string padded(key.substr(0, len));
  padded.resize(len, '\0');
  steps_ = 0;
  if (!file_->LowerBound(t, reinterpret_cast<const uint8_t*>(padded.data()), compare_len, path_)) {
    path_.clear();
    state_ = State::kAfterLast;
    return false;
  }
  return Load();
}

bool MdxCursor::SeekItem(std::string_view key, uint32_t recno) {
  file_->CheckOpen();
  file_->TrimCache();
  const MdxFile::TagState& t = file_->tags_[tag_];
  std::string k = file_->NormaliseKey(t, key);
  steps_ = 0;
  bool found = file_->LocateItem(t, reinterpret_cast<const uint8_t*>(k.data()), recno, path_);
  if (found) return Load();
  const MdxNode* n = file_->GetNode(t, path_.back().block);
  if (path_.back().index >= static_cast<int>(NodeCount(n->data))) {
    size_t visits = 0;
    if (!file_->StepLeaf(t, path_, true, visits)) {
      path_.clear();
      state_ = State::kAfterLast;
      return false;
    }
  }
  Load();
  return false;
}

}  // namespace tz
