// Armband assignment without the window: Begin on small shows (one table of scenarios), the
// number forms, the start field, Clear All, the refusal of numbers the field cannot hold, and
// the scratch table of the links.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "catalog_fixture.h"
#include "entries/armband_assignment.h"

namespace bw {
namespace {

// One entry of a scenario show; sections by their names in the club's list.
struct Row {
  // Tests armband assignment and its text helpers on show tables built directly, with no window.
  // The fixture makes an empty catalog show; Add appends and posts one record per Row and can
  // delete it afterwards, and Arms reads every record's armband back in record order. The scenario
  // test empties the table for each case, sets the order tag, runs Begin and compares the
  // armbands, the unassigned count and the index check. Other tests cover the field's upper limit,
  // ClearAll, the vswpsarm scratch table, the number and fill helpers, and the start preset read
  // from an INI document.
  const char* section;
  const char* reg;
  const char* sex = "Dog";
  const char* arm = "";
  bool deleted = false;
  const char* srtkey = "151";
};

class ArmbandTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    MakeShow({});
  }
  // Every test works on the data module's TzDbf1, the table the assigner numbers.
  TTzDbf& show() { return dm_.TzDbf1(); }

  void Add(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      show().Append();
      show().SetFieldText("section", r.section);
      show().SetFieldText("reg", r.reg);
      show().SetFieldText("sex", r.sex);
      show().SetFieldText("arm", r.arm);
      show().SetFieldText("srtkey", r.srtkey);
      // The last name is built from reg, so each dog has its own owner.
      show().SetFieldText("last", std::string("Owner ") + r.reg);
      ASSERT_TRUE(show().Post());
      // The record is deleted only after it is posted, so a deleted entry still holds the armband
      // given in its Row.
      if (r.deleted) show().Delete();
    }
    // Leaves the table on its first record.
    show().First();
  }
  // Every armband in record order, trailing blanks dropped.
  std::vector<QString> Arms() {
    std::vector<QString> out;
    // Go by record number walks physical order whatever order tag or hidden flag is set.
    for (uint32_t r = 1; r <= show().RecordCount(); ++r) {
      show().Go(r);
      out.push_back(QString::fromStdString(show().GetFieldTrim("arm")));
    }
    return out;
  }
};

// Only the start is set; every other option keeps its default unless a scenario changes it through
// with.
ArmbandOptions Options(int start = 101) {
  ArmbandOptions o;
  o.start = start;
  return o;
}

