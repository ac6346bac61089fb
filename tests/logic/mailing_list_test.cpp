// Process A Show into a mailing list, and the list's listings.
#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "communication/mailing_list.h"
#include "communication/show_listings.h"
#include "data/ini_file.h"
#include "data/settings.h"
#include "data/table_catalog.h"
#include "data_module_fixture.h"
#include "qstring_print.h"
#include "storage/table.h"

namespace bw {
namespace {

using Row = std::map<std::string, std::string>;

// Sets each field named in the row on the current record; fields the row leaves out keep what
// Append gave them, and nothing is kept until the caller posts.
void Fill(TTzDbf& t, const Row& row) {
  for (const auto& [field, value] : row) t.SetFieldText(field, value);
}

// Both tables live in the test data folder and are opened exclusive with freshly built indexes.
// Tests seed them through Entry and Listed, then run ProcessShowIntoList with the shared answers_,
// so an answer given for one owner still holds for the owners after it in the same run.
class MailingListTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // The tests expect show number 12 from this file name, whose second dash-separated field is
    // 00012.
    show_path_ = Path(QStringLiteral("ABC-00012-10-05-2002.dbf"));
    Open(show_, show_path_, TableId::kTzDbf1, "name");
    Open(mail_, Path(QStringLiteral("Collie.dbf")), TableId::kMail, "NAME");
  }
  // The index path is the table path minus its last four characters plus ".mdx", so "Collie.dbf"
  // gives "Collie.mdx". The tags are rebuilt from the catalog entry before the order is chosen.
  static void Open(TTzDbf& t, const QString& path, TableId id, const char* order) {
    const auto& def = CatalogTable(id);
    t.DbfFields = def.fields;
    t.SetDbfFileName(path.toStdString());
    t.SetExclusive(true);
    ASSERT_TRUE(t.Open());
    const std::string index = (path.chopped(4) + QStringLiteral(".mdx")).toStdString();
    ASSERT_TRUE(t.MakeIndex(def.tags, index));
    ASSERT_TRUE(t.SetIndexTo(index));
    t.SetOrderToTag(order);
  }
  void Entry(const Row& row) {
    show_.Append();
    Fill(show_, row);
    ASSERT_TRUE(show_.Post());
  }
  void Listed(const Row& row) {
    mail_.Append();
    Fill(mail_, row);
    ASSERT_TRUE(mail_.Post());
  }
  // Every list record in NAME order: "first|last|owner2|address|lastshow".
  QStringList List() {
    QStringList out;
    // Setting NAME here keeps the output order independent of whatever order Process left the
    // table in.
    mail_.SetOrderToTag("NAME");
    // Stopping on RecNo 0 as well as on end of file ends the loop at once when the table is empty.
    for (mail_.GoTop(); mail_.RecNo() != 0 && !mail_.IsEof(); mail_.Next())
      out << QString::fromStdString(mail_.GetFieldTrim("first") + "|" + mail_.GetFieldTrim("last") +
                                    "|" + mail_.GetFieldTrim("owner2") + "|" +
                                    mail_.GetFieldTrim("address") + "|" +
                                    mail_.GetFieldTrim("lastshow"));
    return out;
  }
  // Tests that pass no question set up no owner whose second owner differs between list and show.
  ProcessShowResult Process(const SecondOwnerQuestion& question = {}) {
    return ProcessShowIntoList(mail_, show_, show_path_, answers_, question);
  }

  QString show_path_;
  TTzDbf show_{"TzDbf1"};
  TTzDbf mail_{"Mail"};
  SecondOwnerAnswers answers_;
};

// Four entries give three records: the two identical Ann Baker rows are one owner, while "Ann B."
// differs by first name and is added on its own.
TEST_F(MailingListTest, EachOwnerOnceAndASecondRunOnlyWhenWanted) {
  Entry({{"first", "Ann"}, {"last", "Baker"}, {"address", "1 Main"}, {"email", "ann@x.org"}});
  Entry({{"first", "Ann"}, {"last", "Baker"}, {"address", "1 Main"}});  // her second dog
  Entry({{"first", "Ann B."}, {"last", "Baker"}, {"address", "1 Main"}});
  Entry({{"first", "Carl"}, {"last", "Diaz"}, {"address", "9 Elm"}});
  const ProcessShowResult first = Process();
  EXPECT_EQ(first.outcome, ProcessShowResult::Outcome::kDone);
  EXPECT_EQ(first.show_number, 12);
  EXPECT_EQ(first.added, 3);
  EXPECT_EQ(List(), QStringList({"Ann|Baker||1 Main|12", "Ann B.|Baker||1 Main|12",
                                 "Carl|Diaz||9 Elm|12"}));
  EXPECT_EQ(ReadLastProcessedShow(IniFile(DataPaths::SettingsFile())), QStringLiteral("12"));

  // Again, answered No: the list is the same, byte for byte.
  mail_.FlushDbf();
  // The flush puts the table's bytes on disk first, so the snapshot compares the file itself; the
  // same flush follows the declined run.
  const QByteArray before = test::Snapshot(Root())[QStringLiteral("Collie.dbf")];
  // The settings file now records show 12 as the last one processed, so the second run asks before
  // doing anything.
  prompt_.AnswerMessage(u'N');
  EXPECT_EQ(Process().outcome, ProcessShowResult::Outcome::kDeclined);
  EXPECT_EQ(Messages().last(), QStringLiteral("That show has already been processed.|| Do you "
                                              "really want to process it again?"));
  mail_.FlushDbf();
  EXPECT_EQ(test::Snapshot(Root())[QStringLiteral("Collie.dbf")], before);

  // Answered Yes: the show number a second time for every owner in it.
  prompt_.AnswerMessage(u'Y');
  // The confirmed rerun appends ", 12" to each lastshow, giving "12, 12", and counts all three
  // records as updated.
  const ProcessShowResult again = Process();
  EXPECT_EQ(again.updated, 3);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(List(), QStringList({"Ann|Baker||1 Main|12, 12", "Ann B.|Baker||1 Main|12, 12",
                                 "Carl|Diaz||9 Elm|12, 12"}));
}

