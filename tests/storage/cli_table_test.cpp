// benchwick-cli table info / dump / create / append, run as a user would.
#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

using bwtest::Quote;
using bwtest::ReadAll;
using bwtest::RunCommand;
using bwtest::TempDir;
using bwtest::WriteAll;

namespace {

// Runs the CLI binary through the shell with `args` appended and returns its exit status. Stderr
// always goes to a file, so `err` is filled only when both `err` and `dir` are given; otherwise
// `err` is left untouched.
int Cli(const std::string& args, std::string* out = nullptr, std::string* err = nullptr,
        const TempDir* dir = nullptr) {
  // Without a directory, stderr is discarded to /dev/null, so callers that want the message must
  // pass `dir`.
  std::string errfile = dir ? dir->File("stderr.txt") : "/dev/null";
  int rc = RunCommand(std::string(BW_CLI) + " " + args + " 2>" + Quote(errfile), out);
  if (err && dir) *err = ReadAll(errfile);
  return rc;
}

}  // namespace

TEST(CliTable, CreateAppendDumpAndInfo) {
  TempDir dir;
  std::string dbf = dir.File("dogs.dbf");
  ASSERT_EQ(Cli("table create " + Quote(dbf) +
                " --fields 'name,C,20,0;born,D,8,0;fee,N,7,2;qty,N,3,0;champ,L,1,0'"),
            0);
  // The header's case ("NAME", "Born") differs from the field names, and the second row leaves
  // four fields empty, so the dump below shows how blanks are filled.
  WriteAll(dir.File("in.csv"),
           "NAME,Born,fee,qty,champ\n"
           "\"Müller, Rex\",2021-03-04,12.5,3,Y\n"
           "Señor,,,,F\n"
           "\"Quote \"\"Q\"\"\",1999-12-31,-1,,t\n");
  std::string out, err;
  ASSERT_EQ(
      Cli("table append " + Quote(dbf) + " --csv " + Quote(dir.File("in.csv")), &out, &err, &dir),
      0)
      << err;
  ASSERT_EQ(Cli("table dump " + Quote(dbf), &out), 0);
  // The dump uses lower-case field names and prints N fields with their declared decimals (12.5
  // becomes 12.50). Empty numbers become 0.00 or 0, while an empty date stays empty. Both "Y" and
  // "t" come out as T, and CSV quoting is rebuilt on output.
  EXPECT_EQ(out,
            "name,born,fee,qty,champ\n"
            "\"Müller, Rex\",2021-03-04,12.50,3,T\n"
            "Señor,,0.00,0,F\n"
            "\"Quote \"\"Q\"\"\",1999-12-31,-1.00,0,T\n");
  ASSERT_EQ(Cli("table info " + Quote(dbf), &out), 0);
  EXPECT_NE(out.find("version: 0x03\n"), std::string::npos) << out;
  EXPECT_NE(out.find("records: 3\n"), std::string::npos) << out;
  // 193 = 32-byte file header + 5 fields × 32 bytes + 1 terminator byte.
  EXPECT_NE(out.find("header length: 193\n"), std::string::npos) << out;
  // 40 = 1 deletion-mark byte + 20 + 8 + 7 + 3 + 1 field bytes.
  EXPECT_NE(out.find("record length: 40\n"), std::string::npos) << out;
  EXPECT_NE(out.find("index flag: 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("fields:\nname, C, 20, 0\nborn, D, 8, 0\nfee, N, 7, 2\nqty, N, 3, 0\n"
                     "champ, L, 1, 0\n"),
            std::string::npos)
      << out;
}

TEST(CliTable, DumpMarksDeletedRecordsOnRequest) {
  TempDir dir;
  std::string dbf = dir.File("t.dbf");
  ASSERT_EQ(Cli("table create " + Quote(dbf) + " --fields 'n,N,2,0'"), 0);
  WriteAll(dir.File("in.csv"), "n\n1\n2\n");
  ASSERT_EQ(Cli("table append " + Quote(dbf) + " --csv " + Quote(dir.File("in.csv"))), 0);
  // Mark record 2 deleted by hand: header 32 + 32 + 1, records of 3 bytes.
  std::string b = ReadAll(dbf);
  // Each record is 1 mark byte plus 2 digits, so record 1 spans bytes 65–67 and byte 68 is record
  // 2's mark.
  b[65 + 3] = '*';
  WriteAll(dbf, b);
  std::string out;
  ASSERT_EQ(Cli("table dump " + Quote(dbf) + " --deleted", &out), 0);
  // The --deleted flag adds a leading column, blank for live records and "*" for deleted ones.
  // Without it, deleted records are still listed, just unmarked.
  EXPECT_EQ(out, "deleted,n\n,1\n*,2\n");
  ASSERT_EQ(Cli("table dump " + Quote(dbf), &out), 0);
  EXPECT_EQ(out, "n\n1\n2\n");
}

