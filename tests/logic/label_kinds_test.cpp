// The label kinds of the labels menu without their windows: sheet lines, start buttons, which
// records each kind prints, and what lands on the PDF.
#include <QPdfWriter>

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "label_pdf.h"
#include "labels/label_jobs.h"

namespace bw::test {
namespace {

// Each case gives count, labels per sheet and the only-when-several flag. Sheets are the count
// divided by labels per sheet, rounded up, and the last sheet takes the remainder: 45 over 30
// gives 2 sheets with 15 on the last. An exact fill such as 30 gets no last-sheet line, and with
// the flag set a single part-used sheet drops that line too.
TEST(LabelSheets, LinesForCounts) {
  struct Case {
    int count, per;
    bool only_when_several;
    QStringList lines;
  };
  const Case cases[] = {
      {45, 30, true, {"You will need  2 sheets of labels", "The last sheet will use 15 labels"}},
      {30, 30, true, {"You will need  1 sheet of labels"}},
      {31, 30, false, {"You will need  2 sheets of labels", "The last sheet will use 1 label"}},
      // One sheet, part used: the entry address window leaves the last-sheet line out.
      {12, 30, true, {"You will need  1 sheet of labels"}},
      {12, 30, false, {"You will need  1 sheet of labels", "The last sheet will use 12 labels"}},
      {0, 30, false, {"You will need  0 sheet of labels"}},
      {21, 10, false, {"You will need  3 sheets of labels", "The last sheet will use 1 label"}},
  };
  // The count streamed after the check names the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(SheetsNeeded(c.count, c.per, c.only_when_several).Lines(), c.lines) << c.count;
}

// Buttons are numbered row by row, so row = (button - 1) / across + 1 and column = (button - 1) %
// across + 1. For example, button 14 with 3 across gives 13 / 3 + 1 = 5 and 13 % 3 + 1 = 2.
TEST(LabelSheets, StartButtons) {
  const int cases[][4] = {
      // button, across, row, column
      {1, 3, 1, 1}, {5, 3, 2, 2}, {14, 3, 5, 2}, {30, 3, 10, 3}, {5, 2, 3, 1}, {10, 2, 5, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(StartRowOf(c[0], c[1]), c[2]) << c[0] << " across " << c[1];
    EXPECT_EQ(StartColOf(c[0], c[1]), c[3]) << c[0] << " across " << c[1];
  }
}

// Every test here prints to a PDF and reads its words back through pdftotext, so the fixture skips
// them all when the tool is absent.
class LabelKindsTest : public CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  }

