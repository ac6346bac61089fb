// The catalog's selection: section tabs, the list of catalog groups in plain and variety mode,
// the section kinds and the check-mark commands.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "output/catalog_options.h"
#include "output/catalog_selection.h"

namespace bw {
namespace {

using test::TestClub;
using test::TestEntry;

class CatalogSelectionTest : public test::CatalogShowTest {
 protected:
  // Builds one entry with armband 1 in the given section, class key, catalog group and variety
  // key, which defaults to "2".
  static TestEntry Entry(const char* section, const char* key, const char* group,
                         const char* varkey = "2", bool deleted = false) {
    TestEntry e;
    e.arm = QStringLiteral("1");
    e.dog = QStringLiteral("Dog");
    e.section = QLatin1String(section);
    e.srtkey = QLatin1String(key);
    e.cat_group = QLatin1String(group);
    e.varkey = QLatin1String(varkey);
    e.deleted = deleted;
    return e;
  }
  // Item labels in list order.
  static QStringList Labels(const CatalogSelection& s) {
    QStringList out;
    for (const CatalogItem& i : s.Items()) out << i.label;
    return out;
  }
  // Item keys in list order.
  static QStringList Keys(const CatalogSelection& s) {
    QStringList out;
    for (const CatalogItem& i : s.Items()) out << i.key;
    return out;
  }
};

TEST_F(CatalogSelectionTest, TabsAreTheSectionsWithEntriesInClubOrder) {
  // The entries name their sections in the order Obedience, Breed, Junior; the tabs must come out
  // in the club's order instead.
  MakeShow({Entry("Obedience", "O01", "OBR", "9"), Entry("Breed", "151", "B1D"),
            Entry("Junior", "J01", "JRS", "9", /*deleted=*/true)});
  CatalogSelection s(dm_);
  s.Load();
  // Sweepstakes has no entries; a deleted entry still makes its section a tab.
  EXPECT_EQ(s.SectionTabs(), (QStringList{"Breed", "Junior", "Obedience"}));
  // The first tab is chosen after loading, which makes this a breed section.
  EXPECT_EQ(s.Section(), QStringLiteral("Breed"));
  EXPECT_EQ(s.Kind(), SectionKind::kBreed);
  // Opening hides the show's deleted records; Release puts the setting back.
  EXPECT_TRUE(dm_.TzDbf1().HideDeletedRecs());
  s.Release();
  EXPECT_FALSE(dm_.TzDbf1().HideDeletedRecs());
}

TEST_F(CatalogSelectionTest, VarietyModeListsEachGroupPerVariety) {
  MakeShow({Entry("Breed", "151", "B1D", "1"), Entry("Breed", "251", "B2B", "1"),
            Entry("Breed", "151", "B1D", "3"), Entry("Breed", "401", "B4B", "3")});
  CatalogSelection s(dm_);
  s.Load();
  ASSERT_TRUE(s.VarietyMode());
  // All groups of variety 1 in code order, then those of variety 3.
  EXPECT_EQ(Labels(s),
            (QStringList{
                "Regular Classes - Dogs - Longhaired", "Regular Classes - Bitches - Longhaired",
                "Regular Classes - Dogs - Wirehaired", "Best of Breed Competition - Wirehaired"}));
  // In variety mode each key is the variety digit followed by the group code.
  EXPECT_EQ(Keys(s), (QStringList{"1B1D", "1B2B", "3B1D", "3B4B"}));
}

TEST_F(CatalogSelectionTest, PlainModeForOneVarietyOrACombinedSection) {
  struct Case {
    int varieties;
    const char* section;
  };
  // One case is a one-variety club's breed section, the other is the Junior section of a
  // three-variety club; neither may split groups by variety.
  for (const Case c : {Case{1, "Breed"}, Case{3, "Junior"}}) {
    SCOPED_TRACE(c.section);
    TestClub club;
    club.number_of_varieties = c.varieties;
    WriteClub(club);
    // The show file is closed and deleted so each case builds its show from scratch.
    dm_.TzDbf1().Close();
    QFile::remove(Path("shows/TST-00001-06-07-2025.dbf"));
    // Breed cases use class 151 in group B1D, Junior cases use J01 and J02 in group JRS, each with
    // one entry in variety 1 and one in variety 3.
    MakeShow({Entry(c.section, c.section[0] == 'B' ? "151" : "J01",
                    c.section[0] == 'B' ? "B1D" : "JRS", "1"),
              Entry(c.section, c.section[0] == 'B' ? "151" : "J02",
                    c.section[0] == 'B' ? "B1D" : "JRS", "3")});
    CatalogSelection s(dm_);
    s.Load();
    // The case's section is picked by its tab index.
    s.ChooseSection(static_cast<int>(s.SectionTabs().indexOf(c.section)));
    EXPECT_FALSE(s.VarietyMode());
    ASSERT_EQ(s.Items().size(), 1u);
    EXPECT_EQ(s.Items()[0].key.size(), 3);  // the code as stored, no variety digit
  }
}

TEST_F(CatalogSelectionTest, GroupRecordsDeletedDuplicatedOrMissing) {
  // A second B1D record of the section and a deleted B3V record.
  TTzDbf& cats = dm_.CatGroups();
  // The appended record repeats code B1D under a different description.
  cats.Append();
  cats.SetFieldText("section", "Breed");
  cats.SetFieldText("cat_group", "B1D");
  cats.SetFieldText("descript", "Duplicate Dogs");
  cats.Post();
  // Record numbers start at 1; every B3V record of the group table is deleted.
  for (uint32_t r = 1; r <= cats.RecordCount(); ++r) {
    cats.Go(r);
    if (cats.GetFieldTrim("cat_group") == "B3V") cats.Delete();
  }
  MakeShow({Entry("Breed", "151", "B1D", "9"), Entry("Breed", "301", "B3V", "9"),
            Entry("Breed", "401", "B4B", "9", /*deleted=*/true)});
  // With one variety the keys stay plain group codes.
  TestClub club;
  club.number_of_varieties = 1;
  WriteClub(club);
  CatalogSelection s(dm_);
  s.Load();
  // The duplicate shows once; the deleted group record leaves B3V out; a group whose only entry
  // is deleted is still offered.
  EXPECT_EQ(Keys(s), (QStringList{"B1D", "B4B"}));
}

TEST_F(CatalogSelectionTest, SectionWithoutGroupRecordsReportsAnEmptyList) {
  // XYZ has no group record, so the section lists nothing and a single message explains why.
  MakeShow({Entry("Junior", "J01", "XYZ", "9")});
  CatalogSelection s(dm_);
  s.Load();
  EXPECT_TRUE(s.Items().empty());
  ASSERT_EQ(prompt_.asked().size(), 1u);
  const auto& asked = prompt_.asked().front();
  EXPECT_EQ(asked.kind, ScriptedPrompt::Asked::Kind::kPlainMessage);
  EXPECT_EQ(asked.lines,
            (QStringList{"There is a problem with your Catgroups Database ",
                         "The CatGroup Key of JRS in NOT in the database or is Deleted",
                         "Which is why no classes with checkboxes are shown for the "
                         "Section"}));
}

TEST_F(CatalogSelectionTest, SectionKindsComeFromTheFirstMatchingRecord) {
  MakeShow({Entry("Breed", "151", "B1D")});
  TTzDbf& sections = dm_.Sections();
  // A Nothing record with the full flag unset comes first, then one with the flag set; only the
  // first counts.
  sections.Append();
  sections.SetFieldText("name", "Nothing");
  sections.Post();
  sections.Append();  // a later record of the same name does not count
  sections.SetFieldText("name", "Nothing");
  sections.SetFieldBool("full", true);
  sections.Post();
  // Rally maps to the obedience kind, and a name with no record gives no kind.
  const std::pair<const char*, SectionKind> cases[] = {
      {"Breed", SectionKind::kBreed},    {"Sweepstakes", SectionKind::kSweeps},
      {"Obedience", SectionKind::kObed}, {"Rally", SectionKind::kObed},
      {"Nothing", SectionKind::kNone},   {"Absent", SectionKind::kNone}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(SectionKindOf(dm_, name), kind) << name;
}

TEST_F(CatalogSelectionTest, CheckMarkCommandsKeepTheCount) {
  MakeShow({Entry("Breed", "151", "B1D", "1"), Entry("Breed", "251", "B2B", "1"),
            Entry("Breed", "401", "B4B", "1")});
  CatalogSelection s(dm_);
  s.Load();
  ASSERT_EQ(s.Items().size(), 3u);
  // With no marks set the toggle offers to select everything.
  EXPECT_EQ(s.ToggleCaption(), QStringLiteral("Select All"));
  s.ToggleAll();
  EXPECT_EQ(s.CheckedCount(), 3);
  EXPECT_EQ(s.ToggleCaption(), QStringLiteral("De-Select All"));
  s.SetChecked(1, false);
  // Unchecking an item that is already unchecked leaves the count unchanged.
  s.SetChecked(1, false);  // unchanged mark: the count stays
  EXPECT_EQ(s.CheckedCount(), 2);
  // Every mark is inverted: two of three checked becomes only item 1 checked.
  s.SelectOpposite();
  EXPECT_EQ(s.CheckedCount(), 1);
  EXPECT_TRUE(s.Items()[1].checked);
  s.ToggleAll();  // "De-Select All"
  EXPECT_EQ(s.CheckedCount(), 0);
  s.SetChecked(2, true);
  s.ClearChecks();
  EXPECT_EQ(s.CheckedCount(), 0);
  // Keys match without regard to case, so "1b1d" checks 1B1D; the keys that match no item are
  // returned.
  EXPECT_EQ(s.CheckKeys({"1b1d", "9XXX"}), QStringList{"9XXX"});
  EXPECT_EQ(s.CheckedCount(), 1);
}

TEST_F(CatalogSelectionTest, CatalogOpensOnlyWithClubAndSecretaryNames) {
  MakeShow({Entry("Breed", "151", "B1D")});
  EXPECT_TRUE(CatalogMayOpen(dm_));
  IniFile ini = SettingsFile();
  // Removing the secretary's name must stop the catalog from opening.
  ASSERT_TRUE(ini.DeleteKey(QStringLiteral("SecretaryInfo"), QStringLiteral("Name")).ok);
  // The scripted answer closes the message that explains why it will not open.
  prompt_.AnswerMessage(u'O');
  EXPECT_FALSE(CatalogMayOpen(dm_));
  EXPECT_EQ(Messages(), QStringList{"Enter Club Info and Secretary Info under Options first"});
}

}  // namespace
}  // namespace bw
