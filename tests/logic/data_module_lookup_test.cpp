// The data module's lookups (with their messages) and text helpers.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/ini_file.h"
#include "data_module_fixture.h"

namespace bw {
namespace {

using test::DataFolderTest;

// Each lookup test starts from a Startup that returned kOk on the empty scratch folder, so the
// lookups read the starter tables it leaves.
class LookupTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
  }
  // The message that the last lookup showed, lines joined by "|"; empty when it showed none.
  QString LastMessage(size_t before) const {
    // Compares the number of all prompts asked with the count taken before the call. When it has
    // grown, the newest message line is returned, otherwise an empty string.
    return prompt_.asked().size() > before ? Messages().back() : QString();
  }

  Tdmod dm_;
};

// ---- Class headings --------------------------------------------------------------------------

TEST_F(LookupTest, ClassHeadingsFromTheStarterClasses) {
  struct Case {
    const char* key;
    const char* breed;
    const char* variety;
    const char* full;
    const char* sweeps;
  };
  // A blank variety leaves only the breed, as in "Dachshund.". The sweepstakes form inserts
  // "Sweepstakes." after the breed part. Junior keys replace breed and variety with "Junior
  // Showmanship." in the full name, but the sweepstakes form still starts with the breed.
  const Case cases[] = {
      {"101", "Dachshund", "Smooth", "Dachshund Smooth.  Puppy, 6 to 9 Months Dogs.",
       "Dachshund Smooth.  Sweepstakes.  Puppy, 6 to 9 Months Dogs."},
      // Trailing blanks of the arguments and of the sort key do not count.
      {"111  ", "Dachshund   ", "   ", "Dachshund.  12 to 18 Months Dogs.",
       "Dachshund.  Sweepstakes.  12 to 18 Months Dogs."},
      {"521", "Poodle", "Toy", "Poodle Toy.  Brace.", "Poodle Toy.  Sweepstakes.  Brace."},
      // Junior showmanship judges the handler: breed and variety are left out.
      {"J01", "Dachshund", "Smooth", "Junior Showmanship.  Novice, Junior.",
       "Dachshund Smooth.  Sweepstakes.  Novice, Junior."},
      {"J21", "Dachshund", "", "Junior Showmanship.  Master.", "Dachshund.  Sweepstakes.  Master."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const QString key = QLatin1String(c.key);
    EXPECT_EQ(dm_.Get_FullClassName(key, QLatin1String(c.breed), QLatin1String(c.variety)),
              QLatin1String(c.full));
    EXPECT_EQ(dm_.Get_SweepsClassName(key, QLatin1String(c.breed), QLatin1String(c.variety)),
              QLatin1String(c.sweeps));
  }
  // The sweepstakes-only name has no breed or variety part.
  EXPECT_EQ(dm_.Get_SweepsOnlyClassName(QStringLiteral("702")),
            QStringLiteral("Sweepstakes.  Puppy, 9 to 12 Months Bitches."));
  EXPECT_EQ(dm_.Get_ObedClassName(QStringLiteral("O02")), QStringLiteral("Novice B"));
  // The obedience name keeps its trailing blank, so it is not trimmed.
  EXPECT_EQ(dm_.Get_ObedClassName(QStringLiteral("R11")), QStringLiteral("Rally Intermediate "));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(LookupTest, ClassLookupsScanEveryRecordAndLeaveThePositionAlone) {
  TTzDbf& classes = dm_.ShowClasses();
  // A junior class in a section typed in small letters, marked deleted: still found.
  classes.Append();
  classes.SetFieldText("section", "junior");
  classes.SetFieldText("classname", "Pee Wee");
  classes.SetFieldText("srtkey", "J99");
  classes.Post();
  classes.Delete();
  // A tag and a position are set before the call, so the check after it can show that the lookup
  // restores both.
  classes.SetOrderToTag("srtkey");
  classes.Go(3);
  const uint32_t recno = classes.RecNo();

  EXPECT_EQ(dm_.Get_FullClassName(QStringLiteral("J99"), QStringLiteral("Beagle"), QString()),
            QStringLiteral("Junior Showmanship.  Pee Wee."));
  EXPECT_EQ(classes.RecNo(), recno);
  // The tag set as "srtkey" is reported in capitals.
  EXPECT_EQ(classes.CurrentTag(), "SRTKEY");
}

TEST_F(LookupTest, UnknownSortKeysAreReportedAndNamedUnknownClass) {
  struct Case {
    const char* lookup;
    std::function<QString(Tdmod&)> call;
    const char* message;
  };
  // The full, sweepstakes and sweepstakes-only lookups all report a miss with the same message
  // naming Get_FullClassName.
  const char* const kFull =
      "Unknown key in Get_FullClassName of [X9]|Using -- Unknown Class -- for Description";
  const Case cases[] = {
      {"full", [](Tdmod& d) { return d.Get_FullClassName("X9", "Beagle", "13 Inch"); }, kFull},
      {"sweeps", [](Tdmod& d) { return d.Get_SweepsClassName("X9", "Beagle", ""); }, kFull},
      {"sweeps only", [](Tdmod& d) { return d.Get_SweepsOnlyClassName("X9"); }, kFull},
      {"obedience", [](Tdmod& d) { return d.Get_ObedClassName("X9"); },
       "Unknown key in Get_ObedClassName of [X9]|Using -- Unknown Class -- for Description"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup);
    // Each call is expected to show a message, so an answer is queued first.
    prompt_.AnswerMessage(u'O');
    const size_t before = prompt_.asked().size();
    // The returned text is "Unknown Class", without the dashes the message puts around it.
    EXPECT_EQ(c.call(dm_), QStringLiteral("Unknown Class"));
    EXPECT_EQ(LastMessage(before), QLatin1String(c.message));
  }
}

// ---- Catalog groups --------------------------------------------------------------------------

TEST_F(LookupTest, CatalogGroupHeaderAndFooters) {
  EXPECT_EQ(dm_.Get_CatGroupHeader(QStringLiteral("B1D")),
            QStringLiteral("REGULAR CLASSES - DOGS"));
  // Trailing blanks of the group key do not stop the match.
  EXPECT_EQ(dm_.Get_CatGroupHeader(QStringLiteral("B4B  ")),
            QStringLiteral("BEST OF BREED COMPETITION"));
  std::array<QString, 4> footers;
  ASSERT_TRUE(dm_.Get_CatGroupFooters(QStringLiteral("B4B"), footers));
  EXPECT_TRUE(footers[0].startsWith(QStringLiteral("Best of Breed ")));
  EXPECT_TRUE(footers[3].startsWith(QStringLiteral("Awards of Merit ")));
  ASSERT_TRUE(dm_.Get_CatGroupFooters(QStringLiteral("B5N"), footers));
  // A group whose footers are blank returns four empty strings, not what the array held before.
  EXPECT_EQ(footers, (std::array<QString, 4>{}));  // blank footers are blank, not left over
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(LookupTest, CatalogGroupMissesCompareCaseAndSayNothingForFooters) {
  prompt_.AnswerMessage(u'O');
  // The lower-case key misses. The returned text and the message both repeat the key as given.
  EXPECT_EQ(dm_.Get_CatGroupHeader(QStringLiteral("rgd")), QStringLiteral("Unknown Group rgd"));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], QStringLiteral("CatGroup key of [rgd] not found!|Using -- Unknown "
                                          "Group -- for Description"));

  std::array<QString, 4> footers = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                    QStringLiteral("d")};
  // For a missing group the footers lookup returns false, leaves the array as it was and shows no
  // message, so the count stays at 1.
  EXPECT_FALSE(dm_.Get_CatGroupFooters(QStringLiteral("ZZ"), footers));
  EXPECT_EQ(footers[0], QStringLiteral("a"));
  EXPECT_EQ(footers[3], QStringLiteral("d"));
  EXPECT_EQ(Messages().size(), 1);
}

