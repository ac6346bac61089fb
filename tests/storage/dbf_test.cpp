// The .dbf file layer and the table object's record access.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "storage/dates.h"
#include "storage/dbf_file.h"
#include "storage/engine_error.h"
#include "storage/table.h"
#include "test_util.h"

using bwtest::ReadAll;
using bwtest::TempDir;
using bwtest::WriteAll;

namespace {

// Collects warnings instead of printing them.
class WarningCatcher {
 public:
  // Installs a handler that appends every warning text to seen. Each constructor replaces the
  // handler, so only the most recently built catcher receives warnings; the lambda captures this,
  // so the catcher must stay alive while warnings can arrive.
  WarningCatcher() {
    tz::SetWarningHandler([this](const std::string& t) { seen.push_back(t); });
  }
  // Resets the handler to nullptr rather than to the one it replaced, so once an inner catcher is
  // destroyed an outer catcher hears nothing more.
  ~WarningCatcher() { tz::SetWarningHandler(nullptr); }
  std::vector<std::string> seen;
};

// Assembles four bytes little-endian, low byte first: bytes 03 00 00 00 give 3. The top byte is
// widened to uint32_t before the 24-bit shift so a byte of 0x80 or more is not shifted into the
// sign bit of an int.
uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8) |
         (static_cast<unsigned char>(b[at + 2]) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
// Two-byte little-endian read; for example, a header length of 193 is stored as C1 00.
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Each string is a definition line "name, type, length, decimals". Open is checked with
// EXPECT_TRUE, so a failed open is recorded but the table is still returned to the caller. Tables
// are exclusive unless the caller asks otherwise.
std::unique_ptr<TTzDbf> MakeTable(const std::string& path, std::vector<std::string> fields,
                                  bool exclusive = true) {
  auto t = std::make_unique<TTzDbf>("Test");
  t->DbfFields = std::move(fields);
  t->SetDbfFileName(path);
  t->SetExclusive(exclusive);
  EXPECT_TRUE(t->Open());
  return t;
}

}  // namespace

// Pins the rules of ParseFieldLine: a line needs exactly four comma parts, so three parts or a
// thousands comma fail. Spaces are trimmed, the type is uppercased and names are cut to ten
// characters. A length is read leniently, so "$12", "12 34" and "12x" all give 12 and an empty
// length gives 0.
TEST(FieldList, ParsesAndNormalisesLines) {
  struct Case {
    const char* line;
    bool ok;
    const char* name;
    char type;
    int length, decimals;
  } cases[] = {
      {"reg, C, 12, 0", true, "reg", 'C', 12, 0},
      {"section,C,15,0", true, "section", 'C', 15, 0},
      {"  amount , n , 8 , 2 ", true, "amount", 'N', 8, 2},
      {"abcdefghijkl, C, 5, 0", true, "abcdefghij", 'C', 5, 0},
      {"big, C, +1,000, 0", false, "", 'C', 0, 0},  // four commas
      {"big, C, $12, 0", true, "big", 'C', 12, 0},
      {"cut, C, 12 34, 0", true, "cut", 'C', 12, 0},
      {"cut, C, 12x, 0", true, "cut", 'C', 12, 0},
      {"empty, C, , 0", true, "empty", 'C', 0, 0},
      {"two, C, 10", false, "", 'C', 0, 0},
  };
  for (const auto& c : cases) {
    tz::FieldDef f;
    EXPECT_EQ(tz::ParseFieldLine(c.line, f), c.ok) << c.line;
    // A refused line leaves f unchecked; only accepted lines have their parsed parts compared.
    if (!c.ok) continue;
    EXPECT_EQ(f.name, c.name) << c.line;
    EXPECT_EQ(f.type, c.type) << c.line;
    EXPECT_EQ(f.length, c.length) << c.line;
    EXPECT_EQ(f.decimals, c.decimals) << c.line;
  }
  // TolerantInt drops a plus sign, thousands commas and surrounding spaces, and clamps to the
  // 16-bit signed range, so 99999 gives 32767 and -99999 gives -32768.
  EXPECT_EQ(tz::TolerantInt("+1,234"), 1234);
  EXPECT_EQ(tz::TolerantInt(" -5 "), -5);
  EXPECT_EQ(tz::TolerantInt("99999"), 32767);
  EXPECT_EQ(tz::TolerantInt("-99999"), -32768);
}

