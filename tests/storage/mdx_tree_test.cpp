// Tags as B-trees: cursor movement, Find-style seeks, inserts with node splits and removals
// checked against a model, cursors across changes, durability through Flush.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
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
using mdxtest::TypedTag;
using mdxtest::WalkBackward;
using mdxtest::WalkForward;

// Pads or cuts every key to the tag's fixed length with CharKey, so test data written as short
// words compares equal to the keys the tag stores; the vector is taken by value and the changed
// copy is returned.
std::vector<Item> Padded(std::vector<Item> items, int length) {
  for (Item& i : items) i.key = tz::CharKey(i.key, length);
  return items;
}

TEST(MdxCursor, EndsAndEmptyTags) {
  // Tag 0 gets its three items out of key order, yet the first item reached must be "A", so the
  // built tag orders them itself; tag 1 is built with no items at all.
  auto file =
      BuildInMemory({CharTag("K", 1), CharTag("EMPTY", 4)}, {{{"B", 2}, {"A", 1}, {"C", 3}}, {}});
  tz::MdxCursor c(*file, 0);
  EXPECT_TRUE(c.BeforeFirst());
  EXPECT_TRUE(c.Next()) << "Next from before the first item goes to the first";
  EXPECT_EQ(c.Key(), "A");
  EXPECT_FALSE(c.Prior());
  EXPECT_TRUE(c.BeforeFirst());
  EXPECT_FALSE(c.Prior());
  EXPECT_TRUE(c.Last());
  EXPECT_EQ(c.RecNo(), 3u);
  // Next fails at the last item, and Prior from there still reaches that last item.
  EXPECT_FALSE(c.Next());
  EXPECT_TRUE(c.AfterLast());
  EXPECT_FALSE(c.Next());
  EXPECT_TRUE(c.Prior()) << "Prior from after the last item goes to the last";
  EXPECT_EQ(c.Key(), "C");

  tz::MdxCursor e(*file, 1);
  // On an empty tag every positioning call fails, including a seek for the empty key, which on a
  // non-empty tag lands on the first item.
  EXPECT_FALSE(e.First());
  EXPECT_FALSE(e.Last());
  EXPECT_FALSE(e.Seek(""));
  EXPECT_FALSE(e.SeekItem("A", 1));
  // Only tags 0 and 1 exist, so a cursor on tag 2 raises engine error 220.
  EXPECT_EQ(CatchEngine([&] { tz::MdxCursor bad(*file, 2); }).code, 220);
}

