// The table engine and benchwick-cli under bad input, damaged files and full disks: every
// refusal or fault is reported (exit 1, the file named) and the old content stays as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/append_journal.h"
#include "test_util.h"

using bwtest::Quote;
using bwtest::ReadAll;
using bwtest::RunCommand;
using bwtest::TempDir;
using bwtest::WriteAll;

namespace {

using Result = bwtest::CliResult;

Result Cli(const TempDir& dir, const std::string& args) {
  return bwtest::RunCli(dir, args);
}

// A table t.dbf of three records with a production index (tags NAME and FEE), and a second
// table other.dbf with its own index.
void MakeTables(const TempDir& dir) {
  ASSERT_EQ(Cli(dir, "table create t.dbf --fields 'name,C,8,0;fee,N,6,2'").status, 0);
  WriteAll(dir.File("in.csv"), "name,fee\nRex,12.5\nAbe,-3\nZed,7\n");
  ASSERT_EQ(Cli(dir, "table append t.dbf --csv in.csv").status, 0);
  ASSERT_EQ(Cli(dir, "table index t.dbf --tag NAME=name --tag FEE=fee").status, 0);
  ASSERT_EQ(Cli(dir, "table create other.dbf --fields 'x,C,4,0'").status, 0);
  ASSERT_EQ(Cli(dir, "table index other.dbf --tag X=x").status, 0);
  WriteAll(dir.File("notes.txt"), "the secretary's notes\n");
}

std::map<std::string, std::string> Snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.is_regular_file() && e.path().filename() != "stderr.txt")
      files[e.path().filename().string()] = ReadAll(e.path().string());
  return files;
}

// Refusals: each is exit 1 with one line naming the file and the fault, and every file in
// the folder is byte for byte as before.
TEST(CliNoSilentLoss, RefusalsChangeNothing) {
  struct Scenario {
    const char* item;
    std::function<void(const TempDir&)> prepare;
    std::string args, in_stderr;
  } scenarios[] = {
      // 1: --out takes only a new file or an index of this table.
      {"1 the table itself", {}, "table index t.dbf --tag A=name --out t.dbf", "the table itself"},
      {"1 another table",
       {},
       "table index t.dbf --tag A=name --out other.dbf",
       "not an .mdx index file"},
      {"1 any file",
       {},
       "table index t.dbf --tag A=name --out notes.txt",
       "not an .mdx index file"},
      {"1 another table's index",
       {},
       "table index t.dbf --tag A=name --out other.MDX",
       "the index of another table (other)"},
      {"1 a folder", [](const TempDir& d) { std::filesystem::create_directory(d.File("dir.mdx")); },
       "table index t.dbf --tag A=name --out dir.mdx", "not a plain file"},
      // 2: headers that do not match the file.
      {"2 record length FF FF",
       [](const TempDir& d) {
         std::string b = ReadAll(d.File("t.dbf"));
         b[10] = b[11] = '\xFF';
         WriteAll(d.File("t.dbf"), b);
       },
       "table append t.dbf --csv in.csv", "damaged header: record length 65535"},
      {"2 header length inside the field list",
       [](const TempDir& d) {
         std::string b = ReadAll(d.File("t.dbf"));
         b[8] = 32 + 32 + 1;
         WriteAll(d.File("t.dbf"), b);
       },
       "table dump t.dbf", "ends inside the field list"},
      // 4: values that would be changed on the way in.
      {"4 too wide", [](const TempDir& d) { WriteAll(d.File("v.csv"), "fee\n123456.78\n"); },
       "table append t.dbf --csv v.csv", "does not fit N(6,2)"},
      {"4 too wide, too many decimals",
       [](const TempDir& d) { WriteAll(d.File("v.csv"), "fee\n123456.789\n"); },
       "table append t.dbf --csv v.csv", "more than 2 decimals"},
      {"4 too wide negative",
       [](const TempDir& d) { WriteAll(d.File("v.csv"), "fee\n1\n-999.99\n"); },
       "table append t.dbf --csv v.csv", "row 2, column fee: does not fit"},
      {"4 exponent", [](const TempDir& d) { WriteAll(d.File("v.csv"), "fee\n1e3\n"); },
       "table append t.dbf --csv v.csv", "not a number \"1e3\""},
      {"4 nan", [](const TempDir& d) { WriteAll(d.File("v.csv"), "fee\nnan\n"); },
       "table append t.dbf --csv v.csv", "not a number"},
      {"4 inf", [](const TempDir& d) { WriteAll(d.File("v.csv"), "fee\n-inf\n"); },
       "table append t.dbf --csv v.csv", "not a number"},
      {"4 decimals", [](const TempDir& d) { WriteAll(d.File("v.csv"), "fee\n1.005\n"); },
       "table append t.dbf --csv v.csv", "more than 2 decimals"},
      {"4 text too long",
       [](const TempDir& d) { WriteAll(d.File("v.csv"), "name\nBartholomew\n"); },
       "table append t.dbf --csv v.csv", "longer than the field's 8 characters"},
      {"4 repeated column",
       [](const TempDir& d) { WriteAll(d.File("v.csv"), "name,NAME\nRex,Max\n"); },
       "table append t.dbf --csv v.csv", "column \"NAME\" is given twice"},
      // 9: a damaged production index is never ignored.
      {"9 append", [](const TempDir& d) { WriteAll(d.File("t.MDX"), std::string(2048, 'x')); },
       "table append t.dbf --csv in.csv", "production index cannot be used"},
      {"9 check", [](const TempDir& d) { WriteAll(d.File("t.MDX"), std::string(2048, 'x')); },
       "table check t.dbf", "production index cannot be used"},
      {"9 pack", [](const TempDir& d) { WriteAll(d.File("t.MDX"), std::string(2048, 'x')); },
       "table pack t.dbf", "production index cannot be used"},
      {"9 missing", [](const TempDir& d) { std::filesystem::remove(d.File("t.MDX")); },
       "table append t.dbf --csv in.csv", "production index cannot be used"},
      // 13: fields the program cannot keep.
      {"13 memo field",
       {},
       "table create m.dbf --fields 'name,C,8,0;notes,M,10,0'",
       "memo (M) field"},
      {"13 duplicate names",
       {},
       "table create d.dbf --fields 'name,C,8,0;NAME,C,4,0'",
       "field name name is given twice"},
      // 14: a folder where a table should be.
      {"14 folder as table",
       [](const TempDir& d) { std::filesystem::create_directory(d.File("dir.dbf")); },
       "table dump dir.dbf", "is a folder, not a table"},
  };
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.item);
    TempDir dir;
    MakeTables(dir);
    if (s.prepare) s.prepare(dir);
    const auto before = Snapshot(dir);
    const Result r = Cli(dir, s.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(s.in_stderr), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(Snapshot(dir), before);
  }
}