// BuildFieldList accepts a bad line after correcting it. G becomes M and an unknown type becomes
// C. An N length is capped at 20, and decimals are capped at length minus 2 (20,19 gives 18; 3,2
// gives 1). A C length of 255 becomes 254. Each correction yields exactly one warning.
TEST(FieldList, CorrectedDefinitionIsWarnedAndUsed) {
  struct Case {
    const char* line;
    char type;
    int length, decimals;
  } cases[] = {
      {"pic, G, 10, 0", 'M', 10, 0},  {"odd, Z, 4, 0", 'C', 4, 0},
      {"wide, N, 25, 0", 'N', 20, 0}, {"frac, N, 20, 19", 'N', 20, 18},
      {"tight, N, 3, 2", 'N', 3, 1},  {"long, C, 255, 0", 'C', 254, 0},
  };
  for (const auto& c : cases) {
    // A fresh catcher per line, so the warning count belongs to that line alone.
    WarningCatcher w;
    std::vector<tz::FieldDef> out;
    ASSERT_TRUE(tz::BuildFieldList({c.line}, "Dogs", out)) << c.line;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, c.type) << c.line;
    EXPECT_EQ(out[0].length, c.length) << c.line;
    EXPECT_EQ(out[0].decimals, c.decimals) << c.line;
    EXPECT_EQ(w.seen.size(), 1u) << c.line;
  }
  WarningCatcher w;
  std::vector<tz::FieldDef> out;
  ASSERT_TRUE(tz::BuildFieldList({"wide, N, 25, 0"}, "Dogs", out));
  // The warning repeats the table name and writes the definition back with the spaces removed,
  // before and after correction.
  EXPECT_EQ(w.seen.at(0),
            "Invalid field definition for Dogs: wide,N,25,0. Will use corrected definition: "
            "wide,N,20,0");
  // Type X lines are left out; a sound list warns nothing.
  WarningCatcher quiet;
  // out already holds one entry from the call above; a size of 2 here shows the list is replaced,
  // not appended to. Type X lines produce no entry and no warning.
  ASSERT_TRUE(tz::BuildFieldList({"a, C, 1, 0", "skip, X, 4, 0", "b, L, 1, 0"}, "T", out));
  EXPECT_EQ(out.size(), 2u);
  EXPECT_TRUE(quiet.seen.empty());
}

// An empty table is a 32-byte prolog, one 32-byte descriptor per field, the 0x0D terminator and
// the 0x1A end marker: 32 + 160 + 1 + 1 = 194 bytes. The header length at offset 8 is 193. The
// record length at offset 10 is 30: one deletion-flag byte plus 1 + 8 + 7 + 12 + 1. A D field
// declared 10 wide is stored as 8, and an L field declared 3 as 1.
TEST(CreateDbf, WritesTheExactLayout) {
  TempDir dir;
  std::string path = dir.File("dogs.dbf");
  auto t = MakeTable(path, {"group, C, 1, 0", "jrbdate, D, 10, 0", "fee, N, 7, 2",
                            "pedigreenum, C, 12, 0", "ok, L, 3, 0"});
  t->Close();
  std::string b = ReadAll(path);
  const size_t fields = 5;
  ASSERT_EQ(b.size(), 32 + 32 * fields + 1 + 1);
  tz::Date today = tz::Today();
  EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x03);
  // The date of last update is stored as year minus 1900, then month and day.
  EXPECT_EQ(static_cast<unsigned char>(b[1]), today.year - 1900);
  EXPECT_EQ(b[2], today.month);
  EXPECT_EQ(b[3], today.day);
  EXPECT_EQ(Le32(b, 4), 0u);
  EXPECT_EQ(Le16(b, 8), 32 + 32 * fields + 1);
  EXPECT_EQ(Le16(b, 10), 1 + 1 + 8 + 7 + 12 + 1);
  for (size_t i = 12; i < 32; ++i) EXPECT_EQ(b[i], 0) << "header byte " << i;
  struct Desc {
    const char* name;
    char type;
    int len, dec;
  } want[] = {{"GROUP", 'C', 1, 0},
              {"JRBDATE", 'D', 8, 0},
              {"FEE", 'N', 7, 2},
              {"PEDIGREENU", 'C', 12, 0},
              {"OK", 'L', 1, 0}};
  // Descriptor i starts at 32 + 32 * i. Its name is uppercased, cut to ten characters
  // ("PEDIGREENU") and padded with NULs to byte 11; the type is at byte 11, the length at 16 and
  // the decimals at 17.
  for (size_t i = 0; i < fields; ++i) {
    const char* d = b.data() + 32 + 32 * i;
    EXPECT_EQ(std::string(d, strnlen(d, 11)), want[i].name);
    EXPECT_EQ(std::string(d + std::strlen(want[i].name), 11 - std::strlen(want[i].name)),
              std::string(11 - std::strlen(want[i].name), '\0'));
    EXPECT_EQ(d[11], want[i].type);
    EXPECT_EQ(d[16], want[i].len);
    EXPECT_EQ(d[17], want[i].dec);
    for (int k : {12, 13, 14, 15, 18, 25, 31}) EXPECT_EQ(d[k], 0);
  }
  // With no records, the 0x1A end marker follows the header terminator directly.
  EXPECT_EQ(static_cast<unsigned char>(b[32 + 32 * fields]), 0x0D);
  EXPECT_EQ(static_cast<unsigned char>(b[32 + 32 * fields + 1]), 0x1A);
}

