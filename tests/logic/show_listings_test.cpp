// The show listings compared line for line, with the fonts of their title lines, and the e-mail
// address strings.
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "communication/show_listings.h"
#include "data/table_catalog.h"
#include "qstring_print.h"
#include "storage/dates.h"
#include "storage/table.h"

namespace bw {
namespace {

using Row = std::map<std::string, std::string>;

// Owner "Ann Baker" as the listings write it: first name, a blank, the last name with its 15
// trailing blanks (24 characters).
const QString kAnn = QStringLiteral("Ann Baker               ");
// Padded like kAnn: first name, a blank, then the last name followed by 15 blanks.
const QString kCarl = QStringLiteral("Carl Diaz               ");
const QString kEve = QStringLiteral("Eve Fox                 ");

// Builds a show table with TzDbf1's fields in a temporary folder: five records, the fourth (Carl)
// deleted, then indexes it and leaves it in record order at the top.
class ShowListingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Set explicitly because the expected birth date 03/05/2020 is printed in American order.
    tz::SetDateFormat(tz::DateFormat::American);
    const auto& def = CatalogTable(TableId::kTzDbf1);
    show_.DbfFields = def.fields;
    show_.SetDbfFileName((dir_.path() + QStringLiteral("/ABC-00012-10-05-2002.dbf")).toStdString());
    show_.SetExclusive(true);
    ASSERT_TRUE(show_.Open());
    // Record order: Eve first, so the NAME order differs from the record order.
    Add({{"first", "Eve"},
         {"last", "Fox"},
         {"owner2", "Gus Fox"},
         {"agent", "Hal Handler"},
         {"arm", "30"},
         {"reg", "RN900"},
         {"dog", "Zip"},
         {"sex", "Bitch"},
         {"day2", "T"}});
    // Ann's first entry fills every field the Verify listing prints, so a single entry exercises
    // each of its lines.
    Add({{"first", "Ann"},
         {"last", "Baker"},
         {"arm", "12"},
         {"note", "Needs crate space  "},
         {"printit", "T"},
         {"prepaidcat", "T"},
         {"email", "ann@x.org"},
         {"reg", "RN123"},
         {"dog", "Rex"},
         {"sex", "Dog"},
         {"bdate", "20200305"},
         {"variety", "Smooth"},
         {"section", "Regular"},
         {"class", "Open"},
         {"div", "Dog"},
         {"breeder", "Bea Breeder"},
         {"sire", "Sir"},
         {"dam", "Dame"},
         {"address", "1 Main St"},
         {"city", "Town"},
         {"state", "NY"},
         {"zip", "10001"},
         {"country", "USA"},
         {"day1", "T"},
         {"day2", "T"}});
    // A second Ann with another address, so the e-mail listing has a run of two entries with one
    // name.
    Add({{"first", "Ann"}, {"last", "Baker"}, {"arm", "13"}, {"email", "other@x.org"}});
    // Carl has a note and is prepaid but is deleted; listings differ on whether such an entry
    // shows up.
    Add({{"first", "Carl"},
         {"last", "Diaz"},
         {"arm", "7"},
         {"note", "Late entry"},
         {"printit", "F"},
         {"prepaidcat", "T"},
         {"email", "carl@y.com"}},
        /*deleted=*/true);
    Add({{"first", "Eve"}, {"last", "Fox"}, {"arm", "31"}, {"email", "eve@z.net"}});
    std::vector<tz::TagDef> tags = def.tags;
    const std::string index = (dir_.path() + QStringLiteral("/show.mdx")).toStdString();
    // The index is built after all five records are added, so it covers every one of them.
    ASSERT_TRUE(show_.MakeIndex(tags, index));
    ASSERT_TRUE(show_.SetIndexTo(index));
    // An empty tag name selects record order.
    show_.SetOrderToTag("");
    show_.GoTop();
  }
  // Sets each field according to its type in the table: "T" makes a logical true, a 'D' field is
  // parsed from a yyyymmdd string, and anything else is stored as text.
  void Add(const Row& row, bool deleted = false) {
    show_.Append();
    for (const auto& [field, value] : row) {
      const int at = show_.FieldNo(field);
      // FieldNo is one-based, with 0 for an unknown name, hence the check and the at - 1 index
      // into Fields().
      ASSERT_GT(at, 0) << field;
      const char type = show_.Fields()[static_cast<size_t>(at - 1)].type;
      if (type == 'L')
        show_.SetFieldBool(field, value == "T");
      else if (type == 'D')
        show_.SetFieldDate(field, tz::ParseDtos(value));
      else
        show_.SetFieldText(field, value);
    }
    ASSERT_TRUE(show_.Post());
    if (deleted) show_.Delete();
  }
  static QStringList Lines(const QTextDocument& doc) {
    QStringList lines = ListingPlainText(doc).split(u'\n');
    // ListingPlainText ends each line with a line feed, so the split leaves one empty string at
    // the end.
    lines.removeLast();  // after the final line feed
    return lines;
  }
  static QStringList Head(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out;
  }