// ---- Judges ----------------------------------------------------------------------------------

TEST_F(LookupTest, JudgeNamesThroughTheAssignments) {
  TTzDbf& judges = dm_.Judges();
  judges.Append();
  judges.SetFieldInt("judge_num", 12);
  judges.SetFieldText("first", "Eleanor");
  judges.SetFieldText("last", "Vance");
  judges.Post();
  // The assignments table is closed after Startup and has to be opened before rows can be added.
  ASSERT_FALSE(dm_.ShwJudges().Active());
  ASSERT_TRUE(dm_.Open_JudgeAssignments());
  TTzDbf& assign = dm_.ShwJudges();
  auto add = [&](const char* club, int show, int day, int judge, const char* key) {
    assign.Append();
    assign.SetFieldText("clubid", club);
    assign.SetFieldInt("show_num", show);
    assign.SetFieldInt("day_num", day);
    if (judge >= 0) assign.SetFieldInt("judge_num", judge);
    assign.SetFieldText("srtkey", key);
    assign.Post();
  };
  add("ABC", 6, 1, 99, "101");  // another show of the club
  add("ABC", 7, 1, 12, "101");
  add("ABC", 7, 2, -1, "101");  // no judge number
  add("ABC", 7, 1, 40, "102");  // a judge not in the judges table
  // Closing it here makes the lookup open the table itself. The check at the end of the test
  // confirms the lookup left it open.
  assign.Close();               // the lookup opens the assignments itself
  // Only assignments of show 7 count, so the row for show 6 is never picked.
  dm_.CurrentShow().show_number = 7;

  struct Case {
    const char* club;
    const char* key;
    int day;
    const char* name;
    const char* message;  // empty: none
  };
  // The assignment key joins the club, the show number right-aligned in five places, the day and
  // the sort key. For club "ABC", show 7, day 1 and key "111" this gives "ABC    71111". Trailing
  // blanks of the club are dropped. The day-2 row has no judge number, which reads as 0, and judge
  // 40 has no judge record.
  const Case cases[] = {
      {"ABC", "101", 1, "Eleanor Vance", ""},
      {"ABC   ", "101", 1, "Eleanor Vance", ""},
      {"ABC", "101", 2, "Unknown Judge     0",
       "Judge Num of [    0] not found in Judges database!|Using -- Unknown Judge -- for "
       "Description"},
      {"ABC", "102", 1, "Unknown Judge    40",
       "Judge Num of [   40] not found in Judges database!|Using -- Unknown Judge -- for "
       "Description"},
      {"ABC", "111", 1, "Unknown Judge ABC    71111",
       "Judge key of [ABC    71111] not found in Judge Assignments!|Using -- Unknown Judge -- "
       "for Description"},
      {"XYZ", "101", 1, "Unknown Judge XYZ    71101",
       "Judge key of [XYZ    71101] not found in Judge Assignments!|Using -- Unknown Judge -- "
       "for Description"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.club) + c.key + std::to_string(c.day));
    // Only the failing cases show a message, so only they get a queued answer.
    if (*c.message) prompt_.AnswerMessage(u'O');
    const size_t before = prompt_.asked().size();
    EXPECT_EQ(dm_.Get_JudgeName(QLatin1String(c.club), QLatin1String(c.key), c.day),
              QLatin1String(c.name));
    EXPECT_EQ(LastMessage(before), QLatin1String(c.message));
  }
  EXPECT_TRUE(dm_.ShwJudges().Active());
}