// Every bad list fails the open and leaves the table inactive. No file is left on disk, so the
// same path can be reused for each case. The last error carries the detail shown, and the final
// warning names the quoted path.
TEST(CreateDbf, BadListsCreateNothing) {
  TempDir dir;
  struct Case {
    std::vector<std::string> fields;
    const char* detail;
  } cases[] = {
      {{"name, C, 20"}, "Invalid dBASE field definition [CreateDBF]"},
      {{}, "FieldList.Count is <= 0 trying to create a database"},
      {{"name, C, 0, 0"}, "Invalid dBASE field definition [CreateDBF]"},
      {{"n, N, 0, 0"}, "Invalid dBASE field definition [CreateDBF]"},
  };
  for (const auto& c : cases) {
    WarningCatcher w;
    std::string path = dir.File("bad.dbf");
    TTzDbf t("Bad");
    t.DbfFields = c.fields;
    t.SetDbfFileName(path);
    EXPECT_FALSE(t.Open());
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(tz::FileExists(path));
    EXPECT_EQ(tz::GetLastError().detail, c.detail);
    ASSERT_FALSE(w.seen.empty());
    EXPECT_EQ(w.seen.back(), "Could not create \"" + path + "\"");
  }
}

// Record layout in the buffer: byte 0 is the deletion flag, then name at 1–8, qty at 9–13, fee at
// 14–21, born at 22–29 and ok at 30. Field names match regardless of case ("QTY"). A value too
// wide for its field (123456 into 5) is stored as asterisks. 3.14159 with two decimals is stored
// right-aligned as "    3.14", and dates are stored as YYYYMMDD.
TEST(FieldAccess, EncodesEachTypeAndReadsItBack) {
  TempDir dir;
  auto t = MakeTable(dir.File("t.dbf"), {"name, C, 8, 0", "qty, N, 5, 0", "fee, N, 8, 2",
                                         "born, D, 8, 0", "ok, L, 1, 0"});
  t->Append();
  t->SetFieldText("name", "Rex");
  t->SetFieldInt("QTY", 123456);  // too wide: asterisks
  t->SetFieldFloat("fee", 3.14159);
  t->SetFieldDate("born", {2020, 2, 29});
  t->SetFieldBool("ok", true);
  ASSERT_TRUE(t->Post());
  auto raw = [&](int field) { return t->Peek(field, 1); };
  // buf is a reference to the record buffer, so after each later Post it shows the current
  // record's bytes.
  const auto& buf = t->RecordBuffer();
  EXPECT_EQ(std::string(buf.data() + 1, 8), "Rex     ");
  EXPECT_EQ(std::string(buf.data() + 9, 5), "*****");
  EXPECT_EQ(std::string(buf.data() + 14, 8), "    3.14");
  EXPECT_EQ(std::string(buf.data() + 22, 8), "20200229");
  EXPECT_EQ(std::string(buf.data() + 30, 1), "T");
  (void)raw;
  // GetFieldText returns the full stored width with its padding, while GetFieldTrim drops the
  // trailing spaces. A date's text form is month/day/year while the American format is in force.
  EXPECT_EQ(t->GetFieldText("name"), "Rex     ");
  EXPECT_EQ(t->GetFieldTrim("name"), "Rex");
  EXPECT_DOUBLE_EQ(t->GetFieldFloat("fee"), 3.14);
  EXPECT_EQ(t->GetFieldDate("born"), (tz::Date{2020, 2, 29}));
  EXPECT_EQ(t->GetFieldText("born"), "02/29/2020");
  EXPECT_TRUE(t->GetFieldBool("ok"));

  t->Edit();
  t->SetFieldInt("qty", 7);
  // Text longer than the field is cut to its width ("Longer t"). Text set on a numeric field is
  // parsed and reformatted with the field's decimals, so "-2.5" becomes "   -2.50".
  t->SetFieldText("name", "Longer than eight");
  t->SetFieldText("fee", "-2.5");
  ASSERT_TRUE(t->Post());
  EXPECT_EQ(std::string(buf.data() + 9, 5), "    7");
  EXPECT_EQ(t->GetFieldText("qty"), "    7");
  EXPECT_EQ(t->GetFieldInt("qty"), 7);
  EXPECT_EQ(t->GetFieldText("name"), "Longer t");
  EXPECT_EQ(t->GetFieldShort("fee"), "   -2.50");

  // A fresh record posted blank holds F, 0 and blank dates.
  t->Append();
  ASSERT_TRUE(t->Post());
  // A record posted without any values stores 0 (with its decimals) in numbers, eight spaces in
  // dates and F in logicals. A blank date reads back as "  /  /    " and IsEmpty.
  EXPECT_EQ(std::string(buf.data() + 9, 5), "    0");
  EXPECT_EQ(std::string(buf.data() + 14, 8), "    0.00");
  EXPECT_EQ(std::string(buf.data() + 22, 8), "        ");
  EXPECT_EQ(std::string(buf.data() + 30, 1), "F");
  EXPECT_EQ(t->GetFieldText("born"), "  /  /    ");
  EXPECT_TRUE(t->GetFieldDate("born").IsEmpty());
}

