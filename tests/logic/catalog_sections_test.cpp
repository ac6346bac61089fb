// Sweepstakes and obedience sections in the printed catalog: class money lines, specials in the
// footers, the club's profit, the brief entries; obedience entries, judges per class and score
// blocks.
#include <gtest/gtest.h>

#include "catalog_fixture.h"

namespace bw {
namespace {

using test::ClassEntries;
using test::InOrder;
using test::Joined;
using test::TestClub;
using test::TestEntry;

class CatalogSectionsTest : public test::CatalogShowTest {
 protected:
  // Writes a one-variety club with the given sweepstakes money and all-breed obedience flag, so
  // keys and headings in these tests carry no variety digit.
  void Club(const SweepsAmounts& sweeps, bool all_breed_obed = false) {
    TestClub club;
    club.number_of_varieties = 1;
    club.sweeps = sweeps;
    club.all_breed_obed = all_breed_obed;
    WriteClub(club);
  }
  // Hooks that record what the user was asked; the first specials answer may be replaced.
  CatalogHooks Recording() {
    CatalogHooks hooks;
    // Each specials prompt is logged with the amounts as offered, before any edit, and the day
    // line; if an edited answer is queued, the front one overwrites the amounts and is removed, so
    // answers are used in prompt order.
    hooks.specials = [this](std::array<double, 4>& amounts, const QString& day_line) {
      specials_asked_.push_back({amounts, day_line});
      if (!edited_.empty()) {
        amounts = edited_.front();
        edited_.erase(edited_.begin());
      }
    };
    // Every profit message is kept in the order shown, one per catalog group that prints money.
    hooks.profit = [this](const QString& text) { profits_ << text; };
    return hooks;
  }
  // Makes count Sweepstakes entries of class key in catalog group group, with armbands numbered
  // from first_arm.
  static std::vector<TestEntry> Sweeps(const char* key, const char* group, int count,
                                       int first_arm) {
    return ClassEntries(key, group, count, first_arm, "Sweep", "Sweepstakes");
  }

