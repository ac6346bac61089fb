// Show files: the name rule, File New's checks and creation, File Open's rename, club, show dates
// and breed checks.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "data/breed_lookup.h"
#include "data/club_defaults_data.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/show_files.h"
#include "data/sort_keys.h"
#include "data_module_fixture.h"
#include "storage/dates.h"

namespace bw {
namespace {

using test::DataFolderTest;

// One show-table row for MakeShow: the owner's last name, the breed, and whether the record is
// marked deleted after it is posted.
struct Entry {
  std::string last;
  std::string breed;
  bool deleted = false;
};

// Points DataPaths at a temporary folder and starts a data module on it, so each test works on its
// own copy of the settings, show dates and shows folders.
class ShowFilesTest : public DataFolderTest {
 protected:
  // The data folder's own path must hold no "_": the rename rule looks at every folder above a
  // show file.
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(plain_dir_.isValid());
    ASSERT_FALSE(plain_dir_.path().contains(u'_'));
    // The root is set before Startup so that the module's tables are opened under the temporary
    // folder.
    DataPaths::SetRoot(plain_dir_.path());
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
  }
  QString Root() const { return plain_dir_.path() + u'/'; }
  QString Path(const QString& relative) const { return Root() + relative; }
  // SetDateFormat is a free, process-wide setting and one test switches it to British, so every
  // test ends by putting back the American format that the other expectations assume.
  void TearDown() override { tz::SetDateFormat(tz::DateFormat::American); }

  // Writes settings keys: {section, key, value}.
  void Settings(const std::vector<std::array<QString, 3>>& keys) {
    // Each call opens the settings file and applies all given keys in one Update; a false result
    // from Update fails the test at once.
    IniFile ini(DataPaths::SettingsFile());
    ASSERT_TRUE(ini.Update([&](IniDocument& doc) {
      for (const auto& k : keys) doc.SetValue(k[0], k[1], k[2]);
    }));
  }
  // Club slot `slot` named `slot_id`, its section with club ID and default breed.
  void Club(int slot, const QString& slot_id, const QString& club_id = QString(),
            const QString& breed = QStringLiteral("Dachshund")) {
    // Writes three keys, for example Club(3, "ABC"): ClubInfo/3 = ABC, then ClubID = ABC (the slot
    // name stands in when club_id is empty) and DefaultBreed = Dachshund in the slot's section.
    const QString section = ClubSectionName(slot);
    Settings({{QStringLiteral("ClubInfo"), QString::number(slot), slot_id},
              {section, QStringLiteral("ClubID"), club_id.isEmpty() ? slot_id : club_id},
              {section, QStringLiteral("DefaultBreed"), breed}});
  }

  // Appends one show dates record to the module's own table; a deleted record is posted first and
  // marked afterwards, so it stays in the file as a deleted row.
  void AddShowDates(const QString& club, int number, const tz::Date& first = {2024, 3, 9},
                    int days = 1, bool deleted = false) {
    TTzDbf& t = dm_.ShowDates();
    t.Append();
    t.SetFieldText("clubid", club.toStdString());
    t.SetFieldInt("show_num", number);
    t.SetFieldDate("show_date", first);
    t.SetFieldInt("num_days", days);
    ASSERT_TRUE(t.Post());
    if (deleted) t.Delete();
  }

  // A show table with entries, made outside TzDbf1.
  void MakeShow(const QString& path, const std::vector<Entry>& entries) {
    // The parent folder is made first because some tests place shows in folders that do not exist
    // yet, such as old_shows or my_shows.
    QDir().mkpath(QFileInfo(path).path());
    // The table takes TzDbf1's field list from the catalog but is a separate object, so
    // dm_.TzDbf1() is left untouched while the fixture file is written.
    TTzDbf t("Fixture");
    t.DbfFields = CatalogTable(TableId::kTzDbf1).fields;
    t.SetDbfFileName(path.toStdString());
    t.SetExclusive(true);
    ASSERT_TRUE(t.Open());
    for (const Entry& e : entries) {
      t.Append();
      t.SetFieldText("last", e.last);
      t.SetFieldText("breed", e.breed);
      ASSERT_TRUE(t.Post());
      if (e.deleted) t.Delete();
    }
    // Closing releases the exclusively opened file before the code under test tries to open or
    // rename it.
    t.Close();
  }

