// The data module's start-up: folders, tables and their field lists, index files and orders,
// a second running copy, the old show dates conversion and the first-use opening steps.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

#include "data/data_module.h"
#include "data/paths.h"
#include "data_module_fixture.h"
#include "storage/mdx_file.h"

namespace bw {
namespace {

using test::DataFolderTest;
using test::ReadDescriptors;

// Fixture for the start-up tests; Path, Root, Messages and prompt_ used below are not declared
// here and come from outside this class.
class StartupTest : public DataFolderTest {
 protected:
  // The show table of a fresh show, made as New Show makes it, opened with its index step.
  void OpenShow(Tdmod& dm, const QString& name) {
    const QString path = Path(QStringLiteral("shows/") + name);
    // The structure is copied only when the show file is absent, so a second call on the same name
    // keeps the records already posted, as ShowIndexIsBuiltAfreshAtEveryOpening relies on.
    if (!QFileInfo::exists(path)) dm.Show().CopyStruTo(path.toStdString());
    // TzDbf1 may still be open on another show, so it is closed before its file name changes.
    dm.TzDbf1().Close();
    dm.TzDbf1().SetDbfFileName(path.toStdString());
    dm.TzDbf1().SetExclusive(true);
    // ASSERT_TRUE inside a void helper returns from the helper only; the calling test carries on
    // after a failure here.
    ASSERT_TRUE(dm.TzDbf1().Open());
    ASSERT_TRUE(dm.IndexStep_Show());
  }
};

// ---- First start ---------------------------------------------------------------------------

TEST_F(StartupTest, FirstStartCreatesFoldersAndTables) {
  struct Case {
    const char* name;
    bool pgmdata_present;
  };
  // Each case gets its own temporary folder and resets the data root, so nothing made by one case
  // is seen by the next.
  for (const Case c : {Case{"empty folder", false}, Case{"only pgmdata", true}}) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    DataPaths::SetRoot(dir.path());
    // The root is kept with a trailing slash so folder and file names can be appended directly.
    const QString root = dir.path() + u'/';
    if (c.pgmdata_present) {
      ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("pgmdata")));
    }

    Tdmod dm;
    const StartupReport report = dm.Startup();
    ASSERT_EQ(report.status, StartupStatus::kOk) << report.message.toStdString();
    for (const char* folder : {"shows", "userdata", "indexs", "pgmdata"})
      EXPECT_TRUE(QFileInfo(root + QLatin1String(folder)).isDir()) << folder;
    // No maildata folder is made at start-up; nothing here opens a mailing list.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("maildata")));

    // Every start-up table must be active, opened exclusively, and have its file on disk.
    // FolderPath's result is joined straight to the file name, so it must end in a separator.
    for (TableId id : StartupTables()) {
      const TableDef& entry = CatalogTable(id);
      SCOPED_TRACE(entry.component);
      TTzDbf& t = dm.Table(id);
      EXPECT_TRUE(t.Active());
      EXPECT_TRUE(t.Exclusive());
      EXPECT_TRUE(QFileInfo::exists(Tdmod::FolderPath(entry.folder) +
                                    QString::fromStdString(entry.file_name)));
    }
    // Opened on first use only.
    EXPECT_FALSE(dm.ShwJudges().Active());
    EXPECT_FALSE(dm.Points().Active());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("userdata/shwjudge.dbf")));
    // Dogs hides deleted records while Breeds shows them.
    EXPECT_TRUE(dm.Dogs().HideDeletedRecs());
    EXPECT_FALSE(dm.Breeds().HideDeletedRecs());
    // Breeds is missing from this list because it is installed with starter data rather than
    // created empty.
    for (TTzDbf* empty : {&dm.Dogs(), &dm.ShowDates(), &dm.Judges(), &dm.Juniors(), &dm.Show()})
      EXPECT_EQ(empty->RecordCount(), 0u) << empty->Name();

    // Report lines pad the action to ten characters ("created   ", "exists    ") and the kind to
    // seven ("folder ", "table  "), so exact matches below depend on that spacing.
    const QStringList lines = StartupReportLines(report);
    EXPECT_TRUE(lines.contains(QStringLiteral("created   folder shows/")));
    EXPECT_TRUE(lines.contains(c.pgmdata_present ? QStringLiteral("exists    folder pgmdata/")
                                                 : QStringLiteral("created   folder pgmdata/")));
    EXPECT_TRUE(lines.contains(QStringLiteral("created   table  userdata/masterdb.dbf")));
    EXPECT_TRUE(lines.contains(QStringLiteral("created   table  pgmdata/showdb.dbf")));
    // Only the start of the installed line is matched. Exactly one such line must appear, and on
    // failure all lines are printed.
    EXPECT_TRUE(lines.filter(QStringLiteral("installed table  userdata/breeds.dbf (starter data, "))
                    .size() == 1)
        << lines.join(u'\n').toStdString();
  }
  // Checked once after both cases: neither case may raise a message.
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(StartupTest, SecondStartFindsEverythingInPlace) {
  { Tdmod().Startup(); }
  Tdmod dm;
  const StartupReport report = dm.Startup();
  ASSERT_EQ(report.status, StartupStatus::kOk);
  for (const QString& line : StartupReportLines(report))
    EXPECT_TRUE(line.startsWith(QStringLiteral("exists    "))) << line.toStdString();
  // Four folder items (shows, userdata, indexs, pgmdata) plus one item per start-up table.
  // maildata is not among the folders.
  EXPECT_EQ(report.items.size(), 4u + StartupTables().size());
}