TEST_F(MailingListTest, SecondOwnerAnswersHoldForTheOwnersAfter) {
  Listed({{"first", "Eve"},
          {"last", "Fox"},
          {"owner2", "Old Partner"},
          {"address", "Old Rd"},
          {"lastshow", "10"}});
  Listed({{"first", "Zed"}, {"last", "Young"}, {"address", "Z old"}, {"lastshow", "11"}});
  Entry({{"first", "Eve"}, {"last", "Fox"}, {"owner2", "New Partner"}, {"address", "New Rd"}});
  Entry({{"first", "Zed"}, {"last", "Young"}, {"address", "Z new"}, {"city", "Zville"}});
  QStringList asked;
  const ProcessShowResult r = Process([&](const SecondOwnerCase& c) {
    asked << c.owner + u'|' + c.list_owner2 + u'|' + c.show_owner2;
    // Zed's second owner matches, yet he keeps "Z old" rather than "Z new" without being asked,
    // because keep_list_address was set while answering for Eve.
    return SecondOwnerAnswers{false, true};  // the show's second owner, the list's address
  });
  EXPECT_EQ(r.updated, 2);
  EXPECT_EQ(asked, QStringList({"Eve Fox|Old Partner|New Partner"}));
  // Zed's second owner does not differ, but the address answer still holds for him.
  EXPECT_EQ(List(), QStringList({"Eve|Fox|New Partner|Old Rd|10, 12", "Zed|Young||Z old|11, 12"}));
  EXPECT_TRUE(answers_.keep_list_address);
}

TEST_F(MailingListTest, LongShowListIsOfferedForShortening) {
  Listed({{"first", "Ann"}, {"last", "Baker"}, {"lastshow", "7, 8, 9, 10, 11, 1"}});
  Entry({{"first", "Ann"}, {"last", "Baker"}});
  // The existing list plus ", 12" gives "7, 8, 9, 10, 11, 1, 12", which is offered in one input
  // prompt; the typed reply is stored as the new lastshow.
  prompt_.AnswerInput(QStringLiteral("7-11, 1, 12"));
  Process();
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked().front().title, QStringLiteral("Too Much Data for this record"));
  EXPECT_EQ(prompt_.asked().front().value, QStringLiteral("7, 8, 9, 10, 11, 1, 12"));
  EXPECT_EQ(List(), QStringList({"Ann|Baker|||7-11, 1, 12"}));
}

TEST_F(MailingListTest, Listings) {
  Listed({{"first", "Ann"},
          {"last", "Baker"},
          {"address", "1 Main"},
          {"city", "Town"},
          {"state", "NY"},
          {"zip", "10001"},
          {"phone", "555-1234"},
          {"email", "ann@x.org"}});
  Listed({{"first", "Bo"}, {"last", "Cole"}, {"email", "   "}});
  Listed({{"first", "Del"}, {"last", "Gone"}, {"email", "del@x.org"}});
  // Delete leaves the cursor on Del, hence the GoTop. Del is deleted, so neither listing includes
  // him.
  mail_.Delete();
  mail_.GoTop();
  QTextDocument doc;
  BuildMailingFullListing(mail_, MailingListName(mail_), {"Fox Club", "May 10, 2002"}, doc);
  QStringList lines = ListingPlainText(doc).split(u'\n');
  // The plain text ends with a newline, so the split leaves an empty last piece.
  lines.removeLast();
  const QString ann = QStringLiteral("Ann Baker") + QString(15, u' ');
  EXPECT_EQ(
      lines,
      QStringList(
          {"Address Info for Individuals in Collie Database", " ", "   Fox Club  --  May 10, 2002",
           " ", "Full Name\tAddress   City, State  Zip                        \tPhone\tEmail", " ",
           ann + u'\t' + QStringLiteral("1 Main   Town, NY   10001").leftJustified(50) +
               QStringLiteral("\t555-1234") + QString(6 + 3, u' ') + QStringLiteral("ann@x.org") +
               QString(51, u' '),
           QStringLiteral("Bo Cole") + QString(16, u' ') + u'\t' +
               QStringLiteral("   , ").leftJustified(50) + u'\t' + QString(14 + 3 + 60, u' ')}));
  // The same document is rebuilt. Only Ann is listed, because Bo's email is only blanks.
  BuildMailingEmailListing(mail_, MailingListName(mail_), doc);
  lines = ListingPlainText(doc).split(u'\n');
  lines.removeLast();
  EXPECT_EQ(lines, QStringList({"Email Addresses in Collie Database", "Full Name\tEmail Address",
                                " ", ann + QStringLiteral("\tann@x.org") + QString(51, u' ')}));
}

}  // namespace
}  // namespace bw
