// Damaged index files give the engine's errors, never a crash, a wrong walk or an endless one.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mdx_test_util.h"
#include "storage/mdx_file.h"
#include "test_util.h"

namespace {

using mdxtest::CatchEngine;
using mdxtest::CharTag;
using mdxtest::Item;
using mdxtest::Le32;
using mdxtest::PutLe32;
using mdxtest::RootBlock;
using mdxtest::TagHeaderBlock;
using mdxtest::TypedTag;

constexpr int kRecords = 3000;  // tag NAME: 42 keys per leaf, three levels
// Bytes per NAME item: a 4-byte record or child number followed by the 20-byte key, the layout
// RawTree reads, so 4 + 20 = 24.
constexpr size_t kNameItem = 24;

// Five zero-padded digits make text order match numeric order, so NameKey(9) sorts before
// NameKey(10). CharKey then pads to the tag's 20 bytes, and NameKey(99999) sorts after every built
// key.
std::string NameKey(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "NAME%05d", i);
  return tz::CharKey(buf, 20);
}

class MdxCorrupt : public ::testing::Test {
 protected:
  // Every test gets a freshly built file, and good_ keeps its bytes so each damage case starts
  // from the same undamaged copy. Tag 0 is NAME and tag 1 is NUM, whose keys run from -699.5 (i =
  // 1) to 800 (i = 3000), crossing zero.
  void SetUp() override {
    path_ = dir_.File("show.mdx");
    tz::MdxBuilder b(path_, "SHOW", {CharTag("NAME", 20), TypedTag("NUM", 'N')}, kRecords);
    for (int i = 1; i <= kRecords; ++i) {
      b.Add(0, NameKey(i), static_cast<uint32_t>(i));
      b.Add(1, tz::NumericKey(i * 0.5 - 700, 1), static_cast<uint32_t>(i));
    }
    b.Finish();
    good_ = bwtest::ReadAll(path_);
  }

  // Opens the file as work area 3 and uses every tag: walks both ways, seeks, a change.
  tz::LastError Exercise() {
    // The first engine exception ends the run, and CatchEngine returns it as the error; the code
    // is 0 when the whole run finishes. Area 3 is the number that appears in the node-number
    // messages below.
    return CatchEngine([&] {
      tz::MdxOpenOptions o;
      o.area = 3;
      auto f = tz::MdxFile::Open(path_, o);
      for (int t = 0; t < f->TagCount(); ++t) {
        tz::MdxCursor c(*f, t);
        size_t forward = 0, backward = 0;
        for (bool ok = c.First(); ok; ok = c.Next()) ++forward;
        for (bool ok = c.Last(); ok; ok = c.Prior()) ++backward;
        EXPECT_EQ(forward, backward);
        // Both seek keys exist, since NUM holds 10 for i = 1420.
        c.Seek(t == 0 ? NameKey(1500) : tz::NumericKey(10, 1));
        // These keys lie beyond the built range, after every NAME key and below every NUM key.
        // Each insert therefore lands at an edge of its tree, and the remove takes it back out.
        std::string key = t == 0 ? NameKey(99999) : tz::NumericKey(-5000, 1);
        f->Insert(t, key, 1);
        f->Remove(t, key, 1);
      }
      f->Close();
    });
  }

  // Byte offsets of tag 0's root node and tag header, read from the undamaged bytes, with 512-byte
  // blocks.
  size_t NameRoot() const { return size_t{RootBlock(good_, 0)} * 512; }
  size_t NameHeader() const { return size_t{TagHeaderBlock(good_, 0)} * 512; }

  bwtest::TempDir dir_;
  std::string path_;
  std::string good_;
};