TEST_F(StartupTest, DataFolderIsCreatedWhenMissing) {
  // Several missing parent folders below the root must all be made.
  DataPaths::SetRoot(Path(QStringLiteral("a/b/benchwick")));
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("a/b/benchwick/userdata/breeds.dbf"))).isFile());
}

TEST_F(StartupTest, FolderThatCannotBeCreatedStopsTheOpeningSteps) {
  // A file where the folder should be makes the folder impossible to create.
  QFile blocker(Path(QStringLiteral("userdata")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Queues the answer for the single stop message this failure raises.
  prompt_.AnswerMessage(u'O');

  Tdmod dm;
  const StartupReport report = dm.Startup();
  EXPECT_EQ(report.status, StartupStatus::kFolderError);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], QStringLiteral("Cannot create ") + Root() + QStringLiteral("userdata/"));
  EXPECT_EQ(prompt_.asked()[0].icon, MessageIcon::kStop);
  // Folders are made one by one and stop at the first failure. shows already exists, userdata
  // fails, and indexs is never reached.
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("shows"))).isDir());  // made before the failure
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("indexs"))));
  // A folder failure means no table is opened at all.
  for (TableId id : StartupTables()) EXPECT_FALSE(dm.Table(id).Active());
}

// ---- Field lists -----------------------------------------------------------------------------

// Written out independently of the table catalog, as the files must hold them (date fields are
// always 8 wide in the file, whatever the list declares).
struct ExpectedFields {
  const char* file;
  std::vector<std::string> fields;
};

// Shared by the showdb placeholder and each show file, which must hold the same list. Each entry
// reads "NAME TYPE WIDTH DECIMALS".
std::vector<std::string> ShowFieldsInFile() {
  return {
      "DOG C 60 0",       "BREED C 32 0",   "VARIETY C 40 0", "SEX C 6 0",       "REG C 12 0",
      "KENNELCLUB C 5 0", "FIRST C 25 0",   "LAST C 20 0",    "OWNER2 C 50 0",   "ADDRESS C 30 0",
      "CITY C 20 0",      "STATE C 12 0",   "ZIP C 10 0",     "COUNTRY C 20 0",  "PHONE C 14 0",
      "EMAIL C 60 0",     "SECTION C 15 0", "CLASS C 25 0",   "DIV C 25 0",      "ARM C 5 0",
      "AGENT C 50 0",     "BREEDER C 60 0", "SIRE C 60 0",    "DAM C 60 0",      "BDATE D 8 0",
      "PLACEBORN C 7 0",  "JRNUM C 12 0",   "JRBDATE D 8 0",  "JFIRST C 25 0",   "JLAST C 20 0",
      "JADDRESS C 30 0",  "JCITY C 20 0",   "JSTATE C 12 0",  "JZIP C 10 0",     "JRELATION C 20 0",
      "SRTKEY C 3 0",     "TEAMCODE N 1 0", "HEIGHT C 5 0",   "CALLNAME C 15 0", "CAT_GROUP C 3 0",
      "SHOW_NUM N 5 0",   "VARKEY C 1 0",   "NOTE C 80 0",    "PRINTIT L 1 0",   "PREPAIDCAT L 1 0",
      "DAY1 L 1 0",       "DAY2 L 1 0",     "DAY3 L 1 0",     "DAY4 L 1 0"};
}