TEST_F(ArmbandTest, BeginNumbersEachScenarioAsTheSecretaryChose) {
  struct Scenario {
    const char* what;
    std::vector<Row> rows;
    ArmbandOptions options;
    const char* tag;  // the window's order; "" record order
    std::vector<const char*> arms;
    int unassigned;
  };
  // Takes the options by value and applies each change to the copy in turn.
  auto with = [](ArmbandOptions o, std::initializer_list<void (*)(ArmbandOptions&)> changes) {
    for (auto change : changes) change(o);
    return o;
  };
  auto split = [](ArmbandOptions& o) { o.split_by_sex = true; };
  auto sweeps_apart = [](ArmbandOptions& o) { o.link_sweeps = false; };
  auto obedience_apart = [](ArmbandOptions& o) { o.link_obedience = false; };
  auto zeros = [](ArmbandOptions& o) { o.fill = ArmbandFill::kZero; };

  // In the second case, Sweepstakes A shares 120 with its dog's Breed entry even though the Breed
  // entry comes later, while Sweepstakes Z has no regular entry, stays blank and makes unassigned
  // 1.
  const Scenario scenarios[] = {
      {"sex split from 101: Dog, Bitch, Bitch, Dog",
       {{"Breed", "A", "Dog"},
        {"Breed", "B", "Bitch"},
        {"Breed", "C", "Bitch"},
        {"Breed", "D", "Dog"}},
       with(Options(), {split}),
       "",
       {"101", "102", "104", "105"},
       0},
      {"sweeps linked to a regular 120; a sweeps entry without a regular stays blank",
       {{"Sweepstakes", "A"}, {"Breed", "A"}, {"Sweepstakes", "Z"}},
       Options(120),
       "",
       {"120", "120", ""},
       1},
      {"a second sweeps entry of the dog stays blank and is counted",
       {{"Breed", "A"}, {"Sweepstakes", "A"}, {"Veteran Sweeps", "A"}},
       Options(),
       "",
       {"101", "101", ""},
       1},
      {"obedience linked, blank filled in 3 digits from 7",
       {{"Obedience", "A"}, {"Obedience", "A"}},
       Options(7),
       "",
       {"  7", "  7"},
       0},
      {"a regular class takes plain digits: 7, not \"  7\"",
       {{"Breed", "A"}},
       Options(7),
       "",
       {"7"},
       0},
      {"three obedience entries of one dog share its number",
       {{"Obedience", "A"}, {"Obedience", "A"}, {"Obedience", "A"}, {"Obedience", "B"}},
       Options(7),
       "",
       {"  7", "  7", "  7", "  8"},
       0},
      {"the first dog put on the obedience list is recognised later",
       {{"Obedience", "A"}, {"Obedience", "B"}, {"Obedience", "A"}},
       Options(7),
       "",
       {"  7", "  8", "  7"},
       0},
      {"linked obedience zero filled; the regular class stays plain",
       {{"Obedience", "A"}, {"Breed", "B"}},
       with(Options(7), {zeros}),
       "",
       {"007", "8"},
       0},
      {"deleted entries keep their armbands and are not counted",
       {{"Breed", "A", "Dog", "55", true},
        {"Sweepstakes", "A", "Dog", "66", true},
        {"Sweepstakes", "B", "Dog", "", true},
        {"Breed", "B"}},
       Options(),
       "",
       {"55", "66", "", "101"},
       0},
      {"sweeps apart: every sweeps entry its own plain number",
       {{"Sweepstakes", "A"}, {"Breed", "A"}},
       with(Options(), {sweeps_apart}),
       "",
       {"101", "102"},
       0},
      {"obedience apart: every obedience entry its own plain number",
       {{"Obedience", "A"}, {"Obedience", "A"}},
       with(Options(7), {obedience_apart}),
       "",
       {"7", "8"},
       0},
      {"the walk follows the chosen order (sort key)",
       {{"Breed", "A", "Dog", "", false, "151"}, {"Breed", "B", "Dog", "", false, "101"}},
       Options(),
       "srtkey",
       {"102", "101"},
       0},
      {"in armband order every entry is numbered once, by where it stood",
       {{"Breed", "A", "Dog", "3"}, {"Breed", "B", "Dog", "2"}, {"Breed", "C", "Dog", "1"}},
       Options(),
       "armband",
       {"103", "102", "101"},
       0},
      {"other sections (junior, rally, blank) take plain numbers",
       {{"Junior", "A"}, {"Rally", "B"}, {"", "C"}},
       Options(),
       "",
       {"101", "102", "103"},
       0},
      {"a dog's later regular entry gives the sweeps entry its number",
       {{"Breed", "A"}, {"Breed", "A"}, {"Sweepstakes", "A"}},
       Options(),
       "",
       {"101", "102", "102"},
       0},
      {"sex split and sweeps links together",
       {{"Breed", "A", "Dog"},
        {"Sweepstakes", "A", "Dog"},
        {"Breed", "B", "Bitch"},
        {"Sweepstakes", "B", "Bitch"},
        {"Breed", "C", "Dog"}},
       with(Options(), {split}),
       "",
       {"101", "101", "102", "102", "103"},
       0},
      {"sex words other than Dog and Bitch are not moved",
       {{"Breed", "A", "Male"}, {"Breed", "B", "Hembra"}},
       with(Options(), {split}),
       "",
       {"101", "102"},
       0},
      {"a new run blanks old numbers of entries it leaves without one",
       {{"Sweepstakes", "Z", "Dog", "150"},
        {"Breed", "A"},
        {"Sweepstakes", "A", "Dog", "101"},
        {"Veteran Sweeps", "A", "Dog", "160"},
        {"Obedience", "B", "Dog", "170"},
        {"Obedience", "B", "Dog", "171"}},
       Options(),
       "",
       {"", "101", "101", "", "102", "102"},
       2},
      {"section letters count in either case",
       {{"breed", "A"}, {"sweepstakes", "A"}},
       Options(),
       "",
       {"101", "101"},
       0},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.what);
    // Emptied between scenarios so record numbers start again at 1.
    ASSERT_TRUE(show().Zap());
    Add(s.rows);
    // Deleted records are made visible so the walk reaches them; the deleted-entries case shows
    // they keep their armbands anyway.
    show().SetHideDeletedRecs(false);
    // An empty tag means record order.
    show().SetOrderToTag(s.tag);
    ArmbandAssigner assigner(dm_);
    const ArmbandRunResult result = assigner.Begin(s.options);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.unassigned, s.unassigned);
    const std::vector<QString> arms = Arms();
    ASSERT_EQ(arms.size(), s.arms.size());
    for (size_t i = 0; i < arms.size(); ++i)
      EXPECT_EQ(arms[i], QLatin1String(s.arms[i])) << "record " << i + 1;
    // Begin leaves the show on its first entry with every tag sound.
    EXPECT_EQ(show().CheckIndex(), std::vector<std::string>{});
  }
}

