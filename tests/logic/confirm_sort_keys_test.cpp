// Confirm Sort Keys without the window: the codes recomputed from the classes table and the
// variety order, what entries keep when nothing can be computed, deleted entries and classes,
// and a second run that changes nothing.
#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <vector>

#include "catalog_fixture.h"
#include "entries/confirm_sort_keys.h"

namespace bw {
namespace {

// One show entry: the texts written to it, its sort, group and variety codes before the run and
// the values expected after, and whether it is deleted once posted.
struct Row {
  const char* what;
  const char* section;
  const char* cls;
  const char* div;
  const char* sex;
  const char* variety;
  const char* stored[3];    // srtkey, cat_group, varkey before the run
  const char* expected[3];  // after it
  bool deleted = false;
};

class ConfirmSortKeysTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    // ExpectCodes reads record n as rows[n-1], so the show has to start without entries.
    MakeShow({});
  }
  TTzDbf& show() { return dm_.TzDbf1(); }

  // Appends and posts each row, then deletes it if marked. The record is stored with its codes and
  // then marked deleted. A failing Post ends only this helper, not the test.
  void Add(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      show().Append();
      show().SetFieldText("section", r.section);
      show().SetFieldText("class", r.cls);
      show().SetFieldText("div", r.div);
      show().SetFieldText("sex", r.sex);
      show().SetFieldText("variety", r.variety);
      show().SetFieldText("srtkey", r.stored[0]);
      show().SetFieldText("cat_group", r.stored[1]);
      show().SetFieldText("varkey", r.stored[2]);
      ASSERT_TRUE(show().Post());
      if (r.deleted) show().Delete();
    }
  }
  // Reads back by physical record number, so the rows must be the show's only records and must
  // have been added in order.
  void ExpectCodes(const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].what);
      show().Go(static_cast<uint32_t>(i + 1));
      EXPECT_EQ(show().GetFieldTrim("srtkey"), rows[i].expected[0]);
      EXPECT_EQ(show().GetFieldTrim("cat_group"), rows[i].expected[1]);
      EXPECT_EQ(show().GetFieldTrim("varkey"), rows[i].expected[2]);
    }
  }
  // A byte-level hash of the show file. An equal hash after a second run proves the run wrote
  // nothing.
  QByteArray ShowFileHash() {
    QFile f(QString::fromStdString(show().Path()));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
  }
};