TEST_F(StartupTest, TableFilesHoldTheirFieldListsExactly) {
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  // The first-use tables are opened so their files exist to be read below.
  ASSERT_TRUE(dm.Open_JudgeAssignments());
  ASSERT_TRUE(dm.Open_PointSchedules());
  ASSERT_TRUE(dm.Open_MailingList(QStringLiteral("Dachshund")));
  // OpenShow creates this show file from the Show structure.
  OpenShow(dm, QStringLiteral("ABC-00012-10-05-2002.dbf"));

  const std::vector<ExpectedFields> expected = {
      {"userdata/masterdb.dbf",
       {"REG C 12 0",     "KENNELCLUB C 5 0", "DOG C 60 0",      "BREED C 32 0",  "VARIETY C 40 0",
        "SEX C 6 0",      "FIRST C 25 0",     "LAST C 20 0",     "OWNER2 C 50 0", "ADDRESS C 30 0",
        "CITY C 20 0",    "STATE C 12 0",     "ZIP C 10 0",      "PHONE C 14 0",  "COUNTRY C 20 0",
        "BREEDER C 60 0", "SIRE C 60 0",      "DAM C 60 0",      "BDATE D 8 0",   "PLACEBORN C 7 0",
        "EMAIL C 60 0",   "HEIGHT C 5 0",     "CALLNAME C 15 0", "MODIFIED D 8 0"}},
      // As installed: the creation list, then the variety count and names.
      {"userdata/breeds.dbf",
       {"BREED_NAME C 22 0", "GROUP C 1 0", "NUM_VAR N 2 0", "VARIETY_1 C 40 0", "VARIETY_2 C 40 0",
        "VARIETY_3 C 40 0", "VARIETY_4 C 40 0", "VARIETY_5 C 40 0", "VARIETY_6 C 40 0"}},
      {"userdata/classes.dbf",
       {"SECTION C 15 0", "CLASSNAME C 25 0", "DIV_DESC C 25 0", "SEX C 1 0", "SEX_DESC C 10 0",
        "SRTKEY C 3 0", "CAT_GROUP C 3 0"}},
      {"userdata/Sections.dbf", {"NAME C 15 0", "FULL L 1 0", "BRIEF L 1 0", "WITH_SCORE L 1 0"}},
      {"userdata/shwdates2.dbf",
       {"CLUBID C 6 0", "SHOW_NUM N 5 0", "SHOW_DATE D 8 0", "NUM_DAYS N 1 0", "DAY1LAB C 4 0",
        "DAY2LAB C 4 0", "DAY3LAB C 4 0", "DAY4LAB C 4 0", "LAST_DATE D 8 0"}},
      {"userdata/catgroup.dbf",
       {"SECTION C 15 0", "CAT_GROUP C 3 0", "DESCRIPT C 30 0", "HEADER C 80 0", "FOOTER1 C 80 0",
        "FOOTER2 C 80 0", "FOOTER3 C 80 0", "FOOTER4 C 80 0"}},
      {"userdata/judges.dbf",
       {"JUDGE_NUM N 5 0", "FIRST C 25 0", "LAST C 20 0", "ADDRESS C 30 0", "CITY C 20 0",
        "STATE C 12 0", "ZIP C 10 0", "COUNTRY C 20 0", "PHONE C 14 0", "WORKPHONE C 20 0",
        "FAX C 14 0", "EMAIL C 60 0", "NOTES C 60 0"}},
      {"userdata/juniors.dbf",
       {"JRNUM C 12 0", "JRBDATE D 8 0", "JFIRST C 25 0", "JLAST C 20 0", "JADDRESS C 30 0",
        "JCITY C 20 0", "JST C 12 0", "JSTATE C 12 0", "JZIP C 10 0", "JCOUNTRY C 20 0"}},
      {"userdata/shwjudge.dbf",
       {"CLUBID C 6 0", "SHOW_NUM N 5 0", "DAY_NUM N 1 0", "JUDGE_NUM N 5 0", "SECTION C 15 0",
        "CLASSNAME C 25 0", "DIV_DESC C 25 0", "SEX_DESC C 10 0", "SEX C 1 0", "SRTKEY C 3 0"}},
      {"userdata/Points.dbf",
       {"BREED C 32 0", "VARIETY C 40 0", "DIVISION C 1 0", "EFFECTIVE D 8 0", "D1 N 2 0",
        "B1 N 2 0", "D2 N 2 0", "B2 N 2 0", "D3 N 2 0", "B3 N 2 0", "D4 N 2 0", "B4 N 2 0",
        "D5 N 2 0", "B5 N 2 0"}},
      {"maildata/Dachshund.dbf",
       {"FIRST C 25 0", "LAST C 20 0", "OWNER2 C 50 0", "LASTSHOW C 30 0", "ADDRESS C 30 0",
        "CITY C 20 0", "STATE C 12 0", "ZIP C 10 0", "COUNTRY C 20 0", "PHONE C 14 0",
        "EMAIL C 60 0"}},
      {"pgmdata/showdb.dbf", ShowFieldsInFile()},
      {"shows/ABC-00012-10-05-2002.dbf", ShowFieldsInFile()},
  };
  for (const ExpectedFields& e : expected) {
    SCOPED_TRACE(e.file);
    // The comparison is exact and ordered, so a reordered or resized field fails it.
    EXPECT_EQ(ReadDescriptors(Path(QLatin1String(e.file))), e.fields);
  }
}