  // One pair per specials prompt: the amounts offered and the day line passed with them.
  std::vector<std::pair<std::array<double, 4>, QString>> specials_asked_;
  // Queue of replacement answers for the specials prompts, used from the front.
  std::vector<std::array<double, 4>> edited_;
  // Profit messages as the hook received them.
  QStringList profits_;
};

TEST_F(CatalogSectionsTest, SweepstakesMoneySpecialsAndProfit) {
  Club(test::TenDollarSweeps());
  // Group S1D gets three entries in class 601 (armbands 1 to 3) and one in 602 (armband 4); group
  // S2B gets two in 701 (armbands 5 and 6).
  MakeShow(Sweeps("601", "S1D", 3, 1) + Sweeps("602", "S1D", 1, 4) + Sweeps("701", "S2B", 2, 5));
  SetFooters("S1D", {"Best Dog in Sweepstakes ($%1)"});
  SetFooters("S2B", {"Best in Sweepstakes ($%1)", "Best of Opposite Sex ($%2)"});
  Select("Sweepstakes");
  // The dogs print first and keep their amounts; the secretary raises the bitches' first special.
  edited_.push_back({6, 4, 0, 0});
  edited_.push_back({20, 2, 0, 0});
  const QStringList lines = AllLines(PrintPages({}, false, Recording()));
  EXPECT_TRUE(InOrder(
      Joined(lines),
      {"PUPPY AND JUNIOR SWEEPSTAKES - DOGS", "Judge: Eleanor Vance",
       "Dachshund. Sweepstakes. Puppy, 6 to 9 Months Dogs.",
       "First, $ 6.50 Second, $ 5.00 Third, $ 3.50", "(1) Sweep 1.", "(2) Sweep 2.", "(3) Sweep 3.",
       "Dachshund. Sweepstakes. Puppy, 9 to 12 Months Dogs.", "First, $ 5.00", "(4) Sweep 1.",
       "Best Dog in Sweepstakes ($ 6.00)", "PUPPY AND JUNIOR SWEEPSTAKES - BITCHES",
       "Dachshund. Sweepstakes. Puppy, 6 to 9 Months Bitches.", "First, $ 5.50 Second, $ 4.50",
       "(5) Sweep 1. Bitch. Owner: Ann Owner.", "(6) Sweep 2.", "Best in Sweepstakes ($ 20.00)",
       "Best of Opposite Sex ($ 2.00)"}));
  // Specials: 4 entries x 10 x 25 % = 10 split 60/40; 2 entries give 5.
  ASSERT_EQ(specials_asked_.size(), 2u);
  EXPECT_EQ(specials_asked_[0].first, (std::array<double, 4>{6, 4, 0, 0}));
  // A one-day show passes an empty day line.
  EXPECT_EQ(specials_asked_[0].second, QString());
  // The bitches' prompt offers the calculated 3/2 for two entries; the printed 20 and 2 come only
  // from the edited answer.
  EXPECT_EQ(specials_asked_[1].first, (std::array<double, 4>{3, 2, 0, 0}));
  ASSERT_EQ(profits_.size(), 2);
  // Four dog entries at 10 with a 25 % club share give 4 x 10 x 0.25 = 10.
  EXPECT_TRUE(profits_[0].contains("Your profit is:  $ 10.00"));
  // The bitches' group has two entries, 2 x 10 x 0.25 = 5, and the amount is padded to the same
  // width as 10.00.
  EXPECT_EQ(profits_[1],
            "Based on the number of entries and the Club Percent;for this CatGroup (PUPPY AND "
            "JUNIOR SWEEPSTAKES - BITCHES);;      Your profit is:  $  5.00;;Record this amount "
            "someplace.");
}

// With a zero specials percent the user is never asked, the footer keeps its %1 placeholder, and
// the profit is still reported once.
TEST_F(CatalogSectionsTest, WithoutSpecialsShareTheFootersPrintUnchanged) {
  SweepsAmounts sweeps = test::TenDollarSweeps();
  sweeps.specials_percent = 0;
  Club(sweeps);
  MakeShow(Sweeps("601", "S1D", 1, 1));
  SetFooters("S1D", {"Best Dog in Sweepstakes ($%1)"});
  Select("Sweepstakes");
  const QStringList lines = AllLines(PrintPages({}, false, Recording()));
  EXPECT_TRUE(specials_asked_.empty());
  EXPECT_EQ(profits_.size(), 1);
  EXPECT_TRUE(
      InOrder(Joined(lines), {"First, $ 5.00", "(1) Sweep 1.", "Best Dog in Sweepstakes ($%1)"}));
}

TEST_F(CatalogSectionsTest, ShowOfTwoDaysPrintsMoneyAndSpecialsPerDay) {
  Club(test::TenDollarSweeps());
  std::vector<TestEntry> entries = Sweeps("601", "S1D", 2, 1);
  // Both entries are entered only on the second day.
  for (TestEntry& e : entries) e.days = {false, true, false, false};
  MakeShow(entries, 2);
  SetFooters("S1D", {"Best Dog in Sweepstakes ($%1)"});
  Select("Sweepstakes");
  const QStringList lines = AllLines(PrintPages({}, false, Recording()));
  // Saturday's money line stays blank; Sunday's carries the label as stored (4 characters).
  EXPECT_TRUE(InOrder(Joined(lines),
                      {"Sun's Judge: Harold Pemberton", "Puppy, 6 to 9 Months Dogs.",
                       "Sun : First, $ 5.50 Second, $ 4.50", "(1) Sun: _______", "Sweep 1.",
                       "(2) Sun: _______", "Sweep 2.", "Sun", "Best Dog in Sweepstakes ($ 3.00)"}));
  // No entries fall on the first day, so nothing for it prints at all.
  EXPECT_TRUE(lines.filter(QStringLiteral("Sat")).isEmpty());
  ASSERT_EQ(specials_asked_.size(), 1u);
  // The day line names the day the specials are calculated for.
  EXPECT_EQ(specials_asked_[0].second, QStringLiteral("Calc For Sun;"));
  ASSERT_EQ(profits_.size(), 1);
  EXPECT_TRUE(profits_[0].startsWith(
      "Based on the number of entries for Sun and the Club Percent;for this CatGroup ("));
}

// A default SweepsAmounts has no entry fee, so the check must refuse the print.
TEST_F(CatalogSectionsTest, SweepstakesWithoutEntryFeeIsNotPrinted) {
  Club(SweepsAmounts{});
  MakeShow(Sweeps("601", "S1D", 1, 1));
  Select("Sweepstakes");
  // The job is built directly so Check runs without printing any pages.
  CatalogJob job(dm_, *selection_, {});
  EXPECT_FALSE(job.Check());
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].lines,
            (QStringList{"No Sweeps Percentages specified!!",
                         "From Main Screen - Go to Help\\Sweeps Percentages to assign",
                         "   Aborting print."}));
}

