// benchwick-cli export and import end to end on the demo show: the round trip into an empty show
// of the same club (same entries, dog master and junior handlers refilled, the same catalog
// text), a table of malformed files each refused with its message and the data unchanged, a
// second import adding nothing, mappings by name and by --columns.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data_module_fixture.h"
#include "logic/cli_process.h"
#include "storage/code_page.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;

// Exercises the export and import commands of the command line tool against a generated demo data
// folder, judging them by whole tables and printed catalogs. Records and RecordsBy read a table
// back as trimmed field text, so two tables compare regardless of record order. DataFiles
// snapshots the raw bytes of every file an import may write, so a refused import can be shown to
// change nothing. EmptyCopy clones the data folder and empties its show, dog master and junior
// tables to give an import target of the same club. Two parameterized suites push malformed files
// and bad arguments through the same import call and check its exit status and message.
CliRun Cli(const QStringList& args) {
  return RunCli(args);
}

// Copies every file, hidden ones included, from the source tree into the target. Each relative
// path is kept by cutting the source prefix off the found path, and folders are created as needed;
// a failed copy fails the test.
void CopyFolder(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + path.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(path, target)) << path.toStdString();
  }
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Fails the test unless the write reports every byte written.
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as a marker text, so a file that vanished compares unequal
  // to one that was empty.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

using Record = std::vector<std::string>;

// Every record of a table as its fields' trimmed text (deleted mark first), fields named in
// `skip` left out; sorted, so record order does not count.
std::multiset<Record> Records(const QString& path, const std::set<std::string>& skip = {}) {
  TTzDbf t("Check");
  t.SetDbfFileName(path.toStdString());
  // The table must already exist and is only read, so reading a missing path cannot create it.
  t.CreateIfNotFound = false;
  t.SetReadOnly(true);
  std::multiset<Record> out;
  // A table that does not open gives an empty set, which the round-trip test also uses to check
  // that the copied show is empty.
  if (!t.Open()) return out;
  for (uint32_t r = 1; r <= t.RecordCount(); ++r) {
    // Field 0 is the deletion mark, put first so a deleted record and a live one with the same
    // fields differ.
    Record rec{t.Peek(0, r)};
    for (int f = 1; f <= t.FieldCount(); ++f) {
      if (skip.count(t.Field(f))) continue;
      std::string v = t.Peek(f, r);
      while (!v.empty() && v.back() == ' ') v.pop_back();
      // Each value is prefixed with its field name, so a difference points at the field that
      // changed.
      rec.push_back(t.Field(f) + "=" + v);
    }
    out.insert(rec);
  }
  return out;
}

// The records of a table keyed by one field's trimmed text.
std::map<std::string, Record> RecordsBy(const QString& path, const std::string& key,
                                        const std::set<std::string>& fields) {
  std::map<std::string, Record> out;
  TTzDbf t("Check");
  t.SetDbfFileName(path.toStdString());
  t.SetReadOnly(true);
  if (!t.Open()) return out;
  for (uint32_t r = 1; r <= t.RecordCount(); ++r) {
    t.Go(r);
    Record rec;
    for (const std::string& f : fields) rec.push_back(f + "=" + t.GetFieldTrim(f));
    // A later record with the same key replaces an earlier one, so the map holds one record per
    // key value.
    out[t.GetFieldTrim(key)] = rec;
  }
  return out;
}

class CliImportTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Tdmod dm;  // closed again before any command runs: commands take the tables exclusively
    ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    show_ = demo.show_path;
    // The temporary work folder holds the CSV files and catalog outputs of each test.
    ASSERT_TRUE(work_.isValid());
  }

  // Arguments of an import of one CSV file into a given data folder and show, to which a test
  // appends its own options.
  QStringList Import(const QString& data, const QString& show, const QString& csv) {
    return {QStringLiteral("import"),
            QStringLiteral("--data"),
            data,
            QStringLiteral("--show"),
            show,
            QStringLiteral("--csv"),
            csv};
  }
  QString Work(const QString& name) const { return work_.path() + u'/' + name; }

  // The files an import may change.
  std::map<QString, QByteArray> DataFiles(const QString& root, const QString& show) {
    return {{QStringLiteral("show"), ReadFile(show)},
            {QStringLiteral("dogs"), ReadFile(root + QStringLiteral("userdata/masterdb.dbf"))},
            {QStringLiteral("juniors"), ReadFile(root + QStringLiteral("userdata/juniors.dbf"))},
            {QStringLiteral("settings"), ReadFile(root + QStringLiteral("gendefs.ini"))}};
  }

  // A second data folder: a copy of the demo one whose show, dog master and junior handlers
  // are emptied (an empty show of the same club, nobody known yet).
  QString EmptyCopy() {
    // The root ends with a slash so table paths can be appended directly.
    const QString root = copy_.path() + u'/';
    CopyFolder(dir_.path(), copy_.path());
    for (const QString& table : {ShowIn(root), root + QStringLiteral("userdata/masterdb.dbf"),
                                 root + QStringLiteral("userdata/juniors.dbf")}) {
      TTzDbf t("Empty");
      t.SetDbfFileName(table.toStdString());
      t.CreateIfNotFound = false;
      // The table is opened exclusively, so Zap can remove every record while the file keeps its
      // structure.
      t.SetExclusive(true);
      EXPECT_TRUE(t.Open()) << table.toStdString();
      EXPECT_TRUE(t.Zap());
      t.Close();
    }
    return root;
  }
  QString ShowIn(const QString& root) const {
    // The show file of the same name as the demo show, under the given root's shows folder.
    return root + QStringLiteral("shows/") + QFileInfo(show_).fileName();
  }

  QString show_;
  QTemporaryDir work_, copy_;
};

TEST_F(CliImportTest, RoundTripIntoAnEmptyShowGivesTheSameEntriesAndCatalog) {
  const QString csv = Work(QStringLiteral("demo.csv"));
  const CliRun exported = Cli({QStringLiteral("export"), QStringLiteral("--data"), Root(),
                               QStringLiteral("--show"), show_, QStringLiteral("--csv"), csv});
  // The export must succeed and report the number of records read back from the show.
  ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
  const int entries = static_cast<int>(Records(show_).size());
  EXPECT_EQ(exported.out.trimmed(), QStringLiteral("wrote %1 entries to %2").arg(entries).arg(csv));

  const QString copy = EmptyCopy();
  const QString copy_show = ShowIn(copy);
  // The copy's show must start empty, so every record after the import comes from the CSV.
  ASSERT_TRUE(Records(copy_show).empty());
  const CliRun imported = Cli(Import(copy, copy_show, csv));
  ASSERT_EQ(imported.status, 0) << imported.out.toStdString() << imported.err.toStdString();
  EXPECT_TRUE(imported.out.contains(QStringLiteral("%1 entries added").arg(entries)))
      << imported.out.toStdString();

  // Every field of every entry, the derived codes included: the import computed sort key,
  // catalog group and variety key from the classes as the demo did.
  EXPECT_EQ(Records(copy_show), Records(show_));

  // The dog master and junior handlers were refilled from the entries.
  const std::set<std::string> dog_fields = {"reg",   "dog",  "breed",   "variety",   "sex",
                                            "first", "last", "address", "city",      "bdate",
                                            "sire",  "dam",  "breeder", "kennelclub"};
  // Dogs are keyed by registration and compared on the listed fields only.
  const auto dogs_before =
      RecordsBy(Root() + QStringLiteral("userdata/masterdb.dbf"), "reg", dog_fields);
  const auto dogs_after =
      RecordsBy(copy + QStringLiteral("userdata/masterdb.dbf"), "reg", dog_fields);
  EXPECT_EQ(dogs_after, dogs_before);
  const std::set<std::string> junior_fields = {"jrnum", "jfirst",   "jlast",  "jrbdate",
                                               "jcity", "jaddress", "jstate", "jzip"};
  // Junior handlers are keyed by handler number and compared the same way.
  EXPECT_EQ(RecordsBy(copy + QStringLiteral("userdata/juniors.dbf"), "jrnum", junior_fields),
            RecordsBy(Root() + QStringLiteral("userdata/juniors.dbf"), "jrnum", junior_fields));

  // The catalog of each section prints the same text.
  const IniDocument ini = IniDocument::Load(Root() + QStringLiteral("gendefs.ini"));
  int compared = 0;
  // Each section of club 1 is printed from both folders. A section whose catalog command fails in
  // both is skipped, and at least three sections must compare equal.
  for (const QString& section : ReadSectionList(ini, 1)) {
    auto catalog = [&](const QString& data, const QString& show, const QString& out) {
      return Cli({QStringLiteral("catalog"), QStringLiteral("--data"), data,
                  QStringLiteral("--show"), show, QStringLiteral("--section"), section,
                  QStringLiteral("--rtf"), out});
    };
    const QString a = Work(section + QStringLiteral("-a.rtf"));
    const QString b = Work(section + QStringLiteral("-b.rtf"));
    const CliRun ra = catalog(Root(), show_, a);
    const CliRun rb = catalog(copy, copy_show, b);
    EXPECT_EQ(ra.status, rb.status) << section.toStdString();
    if (ra.status != 0) continue;
    // The two RTF files must be byte for byte the same.
    EXPECT_EQ(ReadFile(b), ReadFile(a)) << section.toStdString();
    ++compared;
  }
  EXPECT_GE(compared, 3);
  // Guards against both catalogs being equally empty: the Breed catalog from the demo folder must
  // hold a demo dog's name.
  EXPECT_TRUE(ReadFile(Work(QStringLiteral("Breed-a.rtf"))).contains("Copper Penny"));
}