TEST_F(MdxCorrupt, DamagedFilesGiveTheirErrors) {
  const std::string corrupted = "Index file corrupted. " + path_ + " [tag: NAME] [AppendNewKey]";
  const std::string read_error = "Error reading index file: " + path_ + " [SeekAndRead]";
  const std::string bad_header = "Invalid dBASE key expression or corrupted index file";
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    int code;
    std::string detail;
  };
  // These are computed once from good_. The lambdas capture them by reference, so every copy is
  // damaged at the same offsets.
  const size_t root = NameRoot(), header = NameHeader();
  // The first 4 bytes of the root's first item, which hold its first child's block number.
  const uint32_t first_child = Le32(good_, root + 8);
  // Offsets follow RawTree's reading. Header +9 is the key type, +12 the key length, +14 the keys
  // per node and +18 the item length. 512 + 32 is tag 0's entry in the tag table.
  std::vector<Case> cases = {
      {"empty file", [](std::string& f) { f.clear(); }, 100, read_error},
      {"cut inside the header", [](std::string& f) { f.resize(1000); }, 100, read_error},
      {"cut inside the nodes", [](std::string& f) { f.resize(f.size() / 2); }, 100, read_error},
      {"version 3", [](std::string& f) { f[0] = 3; }, 223, "SetIndexTo(" + path_ + ")"},
      {"60 tags in use", [](std::string& f) { f[28] = 60; }, 222, bad_header},
      {"512-byte nodes",
       [](std::string& f) {
         // Bytes 22-23 read little-endian as 0 + 2 * 256 = 512.
         f[22] = 0;
         f[23] = 2;
       },
       222, bad_header},
      {"tag header beyond the end", [](std::string& f) { PutLe32(f, 512 + 32, 0x00FFFFFF); }, 100,
       read_error},
      {"tag header in the tag table", [](std::string& f) { PutLe32(f, 512 + 32, 1); }, 222,
       bad_header},
      {"key length 0", [&](std::string& f) { f[header + 12] = 0; }, 222, bad_header},
      {"key length 101", [&](std::string& f) { f[header + 12] = 101; }, 222, bad_header},
      {"item length not the key's", [&](std::string& f) { f[header + 18] = 20; }, 222, bad_header},
      {"more keys per node than fit", [&](std::string& f) { f[header + 14] = 43; }, 222,
       bad_header},
      {"logical key type", [&](std::string& f) { f[header + 9] = 'L'; }, 222, bad_header},
      {"root 0 in the second tag",
       [&](std::string& f) { PutLe32(f, size_t{TagHeaderBlock(f, 1)} * 512, 0); }, 222,
       "Invalid Node Number (0) in DBF Area 3, Order 2 [GetNode]"},
      {"root beyond the end", [&](std::string& f) { PutLe32(f, header, 0x00FFFF00); }, 100,
       read_error},
      {"root on a tag header", [&](std::string& f) { PutLe32(f, header, TagHeaderBlock(f, 1)); },
       222, corrupted},
      {"root count above the node's room", [&](std::string& f) { PutLe32(f, root, 43); }, 222,
       corrupted},
      {"leaf count above the node's room", [](std::string& f) { PutLe32(f, 4 * 512, 1000000); },
       222, corrupted},
      {"child number 0", [&](std::string& f) { PutLe32(f, root + 8, 0); }, 222,
       "Invalid Node Number (0) in DBF Area 3, Order 1 [GetNode]"},
      {"child beyond the end", [&](std::string& f) { PutLe32(f, root + 8, 0x00FFFF00); }, 100,
       read_error},
      {"child in the header area", [&](std::string& f) { PutLe32(f, root + 8, 2); }, 222,
       corrupted},
      {"child pointing back to the root",
       [&](std::string& f) { PutLe32(f, root + 8, RootBlock(f, 0)); }, 222, corrupted},
      {"every child the same subtree",
       [&](std::string& f) { PutLe32(f, root + 8 + kNameItem, first_child); }, 222, corrupted},
      {"keys out of order in a leaf",
       [](std::string& f) {
         // Swaps items 0 and 41 of the node at block 4, its first and last of 42 items, so the
         // lowest key moves to the end.
         std::string a = f.substr(4 * 512 + 8, kNameItem);
         f.replace(4 * 512 + 8, kNameItem, f.substr(4 * 512 + 8 + 41 * kNameItem, kNameItem));
         f.replace(4 * 512 + 8 + 41 * kNameItem, kNameItem, a);
       },
       222, corrupted},
      {"leaf read as a branch of record numbers",
       [](std::string& f) { PutLe32(f, 4 * 512 + 8 + 42 * kNameItem, 7); }, 222, corrupted},
  };
  // Each case rewrites the file from good_, so no damage carries into the next case. The detail is
  // printed alongside a wrong code to show which check raised it.
  for (const Case& c : cases) {
    std::string damaged = good_;
    c.damage(damaged);
    bwtest::WriteAll(path_, damaged);
    tz::LastError e = Exercise();
    EXPECT_EQ(e.code, c.code) << c.what << ": " << e.detail;
    EXPECT_EQ(e.detail, c.detail) << c.what;
  }
  // Restoring good_ shows that the errors above came from the damage, not from Exercise itself.
  bwtest::WriteAll(path_, good_);
  EXPECT_EQ(Exercise().code, 0) << "the undamaged file is used without error";
  // With no file at all, Open fails with code 2 and the same SetIndexTo detail as the version
  // case.
  std::remove(path_.c_str());
  tz::LastError missing = Exercise();
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.detail, "SetIndexTo(" + path_ + ")");
}