  QString ShowPath(const QString& name) { return Path(QStringLiteral("shows/") + name); }

  // The template itself holds no "_"; the assertion in SetUp still guards against a system
  // temporary path that holds one.
  QTemporaryDir plain_dir_{QDir::tempPath() + QStringLiteral("/bwshowfiles-XXXXXX")};
  Tdmod dm_;
};

// ---- Names ---------------------------------------------------------------------------------

TEST_F(ShowFilesTest, FileNameFollowsClubNumberAndShortDate) {
  // In American order 2002-10-05 is written month first, so ABC, show 12 becomes
  // ABC-00012-10-05-2002.dbf, with the number padded to five digits.
  const tz::Date day{2002, 10, 5};
  EXPECT_EQ(NewShowFileName(QStringLiteral("ABC"), 12, day), u"ABC-00012-10-05-2002.dbf");
  // British order swaps day and month: 05-10-2002.
  tz::SetDateFormat(tz::DateFormat::British);
  EXPECT_EQ(NewShowFileName(QStringLiteral("ABC"), 12, day), u"ABC-00012-05-10-2002.dbf");
}

TEST_F(ShowFilesTest, NamePartsReadBack) {
  struct Case {
    const char* path;
    const char* club;
    int number;
  };
  // The club part is read back in upper case, a number part that is not numeric gives 0, and a
  // name with no "-" gives the whole upper-cased file name as its club and 0 as its number.
  const Case cases[] = {
      {"/data/shows/ABC-00012-10-05-2002.dbf", "ABC", 12},
      {"/data/shows/abc-00012-10-05-2002.dbf", "ABC", 12},
      {"/da-ta/shows/XY-7-1-1-2020.dbf", "XY", 7},  // the folder's "-" does not count
      {"/data/shows/ABC-x12-10-05-2002.dbf", "ABC", 0},
      {"/data/shows/ABC.dbf", "ABC.DBF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ClubIdOfShowFile(QLatin1String(c.path)), QLatin1String(c.club));
    EXPECT_EQ(ShowNumberOfShowFile(QLatin1String(c.path)), c.number);
  }
}

// The slot number is one-based and the last exact match wins: ABC stands in positions 1 and 3, so
// 3 is returned; "abc" differs in case and no match gives 0.
TEST_F(ShowFilesTest, ClubSlotMatchIsExactAndTakesTheLast) {
  const QStringList club_slots = {QStringLiteral("ABC"), QStringLiteral("Club2"),
                                  QStringLiteral("ABC"), QStringLiteral("abc")};
  EXPECT_EQ(FindClubSlot(club_slots, QStringLiteral("ABC")), 3);
  EXPECT_EQ(FindClubSlot(club_slots, QStringLiteral("XYZ")), 0);
  EXPECT_EQ(FindClubSlot({QStringLiteral("abc")}, QStringLiteral("ABC")), 0);
}

// ---- File New ------------------------------------------------------------------------------

TEST_F(ShowFilesTest, NewShowNeedsClubIdAndDefaultBreed) {
  struct Case {
    const char* name;
    const char* club_id;  // nullptr: not written
    const char* breed;
    QString message;
  };
  // "club1" (the slot's default name) and a blank-padded lowercase " unknown " both count as no
  // club ID; when nothing is set, the club ID message wins over the breed message.
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, kNoClubIdMessage},
      {"slot default", "club1", "Dachshund", kNoClubIdMessage},
      {"Unknown written", " unknown ", "Dachshund", kNoClubIdMessage},
      {"no breed", "ABC", nullptr, kNoDefaultBreedMessage},
      {"ready", "ABC", "Dachshund", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are built in memory only; NewShowBlocker reads the document it is given, and no
    // file is written.
    IniDocument doc;
    if (c.club_id)
      doc.SetValue(QStringLiteral("Club1-Info"), QStringLiteral("ClubID"),
                   QLatin1String(c.club_id));
    if (c.breed)
      doc.SetValue(QStringLiteral("Club1-Info"), QStringLiteral("DefaultBreed"),
                   QLatin1String(c.breed));
    EXPECT_EQ(NewShowBlocker(doc), c.message);
  }
}

// The proposal is the club's highest show_num plus one, or 1 when the club has no record: ABC
// holds 1, 7 and 2, so 8; XYZ holds 40, so 41; the "abc" 30 is not counted.
TEST_F(ShowFilesTest, ProposedNumberFollowsTheClubsHighestShow) {
  EXPECT_EQ(ProposedShowNumber(dm_.ShowDates(), QStringLiteral("ABC")), 1);
  AddShowDates(QStringLiteral("ABC"), 1);
  AddShowDates(QStringLiteral("XYZ"), 40);
  AddShowDates(QStringLiteral("ABC"), 7);
  AddShowDates(QStringLiteral("ABC"), 2);
  AddShowDates(QStringLiteral("abc"), 30);  // another club: the match is exact
  EXPECT_EQ(ProposedShowNumber(dm_.ShowDates(), QStringLiteral("ABC")), 8);
  EXPECT_EQ(ProposedShowNumber(dm_.ShowDates(), QStringLiteral("DEF")), 1);
  EXPECT_EQ(ProposedShowNumber(dm_.ShowDates(), QStringLiteral("XYZ")), 41);
}

TEST_F(ShowFilesTest, CreateNewShowMakesDatesRecordTableAndIndex) {
  NewShowInfo info;
  info.club_number = 2;
  info.club_id = QStringLiteral("ABC");
  info.show_number = 12;
  info.first_day = {2002, 10, 5};
  info.num_days = 2;
  info.day_labels = {QStringLiteral("Sat"), QStringLiteral("Sun"), QString(), QString()};
  info.last_day = {2002, 10, 6};
  // Kept so the record count in the file header on disk can be checked afterwards, which shows the
  // record reached the file.
  const uint32_t dates_before = dm_.ShowDates().RecordCount();

  const NewShowResult result = CreateNewShow(dm_, info);
  ASSERT_EQ(result.outcome, NewShowOutcome::kCreated);
  EXPECT_EQ(result.path, ShowPath(QStringLiteral("ABC-00012-10-05-2002.dbf")));
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();

  // The show dates record, read from disk.
  EXPECT_EQ(test::HeaderRecordCount(Path(QStringLiteral("userdata/shwdates2.dbf"))),
            dates_before + 1);
  // The dates table is still on the record CreateNewShow posted, so its fields can be read without
  // a search.
  TTzDbf& dates = dm_.ShowDates();
  EXPECT_EQ(dates.GetFieldTrim("clubid"), "ABC");
  EXPECT_EQ(dates.GetFieldInt("show_num"), 12);
  EXPECT_EQ(dates.GetFieldDate("show_date"), (tz::Date{2002, 10, 5}));
  EXPECT_EQ(dates.GetFieldInt("num_days"), 2);
  EXPECT_EQ(dates.GetFieldTrim("day1lab"), "Sat");
  EXPECT_EQ(dates.GetFieldTrim("day2lab"), "Sun");
  EXPECT_EQ(dates.GetFieldDate("last_date"), (tz::Date{2002, 10, 6}));

  // The table: the placeholder's structure, no records, its index built, open in name order.
  EXPECT_EQ(test::ReadDescriptors(result.path),
            test::ReadDescriptors(Path(QStringLiteral("pgmdata/showdb.dbf"))));
  EXPECT_EQ(test::HeaderRecordCount(result.path), 0u);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("indexs/ABC-00012-10-05-2002.mdx"))));
  TTzDbf& show = dm_.TzDbf1();
  ASSERT_TRUE(show.Active());
  EXPECT_TRUE(show.Exclusive());
  EXPECT_EQ(show.CurrentTag(), "NAME");
  // The path of the new show is also recorded as the last opened show.
  EXPECT_EQ(dm_.Get_LastOpenedShow(), result.path);

  // The module's current show state is filled from the same NewShowInfo, including the club slot
  // number.
  const ShowState& state = dm_.CurrentShow();
  EXPECT_EQ(state.club_number, 2);
  EXPECT_EQ(state.club_id, u"ABC");
  EXPECT_EQ(state.show_number, 12);
  EXPECT_EQ(state.num_days, 2);
  EXPECT_EQ(state.day_labels[1], u"Sun");
}

