// Table operations: filters, while conditions, raw field access, pack, zap, copying and
// appending between tables, locate and the error paths of navigation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/engine_error.h"
#include "storage/table.h"
#include "test_util.h"

using bwtest::ReadAll;
using bwtest::TempDir;

namespace {

using Names = std::vector<std::string>;

// Fixture with five records in an exclusively opened four-field table: Ann, Bob, Cy, Dee and Eve
// with qty 1..5, arm "10".."50" and sections Regular, Sweepstakes, Regular, Regular Jr and
// Obedience.
class OpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tz::SetWarningHandler([this](const std::string& t) { warnings.push_back(t); });
    // Each halt is recorded as "code: detail"; tests then see both the recorded text and the
    // thrown EngineException.
    tz::SetHaltHandler([this](int code, const std::string&, const std::string& detail) {
      halts.push_back(std::to_string(code) + ": " + detail);
    });
    t = std::make_unique<TTzDbf>("Dogs");
    // Each entry reads name, type, length, decimals; with the deletion flag a record takes 35
    // bytes, which the Pack and Zap tests count on.
    t->DbfFields = {"name, C, 10, 0", "section, C, 15, 0", "arm, C, 5, 0", "qty, N, 4, 0"};
    t->SetDbfFileName(dir.File("dogs.dbf"));
    t->SetExclusive(true);
    ASSERT_TRUE(t->Open());
    const char* names[] = {"Ann", "Bob", "Cy", "Dee", "Eve"};
    const char* sections[] = {"Regular", "Sweepstakes", "Regular", "Regular Jr", "Obedience"};
    for (int i = 0; i < 5; ++i) {
      t->Append();
      t->SetFieldText("name", names[i]);
      t->SetFieldText("section", sections[i]);
      t->SetFieldText("arm", std::to_string(10 * (i + 1)));
      t->SetFieldInt("qty", i + 1);
      ASSERT_TRUE(t->Post());
    }
    // Writes the appended records to disk before the test body runs.
    t->FlushDbf();
  }
  // The table goes first so that anything reported while it closes still reaches the handlers; the
  // handlers are then unset so none outlives this fixture.
  void TearDown() override {
    t.reset();
    tz::SetWarningHandler(nullptr);
    tz::SetHaltHandler(nullptr);
  }

  // Names of the visible records from top to end, so filters, hidden deletions and while
  // conditions all show in the result.
  std::vector<std::string> Walk() {
    std::vector<std::string> out;
    // On an empty table GoTop is not attempted.
    if (t->RecordCount() == 0) return out;
    for (t->GoTop(); !t->IsEof(); t->Next()) {
      // Record number 0 ends the walk as well as Eof.
      if (t->RecNo() == 0) break;
      out.push_back(t->GetFieldTrim("name"));
    }
    return out;
  }

  TempDir dir;
  std::unique_ptr<TTzDbf> t;
  std::vector<std::string> warnings, halts;
};

}  // namespace

TEST_F(OpsTest, FiltersShowOnlyMatchingRecords) {
  // = compares as a prefix, so "Regular Jr" also passes "Regular" while == needs the whole trimmed
  // text; $ finds a name inside "Bob Eve"; an empty filter clears the filter.
  struct Case {
    const char* filter;
    Names expect;
  } cases[] = {
      {"trim(section)==\"Regular\"", {"Ann", "Cy"}},
      {"trim(section)=\"Regular\"", {"Ann", "Cy", "Dee"}},
      {"qty > 2 .and. qty < 5", {"Cy", "Dee"}},
      {"trim(name)$\"Bob Eve\"", {"Bob", "Eve"}},
      {"section=\"Nothing\"", {}},
      {"", {"Ann", "Bob", "Cy", "Dee", "Eve"}},
  };
  for (const auto& c : cases) {
    t->SetFilterTo(c.filter);
    EXPECT_EQ(Walk(), c.expect) << c.filter;
    // Filtered is true exactly when a non-empty filter is set.
    EXPECT_EQ(t->Filtered(), std::string(c.filter) != "");
  }
  EXPECT_TRUE(halts.empty());
}

