// Mailing labels of a mailing list without their window: which records print (all live ones, or
// only those without an e-mail address), the count line, what lands on the PDF and where the
// first label goes from a later start button.
#include <QPdfWriter>

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data_module_fixture.h"
#include "label_pdf.h"
#include "labels/label_jobs.h"
#include "labels/mailing_labels.h"

namespace bw::test {
namespace {

struct Person {
  const char* first;
  const char* last;
  const char* email;
  bool deleted = false;
  const char* country = "";
};

class MailingLabelsTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    ASSERT_TRUE(dm_.Open_MailingList(QStringLiteral("Collie")));
  }
  void TearDown() override { dm_.Mail().Close(); }

  void Add(const std::vector<Person>& people) {
    TTzDbf& mail = dm_.Mail();
    for (const Person& p : people) {
      mail.Append();
      mail.SetFieldText("first", p.first);
      mail.SetFieldText("last", p.last);
      mail.SetFieldText("address", std::string("1 ") + p.last + " Lane");
      mail.SetFieldText("city", "Salem");
      mail.SetFieldText("state", "OR");
      mail.SetFieldText("zip", "97301");
      mail.SetFieldText("email", p.email);
      mail.SetFieldText("country", p.country);
      ASSERT_TRUE(mail.Post());
      if (p.deleted) mail.Delete();
    }
    mail.SetOrderToTag("NAME");
    mail.GoTop();
  }

  // Prints the open list and returns the PDF's words.
  std::vector<PdfWord> Print(bool snail, int row, int col, LabelJobResult* result) {
    TTzPrintLabel printer;
    DesignMailingLabels(printer);
    MailingLabelJob job(dm_, snail);
    job.Prepare(printer);
    const QString pdf = Path(QStringLiteral("mailing.pdf"));
    QFile::remove(pdf);
    {
      QPdfWriter writer(pdf);
      writer.setResolution(1200);
      *result = printer.Print(writer, row, col, true, 1);
    }
    if (result->labels == 0) return {};
    return ReadPdfWords(pdf, nullptr);
  }

  static const PdfWord* Find(const std::vector<PdfWord>& words, const char* text) {
    for (const PdfWord& w : words)
      if (w.text == QString::fromLatin1(text)) return &w;
    return nullptr;
  }

  Tdmod dm_;
};

// Ten records: four with an address, one deleted without, one whose address is only blanks.
const std::vector<Person> kTen = {{"Ann", "Abbot", "ann@example.org"},
                                  {"Ben", "Bower", ""},
                                  {"Cal", "Cress", "cal@example.org"},
                                  {"Dee", "Drury", "   "},
                                  {"Eve", "Ennis", "eve@example.org"},
                                  {"Fay", "Frome", "", true},
                                  {"Gus", "Gaunt", ""},
                                  {"Hal", "Hurst", "hal@example.org"},
                                  {"Ida", "Innes", ""},
                                  {"Jo", "Jarvis", "", false, "Canada"}};

TEST_F(MailingLabelsTest, CountsAllLiveRecordsOrOnlyThoseWithoutAnAddress) {
  Add(kTen);
  EXPECT_EQ(MailingLabelJob(dm_, false).Count(), 9);
  EXPECT_EQ(MailingLabelJob(dm_, true).Count(), 5);
  EXPECT_EQ(MailingCountLine(5), QStringLiteral("You have  5  records to print"));
  // Counting leaves the list where it stood.
  dm_.Mail().GoTop();
  dm_.Mail().Next();
  const uint32_t at = dm_.Mail().RecNo();
  MailingLabelJob(dm_, true).Count();
  EXPECT_EQ(dm_.Mail().RecNo(), at);
}

TEST_F(MailingLabelsTest, SnailMailOnlyPrintsTheRecordsWithoutAnAddress) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  Add(kTen);
  // A list left in another order still prints in name order.
  dm_.Mail().SetOrderToTag("emailsrt");
  LabelJobResult r;
  const std::vector<PdfWord> words = Print(true, 1, 1, &r);
  EXPECT_EQ(r.labels, 5);
  EXPECT_EQ(r.pages, 1);
  for (const char* printed : {"Bower", "Drury", "Gaunt", "Innes", "Jarvis", "Canada"})
    EXPECT_NE(Find(words, printed), nullptr) << printed;
  for (const char* skipped : {"Abbot", "Cress", "Ennis", "Frome", "Hurst"})
    EXPECT_EQ(Find(words, skipped), nullptr) << skipped;
  // Name order: Bower's label is the first, to the left of Drury's on the same row.
  const PdfWord* bower = Find(words, "Bower");
  const PdfWord* drury = Find(words, "Drury");
  ASSERT_TRUE(bower && drury);
  EXPECT_NEAR(bower->y, drury->y, 0.5);
  EXPECT_LT(bower->x, drury->x);
  // The city line and the country under it.
  const PdfWord* salem = Find(words, "Salem,");
  const PdfWord* canada = Find(words, "Canada");
  ASSERT_TRUE(salem && canada);
  EXPECT_GT(canada->y, salem->y);
}

TEST_F(MailingLabelsTest, AllRecordsSkipOnlyTheDeleted) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  Add(kTen);
  LabelJobResult r;
  const std::vector<PdfWord> words = Print(false, 1, 1, &r);
  EXPECT_EQ(r.labels, 9);
  EXPECT_NE(Find(words, "Abbot"), nullptr);
  EXPECT_EQ(Find(words, "Frome"), nullptr);
}

TEST_F(MailingLabelsTest, StartButtonFourteenPutsTheFirstLabelWhereTheFourteenthWouldGo) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  std::vector<Person> people;
  static const char* const kLast[] = {"Owner01", "Owner02", "Owner03", "Owner04", "Owner05",
                                      "Owner06", "Owner07", "Owner08", "Owner09", "Owner10",
                                      "Owner11", "Owner12", "Owner13", "Owner14", "Owner15"};
  for (const char* last : kLast) people.push_back({"Pat", last, ""});
  Add(people);
  LabelJobResult from_one;
  const std::vector<PdfWord> all = Print(false, 1, 1, &from_one);
  ASSERT_EQ(from_one.labels, 15);
  const PdfWord* fourteenth = Find(all, "Owner14");
  ASSERT_NE(fourteenth, nullptr);

  ASSERT_EQ(StartRowOf(14, 3), 5);
  ASSERT_EQ(StartColOf(14, 3), 2);
  LabelJobResult from_fourteen;
  const std::vector<PdfWord> later = Print(false, 5, 2, &from_fourteen);
  EXPECT_EQ(from_fourteen.labels, 15);
  const PdfWord* first = Find(later, "Owner01");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->page, 1);
  EXPECT_NEAR(first->x, fourteenth->x, 0.3);
  EXPECT_NEAR(first->y, fourteenth->y, 0.3);
  // Positions 14 to 30 hold 17 labels: all 15 fit on the first sheet.
  EXPECT_EQ(from_fourteen.pages, 1);
}

TEST_F(MailingLabelsTest, AnEmptyListPrintsNothing) {
  LabelJobResult r;
  EXPECT_EQ(MailingLabelJob(dm_, false).Count(), 0);
  EXPECT_TRUE(Print(false, 1, 1, &r).empty());
  EXPECT_EQ(r.labels, 0);
}

}  // namespace
}  // namespace bw::test
