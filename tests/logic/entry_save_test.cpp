// The checks and codes of Save, without the entry screen.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "entries/entry_rules.h"
#include "entries/entry_save.h"

namespace bw {
namespace {

class EntrySaveTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    MakeShow({});
    show().Append();
  }
  TTzDbf& show() { return dm_.TzDbf1(); }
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryChoices choices = Full();
    c.change(choices);
    show().SetFieldBool("day1", c.day_entered);
    const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
    EXPECT_FALSE(check.Ok());
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.focus, c.focus);
  }
}

TEST_F(EntrySaveTest, PassingChecksGiveTheClassCodesAndFillTheRecord) {
  show().SetFieldBool("day1", true);
  const EntryChoices choices = Full();
  const EntryCheck check = CheckEntryForSave(dm_, show(), choices);
  ASSERT_TRUE(check.Ok()) << check.message.toStdString();
  EXPECT_EQ(check.codes.sort_key, "251");
  EXPECT_EQ(check.codes.cat_group, "B2B");

  FillEntryCodes(dm_, show(), choices, check.codes, ArmbandMode::kInputAutomatic, true);
  EXPECT_EQ(show().GetFieldTrim("srtkey"), "251");
  EXPECT_EQ(show().GetFieldTrim("cat_group"), "B2B");
  EXPECT_EQ(show().GetFieldTrim("section"), "Breed");
  EXPECT_EQ(show().GetFieldTrim("class"), "Open");
  EXPECT_EQ(show().GetFieldTrim("sex"), "Bitch");
  EXPECT_EQ(show().GetFieldTrim("variety"), "Wirehaired");
  EXPECT_EQ(show().GetFieldTrim("varkey"), "3");  // third in the club's variety order
  EXPECT_EQ(show().GetFieldInt("show_num"), 1);
  // Armbands numbered as input: the new record's number + 100.
  EXPECT_EQ(show().GetFieldTrim("arm"), "101");
}

TEST_F(EntrySaveTest, TypedArmbandAndUnusedVarietyListAreLeftAlone) {
  show().SetFieldBool("day1", true);
  show().SetFieldText("arm", "7");
  show().SetFieldText("variety", "As typed");
  EntryChoices choices = Full();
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