TEST_F(OpsTest, FilterMovesOffARecordItHides) {
  // Record 2, Bob in Sweepstakes, is hidden by the filter set next.
  t->Go(2);
  t->SetFilterTo("trim(section)=\"Regular\"");
  EXPECT_EQ(t->RecNo(), 4u) << "moves to the last visible record";
  // Record 3, Cy with qty 3, passes qty > 1.
  t->Go(3);
  t->SetFilterTo("qty > 1");
  EXPECT_EQ(t->RecNo(), 3u) << "stays on a visible record";
  t->GoBottom();
  EXPECT_EQ(t->RecNo(), 5u);
  t->SetFilterTo("qty < 3");
  EXPECT_EQ(Walk(), (Names{"Ann", "Bob"}));
  // Filters and hidden deleted records combine.
  t->Go(1);
  // Deleting Ann leaves Bob as the only record with qty below 3 once deleted records are hidden.
  t->Delete();
  t->SetHideDeletedRecs(true);
  EXPECT_EQ(Walk(), (Names{"Bob"}));
}

TEST_F(OpsTest, WhileConditionEndsTheScan) {
  t->Go(1);
  // Starting on record 1, the condition holds for records 1 and 2 (qty 1 and 2); record 3 fails it
  // and Next reports Eof.
  t->SetWhileTo("qty < 3");
  std::vector<uint32_t> seen;
  for (; !t->IsEof(); t->Next()) seen.push_back(t->RecNo());
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2}));
  // Starting outside the condition goes to the bottom.
  t->SetWhileTo("");
  t->Go(4);
  t->SetWhileTo("qty < 3");
  EXPECT_EQ(t->RecNo(), 5u);
}

TEST_F(OpsTest, SkipPastTheEndAndOnAnEmptyTableIsAnError) {
  t->GoBottom();
  // Skipping past the last record sets Eof but leaves the record number at 5.
  t->Skip(1);
  EXPECT_TRUE(t->IsEof());
  EXPECT_EQ(t->RecNo(), 5u);
  // A second Skip while at Eof halts with 212.
  EXPECT_THROW(t->Skip(1), tz::EngineException);
  ASSERT_EQ(halts.size(), 1u);
  EXPECT_EQ(halts[0], "212: Database \"Dogs\" is past EOF. [SKIP]");
  t->GoTop();
  t->Skip(3);
  EXPECT_EQ(t->RecNo(), 4u);
  t->Skip(-2);
  EXPECT_EQ(t->RecNo(), 2u);
  // From record 2, five back passes the top: Bof is set and the table stays on record 1.
  t->Skip(-5);
  EXPECT_TRUE(t->IsBof());
  EXPECT_EQ(t->RecNo(), 1u);
  // After Zap both Skip and ReplaceRec halt with 212, each naming its operation.
  ASSERT_TRUE(t->Zap());
  EXPECT_THROW(t->Skip(1), tz::EngineException);
  EXPECT_EQ(halts.back(), "212: Database \"Dogs\" is empty. [SKIP]");
  EXPECT_THROW(t->ReplaceRec(), tz::EngineException);
  EXPECT_EQ(halts.back(), "212: Database \"Dogs\" is empty. [REPLACE]");
}

TEST_F(OpsTest, PeekReadsRawBytesAndPokeWritesOnlyItsBytes) {
  t->Go(2);
  t->Delete();
  // Peek takes a field number and a record number; field 0 is the deletion flag, set on record 2
  // by Delete and blank on record 1.
  EXPECT_EQ(t->Peek(0, 2), "*");
  EXPECT_EQ(t->Peek(0, 1), " ");
  EXPECT_EQ(t->Peek(1, 1), "Ann       ");
  // Field 4 (qty) of record 3, right-aligned in four characters.
  EXPECT_EQ(t->Peek(4, 3), "   3");
  // Records 6 and 0 lie outside the five records and field 5 beyond the four fields; each gives an
  // empty string.
  EXPECT_EQ(t->Peek(1, 6), "");
  EXPECT_EQ(t->Peek(1, 0), "");
  EXPECT_EQ(t->Peek(5, 1), "");
  // Poke of three characters into a ten-character field keeps the rest.
  t->Poke("Zo", 1, 1);
  EXPECT_EQ(t->Peek(1, 1), "Zon       ") << "the cached block follows the write";
  t->Go(1);
  EXPECT_EQ(t->GetFieldText("name"), "Zon       ") << "and so does the file";
  // Writing "*" into field 0 of record 3 marks it deleted without Delete.
  t->Poke("*", 0, 3);
  t->Go(3);
  EXPECT_TRUE(t->Deleted());
  // A shared table holds no lock outside an operation.
  t->SetExclusive(false);
  EXPECT_THROW(t->Poke("X", 1, 1), tz::EngineException);
  EXPECT_EQ(halts.back(), "1200: Record not locked [Poke(X,1,1)]");
}

