// The new-show dialog "Enter New Show Info" driven with QTest offscreen.
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "../logic/data_module_fixture.h"
#include "data/data_module.h"
#include "data/new_show_dialog.h"
#include "data/paths.h"
#include "data/settings.h"

namespace bw {
namespace {

// Fixture for the new-show dialog: starts the data module, writes the club settings, adds three
// show dates for club ABC and then builds the dialog, so the dialog is created only once settings
// and dates are in place.
class NewShowDialogTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // A failed startup ends SetUp here, so no test runs against tables that did not open.
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    IniFile ini(DataPaths::SettingsFile());
    // Club slots 1 and 3 get the names ABC and XYZ and slot 2 is left unset; the first test
    // expects the unset slot to be listed as "Club2".
    ASSERT_TRUE(ini.Update([](IniDocument& doc) {
      doc.SetValue(QStringLiteral("ClubInfo"), QStringLiteral("1"), QStringLiteral("ABC"));
      doc.SetValue(QStringLiteral("ClubInfo"), QStringLiteral("3"), QStringLiteral("XYZ"));
      doc.SetValue(QStringLiteral("Club1-Info"), QStringLiteral("ClubID"), QStringLiteral("ABC"));
      doc.SetValue(QStringLiteral("Club1-Info"), QStringLiteral("DefaultBreed"),
                   QStringLiteral("Dachshund"));
    }));
    // Dates for ABC numbers 1, 2 and 7, on 1, 2 and 7 January 2024; the dialog proposes 8, one
    // above the highest number, not the gap at 3.
    for (int number : {1, 2, 7}) AddShowDates(QStringLiteral("ABC"), number);
    dialog_ = std::make_unique<TNewShw>(dm_);
  }
  // Destroys the dialog at the end of each test while dm_ still exists.
  void TearDown() override { dialog_.reset(); }

  // Appends a one-day ShowDates record whose day of January 2024 equals the show number, e.g.
  // number 7 gives 2024-01-07; a failed Post ends only this helper, with the failure recorded.
  void AddShowDates(const QString& club, int number) {
    TTzDbf& t = dm_.ShowDates();
    t.Append();
    t.SetFieldText("clubid", club.toStdString());
    t.SetFieldInt("show_num", number);
    t.SetFieldDate("show_date", {2024, 1, number});
    t.SetFieldInt("num_days", 1);
    ASSERT_TRUE(t.Post());
  }