TEST_F(ShowFilesTest, CreateNewShowNeverReplacesAnExistingShow) {
  // Same club, number and first day, even spelt in other case on disk.
  const QString existing = ShowPath(QStringLiteral("abc-00012-10-05-2002.dbf"));
  // Two entries are written so that a replaced or emptied file would show up in the snapshot.
  MakeShow(existing, {{"SMITH", "Dachshund"}, {"JONES", "Dachshund"}});
  // The whole data folder is snapshotted, so any write at all, such as a new dates record or a new
  // index, fails the final comparison.
  const auto before = test::Snapshot(Root());
  const uint32_t dates_before = dm_.ShowDates().RecordCount();

  NewShowInfo info;
  info.club_id = QStringLiteral("ABC");
  info.show_number = 12;
  info.first_day = {2002, 10, 5};
  // Queues the answer to the one message box CreateNewShow shows; Messages() then returns the
  // texts shown.
  prompt_.AnswerMessage(u'O');
  const NewShowResult result = CreateNewShow(dm_, info);

  EXPECT_EQ(result.outcome, NewShowOutcome::kFileExists);
  ASSERT_EQ(Messages().size(), 1);
  // The message names the file as it is spelt on disk, in lower case, not the name that would have
  // been built.
  EXPECT_TRUE(Messages()[0].startsWith(u"The show file abc-00012-10-05-2002.dbf already exists."))
      << Messages()[0].toStdString();
  EXPECT_EQ(dm_.ShowDates().RecordCount(), dates_before);
  EXPECT_FALSE(dm_.TzDbf1().Active());
  EXPECT_EQ(test::Snapshot(Root()), before);
}