TEST_F(CatalogSectionsTest, ObedienceClassesWithJudgesAndScoreBlocks) {
  TestClub club;  // three varieties, obedience combined: the entry names its variety
  WriteClub(club);
  // Both classes are in group OBR: class O01 has armbands 5 and 6, class O02 has armband 7.
  MakeShow(ClassEntries("O01", "OBR", 2, 5, "Obed", "Obedience") +
           ClassEntries("O02", "OBR", 1, 7, "Novb", "Obedience"));
  Select("Obedience");
  const QStringList lines = AllLines(PrintPages({}));
  EXPECT_TRUE(InOrder(
      Joined(lines),
      {"REGULAR OBEDIENCE CLASSES", "Novice A", "Judge: Eleanor Vance",
       "______ 5 Obed 1. HP1000. 03/04/2020. Breeder: Bea Breeder. By: Sire - Dam. Smooth. "
       "Owner: Ann Owner.",
       "______ 6 Obed 2.", "First ________ Second ________", "Score ________ Score ________",
       "Novice B", "Judge: Eleanor Vance", "______ 7 Novb 1.", "First ________", "Score ________",
       "Highest Scoring Dog in the Regular Classes ________ Score ______",
       "High Combined Score, Open B and Utility B ________ Score ______"}));
  // Without the club's all-breed flag no All-Breed placement block prints.
  EXPECT_TRUE(lines.filter(QStringLiteral("All-Breed")).isEmpty());
}

TEST_F(CatalogSectionsTest, AllBreedObedienceOnTwoDays) {
  // All-breed obedience is on, so each entry line names breed, variety and sex, and the day's
  // breed placements are followed by All-Breed placements.
  Club(SweepsAmounts{}, /*all_breed_obed=*/true);
  std::vector<TestEntry> entries = ClassEntries("O01", "OBR", 2, 5, "Obed", "Obedience");
  for (TestEntry& e : entries) e.days = {false, true, false, false};
  MakeShow(entries, 2);
  Select("Obedience");
  const QStringList lines = AllLines(PrintPages({}));
  EXPECT_TRUE(InOrder(
      Joined(lines),
      {"Novice A", "Sun's Judge: Harold Pemberton", "5 Sun: _______",
       "Obed 1. HP1000. 03/04/2020. Breeder: Bea Breeder. By: Sire - Dam. "
       "(Dachshund Smooth. Dog). Owner: Ann Owner.",
       "Sun - Dachshund Placements:", "First ________ Second ________",
       "Score ________ Score ________", "All-Breed Placements:", "First ________ Second ________",
       "Score ________ Score ________", "Sun:", "Highest Scoring Dog"}));
}

}  // namespace
}  // namespace bw