TEST_F(OpsTest, PackRemovesMarkedRecordsAndShortensTheFile) {
  const std::string path = t->Path();
  // Deletion flag plus field lengths 10, 15, 5 and 4: 35 bytes per record.
  const size_t record = 1 + 10 + 15 + 5 + 4;
  // 32-byte table header, a 32-byte descriptor per field and a one-byte terminator: 161 bytes.
  const size_t header = 32 + 32 * 4 + 1;
  t->Go(2);
  t->Delete();
  t->Go(4);
  t->Delete();
  ASSERT_TRUE(t->Pack());
  EXPECT_EQ(t->RecordCount(), 3u);
  // Pack leaves the table on record 1.
  EXPECT_EQ(t->RecNo(), 1u);
  EXPECT_EQ(Walk(), (Names{"Ann", "Cy", "Eve"}));
  t->Close();
  std::string b = ReadAll(path);
  // 161 + 3 * 35 + 1 = 267 bytes: header, three records and the end-of-file byte.
  EXPECT_EQ(b.size(), header + 3 * record + 1);
  EXPECT_EQ(static_cast<unsigned char>(b.back()), 0x1A);
  // The header's record count, whose low byte is byte 4, reads 3.
  EXPECT_EQ(static_cast<unsigned char>(b[4]), 3);
  // No temporary file from the rewrite is left behind.
  EXPECT_FALSE(std::filesystem::exists(path + ".rewrite~"));
}

TEST_F(OpsTest, ZapLeavesOnlyTheHeader) {
  const std::string path = t->Path();
  ASSERT_TRUE(t->Zap());
  EXPECT_EQ(t->RecordCount(), 0u);
  EXPECT_TRUE(t->IsEof());
  // 161 header bytes plus the end-of-file byte.
  EXPECT_EQ(ReadAll(path).size(), 32 + 32 * 4 + 1 + 1u);
  // The emptied table takes new records at the front.
  t->Append();
  t->SetFieldText("name", "New");
  ASSERT_TRUE(t->Post());
  EXPECT_EQ(t->RecNo(), 1u);
}

TEST_F(OpsTest, AppendFromCopiesWholeRecordsOrFieldsByName) {
  // Same structure: whole records, deletion marks included.
  t->Go(5);
  // Record 5, Eve, carries a deletion mark into the copy.
  t->Delete();
  // The name is given without extension; the copy is opened below as copy.dbf with the same four
  // fields and no records.
  t->CopyStruTo(dir.File("copy"));
  TTzDbf copy("Copy");
  copy.SetDbfFileName(dir.File("copy.dbf"));
  copy.SetExclusive(true);
  ASSERT_TRUE(copy.Open());
  EXPECT_EQ(copy.RecordCount(), 0u);
  ASSERT_EQ(copy.FieldCount(), 4);
  const std::string source = t->Path();
  t->Close();  // the source is read while nobody holds it exclusively
  copy.AppendFrom(source);
  ASSERT_EQ(copy.RecordCount(), 5u);
  copy.Go(5);
  EXPECT_TRUE(copy.Deleted());
  EXPECT_EQ(copy.GetFieldTrim("name"), "Eve");
  // Another structure: by field name, with conversions.
  TTzDbf other("Other");
  // Fields are matched by name: qty becomes six characters of text, name is cut to three
  // characters, and extra has no source field.
  other.DbfFields = {"qty, C, 6, 0", "name, C, 3, 0", "extra, L, 1, 0"};
  other.SetDbfFileName(dir.File("other.dbf"));
  other.SetExclusive(true);
  ASSERT_TRUE(other.Open());
  other.AppendFrom(source);
  ASSERT_EQ(other.RecordCount(), 5u);
  other.Go(2);
  EXPECT_EQ(other.GetFieldText("name"), "Bob");
  // The number 2 arrives left-aligned as text.
  EXPECT_EQ(other.GetFieldText("qty"), "2     ");
  EXPECT_FALSE(other.GetFieldBool("extra"));
  other.Close();
  // And back the other way: C to N.
  ASSERT_TRUE(t->Open());
  // Again without extension; records 6..10 come from other, so record 7 is other's record 2.
  t->AppendFrom(dir.File("other"));
  EXPECT_EQ(t->RecordCount(), 10u);
  t->Go(7);
  // The text "2" converts back into numeric qty; section has no source field and stays blank.
  EXPECT_EQ(t->GetFieldInt("qty"), 2);
  EXPECT_EQ(t->GetFieldTrim("name"), "Bob");
  EXPECT_EQ(t->GetFieldTrim("section"), "");
}