TEST_F(ShowFilesTest, ClubIdThatIsNoFileNameIsRefused) {
  // Empty, blank-only and path-like IDs ("../X", "/" and "\" inside) are each refused before
  // anything is written or opened.
  for (const char* club_id : {"", "  ", "../X", "A/B", "A\\B"}) {
    SCOPED_TRACE(club_id);
    const auto before = test::Snapshot(Root());
    NewShowInfo info;
    info.club_id = QLatin1String(club_id);
    info.first_day = {2024, 3, 9};
    prompt_.AnswerMessage(u'O');
    EXPECT_EQ(CreateNewShow(dm_, info).outcome, NewShowOutcome::kBadClubId);
    // back() is used because Messages() keeps adding up over the loop's iterations.
    EXPECT_TRUE(Messages().back().startsWith(u"The Club ID [")) << Messages().back().toStdString();
    EXPECT_EQ(test::Snapshot(Root()), before);
    EXPECT_FALSE(dm_.TzDbf1().Active());
  }
}

// ---- File Open -----------------------------------------------------------------------------

class OpenShowTest : public ShowFilesTest {
 protected:
  // Slot 1 is ABC with Dachshund as its default breed, and show 12 of ABC runs three days from
  // 2002-10-05, labelled FRI, SAT and SUN.
  void SetUp() override {
    ShowFilesTest::SetUp();
    Club(1, QStringLiteral("ABC"));
    AddShowDates(QStringLiteral("ABC"), 12, {2002, 10, 5}, 3);
    TTzDbf& dates = dm_.ShowDates();
    dates.Edit();
    dates.SetFieldText("day1lab", "FRI");
    dates.SetFieldText("day2lab", "SAT");
    dates.SetFieldText("day3lab", "SUN");
    ASSERT_TRUE(dates.Post());
    // Leaves the dates table on its first record rather than on the one just edited.
    dates.First();
  }
  // The name that the dates record set up in SetUp describes: club ABC, show 12, first day
  // 10-05-2002.
  const QString kName = QStringLiteral("ABC-00012-10-05-2002.dbf");
};