TEST(CliNoSilentLoss, IndexOutAcceptsANewFileOrThisTablesIndex) {
  TempDir dir;
  MakeTables(dir);
  EXPECT_EQ(Cli(dir, "table index t.dbf --tag FEE=fee --out second.mdx").status, 0);
  const std::string first = ReadAll(dir.File("second.mdx"));
  // Rebuilt over itself with another tag.
  const Result r = Cli(dir, "table index t.dbf --tag NAME=name --out second.mdx");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadAll(dir.File("second.mdx")), first);
  EXPECT_EQ(Cli(dir, "table dump t.dbf --index second.mdx --order name").out,
            "name,fee\nAbe,-3.00\nRex,12.50\nZed,7.00\n");
}

TEST(CliNoSilentLoss, TruncatedTableIsReadWithAWarning) {
  TempDir dir;
  MakeTables(dir);
  std::string b = ReadAll(dir.File("t.dbf"));
  const size_t header = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
  WriteAll(dir.File("t.dbf"), b.substr(0, header + 15 + 7));  // one record and a torn one
  const Result r = Cli(dir, "table dump t.dbf");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "name,fee\nRex,12.50\n");
  EXPECT_NE(r.err.find("t.dbf is truncated: its header counts 3 records, the file holds 1"),
            std::string::npos)
      << r.err;
}