  // Prints and returns the PDF's words, page by page joined with blanks.
  QStringList PrintWords(TTzPrintLabel& printer, int row, int col, int copies,
                         LabelJobResult* result = nullptr) {
    const QString pdf = Path(QStringLiteral("labels.pdf"));
    // Removing the old file keeps a failed print from leaving a previous call's words to be read
    // back.
    QFile::remove(pdf);
    LabelJobResult r;
    {
      // The writer lives in its own scope so it is destroyed, and the file finished, before
      // pdftotext opens it.
      QPdfWriter writer(pdf);
      writer.setResolution(1200);
      r = printer.Print(writer, row, col, false, copies);
    }
    if (result) *result = r;
    // A job that printed nothing yields an empty list, so callers see zero pages.
    if (r.labels == 0) return {};
    std::vector<PdfPage> pages;
    // There is one string per page the print reported, and at least one, so words of page 1 always
    // have a slot.
    QStringList out(static_cast<qsizetype>(std::max(1, r.pages)));
    for (const PdfWord& w : ReadPdfWords(pdf, &pages)) {
      // PdfWord pages are 1-based.
      QString& page = out[w.page - 1];
      page += (page.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
    }
    return out;
  }

  // Each entry gets the dog name "Dog <arm>", sort key 151 and group RGD. The real addresses come
  // from SetAddresses after the show is made.
  static TestEntry Owner(const char* arm, const char* first, const char* last,
                         const char* address) {
    TestEntry e;
    e.arm = QString::fromLatin1(arm);
    e.dog = QStringLiteral("Dog ") + e.arm;
    e.srtkey = QStringLiteral("151");
    e.cat_group = QStringLiteral("RGD");
    e.first = QString::fromLatin1(first);
    e.last = QString::fromLatin1(last);
    e.owner2 = QString::fromLatin1(address);  // kept for the fixture; address set below
    return e;
  }

  // Walks the show table by record number and rewrites each record whose trimmed arm matches. Each
  // change is bracketed by Edit and Post, and all matches share the Salem, OR 97301 city line with
  // owner2 cleared.
  void SetAddresses(const std::vector<std::pair<const char*, const char*>>& by_arm) {
    TTzDbf& show = dm_.TzDbf1();
    for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
      show.Go(r);
      for (const auto& [arm, address] : by_arm)
        if (show.GetFieldTrim("arm") == arm) {
          show.Edit();
          show.SetFieldText("address", address);
          show.SetFieldText("city", "Salem");
          show.SetFieldText("state", "OR");
          show.SetFieldText("zip", "97301");
          show.SetFieldText("owner2", "");
          show.Post();
        }
    }
  }
};

// 101 and 102 share name and address, so they make one label. 103 has the same name but another
// address, so it gets its own. The deleted 105 is left out, which gives three.
TEST_F(LabelKindsTest, EntryAddressLabelsOnePerNameAndAddress) {
  std::vector<TestEntry> entries = {
      Owner("101", "Ann", "Baker", ""), Owner("102", "Ann", "Baker", ""),
      Owner("103", "Ann", "Baker", ""), Owner("104", "Carl", "Dunn", ""),
      Owner("105", "Gone", "Away", "")};
  entries[4].deleted = true;
  MakeShow(entries);
  SetAddresses({{"101", "1 Elm St"},
                {"102", "1 Elm St"},
                {"103", "9 Oak Ave"},
                {"104", "5 Pine Rd"},
                {"105", "7 Ash Ct"}});
  AddressLabelJob job(dm_);
  EXPECT_EQ(job.Count(), 3);
  TTzPrintLabel printer;
  DesignAddressLabels(printer);
  job.Prepare(printer);
  LabelJobResult r;
  const QStringList pages = PrintWords(printer, 1, 1, 1, &r);
  EXPECT_EQ(r.labels, 3);
  ASSERT_EQ(pages.size(), 1);
  for (const char* text :
       {"Ann Baker", "1 Elm St", "9 Oak Ave", "Carl Dunn", "5 Pine Rd", "Salem, OR 97301"})
    EXPECT_TRUE(pages[0].contains(QString::fromLatin1(text)))
        << text << " in " << pages[0].toStdString();
  EXPECT_FALSE(pages[0].contains(QStringLiteral("Away")));
  // One "Elm" proves 101 and 102 were merged rather than printed twice.
  EXPECT_EQ(pages[0].count(QStringLiteral("Elm")), 1);
}

TEST_F(LabelKindsTest, ReturnAddressLabelsFromTheSecretarySettings) {
  // With the fixture's settings only the name is filled and every address part reads Unknown, so
  // the printed lines below are passed in directly.
  const QStringList lines = ReturnAddressLines();
  EXPECT_EQ(lines, (QStringList{"Sam Secretary", "Unknown", "Unknown, Unknown    Unknown"}));
  TTzPrintLabel printer;
  DesignReturnLabels(printer, true);
  FillReturnLabels(printer, {"Sam Secretary", "12 Main St", "Salem, OR    97301"});
  LabelJobResult r;
  // Eighty copies from row 1, column 1 fill exactly one page.
  QStringList pages = PrintWords(printer, 1, 1, 80, &r);
  EXPECT_EQ(r.labels, 80);
  EXPECT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].count(QStringLiteral("Secretary")), 80);
  // Starting at row 20, column 4 leaves one place on the first sheet, so one of the three copies
  // lands there and two go on a second page.
  pages = PrintWords(printer, 20, 4, 3, &r);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0].count(QStringLiteral("Secretary")), 1);
  EXPECT_EQ(pages[1].count(QStringLiteral("Secretary")), 2);
}