// Find (partial) and FindExact as the table object does them: search key, seek, match.
TEST(MdxCursor, FindAndFindExact) {
  // Ten characters per key; ascending tag 0 reads BROWN 1, JONES 5, SMI 4, SMITH 2, SMITHERS 3,
  // ZED 6, and the descending tag 1 reads the same list backwards.
  std::vector<Item> names = Padded(
      {{"BROWN", 1}, {"SMITH", 2}, {"SMITHERS", 3}, {"SMI", 4}, {"JONES", 5}, {"ZED", 6}}, 10);
  // Numbers sort as -3 (record 2), 0 (3), 12.5 (1), 100 (4) in tag 2 and the other way round in
  // tag 3.
  std::vector<Item> numbers = {{tz::NumericKey(12.5, 2), 1},
                               {tz::NumericKey(-3, 2), 2},
                               {tz::NumericKey(0, 2), 3},
                               {tz::NumericKey(100, 2), 4}};
  // Record 3 holds DateKey(0); the case with empty text at tag 4 lands on it.
  std::vector<Item> dates = {{tz::DateKey(tz::ToDayNumber({2002, 10, 5})), 1},
                             {tz::DateKey(tz::ToDayNumber({1999, 1, 2})), 2},
                             {tz::DateKey(0), 3}};
  auto file = BuildInMemory({CharTag("NAME", 10), CharTag("NAMED", 10, true), TypedTag("N", 'N'),
                             TypedTag("ND", 'N', true), TypedTag("D", 'D')},
                            {names, names, numbers, numbers, dates});
  // Each row encodes both outcomes with 0 as "none". Example: exact "SMITHE" pads to "SMITHE    ",
  // the seek passes SMITH and stops on SMITHERS (record 3) without a match, giving found 0 and
  // stands 3; partial "SMITHERSXYZ" is cut to ten characters and lands on ZED.
  struct Case {
    int tag;
    const char* text;
    bool exact;
    uint32_t found;   // record found; 0 when not found
    uint32_t stands;  // record the cursor stands on afterwards; 0 after the last item
  } cases[] = {
      {0, "SMI", false, 4, 4},        {0, "SMIT", false, 2, 2},
      {0, "SMI", true, 4, 4},         {0, "SMITHE", true, 0, 3},
      {0, "A", false, 0, 1},          {0, "ZZ", false, 0, 0},
      {0, "", false, 1, 1},           {0, "SMITHERSXYZ", false, 0, 6},
      {1, "SMI", false, 3, 3},        {1, "SMITH", false, 3, 3},
      {1, "SMITH", true, 2, 2},       {1, "B", false, 1, 1},
      {1, "A", false, 0, 0},          {1, "Z", false, 6, 6},
      {2, "12.5", false, 1, 1},       {2, "12.50", true, 1, 1},
      {2, "12", false, 0, 1},         {2, "-3", false, 2, 2},
      {2, "0", false, 3, 3},          {2, "1000", false, 0, 0},
      {3, "12.5", false, 1, 1},       {3, "50", false, 0, 1},
      {3, "-4", false, 0, 0},         {4, "20021005", false, 1, 1},
      {4, "10/05/2002", false, 1, 1}, {4, "", false, 3, 3},
      {4, "20000101", false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " \"" + c.text + "\"" + (c.exact ? " exact" : ""));
    // In the descending tags partial "SMI" lands on SMITHERS, the first item in that order that
    // starts with it, while exact "SMITH" passes SMITHERS and finds record 2; "50" at tag 3 stops
    // on 12.5 without a match.
    const tz::TagInfo& tag = file->Tag(c.tag);
    // The search key depends on the tag's type and on exactness: exact character keys are padded
    // to the key length, partial ones are not, and numbers and dates are converted from text, a
    // date given as "20021005" or "10/05/2002" giving the same key.
    std::string key = tz::MdxSearchKey(tag, c.text, c.exact);
    tz::MdxCursor cursor(*file, c.tag);
    bool positioned = cursor.Seek(key);
    // A seek only positions; a hit also needs the key there to match, which for a partial
    // character key is a prefix ("SMIT" matches SMITH) but for a number is the whole value ("12"
    // lands on 12.5 and does not match).
    bool found = positioned && tz::MdxKeyMatches(tag, cursor.Key(), key);
    EXPECT_EQ(found ? cursor.RecNo() : 0u, c.found);
    EXPECT_EQ(positioned ? cursor.RecNo() : 0u, c.stands);
  }
  EXPECT_EQ(tz::MdxSearchKey(file->Tag(0), "SMI", true), "SMI       ");
  // Text longer than the key is cut to the key length, 120 characters to 10.
  EXPECT_EQ(tz::MdxSearchKey(file->Tag(0), std::string(120, 'x'), false), std::string(10, 'x'));
}

// Random inserts and removals against a model of the tag, for key kinds that split often (long
// keys, 9 per node), pile up duplicates, or compare as numbers and dates; one case keeps only a
// few nodes in memory so that written-back and re-read nodes are exercised.
struct ModelCase {
  // Shown as the instance name in test output.
  const char* name;
  // Definition of the single tag the case builds.
  tz::TagDef def;
  // Passed as MdxOpenOptions::cache_limit; every case uses 64 << 20 (67,108,864) except
  // SmallCache, which uses 1.
  size_t cache_limit;
  int initial;  // pairs built before the changes start
};

// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << c.name;
}

