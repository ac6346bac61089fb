// Building index files: the bytes of the layout, sorting and unique tags, spilled runs, tag
// definition checks, disk space and write failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "mdx_test_util.h"
#include "storage/dates.h"
#include "storage/mdx_file.h"
#include "test_util.h"

namespace {

using mdxtest::BuildInMemory;
using mdxtest::CatchEngine;
using mdxtest::CharTag;
using mdxtest::Item;
using mdxtest::Le16;
using mdxtest::Le32;
using mdxtest::TypedTag;
using mdxtest::WalkBackward;
using mdxtest::WalkForward;

// Memory storage whose writes fail once `budget` bytes have been written.
class FailingStorage : public tz::IndexStorage {
 public:
  // The budget is one byte count shared by every write made through this storage, so a build fails
  // at whichever write first asks for more than is left.
  explicit FailingStorage(size_t budget) : inner_(tz::NewMemoryStorage()), budget_(budget) {}
  bool ReadAt(uint64_t o, void* b, size_t n) override { return inner_->ReadAt(o, b, n); }
  bool WriteAt(uint64_t o, const void* b, size_t n) override {
    // A write bigger than the remaining budget fails whole: nothing reaches the inner storage and
    // the budget is left as it was. With a budget of 0, the very first write fails.
    if (n > budget_) return false;
    budget_ -= n;
    return inner_->WriteAt(o, b, n);
  }
  uint64_t Size() override { return inner_->Size(); }
  // Sync always reports success, so the only failures these tests see come from WriteAt.
  bool Sync() override { return true; }