// GetFieldBool is true only for T, t, Y and y; a blank, ? or N reads as false. Poke and Peek take
// a field number, then a record number, both counted from 1.
TEST(FieldAccess, LogicalAndNumberReadingIsTolerant) {
  TempDir dir;
  auto t = MakeTable(dir.File("t.dbf"), {"ok, L, 1, 0", "qty, N, 5, 0"});
  struct Case {
    const char* stored;
    bool value;
  } cases[] = {{"T", true},  {"t", true},  {"Y", true},  {"y", true},
               {"F", false}, {" ", false}, {"?", false}, {"N", false}};
  t->AppendBlank();
  for (const auto& c : cases) {
    t->Poke(c.stored, 1, 1);
    t->Go(1);
    EXPECT_EQ(t->GetFieldBool("ok"), c.value) << "'" << c.stored << "'";
  }
  t->Poke("     ", 2, 1);
  t->Go(1);
  // An all-blank numeric field reads as 0, not as an error.
  EXPECT_EQ(t->GetFieldInt("qty"), 0);
}

// The leap-year rules are checked: 2024 and 2000 have a 29 February, while 1900 and 2023 do not.
// Month 0, month 13, day 32 and 31 April are all refused.
TEST(Dates, ValidityAndTwoDigitYears) {
  struct Case {
    int y, m, d;
    bool valid;
  } cases[] = {{2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false},
               {2000, 2, 29, true},  {2023, 4, 31, false}, {2023, 6, 30, true},
               {2023, 13, 1, false}, {2023, 0, 10, false}, {2023, 1, 32, false},
               {2023, 12, 31, true}};
  for (const auto& c : cases)
    EXPECT_EQ(tz::IsValidDate(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
  // Window of 100 years starting at current year - 70.
  EXPECT_EQ(tz::ExpandTwoDigitYear(56, 2026), 1956);
  // With 2026 the window runs 1956–2055. Since 55 falls below 56 it maps into the next century,
  // giving 2055, while 56 and 57 stay in the 1900s.
  EXPECT_EQ(tz::ExpandTwoDigitYear(55, 2026), 2055);
  EXPECT_EQ(tz::ExpandTwoDigitYear(57, 2026), 1957);
  EXPECT_EQ(tz::ExpandTwoDigitYear(0, 2026), 2000);
  EXPECT_EQ(tz::ExpandTwoDigitYear(99, 2026), 1999);
  // Invalid dates are stored as blanks, with a warning.
  TempDir dir;
  auto t = MakeTable(dir.File("t.dbf"), {"born, D, 8, 0"});
  WarningCatcher w;
  t->Append();
  // 30 February is refused on Post: the field is stored as eight spaces and exactly one warning
  // with this fixed text is raised.
  t->SetFieldText("born", "02/30/2023");
  ASSERT_TRUE(t->Post());
  EXPECT_EQ(t->Peek(1, 1), "        ");
  ASSERT_EQ(w.seen.size(), 1u);
  EXPECT_EQ(w.seen[0], "        Invalid date       ");
  t->Edit();
  // A two-digit year passes through the window for the current year, so 24 is stored as 2024.
  t->SetFieldText("born", "12/25/24");
  t->Post();
  EXPECT_EQ(t->Peek(1, 1), "20241225");
  // The date format is process-wide. It is restored straight after Post so that later reads in
  // this and other tests parse month first again.
  tz::SetDateFormat(tz::DateFormat::British);
  t->Edit();
  t->SetFieldText("born", "25/12/2024");
  t->Post();
  tz::SetDateFormat(tz::DateFormat::American);
  EXPECT_EQ(t->Peek(1, 1), "20241225");
}

// RecordCount reflects the three posted records at once, but the header's count at offset 4 stays
// 0 until FlushDbf. The flushed file is 32 + 32 + 1 + 3 records of 11 bytes (flag plus ten
// characters) + 1 end marker = 99 bytes. The first record starts at 65 with its blank deletion
// flag.
TEST(Records, HeaderCountIsStaleUntilFlush) {
  TempDir dir;
  std::string path = dir.File("t.dbf");
  auto t = MakeTable(path, {"name, C, 10, 0"});
  for (const char* n : {"Ann", "Bob", "Cy"}) {
    t->Append();
    t->SetFieldText("name", n);
    ASSERT_TRUE(t->Post());
  }
  EXPECT_EQ(t->RecordCount(), 3u);
  EXPECT_EQ(Le32(ReadAll(path), 4), 0u);
  t->FlushDbf();
  std::string b = ReadAll(path);
  EXPECT_EQ(Le32(b, 4), 3u);
  ASSERT_EQ(b.size(), 32 + 32 + 1 + 3 * 11 + 1u);
  EXPECT_EQ(static_cast<unsigned char>(b.back()), 0x1A);
  EXPECT_EQ(b.substr(65, 11), " Ann       ");
}

// Deleted records still count and are still visited, with Deleted() true, until hiding is switched
// on. From then on GoTop, Next and Prior skip them (Prior from 5 lands on 3), yet RecordCount
// stays 5.
TEST(Records, DeletedRecordsAreVisitedOrHiddenButAlwaysCounted) {
  TempDir dir;
  auto t = MakeTable(dir.File("t.dbf"), {"n, N, 3, 0"});
  for (int i = 1; i <= 5; ++i) {
    t->Append();
    t->SetFieldInt("n", i);
    t->Post();
  }
  t->Go(2);
  t->Delete();
  t->Go(4);
  t->Delete();
  auto walk = [&] {
    std::vector<int> seen;
    for (t->GoTop(); !t->IsEof(); t->Next())
      seen.push_back(t->GetFieldInt("n") * (t->Deleted() ? -1 : 1));
    return seen;
  };
  EXPECT_EQ(walk(), (std::vector<int>{1, -2, 3, -4, 5}));
  t->SetHideDeletedRecs(true);
  EXPECT_EQ(walk(), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(t->RecordCount(), 5u);
  t->GoBottom();
  EXPECT_EQ(t->RecNo(), 5u);
  t->Prior();
  EXPECT_EQ(t->RecNo(), 3u);
  // Switching on while standing on a hidden record moves on to the next visible one.
  t->SetHideDeletedRecs(false);
  t->Go(4);
  t->SetHideDeletedRecs(true);
  EXPECT_EQ(t->RecNo(), 5u);
  // Go with an explicit number reaches record 4 even while it is hidden, so Restore can undelete
  // it; the walk then includes it again.
  t->Go(4);
  t->Restore();
  EXPECT_FALSE(t->Deleted());
  EXPECT_EQ(walk(), (std::vector<int>{1, 3, 4, 5}));
}

// An empty table is at both ends at once, with RecNo 0.
TEST(Records, CancelDropsTypedChangesAndEmptyTableIsBofAndEof) {
  TempDir dir;
  auto t = MakeTable(dir.File("t.dbf"), {"name, C, 10, 0"});
  EXPECT_TRUE(t->IsBof());
  EXPECT_TRUE(t->IsEof());
  EXPECT_EQ(t->RecNo(), 0u);
  t->Append();
  t->SetFieldText("name", "Kept");
  t->Post();
  // Setting a field while browsing switches to edit state implicitly. Cancel then reloads the
  // stored value, and an Append followed by Cancel adds no record.
  t->SetFieldText("name", "Dropped");  // enters edit
  EXPECT_EQ(t->State(), TDataSetState::dsEdit);
  t->Cancel();
  EXPECT_EQ(t->GetFieldTrim("name"), "Kept");
  t->Append();
  t->Cancel();
  EXPECT_EQ(t->RecordCount(), 1u);
  EXPECT_EQ(t->GetFieldTrim("name"), "Kept");
  // Post with no edit or append pending throws DatasetError.
  EXPECT_THROW(t->Post(), tz::DatasetError);
}

// Writes a table by hand with a broken header and returns the path.
std::string Broken(const TempDir& dir, const std::string& bytes) {
  // Every call overwrites the same broken.dbf in dir.
  std::string path = dir.File("broken.dbf");
  WriteAll(path, bytes);
  return path;
}

// Builds only a header: version byte, header length at 8–9 and a record length of 1 + 4 per field.
// Descriptors name fields F0, F1 and so on, each of type C with length 4. The record count is left
// at 0 and no end marker is added. For two fields, the header is 97 bytes and the record length 9.
std::string GoodHeader(int fields, unsigned char version = 0x03) {
  std::string h(32 + 32 * fields + 1, '\0');
  h[0] = static_cast<char>(version);
  int hl = 32 + 32 * fields + 1;
  h[8] = static_cast<char>(hl & 0xFF);
  h[9] = static_cast<char>(hl >> 8);
  h[10] = static_cast<char>(1 + 4 * fields);
  for (int i = 0; i < fields; ++i) {
    std::string name = "F" + std::to_string(i);
    std::memcpy(&h[32 + 32 * i], name.data(), name.size());
    h[32 + 32 * i + 11] = 'C';
    h[32 + 32 * i + 16] = 4;
  }
  h[32 + 32 * fields] = 0x0D;
  return h;
}

TEST(OpenDbf, RejectsWhatIsNotATable) {
  TempDir dir;
  std::string bad_type = GoodHeader(2);
  bad_type[32 + 32 + 11] = 'Q';
  std::string term_first = GoodHeader(2);
  term_first[32] = 0x0D;
  std::string too_many = GoodHeader(1);
  too_many[8] = 0x20;  // 0x2020 bytes: 256 fields
  too_many[9] = 0x20;
  std::string no_fields = GoodHeader(1);
  no_fields[8] = 32;
  no_fields[9] = 0;
  // Damaged headers that would read the wrong bytes as records (and let an append write over
  // the records there), each followed by two records of the three-field layout.
  const std::string records =
      " aaaabbbbcccc dddd"
      "eeeeffff";
  std::string long_records = GoodHeader(3) + records;
  long_records[10] = '\xFF';
  long_records[11] = '\xFF';
  std::string short_records = GoodHeader(3) + records;
  // 12 is one byte short of the 13 the three fields need; the test expects this to be reported as
  // a field-count error.
  short_records[10] = 12;
  std::string short_header = GoodHeader(3) + records;
  // 97 bytes cover only two descriptors plus the terminator byte, while the field list holds
  // three.
  short_header[8] = 32 + 32 * 2 + 1;  // ends inside the third descriptor
  struct Case {
    std::string bytes;
    int code;
    std::string detail_suffix;
  } cases[] = {
      {"short", 210, " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]"},
      {std::string(1, '\x30') + GoodHeader(1).substr(1), 210,
       " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]"},
      {too_many, 210, " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]"},
      {no_fields, 210,
       " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]"},
      {GoodHeader(3).substr(0, 60), 213,
       " is truncated: the file ends inside its header (60 of 129 bytes) [USE/OpenDBF]"},
      {long_records, 210,
       " has a damaged header: record length 65535, but its fields need 13 bytes [USE/OpenDBF]"},
      {short_records, 210,
       " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]"},
      {short_header, 210,
       " has a damaged header: its length (97 bytes) ends inside the field list [USE/OpenDBF]"},
      {bad_type, 211, ""},
      {term_first, 222, ""},
  };
  // With CreateIfNotFound off, each damaged file must throw EngineException with the given code
  // and detail. The table must stay inactive and the file's bytes unchanged. For codes 211 and 222
  // the whole expected detail is built in the loop, because the path does not lead it.
  for (const auto& c : cases) {
    std::string path = Broken(dir, c.bytes);
    TTzDbf t("Broken");
    t.SetDbfFileName(path);
    t.CreateIfNotFound = false;
    try {
      t.Open();
      ADD_FAILURE() << "opened " << c.code;
    } catch (const tz::EngineException& e) {
      EXPECT_EQ(e.code(), c.code);
      std::string want = path + c.detail_suffix;
      if (c.code == 211) want = "Field: F1 [Q] in " + path + " is not a valid field type";
      if (c.code == 222)
        want = path + " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]";
      EXPECT_EQ(e.detail(), want);
    }
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(ReadAll(path), c.bytes) << "an open that fails must not write";
  }
  TTzDbf missing("Missing");
  missing.SetDbfFileName(dir.File("nothere"));
  missing.CreateIfNotFound = false;
  try {
    missing.Open();
    ADD_FAILURE();
  } catch (const tz::EngineException& e) {
    EXPECT_EQ(e.code(), 2);
    // A name without an extension is looked for with ".DBF" added, and the detail names that full
    // path.
    EXPECT_EQ(e.detail(), "Failure to open " + dir.File("nothere.DBF") + " [USE/OpenDbf]");
  }
}

// The header still says two records. Past it now lie four 5-byte records, the end marker and two
// stray bytes: 4 * 5 + 1 + 2 = 23 bytes, and 23 / 5 rounds down to 4. Both settings arrive at 4
// records; without AutoFixRecCount the mismatch is warned once.
TEST(OpenDbf, StaleCountKeepsAppendedRecordsOrFollowsTheFileSize) {
  TempDir dir;
  std::string path = dir.File("t.dbf");
  {
    auto t = MakeTable(path, {"name, C, 4, 0"});
    for (const char* n : {"a", "b"}) {
      t->Append();
      t->SetFieldText("name", n);
      t->Post();
    }
    t->Close();
  }
  // Simulate a crash after two more appends and before the header was rewritten.
  std::string b = ReadAll(path);
  b.pop_back();  // the 0x1A
  b += " c   ";
  b += " d   ";
  b += "\x1A";
  b += "xx";  // a torn, partial record
  WriteAll(path, b);
  for (bool autofix : {false, true}) {
    WarningCatcher w;
    TTzDbf t("T");
    t.SetDbfFileName(path);
    t.AutoFixRecCount = autofix;
    t.SetReadOnly(true);
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(t.RecordCount(), 4u);
    t.Go(4);
    EXPECT_EQ(t.GetFieldTrim("name"), "d");
    EXPECT_EQ(w.seen.size(), autofix ? 0u : 1u);
  }
  // Opened for writing, the corrected count reaches the header at close.
  {
    WarningCatcher w;
    TTzDbf t("T");
    t.SetDbfFileName(path);
    ASSERT_TRUE(t.Open());
    t.Close();
  }
  EXPECT_EQ(Le32(ReadAll(path), 4), 4u);
}

// While the owner holds the file exclusively, a second open throws code 32. Once the owner closes,
// the same object opens successfully.
TEST(OpenDbf, ExclusiveOpenShutsOutOtherOpens) {
  TempDir dir;
  std::string path = dir.File("t.dbf");
  auto owner = MakeTable(path, {"name, C, 4, 0"}, /*exclusive=*/true);
  TTzDbf other("Other");
  other.SetDbfFileName(path);
  try {
    other.Open();
    ADD_FAILURE() << "second open succeeded";
  } catch (const tz::EngineException& e) {
    EXPECT_EQ(e.code(), 32);
    EXPECT_EQ(tz::StandardText(e.code()), "File sharing violation");
  }
  owner->Close();
  EXPECT_TRUE(other.Open());
}

// UTF-8 text is converted to one byte per character in code page 437 and converted back on
// reading, padded to the field width. ø and €, which have no byte there, become '?' and come back
// as '?'. Twelve Ä are cut to ten characters, which is ten stored bytes but twenty UTF-8 bytes
// read back.
TEST(CodePage, TextIsStoredInCodePage437) {
  TempDir dir;
  auto t = MakeTable(dir.File("t.dbf"), {"name, C, 10, 0"});
  struct Case {
    const char* text;
    std::string stored;
    const char* read_back;
  } cases[] = {
      {"Müller", "M\x81ller    ", "Müller    "},
      {"Señor", "Se\xA4or     ", "Señor     "},
      {"Françoise", "Fran\x87oise ", "Françoise "},
      {"Ærö", "\x92r\x94       ", "Ærö       "},
      {"Søren €5", "S?ren ?5  ", "S?ren ?5  "},
      {"ÄÄÄÄÄÄÄÄÄÄÄÄ", std::string(10, '\x8E'), "ÄÄÄÄÄÄÄÄÄÄ"},  // widths count characters
  };
  for (const auto& c : cases) {
    t->Append();
    t->SetFieldText("name", c.text);
    t->Post();
    EXPECT_EQ(t->Peek(1, t->RecNo()), c.stored) << c.text;
    t->Go(t->RecNo());
    EXPECT_EQ(t->GetFieldText("name"), c.read_back);
  }
}

// Both files are readable, yet Append throws and Close leaves their bytes untouched. Read-only
// opens then give the values, with field names matched regardless of case.
TEST(OpenDbf, ReadsTheDbaseIIAndLevel7LayoutsReadOnly) {
  TempDir dir;
  // dBase II: count at 1-2, record length at 6-7, 16-byte descriptors from byte 8, records
  // after the 521-byte header.
  std::string two(521, '\0');
  two[0] = 0x02;
  two[1] = 2;
  two[6] = 1 + 5 + 3;
  std::memcpy(&two[8], "NAME", 4);
  two[8 + 11] = 'C';
  two[8 + 12] = 5;
  std::memcpy(&two[24], "QTY", 3);
  two[24 + 11] = 'N';
  two[24 + 12] = 3;
  two[40] = 0x0D;
  // dBase II records: a flag byte, five bytes of NAME and three of QTY. The second record's '*'
  // flag marks it deleted.
  two += " Rex   12";
  two += "*Abe    7";
  // Level 7: 68-byte prolog, 48-byte descriptors with 32-byte names.
  std::string seven(68 + 48 * 2 + 1, '\0');
  seven[0] = 0x04;
  seven[4] = 1;
  // Here the header is 68 + 96 + 1 = 165 bytes, stored little-endian at 8–9, and the record length
  // is 19 (1 + 10 + 8).
  const int hl = static_cast<int>(seven.size());
  seven[8] = static_cast<char>(hl & 0xFF);
  seven[9] = static_cast<char>(hl >> 8);
  seven[10] = 1 + 10 + 8;
  std::memcpy(&seven[68], "BREED_NAME", 10);
  seven[68 + 32] = 'C';
  seven[68 + 33] = 10;
  std::memcpy(&seven[68 + 48], "BORN", 4);
  seven[68 + 48 + 32] = 'D';
  seven[68 + 48 + 33] = 8;
  seven[68 + 96] = 0x0D;
  seven += " Beagle    20200131";
  struct Case {
    const char* file;
    std::string bytes;
    std::vector<std::string> fields;
  } cases[] = {{"two.dbf", two, {"NAME", "QTY"}}, {"seven.dbf", seven, {"BREED_NAME", "BORN"}}};
  for (const auto& c : cases) {
    WriteAll(dir.File(c.file), c.bytes);
    TTzDbf t("Old");
    t.SetDbfFileName(dir.File(c.file));
    t.CreateIfNotFound = false;
    ASSERT_TRUE(t.Open()) << c.file;
    ASSERT_EQ(t.FieldCount(), 2) << c.file;
    EXPECT_EQ(t.Field(1), c.fields[0]);
    EXPECT_EQ(t.Field(2), c.fields[1]);
    EXPECT_THROW(t.Append(), tz::DatasetError) << "old layouts are never written";
    t.Close();
    EXPECT_EQ(ReadAll(dir.File(c.file)), c.bytes);
  }
  TTzDbf t2("Two");
  t2.SetDbfFileName(dir.File("two.dbf"));
  t2.SetReadOnly(true);
  ASSERT_TRUE(t2.Open());
  ASSERT_EQ(t2.RecordCount(), 2u);
  t2.Go(1);
  EXPECT_EQ(t2.GetFieldTrim("name"), "Rex");
  EXPECT_EQ(t2.GetFieldInt("qty"), 12);
  t2.Go(2);
  EXPECT_TRUE(t2.Deleted());
  TTzDbf t7("Seven");
  t7.SetDbfFileName(dir.File("seven.dbf"));
  t7.SetReadOnly(true);
  ASSERT_TRUE(t7.Open());
  ASSERT_EQ(t7.RecordCount(), 1u);
  EXPECT_EQ(t7.GetFieldTrim("breed_name"), "Beagle");
  EXPECT_EQ(t7.GetFieldDate("born"), (tz::Date{2020, 1, 31}));
}

// The second descriptor's length is zeroed and the record length set to match (1 + 4 + 0 = 5). The
// open is still refused with code 211, naming field F1 and its type.
TEST(OpenDbf, ZeroLengthFieldIsRefused) {
  TempDir dir;
  std::string h = GoodHeader(2);
  h[32 + 32 + 16] = 0;  // second field of no bytes
  h[10] = 5;
  std::string path = Broken(dir, h + " abcd\x1A");
  TTzDbf t("Zero");
  t.SetDbfFileName(path);
  t.CreateIfNotFound = false;
  try {
    t.Open();
    ADD_FAILURE() << "opened";
  } catch (const tz::EngineException& e) {
    EXPECT_EQ(e.code(), 211);
    EXPECT_EQ(e.detail(), "Field: F1 [C] in " + path + " has a length of 0");
  }
}
