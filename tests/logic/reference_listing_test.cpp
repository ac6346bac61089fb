// The listings of the reference screens from the command line (benchwick-cli listing), and the
// one-time conversion of an older show dates table kept as a fixture.
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/table_catalog.h"
#include "data_module_fixture.h"
#include "reference/judges.h"

namespace bw {
namespace {

// Cli runs the program named by BW_CLI with the given arguments and collects its exit code and
// both output streams as UTF-8.
class ReferenceListingTest : public test::DataFolderTest {
 protected:
  struct Run {
    // The code stays -1 when the program does not finish in time.
    int code = -1;
    QString out, err;
  };
  Run Cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(BW_CLI), args);
    Run r;
    // After 60 seconds the run counts as a failure and the default Run is returned. Any check on
    // its code then fails instead of hanging.
    if (!p.waitForFinished(60000)) {
      ADD_FAILURE() << "benchwick-cli did not finish";
      return r;
    }
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  static QString Read(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives an empty string, so comparisons against expected text
    // fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_F(ReferenceListingTest, OlderShowDatesFixtureIsConvertedOnceOnly) {
  ASSERT_TRUE(QDir().mkpath(Path("userdata")));
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(BW_TEST_DATA "/old_shwdates.dbf"), Path("userdata/shwdates.dbf")));
  // Gives the owner write access to the copy, so Startup can convert and move it.
  QFile::setPermissions(Path("userdata/shwdates.dbf"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  std::vector<std::vector<std::string>> first;
  {
    Tdmod dm;
    // Startup must convert the older table. The old file ends up as oldshwdates.dbf, and
    // shwdates.dbf no longer exists.
    ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
    TTzDbf& t = dm.ShowDates();
    ASSERT_EQ(t.RecordCount(), 2u);
    for (uint32_t r = 1; r <= 2; ++r) {
      t.Go(r);
      first.push_back({t.GetFieldTrim("clubid"), t.GetFieldTrim("day1lab"),
                       t.GetFieldTrim("day2lab"), tz::FormatDtos(t.GetFieldDate("last_date"))});
    }
    // In the second row, day2lab is blank and last_date is unset, so the formatted date is eight
    // blanks.
    EXPECT_EQ(first, (std::vector<std::vector<std::string>>{{"ABC", "Sat", "Sun", "20240303"},
                                                            {"XYZ", "Wed", "", "        "}}));
    // A second run in the same session finds nothing to convert.
    EXPECT_FALSE(dm.Convert_ShowDates());
    EXPECT_EQ(t.RecordCount(), 2u);
  }
  EXPECT_TRUE(QFileInfo::exists(Path("userdata/oldshwdates.dbf")));
  EXPECT_FALSE(QFileInfo::exists(Path("userdata/shwdates.dbf")));
  // A new data module, started after the rename, must still see both records. This shows the
  // conversion neither runs again nor loses data.
  Tdmod again;
  ASSERT_EQ(again.Startup().status, StartupStatus::kOk);
  EXPECT_EQ(again.ShowDates().RecordCount(), 2u);
}

TEST_F(ReferenceListingTest, JudgeListToTextAndPdf) {
  ASSERT_TRUE(QDir().mkpath(Path("userdata")));
  test::WriteTable(
      Path("userdata/judges.dbf"), CatalogTable(TableId::kJudges).fields,
      {{"2", "Harold", "Pemberton", "5 Oak Ave", "Akron", "OH", "44301", "", "330-555-0100"},
       {"1", "Eleanor", "Vance", "1 Elm St", "Dayton", "OH", "45402"}});
  const QString txt = Path("judges.txt");
  const Run r = Cli({"listing", "judges", "--data", Root(), "--txt", txt});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // The expected text starts with a line holding one blank. Each judge then gets one line in file
  // order (record "2" first): name, tab, phone, tab, "street  city, state  zip", tab. A missing
  // phone leaves an empty field between the tabs.
  EXPECT_EQ(Read(txt), QStringLiteral(" \n"
                                      "Harold Pemberton  \t330-555-0100\t5 Oak Ave  Akron, OH  "
                                      "44301\t\n"
                                      "Eleanor Vance  \t\t1 Elm St  Dayton, OH  45402\t\n"));

  const QString pdf = Path("judges.pdf");
  ASSERT_EQ(Cli({"listing", "judges", "--data", Root(), "--out", pdf}).code, 0);
  QProcess text;
  // pdftotext writes to standard output because of "-". "-layout" keeps names such as "Eleanor
  // Vance" on one line.
  text.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString pages = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(pages.contains(kJudgePageTitle));
  EXPECT_TRUE(pages.contains(QStringLiteral("Eleanor Vance")));
}

TEST_F(ReferenceListingTest, EveryKindWritesAndBadRequestsAreRefused) {
  for (const char* kind :
       {"classes", "catalog-groups", "catalog-groups-full", "juniors", "points"}) {
    SCOPED_TRACE(kind);
    const QString rtf = Path(QStringLiteral("%1.rtf").arg(QLatin1String(kind)));
    const Run r = Cli({"listing", kind, "--data", Root(), "--rtf", rtf});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(Read(rtf).startsWith(QStringLiteral("{\\rtf1")));
  }
  EXPECT_TRUE(Read(Path("classes.rtf")).contains(QStringLiteral("List of Classes and Codes")));
  // Exit code 2 means a refused request: an unknown kind, no output option, or two output options.
  // Assignments without "--show" give code 1, name the option in the error output, and write no
  // file.
  EXPECT_EQ(Cli({"listing", "ribbons", "--data", Root(), "--txt", Path("x.txt")}).code, 2);
  EXPECT_EQ(Cli({"listing", "judges", "--data", Root()}).code, 2);  // no output
  EXPECT_EQ(
      Cli({"listing", "judges", "--data", Root(), "--txt", Path("a"), "--rtf", Path("b")}).code, 2);
  const Run no_show = Cli({"listing", "assignments", "--data", Root(), "--txt", Path("a.txt")});
  EXPECT_EQ(no_show.code, 1);
  EXPECT_TRUE(no_show.err.contains(QStringLiteral("--show")));
  EXPECT_FALSE(QFileInfo::exists(Path("a.txt")));
}

}  // namespace
}  // namespace bw