// ---- Settings-based lookups ------------------------------------------------------------------

TEST_F(LookupTest, ClubNameAndLastOpenedFilesComeFromTheSettingsFile) {
  // Before the settings file holds these entries, each lookup answers "Unknown".
  EXPECT_EQ(dm_.Get_ClubName(), QStringLiteral("Unknown"));
  EXPECT_EQ(dm_.Get_LastOpenedShow(), QStringLiteral("Unknown"));
  EXPECT_EQ(dm_.Get_LastOpenedMail(), QStringLiteral("Unknown"));
  IniFile ini(Path(QStringLiteral("gendefs.ini")));
  ASSERT_TRUE(ini.WriteString(QStringLiteral("Club2-Info"), QStringLiteral("ClubName"),
                              QStringLiteral("Valley Dachshund Club")));
  // The club name comes from the section "Club<N>-Info", where N is the open show's club number.
  // Club 1 has no such section.
  dm_.CurrentShow().club_number = 2;
  EXPECT_EQ(dm_.Get_ClubName(), QStringLiteral("Valley Dachshund Club"));
  dm_.CurrentShow().club_number = 1;
  EXPECT_EQ(dm_.Get_ClubName(), QStringLiteral("Unknown"));

  ASSERT_TRUE(dm_.Set_LastOpenedShow(Path(QStringLiteral("shows/ABC-00001-01-02-2024.dbf"))));
  ASSERT_TRUE(dm_.Set_LastOpenedMail(Path(QStringLiteral("maildata/Dachshund.dbf"))));
  EXPECT_EQ(dm_.Get_LastOpenedShow(), Path(QStringLiteral("shows/ABC-00001-01-02-2024.dbf")));
  // The last mail file is stored under section LastMail, key LastOpenedMail.
  EXPECT_EQ(ini.ReadString(QStringLiteral("LastMail"), QStringLiteral("LastOpenedMail"), {}),
            Path(QStringLiteral("maildata/Dachshund.dbf")));
}