  QTemporaryDir dir_;
  TTzDbf show_{"TzDbf1"};
  const ListingHeading heading_{QStringLiteral("Fox Valley Club"), QStringLiteral("May 10, 2002")};
};

TEST_F(ShowListingsTest, SpecialNotes) {
  QTextDocument doc;
  BuildSpecialNotesListing(show_, heading_, doc);
  // Only entries with a note are listed, Ann and then the deleted Carl, each followed by " "; the
  // note's trailing blanks are cut and printit gives Yes or No.
  EXPECT_EQ(Lines(doc),
            Head({"Special Notes in Database", " ", "   Fox Valley Club  --  May 10, 2002", " ",
                  "Full Name\tArmband\tCatalog?\tNote", " "}) +
                QStringList({kAnn + QStringLiteral("      \t12   \tYes            \tNeeds crate "
                                                   "space"),
                             QStringLiteral(" "),
                             kCarl + QStringLiteral("      \t7    \tNo             \tLate entry"),
                             QStringLiteral(" ")}));
  // Title 12 point bold, the column line still bold in 10 point, the entries regular.
  const QTextCharFormat title = doc.begin().charFormat();
  EXPECT_EQ(title.fontPointSize(), 12);
  EXPECT_EQ(title.fontWeight(), QFont::Bold);
  EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
  // Block 4 is the column line: title, blank, heading, blank, columns.
  const QTextBlock columns = doc.findBlockByNumber(4);
  EXPECT_EQ(columns.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(columns.charFormat().fontPointSize(), 10);
  EXPECT_EQ(columns.blockFormat().tabPositions().size(), 3);
  EXPECT_EQ(doc.findBlockByNumber(6).charFormat().fontWeight(), QFont::Normal);
  // The listing leaves the cursor on record 1, where SetUp's GoTop left it.
  EXPECT_EQ(show_.RecNo(), 1u);

  // With deleted entries hidden, Carl's note is left out.
  show_.SetHideDeletedRecs(true);
  BuildSpecialNotesListing(show_, heading_, doc);
  // Six heading lines plus Ann's entry and its blank line make eight.
  EXPECT_EQ(Lines(doc).size(), 8);
}

TEST_F(ShowListingsTest, PrePaidCountsDeletedEntriesButListsAsTheTableShows) {
  show_.SetHideDeletedRecs(true);
  QTextDocument doc;
  // The total counts both prepaid entries, Ann and the hidden Carl, but only Ann is listed because
  // the table hides Carl.
  BuildPrePaidListing(show_, heading_, doc);
  EXPECT_EQ(Lines(doc),
            Head({"Pre-Paid Catalogs Ordered   ***  Total = 2  ***", " ",
                  " Fox Valley Club  --  May 10, 2002", " ", "Full Name\tArmband #", " "}) +
                QStringList({kAnn + QStringLiteral("      \t12   ")}));
  EXPECT_EQ(doc.begin().charFormat().fontPointSize(), 14);
  EXPECT_EQ(doc.findBlockByNumber(4).charFormat().fontPointSize(), 12);
}

TEST_F(ShowListingsTest, OwnerEmailsOneLinePerRunOfTheSameName) {
  QTextDocument doc;
  // Record order: Eve (no address), Ann, Ann, Carl (deleted), Eve: two lines for Eve.
  BuildOwnerEmailListing(show_, heading_, doc);
  const QStringList head =
      Head({"Owner Email Addresses in Current Show", " ", "   Fox Valley Club  --  May 10, 2002",
            " ", "Full Name\tEmail Address", " "});
  // Carl is missing although his address is set, because deleted entries are skipped; Eve's first
  // entry has no address, so her line ends after the padded name.
  EXPECT_EQ(Lines(doc), head + QStringList({kEve, kAnn + QStringLiteral("\tann@x.org"),
                                            kEve + QStringLiteral("\teve@z.net")}));
  // In name order Eve's entries are adjacent; the run takes the first entry's (empty) address.
  show_.SetOrderToTag("NAME");
  BuildOwnerEmailListing(show_, heading_, doc);
  EXPECT_EQ(Lines(doc), head + QStringList({kAnn + QStringLiteral("\tann@x.org"), kEve}));
  EXPECT_EQ(show_.CurrentTag(), "NAME");
}

TEST_F(ShowListingsTest, VerifyDataInputInRecordOrderRestoresTheOrder) {
  // Verify switches to record order for the listing and then puts this tag back.
  show_.SetOrderToTag("ARMBAND");
  QTextDocument doc;
  BuildVerifyListing(show_, heading_, VerifyOrder::kRecordNumber,
                     {QStringLiteral("Friday"), QStringLiteral("Saturday")}, doc);
  const QStringList lines = Lines(doc);
  const QStringList head = Head({"Verify Data Input of Entries - Sort Order is by Input Record #",
                                 " ", "   Fox Valley Club  --  May 10, 2002", " ",
                                 "Rec #\tReg #\tDog Info\tSex\tBirthdate\tVariety", " "});
  // Checked first so the mid() slices below have lines to compare.
  ASSERT_GE(lines.size(), 20);
  EXPECT_EQ(lines.mid(0, 6), head);
  // Eve: a second owner and an agent, entered on the second day only; no birth date.
  EXPECT_EQ(
      lines.mid(6, 8),
      QStringList(
          {QStringLiteral("    1\tRN900       \tZip\tBitch \t  /  /    \t"),
           QStringLiteral("\t\t") + QString(18, u' ') + QStringLiteral("\tBreeder: "),
           QStringLiteral("\t\tDays Entered:     Saturday"), QStringLiteral("\t\tSire: \tDam: "),
           QStringLiteral("\t\tOwner: ") + kEve + QStringLiteral("      \tOther Owners: Gus Fox"),
           QStringLiteral("\t\tAgent: Hal Handler"),
           QStringLiteral("\t\t") + QString(11, u' ') + QStringLiteral("Email: "), QString()}));
  EXPECT_EQ(lines.mid(14, 7),
            QStringList({QStringLiteral("    2\tRN123       \tRex\tDog   \t03/05/2020\tSmooth"),
                         QStringLiteral("\t\tRegular          Open Dog\tBreeder: Bea Breeder"),
                         QStringLiteral("\t\tDays Entered:     Friday   Saturday"),
                         QStringLiteral("\t\tSire: Sir\tDam: Dame"),
                         QStringLiteral("\t\tOwner: ") + kAnn + QStringLiteral("      "),
                         QStringLiteral("\t\t1 Main St  Town NY  10001  USA    Email: ann@x.org"),
                         QString()}));
  // Five entries of 7 or 8 lines (each with its "Days Entered:" line, empty or not).
  EXPECT_EQ(lines.mid(21, 3),
            QStringList({QStringLiteral("    3\t            \t\t      \t  /  /    \t"),
                         QStringLiteral("\t\t") + QString(18, u' ') + QStringLiteral("\tBreeder: "),
                         QStringLiteral("\t\tDays Entered:  ")}));
  // Six heading lines, eight for Eve (her extra Agent line), then seven each for Ann, the second
  // Ann, Carl and the second Eve.
  EXPECT_EQ(lines.size(), 6 + 8 + 7 + 7 + 7 + 7);
  EXPECT_EQ(show_.CurrentTag(), "ARMBAND");
  EXPECT_EQ(show_.RecNo(), 4u);  // the first in armband order: Carl, "7"
}

TEST_F(ShowListingsTest, VerifyByOwnerNameOneDayShowAndEmptyTable) {
  QTextDocument doc;
  // A single day label means no "Days Entered:" line is printed for any entry.
  BuildVerifyListing(show_, heading_, VerifyOrder::kOwnerName, {QStringLiteral("Sat")}, doc);
  QStringList recnos;
  for (const QString& line : Lines(doc)) {
    EXPECT_FALSE(line.contains(QStringLiteral("Days Entered"))) << line.toStdString();
    // Record lines start with the record number right-aligned in five characters and then a tab,
    // so a digit at index 4 followed by a tab marks one.
    if (line.size() > 5 && line[5] == u'\t' && line[4].isDigit()) recnos << line.left(5).trimmed();
  }
  EXPECT_EQ(Lines(doc).first(),
            QStringLiteral("Verify Data Input of Entries - Sort Order is by Owner's Last Name"));
  // Owner name order: Baker (records 2 and 3), Diaz (4), Fox (1 and 5).
  EXPECT_EQ(recnos, QStringList({"2", "3", "4", "1", "5"}));
  EXPECT_EQ(show_.CurrentTag(), "");

  // Zap removes all records, so every listing is built from an empty table.
  ASSERT_TRUE(show_.Zap());
  // Without entries every listing ends after its column line.
  BuildVerifyListing(show_, heading_, VerifyOrder::kOwnerName, {}, doc);
  // Title, blank, heading, blank and column line: five.
  EXPECT_EQ(Lines(doc).size(), 5);
  BuildSpecialNotesListing(show_, heading_, doc);
  EXPECT_EQ(Lines(doc).last(), QStringLiteral("Full Name\tArmband\tCatalog?\tNote"));
  BuildOwnerEmailListing(show_, heading_, doc);
  EXPECT_EQ(Lines(doc).last(), QStringLiteral("Full Name\tEmail Address"));
  BuildPrePaidListing(show_, heading_, doc);
  EXPECT_EQ(Lines(doc).first(), QStringLiteral("Pre-Paid Catalogs Ordered   ***  Total = 0  ***"));
  EXPECT_EQ(Lines(doc).size(), 5);
}

// The strings listing of a mailing list: 45 addresses make groups of 20, 20 and 5.
TEST(EmailAddressStrings, GroupsOfTwentyAndRepeatedOwnersSkipped) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TTzDbf list("Mail");
  list.DbfFields = CatalogTable(TableId::kMail).fields;
  list.SetDbfFileName((dir.path() + QStringLiteral("/Collie.dbf")).toStdString());
  list.SetExclusive(true);
  ASSERT_TRUE(list.Open());
  QStringList expected;
  for (int i = 0; i < 45; ++i) {
    // Zero-padding to two digits makes Owner00 to Owner44 sort by number, so the NAME order
    // matches the order of the expected list.
    const QString last = QStringLiteral("Owner%1").arg(i, 2, 10, QChar(u'0'));
    for (int copy = 0; copy < (i == 3 ? 2 : 1); ++copy) {  // Owner03 twice: listed once
      list.Append();
      list.SetFieldText("first", "Pat");
      list.SetFieldText("last", last.toStdString());
      list.SetFieldText("email", (copy == 0 ? "  p" + std::to_string(i) + "@mail.org"
                                            : std::string("second@mail.org")));
      ASSERT_TRUE(list.Post());
    }
    expected << QStringLiteral("p%1@mail.org,").arg(i);
  }
  list.Append();  // a deleted record and one without an address leave no trace
  list.SetFieldText("first", "Del");
  list.SetFieldText("last", "Gone");
  list.SetFieldText("email", "gone@mail.org");
  ASSERT_TRUE(list.Post());
  list.Delete();
  list.Append();
  list.SetFieldText("first", "No");
  list.SetFieldText("last", "Mail");
  list.SetFieldText("email", "   ");
  ASSERT_TRUE(list.Post());
  const std::string index = (dir.path() + QStringLiteral("/Collie.mdx")).toStdString();
  ASSERT_TRUE(list.MakeIndex(CatalogTable(TableId::kMail).tags, index));
  ASSERT_TRUE(list.SetIndexTo(index));
  // The list is left in ZIP order to show that the listing uses the NAME tag it is given and puts
  // ZIP back afterwards.
  list.SetOrderToTag("ZIP");

  QTextDocument doc;
  BuildEmailAddressStrings(list, "NAME", false, doc);
  QStringList lines = ListingPlainText(doc).split(u'\n');
  lines.removeLast();
  EXPECT_EQ(lines, QStringList({QStringLiteral("Addresses are separated by a comma and can be "
                                               "copied directly into the SEND TO field of an "
                                               "email.  Now split into groups of 20."),
                                QStringLiteral(" "), expected.mid(0, 20).join(QString()),
                                QStringLiteral(" "), expected.mid(20, 20).join(QString()),
                                QStringLiteral(" "), expected.mid(40).join(QString())}));
  EXPECT_EQ(list.CurrentTag(), "ZIP");
}

}  // namespace
}  // namespace bw
