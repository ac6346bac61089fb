// Updates of the dog master and the junior handlers on an entry save: which dog master record a
// save writes, what it copies, the whole-number matching, the junior handler look-up and write,
// and the flush that leaves every write counted on disk before the tables are closed.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/data_module.h"
#include "data/paths.h"
#include "data_module_fixture.h"
#include "entries/related_updates.h"

namespace bw {
namespace {

using test::DataFolderTest;
using test::HeaderRecordCount;

const tz::Date kDay1{2025, 3, 1};
const tz::Date kDay2{2025, 3, 8};
const tz::Date kDay3{2025, 3, 15};

class RelatedUpdatesTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    // The entry: a show table of the show's structure, no index needed.
    TTzDbf& show = dm_.TzDbf1();
    show.SetDbfFileName(Path(QStringLiteral("shows/ABC-00001-03-01-2025.dbf")).toStdString());
    show.SetExclusive(true);
    ASSERT_TRUE(show.Open());
  }

  // A dog master record: reg, dog, last name.
  void AddDog(const char* reg, const char* dog, const char* last) {
    TTzDbf& dogs = dm_.Dogs();
    dogs.Append();
    dogs.SetFieldText("reg", reg);
    dogs.SetFieldText("dog", dog);
    dogs.SetFieldText("last", last);
    dogs.SetFieldText("sex", "Bitch");
    ASSERT_TRUE(dogs.Post());
  }

  // The entry being saved: every field the dog master takes, from `reg` and `dog`.
  void TypeEntry(const char* reg, const char* dog) {
    TTzDbf& e = dm_.TzDbf1();
    e.Append();
    const std::map<std::string, std::string> values = {{"reg", reg},
                                                       {"dog", dog},
                                                       {"variety", "Smooth"},
                                                       {"sex", "Dog"},
                                                       {"breed", "Dachshund"},
                                                       {"first", "Ann"},
                                                       {"last", "Avery"},
                                                       {"owner2", "Bo Avery"},
                                                       {"address", "1 Elm St"},
                                                       {"city", "Ames"},
                                                       {"state", "IA"},
                                                       {"zip", "50010"},
                                                       {"country", "USA"},
                                                       {"phone", "515-555-0101"},
                                                       {"email", "a@example.com"},
                                                       {"breeder", "B. Lee"},
                                                       {"sire", "Sire Dog"},
                                                       {"dam", "Dam Dog"},
                                                       {"height", "9"},
                                                       {"callname", "Pip"},
                                                       {"placeborn", "Canada"},
                                                       {"kennelclub", "CKC"},
                                                       {"section", "Breed"},
                                                       {"class", "Open"}};
    for (const auto& [field, value] : values) e.SetFieldText(field, value);
    e.SetFieldDate("bdate", {2021, 6, 2});
  }

  // Registration numbers of the visible dog master records in record order.
  std::vector<std::string> Regs() {
    std::vector<std::string> out;
    TTzDbf& dogs = dm_.Dogs();
    for (uint32_t r = 1; r <= dogs.RecordCount(); ++r) {
      dogs.Go(r);
      if (!dogs.Deleted()) out.push_back(dogs.GetFieldTrim("reg"));
    }
    return out;
  }

  QString DogsFile() { return Path(QStringLiteral("userdata/masterdb.dbf")); }

  Tdmod dm_;
};

// ---- Which dog master record a save writes -------------------------------------------------