 private:
  std::unique_ptr<tz::IndexStorage> inner_;
  size_t budget_;
};

// i%7 picks the surname and i%13 the suffix, so i=20 gives "EVANS7". The pair repeats every 91
// values, which makes many duplicate keys.
std::string Name(int i) {
  static const char* names[] = {"SMITH", "JONES", "BROWN", "TAYLOR", "WILSON", "DAVIES", "EVANS"};
  return names[i % 7] + std::to_string(i % 13);
}

TEST(MdxLayout, HeaderTagTableAndTagHeaders) {
  bwtest::TempDir dir;
  std::string path = dir.File("show.mdx");
  tz::TagDef name = CharTag("name", 30);
  name.for_expr = "section=\"Breed\"";
  tz::TagDef arm = TypedTag("Armband", 'N', true, true);
  tz::TagDef born = TypedTag("BORN", 'D');
  tz::TagDef code = CharTag("code", 3);
  tz::TagDef wide = CharTag("WIDE", 100);
  {
    // Table name longer than 15 bytes, five tags and a record count of 3. Add takes the tag's
    // index, the key and the record number: tag 0 and tag 1 get one key each, and the other three
    // stay empty.
    tz::MdxBuilder b(path, "ABC-00012-10-05-2002", {name, arm, born, code, wide}, 3);
    b.Add(0, "SMITH", 1);
    b.Add(1, tz::NumericKey(7, 0), 1);
    b.Finish();
  }
  std::string f = bwtest::ReadAll(path);
  ASSERT_GE(f.size(), 2048u);
  tz::Date today = tz::Today();
  EXPECT_EQ(f[0], 2);
  // Bytes 1 to 3 hold the build date as year minus 1900, month and day, compared against today.
  EXPECT_EQ(static_cast<uint8_t>(f[1]), today.year - 1900);
  EXPECT_EQ(f[2], today.month);
  EXPECT_EQ(f[3], today.day);
  EXPECT_EQ(std::string(f.data() + 4, 16), std::string("ABC-00012-10-05") + '\0')
      << "table name cut to 15 bytes and zero-terminated";
  EXPECT_EQ(Le16(f, 20), 2);
  EXPECT_EQ(Le16(f, 22), 1024);
  EXPECT_EQ(f[24], 1);
  EXPECT_EQ(f[25], 48);
  EXPECT_EQ(f[26], 32);
  EXPECT_EQ(f[28], 5);
  // The 32-bit field at 32 counts 512-byte blocks. Times 512 it equals the file length, so the
  // file ends exactly at the next free block.
  EXPECT_EQ(Le32(f, 32) * 512ull, f.size()) << "next free block";
  // Bytes 44 to 46 repeat the three date bytes at 1 to 3.
  EXPECT_EQ(std::string(f.data() + 44, 3), std::string(f.data() + 1, 3));

  // Item length is the key length rounded up to a multiple of 4, plus 4: 30 gives 36, 3 gives 8,
  // 100 gives 104. Every max_keys here is floor(1008 / item_length), for example 1008/36 = 28 and
  // 1008/104 = 9.
  struct Expect {
    const char* name;
    char type;
    int key_length, item_length, max_keys, format;
  } expect[] = {
      {"NAME", 'C', 30, 36, 28, 0x10},  {"ARMBAND", 'N', 12, 16, 63, 0x10 | 0x08 | 0x40},
      {"BORN", 'D', 8, 12, 84, 0x10},   {"CODE", 'C', 3, 8, 126, 0x10},
      {"WIDE", 'C', 100, 104, 9, 0x10},
  };
  std::set<uint32_t> header_blocks;
  for (int t = 0; t < 5; ++t) {
    SCOPED_TRACE(expect[t].name);
    // Tag table entries are 32 bytes from offset 512. Entry 0 is not a tag, so tag t sits at 512 +
    // 32*(t+1).
    size_t e = 512 + 32 * (t + 1);
    uint32_t hb = Le32(f, e);
    header_blocks.insert(hb);
    EXPECT_GE(hb, 4u);
    // Names are stored upper-cased: "name" becomes "NAME" and "Armband" becomes "ARMBAND".
    EXPECT_EQ(std::string(f.data() + e + 4), expect[t].name);
    EXPECT_EQ(f[e + 15], 0);
    EXPECT_EQ(f[e + 19], 2);
    EXPECT_EQ(f[e + 20], expect[t].type);
    // A block number times 512 is the byte offset of that block.
    size_t h = size_t{hb} * 512;
    uint32_t root = Le32(f, h);
    EXPECT_GT(root, 3u);
    // Blocks 0 to 3 come before any node, so a root must be above 3. It must also be below its own
    // tag's header block.
    EXPECT_LT(root, hb) << "nodes are written before their tag header";
    EXPECT_EQ(static_cast<uint8_t>(f[h + 8]), expect[t].format);
    EXPECT_EQ(f[h + 9], expect[t].type);
    EXPECT_EQ(Le16(f, h + 12), expect[t].key_length);
    EXPECT_EQ(Le16(f, h + 14), expect[t].max_keys);
    // The field at header offset 16 is 1 only for the date tag.
    EXPECT_EQ(Le16(f, h + 16), expect[t].type == 'D' ? 1 : 0);
    EXPECT_EQ(Le16(f, h + 18), expect[t].item_length);
    // Byte 23 mirrors whether bit 0x40 is set in the format byte, which here is true only for
    // ARMBAND.
    EXPECT_EQ(f[h + 23], expect[t].format & 0x40 ? 1 : 0);
  }
  // Five distinct header blocks: no two tags share one.
  EXPECT_EQ(header_blocks.size(), 5u);
  size_t name_header = size_t{Le32(f, 512 + 32)} * 512;
  // The tag's key expression is kept at offset 24 of its header. Its FOR expression is kept at
  // 762, and flags for it are at 245 and 246.
  EXPECT_EQ(std::string(f.data() + name_header + 24), "upper(name)");
  EXPECT_EQ(f[name_header + 245], 1) << "has a FOR expression";
  EXPECT_EQ(f[name_header + 246], 1) << "a record satisfied it";
  EXPECT_EQ(std::string(f.data() + name_header + 762), "section=\"Breed\"");
  size_t arm_header = size_t{Le32(f, 512 + 64)} * 512;
  // ARMBAND was given no FOR expression, so its flag byte is 0.
  EXPECT_EQ(f[arm_header + 245], 0);

  // The name tree: every entry reachable once from entry 0's link, in name order.
  std::vector<std::string> in_order;
  // Walks the tag table as a binary tree in order. Byte 16 is the left link, byte 17 the right
  // link and byte 18 the entry's own number; link 0 ends a branch. The depth cap of 10 stops a
  // looping link from recursing forever.
  std::function<void(int, int)> visit = [&](int entry, int depth) {
    if (entry == 0 || depth > 10) return;
    size_t e = 512 + 32 * entry;
    EXPECT_EQ(f[e + 18], entry);
    visit(static_cast<uint8_t>(f[e + 16]), depth + 1);
    in_order.push_back(f.data() + e + 4);
    visit(static_cast<uint8_t>(f[e + 17]), depth + 1);
  };
  visit(static_cast<uint8_t>(f[512 + 16]), 0);
  // An in-order walk yielding names in sorted order proves the links form a search tree by tag
  // name.
  EXPECT_EQ(in_order, (std::vector<std::string>{"ARMBAND", "BORN", "CODE", "NAME", "WIDE"}));
}

TEST(MdxLayout, NodesOfAMultiLevelTag) {
  bwtest::TempDir dir;
  std::string path = dir.File("t.mdx");
  // 5000 keys need 80 leaves (79 full ones plus 23 left over). 80 leaves need 2 branches, and
  // those need one root, so the tree has depth 2.
  const int n = 5000;  // 63 keys per leaf, 64 children per branch: three levels
  {
    tz::MdxBuilder b(path, "T", {CharTag("K", 10), CharTag("EMPTY", 10)}, n);
    // Keys "100001" to "105000" have a fixed width, so string order equals number order. Record i
    // holds key i.
    for (int i = 1; i <= n; ++i) b.Add(0, std::to_string(100000 + i), static_cast<uint32_t>(i));
    b.Finish();
  }
  std::string f = bwtest::ReadAll(path);
  mdxtest::RawTree tree(f, 0);
  EXPECT_EQ(tree.depth(), 2);
  ASSERT_EQ(tree.items().size(), static_cast<size_t>(n));
  // Character keys are padded with blanks to the tag's length of 10.
  EXPECT_EQ(tree.items().front(), (Item{"100001    ", 1}));
  // Leaves are filled to the maximum, in key order, written first.
  for (uint32_t block = 4; block < 4 + 2 * (n / 63); block += 2) {
    EXPECT_EQ(Le32(f, block * 512), 63u) << "leaf at block " << block;
  }
  // The 80th leaf, at block 162, holds 5000 − 79*63 = 23 keys.
  EXPECT_EQ(Le32(f, (4 + 2 * (n / 63)) * 512), static_cast<uint32_t>(n % 63)) << "last leaf";
  // The root is a branch: its number after the last item is its rightmost child.
  uint32_t root = mdxtest::RootBlock(f, 0);
  uint32_t count = Le32(f, root * 512);
  EXPECT_GT(count, 0u);
  // Items are 16 bytes each (key 10, rounded to 12, plus 4) after an 8-byte node start. The number
  // right after the last item must be a non-zero child block.
  EXPECT_NE(Le32(f, root * 512 + 8 + count * 16), 0u);
  // An empty tag is one empty root leaf.
  uint32_t empty_root = mdxtest::RootBlock(f, 1);
  // A count of 0 and nothing else: both blocks of the root are zero.
  EXPECT_EQ(f.substr(empty_root * 512, 1024), std::string(1024, '\0'));
  mdxtest::RawTree empty(f, 1);
  EXPECT_TRUE(empty.items().empty());
}

TEST(MdxBuild, SortsByKeyThenRecordNumberAndKeepsFirstOfUnique) {
  // Pairs arrive in any order; equal keys must come out by record number in both directions.
  std::vector<Item> pairs = {{"B", 9}, {"A", 7}, {"B", 2}, {"C", 1}, {"A", 3}, {"B", 5}, {"A", 4}};
  // The tags cover ascending, descending, unique, and unique descending, each fed the same seven
  // pairs.
  auto file = BuildInMemory({CharTag("ASC", 1), CharTag("DESC", 1, true),
                             CharTag("UNIQ", 1, false, true), CharTag("UNIQDESC", 1, true, true)},
                            {pairs, pairs, pairs, pairs});
  EXPECT_EQ(
      WalkForward(*file, 0),
      (std::vector<Item>{{"A", 3}, {"A", 4}, {"A", 7}, {"B", 2}, {"B", 5}, {"B", 9}, {"C", 1}}));
  // Descending reverses the key order but keeps record numbers ascending within an equal key: B
  // comes out as 2, 5, 9.
  EXPECT_EQ(
      WalkForward(*file, 1),
      (std::vector<Item>{{"C", 1}, {"B", 2}, {"B", 5}, {"B", 9}, {"A", 3}, {"A", 4}, {"A", 7}}));
  // Unique keeps, for each key, the pair with the lowest record number: A→3, B→2, C→1. This holds
  // in both directions.
  EXPECT_EQ(WalkForward(*file, 2), (std::vector<Item>{{"A", 3}, {"B", 2}, {"C", 1}}));
  EXPECT_EQ(WalkForward(*file, 3), (std::vector<Item>{{"C", 1}, {"B", 2}, {"A", 3}}));
}

TEST(MdxBuild, NumericAndDateTagsInValueOrder) {
  // Negatives, zero and small fractions are mixed in, so the tree must order keys by numeric
  // value. Each value is keyed with 2 decimals.
  std::vector<double> values = {5, -0.5, 0, 12.25, -12.25, 0.05, 100, -100, 0.5, -0.05};
  std::vector<Item> num;
  for (size_t i = 0; i < values.size(); ++i) {
    num.push_back({tz::NumericKey(values[i], 2), static_cast<uint32_t>(i + 1)});
  }
  // DateKey(0) is the empty date. The expected order puts it before 1999-12-31.
  std::vector<Item> dates = {{tz::DateKey(tz::ToDayNumber({2002, 10, 5})), 1},
                             {tz::DateKey(0), 2},
                             {tz::DateKey(tz::ToDayNumber({1999, 12, 31})), 3}};
  auto file = BuildInMemory({TypedTag("N", 'N'), TypedTag("ND", 'N', true), TypedTag("D", 'D')},
                            {num, num, dates});
  auto values_of = [&](int tag) {
    std::vector<double> out;
    for (const Item& i : WalkForward(*file, tag)) out.push_back(tz::NumericKeyValue(i.key));
    return out;
  };
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(values_of(0), sorted);
  std::reverse(sorted.begin(), sorted.end());
  EXPECT_EQ(values_of(1), sorted);
  std::vector<uint32_t> date_order;
  for (const Item& i : WalkForward(*file, 2)) date_order.push_back(i.recno);
  EXPECT_EQ(date_order, (std::vector<uint32_t>{2, 3, 1})) << "the empty date first";
}

// A small memory limit forces sorted runs into a spill file; the result must be the same file.
TEST(MdxBuild, SpilledRunsGiveTheSameFile) {
  // A fixed seed, so both builds are fed identical pairs.
  std::mt19937 rng(7);
  std::vector<tz::TagDef> defs = {CharTag("NAME", 20), TypedTag("NUM", 'N', true),
                                  CharTag("UNIQ", 4, false, true)};
  std::vector<std::vector<Item>> pairs(3);
  for (uint32_t r = 1; r <= 6000; ++r) {
    // 500 draws map onto at most 91 different names, so the NAME tag gets many equal keys that
    // must break ties by record number.
    pairs[0].push_back({tz::CharKey(Name(static_cast<int>(rng() % 500)), 20), r});
    pairs[1].push_back({tz::NumericKey(static_cast<double>(rng() % 2000) / 7.0 - 100, 3), r});
    pairs[2].push_back({tz::CharKey(std::to_string(rng() % 3000), 4), r});
  }
  auto build = [&](size_t limit, const std::string& temp_dir) {
    tz::MdxBuildOptions o;
    o.memory_limit = limit;
    o.temp_dir = temp_dir;
    tz::MdxBuilder b(tz::NewMemoryStorage(), "m.mdx", "M", defs, 6000, o);
    for (int t = 0; t < 3; ++t) {
      for (const Item& i : pairs[t]) b.Add(t, i.key, i.recno);
    }
    b.Finish();
    auto s = b.TakeStorage();
    std::string bytes(s->Size(), '\0');
    s->ReadAt(0, bytes.data(), bytes.size());
    return bytes;
  };
  bwtest::TempDir dir;
  // 64 MiB keeps every run in memory; 4096 bytes cannot, and forces runs out to a file in
  // temp_dir.
  std::string in_memory = build(size_t{64} << 20, dir.path());
  std::string spilled = build(4096, dir.path());
  EXPECT_TRUE(in_memory == spilled) << "spilled build differs from the in-memory build";
  // The spill files are removed once the build ends.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "spill file left behind";

  // The proof that the small limit spills (and the large one does not): an unusable spill
  // folder only fails the small one.
  std::string nowhere = dir.File("missing/folder");
  // Code 101 comes only from the small limit, because only it touches the spill folder. Code 0
  // from CatchEngine means nothing was thrown.
  EXPECT_EQ(CatchEngine([&] { build(4096, nowhere); }).code, 101);
  EXPECT_EQ(CatchEngine([&] { build(size_t{64} << 20, nowhere); }).code, 0);

  auto file = tz::MdxFile::Open(tz::NewMemoryStorage(spilled), "m.mdx");
  for (int t = 0; t < 3; ++t) {
    // Sorted orders by each tag's own format, so the descending NUM tag is expected in descending
    // order.
    std::vector<Item> expected = mdxtest::Sorted(pairs[t], file->Tag(t).format);
    if (t == 2) {
      auto same_key = [](const Item& a, const Item& b) { return a.key == b.key; };
      // After sorting by key and then record number, std::unique keeps the first pair of each key,
      // which is the one with the lowest record number.
      expected.erase(std::unique(expected.begin(), expected.end(), same_key), expected.end());
    }
    EXPECT_EQ(WalkForward(*file, t), expected) << "tag " << t;
  }
}

TEST(MdxBuild, TagDefinitionsAreChecked) {
  struct Case {
    const char* what;
    std::vector<tz::TagDef> defs;
    int code;
    const char* detail;  // empty: only the code is checked
  };
  tz::TagDef logical = TypedTag("L", 'L');
  tz::TagDef long_expr = CharTag("LONG", 10);
  // 221 characters is one more than the 220 accepted at the end of this test.
  long_expr.key_expr = std::string(221, 'x');
  tz::TagDef long_for = CharTag("LONGFOR", 10);
  long_for.for_expr = std::string(221, 'x');
  std::vector<tz::TagDef> too_many;
  // 48 tags are refused, while the 47 built below are accepted.
  for (int i = 0; i < 48; ++i) too_many.push_back(CharTag("T" + std::to_string(i), 5));
  std::vector<Case> cases = {
      {"key length 0", {CharTag("A", 0)}, 266, "Incorrect key length: Must be 1 to 100."},
      {"key length 101", {CharTag("A", 101)}, 266, "Incorrect key length: Must be 1 to 100."},
      {"logical key", {logical}, 254, "Wrong parser return type"},
      {"empty name", {CharTag("", 5)}, 220, ""},
      {"same name twice", {CharTag("name", 5), CharTag("NAME", 5)}, 220, ""},
      {"key expression of 221", {long_expr}, 220, ""},
      {"FOR expression of 221", {long_for}, 220, ""},
      {"48 tags", too_many, 220, ""},
  };
  for (const Case& c : cases) {
    tz::LastError e =
        CatchEngine([&] { tz::MdxBuilder b(tz::NewMemoryStorage(), "x", "X", c.defs, 0); });
    EXPECT_EQ(e.code, c.code) << c.what;
    if (*c.detail) {
      EXPECT_EQ(e.detail, c.detail) << c.what;
    }
  }
  // Forty-seven tags, the last at every limit: key length 100 and expressions of 220 characters
  // each.
  std::vector<tz::TagDef> most(too_many.begin(), too_many.begin() + 47);
  tz::TagDef longest = CharTag("LONGEST", 100);
  longest.key_expr = std::string(220, 'k');
  longest.for_expr = std::string(220, 'f');
  most.back() = longest;
  auto file = BuildInMemory(most, {});
  EXPECT_EQ(file->TagCount(), 47);
  EXPECT_EQ(file->Tag(46).def.key_expr, longest.key_expr);
  EXPECT_EQ(file->Tag(46).def.for_expr, longest.for_expr);
}

TEST(MdxBuild, TagNamesAreUpperCaseAndFoundByPrefix) {
  auto file = BuildInMemory({CharTag("emailsrt", 5), CharTag("Section", 5), CharTag("BREEDS", 5),
                             CharTag("breed2", 5), CharTag("REGNUM", 5)},
                            {});
  EXPECT_EQ(file->Tag(0).def.name, "EMAILSRT");
  EXPECT_EQ(file->Tag(1).def.name, "SECTION");
  // The search ignores case. "breed" matches both BREEDS and BREED2, and the lower index, 2, wins.
  EXPECT_EQ(file->FindTag("breed"), 2) << "the first tag whose name begins with it";
  EXPECT_EQ(file->FindTag("regnum"), 4);
  EXPECT_EQ(file->FindTag("sectionxxxxx"), -1) << "cut to 10 characters, still longer";
  EXPECT_EQ(file->FindTag("zip"), -1);
  // An empty name matches no tag, although every name begins with it.
  EXPECT_EQ(file->FindTag(""), -1);
}

TEST(MdxBuild, NotEnoughDiskSpaceStopsBeforeWriting) {
  bwtest::TempDir dir;
  std::string path = dir.File("big.mdx");
  bwtest::WriteAll(path, "old index");
  tz::MdxBuildOptions o;
  std::string asked;
  // Stands in for the free-space query. It records which folder was asked about and reports 40
  // KBytes.
  o.free_space = [&](const std::string& folder) {
    asked = folder;
    return uint64_t{40} * 1024;
  };
  tz::LastError e = CatchEngine([&] {
    tz::MdxBuilder b(path, "BIG", {CharTag("NAME", 40), TypedTag("N", 'N')}, 100000, o);
  });
  // 227 with a detail giving available and needed space in KBytes. The needed figure is captured
  // and checked below.
  EXPECT_EQ(e.code, 227);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      e.detail, m,
      std::regex(R"(Available disk space: 40 KBytes;needed: (\d+) KBytes \[MakeIndex\])")))
      << e.detail;
  // 100,000 keys of 40 and 12 bytes need thousands of nodes.
  EXPECT_GT(std::stoi(m[1]), 5000);
  // The free space asked about is that of the index's own folder.
  EXPECT_EQ(asked, dir.path());
  // The check comes before anything is written: the old index stays, no new file is begun.
  EXPECT_EQ(bwtest::ReadAll(path), "old index");
  // Only the old file is in the folder, so the failed builder created nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);

  // 1 TiB of free space lets the same build pass the check.
  o.free_space = [](const std::string&) { return uint64_t{1} << 40; };
  tz::MdxBuilder fine(path, "BIG", {CharTag("NAME", 40)}, 100000, o);
  fine.Finish();
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(MdxBuild, FailuresLeaveNoFileAndSayWhy) {
  // A write failing part way gives the write error.
  for (size_t budget : {size_t{0}, size_t{5000}, size_t{40000}}) {
    auto storage = std::make_unique<FailingStorage>(budget);
    tz::LastError e = CatchEngine([&] {
      tz::MdxBuilder b(std::move(storage), "fail.mdx", "F", {CharTag("K", 20)}, 2000);
      for (uint32_t r = 1; r <= 2000; ++r) b.Add(0, Name(static_cast<int>(r)), r);
      b.Finish();
    });
    EXPECT_EQ(e.code, 101) << budget;
    // The detail is the same wherever in the build the write fails.
    EXPECT_EQ(e.detail, "Error writing index file: fail.mdx [SeekAndWrite]");
  }
  // A builder given up before Finish removes its new file; the old index is untouched.
  bwtest::TempDir dir;
  std::string path = dir.File("kept.mdx");
  bwtest::WriteAll(path, "old index");
  {
    // Destroyed at the closing brace without Finish.
    tz::MdxBuilder b(path, "G", {CharTag("K", 5)}, 1);
    b.Add(0, "A", 1);
    // While building, the new index is a second file, and the old one is still in place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "the new index is written beside the old";
  }
  EXPECT_EQ(bwtest::ReadAll(path), "old index");
  // Destruction removed the unfinished file; only the old index is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  // Keys of the wrong size for numeric and date tags are refused.
  tz::MdxBuilder b(tz::NewMemoryStorage(), "k.mdx", "K", {TypedTag("N", 'N'), TypedTag("D", 'D')},
                   1);
  // "12" is the wrong size for a numeric key, and a numeric key is the wrong size for a date tag.
  // Record number 0 is refused even with a good key.
  EXPECT_EQ(CatchEngine([&] { b.Add(0, "12", 1); }).code, 220);
  EXPECT_EQ(CatchEngine([&] { b.Add(1, tz::NumericKey(1, 0), 1); }).code, 220);
  EXPECT_EQ(CatchEngine([&] { b.Add(0, tz::NumericKey(1, 0), 0); }).code, 220) << "record 0";
}

