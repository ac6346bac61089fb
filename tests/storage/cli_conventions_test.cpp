// benchwick-cli follows the usual command-line conventions: --help on every command, --version,
// exit status 0 / 1 (failure, one line naming the file) / 2 (usage), "--" before values that
// begin with '-'.
#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

using bwtest::Quote;
using bwtest::ReadAll;
using bwtest::RunCommand;
using bwtest::TempDir;
using bwtest::WriteAll;

namespace {

using Result = bwtest::CliResult;
using bwtest::RunCli;

// Counts '\n' characters. A single terminated line gives 1 and a text without a final newline
// gives 0, so a result of 1 means exactly one complete line.
int Lines(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Each test gets a fresh TempDir holding t.dbf with the records Rex (fee 12.5) and Abe (fee -3)
// and an index with tag NAME. If any setup command fails, the ASSERT in SetUp stops that test.
class CliConventions : public ::testing::Test {
 protected:
  void SetUp() override {
    dbf_ = dir_.File("t.dbf");
    ASSERT_EQ(
        RunCli(dir_, "table create " + Quote(dbf_) + " --fields 'name,C,8,0;fee,N,6,2'").status, 0);
    WriteAll(dir_.File("in.csv"), "name,fee\nRex,12.5\nAbe,-3\n");
    ASSERT_EQ(RunCli(dir_, "table append " + Quote(dbf_) + " --csv in.csv").status, 0);
    ASSERT_EQ(RunCli(dir_, "table index " + Quote(dbf_) + " --tag NAME=name").status, 0);
  }
  TempDir dir_;
  std::string dbf_;
};

TEST_F(CliConventions, EveryCommandAnswersHelpOnStdout) {
  // The table commands are always checked. Each desktop command is added only when the built
  // binary reports it through HasCliCommand.
  std::vector<std::string> commands = {
      "",           "table",       "table info",  "table dump", "table create", "table append",
      "table eval", "table index", "table check", "table pack"};
  for (const char* gui : {"init", "catalog", "listing", "armbands", "sortkeys", "labels", "stocks",
                          "transfer", "mailing", "exhibitors", "counts", "steward", "judging"})
    if (bwtest::HasCliCommand(dir_, gui)) commands.push_back(gui);
  if (bwtest::HasCliCommand(dir_, "transfer")) {
    commands.push_back("transfer to");
    commands.push_back("transfer from");
  }
  for (const auto& c : commands) {
    for (const char* flag : {"--help", "-h"}) {
      const Result r = RunCli(dir_, c + " " + flag);
      EXPECT_EQ(r.status, 0) << c << " " << flag;
      // rfind with position 0 matches only at the start, so this is a starts-with check. For the
      // empty command the expected prefix ends with a blank.
      EXPECT_EQ(r.out.rfind("usage: benchwick-cli " + c, 0), 0u) << c << "\n" << r.out;
      EXPECT_EQ(r.err, "") << c;
    }
  }
  // A subcommand's help names its own options.
  EXPECT_NE(RunCli(dir_, "table append --help").out.find("--truncate"), std::string::npos);
  EXPECT_NE(RunCli(dir_, "table index --help").out.find("--out FILE.mdx"), std::string::npos);
  // --help wins over the other arguments, even wrong ones, but not after "--".
  EXPECT_EQ(RunCli(dir_, "table dump --frobnicate --help").status, 0);
  // After "--", "--help" is a value, the expression to evaluate on record 1. That gives a failure,
  // status 1, not help and not a usage error.
  EXPECT_EQ(RunCli(dir_, "table eval t.dbf 1 -- --help").status, 1);
}

TEST_F(CliConventions, VersionPrintsTheVersion) {
  const Result r = RunCli(dir_, "--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("benchwick-cli ", 0), 0u) << r.out;
  // The version must be exactly one newline-terminated line.
  EXPECT_EQ(Lines(r.out), 1);
}

// Each usage error must exit 2 and write one stderr line that quotes the fault and mentions
// --help.
TEST_F(CliConventions, UsageErrorsExitTwoWithOneLine) {
  struct Case {
    std::string args, in_stderr;
  } cases[] = {
      {"", "no command given"},
      {"frobnicate", "unknown command \"frobnicate\""},
      {"table", "no table command given"},
      {"table frobnicate t.dbf", "unknown table command \"frobnicate\""},
      {"table dump t.dbf --frobnicate", "Unknown option 'frobnicate'"},
      {"table dump t.dbf -x", "Unknown option 'x'"},
      {"table dump", "too few arguments"},
      {"table dump t.dbf extra.dbf", "unexpected argument \"extra.dbf\""},
      {"table append t.dbf --csv", "Missing value after '--csv'"},
      {"table append t.dbf", "--csv is required"},
      {"table create new.dbf", "--fields is required"},
      {"table index t.dbf", "give at least one --tag"},
      {"table index t.dbf --tag NOEQUALS", "expected NAME=EXPR"},
      {"table eval t.dbf one name", "record number \"one\" is not a whole number"},
      {"table eval t.dbf 0 name", "record number \"0\""},
      // Cut to 32 bits this would be record 1.
      {"table eval t.dbf 4294967297 'RECNO()'", "record number \"4294967297\""},
      {"table eval t.dbf 99999999999999999999999 name", "is not a whole number"},
      // A value that begins with '-' is an option unless it follows "--".
      {"table eval t.dbf 1 -fee", "Unknown option 'fee'"},
  };
  // Copying the fixed cases into a vector lets desktop-command cases be added only when the binary
  // has those commands.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  if (bwtest::HasCliCommand(dir_, "init")) all.push_back({"init --frobnicate", "Unknown option"});
  if (bwtest::HasCliCommand(dir_, "init")) all.push_back({"init stray", "unexpected argument"});
  if (bwtest::HasCliCommand(dir_, "catalog")) {
    all.push_back({"catalog --data d --show s", "--data, --show and --section are required"});
    all.push_back({"catalog --data d --show s --section x --out a.pdf --group-lines 21",
                   "--group-lines \"21\" is not a whole number from 0 to 20"});
  }
  if (bwtest::HasCliCommand(dir_, "listing")) {
    all.push_back({"listing --data d", "give a KIND, --data and one of"});
    all.push_back({"listing ribbons --data d --txt x.txt", "unknown listing \"ribbons\""});
    all.push_back({"listing judges --data d --txt a --rtf b", "give a KIND, --data and one of"});
    all.push_back(
        {"listing checklist --data d --order x --txt a", "--order must be input or name"});
  }
  if (bwtest::HasCliCommand(dir_, "mailing")) {
    all.push_back({"mailing --list", "Missing value after '--list'"});
    all.push_back({"mailing --list A", "--list and --process-show are required"});
    all.push_back({"mailing --list A --process-show s --frobnicate", "Unknown option"});
  }
  if (bwtest::HasCliCommand(dir_, "transfer")) {
    all.push_back({"transfer", "no transfer command given"});
    all.push_back({"transfer sideways", "unknown transfer command \"sideways\""});
    all.push_back({"transfer to --drive x", "--show is required"});
    all.push_back({"transfer from --data d", "--drive is required"});
    all.push_back({"transfer from --drive x --replace-newer maybe", "--replace-newer must be yes"});
    all.push_back({"transfer from --drive x --show s", "Unknown option 'show'"});
  }
  // Comparing t.dbf bytes before and after, and checking that new.dbf never appears, shows every
  // usage error is found before any file is touched.
  const std::string before = ReadAll(dbf_);
  for (const auto& c : all) {
    const Result r = RunCli(dir_, c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.in_stderr), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(Lines(r.err), 1) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_EQ(ReadAll(dbf_), before);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("new.dbf")));
}

// Each failure must exit 1 with one stderr line that names the file at fault.
TEST_F(CliConventions, FailuresExitOneNamingTheFile) {
  struct Case {
    std::string args, file;
  } cases[] = {
      {"table info missing.dbf", "missing.dbf"},
      {"table dump missing.dbf", "missing.dbf"},
      {"table eval missing.dbf 1 name", "missing.dbf"},
      {"table append missing.dbf --csv in.csv", "missing.dbf"},
      {"table append t.dbf --csv nothere.csv", "nothere.csv"},
      {"table index missing.dbf --tag A=name", "missing.dbf"},
      {"table check missing.dbf", "missing.dbf"},
      {"table pack missing.dbf", "missing.dbf"},
      {"table eval t.dbf 3 name", "t.dbf"},
      // An engine halt (an unknown tag, code 220) ends with 1, the code in the message.
      {"table dump t.dbf --order nosuch", "t.dbf"},
  };
  for (const auto& c : cases) {
    const Result r = RunCli(dir_, c.args);
    EXPECT_EQ(r.status, 1) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.file), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(Lines(r.err), 1) << c.args << "\n" << r.err;
  }
  // The same command runs again so the halt code can be checked in its message.
  const Result halt = RunCli(dir_, "table dump t.dbf --order nosuch");
  EXPECT_NE(halt.err.find("error 220"), std::string::npos) << halt.err;
}

// "--" ends the options, so "-fee" is an expression. Record 1, Rex, gives -12.5. Record 2, Abe
// with fee -3, gives -(-3)*2 = 6. Eval prints the type letter, a tab and the value without fixed
// decimals.
TEST_F(CliConventions, ValuesBeginningWithDashFollowTheDoubleDash) {
  Result r = RunCli(dir_, "table eval t.dbf 1 -- -fee");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "N\t-12.5\n");
  // "--" may also come before all the positional arguments.
  r = RunCli(dir_, "table eval -- t.dbf 2 -fee*2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "N\t6\n");
  // A file name that begins with '-'.
  r = RunCli(dir_, "table create --fields 'n,N,3,0' -- -odd.dbf");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir_.File("-odd.dbf")));
  r = RunCli(dir_, "table info -- -odd.dbf");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("n, N, 3, 0"), std::string::npos) << r.out;
  // An option value may begin with '-' as it is: --tag takes the next word whatever it is.
  r = RunCli(dir_, "table index t.dbf --tag 'NEG=-fee' --out neg.mdx");
  EXPECT_EQ(r.status, 0) << r.err;
  r = RunCli(dir_, "table dump t.dbf --index neg.mdx --order neg");
  EXPECT_EQ(r.out, "name,fee\nRex,12.50\nAbe,-3.00\n");
}

}  // namespace