TEST_F(ConfirmSortKeysTest, RecomputesStaleCodesAndASecondRunChangesNothing) {
  // Of the eight rows the run handles seven, leaving out the deleted one. Five of them change: the
  // stale dog, the bitch, the unlisted variety (2 to 0), the combined section and the padded
  // texts. The row with no class record and the row with a blank variety keep their codes.
  const std::vector<Row> rows = {
      {"stale codes of a dog",
       "Breed",
       "Open",
       "",
       "Dog",
       "Smooth",
       {"999", "XX", ""},
       {"151", "B1D", "2"}},
      {"a bitch filed as a dog",
       "Breed",
       "Open",
       "",
       "Bitch",
       "Wirehaired",
       {"151", "B1D", "3"},
       {"251", "B2B", "3"}},
      {"a deleted entry is untouched",
       "Breed",
       "Open",
       "",
       "Dog",
       "Smooth",
       {"000", "QQ", "8"},
       {"000", "QQ", "8"},
       true},
      {"no class record: keeps its own codes",
       "Breed",
       "Nowhere",
       "",
       "Dog",
       "Smooth",
       {"123", "QQ", "2"},
       {"123", "QQ", "2"}},
      {"blank variety keeps its variety key",
       "Breed",
       "Open",
       "",
       "Dog",
       "",
       {"151", "B1D", "7"},
       {"151", "B1D", "7"}},
      {"a variety not in the order gets 0",
       "Breed",
       "Open",
       "",
       "Dog",
       "Unlisted",
       {"151", "B1D", "2"},
       {"151", "B1D", "0"}},
      {"a combined section gets 9",
       "Obedience",
       "Open",
       "B",
       "Dog",
       "Smooth",
       {"", "", ""},
       {"O12", "OBR", "9"}},
      {"texts are trimmed at both ends",
       " Breed ",
       " Open ",
       "",
       " Dog",
       " Smooth ",
       {"", "", ""},
       {"151", "B1D", "2"}},
  };
  Add(rows);
  // An index order and a filter that hides bitches are set on purpose. The run must still reach
  // every record and remove both.
  show().SetOrderToTag("name");
  show().SetFilterTo("sex = 'Dog'");

  std::vector<std::pair<uint32_t, uint32_t>> progress;
  // The callback records each (done, total) pair, so the number of steps can be compared with the
  // number of records.
  const SortKeyRunResult first = ConfirmSortKeys(dm_, [&](uint32_t done, uint32_t total) {
    progress.push_back({done, total});
  });
  EXPECT_EQ(first.processed, 7u);
  EXPECT_EQ(first.changed, 5u);
  // After the run the record pointer is back on record 1.
  EXPECT_EQ(show().RecNo(), 1u);
  ExpectCodes(rows);
  // One step per record, deleted ones included; the filter is gone and the order is record
  // order.
  ASSERT_EQ(progress.size(), rows.size());
  // The total counts the deleted record as well, so progress ends at 8 of 8 while `processed` is
  // 7.
  EXPECT_EQ(progress.back(), (std::pair<uint32_t, uint32_t>{8, 8}));
  EXPECT_EQ(show().CurrentTag(), "");
  EXPECT_EQ(show().Filter(), "");
  // An empty result from CheckIndex means the indexes agree with the rewritten data.
  EXPECT_EQ(show().CheckIndex(), std::vector<std::string>{});

  const QByteArray before = ShowFileHash();
  const SortKeyRunResult second = ConfirmSortKeys(dm_);
  EXPECT_EQ(second.processed, 7u);
  EXPECT_EQ(second.changed, 0u);
  EXPECT_EQ(ShowFileHash(), before);
  // No message may have been shown in either run.
  EXPECT_TRUE(Messages().isEmpty());
}

// With one variety the variety key is never recomputed: "3" and blank both stay. Both rows still
// count as changed, because their blank sort and group codes are filled in.
TEST_F(ConfirmSortKeysTest, AClubWithOneVarietyKeepsStoredVarietyKeys) {
  test::TestClub club;
  club.number_of_varieties = 1;
  WriteClub(club);
  const std::vector<Row> rows = {
      {"kept key", "Breed", "Open", "", "Dog", "Smooth", {"", "", "3"}, {"151", "B1D", "3"}},
      {"kept blank", "Breed", "Open", "", "Bitch", "Smooth", {"", "", ""}, {"251", "B2B", ""}},
  };
  Add(rows);
  EXPECT_EQ(ConfirmSortKeys(dm_).changed, 2u);
  ExpectCodes(rows);
}

TEST_F(ConfirmSortKeysTest, ADeletedClassRecordGives999AndZZWithItsMessage) {
  TTzDbf& classes = dm_.ShowClasses();
  // Open Bitches comes first in COMBO order for Breed/Open: an entry of that class finds it.
  bool deleted = false;
  // Marks deleted every class record whose sort key is "251", and records whether any was found.
  for (uint32_t r = 1; r <= classes.RecordCount(); ++r) {
    classes.Go(r);
    if (classes.GetFieldTrim("srtkey") == "251") {
      classes.Delete();
      deleted = true;
    }
  }
  ASSERT_TRUE(deleted);
  const std::vector<Row> rows = {
      {"deleted class",
       "Breed",
       "Open",
       "",
       "Bitch",
       "Smooth",
       {"251", "B2B", "2"},
       {"999", "ZZ", "2"}},
      {"other classes go on",
       "Breed",
       "Novice",
       "",
       "Dog",
       "Smooth",
       {"", "", "2"},
       {"121", "B1D", "2"}},
  };
  Add(rows);
  // Exactly one message is expected, and this queues the answer to it.
  prompt_.AnswerMessage(u'O');
  // The entry of the deleted class gets 999 and ZZ, and the Novice entry is still computed. The
  // message therefore does not stop the run, and both entries count as changed.
  EXPECT_EQ(ConfirmSortKeys(dm_).changed, 2u);
  ExpectCodes(rows);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Invalid Class and Division Combo!")))
      << Messages()[0].toStdString();
}

}  // namespace
}  // namespace bw