class MdxModel : public ::testing::TestWithParam<ModelCase> {
 protected:
  // Draws a key of the tag's type, already formatted for the tag, from a small pool so that keys
  // repeat and duplicate keys and already present pairs turn up.
  std::string RandomKey(std::mt19937& rng) {
    const tz::TagDef& d = GetParam().def;
    switch (d.key_type) {
      case 'N': {
        static const double pool[] = {0, -0.5, 0.5, 0.05, -0.05, 1, -1, 12.25, -12.25, 1e6, -1e6};
        // Half the numbers come from these eleven edge values, picked by rng() % 11; the rest are
        // hundredths from -1000.00 to 1000.00, as rng() % 200001 gives 0..200000, less 100000,
        // divided by 100.
        if (rng() % 2) return tz::NumericKey(pool[rng() % 11], 2);
        return tz::NumericKey((static_cast<double>(rng() % 200001) - 100000) / 100.0, 2);
      }
      case 'D':
        // One date in ten is DateKey(0); the others fall in the 400 day numbers from 2450000.
        return tz::DateKey(rng() % 10 == 0 ? 0 : 2450000 + static_cast<long>(rng() % 400));
      default: {
        // The two adjacent literals join into one element, so the array has seven words and rng()
        // % 7 reaches each.
        static const char* words[] = {"AB",
                                      "ABC",
                                      "B",
                                      "SMITH",
                                      "\x8e"
                                      "LAND",
                                      "Z",
                                      "ZZ"};
        std::string w = words[rng() % 7];
        // Keys longer than 3 get a number 0..39 appended; a 3-character tag keeps the bare words,
        // so it has at most seven distinct keys and piles up duplicates.
        if (d.key_length > 3) w += std::to_string(rng() % 40);
        return tz::CharKey(w, d.key_length);
      }
    }
  }
};