TEST_F(CliImportTest, ImportingTheSameFileTwiceAddsNothing) {
  const QString csv = Work(QStringLiteral("new.csv"));
  // Two new entries whose sex is given as Male and Female, which the import accepts.
  WriteFile(csv,
            "Reg No,Registered Name,Owner First,Owner Last,Section,Class,Division,Sex,Variety\n"
            "NEW100,Brand New Dog,Ann,Smith,Breed,Open,,Male,Smooth\n"
            "NEW101,Brand New Bitch,Ann,Smith,Breed,Novice,,Female,Wirehaired\n");
  const size_t before = Records(show_).size();
  const CliRun first = Cli(Import(Root(), show_, csv));
  ASSERT_EQ(first.status, 0) << first.out.toStdString() << first.err.toStdString();
  EXPECT_TRUE(first.out.contains(QStringLiteral("2 entries added")));
  EXPECT_EQ(Records(show_).size(), before + 2);
  const auto after_first = Records(show_);

  // The same file again: both rows are skipped as already in the show, and the records stay
  // identical.
  const CliRun second = Cli(Import(Root(), show_, csv));
  ASSERT_EQ(second.status, 0) << second.err.toStdString();
  EXPECT_TRUE(second.out.contains(QStringLiteral("line 2: skipped, already in the show")))
      << second.out.toStdString();
  EXPECT_TRUE(second.out.contains(QStringLiteral("0 new, 2 already in the show")));
  EXPECT_EQ(Records(show_), after_first);
}

// One malformed import file: the test name, its bytes and a piece of the message it must produce.
struct BadFile {
  const char* name;
  QByteArray bytes;
  const char* message;
  bool fifty_megabytes = false;  // bytes ignored: a file of 50 MB
};

// Reuses the import fixture, so each case runs against a fresh demo data folder.
class CliImportRefusalTest : public CliImportTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(CliImportRefusalTest, RefusesWithItsMessageAndChangesNothing) {
  const BadFile& c = GetParam();
  const QString csv = Work(QStringLiteral("bad.csv"));
  // The large case sets the file's size with resize rather than writing 50 MB of bytes.
  if (c.fifty_megabytes) {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(50LL * 1024 * 1024));
  } else {
    WriteFile(csv, c.bytes);
  }
  // A snapshot before the run; the import must exit with 1 and leave every file it may change
  // byte-identical.
  const auto before = DataFiles(Root(), show_);
  const CliRun r = Cli(Import(Root(), show_, csv));
  EXPECT_EQ(r.status, 1) << r.out.toStdString();
  // The message may come on either output stream, so both are searched.
  EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.message)))
      << "out: " << r.out.toStdString() << "\nerr: " << r.err.toStdString();
  EXPECT_EQ(DataFiles(Root(), show_), before);
}

// Eight columns; a row with a ninth value is the row_too_wide case.
const char kHeader[] = "Reg No,Registered Name,Owner Last,Section,Class,Division,Sex,Variety";