// A stale next-free block in the header must not make new nodes overwrite existing ones.
TEST_F(MdxCorrupt, StaleNextFreeBlockOverwritesNothing) {
  // Offset 32 holds the next-free block, which RawTree expects to equal the file end. The value 4
  // points at existing nodes, 0 into the header, and 0xFFFFFFF0 far past the end.
  for (uint32_t stale : {4u, 0u, 0xFFFFFFF0u}) {
    std::string damaged = good_;
    PutLe32(damaged, 32, stale);
    bwtest::WriteAll(path_, damaged);
    {
      auto f = tz::MdxFile::Open(path_);
      for (int i = kRecords + 1; i <= kRecords + 500; ++i) {
        ASSERT_EQ(f->Insert(0, NameKey(i), static_cast<uint32_t>(i)), tz::InsertResult::kInserted);
      }
      f->Flush();
    }
    std::string after = bwtest::ReadAll(path_);
    EXPECT_GE(after.size(), good_.size() + 20 * 1024) << "new nodes went to the end";
    // RawTree rechecks the raw bytes: every node lies below the next-free block, leaves sit at one
    // depth, and keys are in order.
    mdxtest::RawTree name(after, 0), num(after, 1);
    ASSERT_EQ(name.items().size(), static_cast<size_t>(kRecords + 500)) << stale;
    for (int i = 1; i <= kRecords + 500; ++i) {
      // Zero padding makes NAME order equal record order, so item i - 1 must be record i, for
      // records 1 through 3500.
      ASSERT_EQ(name.items()[i - 1], (Item{NameKey(i), static_cast<uint32_t>(i)}));
    }
    EXPECT_EQ(num.items().size(), static_cast<size_t>(kRecords)) << "the other tag is untouched";
  }
}

// Memory storage whose writes start failing on request.
class BreakableStorage : public tz::IndexStorage {
 public:
  // broken points at a flag owned by the test, which must outlive this storage. Setting it makes
  // later writes and Sync fail while reads keep working.
  explicit BreakableStorage(std::string bytes, bool* broken)
      : inner_(tz::NewMemoryStorage(std::move(bytes))), broken_(broken) {}
  bool ReadAt(uint64_t o, void* b, size_t n) override { return inner_->ReadAt(o, b, n); }
  bool WriteAt(uint64_t o, const void* b, size_t n) override {
    // While broken, the inner write is never attempted, so the memory bytes stay unchanged.
    return !*broken_ && inner_->WriteAt(o, b, n);
  }
  uint64_t Size() override { return inner_->Size(); }
  bool Sync() override { return !*broken_; }

 private:
  std::unique_ptr<tz::IndexStorage> inner_;
  bool* broken_;
};

TEST_F(MdxCorrupt, WriteFailuresAreReported) {
  bool broken = false;
  // No file is on disk, so the name given here is what the error detail shows.
  auto f = tz::MdxFile::Open(std::make_unique<BreakableStorage>(good_, &broken), "disk.mdx");
  for (int i = kRecords + 1; i <= kRecords + 200; ++i)
    f->Insert(0, NameKey(i), static_cast<uint32_t>(i));
  broken = true;
  tz::LastError e = CatchEngine([&] { f->Flush(); });
  EXPECT_EQ(e.code, 101);
  EXPECT_EQ(e.detail, "Error writing index file: disk.mdx [SeekAndWrite]");
  // Closing (here through the destructor) records the failure instead of losing it.
  tz::ClearLastError();
  f.reset();
  EXPECT_EQ(tz::GetLastError().code, 101);
}

}  // namespace