TEST_F(ArmbandTest, NumbersTheFieldCannotHoldAreRefusedWithNothingWritten) {
  Add({{"Breed", "A", "Dog", "5"}, {"Breed", "B", "Bitch", "6"}});
  ArmbandOptions o = Options(99999);
  o.split_by_sex = true;  // 99999, then 100000 for the bitch
  ArmbandAssigner assigner(dm_);
  const ArmbandRunResult result = assigner.Begin(o);
  // Numbering the bitch would need 100000, which the field cannot hold, so the whole run is
  // refused.
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.contains(QStringLiteral("No armband was changed")))
      << result.error.toStdString();
  // The old numbers are untouched, so the range is checked before anything is written.
  EXPECT_EQ(Arms(), (std::vector<QString>{"5", "6"}));
  // The largest number the field holds is given.
  o.split_by_sex = false;
  o.start = 99998;
  ASSERT_TRUE(assigner.Begin(o).ok);
  EXPECT_EQ(Arms(), (std::vector<QString>{"99998", "99999"}));
}

TEST_F(ArmbandTest, ClearAllBlanksWhatTheOrderReachesAndLeavesHiddenEntries) {
  Add({{"Breed", "A", "Dog", "101"},
       {"Breed", "B", "Dog", "102", true},
       {"Breed", "C", "Dog", "103", true},
       {"Breed", "D", "Dog", ""}});
  ArmbandAssigner assigner(dm_);
  show().SetHideDeletedRecs(false);
  // Three records had a number, and the blank D is not counted; all four are blank afterwards.
  EXPECT_EQ(assigner.ClearAll(), 3u);
  // ClearAll leaves the table on its first record.
  EXPECT_EQ(show().RecNo(), 1u);
  EXPECT_EQ(Arms(), (std::vector<QString>{"", "", "", ""}));

  ASSERT_TRUE(show().Zap());
  Add({{"Breed", "A", "Dog", "101"}, {"Breed", "B", "Dog", "102", true}});
  show().SetHideDeletedRecs(true);
  // With deleted records hidden, the walk never reaches B, so it keeps 102 and only A is counted.
  EXPECT_EQ(assigner.ClearAll(), 1u);
  EXPECT_EQ(Arms(), (std::vector<QString>{"", "102"}));
  // Only the visible A is blank; the hidden B is not counted.
  EXPECT_EQ(CountUnassignedArmbands(show()), 1);
}