TEST_P(MdxModel, ChangesMatchTheModel) {
  const ModelCase& mc = GetParam();
  bwtest::TempDir dir;
  std::string path = dir.File("model.mdx");
  // A fixed seed makes every run draw the same keys and operations, so a failing op number can be
  // reproduced.
  std::mt19937 rng(1234);
  tz::KeyFormat format;
  // The order needs the tag's key format, known only once the builder has made the tag, so this
  // set is replaced inside the build scope.
  std::set<Item, mdxtest::ItemOrder> model(mdxtest::ItemOrder{});
  {
    tz::MdxBuilder b(path, "MODEL", {mc.def}, static_cast<uint32_t>(mc.initial));
    // The format copies the built tag's type, length and direction; the model's order and the
    // seeks in check both compare through it.
    format = tz::KeyFormat{b.Tag(0).key_type, b.Tag(0).key_length, b.Tag(0).descending};
    model = std::set<Item, mdxtest::ItemOrder>(mdxtest::ItemOrder{format});
    std::set<std::string, std::less<>> keys;
    for (int r = 1; r <= mc.initial; ++r) {
      std::string key = RandomKey(rng);
      b.Add(0, key, static_cast<uint32_t>(r));
      // In a unique tag the model keeps only the first record added with a key, which is what the
      // built tag is expected to hold.
      if (!mc.def.unique || keys.insert(key).second) model.insert({key, static_cast<uint32_t>(r)});
    }
    // Finish writes the file, and the scope ends the builder before the file is opened for
    // changes.
    b.Finish();
  }
  tz::MdxOpenOptions options;
  options.cache_limit = mc.cache_limit;
  auto file = tz::MdxFile::Open(path, options);
  // Linear scan over the model; a unique tag refuses any second record with a key it holds,
  // whatever its record number.
  auto has_key = [&](const std::string& key) {
    for (const Item& i : model) {
      if (i.key == key) return true;
    }
    return false;
  };
  // Compares the open file with the model: both walk directions, then 300 random seeks against the
  // first model item that CompareKeys does not put below the sought key.
  auto check = [&](const char* when) {
    std::vector<Item> expected(model.begin(), model.end());
    ASSERT_EQ(WalkForward(*file, 0), expected) << when;
    ASSERT_EQ(WalkBackward(*file, 0), expected) << when;
    // Seeks land on the first item whose key is not lower, also where removals have left a
    // branch key above the last key of its child.
    tz::MdxCursor c(*file, 0);
    for (int i = 0; i < 300; ++i) {
      std::string key = RandomKey(rng);
      auto it = std::find_if(expected.begin(), expected.end(), [&](const Item& item) {
        return tz::CompareKeys(format, reinterpret_cast<const uint8_t*>(item.key.data()),
                               reinterpret_cast<const uint8_t*>(key.data())) >= 0;
      });
      bool positioned = c.Seek(key);
      ASSERT_EQ(positioned, it != expected.end()) << when;
      if (positioned) {
        ASSERT_EQ((Item{c.Key(), c.RecNo()}), *it) << when;
      }
    }
  };

  // Three rounds of 1500 operations; each round is checked, flushed and compared with the raw
  // bytes on disk.
  for (int round = 0; round < 3; ++round) {
    for (int op = 0; op < 1500; ++op) {
      // Record numbers 1..3000, so pairs repeat and some inserts must report kAlreadyPresent.
      uint32_t recno = 1 + rng() % 3000;
      // About 65% inserts, and always an insert on an empty model; of the rest one in ten removes
      // an absent pair and the others remove a present one.
      if (model.empty() || rng() % 100 < 65) {
        std::string key = RandomKey(rng);
        // An exact pair already present takes precedence over a duplicate key in a unique tag, and
        // only kInserted changes the model.
        tz::InsertResult expected = model.count({key, recno}) ? tz::InsertResult::kAlreadyPresent
                                    : mc.def.unique && has_key(key)
                                        ? tz::InsertResult::kDuplicateKey
                                        : tz::InsertResult::kInserted;
        ASSERT_EQ(file->Insert(0, key, recno), expected) << "op " << op;
        if (expected == tz::InsertResult::kInserted) model.insert({key, recno});
      } else if (rng() % 10 == 0) {
        // Record numbers 5001..8000 lie above every record number the test adds (at most 3000), so
        // this pair cannot be in the tag and Remove must return false.
        Item absent{RandomKey(rng), 5000 + recno};
        ASSERT_FALSE(file->Remove(0, absent.key, absent.recno));
      } else {
        auto it = model.begin();
        // Picks a present item uniformly by its position in the ordered model.
        std::advance(it, static_cast<long>(rng() % model.size()));
        ASSERT_TRUE(file->Remove(0, it->key, it->recno)) << *it;
        model.erase(it);
      }
    }
    check("after a round of changes");
    file->Flush();
    std::string bytes = bwtest::ReadAll(path);
    // RawTree reads tag 0 from the file bytes without MdxFile, so this checks what Flush wrote
    // rather than the nodes held in memory.
    mdxtest::RawTree raw(bytes, 0);
    EXPECT_EQ(raw.items(), std::vector<Item>(model.begin(), model.end())) << "on disk after Flush";
  }

  // Emptied completely, the tag is one empty root leaf and takes keys again.
  while (!model.empty()) {
    ASSERT_TRUE(file->Remove(0, model.begin()->key, model.begin()->recno));
    model.erase(model.begin());
  }
  check("emptied");
  // Refilling the emptied tag checks that its root leaf grows again; in a unique tag keys already
  // present are skipped rather than inserted.
  for (uint32_t r = 1; r <= 300; ++r) {
    std::string key = RandomKey(rng);
    if (mc.def.unique && has_key(key)) continue;
    ASSERT_EQ(file->Insert(0, key, r), tz::InsertResult::kInserted);
    model.insert({key, r});
  }
  // After Close the reopened file, with default options, has only the disk to read from.
  file->Close();
  auto reopened = tz::MdxFile::Open(path);
  std::vector<Item> expected(model.begin(), model.end());
  EXPECT_EQ(WalkForward(*reopened, 0), expected);
  std::string bytes = bwtest::ReadAll(path);
  mdxtest::RawTree raw(bytes, 0);
  EXPECT_EQ(raw.items(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MdxModel,
    ::testing::Values(ModelCase{"LongKeys", CharTag("LONG", 100), size_t{64} << 20, 0},
                      ModelCase{"ShortDescendingDuplicates", CharTag("SHORT", 3, true),
                                size_t{64} << 20, 500},
                      ModelCase{"Numeric", TypedTag("NUM", 'N'), size_t{64} << 20, 2000},
                      ModelCase{"NumericDescendingUnique", TypedTag("NUMU", 'N', true, true),
                                size_t{64} << 20, 300},
                      ModelCase{"Date", TypedTag("DATE", 'D'), size_t{64} << 20, 1000},
                      ModelCase{"SmallCache", CharTag("CACHED", 40), 1, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

// The way a table feeds a tag: records appended one by one. The result must be the tag a fresh
// build of the same records gives (same items; equal keys by record number).
TEST(MdxInsert, AppendedRecordsMatchAFreshBuild) {
  std::mt19937 rng(99);
  std::vector<Item> pairs;
  // Keys K0..K149 padded to 8 over 4000 records, about 27 records per key, so most inserts land
  // among equal keys and must be placed by record number.
  for (uint32_t r = 1; r <= 4000; ++r) {
    pairs.push_back({tz::CharKey("K" + std::to_string(rng() % 150), 8), r});
  }
  auto built = BuildInMemory({CharTag("K", 8)}, {pairs});
  auto grown = BuildInMemory({CharTag("K", 8)}, {{}});
  // Every pair differs by record number, so each insert must add an item.
  for (const Item& i : pairs)
    ASSERT_EQ(grown->Insert(0, i.key, i.recno), tz::InsertResult::kInserted);
  EXPECT_EQ(WalkForward(*grown, 0), WalkForward(*built, 0));
  // Changing a record's key: the old item goes, the new one takes its place by record number.
  ASSERT_TRUE(grown->Remove(0, pairs[10].key, 11));
  ASSERT_EQ(grown->Insert(0, pairs[20].key, 11), tz::InsertResult::kInserted);
  tz::MdxCursor c(*grown, 0);
  // SeekItem positions on the exact key and record pair.
  ASSERT_TRUE(c.SeekItem(pairs[20].key, 11));
  std::vector<uint32_t> same_key;
  // Seek lands on the first item with the key; stepping while the key stays equal collects all its
  // records in tag order.
  for (bool ok = c.Seek(pairs[20].key); ok && c.Key() == pairs[20].key; ok = c.Next()) {
    same_key.push_back(c.RecNo());
  }
  EXPECT_TRUE(std::is_sorted(same_key.begin(), same_key.end()));
  EXPECT_NE(std::find(same_key.begin(), same_key.end(), 11u), same_key.end());
}

TEST(MdxInsert, UniqueAndRepeatedItemsAndMissingRemovals) {
  // Tag U is unique (fourth argument) and tag D allows duplicates; both start with A for record 3.
  auto file = BuildInMemory({CharTag("U", 4, false, true), CharTag("D", 4)},
                            {Padded({{"A", 3}, {"B", 7}}, 4), Padded({{"A", 3}}, 4)});
  EXPECT_EQ(file->Insert(0, "A", 9), tz::InsertResult::kDuplicateKey);
  // Uniqueness ignores record numbers: record 1 would sort before record 3 and is still refused.
  EXPECT_EQ(file->Insert(0, "A", 1), tz::InsertResult::kDuplicateKey);
  // The key is given unpadded; the walk below shows it stored padded to four characters.
  EXPECT_EQ(file->Insert(0, "C", 1), tz::InsertResult::kInserted);
  // The same key and record again is reported, not added twice.
  EXPECT_EQ(file->Insert(1, "A", 3), tz::InsertResult::kAlreadyPresent);
  EXPECT_EQ(file->Insert(1, "A", 1), tz::InsertResult::kInserted);
  EXPECT_FALSE(file->Remove(1, "A", 2)) << "key present, other record";
  EXPECT_FALSE(file->Remove(1, "B", 3)) << "record present, other key";
  EXPECT_TRUE(file->Remove(1, "A", 3));
  EXPECT_FALSE(file->Remove(1, "A", 3)) << "already removed";
  EXPECT_EQ(WalkForward(*file, 0), Padded({{"A", 3}, {"B", 7}, {"C", 1}}, 4));
  EXPECT_EQ(WalkForward(*file, 1), Padded({{"A", 1}}, 4));
  // Record number 0 raises engine error 220.
  EXPECT_EQ(CatchEngine([&] { file->Insert(0, "A", 0); }).code, 220);
}

// A cursor finds its place again after the tag changed under it.
TEST(MdxCursor, FollowsChangesToTheTag) {
  std::vector<Item> pairs;
  // Record r gets key 10000 + 2r, so keys are the even numbers 10002..12000 in record order.
  for (uint32_t r = 1; r <= 1000; ++r)
    pairs.push_back({tz::CharKey(std::to_string(10000 + 2 * r), 8), r});
  auto file = BuildInMemory({CharTag("K", 8)}, {pairs});
  tz::MdxCursor c(*file, 0);
  // The unpadded text positions on the padded key of record 250 (10000 + 2 * 250).
  ASSERT_TRUE(c.Seek("10500"));  // record 250
  ASSERT_EQ(c.RecNo(), 250u);
  // Many inserts on both sides split the cursor's leaf and its parents.
  for (uint32_t r = 1001; r <= 1600; ++r) {
    // Odd keys 10003..11201 (r - 1000 = 1..600) fall between the even ones; 10501 comes from r =
    // 1250 and sits right after the cursor's item.
    std::string k = tz::CharKey(std::to_string(10000 + 2 * (r - 1000) + 1), 8);
    ASSERT_EQ(file->Insert(0, k, r), tz::InsertResult::kInserted);
  }
  ASSERT_TRUE(c.Next());
  // Next must give the new neighbour, not the item that followed before the splits.
  EXPECT_EQ(c.Key(), tz::CharKey("10501", 8));
  ASSERT_TRUE(c.Prior());
  EXPECT_EQ(c.RecNo(), 250u);
  // The current item removed: Next goes to what followed it, Prior to what preceded it.
  ASSERT_TRUE(file->Remove(0, c.Key(), c.RecNo()));
  ASSERT_TRUE(c.Next());
  EXPECT_EQ(c.Key(), tz::CharKey("10501", 8));
  ASSERT_TRUE(file->Remove(0, c.Key(), c.RecNo()));
  ASSERT_TRUE(c.Prior());
  // 10499 is the odd key of r = 1249; with 10500 and 10501 gone it is the nearest lower item.
  EXPECT_EQ(c.Key(), tz::CharKey("10499", 8));
  // The last item removed while the cursor stands on it.
  ASSERT_TRUE(c.Last());
  ASSERT_TRUE(file->Remove(0, c.Key(), c.RecNo()));
  EXPECT_FALSE(c.Next());
  EXPECT_TRUE(c.AfterLast());
}

TEST(MdxFileTest, FlushMakesChangesDurableAndReadOnlyRefusesThem) {
  bwtest::TempDir dir;
  std::string path = dir.File("d.mdx");
  {
    // Both tags start with no records, so every item comes from the inserts below.
    tz::MdxBuilder b(path, "D", {CharTag("K", 60), TypedTag("N", 'N')}, 0);
    b.Finish();
  }
  std::string before = bwtest::ReadAll(path);
  auto file = tz::MdxFile::Open(path);
  for (uint32_t r = 1; r <= 500; ++r) {
    // Every insert has its own record number, so tag 0 ends with 500 items whatever the keys.
    file->Insert(0, "KEY" + std::to_string(r * 7919 % 1000), r);
    // r % 17 is unsigned, 0..16, so the numeric keys run from -8.5 to 7.5 in steps of 1.
    file->Insert(1, tz::NumericKey(r % 17 - 8.5, 1), r);
  }
  file->Flush();
  std::string after = bwtest::ReadAll(path);
  // RootBlock reads the root's block number for tag 0 from the raw bytes before and after the
  // inserts.
  EXPECT_NE(mdxtest::RootBlock(after, 0), mdxtest::RootBlock(before, 0)) << "the root split";
  for (int tag = 0; tag < 2; ++tag) {
    mdxtest::RawTree raw(after, tag);
    // The flushed bytes hold exactly the items the open file walks, for both tags.
    EXPECT_EQ(raw.items(), WalkForward(*file, tag));
    EXPECT_GE(raw.depth(), 1);
  }
  tz::MdxOpenOptions ro;
  ro.read_only = true;
  // A second, read-only handle opens while the writer is still open and sees the flushed items.
  auto reader = tz::MdxFile::Open(path, ro);
  EXPECT_EQ(WalkForward(*reader, 0).size(), 500u);
  // Changes through a read-only handle raise engine error 5.
  EXPECT_EQ(CatchEngine([&] { reader->Insert(0, "X", 1); }).code, 5);
  EXPECT_EQ(CatchEngine([&] { reader->Remove(0, "X", 1); }).code, 5);
  // The key expression is stored as given to TypedTag, here the tag name.
  EXPECT_EQ(reader->TagDefs()[1].key_expr, "N");

  file->Close();
  file->Close();  // closing twice is harmless
  // After Close any use, through the file or a new cursor, raises engine error 221.
  EXPECT_EQ(CatchEngine([&] { file->Insert(0, "X", 1); }).code, 221);
  EXPECT_EQ(CatchEngine([&] { tz::MdxCursor(*file, 0).First(); }).code, 221);
}

}  // namespace
