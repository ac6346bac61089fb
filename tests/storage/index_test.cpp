// A table with its index file: building, choosing the order, seeking, and tags kept current by
// appends, changes, packing and zapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/engine_error.h"
#include "storage/mdx_file.h"
#include "storage/table.h"
#include "test_util.h"

using bwtest::ReadAll;
using bwtest::TempDir;
using bwtest::WriteAll;

namespace {

// Builds a TagDef from its parts; the defaults give an ascending, non-unique tag with an empty FOR
// expression.
tz::TagDef Tag(const char* name, const char* key, const char* cond = "", bool desc = false,
               bool unique = false) {
  tz::TagDef d;
  d.name = name;
  d.key_expr = key;
  d.for_expr = cond;
  d.descending = desc;
  d.unique = unique;
  return d;
}

// Each test gets a fresh, exclusively opened Dogs table in its own temporary directory. Warnings
// and halts go into vectors, so tests can check the halt text.
class IndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both handlers capture this, so TearDown must reset them to nullptr; otherwise a later test
    // would call into a destroyed fixture.
    tz::SetWarningHandler([this](const std::string& w) { warnings.push_back(w); });
    tz::SetHaltHandler([this](int code, const std::string&, const std::string& detail) {
      halts.push_back(std::to_string(code) + ": " + detail);
    });
    t = std::make_unique<TTzDbf>("Dogs");
    t->DbfFields = {"last, C, 10, 0", "first, C, 8, 0", "arm, C, 5, 0",
                    "fee, N, 6, 2",   "born, D, 8, 0",  "section, C, 10, 0"};
    t->SetDbfFileName(dir.File("dogs.dbf"));
    t->SetExclusive(true);
    ASSERT_TRUE(t->Open());
  }
  void TearDown() override {
    // The table is closed before the handlers are cleared, so anything raised while closing still
    // lands in this fixture's vectors.
    t.reset();
    tz::SetWarningHandler(nullptr);
    tz::SetHaltHandler(nullptr);
  }
  // Appends one record, sets all six fields and posts it. An ASSERT inside a void helper returns
  // only from the helper; the test itself goes on.
  void Add(const char* last, const char* first, const char* arm, double fee, tz::Date born,
           const char* section = "Regular") {
    t->Append();
    t->SetFieldText("last", last);
    t->SetFieldText("first", first);
    t->SetFieldText("arm", arm);
    t->SetFieldFloat("fee", fee);
    t->SetFieldDate("born", born);
    t->SetFieldText("section", section);
    ASSERT_TRUE(t->Post());
  }
  // Records 1 to 5 in this order. Note the lower-case "jones", the blank arm, zero fee and empty
  // date of Adams, and the two Smiths. The expected orders in the tests are traced from these.
  void AddSample() {
    Add("Smith", "Ann", "12", 25, {2020, 5, 1});
    Add("jones", "Bob", "3", -4.5, {2019, 1, 2}, "Sweeps");
    Add("Adams", "Cy", "", 0, {});
    Add("Smith", "Al", "100", 0.25, {2021, 12, 31});
    Add("Baker", "Di", "7", 999.5, {2018, 7, 4}, "Sweeps");
  }
  // Walks the current order from GoTop until Eof. An empty table returns at once, before GoTop is
  // called.
  std::vector<uint32_t> Order() {
    std::vector<uint32_t> out;
    if (t->RecordCount() == 0) return out;
    for (t->GoTop(); !t->IsEof(); t->Next()) {
      if (t->RecNo() == 0) break;
      out.push_back(t->RecNo());
    }
    return out;
  }
  // The same walk from GoBottom using Prior. The tests compare it with Order() reversed.
  std::vector<uint32_t> OrderBackwards() {
    std::vector<uint32_t> out;
    for (t->GoBottom(); !t->IsBof(); t->Prior()) {
      if (t->RecNo() == 0) break;
      out.push_back(t->RecNo());
    }
    return out;
  }
  // Writes dogs.mdx with the given tags and then opens it. A failure prints the engine's last
  // error detail.
  void Build(const std::vector<tz::TagDef>& tags) {
    ASSERT_TRUE(t->MakeIndex(tags, dir.File("dogs.mdx"))) << tz::GetLastError().detail;
    ASSERT_TRUE(t->SetIndexTo(dir.File("dogs.mdx")));
  }
  // gtest evaluates the streamed message only when the check fails, so problems.front() is read
  // only on a non-empty list.
  void ExpectSound() {
    auto problems = t->CheckIndex();
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  void ExpectSoundAt(int line) {
    auto problems = t->CheckIndex();
    EXPECT_TRUE(problems.empty()) << "line " << line << ": " << problems.front();
  }

  TempDir dir;
  std::unique_ptr<TTzDbf> t;
  std::vector<std::string> warnings, halts;
};