TEST_F(RelatedUpdatesTest, SaveWritesTheRecordTheEntryCameFrom) {
  struct Case {
    const char* name;
    const char* entry_reg;
    bool new_dog;
    const char* remembered;
    DogMasterWrite expected;
    std::vector<std::string> regs_after;  // dog master in record order
  };
  const Case cases[] = {
      // Add, number found when the field was left: that dog's record.
      {"found on add", "AB100", false, "AB100", DogMasterWrite::kUpdated, {"AB100", "CD200"}},
      // Add, number not found: a new record, even when the number is in the master by now.
      {"new dog", "AB100", true, "AB100", DogMasterWrite::kAppended, {"AB100", "CD200", "AB100"}},
      // Edit: the record of the number at Edit receives the entry's new number.
      {"edit renames", "ZZ900", false, "AB100", DogMasterWrite::kUpdated, {"ZZ900", "CD200"}},
      // Edit: no record has the number at Edit: a new record.
      {"edit, number missing",
       "XY555",
       false,
       "XY555",
       DogMasterWrite::kAppended,
       {"AB100", "CD200", "XY555"}},
      // The key is upper(reg): a number remembered in small letters still finds its record.
      {"small letters", "AB100", false, "ab100 ", DogMasterWrite::kUpdated, {"AB100", "CD200"}},
      // A number that only starts another dog's number must never overwrite that dog.
      {"first characters only",
       "AB1",
       false,
       "AB1",
       DogMasterWrite::kAppended,
       {"AB100", "CD200", "AB1"}},
      // No number: nothing to keep the dog under.
      {"blank number", "", false, "AB100", DogMasterWrite::kNoNumber, {"AB100", "CD200"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm_.Dogs().Zap();
    AddDog("AB100", "OLD NAME", "OLDLAST");
    AddDog("CD200", "OTHER DOG", "OTHER");
    TypeEntry(c.entry_reg, "NEW NAME");
    const DogMasterWrite written = WriteDogMaster(
        dm_.Dogs(), dm_.TzDbf1(), {c.new_dog, QString::fromLatin1(c.remembered)}, kDay2);
    EXPECT_EQ(written, c.expected);
    EXPECT_EQ(Regs(), c.regs_after);
    // The other dog is never touched.
    ASSERT_TRUE(FindDog(dm_.Dogs(), QStringLiteral("CD200")));
    EXPECT_EQ(dm_.Dogs().GetFieldTrim("dog"), "OTHER DOG");
    // Every write is counted on disk before anything is closed.
    EXPECT_EQ(HeaderRecordCount(DogsFile()), dm_.Dogs().RecordCount());
    dm_.TzDbf1().Cancel();
  }
}

TEST_F(RelatedUpdatesTest, RecordWrittenHoldsTheEntrysDogAndTheDay) {
  AddDog("AB100", "OLD NAME", "OLDLAST");
  TypeEntry("AB100", "NEW NAME");
  ASSERT_EQ(WriteDogMaster(dm_.Dogs(), dm_.TzDbf1(), {false, QStringLiteral("AB100")}, kDay2),
            DogMasterWrite::kUpdated);
  TTzDbf& dogs = dm_.Dogs();
  ASSERT_TRUE(FindDog(dogs, QStringLiteral("AB100")));
  const std::map<std::string, std::string> expected = {
      {"reg", "AB100"},      {"dog", "NEW NAME"},       {"variety", "Smooth"},
      {"sex", "Dog"},        {"breed", "Dachshund"},    {"first", "Ann"},
      {"last", "Avery"},     {"owner2", "Bo Avery"},    {"address", "1 Elm St"},
      {"city", "Ames"},      {"state", "IA"},           {"zip", "50010"},
      {"country", "USA"},    {"phone", "515-555-0101"}, {"email", "a@example.com"},
      {"breeder", "B. Lee"}, {"sire", "Sire Dog"},      {"dam", "Dam Dog"},
      {"height", "9"},       {"callname", "Pip"},       {"placeborn", "Canada"},
      {"kennelclub", "CKC"}};
  for (const auto& [field, value] : expected) EXPECT_EQ(dogs.GetFieldTrim(field), value) << field;
  EXPECT_EQ(dogs.GetFieldDate("bdate"), (tz::Date{2021, 6, 2}));
  EXPECT_EQ(dogs.GetFieldDate("modified"), kDay2);
  EXPECT_EQ(dogs.State(), TDataSetState::dsBrowse);
}

TEST_F(RelatedUpdatesTest, SameDogInThreeClassesLeavesOneRecordDatedByTheLastSave) {
  bool new_dog = true;  // the first save found no record
  for (const tz::Date& day : {kDay1, kDay2, kDay3}) {
    TypeEntry("GH400", "THREE CLASS DOG");
    WriteDogMaster(dm_.Dogs(), dm_.TzDbf1(), {new_dog, QStringLiteral("GH400")}, day);
    ASSERT_TRUE(dm_.TzDbf1().Post());
    new_dog = false;
  }
  EXPECT_EQ(Regs(), std::vector<std::string>{"GH400"});
  ASSERT_TRUE(FindDog(dm_.Dogs(), QStringLiteral("GH400")));
  EXPECT_EQ(dm_.Dogs().GetFieldDate("modified"), kDay3);
}

TEST_F(RelatedUpdatesTest, LookUpMatchesWholeNumbersAndSkipsDeletedDogs) {
  AddDog("AB100", "REX", "A");
  AddDog("AB1000", "MAX", "B");
  AddDog("ZZ1", "GONE", "C");
  dm_.Dogs().Delete();  // the dog master hides deleted dogs
  struct Case {
    const char* typed;
    const char* dog;  // nullptr: not found
  };
  const Case cases[] = {{"AB100", "REX"}, {" ab1000 ", "MAX"}, {"AB10", nullptr},
                        {"AB", nullptr},  {"", nullptr},       {"ZZ1", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const bool found = FindDog(dm_.Dogs(), QLatin1String(c.typed));
    EXPECT_EQ(found, c.dog != nullptr);
    if (found) {
      EXPECT_EQ(dm_.Dogs().GetFieldTrim("dog"), c.dog);
    }
  }
}

TEST_F(RelatedUpdatesTest, KnownDogFillsTheEntryButNotItsChoices) {
  TTzDbf& dogs = dm_.Dogs();
  dogs.Append();
  for (const auto& [field, value] : std::map<std::string, std::string>{
           {"reg", "AB100"},      {"dog", "REX"},       {"first", "Ann"},    {"last", "Avery"},
           {"address", "1 Elm"},  {"state", "IA"},      {"country", "USA"},  {"zip", "50010"},
           {"city", "Ames"},      {"phone", "555"},     {"email", "a@b"},    {"owner2", "Bo"},
           {"breeder", "Lee"},    {"sire", "S"},        {"dam", "D"},        {"breed", "Dachshund"},
           {"kennelclub", "AKC"}, {"height", "9"},      {"callname", "Pip"}, {"placeborn", "USA"},
           {"sex", "Dog"},        {"variety", "Smooth"}})
    dogs.SetFieldText(field, value);
  dogs.SetFieldDate("bdate", {2020, 1, 31});
  ASSERT_TRUE(dogs.Post());

  TTzDbf& entry = dm_.TzDbf1();
  entry.Append();
  entry.SetFieldText("reg", "AB100");
  entry.SetFieldText("section", "Breed");
  ASSERT_TRUE(FindDog(dogs, QStringLiteral("AB100")));
  CopyDogIntoEntry(dogs, entry);
  for (const char* field : {"dog", "first", "last", "address", "state", "country", "zip", "city",
                            "phone", "email", "owner2", "breeder", "sire", "dam", "breed",
                            "kennelclub", "height", "callname", "placeborn"})
    EXPECT_EQ(entry.GetFieldTrim(field), dogs.GetFieldTrim(field)) << field;
  EXPECT_EQ(entry.GetFieldDate("bdate"), (tz::Date{2020, 1, 31}));
  // Sex and variety are the screen's lists; the section is the entry's own.
  EXPECT_EQ(entry.GetFieldTrim("sex"), "");
  EXPECT_EQ(entry.GetFieldTrim("variety"), "");
  EXPECT_EQ(entry.GetFieldTrim("section"), "Breed");
}

TEST_F(RelatedUpdatesTest, NothingIsWrittenWhileTheDogMasterIsClosed) {
  dm_.Dogs().Close();
  TypeEntry("AB100", "REX");
  EXPECT_EQ(WriteDogMaster(dm_.Dogs(), dm_.TzDbf1(), {true, QString()}, kDay1),
            DogMasterWrite::kNotOpen);
  EXPECT_FALSE(FindDog(dm_.Dogs(), QStringLiteral("AB100")));
}

// ---- Junior handlers -----------------------------------------------------------------------

class JuniorUpdatesTest : public RelatedUpdatesTest {
 protected:
  void AddJunior(const char* id, const char* first, const char* jst) {
    TTzDbf& j = dm_.Juniors();
    j.Append();
    j.SetFieldText("jrnum", id);
    j.SetFieldText("jfirst", first);
    j.SetFieldText("jst", jst);
    j.SetFieldText("jcountry", "Canada");
    ASSERT_TRUE(j.Post());
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> out;
    TTzDbf& j = dm_.Juniors();
    for (uint32_t r = 1; r <= j.RecordCount(); ++r) {
      j.Go(r);
      out.push_back(j.GetFieldTrim("jrnum"));
    }
    return out;
  }
  QString JuniorsFile() { return Path(QStringLiteral("userdata/juniors.dbf")); }
};

TEST_F(JuniorUpdatesTest, UnknownIdIsAddedAtOnceAndStaysWithOnlyItsId) {
  AddJunior("J100", "AMY", "IA");
  EXPECT_EQ(LookupJunior(dm_.Juniors(), QStringLiteral("J100")), JuniorLookup::kFound);
  EXPECT_EQ(dm_.Juniors().GetFieldTrim("jfirst"), "AMY");
  // "J1" only starts J100: it is a handler of its own.
  EXPECT_EQ(LookupJunior(dm_.Juniors(), QStringLiteral(" J1 ")), JuniorLookup::kAppended);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"J100", "J1"}));
  EXPECT_EQ(HeaderRecordCount(JuniorsFile()), 2u);
  // The panel cancelled: the record holds its ID and nothing else.
  TTzDbf& j = dm_.Juniors();
  j.Go(2);
  for (const char* field :
       {"jfirst", "jlast", "jaddress", "jcity", "jst", "jstate", "jzip", "jcountry"})
    EXPECT_EQ(j.GetFieldTrim(field), "") << field;
  EXPECT_TRUE(j.GetFieldDate("jrbdate").IsEmpty());
  EXPECT_EQ(LookupJunior(j, QStringLiteral("  ")), JuniorLookup::kBlankId);
  EXPECT_EQ(j.RecordCount(), 2u);
}