TEST_F(OpsTest, AppendFromRefusesItselfAndMissingFiles) {
  // Appending a table to itself halts with 214 and shows the full path.
  EXPECT_THROW(t->AppendFrom(t->Path()), tz::EngineException);
  EXPECT_EQ(halts.back(),
            "214: Attempting to append file to itself. [AppendFrom(" + t->Path() + ")]");
  EXPECT_THROW(t->AppendFrom(dir.File("none")), tz::EngineException);
  // A missing file halts with 2; the path shown has ".DBF" added to the given name.
  EXPECT_EQ(halts.back(), "2: [AppendFrom(" + dir.File("none.DBF") + ")]");
  // Neither failed append added records.
  EXPECT_EQ(t->RecordCount(), 5u);
}

TEST_F(OpsTest, FieldNumbersAndEvaluate) {
  // Field numbers start at 1; a number past the last field gives an empty name and an unknown name
  // gives 0.
  EXPECT_EQ(t->FieldCount(), 4);
  EXPECT_EQ(t->Field(2), "SECTION");
  EXPECT_EQ(t->Field(5), "");
  EXPECT_EQ(t->FieldNo("arm"), 3);
  EXPECT_EQ(t->FieldNo("nothing"), 0);
  t->Go(2);
  // On record 2, upper(name) keeps the ten-character width ("BOB" and seven blanks) and str(qty,3)
  // gives "  2", thirteen characters in all.
  EXPECT_EQ(t->Evaluate("upper(name)+str(qty,3)"), "BOB         2");
  EXPECT_EQ(t->Evaluate("recno()*2"), "4");
  EXPECT_THROW(t->Evaluate("upper(name"), tz::EngineException);
  // A syntax error halts with 351.
  EXPECT_EQ(halts.back().substr(0, 4), "351:");
}

TEST_F(OpsTest, LocateScansFields) {
  // Each call starts from the top: after this one stops on record 4, the next still finds record
  // 3.
  EXPECT_TRUE(t->Locate({"section"}, {"Regular Jr"}));
  EXPECT_EQ(t->RecNo(), 4u);
  // With the fourth argument true the values match regardless of case; record 1 has the section
  // but not the name, so Cy on record 3 is the first match.
  EXPECT_TRUE(t->Locate({"section", "name"}, {"regular", "cy"}, false, true));
  EXPECT_EQ(t->RecNo(), 3u);
  // With the third argument true the single letter "E" matches Eve's longer name.
  EXPECT_TRUE(t->Locate({"name"}, {"E"}, true));
  EXPECT_EQ(t->RecNo(), 5u);
  EXPECT_FALSE(t->Locate({"name"}, {"Zed"}));
}

TEST_F(OpsTest, OperationsOnAClosedTableHalt) {
  t->Close();
  // A closed table halts with 215, naming the table and the operation.
  EXPECT_THROW(t->GoTop(), tz::EngineException);
  EXPECT_EQ(halts.back(), "215: Database is not open [Dogs.GoTop]");
  TTzDbf unnamed("X");
  // A table with no file name cannot open and throws DatasetError instead of halting.
  EXPECT_THROW(unnamed.Open(), tz::DatasetError);
}

TEST_F(OpsTest, ReadOnlyTablesRefuseChanges) {
  // The table stays open; only changes are refused.
  t->SetReadOnly(true);
  ASSERT_TRUE(t->Active());
  EXPECT_THROW(t->Append(), tz::DatasetError);
  EXPECT_THROW(t->Edit(), tz::DatasetError);
  EXPECT_THROW(t->Delete(), tz::DatasetError);
  EXPECT_EQ(t->RecordCount(), 5u);
}