TEST_F(LookupTest, ShowDateTextFollowsTheDateFormatPreference) {
  struct Case {
    const char* format;  // "" leaves the preference unset
    int days;
    const char* first;
    const char* last;
    const char* text;
  };
  // An unset preference gives the American form, and the format name matches without regard to
  // case. The text is a range when a last date is set or there is more than one day. With no last
  // date it ends after "thru ". Each case appends another date record, and the preference written
  // by one case stays for the next.
  const Case cases[] = {
      {"", 1, "20240305", "", "March 5, 2024"},
      {"American", 2, "20240305", "20240306", "March 5, 2024 thru March 6, 2024"},
      {"British", 2, "20240305", "20240306", "5 March 2024 thru 6 March 2024"},
      {"british", 1, "20241231", "", "31 December 2024"},
      // A last date makes the range even for one day; several days keep it without one.
      {"American", 1, "20240101", "20240102", "January 1, 2024 thru January 2, 2024"},
      {"American", 3, "20240101", "", "January 1, 2024 thru "},
  };
  IniFile ini(Path(QStringLiteral("gendefs.ini")));
  TTzDbf& dates = dm_.ShowDates();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (*c.format) {
      ASSERT_TRUE(ini.WriteString(QStringLiteral("Preferences"), QStringLiteral("DateFormat"),
                                  QLatin1String(c.format)));
    }
    dates.Append();
    dates.SetFieldInt("num_days", c.days);
    dates.SetFieldDate("show_date", tz::ParseDtos(c.first));
    dates.SetFieldDate("last_date", tz::ParseDtos(c.last));
    dates.Post();
    EXPECT_EQ(dm_.Get_ShowDateText(), QLatin1String(c.text));
  }
}

// ---- Sections of the open show ---------------------------------------------------------------

TEST_F(LookupTest, RallyAndObedienceInTheOpenShow) {
  // Without an open show neither section can be found.
  EXPECT_FALSE(dm_.Has_RallyClasses());  // no show open
  const QString path = Path(QStringLiteral("shows/ABC-00001-01-02-2024.dbf"));
  // The new show file takes the Show table's structure, and the show is opened on it exclusively.
  dm_.Show().CopyStruTo(path.toStdString());
  TTzDbf& show = dm_.TzDbf1();
  show.SetDbfFileName(path.toStdString());
  show.SetExclusive(true);
  ASSERT_TRUE(show.Open());
  auto add = [&](const char* section, int day) {
    show.Append();
    show.SetFieldText("section", section);
    // The day fields are logical fields named day1 to day4. A day of 0 leaves every day field
    // blank.
    if (day) show.SetFieldBool("day" + std::to_string(day), true);
    show.Post();
  };
  add("Breed", 1);
  EXPECT_FALSE(dm_.Has_RallyClasses());
  EXPECT_FALSE(dm_.Has_ObedienceClasses());

  // The leading blank and the small letters still count as obedience.
  add(" obedience", 0);
  add("Rally", 2);
  // The Rally entry is deleted yet still counts.
  show.Delete();  // deleted entries count too
  add("Rallye", 3);
  EXPECT_TRUE(dm_.Has_ObedienceClasses());
  EXPECT_TRUE(dm_.Has_RallyClasses());
  EXPECT_TRUE(dm_.Has_RallyOnDay(u'2'));
  EXPECT_FALSE(dm_.Has_RallyOnDay(u'1'));
  EXPECT_FALSE(dm_.Has_RallyOnDay(u'3'));  // "Rallye" is not the rally section
  EXPECT_FALSE(dm_.Has_RallyOnDay(u'x'));
  add("RALLY", 4);
  // Any character other than 1 to 3 asks about day 4.
  EXPECT_TRUE(dm_.Has_RallyOnDay(u'x'));  // any other character is day 4
  EXPECT_TRUE(dm_.Has_RallyOnDay(u'4'));
}

// ---- Text helpers ----------------------------------------------------------------------------