TEST(MdxBuild, ProducersPerTag) {
  bwtest::TempDir dir;
  std::string path = dir.File("p.mdx");
  std::vector<std::string> names = {"DOG", "CAT", "EMU", "ANT"};
  auto producer = [&names](bool numeric) {
    // Each producer fills key and recno and returns false once the four names are used up. Its
    // counter lives in the mutable lambda.
    return [&names, numeric, i = size_t{0}](std::string& key, uint32_t& recno) mutable {
      if (i == names.size()) return false;
      // The value is the name's length times 10, minus its position: DOG gives 30, CAT 29, EMU 28
      // and ANT 27.
      key = numeric ? tz::NumericKey(static_cast<double>(names[i].size() * 10 - i), 0) : names[i];
      recno = static_cast<uint32_t>(++i);
      return true;
    };
  };
  tz::BuildMdx(path, "P",
               {{CharTag("NAME", 3), producer(false)}, {TypedTag("N", 'N'), producer(true)}}, 4);
  auto file = tz::MdxFile::Open(path);
  // Character keys sort alphabetically, and each record number follows its name's position in the
  // list.
  EXPECT_EQ(WalkForward(*file, 0),
            (std::vector<Item>{{"ANT", 4}, {"CAT", 2}, {"DOG", 1}, {"EMU", 3}}));
  std::vector<uint32_t> by_number;
  for (const Item& i : WalkBackward(*file, 1)) by_number.push_back(i.recno);
  EXPECT_EQ(by_number, (std::vector<uint32_t>{4, 3, 2, 1}));
  // The table name given to BuildMdx is read back from the file.
  EXPECT_EQ(file->TableName(), "P");
}

}  // namespace
