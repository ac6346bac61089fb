// benchwick-cli armbands and sortkeys on the demo show: the numbering with its options, the report
// of entries left without a number on stderr, --clear, the count of changed entries, and the
// exit status of bad input.
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "data_module_fixture.h"
#include "logic/cli_process.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;

// Runs the armbands and sortkeys commands of the command line tool on a generated demo show and
// reads the show file back to check what they wrote. SetUp generates the demo data, adds a
// sweepstakes entry whose registration has no regular entry, and gives the first record a stale
// sort key, closing the show before any command runs. Base builds a command's leading arguments
// for this data folder and show. Arms collects registration-to-armband pairs of the live entries
// whose section starts with a prefix.
class CliArmbandsTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Tdmod dm;  // closed again before the command runs: it takes the tables exclusively
    ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    show_ = demo.show_path;
    // A sweepstakes entry of a dog without a regular entry, and one stale sort key.
    ASSERT_EQ(OpenShowFile(dm, show_).outcome, OpenShowOutcome::kOpened);
    TTzDbf& show = dm.TzDbf1();
    // This entry's registration matches no Breed entry, so it cannot take a regular entry's
    // armband and is the one record the report lists.
    show.Append();
    show.SetFieldText("section", "Sweepstakes");
    show.SetFieldText("class", "Puppy");
    show.SetFieldText("div", "6 to 9 Months");
    show.SetFieldText("sex", "Dog");
    show.SetFieldText("reg", "NOREGULAR1");
    show.SetFieldText("srtkey", "601");
    show.SetFieldText("cat_group", "S1D");
    show.SetFieldBool("day1", true);
    ASSERT_TRUE(show.Post());
    show.Go(1);
    // A sort key the sortkeys command rewrites, which is why its first run reports one changed
    // entry.
    show.SetFieldText("srtkey", "000");
    ASSERT_TRUE(show.Post());
    show.Close();
  }

  CliRun Cli(const QStringList& args) { return RunCli(args); }
  QStringList Base(const QString& command) {
    return {command, QStringLiteral("--data"), Root(), QStringLiteral("--show"), show_};
  }

  // reg -> armbands of the entries of each section kind, read from the file.
  std::multimap<std::string, std::string> Arms(const char* section_prefix) {
    TTzDbf t("Check");
    t.SetDbfFileName(show_.toStdString());
    EXPECT_TRUE(t.Open());
    std::multimap<std::string, std::string> out;
    // Records are numbered from 1, and deleted ones are left out.
    for (uint32_t r = 1; r <= t.RecordCount(); ++r) {
      t.Go(r);
      // rfind with position 0 is a starts-with test, so an empty prefix takes every section.
      if (!t.Deleted() && t.GetFieldTrim("section").rfind(section_prefix, 0) == 0)
        out.emplace(t.GetFieldTrim("reg"), t.GetFieldTrim("arm"));
    }
    return out;
  }

  QString show_;
};

TEST_F(CliArmbandsTest, NumbersLinksAndReportsThenClears) {
  const CliRun run = Cli(Base(QStringLiteral("armbands"))
                         << QStringLiteral("--start") << QStringLiteral("301")
                         << QStringLiteral("--sex") << QStringLiteral("odd-even"));
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(
      QStringLiteral("There are 1 records that were NOT assigned an armband number.\nThese "
                     "could be Sweeps entries")))
      << run.err.toStdString();
  // Every sweepstakes entry except the unmatched one must carry the armband of the single regular
  // entry with the same registration.
  const auto regular = Arms("Breed");
  const auto sweeps = Arms("S");
  ASSERT_FALSE(sweeps.empty());
  for (const auto& [reg, arm] : sweeps) {
    SCOPED_TRACE(reg);
    if (reg == "NOREGULAR1") {
      EXPECT_EQ(arm, "");
      continue;
    }
    ASSERT_EQ(regular.count(reg), 1u);
    EXPECT_EQ(arm, regular.find(reg)->second);
  }
  // With --start 301, no regular armband is below 301.
  for (const auto& [reg, arm] : regular) EXPECT_GE(std::stoi(arm), 301) << reg;

  const CliRun clear = Cli(Base(QStringLiteral("armbands")) << QStringLiteral("--clear"));
  ASSERT_EQ(clear.status, 0) << clear.err.toStdString();
  // After --clear, every live entry in every section has an empty armband.
  for (const auto& [reg, arm] : Arms("")) EXPECT_EQ(arm, "") << reg;
}

TEST_F(CliArmbandsTest, SortKeysSaysHowManyEntriesChanged) {
  const CliRun first = Cli(Base(QStringLiteral("sortkeys")));
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  // The first run reports one changed entry, the stale key. The second run finds nothing left to
  // change.
  EXPECT_TRUE(first.out.startsWith(QStringLiteral("1 of "))) << first.out.toStdString();
  const CliRun second = Cli(Base(QStringLiteral("sortkeys")));
  EXPECT_TRUE(second.out.startsWith(QStringLiteral("0 of "))) << second.out.toStdString();
}

TEST_F(CliArmbandsTest, BadInputEndsWithItsStatus) {
  const struct {
    QStringList args;
    int status;
  } cases[] = {
      {Base(QStringLiteral("armbands")) << QStringLiteral("--sex") << QStringLiteral("both"), 2},
      {Base(QStringLiteral("armbands")) << QStringLiteral("--order") << QStringLiteral("name"), 2},
      {Base(QStringLiteral("armbands"))
           << QStringLiteral("--clear") << QStringLiteral("--start") << QStringLiteral("5"),
       2},
      {{QStringLiteral("armbands"), QStringLiteral("--data"), Root()}, 2},
      {Base(QStringLiteral("sortkeys")) << QStringLiteral("--start") << QStringLiteral("5"), 2},
      {{QStringLiteral("sortkeys"), QStringLiteral("--data"), Root(), QStringLiteral("--show"),
        QStringLiteral("nothere.dbf")},
       1},
      {Base(QStringLiteral("armbands")) << QStringLiteral("--start") << QStringLiteral("99999"), 1},
  };
  // Argument errors end with status 2, while a show that cannot be opened or a refused start
  // number ends with 1. Each case writes something to stderr.
  for (const auto& c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_FALSE(r.err.isEmpty());
  }
  // The refused start changed nothing.
  for (const auto& [reg, arm] : Arms("Breed")) EXPECT_LT(std::stoi(arm), 99999) << reg;
}

}  // namespace
}  // namespace bw