TEST(DmodTextTest, SplitAtWidth) {
  struct Case {
    const char* text;
    int width;
    const char* line;
    const char* rest;
  };
  // A split at a blank or a hyphen keeps that character at the end of the line. A width of 0 still
  // takes one character, so each call makes progress.
  const Case cases[] = {
      {"short", 10, "short", ""},
      {"abc def", 7, "abc ", "def"},  // exactly the width: split at the last break at or before
      {"end.", 4, "end.", ""},
      {"Bred by Exhibitor", 10, "Bred by ", "Exhibitor"},
      {"Smith, Jones", 6, "Smith,", "Jones"},  // a second break character is dropped
      {"Smith, Jones", 7, "Smith, ", "Jones"},
      {"Ann-Marie Smith", 5, "Ann-", "Marie Smith"},
      {"Supercalifragilistic", 5, "Super", "califragilistic"},  // no break: cut at the width
      {"abc", 0, "a", "bc"},
      {"", 3, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
    const SplitText s = Tdmod::Split_AtWidth(QLatin1String(c.text), c.width);
    EXPECT_EQ(s.line, QLatin1String(c.line));
    EXPECT_EQ(s.rest, QLatin1String(c.rest));
  }
}

// Splitting repeatedly at width 12 must give non-empty lines no wider than 12, and must finish
// within 100 rounds.
TEST(DmodTextTest, SplittingALongTextEndsWithLinesNoWiderThanTheWidth) {
  QString rest = QStringLiteral(
      "CH Foxhollow's Copper Penny, bred by Margaret Ellison and Joan Pryce-Whitcombe; "
      "Supercalifragilisticexpialidocious.  End");
  QString joined;
  for (int guard = 0; !rest.isEmpty(); ++guard) {
    ASSERT_LT(guard, 100);
    const SplitText s = Tdmod::Split_AtWidth(rest, 12);
    EXPECT_LE(s.line.size(), 12);
    EXPECT_FALSE(s.line.isEmpty());
    joined += s.line;
    rest = s.rest;
  }
  EXPECT_TRUE(joined.endsWith(QStringLiteral("End")));
}

TEST(DmodTextTest, NumbersAndNames) {
  // Zero_Fill never cuts a wider number, and a minus sign takes one of the places: -7 in 3 gives
  // "-07".
  EXPECT_EQ(Tdmod::Zero_Fill(7, 3), QStringLiteral("007"));
  EXPECT_EQ(Tdmod::Zero_Fill(0, 2), QStringLiteral("00"));
  EXPECT_EQ(Tdmod::Zero_Fill(1234, 3), QStringLiteral("1234"));
  EXPECT_EQ(Tdmod::Zero_Fill(-7, 3), QStringLiteral("-07"));
  EXPECT_EQ(Tdmod::RightAligned(7, 5), QStringLiteral("    7"));
  // RightAligned never cuts either, so 123456 in 5 stays six characters.
  EXPECT_EQ(Tdmod::RightAligned(123456, 5), QStringLiteral("123456"));
  EXPECT_EQ(Tdmod::TrimRight(QStringLiteral("  a b  ")), QStringLiteral("  a b"));
  EXPECT_EQ(Tdmod::Double_Ampersands(QStringLiteral("Smith & Jones & Co")),
            QStringLiteral("Smith && Jones && Co"));
  // Ampersands with blanks around them are doubled, while the one inside "AT&T" is left alone.
  EXPECT_EQ(Tdmod::Double_Ampersands(QStringLiteral("AT&T")), QStringLiteral("AT&T"));
  EXPECT_EQ(Tdmod::Dashes_For_Underscores(QStringLiteral("ABC_00012_10_05_2002.dbf")),
            QStringLiteral("ABC-00012-10-05-2002.dbf"));
}

TEST(DmodTextTest, ReadWholeNumber) {
  struct Case {
    const char* text;
    int value;
  };
  // Blanks, a plus sign, commas and a dollar sign are passed over. Reading stops at the first
  // other character, so "12 34" gives 12. Results are held to 32767 and -32768, and text with no
  // digits gives 0.
  for (const Case c : {Case{" 42 ", 42}, Case{"+17", 17}, Case{"1,234", 1234}, Case{"$1,200", 1200},
                       Case{"12 34", 12}, Case{"7x", 7}, Case{"-5", -5}, Case{"40000", 32767},
                       Case{"-40000", -32768}, Case{"abc", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Tdmod::ReadWholeNumber(QLatin1String(c.text)), c.value);
  }
}

TEST(DmodTextTest, DatesInWords) {
  EXPECT_EQ(Tdmod::LongDate({2024, 3, 5}, tz::DateFormat::American),
            QStringLiteral("March 5, 2024"));
  EXPECT_EQ(Tdmod::LongDate({2024, 11, 25}, tz::DateFormat::British),
            QStringLiteral("25 November 2024"));
  // An empty date gives an empty string.
  EXPECT_EQ(Tdmod::LongDate({}, tz::DateFormat::American), QString());
  struct Case {
    tz::Date date;
    const char* day;
  };
  // The cases include a leap day.
  for (const Case c : {Case{{2000, 1, 1}, "Sat"}, Case{{2024, 3, 5}, "Tue"},
                       Case{{2024, 2, 29}, "Thu"}, Case{{2025, 10, 5}, "Sun"}}) {
    EXPECT_EQ(Tdmod::WeekdayAbbrev(c.date), QLatin1String(c.day)) << c.day;
  }
}

}  // namespace
}  // namespace bw