  // Looks a child up by object name; a missing widget is recorded as a failure naming it, and
  // nullptr is returned.
  template <typename W>
  W* Find(const char* name) {
    W* w = dialog_->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Maps a date field's name to its inner line edit, e.g. "firstDayEdit" to "firstDayEdit_text".
  QLineEdit* Text(const char* date_field) {
    return Find<QLineEdit>((std::string(date_field) + "_text").c_str());
  }
  // Day labels are named by number, e.g. day 2 gives "dayLabel2Edit".
  QLineEdit* Label(int day) {
    return Find<QLineEdit>(("dayLabel" + std::to_string(day) + "Edit").c_str());
  }
  // Clearing first makes the key clicks replace the text; real key events run the dialog's input
  // filtering and change handlers as typing would.
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // A real mouse click sends the button's clicked signal into the dialog's okay path.
  void ClickOkay() { QTest::mouseClick(Find<QPushButton>("okayButton"), Qt::LeftButton); }

  Tdmod dm_;
  std::unique_ptr<TNewShw> dialog_;
};

// Slots with a ClubInfo name show that name and the unset slot shows "Club2"; picking XYZ, a club
// with no shows, proposes number 1 and leaves one day label visible.
TEST_F(NewShowDialogTest, OpensWithClubListAndProposedNumber) {
  dialog_->show();
  auto* clubs = Find<QComboBox>("clubCombo");
  ASSERT_EQ(clubs->count(), kClubSlotCount);
  EXPECT_EQ(clubs->itemText(0), u"ABC");
  EXPECT_EQ(clubs->itemText(1), u"Club2");
  EXPECT_EQ(clubs->itemText(2), u"XYZ");
  EXPECT_EQ(clubs->currentIndex(), 0);
  EXPECT_EQ(Find<QLineEdit>("showNumberEdit")->text(), u"8");  // shows 1, 2 and 7
  EXPECT_EQ(dialog_->windowTitle(), u"Enter New Show Info");

  clubs->setCurrentIndex(2);  // a club without shows
  EXPECT_EQ(Find<QLineEdit>("showNumberEdit")->text(), u"1");
  EXPECT_EQ(dialog_->VisibleDayLabels(), 1);
}

// With one day, a first-day entry leaves the last day and the labels alone; with several days it
// sets the last day to first day plus days minus one and fills each label with a weekday name.
TEST_F(NewShowDialogTest, FirstDayFillsLastDayAndLabelsOnlyForSeveralDays) {
  dialog_->show();
  // One day: what is in the last day and the labels stays.
  Type(Text("lastDayEdit"), QStringLiteral("01/01/2030"));
  Type(Label(1), QStringLiteral("AB"));
  Type(Text("firstDayEdit"), QStringLiteral("10/04/2025"));
  EXPECT_EQ(Text("lastDayEdit")->text(), u"01/01/2030");
  EXPECT_EQ(Label(1)->text(), u"AB");

  // Three days: last day and labels from the first day, three labels visible.
  Find<QSpinBox>("numDaysSpin")->setValue(3);
  // Changing the day count alone already shows three labels.
  EXPECT_EQ(dialog_->VisibleDayLabels(), 3);
  Type(Text("firstDayEdit"), QStringLiteral("10/04/2025"));  // a Saturday
  // 10/04/2025 plus two days gives 10/06/2025, labelled Sat, Sun and Mon.
  EXPECT_EQ(Text("lastDayEdit")->text(), u"10/06/2025");
  EXPECT_EQ(Label(1)->text(), u"Sat");
  EXPECT_EQ(Label(2)->text(), u"Sun");
  EXPECT_EQ(Label(3)->text(), u"Mon");
  // The fourth label is hidden because only three days are set.
  EXPECT_TRUE(Label(4)->isHidden());

  // A month end.
  Type(Text("firstDayEdit"), QStringLiteral("02/28/2024"));
  // 2024 is a leap year, so day 2 is 29 February, a Thursday, and day 3 is 1 March.
  EXPECT_EQ(Text("lastDayEdit")->text(), u"03/01/2024");
  EXPECT_EQ(Label(2)->text(), u"Thu");
}

// A blank first day makes Okay close the dialog as rejected, without opening TzDbf1 and without
// touching any file.
TEST_F(NewShowDialogTest, EmptyFirstDayClosesWithNothingMade) {
  dialog_->show();
  Type(Text("firstDayEdit"), QStringLiteral("   "));
  // The snapshot is taken after typing and just before Okay, so only what Okay does is compared.
  const auto before = test::Snapshot(Root());
  ClickOkay();
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_FALSE(dm_.TzDbf1().Active());
  EXPECT_EQ(test::Snapshot(Root()), before);
}

// A typed number 12 replaces the proposed one; two days from Saturday 10/5/2002 fill day 1 with
// "Sat", while the "XB" typed afterwards replaces day 2's label.
TEST_F(NewShowDialogTest, OkayCreatesTheShowWithTypedNumberAndLabels) {
  dialog_->show();
  Type(Find<QLineEdit>("showNumberEdit"), QStringLiteral("12"));
  Find<QSpinBox>("numDaysSpin")->setValue(2);
  Type(Text("firstDayEdit"), QStringLiteral("10/5/2002"));
  Type(Label(2), QStringLiteral("XB"));
  ClickOkay();

  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  // The file name takes the club code, the number zero-padded to five digits and the date as
  // MM-DD-YYYY, so "10/5/2002" becomes 10-05-2002.
  ASSERT_EQ(dialog_->Result().outcome, NewShowOutcome::kCreated);
  // The date part as the short date form writes it, whatever was typed.
  EXPECT_EQ(dialog_->Result().path, Path(QStringLiteral("shows/ABC-00012-10-05-2002.dbf")));
  EXPECT_TRUE(dm_.TzDbf1().Active());
  TTzDbf& dates = dm_.ShowDates();
  EXPECT_EQ(dates.GetFieldInt("show_num"), 12);
  EXPECT_EQ(dates.GetFieldInt("num_days"), 2);
  EXPECT_EQ(dates.GetFieldTrim("day1lab"), "Sat");
  EXPECT_EQ(dates.GetFieldTrim("day2lab"), "XB");
  EXPECT_EQ(dates.GetFieldDate("last_date"), (tz::Date{2002, 10, 6}));
  // ABC sits in club slot 1, so the current show records club number 1.
  EXPECT_EQ(dm_.CurrentShow().club_number, 1);
}

// A show file for the proposed number 8 on that date is made first, so Okay must refuse it, tell
// the user once, add no date record and keep the dialog open for another number.
TEST_F(NewShowDialogTest, ExistingShowFileIsRefusedAndTheDialogStays) {
  const QString existing = Path(QStringLiteral("shows/ABC-00008-03-09-2024.dbf"));
  dm_.Show().CopyStruTo(existing.toStdString());
  dialog_->show();
  Type(Text("firstDayEdit"), QStringLiteral("03/09/2024"));
  // The record count is taken before Okay to show that the refusal appends no ShowDates record.
  const uint32_t dates_before = dm_.ShowDates().RecordCount();
  // The answer for the one message box is queued before the click, because the box would otherwise
  // wait for input.
  prompt_.AnswerMessage(u'O');
  ClickOkay();

  EXPECT_EQ(dialog_->Result().outcome, NewShowOutcome::kFileExists);
  EXPECT_TRUE(dialog_->isVisible());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains(u"ABC-00008-03-09-2024.dbf already exists"));
  EXPECT_EQ(dm_.ShowDates().RecordCount(), dates_before);

  // Another number makes the show.
  Type(Find<QLineEdit>("showNumberEdit"), QStringLiteral("9"));
  ClickOkay();
  EXPECT_EQ(dialog_->Result().outcome, NewShowOutcome::kCreated);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("shows/ABC-00009-03-09-2024.dbf"))));
}

