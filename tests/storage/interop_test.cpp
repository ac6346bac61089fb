// Tables written by the engine read back through other tools, and tables written by other
// tools read by the engine.
#include <gtest/gtest.h>

#include <string>

#include "storage/table.h"
#include "test_util.h"

using bwtest::HaveTool;
using bwtest::Quote;
using bwtest::ReadAll;
using bwtest::RunCommand;
using bwtest::TempDir;

namespace {

// The names are written as UTF-8 and stored in code page 437.
const char* kNames[] = {"Müller", "Señor", "Françoise", "Ærö", "Søren", "€uro"};
// What reads back through cp437: ø and € have no cp437 byte, so they come back as '?'.
const char* kExpected[] = {"Müller", "Señor", "Françoise", "Ærö", "S?ren", "?uro"};

// Writes six rows. Row i has birth date 2000+i / 1+i / 10+i and fee 1.25*i, and ok is true on even
// rows. An ASSERT failure returns only from this helper.
void WriteNames(const std::string& path) {
  TTzDbf t("Names");
  t.DbfFields = {"name, C, 12, 0", "born, D, 8, 0", "fee, N, 6, 2", "ok, L, 1, 0"};
  t.SetDbfFileName(path);
  t.SetExclusive(true);
  ASSERT_TRUE(t.Open());
  int i = 0;
  for (const char* n : kNames) {
    t.Append();
    t.SetFieldText("name", n);
    t.SetFieldDate("born", {2000 + i, 1 + i, 10 + i});
    t.SetFieldFloat("fee", 1.25 * i);
    t.SetFieldBool("ok", i % 2 == 0);
    ASSERT_TRUE(t.Post());
    ++i;
  }
  t.Close();
}

// A module counts as present when a python3 import of it exits with status 0.
bool HavePythonModule(const std::string& module) {
  return RunCommand("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1") == 0;
}

}  // namespace

// dbfread decodes with cp437. Dates must read back in ISO form and logicals as True/False,
// matching the built-in want string line for line.
TEST(Interop, DbfreadReadsOurTableInCodePage437) {
  if (!HavePythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread not installed";
  TempDir dir;
  std::string path = dir.File("names.dbf");
  WriteNames(path);
  std::string out;
  ASSERT_EQ(
      RunCommand(
          "/usr/bin/python3 -c 'import sys, dbfread\n"
          "for r in dbfread.DBF(sys.argv[1], encoding=\"cp437\"):\n"
          "    print(r[\"NAME\"], r[\"BORN\"], \"%.2f\" % r[\"FEE\"], r[\"OK\"], sep=\"|\")' " +
              Quote(path),
          &out),
      0);
  std::string want;
  for (int i = 0; i < 6; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "%s|%04d-%02d-%02d|%.2f|%s\n", kExpected[i], 2000 + i, 1 + i,
                  10 + i, 1.25 * i, i % 2 == 0 ? "True" : "False");
    want += line;
  }
  EXPECT_EQ(out, want);
}

TEST(Interop, GdalReadsOurTable) {
  if (!HaveTool("ogr2ogr")) GTEST_SKIP() << "gdal-bin not installed";
  TempDir dir;
  std::string path = dir.File("names.dbf");
  WriteNames(path);
  std::string csv = dir.File("names.csv");
  // SHAPE_ENCODING CP437 tells ogr2ogr how to decode the name bytes.
  ASSERT_EQ(RunCommand("ogr2ogr -f CSV --config SHAPE_ENCODING CP437 " + Quote(csv) + " " +
                       Quote(path) + " >/dev/null 2>&1"),
            0);
  std::string out = ReadAll(csv);
  for (const char* n : kExpected) EXPECT_NE(out.find(n), std::string::npos) << n << "\n" << out;
  // Row 3 was born 2003, 4, 13, in the form the CSV output uses.
  EXPECT_NE(out.find("2003/04/13"), std::string::npos) << out;
}

TEST(Interop, EngineReadsATableWrittenByPythonDbf) {
  if (!HavePythonModule("dbf")) GTEST_SKIP() << "python3-dbf not installed";
  TempDir dir;
  std::string path = dir.File("other.dbf");
  // python dbf writes a dBase III table in cp437 with three rows, then deletes the third. The
  // table is opened read-only and must not be created if missing.
  ASSERT_EQ(RunCommand("/usr/bin/python3 -c 'import sys, dbf, datetime\n"
                       "t = dbf.Table(sys.argv[1], \"name C(12); born D; fee N(6,2); ok L; "
                       "qty N(4,0)\", dbf_type=\"db3\", codepage=\"cp437\")\n"
                       "t.open(dbf.READ_WRITE)\n"
                       "t.append((\"Müller\", datetime.date(2019,7,4), 12.5, True, 7))\n"
                       "t.append((\"Françoise\", None, -3.25, False, 0))\n"
                       "t.append((\"gone\", None, 0, False, 1))\n"
                       "dbf.delete(t[2])\n"
                       "t.close()' " +
                       Quote(path) + " >/dev/null 2>&1"),
            0);
  TTzDbf t("Other");
  t.SetDbfFileName(path);
  t.CreateIfNotFound = false;
  t.SetReadOnly(true);
  ASSERT_TRUE(t.Open());
  ASSERT_EQ(t.RecordCount(), 3u);
  t.Go(1);
  EXPECT_EQ(t.GetFieldTrim("name"), "Müller");
  EXPECT_EQ(t.GetFieldDate("born"), (tz::Date{2019, 7, 4}));
  EXPECT_DOUBLE_EQ(t.GetFieldFloat("fee"), 12.5);
  EXPECT_TRUE(t.GetFieldBool("ok"));
  EXPECT_EQ(t.GetFieldInt("qty"), 7);
  EXPECT_FALSE(t.Deleted());
  t.Go(2);
  EXPECT_EQ(t.GetFieldTrim("name"), "Françoise");
  // The row appended with None for born reads as an empty date.
  EXPECT_TRUE(t.GetFieldDate("born").IsEmpty());
  EXPECT_DOUBLE_EQ(t.GetFieldFloat("fee"), -3.25);
  EXPECT_FALSE(t.GetFieldBool("ok"));
  t.Go(3);
  EXPECT_TRUE(t.Deleted());
}

// The fixture is read from the directory named by BW_TEST_DATA, without writing to it.
TEST(Interop, EngineReadsTheKeptFixtureFromAnotherTool) {
  // tests/data/python_dbf.dbf was written by python3-dbf (see tests/data/README).
  TTzDbf t("Fixture");
  t.SetDbfFileName(std::string(BW_TEST_DATA) + "/python_dbf.dbf");
  t.CreateIfNotFound = false;
  t.SetReadOnly(true);
  ASSERT_TRUE(t.Open());
  ASSERT_EQ(t.RecordCount(), 2u);
  t.Go(1);
  EXPECT_EQ(t.GetFieldTrim("name"), "Ærö Señor");
  EXPECT_EQ(t.GetFieldDate("born"), (tz::Date{2018, 2, 28}));
  EXPECT_EQ(t.GetFieldInt("qty"), 42);
  t.Go(2);
  EXPECT_EQ(t.GetFieldTrim("name"), "Zoë");
  EXPECT_DOUBLE_EQ(t.GetFieldFloat("fee"), 99.99);
}