TEST_F(LabelKindsTest, JudgeLabelsPrintTheCheckedJudgesInListOrder) {
  TTzDbf& judges = dm_.Judges();
  judges.Append();
  judges.SetFieldInt("judge_num", 7);
  judges.SetFieldText("first", "Ada");
  judges.SetFieldText("last", "Abbott");
  judges.SetFieldText("address", "3 Court Sq");
  judges.SetFieldText("city", "Eugene");
  judges.SetFieldText("state", "OR");
  judges.SetFieldText("zip", "97401");
  judges.SetFieldText("country", "USA");
  judges.Post();

  JudgeLabelJob job(dm_);
  job.SetOrder(JudgeOrder::kLastName);
  // The fixture's two judges plus the one appended above.
  ASSERT_EQ(job.Items().size(), 3u);
  // Each item is the name padded to 50, the state padded to 12, eight blanks, then a bracketed
  // field.
  EXPECT_EQ(job.Items()[0].text, QStringLiteral("Abbott, Ada").leftJustified(50, u' ') +
                                     QStringLiteral("OR").leftJustified(12, u' ') +
                                     QString(8, u' ') + QStringLiteral("[3]"));
  EXPECT_TRUE(job.Items()[1].text.startsWith(QStringLiteral("Pemberton, Harold")));
  job.SetOrder(JudgeOrder::kIdNumber);
  // In id-number order Abbott, number 7, comes last, with the number right-aligned in five
  // columns.
  EXPECT_TRUE(job.Items()[2].text.startsWith(QStringLiteral("    7     Abbott, Ada")));
  // Back in last-name order, indexes 0 and 2 are Abbott and Vance again.
  job.SetOrder(JudgeOrder::kLastName);
  job.Items()[0].checked = true;  // Abbott
  job.Items()[2].checked = true;  // Vance
  EXPECT_EQ(job.CheckedCount(), 2);

  TTzPrintLabel printer;
  DesignJudgeLabels(printer);
  job.Prepare(printer);
  LabelJobResult r;
  const QStringList pages = PrintWords(printer, 1, 1, 1, &r);
  EXPECT_EQ(r.labels, 2);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Ada Abbott")));
  for (const char* word : {"Eugene,", "OR", "97401"})
    EXPECT_TRUE(pages[0].split(u' ').contains(QString::fromLatin1(word))) << word;
  EXPECT_TRUE(pages[0].contains(QStringLiteral("USA")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Eleanor Vance")));
  // Pemberton was left unchecked, so he is not printed.
  EXPECT_FALSE(pages[0].contains(QStringLiteral("Pemberton")));
}

TEST_F(LabelKindsTest, ArmbandLabelsOncePerArmbandOfTheDay) {
  // 105 appears twice but prints once, 110 is deleted, and 120 is entered only on the second day.
  // Day 1 therefore gets 98, 105 and 130.
  std::vector<TestEntry> entries = {Owner("105", "A", "A", ""), Owner("105", "A", "A", ""),
                                    Owner("110", "B", "B", ""), Owner("120", "C", "C", ""),
                                    Owner("98", "D", "D", ""),  Owner("130", "E", "E", "")};
  entries[2].deleted = true;
  entries[3].days = {false, true, false, false};
  MakeShow(entries, 2);
  TTzDbf scratch("ArmbandLabels");
  EXPECT_EQ(FillArmbandScratch(dm_, scratch, 1), 3);
  QStringList arms;
  for (scratch.GoTop(); !scratch.IsEof(); scratch.Next())
    arms << scratch.GetFieldTrim("armband").c_str();
  EXPECT_EQ(arms, (QStringList{"98", "105", "130"}));  // armband order, numerically

  TTzPrintLabel printer;
  DesignArmbandLabels(printer, false);
  // The loop above left the scratch table at its end, so it is rewound before printing.
  printer.SetDataSource(&scratch);
  scratch.GoTop();
  LabelJobResult r;
  // Starting at row 2, column 2 still puts all three labels on one page.
  QStringList pages = PrintWords(printer, 2, 2, 1, &r);
  EXPECT_EQ(r.labels, 3);
  ASSERT_EQ(pages.size(), 1);
  QStringList printed = pages[0].split(u' ');  // pdftotext's reading order: sort
  printed.sort();
  EXPECT_EQ(printed, (QStringList{"105", "130", "98"}));

  // Refilling for day 2 replaces the scratch contents with the single armband.
  EXPECT_EQ(FillArmbandScratch(dm_, scratch, 2), 1);  // 120 only
  DesignArmbandLabels(printer, true);
  // Rewound again after the refill so printing starts at the first record.
  scratch.GoTop();
  pages = PrintWords(printer, 1, 1, 1, &r);
  EXPECT_EQ(pages, QStringList{"120"});
  scratch.Close();
}

}  // namespace
}  // namespace bw::test
