// Sweepstakes money: class prizes, specials, the club's profit and the footers the amounts go
// into, against figures worked out by hand.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "output/catalog_sweeps.h"
#include "output/catalog_text.h"
#include "qstring_print.h"

namespace bw {
namespace {

// Builds amounts with an entry fee, the class share of it and four place fractions; all other
// fields keep their defaults.
SweepsAmounts Shares(double fee, double class_share, std::array<double, 4> places) {
  SweepsAmounts s;
  s.entry_fee = fee;
  s.class_percent = class_share;
  s.class_first = places[0];
  s.class_second = places[1];
  s.class_third = places[2];
  s.class_fourth = places[3];
  return s;
}

TEST(SweepsMoney, ClassPrizesAgainstHandFigures) {
  struct Case {
    SweepsAmounts shares;
    int count;
    std::array<double, 4> prizes;
  };
  // With a 10 fee and 50 % class share, each entry adds 5 to the pool, so n entries give a pool of
  // 5n.
  const SweepsAmounts ten = Shares(10, 0.5, {0.4, 0.3, 0.2, 0.1});
  const Case cases[] = {
      {ten, 0, {0, 0, 0, 0}},
      {ten, 1, {5, 0, 0, 0}},      // one entry takes the whole pool of 5
      {ten, 2, {5.5, 4.5, 0, 0}},  // 10 x 0.4 + 1.50 and 10 x 0.3 + 1.50
      {ten, 3, {6.5, 5, 3.5, 0}},  // the fourth place's 1.50 split three ways
      {ten, 4, {8, 6, 4, 2}},
      {ten, 7, {14, 10.5, 7, 3.5}},  // pool 35
      {Shares(25, 0.5, {0.4, 0.3, 0.2, 0.1}), 2, {13.75, 11.25, 0, 0}},
      {Shares(12.5, 0.4, {0.5, 0.25, 0.15, 0.1}), 3, {8, 4.25, 2.75, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fee " << c.shares.entry_fee << ", " << c.count);
    const auto prizes = ClassPrizes(c.count, c.shares);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(prizes[i], c.prizes[i], 1e-9) << "place " << i + 1;
  }
}

TEST(SweepsMoney, PrizesAlwaysAddUpToThePool) {
  // The last set has no third or fourth share, so nothing is left over to split.
  const SweepsAmounts sets[] = {Shares(10, 0.5, {0.4, 0.3, 0.2, 0.1}),
                                Shares(17.5, 0.35, {0.55, 0.25, 0.15, 0.05}),
                                Shares(30, 0.6, {0.7, 0.3, 0, 0})};
  for (const SweepsAmounts& s : sets)
    for (int n = 1; n <= 10; ++n) {
      const auto p = ClassPrizes(n, s);
      // Whatever the count, the places paid must share out exactly count x fee x class share.
      EXPECT_NEAR(p[0] + p[1] + p[2] + p[3], n * s.entry_fee * s.class_percent, 1e-9)
          << "fee " << s.entry_fee << ", " << n << " entries";
    }
}

TEST(SweepsMoney, SpecialsAndProfit) {
  SweepsAmounts s = test::TenDollarSweeps();
  // A third specials share is added; each share is taken from the specials pool on its own, so 15
  // x 0.1 gives 1.5.
  s.percent3 = 0.1;
  // Six entries: specials pool 6 x 10 x 0.25 = 15; the club keeps 6 x 10 x 0.25 = 15.
  const auto specials = SpecialsAmounts(6, s);
  EXPECT_NEAR(specials[0], 9, 1e-9);
  EXPECT_NEAR(specials[1], 6, 1e-9);
  EXPECT_NEAR(specials[2], 1.5, 1e-9);
  EXPECT_NEAR(specials[3], 0, 1e-9);
  EXPECT_NEAR(ClubProfit(6, s), 15, 1e-9);
  // No entries means no profit.
  EXPECT_NEAR(ClubProfit(0, s), 0, 1e-9);
}

TEST(SweepsMoney, ProfitMessages) {
  // Trailing spaces are trimmed from the group title, and the amount is padded to six characters.
  EXPECT_EQ(ProfitMessage(15, QStringLiteral("PUPPY SWEEPSTAKES  "), QString()),
            QStringLiteral("Based on the number of entries and the Club Percent;for this "
                           "CatGroup (PUPPY SWEEPSTAKES);;      Your profit is:  $ 15.00;;Record "
                           "this amount someplace."));
  // A day label adds "for" and the day name, trimmed of its trailing space.
  EXPECT_EQ(ProfitMessage(6.25, QStringLiteral("PUPPY SWEEPSTAKES"), QStringLiteral("Sun ")),
            QStringLiteral("Based on the number of entries for Sun and the Club Percent;for this "
                           "CatGroup (PUPPY SWEEPSTAKES);;      Your profit is:  $  6.25;;Record "
                           "this amount someplace."));
}

TEST(SweepsMoney, FootersWithAmountsAndOnStewardLists) {
  const std::array<double, 4> amounts{9, 6, 0, 12.5};
  struct Case {
    QString footer, catalog, steward;
  };
  // Each %n placeholder takes amount n formatted to two decimals in six characters, but only its
  // first occurrence is filled; steward lists drop each ($%n) group and keep any bare %n.
  const Case cases[] = {
      {"Best in Sweepstakes ($%1)", "Best in Sweepstakes ($  9.00)", "Best in Sweepstakes "},
      {"BIS ($%1)   BOS ($%2)", "BIS ($  9.00)   BOS ($  6.00)", "BIS    BOS "},
      {"Third %3 and %3 again", "Third   0.00 and %3 again", "Third %3 and %3 again"},
      {"Fourth ($%4)", "Fourth ($ 12.50)", "Fourth "},
      {"No money here", "No money here", "No money here"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillFooter(c.footer, amounts), c.catalog);
    EXPECT_EQ(StewardFooter(c.footer), c.steward);
  }
}

TEST(SweepsMoney, TypedAmounts) {
  struct Case {
    const char* text;
    double value;
  };
  // Leading spaces, a dollar sign, a plus sign and a space after the dollar sign are skipped; the
  // longest leading number is read, and text with no leading number gives 0.
  const Case cases[] = {{"12.50", 12.5}, {"$12.50", 12.5}, {"  +7", 7},   {"$ 5", 5},
                        {"", 0},         {"abc", 0},       {"12abc", 12}, {"-3.5", -3.5},
                        {"1.2.3", 1.2},  {"  ", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseAmountText(c.text), c.value) << c.text;
}

// Counts are over the whole show, deleted entries left out, by day and (when asked) variety.
class SweepsCountsTest : public test::CatalogShowTest {};

TEST_F(SweepsCountsTest, CountsByClassGroupDayAndVariety) {
  std::vector<test::TestEntry> entries;
  // Each entry gets the next armband number and is flagged for the first and second day as given.
  auto add = [&](const char* key, const char* group, const char* variety, bool day1, bool day2,
                 bool deleted = false) {
    test::TestEntry e;
    e.arm = QString::number(entries.size() + 1);
    e.dog = QStringLiteral("Dog");
    e.srtkey = QLatin1String(key);
    e.cat_group = QLatin1String(group);
    e.section = QStringLiteral("Sweepstakes");
    e.variety = QLatin1String(variety);
    e.days = {day1, day2, false, false};
    e.deleted = deleted;
    entries.push_back(e);
  };
  add("601", "S1D", "Smooth", true, false);
  add("601", "S1D", "Smooth", true, true);
  add("601", "S1D", "Wirehaired", true, false);
  // The deleted entry would add one to every 601 count on both days if it were counted.
  add("601", "S1D", "Smooth", true, true, /*deleted=*/true);
  add("602", "S1D", "Smooth", false, true);
  add("701", "S2B", "Smooth", true, false);
  MakeShow(entries, 2);

  ShowCounts counts;
  counts.Build(dm_.TzDbf1());
  const QString smooth = QStringLiteral("Smooth");
  // Class 601 has three live first-day entries, two of them Smooth.
  EXPECT_EQ(counts.ClassCount("601", nullptr, 1), 3);
  EXPECT_EQ(counts.ClassCount("601", &smooth, 1), 2);
  // Only the second live 601 entry is on the second day.
  EXPECT_EQ(counts.ClassCount("601", nullptr, 2), 1);
  EXPECT_EQ(counts.ClassCount("602", nullptr, 1), 0);
  // Class 602 is only on the second day, so group S1D counts three on the first day and two on the
  // second.
  EXPECT_EQ(counts.GroupCount("S1D", nullptr, 1), 3);
  EXPECT_EQ(counts.GroupCount("S1D", nullptr, 2), 2);
  EXPECT_EQ(counts.GroupCount("S1D", &smooth, 2), 2);
  EXPECT_EQ(counts.GroupCount("S2B", nullptr, 1), 1);
  // A day the show does not have counts nothing.
  EXPECT_EQ(counts.GroupCount("S2B", nullptr, 3), 0);
}

}  // namespace
}  // namespace bw