TEST_F(StartupTest, ShowPlaceholderReadsAsTheShowStructureWithGdal) {
  // This cross-check needs GDAL's ogrinfo and is skipped without it.
  if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
    GTEST_SKIP() << "no ogrinfo";
  { Tdmod().Startup(); }
  QProcess ogr;
  // -ro opens read-only, -so prints only the summary, and -al covers all layers.
  ogr.start(QStringLiteral("ogrinfo"),
            {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"),
             Path(QStringLiteral("pgmdata/showdb.dbf"))});
  // Allows up to 60 seconds for ogrinfo.
  ASSERT_TRUE(ogr.waitForFinished(60000));
  const QString out = QString::fromUtf8(ogr.readAllStandardOutput());
  // The placeholder must hold no records.
  EXPECT_TRUE(out.contains(QStringLiteral("Feature Count: 0"))) << out.toStdString();
  // GDAL's view of each field: name, kind and (for text and numbers) width.
  std::vector<std::string> seen;
  // Matches summary lines such as "DOG: String (60.0)". Captures are the name, the GDAL type and
  // the width before ".0".
  static const QRegularExpression kField(QStringLiteral("^(\\w+): (\\w+) \\((\\d+)\\.0\\)$"),
                                         QRegularExpression::MultilineOption);
  for (auto it = kField.globalMatch(out); it.hasNext();) {
    const auto m = it.next();
    const QString kind = m.captured(2);
    // Width is dropped for Date fields on both sides, so only names and types are compared for
    // them.
    seen.push_back(
        (m.captured(1) + u' ' + kind + (kind == u"Date" ? QString() : u' ' + m.captured(3)))
            .toStdString());
  }
  std::vector<std::string> expected;
  for (const std::string& d : ShowFieldsInFile()) {
    // "NAME T len dec" as GDAL names the types; logical fields read as one-character text.
    const QStringList p = QString::fromStdString(d).split(u' ');
    // Example: "SHOW_NUM N 5 0" becomes "SHOW_NUM Integer 5", and "PRINTIT L 1 0" becomes "PRINTIT
    // String 1".
    const QString kind = p[1] == u"N"   ? QStringLiteral("Integer")
                         : p[1] == u"D" ? QStringLiteral("Date")
                                        : QStringLiteral("String");
    expected.push_back(
        (p[0] + u' ' + kind + (kind == u"Date" ? QString() : u' ' + p[2])).toStdString());
  }
  EXPECT_EQ(seen, expected);
}

// ---- Index files and orders ------------------------------------------------------------------

struct ExpectedIndex {
  const char* file;  // in indexs/
  std::vector<std::pair<std::string, std::string>> tags;
  const char* order;  // the tag chosen after opening
};