TEST_F(OpenShowTest, OpensAndTakesClubShowAndDays) {
  // Slot 3 also names ABC, after slot 1, so the later slot is expected to be taken.
  Club(3, QStringLiteral("ABC"), QStringLiteral("ABC"), QStringLiteral("Dachshund"));
  // SMITH's Beagle does not stop the open because live Dachshund entries exist; ADAMS sorts first
  // by name although it is the second record.
  MakeShow(ShowPath(kName), {{"SMITH", "Beagle"}, {"ADAMS", "Dachshund"}, {"JONES", "Dachshund"}});

  const OpenShowResult result = OpenShowFile(dm_, ShowPath(kName));
  ASSERT_EQ(result.outcome, OpenShowOutcome::kOpened);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
  EXPECT_EQ(result.club_number, 3);  // the last slot naming the club
  EXPECT_EQ(result.club.default_breed, u"Dachshund");
  const ShowState& state = dm_.CurrentShow();
  EXPECT_EQ(state.club_number, 3);
  EXPECT_EQ(state.club_id, u"ABC");
  EXPECT_EQ(state.show_number, 12);
  EXPECT_EQ(state.num_days, 3);
  EXPECT_EQ(state.day_labels[0], u"FRI");
  EXPECT_EQ(state.day_labels[2], u"SUN");
  TTzDbf& show = dm_.TzDbf1();
  EXPECT_EQ(show.CurrentTag(), "NAME");
  EXPECT_EQ(show.GetFieldTrim("last"), "ADAMS");  // first in name order
  EXPECT_EQ(dm_.Get_LastOpenedShow(), ShowPath(kName));
}

// A chosen name with "_" is renamed on disk with "-" in its place before opening; the underscore
// file is gone afterwards.
TEST_F(OpenShowTest, UnderscoresInTheFileNameBecomeDashesOnDisk) {
  const QString chosen = ShowPath(QStringLiteral("ABC_00012_10_05_2002.dbf"));
  MakeShow(chosen, {{"SMITH", "Dachshund"}});

  const OpenShowResult result = OpenShowFile(dm_, chosen);
  EXPECT_EQ(result.outcome, OpenShowOutcome::kOpened);
  EXPECT_FALSE(QFileInfo::exists(chosen));
  EXPECT_TRUE(QFileInfo::exists(ShowPath(kName)));
  EXPECT_EQ(QString::fromStdString(dm_.TzDbf1().Path()), ShowPath(kName));

  // A name without "_" opens where it is, whatever its folder is called.
  const QString elsewhere = Path(QStringLiteral("old_shows/") + kName);
  MakeShow(elsewhere, {{"SMITH", "Dachshund"}});
  EXPECT_EQ(OpenShowFile(dm_, elsewhere).outcome, OpenShowOutcome::kOpened);
  EXPECT_EQ(QString::fromStdString(dm_.TzDbf1().Path()), elsewhere);
}