TEST(CliNoSilentLoss, TruncateCutsTextAndSaysSoPerRow) {
  TempDir dir;
  MakeTables(dir);
  WriteAll(dir.File("v.csv"), "name,fee\nBartholomew,1\nMax,2\nMaximilian,3\n");
  const Result r = Cli(dir, "table append t.dbf --csv v.csv --truncate");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("row 1, column name: cut to 8 characters"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("row 3, column name: cut to 8 characters"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("row 2"), std::string::npos) << r.err;
  EXPECT_EQ(Cli(dir, "table dump t.dbf").out,
            "name,fee\nRex,12.50\nAbe,-3.00\nZed,7.00\nBartholo,1.00\nMax,2.00\nMaximili,3.00\n");
}

TEST(CliNoSilentLoss, ValuesThatFitAreStoredExactly) {
  TempDir dir;
  MakeTables(dir);
  // Lone CR line ends (old Mac files) are line ends, not part of a value.
  WriteAll(dir.File("v.csv"), "name,fee\r999.99,999.99\r-99.99,-99.99\r+5,+5.\r,.5\r");
  const Result r = Cli(dir, "table append t.dbf --csv v.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Cli(dir, "table dump t.dbf").out,
            "name,fee\nRex,12.50\nAbe,-3.00\nZed,7.00\n999.99,999.99\n-99.99,-99.99\n+5,5.00\n,"
            "0.50\n");
  EXPECT_EQ(Cli(dir, "table check t.dbf").status, 0);
}

// 7: pack writes its new table under a name of its own, made exclusively; whatever stands at
// the old fixed name or looks like a leftover is never followed.
TEST(CliNoSilentLoss, PackNeverWritesThroughAPlantedLink) {
  TempDir dir;
  MakeTables(dir);
  WriteAll(dir.File("victim.txt"), "precious\n");
  std::filesystem::create_symlink(dir.File("victim.txt"), dir.File("t.dbf.rewrite~"));
  std::filesystem::create_symlink(dir.File("victim.txt"), dir.File("t.dbf.rewrite~AAAAAA"));
  std::filesystem::create_symlink(dir.File("victim.txt"), dir.File(".t.MDX.BBBBBB"));
  std::string b = ReadAll(dir.File("t.dbf"));
  const size_t header = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
  b[header + 15] = '*';  // Abe deleted
  WriteAll(dir.File("t.dbf"), b);
  const Result r = Cli(dir, "table pack t.dbf");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(dir.File("victim.txt")), "precious\n");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("t.dbf")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("t.dbf.rewrite~")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("t.dbf.rewrite~AAAAAA")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File(".t.MDX.BBBBBB")));
  EXPECT_EQ(Cli(dir, "table dump t.dbf --order name").out, "name,fee\nRex,12.50\nZed,7.00\n");
  EXPECT_EQ(Cli(dir, "table check t.dbf").status, 0);
}

// 3 (the part without a kill): an append that fails inside the engine leaves nothing; the
// journal of an append that was cut short is undone by the next open.
TEST(CliNoSilentLoss, UnfinishedAppendIsUndoneByTheNextOpen) {
  TempDir dir;
  MakeTables(dir);
  const auto before = Snapshot(dir);
  {
    // Write the journal as an append does, then records as a killed append leaves them.
    tz::AppendJournal journal(dir.File("t.dbf"), dir.File("t.MDX"));
    std::ofstream out(dir.File("t.dbf"), std::ios::binary | std::ios::app);
    out << " Max       1.00 Ida       2.00";
    std::ofstream idx(dir.File("t.MDX"), std::ios::binary | std::ios::app);
    idx << std::string(512, 'z');
    // Not committed: the journal stays, as after kill -9.
  }
  ASSERT_TRUE(std::filesystem::exists(dir.File("t.dbf.append~")));
  const Result r = Cli(dir, "table dump t.dbf");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "name,fee\nRex,12.50\nAbe,-3.00\nZed,7.00\n");
  EXPECT_NE(r.err.find("unfinished append to"), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(dir), before);
}