TEST_F(StartupTest, EveryIndexIsBuiltWithItsTagsInOrderAndItsOrderChosen) {
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  ASSERT_TRUE(dm.Open_JudgeAssignments());
  ASSERT_TRUE(dm.Open_PointSchedules());
  ASSERT_TRUE(dm.Open_MailingList(QStringLiteral("AllBreed")));
  OpenShow(dm, QStringLiteral("ABC-00012-10-05-2002.dbf"));

  // Each table is paired with its index file, its tags in file order with their key expressions,
  // and the tag it should be set to.
  const std::vector<std::pair<TTzDbf*, ExpectedIndex>> expected = {
      {&dm.Dogs(),
       {"masterdb.mdx",
        {{"REGNUM", "upper(reg)"}, {"OWNERNAME", "upper(last - first)"}, {"DOGNAME", "upper(dog)"}},
        "REGNUM"}},
      {&dm.Breeds(), {"breeds.mdx", {{"BREEDNAME", "upper(breed_name)"}}, "BREEDNAME"}},
      {&dm.ShowClasses(),
       {"classes.mdx",
        {{"NAME", "upper(classname+div_desc+section+sex_desc)"},
         {"SRTKEY", "srtkey"},
         {"DIVCODE", "upper(div_desc+section+classname)"},
         {"COMBO", "section+classname+div_desc+sex"},
         {"COMBO2", "upper(section+div_desc+classname)"}},
        "NAME"}},
      {&dm.Sections(), {"sections.mdx", {{"NAME", "upper(name)"}}, "NAME"}},
      {&dm.ShowDates(),
       {"shwdates2.mdx",
        {{"SHOWNUM", "upper(clubid)+str(show_num,5)"},
         {"SHOWDATE", "upper(clubid)+dtos(show_date)"}},
        "SHOWNUM"}},
      {&dm.CatGroups(),
       {"catgroup.mdx",
        {{"CODE", "upper(cat_group)"}, {"SECTION", "upper(section+cat_group)"}},
        "CODE"}},
      {&dm.Judges(),
       {"judges.mdx",
        {{"NAME", "upper(last - first)"},
         {"JUDGENUM", "str(judge_num,5)"},
         {"STATE", "state+city+last+first"}},
        "NAME"}},
      {&dm.Juniors(),
       {"juniors.mdx", {{"NAME", "upper(jlast - jfirst)"}, {"JRNUM", "jrnum"}}, "NAME"}},
      {&dm.ShwJudges(),
       {"shwjudge.mdx",
        {{"SHOWNUM", "upper(clubid)+str(show_num,5)+str(day_num,1)+str(judge_num,5)"}},
        "SHOWNUM"}},
      // "breed" is cut and upper-cased to a prefix and so chooses Breeds.
      {&dm.Points(),
       {"Points.mdx",
        {{"BREEDS", "upper(breed)+upper(variety)+division"},
         {"DIVISION", "division+upper(breed)+upper(variety)"}},
        "BREEDS"}},
      {&dm.Mail(),
       {"AllBreed.mdx",
        {{"NAME", "upper(last - first)"},
         {"ZIP", "upper(zip)+upper(last - first)"},
         {"EMAILSRT", "upper(email)+str(recno(),5)"},
         {"FULL", "upper(last + first)"}},
        "NAME"}},
      {&dm.TzDbf1(),
       {"ABC-00012-10-05-2002.mdx",
        {{"NAME", "upper(last + first)"},
         {"REGNUM", "upper(reg)+str(recno(),5)"},
         {"NAMREG", "upper(last + first +substr(owner2,1,10) + reg)"},
         {"ARMBAND", "str(val(arm),5,0)"},
         {"SRTKEY", "srtkey+str(teamcode,1)"},
         {"SRTKEYSEX", "srtkey+str(teamcode,1)+sex"},
         {"VARSRTSEX", "varkey+srtkey+str(teamcode,1)+sex"},
         {"SRTKEYNAM", "srtkey+upper(last - first)"},
         {"SRTKEYARM", "srtkey + arm"},
         {"GROUPKEY", "cat_group"},
         {"VARSRTKEY", "varkey + srtkey + arm"},
         {"BREEDNAME", "breed + varkey"},
         {"NAMADDR", "last+first+address"},
         {"CLASSNAM", "upper(class+div)"},
         {"AGENTREG", "upper(agent+reg)+str(recno(),5)"}},
        "NAME"}},
  };
  for (const auto& [table, e] : expected) {
    SCOPED_TRACE(e.file);
    // CurrentTag is compared with the upper-case tag name.
    EXPECT_EQ(table->CurrentTag(), e.order);
    const std::unique_ptr<tz::MdxFile> mdx =
        tz::MdxFile::Open(Path(QStringLiteral("indexs/") + QLatin1String(e.file)).toStdString(),
                          tz::MdxOpenOptions{.read_only = true});
    std::vector<std::pair<std::string, std::string>> tags;
    for (const tz::TagDef& d : mdx->TagDefs()) tags.emplace_back(d.name, d.key_expr);
    EXPECT_EQ(tags, e.tags);
    // An empty result from CheckIndex is what every table here is expected to return.
    EXPECT_TRUE(table->CheckIndex().empty());
  }
  // The showdb placeholder gets no index file of its own.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("indexs/showdb.mdx"))));
}

