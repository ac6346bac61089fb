// The entry-file reader: separators and encodings detected, quoted values, the line each row
// starts on, and the files it refuses with the line of the fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/csv.h"

namespace bw {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Fields(const CsvDocument& doc) {
  Rows out;
  for (const CsvRow& r : doc.rows) out.push_back(r.fields);
  return out;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  CsvEncoding encoding;
  char separator;
  Rows rows;
};

class CsvDocumentReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvDocumentReadTest, ReadsRowsInTheDetectedForm) {
  const ReadCase& c = GetParam();
  const CsvDocument doc = ReadCsvDocument(c.bytes);
  EXPECT_EQ(doc.encoding, c.encoding);
  EXPECT_EQ(doc.separator, c.separator);
  EXPECT_EQ(Fields(doc), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvDocumentReadTest,
    ::testing::Values(
        ReadCase{"comma_utf8",
                 "Reg,Name\r\nA1,M\xC3\xBCller\r\n",
                 CsvEncoding::kUtf8,
                 ',',
                 {{"Reg", "Name"}, {"A1", "M\xC3\xBCller"}}},
        ReadCase{"bom",
                 "\xEF\xBB\xBFReg;Name\nA1;Jos\xC3\xA9\n",
                 CsvEncoding::kUtf8Bom,
                 ';',
                 {{"Reg", "Name"}, {"A1", "Jos\xC3\xA9"}}},
        // 0xFC is u-umlaut and 0x93/0x94 curly quotes in Windows-1252.
        ReadCase{"windows_1252",
                 "Reg\tName\nA1\tM\xFCller \x93Max\x94\n",
                 CsvEncoding::kWindows1252,
                 '\t',
                 {{"Reg", "Name"}, {"A1", "M\xC3\xBCller \xE2\x80\x9CMax\xE2\x80\x9D"}}},
        // A quoted value keeps separators, line breaks and doubled quotes; a quote inside an
        // unquoted value stays as written.
        ReadCase{"quoted",
                 "Name,Note\n\"Smith, Ann\",\"two\nlines \"\"quoted\"\"\"\nBo,5\" tall\n",
                 CsvEncoding::kUtf8,
                 ',',
                 {{"Name", "Note"}, {"Smith, Ann", "two\nlines \"quoted\""}, {"Bo", "5\" tall"}}},
        // Semicolons inside quotes do not count when the separator is chosen.
        ReadCase{"separator_outside_quotes",
                 "\"a;b;c\",d\n1,2\n",
                 CsvEncoding::kUtf8,
                 ',',
                 {{"a;b;c", "d"}, {"1", "2"}}},
        // Blank lines are left out, an old Mac file's CR ends a row, a missing last line end
        // is fine.
        ReadCase{"line_ends",
                 "a,b\r\n\r\n1,2\r3,4",
                 CsvEncoding::kUtf8,
                 ',',
                 {{"a", "b"}, {"1", "2"}, {"3", "4"}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(CsvDocumentTest, RowsKnowTheLineTheyStartOn) {
  const CsvDocument doc = ReadCsvDocument("h1,h2\n\n\"x\ny\",1\nz,2\n");
  ASSERT_EQ(doc.rows.size(), 3u);
  EXPECT_EQ(doc.rows[0].line, 1u);
  EXPECT_EQ(doc.rows[1].line, 3u);  // after the blank line
  EXPECT_EQ(doc.rows[2].line, 5u);  // the quoted value spans lines 3 and 4
}

struct BadCase {
  const char* name;
  std::string bytes;
  size_t line;
  const char* message_part;
};

class CsvDocumentRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CsvDocumentRefusalTest, RefusesWithTheLineOfTheFault) {
  const BadCase& c = GetParam();
  try {
    ReadCsvDocument(c.bytes);
    FAIL() << "read without complaint";
  } catch (const CsvError& e) {
    EXPECT_EQ(e.line(), c.line);
    EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvDocumentRefusalTest,
    ::testing::Values(BadCase{"open_quote", "a,b\n1,2\n3,\"never closed\n4,5\n", 3, "not closed"},
                      BadCase{"nul_byte", std::string("a,b\n1,2\n3,\0\n", 11), 3, "NUL"},
                      // 0x81 is defined neither in UTF-8 (alone) nor in Windows-1252.
                      BadCase{"undefined_byte", "a,b\n1,2\n3,\x81x\n", 3, "0x81"},
                      BadCase{"utf16",
                              std::string("\xFF\xFE"
                                          "a\0,\0b\0",
                                          8),
                              0, "UTF-16"},
                      BadCase{"too_many_fields", "a\n" + std::string(600, ','), 2,
                              "values in one row"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(CsvDocumentTest, SeparatorIsTheMostFrequentInTheHeader) {
  EXPECT_EQ(DetectCsvSeparator("a;b;c,d\n"), ';');
  EXPECT_EQ(DetectCsvSeparator("a\tb\tc\n1,2,3,4,5\n"), '\t');  // only the first line counts
  EXPECT_EQ(DetectCsvSeparator("a,b;c\n"), ',');                // a tie keeps the comma
  EXPECT_EQ(DetectCsvSeparator("single\n"), ',');
}

TEST(CsvDocumentTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(CsvField("a;b", ';'), "\"a;b\"");
  EXPECT_EQ(CsvField("a;b", ','), "a;b");
  // What the writer quotes, the reader gives back.
  const std::string tricky = "x, \"y\"\r\nz";
  const CsvDocument doc = ReadCsvDocument("h\n" + CsvField(tricky) + "\n");
  ASSERT_EQ(doc.rows.size(), 2u);
  EXPECT_EQ(doc.rows[1].fields, std::vector<std::string>{tricky});
}

}  // namespace
}  // namespace bw