TEST_F(OpenShowTest, RenameThatCannotStayInItsFolderOrWouldReplaceFails) {
  struct Case {
    const char* name;
    const char* chosen;   // under the data folder
    const char* blocker;  // an existing file in the rename's way, or nullptr
  };
  // A folder above the file holding "_" fails even when a dash-spelt twin folder exists, and an
  // existing target file is never replaced.
  const Case cases[] = {
      {"folder with underscore", "shows/old_shows/ABC_00012_10_05_2002.dbf", nullptr},
      {"folder with underscore, dash twin present", "my_shows/ABC_00012_10_05_2002.dbf",
       "my-shows/ABC-00012-10-05-2002.dbf"},
      {"target exists", "shows/ABC_00012_10_05_2002.dbf", "shows/ABC-00012-10-05-2002.dbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString chosen = Path(QLatin1String(c.chosen));
    MakeShow(chosen, {{"SMITH", "Dachshund"}});
    if (c.blocker) MakeShow(Path(QLatin1String(c.blocker)), {{"JONES", "Dachshund"}});
    // Taken after the fixture files are made, so the comparison proves that neither the chosen
    // file nor the blocker was moved or changed.
    const auto before = test::Snapshot(Root());
    const qsizetype messages_before = Messages().size();
    prompt_.AnswerMessage(u'O');

    const OpenShowResult result = OpenShowFile(dm_, chosen);
    EXPECT_EQ(result.outcome, OpenShowOutcome::kRenameFailed);
    ASSERT_EQ(Messages().size(), messages_before + 1);
    EXPECT_EQ(Messages().back(), kRenameFailedMessage);
    EXPECT_FALSE(dm_.TzDbf1().Active());
    EXPECT_EQ(test::Snapshot(Root()), before);
    // Both files are removed so the next case starts with a clean folder.
    QFile::remove(chosen);
    if (c.blocker) QFile::remove(Path(QLatin1String(c.blocker)));
  }
}

TEST_F(OpenShowTest, MissingFileIsToldAndNeverMade) {
  const auto before = test::Snapshot(Root());
  prompt_.AnswerMessage(u'O');
  // A file that does not exist is reported with its full path, and nothing is created for it.
  EXPECT_EQ(OpenShowFile(dm_, ShowPath(kName)).outcome, OpenShowOutcome::kNotFound);
  EXPECT_EQ(Messages(), QStringList{ShowFileMissingMessage(ShowPath(kName))});
  EXPECT_FALSE(dm_.TzDbf1().Active());
  EXPECT_EQ(test::Snapshot(Root()), before);
}

TEST_F(OpenShowTest, ClubIdTypedInLowerCaseNeverMatches) {
  // Rewrites slot 1 in lower case; the club read from the file name is upper case, and the exact
  // comparison finds no slot.
  Club(1, QStringLiteral("abc"));
  MakeShow(ShowPath(kName), {{"SMITH", "Dachshund"}});
  prompt_.AnswerMessage(u'O');

  const OpenShowResult result = OpenShowFile(dm_, ShowPath(kName));
  EXPECT_EQ(result.outcome, OpenShowOutcome::kUnknownClub);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                            "This Club [ ABC ] is not one of your pre-defined clubs|and can't be "
                            "loaded. Please choose another file.")});
  EXPECT_FALSE(dm_.TzDbf1().Active());
}