TEST_F(StartupTest, OrdersAfterStartupFollowTheirKeys) {
  // Records written in an order the indexes must change; the index files are built at start-up.
  ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("userdata")));
  test::WriteTable(Path(QStringLiteral("userdata/masterdb.dbf")),
                   CatalogTable(TableId::kDogs).fields, {{"HP300"}, {"hp100"}, {"HP200"}});
  test::WriteTable(Path(QStringLiteral("userdata/shwdates2.dbf")),
                   CatalogTable(TableId::kShowDates).fields,
                   {{"XYZ", "1"}, {"abc", "12"}, {"ABC", "2"}});
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);

  auto walk = [](TTzDbf& t, const char* field) {
    std::vector<std::string> seen;
    // Walks the table in its current index order from the first record to end of file.
    for (t.First(); !t.IsEof(); t.Next()) seen.push_back(t.GetFieldTrim(field));
    return seen;
  };
  EXPECT_EQ(walk(dm.Dogs(), "reg"), (std::vector<std::string>{"hp100", "HP200", "HP300"}));
  // show_num comes back right-aligned in its five-character width, leading spaces kept.
  EXPECT_EQ(walk(dm.ShowDates(), "show_num"),
            (std::vector<std::string>{"    2", "   12", "    1"}));
  // Optional independent check of the rebuilt file, run only when index_dump is installed.
  if (!QStandardPaths::findExecutable(QStringLiteral("index_dump")).isEmpty()) {
    // Perl's XBase::Index reads the rebuilt file on its own: keys upper-cased, record numbers.
    QProcess dump;
    dump.start(QStringLiteral("index_dump"),
               {Path(QStringLiteral("indexs/masterdb.mdx")), QStringLiteral("REGNUM")});
    ASSERT_TRUE(dump.waitForFinished(60000));
    // Pairs of upper-cased key and record number, for example HP100 is record 2. simplified()
    // collapses the whitespace between them.
    EXPECT_EQ(QString::fromUtf8(dump.readAllStandardOutput()).simplified(),
              QStringLiteral("HP100 2 HP200 3 HP300 1"));
  }
  const std::vector<std::string> breeds = walk(dm.Breeds(), "breed_name");
  // The starter breeds must number more than 40.
  ASSERT_GT(breeds.size(), 40u);
  // Breed names must come out in case-insensitive order, matching upper(breed_name).
  EXPECT_TRUE(std::is_sorted(breeds.begin(), breeds.end(), [](const auto& a, const auto& b) {
    return QString::fromStdString(a).toUpper() < QString::fromStdString(b).toUpper();
  }));
}