// 12: a table with the most records a table can hold refuses a further append by name.
TEST(CliNoSilentLoss, FullTableSaysItIsFull) {
  TempDir dir;
  ASSERT_EQ(Cli(dir, "table create big.dbf --fields 'c,C,1,0'").status, 0);
  // Header 65 bytes, records of 2 bytes: 2^32-1 of them as a sparse file.
  const uint64_t count = 0xFFFFFFFFull;
  std::string b = ReadAll(dir.File("big.dbf"));
  b.resize(65);
  b[4] = b[5] = b[6] = b[7] = '\xFF';
  WriteAll(dir.File("big.dbf"), b);
  if (::truncate(dir.File("big.dbf").c_str(), static_cast<off_t>(65 + 2 * count)) != 0)
    GTEST_SKIP() << "no sparse file of 8 GB here: " << std::strerror(errno);
  WriteAll(dir.File("v.csv"), "c\nx\n");
  const Result r = Cli(dir, "table append big.dbf --csv v.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("big.dbf is full: a table holds at most 4294967295 records"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(std::filesystem::file_size(dir.File("big.dbf")), 65 + 2 * count);
  EXPECT_FALSE(std::filesystem::exists(dir.File("big.dbf.append~")));
}

// 8 and 14: the desktop commands (built with the Qt layers).
TEST(CliNoSilentLoss, DataFolderMistakesCreateNothing) {
  TempDir dir;
  if (!bwtest::HasCliCommand(dir, "catalog")) GTEST_SKIP() << "built without the desktop layers";
  Result r = Cli(dir, "catalog --data typo --show s.dbf --section Breed --out c.pdf");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("typo is not a data folder (it does not exist); run benchwick-cli init"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("typo")));
  std::filesystem::create_directory(dir.File("half"));
  std::filesystem::create_directory(dir.File("half/shows"));
  r = Cli(dir, "catalog --data half --show s.dbf --section Breed --out c.pdf");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no folder userdata/"), std::string::npos) << r.err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("half")),
                          std::filesystem::directory_iterator()),
            1);

  // A folder standing where a table should be is a failure, never "exists".
  std::filesystem::create_directories(dir.File("data/userdata/masterdb.dbf"));
  r = Cli(dir, "init --data data");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("FAILED    table  userdata/masterdb.dbf"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("exists    table  userdata/masterdb.dbf"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("masterdb.dbf: a folder stands where the table should be"),
            std::string::npos)
      << r.err;
}

// 5 and 3 on a full disk: a small file system is filled; appends, index rebuilds and packs
// fail with a clear message and leave every earlier record and index as they were.
TEST(CliNoSilentLoss, FullDiskLosesNothing) {
  TempDir dir;
  const std::string small = dir.File("small");
  std::filesystem::create_directory(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); run as root to test a full disk";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount(path.c_str()); }
  } unmount{small};
  auto cli = [&](const std::string& args) {
    Result r;
    r.status = RunCommand("cd " + Quote(small) + " && " + std::string(BW_CLI) + " " + args + " 2>" +
                              Quote(dir.File("stderr.txt")),
                          &r.out);
    r.err = ReadAll(dir.File("stderr.txt"));
    return r;
  };
  ASSERT_EQ(cli("table create t.dbf --fields 'name,C,60,0;n,N,6,0'").status, 0);
  std::string csv = "name,n\n";
  for (int i = 0; i < 1000; ++i) csv += "Dog number " + std::to_string(i) + ",1\n";
  WriteAll(dir.File("rows.csv"), csv);
  ASSERT_EQ(cli("table append t.dbf --csv " + Quote(dir.File("rows.csv"))).status, 0);
  ASSERT_EQ(cli("table index t.dbf --tag 'NAME=upper(name)'").status, 0);
  // Fill the rest of the file system.
  {
    std::ofstream fill(small + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (fill.write(block.data(), block.size())) {
    }
  }
  // Room for the append's journal (a copy of the index) but not for the rows, a copy of the
  // table but not of its index, and no new index of three tags.
  const uintmax_t room = (std::filesystem::file_size(small + "/t.MDX") + 30 * 1024) / 4096 * 4096;
  std::error_code ec;
  std::filesystem::resize_file(small + "/filler",
                               std::filesystem::file_size(small + "/filler") - room, ec);
  ASSERT_FALSE(ec) << ec.message();
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(small))
      if (e.path().filename() != "filler")
        files[e.path().filename().string()] = ReadAll(e.path().string());
    return files;
  };
  const auto before = snapshot();
  ASSERT_EQ(before.size(), 2u);

  struct Case {
    std::string args, in_stderr;
  } cases[] = {
      {"table append t.dbf --csv " + Quote(dir.File("rows.csv")), "t.dbf"},
      {"table index t.dbf --tag 'A=upper(name)' --tag B=name --tag 'C=left(name,50)'",
       "disk space"},
      {"table pack t.dbf", "t.dbf"},
  };
  // Pack has something to remove.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = cli(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.in_stderr), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(snapshot(), before) << r.err;
  }
  const Result check = cli("table check t.dbf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "ok: 1 tag(s), 1000 record(s)\n");
}

}  // namespace