QByteArray WithRows(const char* rows) {
  return QByteArray(kHeader) + "\n" + "GOOD1,Good Dog,Smith,Breed,Open,,Dog,Smooth\n" + rows;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliImportRefusalTest,
    ::testing::Values(
        BadFile{"unknown_column", "Reg No,Shoe Size,Section,Class\nA1,9,Breed,Open\n",
                "unknown column \"Shoe Size\""},
        BadFile{"undecodable_byte", WithRows("BAD1,Caf\x81,Smith,Breed,Open,,Dog,Smooth\n"),
                "line 3: the byte 0x81 is neither UTF-8 nor Windows-1252"},
        BadFile{"open_quote", WithRows("BAD1,\"Never Closed,Smith,Breed,Open,,Dog,Smooth\n"),
                "line 3: a quoted value is not closed"},
        BadFile{"fifty_megabytes", {}, "the file is 50.0 MB; an entry file may have at most", true},
        BadFile{"no_header", "", "the file is empty"},
        BadFile{"no_class_column", "Reg No,Section\nA1,Breed\n", "no column gives the Class"},
        BadFile{"two_columns_one_field", "Reg No,Registration #,Section,Class\nA,A,Breed,Open\n",
                "both give the field reg"},
        BadFile{"unknown_sex", WithRows("BAD1,Bad Dog,Smith,Breed,Open,,Neutral,Smooth\n"),
                "line 3: Please select a Sex for this entry (\"Neutral\" is neither Dog nor "
                "Bitch)"},
        BadFile{"unknown_section", WithRows("BAD1,Bad Dog,Smith,Agility,Open,,Dog,Smooth\n"),
                "line 3: Please select a Show Section for this entry (\"Agility\" is not one of "
                "the club's sections)"},
        BadFile{"class_not_in_section", WithRows("BAD1,Bad Dog,Smith,Breed,Utility,,Dog,Smooth\n"),
                "line 3: Please select a Show Class for this entry (\"Utility\" is not a class of "
                "the section Breed)"},
        BadFile{"division_missing", WithRows("BAD1,Bad Dog,Smith,Breed,Puppy,,Dog,Smooth\n"),
                "line 3: There is no Show Class for this Section, Class and Division."},
        BadFile{"unknown_variety", WithRows("BAD1,Bad Dog,Smith,Breed,Open,,Dog,Curly\n"),
                "line 3: Please select a Variety for this entry (\"Curly\" is not a variety of "
                "Dachshund)"},
        BadFile{"too_long",
                WithRows("BAD1,A Name Far Too Long For The Field Of Sixty Characters In The "
                         "Show Table,Smith,Breed,Open,,Dog,Smooth\n"),
                "line 3: Dog's Registered Name is longer than 60 characters"},
        BadFile{"bad_date",
                "Reg No,Section,Class,Sex,Variety,Birthdate\nB1,Breed,Open,Dog,Smooth,2023-02-30\n",
                "line 2: Birthdate: '2023-02-30' is not a valid date"},
        BadFile{"day_the_show_lacks",
                "Reg No,Section,Class,Sex,Variety,Day 1,Day 3\nB1,Breed,Open,Dog,Smooth,Y,Y\n",
                "line 2: Day 3 is not a day of this show (it has 2 days)"},
        BadFile{"no_day", "Reg No,Section,Class,Sex,Variety,Day 1\nB1,Breed,Open,Dog,Smooth,N\n",
                "line 2: You haven't marked a Day as Entered!"},
        BadFile{"armband_letters",
                WithRows("BAD1,Bad Dog,Smith,Breed,Open,,Dog,Smooth\n")
                    .replace("Variety", "Variety,Armband #")
                    .replace("Smooth\n", "Smooth,12A\n"),
                "Armband Numbers may NOT contain letters."},
        BadFile{"row_too_wide", WithRows("BAD1,Bad Dog,Smith,Breed,Open,,Dog,Smooth,extra\n"),
                "line 3: has 9 values, the header names 8 columns"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(CliImportTest, DryRunReportsAndChangesNothing) {
  const QString csv = Work(QStringLiteral("new.csv"));
  // With no extra rows, WithRows gives one new entry, the good row.
  WriteFile(csv, WithRows(""));
  const auto before = DataFiles(Root(), show_);
  const CliRun r = Cli(Import(Root(), show_, csv) << QStringLiteral("--dry-run"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("1 new, 0 already in the show")))
      << r.out.toStdString();
  // The dry run reports what it would do but never says entries were added.
  EXPECT_FALSE(r.out.contains(QStringLiteral("entries added")));
  // Every file the import may touch is unchanged after the dry run.
  EXPECT_EQ(DataFiles(Root(), show_), before);
}

TEST_F(CliImportTest, ColumnsByNameAndSavedMappings) {
  // A service's own headers, which nothing recognises.
  const QString csv = Work(QStringLiteral("service.csv"));
  WriteFile(csv,
            "Hund;Abteilung;Klasse;Geschlecht;Schlag;Gebuehr\n"
            "MAP1;Breed;Open;Dog;Smooth;30\n");
  // Headers nobody recognises are refused, with status 1, naming the first of them.
  const CliRun unmapped = Cli(Import(Root(), show_, csv));
  EXPECT_EQ(unmapped.status, 1);
  EXPECT_TRUE(unmapped.out.contains(QStringLiteral("unknown column \"Hund\"")));

  // field=Header pairs joined by commas. The fee column is left unmapped and is reported as not
  // imported.
  const QString columns =
      QStringLiteral("reg=Hund,section=Abteilung,class=Klasse,sex=Geschlecht,variety=Schlag");
  const CliRun mapped = Cli(Import(Root(), show_, csv)
                            << QStringLiteral("--columns") << columns
                            << QStringLiteral("--save-map") << QStringLiteral("Hundeportal"));
  ASSERT_EQ(mapped.status, 0) << mapped.out.toStdString() << mapped.err.toStdString();
  EXPECT_TRUE(mapped.out.contains(QStringLiteral("not imported: \"Gebuehr\"")));
  // The tool reports the semicolons it found as the separator.
  EXPECT_TRUE(mapped.out.contains(QStringLiteral("semicolon separated")));
  EXPECT_TRUE(mapped.out.contains(QStringLiteral("1 entries added")));
  EXPECT_TRUE(mapped.out.contains(QStringLiteral("mapping saved as Hundeportal")));

  // The next file of the same service, read with the saved mapping.
  WriteFile(csv,
            "Hund;Abteilung;Klasse;Geschlecht;Schlag;Gebuehr\n"
            "MAP2;Breed;Novice;Bitch;Smooth;30\n");
  // The saved mapping is found by a name differing only in case from the one given to --save-map.
  const CliRun saved =
      Cli(Import(Root(), show_, csv) << QStringLiteral("--map") << QStringLiteral("hundeportal"));
  ASSERT_EQ(saved.status, 0) << saved.out.toStdString() << saved.err.toStdString();
  EXPECT_TRUE(saved.out.contains(QStringLiteral("1 entries added")));

  const CliRun missing =
      Cli(Import(Root(), show_, csv) << QStringLiteral("--map") << QStringLiteral("Nobody"));
  // An unknown mapping name fails with status 1 and is named on stderr.
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("no saved mapping \"Nobody\"")));
}

// One bad-argument case: the test name, the arguments appended to the import, and a piece of the
// stderr message.
struct UsageCase {
  const char* name;
  QStringList extra;
  const char* message;
};

class CliImportUsageTest : public CliImportTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliImportUsageTest, BadArgumentsAreUsageErrors) {
  const QString csv = Work(QStringLiteral("x.csv"));
  WriteFile(csv, WithRows(""));
  const auto before = DataFiles(Root(), show_);
  const CliRun r = Cli(Import(Root(), show_, csv) << GetParam().extra);
  // Argument errors end with status 2, and the snapshot shows no data file was written.
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
  EXPECT_EQ(DataFiles(Root(), show_), before);
}

// Besides an unknown field and a pair without an equals sign, --map and --columns cannot be
// combined. --save-map refuses names holding a line break, a bracket, an equals sign or a
// semicolon.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliImportUsageTest,
    ::testing::Values(
        UsageCase{"unknown_field", {"--columns", "shoe=Size"}, "\"shoe\" is not a field"},
        UsageCase{"pair_without_equals", {"--columns", "reg"}, "is not field=Header"},
        UsageCase{"map_and_columns", {"--map", "A", "--columns", "reg=R"}, "not both"},
        // A name that would open a section of its own in the settings file.
        UsageCase{"injecting_map_name",
                  {"--save-map", "x]\n[Preferences]\nArmbands=Manual"},
                  "--save-map: A mapping's name cannot hold"},
        UsageCase{"line_break_map_name",
                  {"--save-map", "Svc\nArmbands=Manual"},
                  "cannot hold a line break"},
        UsageCase{"bracket_map_name",
                  {"--save-map", "a[b"},
                  "cannot hold the characters [ ] = or a semicolon"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bw
