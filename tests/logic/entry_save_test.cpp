// The checks and codes of Save, without the entry screen.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "entries/entry_rules.h"
#include "entries/entry_save.h"

namespace bw {
namespace {

// Tests the save checks of an entry and the codes they yield, with no entry screen.
// CheckEntryForSave runs its checks in a fixed order and returns the first failure's message and
// the field to focus, or, when all of them pass, the class codes (sort key and catalog group).
// FillEntryCodes then writes those codes, the choices and an armband into the show's current
// record, and InputArmband works out an armband number on its own. Each test uses the one record
// SetUp appends to an empty show, and sets day1 itself because the day check reads the record, not
// the choices.
class EntrySaveTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    // An empty show followed by one Append gives a single new record, so the armband tests below
    // see it as record 1.
    MakeShow({});
    show().Append();
  }
  // The show table of the fixture's data module; its current record is the one the checks read and
  // FillEntryCodes writes.
  TTzDbf& show() { return dm_.TzDbf1(); }
  // Choices that pass every check when day1 is set; each case changes one of them to make a single
  // check fail.
  static EntryChoices Full() {
    EntryChoices c;
    c.sex = QStringLiteral("Bitch");
    c.section = QStringLiteral("Breed");
    c.class_name = QStringLiteral("Open");
    c.variety_in_use = true;
    c.variety = QStringLiteral("Wirehaired");
    return c;
  }
};

TEST_F(EntrySaveTest, EachMissingChoiceStopsSaveWithItsMessageAndField) {
  struct Case {
    const char* what;
    void (*change)(EntryChoices&);
    bool day_entered;
    QString message;
    EntryField focus;
  };
  // "Nowhere" names no division with a class record, so no sort key can be found and the focus
  // goes to the division field, not the class.
  const Case cases[] = {
      {"no sex", [](EntryChoices& c) { c.sex.reset(); }, true, kNoSexMessage, EntryField::kSex},
      {"no section", [](EntryChoices& c) { c.section.reset(); }, true, kNoSectionMessage,
       EntryField::kSection},
      {"no class", [](EntryChoices& c) { c.class_name.reset(); }, true, kNoClassMessage,
       EntryField::kClass},
      {"no class record", [](EntryChoices& c) { c.division = QStringLiteral("Nowhere"); }, true,
       kNoSortKeyMessage, EntryField::kDivision},
      {"no day", [](EntryChoices&) {}, false, kNoDayMessage, EntryField::kDays},
      // The sex check comes before the day check.
      {"no sex, no day", [](EntryChoices& c) { c.sex.reset(); }, false, kNoSexMessage,
       EntryField::kSex},
  };
  // Each case starts again from Full(), so only one change is in effect at a time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryChoices choices = Full();
    c.change(choices);
    // The same record serves every case, so day1 is written on each pass to undo the previous
    // case's value.
    show().SetFieldBool("day1", c.day_entered);
    const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
    EXPECT_FALSE(check.Ok());
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.focus, c.focus);
  }
}