TEST_F(StartupTest, DamagedOrMissingIndexFilesAreRebuiltWithoutNotice) {
  { Tdmod().Startup(); }
  // Three kinds of damage: one index file overwritten with filler bytes, one removed, and one cut
  // to 100 bytes.
  QFile damaged(Path(QStringLiteral("indexs/masterdb.mdx")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write(QByteArray(700, '\xEE'));
  damaged.close();
  ASSERT_TRUE(QFile::remove(Path(QStringLiteral("indexs/breeds.mdx"))));
  QFile truncated(Path(QStringLiteral("indexs/classes.mdx")));
  ASSERT_TRUE(truncated.resize(100));

  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  // Rebuilding must raise no message.
  EXPECT_TRUE(Messages().isEmpty());
  for (TTzDbf* t : {&dm.Dogs(), &dm.Breeds(), &dm.ShowClasses()}) {
    SCOPED_TRACE(t->Name());
    EXPECT_TRUE(t->CheckIndex().empty());
    EXPECT_FALSE(t->CurrentTag().empty());
  }
  // Find searches the BREEDNAME key, so an upper-case name is used. The starter record found must
  // carry its varieties.
  EXPECT_TRUE(dm.Breeds().Find("POODLE"));
  EXPECT_EQ(dm.Breeds().GetFieldTrim("variety_3"), "Standard");
  // The rebuilt Dogs index must keep its three tags in their original order.
  EXPECT_EQ(dm.Dogs().TagNames(), (std::vector<std::string>{"REGNUM", "OWNERNAME", "DOGNAME"}));
}

TEST_F(StartupTest, ShowIndexIsBuiltAfreshAtEveryOpening) {
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  OpenShow(dm, QStringLiteral("ABC-00001-01-02-2024.dbf"));
  dm.TzDbf1().Append();
  dm.TzDbf1().SetFieldText("last", "Zimmer");
  dm.TzDbf1().Post();
  dm.TzDbf1().Close();
  const QString mdx = Path(QStringLiteral("indexs/ABC-00001-01-02-2024.mdx"));
  QFile f(mdx);
  // The index is cut to 600 bytes while the show is closed.
  ASSERT_TRUE(f.resize(600));  // damaged between two openings

  // Reopening must rebuild the index with all 15 tags and the NAME order.
  OpenShow(dm, QStringLiteral("ABC-00001-01-02-2024.dbf"));
  EXPECT_EQ(dm.TzDbf1().TagNames().size(), 15u);
  EXPECT_EQ(dm.TzDbf1().CurrentTag(), "NAME");
  EXPECT_TRUE(dm.TzDbf1().CheckIndex().empty());
  // Only a freshly built NAME key holds the upper-cased surname posted before the damage.
  EXPECT_TRUE(dm.TzDbf1().Find("ZIMMER"));
}

// ---- A second running copy -------------------------------------------------------------------

TEST_F(StartupTest, SecondInstanceIsRefusedAndChangesNothing) {
  Tdmod first;
  ASSERT_EQ(first.Startup().status, StartupStatus::kOk);
  // Even a folder that went missing while the first copy runs is not made by the second.
  ASSERT_TRUE(QDir(Root()).rmdir(QStringLiteral("shows")));
  const auto before = test::Snapshot(Root());

  Tdmod second;
  const StartupReport report = second.Startup();
  EXPECT_EQ(report.status, StartupStatus::kAlreadyRunning);
  EXPECT_TRUE(report.message.contains(QStringLiteral("already running")))
      << report.message.toStdString();
  EXPECT_TRUE(report.message.contains(Root()));
  // The refusal comes before any folder or table step, so the report has no items.
  EXPECT_TRUE(report.items.empty());
  EXPECT_TRUE(Messages().isEmpty());  // the caller shows the message
  for (TableId id : StartupTables()) EXPECT_FALSE(second.Table(id).Active());
  // Nothing under the root may change, including the missing shows folder.
  EXPECT_EQ(test::Snapshot(Root()), before);

  // The first copy goes on working.
  first.Dogs().Append();
  first.Dogs().SetFieldText("reg", "HP1");
  EXPECT_TRUE(first.Dogs().Post());
}

TEST_F(StartupTest, StartupRunsAgainOnceTheFirstCopyHasEnded) {
  // Held by unique_ptr so the first copy can be destroyed partway through the test.
  auto first = std::make_unique<Tdmod>();
  ASSERT_EQ(first->Startup().status, StartupStatus::kOk);
  Tdmod second;
  ASSERT_EQ(second.Startup().status, StartupStatus::kAlreadyRunning);
  first.reset();
  // The same Tdmod that was refused may call Startup again and succeed once the first copy is
  // gone.
  EXPECT_EQ(second.Startup().status, StartupStatus::kOk);
  EXPECT_TRUE(second.Dogs().Active());
  // A start-up repeated within one copy reopens its own tables.
  EXPECT_EQ(second.Startup().status, StartupStatus::kOk);
}

// ---- After-post flush ------------------------------------------------------------------------

TEST_F(StartupTest, PostsAreFlushedToDiskExceptForPointSchedules) {
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  ASSERT_TRUE(dm.Open_JudgeAssignments());
  ASSERT_TRUE(dm.Open_PointSchedules());
  ASSERT_TRUE(dm.Open_MailingList(QStringLiteral("Dachshund")));
  // Each table with whether its header on disk should show a post at once.
  struct Case {
    TTzDbf* table;
    bool flushed;
  };
  for (const Case c :
       {Case{&dm.Dogs(), true}, Case{&dm.Breeds(), true}, Case{&dm.ShowClasses(), true},
        Case{&dm.Sections(), true}, Case{&dm.ShowDates(), true}, Case{&dm.CatGroups(), true},
        Case{&dm.Judges(), true}, Case{&dm.Juniors(), true}, Case{&dm.ShwJudges(), true},
        Case{&dm.Mail(), true}, Case{&dm.Points(), false}}) {
    SCOPED_TRACE(c.table->Name());
    const QString path = QString::fromStdString(c.table->Path());
    const uint32_t before = c.table->RecordCount();
    // The header must agree with the in-memory count before anything is posted.
    ASSERT_EQ(test::HeaderRecordCount(path), before);
    c.table->Append();
    c.table->Post();
    // A flushed table's header grows by one right after Post. For Points it is expected to stay
    // unchanged.
    EXPECT_EQ(test::HeaderRecordCount(path), c.flushed ? before + 1 : before);
  }
}

// ---- Old show dates --------------------------------------------------------------------------

TEST_F(StartupTest, OldShowDatesAreTakenOverOnce) {
  ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("userdata")));
  // A record the secretary already corrected in the new file keeps its labels.
  test::WriteTable(Path(QStringLiteral("userdata/shwdates2.dbf")),
                   CatalogTable(TableId::kShowDates).fields,
                   {{"ABC", "1", "20230107", "2", "Clus", "ter", "", "", "20230108"}});
  // The old file has no label or last-date fields; those are derived when its records are taken
  // over.
  test::WriteTable(
      Path(QStringLiteral("userdata/shwdates.dbf")),
      {"clubid, C, 6, 0", "show_num, N, 5, 0", "show_date, D, 8, 0", "num_days, N, 1, 0"},
      {{"ABC", "2", "20240302", "2"},    // Saturday and Sunday
       {"ABC", "3", "20240605", "1"},    // one Wednesday
       {"XYZ", "4", "20241231", "3"}});  // over the new year

  {
    Tdmod dm;
    ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
    TTzDbf& t = dm.ShowDates();
    // One existing record plus three taken over, appended as records 2 to 4.
    ASSERT_EQ(t.RecordCount(), 4u);
    struct Row {
      uint32_t recno;
      const char* labels[4];
      tz::Date last;
    };
    // Labels come from the weekday of each show day. Two days from a Saturday give Sat, Sun and
    // end on the Sunday. Three days from the year's last day, a Tuesday, give Tue, Wed, Thu and
    // end two days into the next year.
    for (const Row& r :
         {Row{1, {"Clus", "ter", "", ""}, {2023, 1, 8}},
          Row{2, {"Sat", "Sun", "", ""}, {2024, 3, 3}}, Row{3, {"Wed", "", "", ""}, {}},
          Row{4, {"Tue", "Wed", "Thu", ""}, {2025, 1, 2}}}) {
      SCOPED_TRACE(r.recno);
      t.Go(r.recno);
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.GetFieldTrim("day" + std::to_string(i + 1) + "lab"), r.labels[i]);
      EXPECT_EQ(t.GetFieldDate("last_date"), r.last);
    }
    EXPECT_EQ(t.CurrentTag(), "SHOWNUM");
  }
  // The old file is set aside under the name oldshwdates.dbf.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("userdata/shwdates.dbf"))));
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("userdata/oldshwdates.dbf"))));

  // A later start-up finds no shwdates.dbf, so the records are not taken over twice.
  Tdmod again;
  ASSERT_EQ(again.Startup().status, StartupStatus::kOk);
  EXPECT_EQ(again.ShowDates().RecordCount(), 4u);
}