// Month 13 cannot be read, so Okay shows the padded "Invalid date" message, keeps the dialog open
// and changes nothing on disk.
TEST_F(NewShowDialogTest, InvalidDateIsToldAndNothingMade) {
  dialog_->show();
  Type(Text("firstDayEdit"), QStringLiteral("13/45/2024"));
  const auto before = test::Snapshot(Root());
  ClickOkay();
  ASSERT_FALSE(prompt_.asked().empty());
  EXPECT_EQ(prompt_.asked().back().kind, ScriptedPrompt::Asked::Kind::kPlainMessage);
  EXPECT_EQ(prompt_.asked().back().lines,
            QStringList{QStringLiteral("        Invalid date       ")});
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(test::Snapshot(Root()), before);
}

// The dialog kept the previous show's first day, days, last day and labels: a quick Okay made the
// next show under the old date.
TEST_F(NewShowDialogTest, EachOpeningStartsEmptyWithTodayProposed) {
  // Today is formatted with tz::FormatDate, the form the field is expected to show.
  const QString today = QString::fromStdString(tz::FormatDate(tz::Today()));
  dialog_->show();
  EXPECT_EQ(Text("firstDayEdit")->text(), today);
  Find<QSpinBox>("numDaysSpin")->setValue(3);
  // Typed as digits only; the field adds the slashes, and with three days the last day becomes
  // 10/06/2025.
  Type(Text("firstDayEdit"), QStringLiteral("10042025"));
  Type(Label(3), QStringLiteral("CL3"));
  ASSERT_EQ(Text("lastDayEdit")->text(), u"10/06/2025");
  QTest::mouseClick(Find<QPushButton>("cancelButton"), Qt::LeftButton);
  ASSERT_FALSE(dialog_->isVisible());

  // Showing the dialog again must reset every field from the cancelled opening and propose today.
  dialog_->show();
  EXPECT_EQ(Text("firstDayEdit")->text(), today);
  EXPECT_EQ(Find<QSpinBox>("numDaysSpin")->value(), 1);
  EXPECT_TRUE(dialog_->findChild<TDateField*>(QStringLiteral("lastDayEdit"))->Text().isEmpty());
  // All four labels are checked, including those hidden now but filled in the previous opening.
  for (int day = 1; day <= 4; ++day) EXPECT_TRUE(Label(day)->text().isEmpty()) << day;
  EXPECT_EQ(dialog_->VisibleDayLabels(), 1);
  EXPECT_EQ(dialog_->focusWidget(), Text("firstDayEdit"));

  // A quick Okay makes today's one-day show, not the previous one's.
  ClickOkay();
  ASSERT_EQ(dialog_->Result().outcome, NewShowOutcome::kCreated);
  EXPECT_EQ(dm_.ShowDates().GetFieldDate("show_date"), tz::Today());
  EXPECT_EQ(dm_.ShowDates().GetFieldInt("num_days"), 1);
  EXPECT_EQ(dm_.ShowDates().GetFieldTrim("day3lab"), "");
}

// Digits only, as the entry screen's birth date takes them; the slashes come from the field.
TEST_F(NewShowDialogTest, DateFieldsTakeDigitsAndTheCalendarFollowsTheLocale) {
  // Digits fill the field around its own slashes, and a typed letter is dropped, so "06x15/2025"
  // still reads 06/15/2025.
  dialog_->show();
  Type(Text("firstDayEdit"), QStringLiteral("06142025"));
  EXPECT_EQ(Text("firstDayEdit")->text(), u"06/14/2025");
  Type(Text("lastDayEdit"), QStringLiteral("06x15/2025"));  // letters are refused
  EXPECT_EQ(Text("lastDayEdit")->text(), u"06/15/2025");
  EXPECT_EQ(dialog_->findChild<TDateField*>(QStringLiteral("firstDayEdit"))->Date(),
            (tz::Date{2025, 6, 14}));

  // The default locale is saved here and restored after the cases, together with the American date
  // format, so later tests see the usual settings.
  const QLocale saved;
  struct Case {
    QLocale locale;
    tz::DateFormat format;
    Qt::DayOfWeek first;
  };
  // With a language set, the locale decides the first weekday whatever the program's format (US
  // Sunday, UK Monday); the C locale falls back on the format: American gives Sunday, British
  // gives Monday.
  const Case cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), tz::DateFormat::British, Qt::Sunday},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), tz::DateFormat::American, Qt::Monday},
      // No language set: the program's date format tells.
      {QLocale::c(), tz::DateFormat::American, Qt::Sunday},
      {QLocale::c(), tz::DateFormat::British, Qt::Monday},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    tz::SetDateFormat(c.format);
    EXPECT_EQ(TDateField::CalendarFirstDayOfWeek(), c.first);
    // A new field is built after each setting so that its calendar picks up the current locale and
    // format.
    TDateField field(QStringLiteral("probe"));
    auto* calendar = field.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->firstDayOfWeek(), c.first);
  }
  QLocale::setDefault(saved);
  tz::SetDateFormat(tz::DateFormat::American);
}

}  // namespace
}  // namespace bw