TEST_F(ArmbandTest, TheScratchTableListsTheLinkedEntries) {
  Add({{"Breed", "A"},
       {"Sweepstakes", "A"},
       {"Obedience", "B"},
       {"Obedience", "B"},
       {"Sweepstakes", "C", "Dog", "", true}});
  ArmbandAssigner assigner(dm_);
  show().SetHideDeletedRecs(false);
  ASSERT_TRUE(assigner.Begin(Options()).ok);
  TTzDbf& scratch = assigner.Scratch();
  ASSERT_TRUE(scratch.Active());
  // The scratch table is a file named vswpsarm.dbf.
  EXPECT_EQ(QFileInfo(QString::fromStdString(scratch.Path())).fileName(), "vswpsarm.dbf");
  std::vector<std::string> rows;
  for (uint32_t r = 1; r <= scratch.RecordCount(); ++r) {
    scratch.Go(r);
    rows.push_back(scratch.GetFieldTrim("section") + "|" + scratch.GetFieldTrim("reg") + "|" +
                   std::to_string(scratch.GetFieldInt("recnum")));
  }
  // Each row names an entry that took its number from an earlier record of the same dog: the
  // sweeps entry at 2 from the Breed entry at 1, and the obedience entry at 4 from the one at 3.
  // The deleted sweeps C is absent.
  EXPECT_EQ(rows, (std::vector<std::string>{"Sweepstakes|A|2", "Obedience|B|4"}));
  // A Begin without links leaves it alone; the next one with links empties it first.
  ArmbandOptions apart = Options();
  apart.link_sweeps = apart.link_obedience = false;
  ASSERT_TRUE(assigner.Begin(apart).ok);
  // Still the two rows from the first run.
  EXPECT_EQ(scratch.RecordCount(), 2u);
  ASSERT_TRUE(assigner.Begin(Options()).ok);
  // Emptied and filled again with the same two rows.
  EXPECT_EQ(scratch.RecordCount(), 2u);
}

TEST(ArmbandTextTest, NumberFormsAndTheStartField) {
  struct PostCase {
    const char* stored;
    ArmbandFill fill;
    int digits;
    const char* expected;
  };
  // "7" padded with blanks to 3 digits gives "  7"; a number longer than the digit count, such as
  // "1234", is kept whole; kNone gives an empty text.
  const PostCase posts[] = {
      {"7", ArmbandFill::kBlank, 3, "  7"},     {"7", ArmbandFill::kZero, 3, "007"},
      {"  7", ArmbandFill::kZero, 4, "0007"},   {"", ArmbandFill::kBlank, 3, "  0"},
      {"1234", ArmbandFill::kBlank, 3, "1234"}, {"120", ArmbandFill::kNone, 3, ""},
  };
  for (const PostCase& c : posts)
    EXPECT_EQ(ArmbandForPost(QLatin1String(c.stored), c.fill, c.digits), QLatin1String(c.expected))
        << c.stored;

  // Leading blanks are skipped and the leading digits read; text with no digits, an empty text,
  // "0" and a signed "+5" all fall back to 1.
  const std::pair<const char*, int> starts[] = {{"101", 101}, {"  42abc", 42}, {"7 8", 7},
                                                {"abc", 1},   {"", 1},         {"0", 1},
                                                {"+5", 1},    {"99999", 99999}};
  for (const auto& [typed, start] : starts) EXPECT_EQ(ArmbandStartOf(typed), start) << typed;

  // The fill name is matched regardless of case and surrounding blanks; any other text gives
  // kNone.
  EXPECT_EQ(ArmbandFillOf(QStringLiteral(" blankfilled")), ArmbandFill::kBlank);
  EXPECT_EQ(ArmbandFillOf(QStringLiteral("ZeroFilled")), ArmbandFill::kZero);
  EXPECT_EQ(ArmbandFillOf(QStringLiteral("Unknown")), ArmbandFill::kNone);

  // A ';' separates the message's lines.
  EXPECT_EQ(UnassignedArmbandsMessage(2),
            "There are 2 records that were NOT assigned an armband number.;These could be "
            "Sweeps entries without Regular Entries or duplicate entries.;Select the Index by "
            "Armband # and go to TOP to find the records.");
}

TEST(ArmbandTextTest, StartIsPresetFromTheArmbandStartPreference) {
  // No preference, a zero or a non-numeric value all give the preset 101.
  const std::pair<const char*, const char*> cases[] = {{"", "101"},
                                                       {"[Preferences]\nArmbandStart=250\n", "250"},
                                                       {"[Preferences]\nArmbandStart=0\n", "101"},
                                                       {"[Preferences]\nArmbandStart=x\n", "101"}};
  for (const auto& [ini, preset] : cases)
    EXPECT_EQ(ArmbandStartPreset(IniDocument::FromText(QLatin1String(ini))), QLatin1String(preset))
        << ini;
}

}  // namespace
}  // namespace bw