TEST_F(StartupTest, OldShowDatesAreLeftAloneWhenTheyCannotBeSetAside) {
  ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("userdata")));
  const std::vector<std::string> old_fields = {"clubid, C, 6, 0", "show_num, N, 5, 0"};
  test::WriteTable(Path(QStringLiteral("userdata/shwdates.dbf")), old_fields, {{"ABC", "2"}});
  // An oldshwdates.dbf already in place blocks setting the old file aside, so the conversion is
  // skipped.
  test::WriteTable(Path(QStringLiteral("userdata/oldshwdates.dbf")), old_fields, {{"OLD", "1"}});
  prompt_.AnswerMessage(u'O');

  Tdmod dm;
  // Start-up still succeeds, with one message explaining the skip.
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains(QStringLiteral("The old show dates were not converted.")));
  EXPECT_EQ(dm.ShowDates().RecordCount(), 0u);
  // Neither old file is touched, and no record reaches the new table.
  EXPECT_EQ(test::HeaderRecordCount(Path(QStringLiteral("userdata/oldshwdates.dbf"))), 1u);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("userdata/shwdates.dbf"))));
}

// ---- First-use opening steps -----------------------------------------------------------------

TEST_F(StartupTest, MailingListsOpenOnlyInsideMaildata) {
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  // Names with path separators, parent references, empty names or blank names are all refused.
  // Each attempt raises one message, so an answer is queued every time.
  for (const char* bad : {"../userdata/breeds", "a/b", "..", "", "  "}) {
    SCOPED_TRACE(bad);
    prompt_.AnswerMessage(u'O');
    EXPECT_FALSE(dm.Open_MailingList(QLatin1String(bad)));
    EXPECT_FALSE(dm.Mail().Active());
  }
  EXPECT_EQ(Messages().size(), 5);
  // Refused names must not create the maildata folder.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("maildata"))));

  // A name given with ".dbf" is used as is, producing Dachshund.dbf.
  ASSERT_TRUE(dm.Open_MailingList(QStringLiteral("Dachshund.dbf")));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("maildata/Dachshund.dbf"))).isFile());
  EXPECT_TRUE(dm.Mail().Exclusive());
  dm.Mail().Append();
  dm.Mail().SetFieldText("last", "Ames");
  dm.Mail().Post();
  dm.Mail().Append();
  dm.Mail().SetFieldText("last", "Young");
  dm.Mail().Post();
  // Already open: stays open and goes back to the first record.
  ASSERT_TRUE(dm.Open_MailingList(QStringLiteral("AllBreed")));
  EXPECT_EQ(dm.Mail().GetFieldTrim("last"), "Ames");
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("maildata/AllBreed.dbf"))));
}

TEST_F(StartupTest, FirstUseStepsDoNothingWhenTheTableIsOpen) {
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  ASSERT_TRUE(dm.Open_PointSchedules());
  // The tag name is given in lower case, yet CurrentTag reports it in upper case.
  dm.Points().SetOrderToTag("division");
  // Opening again while the table is open must not reset the chosen order.
  ASSERT_TRUE(dm.Open_PointSchedules());
  EXPECT_EQ(dm.Points().CurrentTag(), "DIVISION");
  // Closed by its screen, opened again with the index step.
  dm.Points().Close();
  // After Close, the opening step runs again and sets the order back to BREEDS.
  ASSERT_TRUE(dm.Open_PointSchedules());
  EXPECT_EQ(dm.Points().CurrentTag(), "BREEDS");
}

}  // namespace
}  // namespace bw