// A club ID with "-" or "_" made show files whose club was read back wrongly ("A-B" as "A").
// Club Defaults now refuses such IDs; a file made before says that its club cannot be told.
TEST_F(OpenShowTest, FileWhoseClubCannotBeToldSaysSoInsteadOfNamingAnotherClub) {
  // Slot 1 is A and slot 2 is A-B, so a reading that stopped at the first "-" would pick the wrong
  // but defined club A.
  Club(1, QStringLiteral("A"));
  Club(2, QStringLiteral("A-B"));
  AddShowDates(QStringLiteral("A-B"), 12, {2002, 10, 5});
  // The underscore name is first renamed to A-B-00012-10-05-2002.dbf, which is why both cases
  // expect the dash spelling in the message and remove that file.
  for (const char* name : {"A-B-00012-10-05-2002.dbf", "A_B-00012-10-05-2002.dbf"}) {
    SCOPED_TRACE(name);
    MakeShow(ShowPath(QLatin1String(name)), {{"SMITH", "Dachshund"}});
    prompt_.AnswerMessage(u'O');
    const OpenShowResult result = OpenShowFile(dm_, ShowPath(QLatin1String(name)));
    EXPECT_EQ(result.outcome, OpenShowOutcome::kUnknownClub);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().back().startsWith(
        u"The show file A-B-00012-10-05-2002.dbf does not tell which club it belongs to"))
        << Messages().back().toStdString();
    EXPECT_FALSE(Messages().back().contains(u"[ A ]"));
    EXPECT_FALSE(dm_.TzDbf1().Active());
    QFile::remove(ShowPath(QStringLiteral("A-B-00012-10-05-2002.dbf")));
  }
  // A club part free of "-" passes, and so does a name with no "-" at all; a club part such as A-B
  // fails.
  EXPECT_TRUE(ShowFileNamesItsClub(QStringLiteral("/x/ABC-00012-10-05-2002.dbf")));
  EXPECT_TRUE(ShowFileNamesItsClub(QStringLiteral("ABC.dbf")));
  EXPECT_FALSE(ShowFileNamesItsClub(QStringLiteral("/x/A-B-00012-10-05-2002.DBF")));
}

TEST(ClubIdCharactersTest, RefusedCharactersAreNamed) {
  struct Case {
    const char* id;
    const char* named;  // nullptr: accepted
  };
  // Blanks around the ID are accepted, but a blank or tab inside is named "a blank"; each other
  // refused character is named in quotes, and 0x01 is named "a control character".
  const Case cases[] = {
      {"ABC", nullptr},
      {"A1B2", nullptr},
      {" ABC ", nullptr},  // stored trimmed
      {"A-B", "\"-\""},
      {"AB_C", "\"_\""},
      {"A/B", "\"/\""},
      {"A\\B", "\"\\\""},
      {"A B", "a blank"},
      {"A\tB", "a blank"},
      {"A:B", "\":\""},
      {"A*B", "\"*\""},
      {"A?B", "\"?\""},
      {"A|B", "\"|\""},
      {"A<B", "\"<\""},
      {"A\"B", "\"\"\""},
      {"A\x01", "a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString problem = ClubIdCharacterProblem(QString::fromUtf8(c.id));
    if (c.named == nullptr) {
      EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    } else {
      // The problem text starts with a fixed lead, then the character's name, then a colon.
      EXPECT_TRUE(problem.startsWith(QStringLiteral("The Club Code cannot hold ") +
                                     QString::fromUtf8(c.named) + u':'))
          << problem.toStdString();
    }
  }
}

TEST_F(ShowFilesTest, NewShowRefusesAClubIdItCouldNeverOpen) {
  // IDs that ClubIdCharacterProblem refuses are refused at creation as well, so no show file can
  // be made that Open could not match to its club.
  for (const char* club_id : {"A-B", "AB_C", "A B"}) {
    SCOPED_TRACE(club_id);
    const auto before = test::Snapshot(Root());
    NewShowInfo info;
    info.club_id = QLatin1String(club_id);
    info.first_day = {2024, 3, 9};
    prompt_.AnswerMessage(u'O');
    EXPECT_EQ(CreateNewShow(dm_, info).outcome, NewShowOutcome::kBadClubId);
    EXPECT_EQ(test::Snapshot(Root()), before);
  }
}

TEST_F(OpenShowTest, MissingShowDatesRecordLeavesTheTableOpen) {
  // No dates record exists for show 13 of ABC, only for show 12.
  const QString name = QStringLiteral("ABC-00013-10-05-2002.dbf");
  MakeShow(ShowPath(name), {{"SMITH", "Dachshund"}});
  prompt_.AnswerMessage(u'O');

  const OpenShowResult result = OpenShowFile(dm_, ShowPath(name));
  EXPECT_EQ(result.outcome, OpenShowOutcome::kNoShowDates);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                            "Sorry, this Club and Show Number|ABC   Show #    13|is NOT in your "
                            "Show Dates Database.|Cannot load the show")});
  // Unlike the other failures, this one leaves the show table open.
  EXPECT_TRUE(dm_.TzDbf1().Active());
}