TEST_F(JuniorUpdatesTest, JrSaveWritesTheHandlerAndTheEntry) {
  AddJunior("J100", "AMY", "OLDST");
  AddJunior("J2", "BEN", "B");
  JuniorDetails d;
  d.jrnum = QStringLiteral("J100");
  d.birthdate = {2012, 4, 5};
  d.first = QStringLiteral("Amy");
  d.last = QStringLiteral("Avery");
  d.address = QStringLiteral("1 Elm St");
  d.city = QStringLiteral("Ames");
  d.state = QStringLiteral("IA");
  d.zip = QStringLiteral("50010");
  d.relation = QStringLiteral("Daughter");
  ASSERT_TRUE(WriteJunior(dm_.Juniors(), d));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"J100", "J2"}));
  TTzDbf& j = dm_.Juniors();
  j.Go(1);
  JuniorDetails stored = ReadJunior(j);
  JuniorDetails without_relation = d;
  without_relation.relation.clear();
  EXPECT_EQ(stored, without_relation);
  // jst and jcountry are not the entry screen's.
  EXPECT_EQ(j.GetFieldTrim("jst"), "OLDST");
  EXPECT_EQ(j.GetFieldTrim("jcountry"), "Canada");
  j.Go(2);
  EXPECT_EQ(j.GetFieldTrim("jfirst"), "BEN");

  TTzDbf& entry = dm_.TzDbf1();
  entry.Append();
  WriteJuniorIntoEntry(entry, d);
  EXPECT_EQ(ReadEntryJunior(entry), d);

  // A handler not in the table yet is added by the save; a blank ID writes nothing.
  d.jrnum = QStringLiteral("J3");
  ASSERT_TRUE(WriteJunior(j, d));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"J100", "J2", "J3"}));
  EXPECT_EQ(HeaderRecordCount(JuniorsFile()), 3u);
  d.jrnum = QStringLiteral(" ");
  EXPECT_FALSE(WriteJunior(j, d));
  EXPECT_EQ(j.RecordCount(), 3u);
}

}  // namespace
}  // namespace bw