TEST_F(EntrySaveTest, BlankVarietyStopsSaveWhileTheVarietyListIsInUse) {
  show().SetFieldBool("day1", true);
  struct Case {
    const char* what;
    bool in_use;
    const char* variety;
    const char* section;
    const char* class_name;
    bool ok;
  };
  const Case cases[] = {
      {"blank variety, list in use", true, "", "Breed", "Open", false},
      {"blanks only", true, "   ", "Breed", "Open", false},
      {"variety chosen", true, "Smooth", "Breed", "Open", true},
      {"list not in use", false, "", "Breed", "Open", true},
      // Junior's varieties are combined: its entries print under variety key 9 without one.
      {"combined section", true, "", "Junior", "Novice", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryChoices choices = Full();
    choices.variety_in_use = c.in_use;
    // An empty C string gives an empty variety, and "   " tests that blanks alone count as no
    // variety.
    choices.variety = QLatin1String(c.variety);
    choices.section = QLatin1String(c.section);
    choices.class_name = QLatin1String(c.class_name);
    // Junior classes are found only under the Junior division, so without this line the combined
    // case would stop at the sort-key check.
    if (QLatin1String(c.section) == u"Junior") choices.division = QStringLiteral("Junior");
    const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
    EXPECT_EQ(check.Ok(), c.ok) << check.message.toStdString();
    if (!c.ok) {
      EXPECT_EQ(check.message, kNoVarietyMessage);
      EXPECT_EQ(check.focus, EntryField::kVariety);
    }
  }
  // The earlier checks come first.
  EntryChoices no_sex = Full();
  no_sex.sex.reset();
  no_sex.variety.clear();
  EXPECT_EQ(CheckEntryForSave(dm_, show(), no_sex).message, kNoSexMessage);
}

TEST_F(EntrySaveTest, MaleAndFemaleFindTheDogAndBitchClasses) {
  show().SetFieldBool("day1", true);
  struct Case {
    const char* male;
    const char* female;
    const char* sex;
    const char* sort_key;
    const char* group;
  };
  // The sort key's first digit and the group's middle digit follow the word's position in
  // sex_words, whatever the language: the first word gives 151 and B1D, the second 251 and B2B.
  const Case cases[] = {
      {"Male", "Female", "Male", "151", "B1D"},      {"Male", "Female", "Female", "251", "B2B"},
      {"Machos", "Hembras", "Machos", "151", "B1D"}, {"Machos", "Hembras", "Hembras", "251", "B2B"},
      {"Dog", "Bitch", "Dog", "151", "B1D"},         {"Dog", "Bitch", "Bitch", "251", "B2B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sex);
    EntryChoices choices = Full();
    // The pair is given as (male word, female word), and sex is matched against it.
    choices.sex_words = {QLatin1String(c.male), QLatin1String(c.female)};
    choices.sex = QLatin1String(c.sex);
    const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
    ASSERT_TRUE(check.Ok()) << check.message.toStdString();
    EXPECT_EQ(check.codes.sort_key, QLatin1String(c.sort_key));
    EXPECT_EQ(check.codes.cat_group, QLatin1String(c.group));
  }
}

TEST_F(EntrySaveTest, ArmbandsGivenAsInputStartAtTheStartNumber) {
  struct Case {
    bool adding;
    uint32_t record, count;
    int start;
    const char* armband;
  };
  // Without a start number the armband is the record number plus 100: adding with 4 records makes
  // record 5, giving 105. With start 501 it is start plus record number minus 1: adding with 4
  // records gives 505, and record 1 gives 501.
  const Case cases[] = {
      {true, 0, 4, 0, "105"},     // no start set: record 5 gets 105
      {false, 2, 9, 0, "102"},    //
      {true, 0, 0, 501, "501"},   // the first record gets the start number
      {true, 0, 4, 501, "505"},   //
      {false, 1, 9, 501, "501"},  //
      {false, 3, 9, -7, "103"},   // a start below 1 counts as unset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.armband);
    EXPECT_EQ(InputArmband(c.adding, c.record, c.count, c.start), QLatin1String(c.armband));
  }
  show().SetFieldBool("day1", true);
  const EntryChoices choices = Full();
  const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
  ASSERT_TRUE(check.Ok());
  // The last argument is the start number; the show holds only the SetUp record, so it gets 301
  // itself.
  FillEntryCodes(dm_, show(), choices, check.codes, ArmbandMode::kInputAutomatic, true, 301);
  EXPECT_EQ(show().GetFieldTrim("arm"), "301");  // the show is empty: the first record
}

TEST_F(EntrySaveTest, PassingChecksGiveTheClassCodesAndFillTheRecord) {
  show().SetFieldBool("day1", true);
  const EntryChoices choices = Full();
  const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
  ASSERT_TRUE(check.Ok()) << check.message.toStdString();
  EXPECT_EQ(check.codes.sort_key, "251");
  EXPECT_EQ(check.codes.cat_group, "B2B");

  // No start number is passed here, so the armband falls back to record number plus 100.
  FillEntryCodes(dm_, show(), choices, check.codes, ArmbandMode::kInputAutomatic, true);
  EXPECT_EQ(show().GetFieldTrim("srtkey"), "251");
  EXPECT_EQ(show().GetFieldTrim("cat_group"), "B2B");
  EXPECT_EQ(show().GetFieldTrim("section"), "Breed");
  EXPECT_EQ(show().GetFieldTrim("class"), "Open");
  EXPECT_EQ(show().GetFieldTrim("sex"), "Bitch");
  EXPECT_EQ(show().GetFieldTrim("variety"), "Wirehaired");
  EXPECT_EQ(show().GetFieldTrim("varkey"), "3");  // third in the club's variety order
  // show_num is read as an integer, unlike the text fields above.
  EXPECT_EQ(show().GetFieldInt("show_num"), 1);
  // Armbands numbered as input: the new record's number + 100.
  EXPECT_EQ(show().GetFieldTrim("arm"), "101");
}

TEST_F(EntrySaveTest, TypedArmbandAndUnusedVarietyListAreLeftAlone) {
  show().SetFieldBool("day1", true);
  // A typed armband and variety are already in the record before the fill.
  show().SetFieldText("arm", "7");
  show().SetFieldText("variety", "As typed");
  EntryChoices choices = Full();
  // With the variety list not in use, the record's variety text is kept and no variety key is
  // written.
  choices.variety_in_use = false;
  const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
  ASSERT_TRUE(check.Ok());
  FillEntryCodes(dm_, show(), choices, check.codes, ArmbandMode::kInputAutomatic, true);
  EXPECT_EQ(show().GetFieldTrim("arm"), "7");
  EXPECT_EQ(show().GetFieldTrim("variety"), "As typed");
  EXPECT_EQ(show().GetFieldTrim("varkey"), "");
}

}  // namespace
}  // namespace bw