TEST_F(OpenShowTest, BreedCheck) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    bool all_breed;
    OpenShowOutcome outcome;
    const char* first_in_name_order = "";  // where an opened show stands
  };
  // A show opens when it has no records, when AllBreedObed is 1, or when a live entry's breed
  // equals the default exactly; a deleted match (even "Dachshund " with its trailing blank) or a
  // case difference does not count.
  const Case cases[] = {
      {"all entries deleted",
       {{"SMITH", "Dachshund", true}, {"JONES", "Dachshund", true}},
       false,
       OpenShowOutcome::kBreedMismatch},
      {"other breed only",
       {{"SMITH", "Beagle"}, {"JONES", "Dachshund ", true}},
       false,
       OpenShowOutcome::kBreedMismatch},
      {"one live entry of the breed",
       {{"SMITH", "Dachshund"}, {"JONES", "Beagle"}, {"BAKER", "Dachshund", true}},
       false,
       OpenShowOutcome::kOpened,
       "BAKER"},
      {"breed case differs", {{"SMITH", "DACHSHUND"}}, false, OpenShowOutcome::kBreedMismatch},
      {"all-breed installation", {{"SMITH", "Beagle"}}, true, OpenShowOutcome::kOpened, "SMITH"},
      {"no entries", {}, false, OpenShowOutcome::kOpened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings({{QStringLiteral("Preferences"), QStringLiteral("AllBreedObed"),
               c.all_breed ? QStringLiteral("1") : QStringLiteral("0")}});
    // The table is closed so its file can be removed and rebuilt for the next case.
    dm_.TzDbf1().Close();
    QFile::remove(ShowPath(kName));
    MakeShow(ShowPath(kName), c.entries);
    const qsizetype messages_before = Messages().size();
    // An answer is queued only for the cases that show the mismatch message.
    if (c.outcome == OpenShowOutcome::kBreedMismatch) prompt_.AnswerMessage(u'O');

    const OpenShowResult result = OpenShowFile(dm_, ShowPath(kName));
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == OpenShowOutcome::kBreedMismatch) {
      ASSERT_EQ(Messages().size(), messages_before + 1);
      EXPECT_EQ(Messages().back(),
                u"Sorry.  The Default Breed for the ABC Club  [Dachshund]| does NOT MATCH the "
                u"Breed in this file. - Aborting load.|Check the Club Defaults under TOOLS before "
                u"trying again.");
      EXPECT_FALSE(dm_.TzDbf1().Active());
    } else {
      EXPECT_EQ(Messages().size(), messages_before);
      ASSERT_TRUE(dm_.TzDbf1().Active());
      EXPECT_EQ(dm_.TzDbf1().GetFieldTrim("last"), c.first_in_name_order);
    }
  }
}

// ---- Orders --------------------------------------------------------------------------------

TEST_F(ShowFilesTest, CatalogOrderDependsOnTheBreedsVarieties) {
  // The starter breeds list Dachshund with its three varieties.
  const QStringList dachshund = LookupBreedVarieties(dm_.Breeds(), QStringLiteral("Dachshund"));
  // The count of varieties picks the catalog order: 0 or 1 variety gives SRTKEYARM, Dachshund's
  // three give VARSRTKEY, and an unknown breed yields an empty list.
  EXPECT_EQ(dachshund.size(), 3);
  EXPECT_EQ(CatalogOrderTagFor(static_cast<int>(dachshund.size())), u"VARSRTKEY");
  EXPECT_TRUE(LookupBreedVarieties(dm_.Breeds(), QStringLiteral("No Such Breed")).isEmpty());
  EXPECT_EQ(CatalogOrderTagFor(0), u"SRTKEYARM");
  EXPECT_EQ(CatalogOrderTagFor(1), u"SRTKEYARM");
}

}  // namespace
}  // namespace bw