TEST(CliTable, BadInputFailsWithOneLineAndChangesNothing) {
  TempDir dir;
  std::string dbf = dir.File("t.dbf");
  ASSERT_EQ(Cli("table create " + Quote(dbf) + " --fields 'name,C,5,0;born,D,8,0;ok,L,1,0'"), 0);
  WriteAll(dir.File("notdbf.dbf"), "this is plain text, not a table at all");
  struct Case {
    std::string args;
    std::string expect_in_stderr;
  } cases[] = {
      {"table dump " + Quote(dir.File("missing.dbf")), "not found"},
      {"table info " + Quote(dir.File("notdbf.dbf")), "is not a dBASE database"},
      {"table create " + Quote(dir.File("new.dbf")) + " --fields 'name,C,5'", "bad field list"},
      {"table create " + Quote(dbf) + " --fields 'x,C,5,0'", "already exists"},
      {"table append " + Quote(dbf) + " --csv " + Quote(dir.File("unknown.csv")),
       "unknown column \"colour\""},
      {"table append " + Quote(dbf) + " --csv " + Quote(dir.File("baddate.csv")), "not a date"},
      {"table append " + Quote(dbf) + " --csv " + Quote(dir.File("badbool.csv")), "not a logical"},
      {"table append " + Quote(dbf) + " --csv " + Quote(dir.File("quote.csv")), "unterminated"},
      {"table frobnicate " + Quote(dbf), "unknown table command"},
  };
  // The CSV files named in `cases` are written only now; the array holds only their paths.
  WriteAll(dir.File("unknown.csv"), "name,colour\nRex,red\n");
  WriteAll(dir.File("baddate.csv"), "name,born\nRex,2021-01-01\nMax,2021-02-30\n");
  WriteAll(dir.File("badbool.csv"), "name,ok\nRex,maybe\n");
  WriteAll(dir.File("quote.csv"), "name\n\"Rex\n");
  // These snapshots let the test prove that every failing command left both files byte-for-byte
  // unchanged.
  std::string before = ReadAll(dbf);
  std::string before_notdbf = ReadAll(dir.File("notdbf.dbf"));
  for (const auto& c : cases) {
    std::string out, err;
    // Each failure must exit non-zero, name the expected problem, and write exactly one line to
    // stderr.
    EXPECT_NE(Cli(c.args, &out, &err, &dir), 0) << c.args;
    EXPECT_NE(err.find(c.expect_in_stderr), std::string::npos) << c.args << "\n" << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_EQ(ReadAll(dbf), before);
  EXPECT_EQ(ReadAll(dir.File("notdbf.dbf")), before_notdbf);
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.dbf")));
}

TEST(CliTable, IndexDumpInOrderCheckEvalAndPack) {
  TempDir dir;
  std::string dbf = dir.File("t.dbf");
  ASSERT_EQ(Cli("table create " + Quote(dbf) + " --fields 'name,C,8,0;fee,N,6,2;born,D,8,0'"), 0);
  WriteAll(dir.File("in.csv"),
           "name,fee,born\nRex,12.5,2020-01-02\nAbe,-3,\nZed,0.5,1999-05-05\nmo,7,2001-01-01\n");
  ASSERT_EQ(Cli("table append " + Quote(dbf) + " --csv " + Quote(dir.File("in.csv"))), 0);
  std::string out, err;
  // Three tags are built: NAME on upper(name), FEE descending, and B filtered by `fee>0`. The
  // filter excludes Abe (fee -3) from tag B.
  ASSERT_EQ(Cli("table index " + Quote(dbf) +
                    " --tag 'NAME=upper(name)' --tag 'FEE=fee;desc' --tag 'B=born;for=fee>0'",
                &out, &err, &dir),
            0)
      << err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("t.MDX")));
  ASSERT_EQ(Cli("table dump " + Quote(dbf) + " --order fee", &out), 0);
  // Descending fee order gives 12.5, 7, 0.5, -3.
  EXPECT_EQ(out,
            "name,fee,born\nRex,12.50,2020-01-02\nmo,7.00,2001-01-01\nZed,0.50,1999-05-05\n"
            "Abe,-3.00,\n");
  ASSERT_EQ(
      Cli("table dump " + Quote(dbf) + " --index " + Quote(dir.File("t.MDX")) + " --order b", &out),
      0);
  // Only three rows appear because tag B's filter dropped Abe.
  EXPECT_EQ(out, "name,fee,born\nZed,0.50,1999-05-05\nmo,7.00,2001-01-01\nRex,12.50,2020-01-02\n");
  ASSERT_EQ(Cli("table check " + Quote(dbf), &out), 0) << out;
  // The record count still includes Abe, although tag B has only three entries.
  EXPECT_EQ(out, "ok: 3 tag(s), 4 record(s)\n");

  struct EvalCase {
    std::string recno, expr, out;
  } evals[] = {
      {"2", "upper(name)+str(fee,6,1)", "C\t\"ABE       -3.0\"\n"},
      {"2", "fee*2", "N\t-6\n"},
      {"1", "born", "D\t20200102\n"},
      {"2", "born", "D\t\n"},
      {"1", "fee>1 .and. \"e\"$name", "L\t.T.\n"},
  };
  for (const auto& e : evals) {
    ASSERT_EQ(Cli("table eval " + Quote(dbf) + " " + e.recno + " " + Quote(e.expr), &out), 0)
        << e.expr;
    EXPECT_EQ(out, e.out) << e.expr;
  }
  EXPECT_NE(Cli("table eval " + Quote(dbf) + " 1 'fee/0'", &out, &err, &dir), 0);
  EXPECT_NE(err.find("Error during evaluation: Divide by 0 [Evaluate/Engine]"), std::string::npos)
      << err;
  EXPECT_NE(Cli("table eval " + Quote(dbf) + " 1 'upper(name'", &out, &err, &dir), 0);
  EXPECT_NE(err.find("Error in expression : upper(name [AssignExpr]"), std::string::npos) << err;
  EXPECT_NE(Cli("table eval " + Quote(dbf) + " 9 'name'", &out, &err, &dir), 0);

  // A changed index byte is reported by check; pack rebuilds the index.
  std::string mdx = ReadAll(dir.File("t.MDX"));
  // The first leaf of the first tag follows the tag header; flip a record number byte in it.
  std::string broken = mdx;
  size_t leaf = std::string::npos;
  // This scans 1024-byte blocks from offset 2048 onward and keeps the last block whose first byte
  // is 4 and that holds "ABE" at offset 12.
  for (size_t block = 2048; block + 1024 <= broken.size(); block += 1024) {
    if (broken[block] == 4 && broken.compare(block + 12, 3, "ABE") == 0) leaf = block;
  }
  ASSERT_NE(leaf, std::string::npos);
  broken[leaf + 8] = 3;  // ABE now claims record 3
  WriteAll(dir.File("t.MDX"), broken);
  // Exit status 1 signals that check found index entries disagreeing with the table.
  EXPECT_EQ(Cli("table check " + Quote(dbf), &out), 1);
  EXPECT_NE(out.find("tag NAME: item 1: expected record 2 key \"ABE     \", found record 3"),
            std::string::npos)
      << out;
  // Pack removes deleted records (record 2 marked by hand) and rebuilds the index.
  std::string b = ReadAll(dbf);
  // Records here are 1 + 8 + 6 + 8 = 23 bytes and the header is 32 + 3 × 32 + 1 = 129. Byte 152 is
  // therefore record 2's (Abe's) mark.
  b[129 + 23] = '*';
  WriteAll(dbf, b);
  ASSERT_EQ(Cli("table pack " + Quote(dbf), &out, &err, &dir), 0) << err;
  // A passing check after pack shows that the corrupted index byte was rebuilt away.
  ASSERT_EQ(Cli("table check " + Quote(dbf), &out), 0) << out;
  ASSERT_EQ(Cli("table dump " + Quote(dbf) + " --order name", &out), 0);
  // Abe is gone. Upper-cased names order MO before REX before ZED.
  EXPECT_EQ(out, "name,fee,born\nmo,7.00,2001-01-01\nRex,12.50,2020-01-02\nZed,0.50,1999-05-05\n");
}
