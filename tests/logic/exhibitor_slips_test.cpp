// Exhibitor slips on PDF: which owners and dogs get a slip for each choice, what each slip says
// (read back with pdftotext), where it lands on the page, and the run rule on its own.
#include <gtest/gtest.h>

#include "slips_fixture.h"

namespace bw::test {
namespace {

// Each case is a sequence of calls to Visit, each with a deleted flag, the value compared against
// the chosen owner or agent, and the key of an owner and dog. The case expects a slip only at the
// first live, matching entry of each run of equal consecutive keys. In the first case the fourth
// key equals the first, but the key in between ended that run, so it prints again: runs are
// consecutive equal keys, not distinct keys.
TEST(SlipRunFilter, OneSlipPerRunOfOwnerAndDog) {
  // One call to SlipRunFilter::Visit and whether that call should answer that a slip is printed.
  struct Visit {
    bool deleted;
    const char* value;
    const char* key;
    bool prints;
  };
  // A named scenario: the choice and selected value passed to Start, then the visits made in table
  // order.
  struct Case {
    const char* name;
    SlipChoice choice;
    const char* selected;
    std::vector<Visit> visits;
  };
  // In the owner and agent cases, the entries that do not match the selected value never print.
  // They still end a run, so a later matching entry with the earlier key prints again.
  const Case cases[] = {
      {"all: runs of equal keys print once",
       SlipChoice::kAll,
       "",
       {{false, "", "AnnOwnerHP1", true},
        {false, "", "AnnOwnerHP1", false},
        {false, "", "AnnOwnerHP2", true},
        {false, "", "AnnOwnerHP1", true}}},
      {"all: a deleted head leaves the slip to the next live entry",
       SlipChoice::kAll,
       "",
       {{true, "", "AnnOwnerHP1", false},
        {false, "", "AnnOwnerHP1", true},
        {false, "", "AnnOwnerHP1", false}}},
      {"all: a deleted entry inside a run does not start a new one",
       SlipChoice::kAll,
       "",
       {{false, "", "K1", true}, {true, "", "K1", false}, {false, "", "K1", false}}},
      {"owner: other owners are skipped but still end a run",
       SlipChoice::kOwner,
       "Ann Owner",
       {{false, "Ann Owner", "AnnOwnerHP1", true},
        {false, "Bob Baker", "BobBakerHP9", false},
        {false, "Ann Owner", "AnnOwnerHP1", true}}},
      {"owner: the value is compared exactly",
       SlipChoice::kOwner,
       "Jon Smith",
       {{false, "Jon P Smith", "JonPSmithR1", false}, {false, "Jon Smith", "JonSmithR2", true}}},
      {"agent: entries of the same dog under another agent",
       SlipChoice::kAgent,
       "Pat Handler",
       {{false, "Pat Handler", "AnnOwnerHP1", true},
        {false, "Sue Shower", "AnnOwnerHP1", false},
        {false, "Pat Handler", "AnnOwnerHP1", false}}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh filter, but the next two lines still dirty it before Start.
    SlipRunFilter filter;
    // A previous run must not leak into this one.
    filter.Start(SlipChoice::kAll, QString());
    // Under kAll, this visit opens a run on key AnnOwnerHP1. The first case's first visit uses the
    // same key and must print, which only holds if Start clears the remembered key.
    filter.Visit(false, QString(), QStringLiteral("AnnOwnerHP1"));
    filter.Start(c.choice, QString::fromUtf8(c.selected));
    for (size_t i = 0; i < c.visits.size(); ++i) {
      const Visit& v = c.visits[i];
      // The failure message names the case and the index of the visit, so a wrong answer can be
      // traced to its row.
      EXPECT_EQ(filter.Visit(v.deleted, QString::fromUtf8(v.value), QString::fromUtf8(v.key)),
                v.prints)
          << c.name << ", visit " << i;
    }
  }
}

// DesignExhibitorSlips must set up a stock of one slip across and three down. The paper is a
// sheet, not continuous, measuring 2159 by 2794 tenths of a millimetre (8.5 by 11 inches).
TEST(SlipStock, OneAcrossThreeDownOnLetter) {
  TTzPrintLabel printer;
  DesignExhibitorSlips(printer);
  const TLabelPage& g = printer.LabelSelection();
  EXPECT_EQ(g.Across(), 1);
  EXPECT_EQ(g.Down(), 3);
  EXPECT_FALSE(g.Continuous());
  EXPECT_EQ(g.PaperWidth, 2159);
  EXPECT_EQ(g.PaperHeight, 2794);
}

// Builds shows through SlipsShowTest and checks slips by reading the printed PDF back as text.
// Every test is skipped when pdftotext cannot be run.
class SlipsTest : public SlipsShowTest {
 protected:
  void SetUp() override {
    SlipsShowTest::SetUp();
    // Without pdftotext there is no slip text to compare, so the test is skipped rather than
    // failed.
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  }

  // Record numbers: 1-2 Ann's Fritz (Breed, Sweepstakes), 3 Ann's Greta (a printed note),
  // 4 Bob's Hans (agent), 5 Cy, second owner of Fritz, 6-7 Dee's Ida (agent; 6 deleted).
  void MakeMixedShow(bool prepaid_on_sweeps = false) {
    // An empty map takes the default fields, which the tests below show to be Ann Owner's Fritz in
    // Breed Open Dogs with armband 101. Each other map overrides only the fields it names. So
    // record 2 stays Ann's Fritz under armband 101, and record 5, which changes only the owner and
    // armband, is a second owner of Fritz.
    MakeSlipShow({{},
                  {{"section", "Sweepstakes"},
                   {"class", "Puppy 6-9"},
                   {"prepaidcat", prepaid_on_sweeps ? "T" : "F"}},
                  {{"dog", "Greta"},
                   {"sex", "Bitch"},
                   {"reg", "HP200"},
                   {"div", "Bitches"},
                   {"arm", "  102"},
                   {"note", "Needs a crate spot"},
                   {"printit", "T"}},
                  {{"dog", "Hans"},
                   {"reg", "HP300"},
                   {"first", "Bob"},
                   {"last", "Baker"},
                   {"agent", "Pat Handler"},
                   {"arm", "  103"}},
                  {{"first", "Cy"}, {"last", "Coowner"}, {"arm", "  104"}},
                  {{"dog", "Ida"},
                   {"reg", "HP400"},
                   {"first", "Dee"},
                   {"last", "Dell"},
                   {"agent", "Pat Handler"},
                   {"arm", "  105"}},
                  {{"dog", "Ida"},
                   {"reg", "HP400"},
                   {"first", "Dee"},
                   {"last", "Dell"},
                   {"agent", "Pat Handler"},
                   {"section", "Sweepstakes"},
                   {"class", "Puppy 6-9"},
                   {"arm", "  105"}}},
                 1, {5});
  }

  // The owner and dog each slip is for, in print order ("Ann Owner / Fritz"): the owner's name
  // stands right before the address.
  static QStringList Who(const QStringList& slips) {
    // Reduces each slip's text to "owner / dog" so the tests can compare who got slips without
    // matching the whole layout.
    QStringList out;
    for (const QString& s : slips) {
      // 10 is the length of "Dog Info: ", so the dog's name starts right after it and runs up to "
      // Sex:".
      const qsizetype dog = s.indexOf(QStringLiteral("Dog Info: ")) + 10;
      const qsizetype sex = s.indexOf(QStringLiteral(" Sex:"));
      // When " 1 Main St" is missing, indexOf gives -1 and left() returns the whole text. The
      // owner is then found only if the whole slip ends with a name.
      const QString before_address = s.left(s.indexOf(QStringLiteral(" 1 Main St")));
      QString owner = QStringLiteral("?");
      // Only these four owners are recognised; a slip for anyone else reads "?" and fails the
      // comparison.
      for (const char* name : {"Ann Owner", "Bob Baker", "Cy Coowner", "Dee Dell"})
        if (before_address.endsWith(QString::fromUtf8(name))) owner = QString::fromUtf8(name);
      out << owner + QStringLiteral(" / ") + s.mid(dog, sex - dog);
    }
    return out;
  }
};

// Slips come in last-name order: Baker, Coowner, Dell, then Owner. Within one owner they come in
// dog order, Fritz before Greta.
TEST_F(SlipsTest, AllEntriesOneSlipPerOwnerAndDogInNameOrder) {
  MakeMixedShow();
  LabelJobResult result;
  const QStringList slips = PrintSlips(SlipChoice::kAll, 0, &result);
  // Dee's first entry is deleted: her live entry after it still gets the slip.
  EXPECT_EQ(Who(slips), QStringList({"Bob Baker / Hans", "Cy Coowner / Fritz", "Dee Dell / Ida",
                                     "Ann Owner / Fritz", "Ann Owner / Greta"}));
  // Five slips at three per page fill one page and put two on a second.
  EXPECT_EQ(result.labels, 5);
  EXPECT_EQ(result.pages, 2);
}

// With deleted records hidden, the table no longer shows Dee's deleted entry. The slips must match
// the kAll list of the previous test exactly.
TEST_F(SlipsTest, DeletedEntriesHiddenGiveTheSameSlips) {
  MakeMixedShow();
  dm_.TzDbf1().SetHideDeletedRecs(true);
  EXPECT_EQ(Who(PrintSlips(SlipChoice::kAll)),
            QStringList({"Bob Baker / Hans", "Cy Coowner / Fritz", "Dee Dell / Ida",
                         "Ann Owner / Fritz", "Ann Owner / Greta"}));
}

// Record 1 is Ann's Fritz, so choosing by owner gives Ann's two dogs. Fritz's slip gathers record
// 2 (Sweepstakes, 101) and Cy's record 5 (armband 104) as well as record 1.
TEST_F(SlipsTest, OwnerWithEntriesInSeveralSectionsGetsOneSlipListingThemAll) {
  MakeMixedShow();
  const QStringList slips = PrintSlips(SlipChoice::kOwner, 1);
  ASSERT_EQ(Who(slips), QStringList({"Ann Owner / Fritz", "Ann Owner / Greta"}));
  // Fritz's slip lists every entry of the dog, the second owner's too.
  EXPECT_TRUE(
      InOrder(slips[0], {"Test Valley Dachshund Club", "June 7, 2025",
                         "Dog Info: Fritz Sex: Dog Birthdate: 03/04/2020",
                         "Reg #: HP100 Sire: Sir Sire Dam: Dame Dam", "Breeder: Bea Breed",
                         "Agent:", "Classes Entered and Armband #:", "Breed - Open Dogs 101",
                         "Sweepstakes - Puppy 6-9 Dogs 101", "Breed - Open Dogs 104", "Ann Owner",
                         "1 Main St", "Ames, IA 50010", "USA",
                         "Any Errors? Please CONTACT the Show Secretary as soon as possible.",
                         "Sam Secretary sam@club.org 515-555-0100 12 Elm Road, Ames, IA 50010"}));
  // No note on Fritz's slip; Greta's note is printed on hers.
  EXPECT_FALSE(slips[0].contains(QStringLiteral("crate")));
  // Greta's entry has printit set to T, so her note is printed between her classes and the owner
  // block.
  EXPECT_TRUE(InOrder(slips[1], {"Dog Info: Greta Sex: Bitch", "Agent:", "Breed - Open Bitches 102",
                                 "Needs a crate spot", "Ann Owner"}));
  // No entry has a pre-paid catalog: no pre-paid line at all.
  EXPECT_FALSE(slips[0].contains(QStringLiteral("Pre-Paid")));
}

// With record 3 (Ann's Greta) highlighted, only Greta's slip prints: Fritz is left out even though
// he has the same owner.
TEST_F(SlipsTest, HighlightingTheOwnersSecondDogLeavesOutTheFirst) {
  MakeMixedShow();
  EXPECT_EQ(Who(PrintSlips(SlipChoice::kOwner, 3)), QStringList({"Ann Owner / Greta"}));
}

// Choosing by dog from record 1 gives one slip per owner of Fritz. Each slip lists all three of
// Fritz's entries in the same order, whichever owner the slip is for.
TEST_F(SlipsTest, OneDogEnteredByTwoOwnersGetsTwoSlips) {
  MakeMixedShow();
  const QStringList slips = PrintSlips(SlipChoice::kDog, 1);
  EXPECT_EQ(Who(slips), QStringList({"Ann Owner / Fritz", "Cy Coowner / Fritz"}));
  for (const QString& s : slips)
    EXPECT_TRUE(InOrder(
        s, {"Breed - Open Dogs 101", "Sweepstakes - Puppy 6-9 Dogs 101", "Breed - Open Dogs 104"}))
        << s.toStdString();
}

// While a job exists, choosing kAgent puts kAgentFilter on the entry table, and switching to
// another choice removes it. The scoped job checks this before any printing.
TEST_F(SlipsTest, ByAgentOnlyThatAgentsDogsAndTheFilterGoesAway) {
  MakeMixedShow();
  {
    ExhibitorSlipJob job(dm_);
    job.SetChoice(SlipChoice::kAgent);
    EXPECT_EQ(dm_.TzDbf1().Filter(), std::string(kAgentFilter));
    job.SetChoice(SlipChoice::kDog);
    EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
  }
  // Record 4 is Bob's Hans under Pat Handler; Dee's Ida has the same agent, so both get slips.
  // Ann's and Cy's entries name no agent.
  const QStringList slips = PrintSlips(SlipChoice::kAgent, 4);
  EXPECT_EQ(Who(slips), QStringList({"Bob Baker / Hans", "Dee Dell / Ida"}));
  EXPECT_TRUE(slips[0].contains(QStringLiteral("Agent: Pat Handler")));
  // Closing the window removes the agent limit.
  EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
}

// The job remembers the hide-deleted setting when it is made and puts it back when it is
// destroyed. Here the setting is false before the job, set to true inside its scope, and must be
// false again afterwards.
TEST_F(SlipsTest, WindowPutsBackTheDeletedRecordsSetting) {
  MakeMixedShow();
  dm_.TzDbf1().SetHideDeletedRecs(false);
  {
    ExhibitorSlipJob job(dm_);
    dm_.TzDbf1().SetHideDeletedRecs(true);
  }
  EXPECT_FALSE(dm_.TzDbf1().HideDeletedRecs());
}

// With prepaid_on_sweeps set, only record 2 (Fritz in Sweepstakes) has a pre-paid catalog.
TEST_F(SlipsTest, PrePaidLineYesForAnyPrePaidEntryOfTheDog) {
  MakeMixedShow(true);
  const QStringList slips = PrintSlips(SlipChoice::kOwner, 1);
  // Asserting the count first keeps the indexing below within range.
  ASSERT_EQ(slips.size(), 2);
  // Fritz's pre-paid catalog is on his sweepstakes entry, not his last one.
  EXPECT_TRUE(slips[0].contains(QStringLiteral("Pre-Paid Catalog: Yes"))) << slips[0].toStdString();
  // Greta has no pre-paid entry, so her slip still shows the line, answered No. The line appears
  // because some entry in the show is pre-paid.
  EXPECT_TRUE(slips[1].contains(QStringLiteral("Pre-Paid Catalog: No"))) << slips[1].toStdString();
}

// The 2 passed to MakeSlipShow gives a two-day show, as the date range "June 7, 2025 thru June 8,
// 2025" shows. The UsePlaceBorn flag adds "Place Born", and the secretary's own text replaces the
// closing line.
TEST_F(SlipsTest, TwoDayShowJuniorKennelPlaceBornAndOwnLine1) {
  SetClubFlag("UsePlaceBorn", QStringLiteral("1"));
  WriteSecretary(QStringLiteral("sam@club.org"), QStringLiteral("Write to us with changes."));
  // Both entries carry the dog's and owners' details: the slip takes them from the entry that
  // heads the run in name order.
  const EntryFields dog = {
      {"kennelclub", "UKC"}, {"variety", "Smooth"}, {"placeborn", "USA"}, {"owner2", "Carl Owner"}};
  // Only the first entry carries the junior handler fields. They print because that entry heads
  // the run.
  EntryFields first = dog, second = dog;
  // No day1 is given here, and the expected "Sat Sun" shows the default is entered on day 1. The
  // junior birthdate 20100506 is printed as 05/06/2010.
  first.insert(first.end(), {{"day2", "T"},
                             {"jrnum", "J123"},
                             {"jrbdate", "20100506"},
                             {"jfirst", "Jo"},
                             {"jlast", "Owner"},
                             {"jaddress", "9 Oak Ave"},
                             {"jcity", "Boone"},
                             {"jstate", "IA"},
                             {"jzip", "50036"},
                             {"jrelation", "Daughter"}});
  // day1 F with day2 T gives "Sun" alone on the Sweepstakes line.
  second.insert(second.end(),
                {{"section", "Sweepstakes"}, {"class", "Puppy 6-9"}, {"day1", "F"}, {"day2", "T"}});
  MakeSlipShow({first, second}, 2);
  const QStringList slips = PrintSlips(SlipChoice::kAll);
  ASSERT_EQ(slips.size(), 1);
  EXPECT_TRUE(InOrder(
      slips[0],
      {"June 7, 2025 thru June 8, 2025",
       "Dog Info: Fritz Sex: Dog Birthdate: 03/04/2020 Variety: Smooth",
       "Reg #: HP100 (UKC) Sire: Sir Sire Dam: Dame Dam", "Breeder: Bea Breed Place Born: USA",
       "Classes Entered, Armband # and Days Entered:", "Breed - Open Dogs 101 Sat Sun",
       "Sweepstakes - Puppy 6-9 Dogs 101 Sun", "Ann Owner & Carl Owner",
       "Jr Handler #: J123 Birthdate: 05/06/2010", "Jo Owner", "9 Oak Ave", "Boone, IA 50036",
       "Relation: Daughter", "Write to us with changes."}))
      << slips[0].toStdString();
}

// Eight classes for one dog overflow the slip. It shows Class 1 to Class 5 and then "... and 3
// more classes" (8 - 5 = 3). The overflow is recorded with the full count of 8.
TEST_F(SlipsTest, MoreClassesThanLinesAreCountedAndReported) {
  std::vector<EntryFields> entries;
  for (int i = 0; i < 8; ++i) entries.push_back({{"class", QStringLiteral("Class %1").arg(i + 1)}});
  MakeSlipShow(entries);
  std::vector<SlipOverflow> overflows;
  const QStringList slips = PrintSlips(SlipChoice::kAll, 0, nullptr, &overflows);
  ASSERT_EQ(slips.size(), 1);
  EXPECT_TRUE(InOrder(slips[0], {"Class 1", "Class 5", "... and 3 more classes"}));
  EXPECT_FALSE(slips[0].contains(QStringLiteral("Class 6")));
  ASSERT_EQ(overflows.size(), 1u);
  EXPECT_EQ(overflows[0].classes, 8);
  // With overflows, the closing message is "All Done!" followed by ";;" and a line per overflowing
  // slip. With none, it is "All Done!" alone.
  EXPECT_TRUE(SlipOverflowMessage(overflows).startsWith(QStringLiteral("All Done!;;")));
  EXPECT_TRUE(SlipOverflowMessage(overflows).contains(
      QStringLiteral("Fritz (HP100), Ann Owner: 8 classes")));
  EXPECT_EQ(SlipOverflowMessage({}), QStringLiteral("All Done!"));
}

TEST_F(SlipsTest, SlipsLandInThirdsOfThePage) {
  MakeMixedShow();
  PrintSlips(SlipChoice::kAll);
  std::vector<PdfPage> pages;
  // Page 1 must hold three slips and page 2 the remaining two. A page of 612 by 792 points is 8.5
  // by 11 inches.
  const std::vector<PdfWord> words = ReadPdfWords(last_pdf_, &pages);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NEAR(pages[0].width, 612, 1);
  EXPECT_NEAR(pages[0].height, 792, 1);
  std::vector<const PdfWord*> dog_info;
  for (const PdfWord& w : words)
    if (w.page == 1 && w.text == QStringLiteral("Info:")) dog_info.push_back(&w);
  ASSERT_EQ(dog_info.size(), 3u);
  // "Dog Info:" stands 56 units below each slip's top; slips are 873 + 16 tenths apart.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(dog_info[i]->y2 - dog_info[0]->y2, i * TenthsToPoints(889), 1.0) << i;
  // The top margin is 76 tenths of a millimetre (about 21.5 points), plus 56 screen units at 0.75
  // points each (72/96), giving about 63.5 points. The tolerance of 4 points allows for where
  // pdftotext puts the word box.
  const double dog_top = TenthsToPoints(76) + 56 * 0.75;
  EXPECT_NEAR(dog_info[0]->y, dog_top, 4.0);
}

}  // namespace
}  // namespace bw::test