using Recs = std::vector<uint32_t>;

}  // namespace

// Example for NAME: last is padded to 10, so "SMITH     AL" sorts before "SMITH     ANN", giving
// 3,5,2,4,1. ARMBAND turns "" into "    0", then 3, 7, 12, 100, giving 3,2,5,1,4. BORN puts the
// empty date of record 3 first. SECTION holds only the Sweeps records 2 and 5, and 'B' < 'j' puts
// 5 first. LASTU keeps one SMITH, record 1. NAMEDESC still lists the equal SMITH keys 1 then 4.
TEST_F(IndexTest, TagsOrderEveryKeyType) {
  AddSample();
  Build({Tag("NAME", "upper(last+first)"), Tag("armband", "str(val(arm),5,0)"), Tag("FEE", "fee"),
         Tag("FEEDESC", "fee", "", true), Tag("BORN", "born"),
         Tag("Section", "section+last", "trim(section)==\"Sweeps\""),
         Tag("LASTU", "upper(last)", "", false, true), Tag("NAMEDESC", "upper(last)", "", true)});
  struct Case {
    const char* tag;
    Recs order;
  } cases[] = {
      {"NAME", {3, 5, 2, 4, 1}},    {"ARMBAND", {3, 2, 5, 1, 4}},  {"FEE", {2, 3, 4, 1, 5}},
      {"FEEDESC", {5, 1, 4, 3, 2}}, {"BORN", {3, 5, 2, 1, 4}},     {"SECTION", {5, 2}},
      {"LASTU", {3, 5, 2, 1}},      {"NAMEDESC", {1, 4, 2, 5, 3}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(t->SetOrderToTag(c.tag));
    // The tag was defined as "armband" but reads back as "ARMBAND", so tag names are stored
    // upper-cased.
    EXPECT_EQ(t->CurrentTag(), c.tag);
    EXPECT_EQ(Order(), c.order) << c.tag;
    Recs back(c.order.rbegin(), c.order.rend());
    EXPECT_EQ(OrderBackwards(), back) << c.tag;
  }
  ExpectSound();
  // An empty tag name returns the table to record-number order.
  t->SetOrderToTag("");
  EXPECT_EQ(t->CurrentTag(), "");
  EXPECT_EQ(Order(), (Recs{1, 2, 3, 4, 5}));
}

TEST_F(IndexTest, SetOrderToTagTakesTheFirstPrefixMatch) {
  AddSample();
  Build({Tag("BREEDS", "last"), Tag("BREED", "first"), Tag("CODE", "arm")});
  // "breed" selects BREEDS, the first tag in the list with that prefix, even though BREED matches
  // it exactly.
  t->SetOrderToTag("breed");
  EXPECT_EQ(t->CurrentTag(), "BREEDS");
  t->SetOrderToTag("code");
  EXPECT_EQ(t->CurrentTag(), "CODE");
  // The current record stays current: arms "", "100", "12", "3", "7".
  t->Go(4);
  t->SetOrderToTag("CODE");
  EXPECT_EQ(t->RecNo(), 4u);
  t->Next();
  EXPECT_EQ(t->GetFieldTrim("first"), "Ann");
  t->Prior();
  t->Prior();
  EXPECT_EQ(t->GetFieldTrim("first"), "Cy");
  // An unknown tag throws and sends halt 220 with the table path, and the previous tag stays
  // current.
  EXPECT_THROW(t->SetOrderToTag("nothing"), tz::EngineException);
  EXPECT_EQ(halts.back(),
            "220: Invalid Index Order Specified: SET_ORDER_TO. [SetOrderToTag(nothing)] (DBF=" +
                t->Path() + ")");
  EXPECT_EQ(t->CurrentTag(), "CODE");
}

TEST_F(IndexTest, FindIsPartialAndFindExactIsWhole) {
  AddSample();
  // Keys are padded to 10 bytes, so "SMIT      " sorts before "SMITH     " (space < 'H').
  // Find("SMI") therefore lands on the new record 6, while FindExact needs the whole key.
  Add("Smit", "Zed", "5", 0, {});
  Build({Tag("LAST", "upper(last)"), Tag("LASTD", "upper(last)", "", true), Tag("FEE", "fee"),
         Tag("BORN", "born")});
  t->SetOrderToTag("LAST");
  EXPECT_TRUE(t->Find("SMI"));
  EXPECT_EQ(t->RecNo(), 6u);
  EXPECT_FALSE(t->FindExact("SMI"));
  EXPECT_TRUE(t->IsEof());
  // After a miss, the position is record 4, the last record in LAST order.
  EXPECT_EQ(t->RecNo(), 4u) << "not found ends on the last record";
  EXPECT_TRUE(t->FindExact("SMITH"));
  EXPECT_EQ(t->RecNo(), 1u) << "equal keys in record order";
  EXPECT_FALSE(t->Find("ZZ"));
  t->SetOrderToTag("LASTD");
  // In descending order the SMITH keys come before SMIT, so the first partial match is record 1.
  EXPECT_TRUE(t->Find("SMI")) << "a partial key in a descending tag";
  EXPECT_EQ(t->RecNo(), 1u);
  EXPECT_TRUE(t->Find("A"));
  EXPECT_EQ(t->RecNo(), 3u);
  t->SetOrderToTag("FEE");
  // On a numeric tag the search text is compared as a number, so "-4.5" finds fee -4.50.
  EXPECT_TRUE(t->Find("-4.5"));
  EXPECT_EQ(t->RecNo(), 2u);
  EXPECT_TRUE(t->Find("0.25"));
  EXPECT_EQ(t->RecNo(), 4u);
  EXPECT_FALSE(t->Find("0.3"));
  t->SetOrderToTag("BORN");
  EXPECT_TRUE(t->Find("20190102"));
  EXPECT_EQ(t->RecNo(), 2u);
  // A date tag accepts both YYYYMMDD and MM/DD/YYYY search text.
  EXPECT_TRUE(t->Find("07/04/2018"));
  EXPECT_EQ(t->RecNo(), 5u);
  t->SetOrderToTag("");
  EXPECT_THROW(t->Find("SMITH"), tz::EngineException);
  EXPECT_EQ(halts.back(), "220: Cannot use Find() with index order 0 (natural order) [Find]");
}

// A deleted record is still found until HideDeletedRecs is set; then the next equal key, record 4,
// is used. Once the filter also hides Al, no SMITH is left to find.
TEST_F(IndexTest, FindPassesOverHiddenRecords) {
  AddSample();
  Build({Tag("LAST", "upper(last)")});
  t->SetOrderToTag("LAST");
  t->Go(1);
  t->Delete();
  EXPECT_TRUE(t->FindExact("SMITH"));
  EXPECT_EQ(t->RecNo(), 1u);
  t->SetHideDeletedRecs(true);
  EXPECT_TRUE(t->FindExact("SMITH"));
  EXPECT_EQ(t->RecNo(), 4u);
  t->SetFilterTo("trim(first)<>\"Al\"");
  EXPECT_FALSE(t->FindExact("SMITH"));
}

TEST_F(IndexTest, AppendsAndChangesKeepEveryTagCurrent) {
  // The tags are built on an empty table, so every entry afterwards comes from Append and Post.
  Build({Tag("NAME", "upper(last+first)"), Tag("FEE", "fee"), Tag("BORN", "born", "", true),
         Tag("SWEEPS", "last", "section=\"Sweeps\""), Tag("UNI", "section", "", false, true)});
  t->SetOrderToTag("NAME");
  AddSample();
  ExpectSound();
  EXPECT_EQ(Order(), (Recs{3, 5, 2, 4, 1}));
  // A change of key moves the record; a change of the FOR result adds or drops it.
  t->Go(3);
  t->SetFieldText("last", "Zulu");
  t->SetFieldText("section", "Sweeps");
  ASSERT_TRUE(t->Post());
  ExpectSound();
  EXPECT_EQ(Order(), (Recs{5, 2, 4, 1, 3}));
  t->SetOrderToTag("SWEEPS");
  // SWEEPS keys the raw last name, so upper-case "Baker" and "Zulu" sort before "jones".
  EXPECT_EQ(Order(), (Recs{5, 3, 2})) << "Baker, Zulu, jones";
  t->Go(2);
  t->SetFieldText("section", "Regular");
  ASSERT_TRUE(t->Post());
  EXPECT_EQ(Order(), (Recs{5, 3}));
  t->SetOrderToTag("UNI");
  // Sections are now Regular on 1, 2 and 4 and Sweeps on 3 and 5. The unique tag keeps the lowest
  // record for each key: 1 and 3.
  EXPECT_EQ(Order(), (Recs{1, 3}));
  ExpectSound();
  // Many appends split nodes on several levels.
  t->SetOrderToTag("FEE");
  for (int i = 0; i < 3000; ++i) {
    t->Append();
    t->SetFieldText("last", "N" + std::to_string((i * 7919) % 3001));
    t->SetFieldFloat("fee", ((i * 37) % 2001) - 1000.5);
    t->SetFieldDate("born", {2000 + i % 20, 1 + i % 12, 1 + i % 28});
    ASSERT_TRUE(t->Post());
  }
  t->FlushDbf();
  ExpectSound();
  double last = -1e9;
  int seen = 0;
  for (t->GoTop(); !t->IsEof(); t->Next()) {
    EXPECT_GE(t->GetFieldFloat("fee"), last);
    last = t->GetFieldFloat("fee");
    ++seen;
  }
  // 5 sample records plus 3000 appends.
  EXPECT_EQ(seen, 3005);
}

TEST_F(IndexTest, PackAndZapRebuildTheTags) {
  AddSample();
  // REC's key contains recno(). Because Pack renumbers records, both tags have to be rebuilt, not
  // merely pruned.
  Build({Tag("NAME", "upper(last+first)"), Tag("REC", "upper(last)+str(recno(),5)")});
  t->SetOrderToTag("NAME");
  t->Go(2);
  t->Delete();
  t->Go(4);
  t->Delete();
  ASSERT_TRUE(t->Pack()) << tz::GetLastError().code << tz::GetLastError().detail;
  EXPECT_EQ(t->CurrentTag(), "NAME");
  // Records 2 and 4 are packed away, so Smith Ann, Adams and Baker become 1, 2 and 3. NAME order
  // is then Adams(2), Baker(3), Smith(1).
  EXPECT_EQ(Order(), (Recs{2, 3, 1}));
  ExpectSound();
  ASSERT_TRUE(t->Zap());
  EXPECT_EQ(t->RecordCount(), 0u);
  ExpectSound();
  EXPECT_FALSE(t->Find("A"));
  // After Zap the next record appended is record 1 again.
  Add("New", "One", "1", 1, {});
  ExpectSound();
  EXPECT_EQ(Order(), (Recs{1}));
}

TEST_F(IndexTest, BuildFailuresAreRecordedNotFatal) {
  AddSample();
  struct Case {
    tz::TagDef tag;
    int code;
    const char* detail;
  } cases[] = {
      {Tag("LONG", "last+first+last+first+last+first+last+first+last+first+last+\"x\""), 266,
       "Incorrect key length: Must be 1 to 100."},
      {Tag("LOGIC", "fee > 1"), 254, "Wrong parser return type"},
      {Tag("BADFOR", "last", "fee >"), 351, "Invalid FOR expression for BADFOR"},
  };
  for (const auto& c : cases) {
    // A bad tag fails the whole build, and the error goes to GetLastError with no halt. The valid
    // OK tag is not opened either, so CurrentTag stays empty.
    EXPECT_FALSE(t->MakeIndex({Tag("OK", "last"), c.tag}, dir.File("bad.mdx")));
    EXPECT_EQ(tz::GetLastError().code, c.code);
    EXPECT_EQ(tz::GetLastError().detail, c.detail);
  }
  EXPECT_TRUE(halts.empty());
  EXPECT_EQ(t->CurrentTag(), "");
  // An empty table gets an empty root per tag.
  TTzDbf empty("Empty");
  empty.DbfFields = {"name, C, 5, 0"};
  empty.SetDbfFileName(dir.File("empty.dbf"));
  ASSERT_TRUE(empty.Open());
  ASSERT_TRUE(empty.MakeIndex({Tag("N", "name")}, dir.File("empty.mdx")));
  // The index is given here without its extension and still opens.
  ASSERT_TRUE(empty.SetIndexTo(dir.File("empty")));
  empty.SetOrderToTag("N");
  EXPECT_FALSE(empty.Find("x"));
  EXPECT_TRUE(empty.IsEof());
}

TEST_F(IndexTest, IndexListBuildsAndVerifiesTheProductionIndex) {
  AddSample();
  t->Close();
  const std::string mdx = dir.File("dogs.MDX");
  // Each call sets the list and mode, then opens, reads the tag names and closes, so the mode
  // takes effect at Open. Each tag takes two list entries: a comma-separated definition line, then
  // its FOR expression, empty when there is none.
  auto reopen = [&](TCreateIndex mode, std::vector<std::string> list) {
    t->IndexList = std::move(list);
    t->CreateIndex = mode;
    EXPECT_TRUE(t->Open());
    auto names = t->TagNames();
    t->Close();
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(reopen(ciNotFound, {"NAME,F,F,upper(last)", "", "ARM,T,F,arm", ""}),
            (Names{"NAME", "ARM"}));
  EXPECT_TRUE(tz::FileExists(mdx));
  // ciNotFound opens what is there, even with other tags listed.
  EXPECT_EQ(reopen(ciNotFound, {"OTHER,F,F,first", ""}), (Names{"NAME", "ARM"}));
  // ciVerifyHeader rebuilds when the names differ.
  EXPECT_EQ(reopen(ciVerifyHeader, {"OTHER,F,F,first", ""}), (Names{"OTHER"}));
  EXPECT_EQ(reopen(ciAlways, {"A,F,F,first", "", "B,F,T,last", "section=\"Sweeps\""}),
            (Names{"A", "B"}));
  // A damaged file is rebuilt without notice.
  std::string bytes = ReadAll(mdx);
  WriteAll(mdx, bytes.substr(0, 700));
  // The file was cut to 700 bytes; Open rebuilds it from the list and raises no halt.
  EXPECT_EQ(reopen(ciNotFound, {"A,F,F,first", ""}), (Names{"A"}));
  // Without a list the header flag opens the production index.
  t->IndexList.clear();
  ASSERT_TRUE(t->Open());
  EXPECT_EQ(t->TagNames(), (Names{"A"}));
  t->SetOrderToTag("A");
  // The A tag keys on first: Al(4), Ann(1), Bob(2), Cy(3), Di(5).
  EXPECT_EQ(Order(), (Recs{4, 1, 2, 3, 5})) << "Al, Ann, Bob, Cy, Di";
  EXPECT_TRUE(halts.empty());
}

TEST_F(IndexTest, SpilledBuildsGiveTheSameTags) {
  for (int i = 0; i < 4000; ++i) {
    t->Append();
    t->SetFieldText("last", "K" + std::to_string((i * 104729) % 9973));
    t->SetFieldFloat("fee", (i % 17) * 1.25 - 10);
    ASSERT_TRUE(t->Post());
  }
  // With 4096 bytes the build cannot sort all keys in memory. The resulting tags must still pass
  // CheckIndex.
  t->IndexBuildMemory = 4096;  // forces many sorted runs to a temporary file
  Build({Tag("LAST", "last"), Tag("FEE", "fee", "", true), Tag("U", "last", "", false, true)});
  ExpectSound();
  t->SetOrderToTag("U");
  size_t n = Order().size();
  // 104729 mod 9973 is 4999, which is nonzero, and 9973 is prime. So i maps to distinct residues
  // for i < 9973, and the unique tag keeps all 4000 keys.
  EXPECT_EQ(n, 4000u) << "9973 is prime, so the 4000 keys differ";
}
