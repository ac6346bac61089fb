// The catalog's texts: the three entry variants, money, score and point scale lines, amounts and
// the breaking of entry texts into lines.
#include <gtest/gtest.h>

#include "output/catalog_text.h"
#include "qstring_print.h"

namespace bw {
namespace {

// Checks the catalog text builders against literal expected strings: the full, brief and obedience
// entry texts, the armband and name pieces of each entry layout, prize money lines, six-character
// amounts, score and point scale lines, and the breaking of an entry text into lines. Dog()
// supplies one sample entry that every entry test copies and then changes. The full, brief and
// obedience tests also set the settings' default kennel club to the dog's own club, so only the
// change under test moves the text. kParents holds the common opening of the full and obedience
// texts, so each expected string spells out only its tail.
EntryFields Dog() {
  EntryFields e;
  // The armband keeps three trailing spaces. The full layout gives it back unchanged, while the
  // brief and obedience layouts show it without them, so trimming depends on the variant.
  e.arm = QStringLiteral("12   ");
  e.dog = QStringLiteral("Foxhollow Copper Penny");
  e.reg = QStringLiteral("HP123");
  e.kennelclub = QStringLiteral("AKC");
  e.bdate = QStringLiteral("03/04/2020");
  e.breeder = QStringLiteral("Bea Breeder");
  e.sire = QStringLiteral("CH Sire");
  e.dam = QStringLiteral("Dam");
  e.breed = QStringLiteral("Dachshund");
  e.variety = QStringLiteral("Smooth");
  e.sex = QStringLiteral("Bitch");
  e.first = QStringLiteral("Ann");
  e.last = QStringLiteral("Owner");
  return e;
}

// Registration, birth date, breeder and parents as the full and obedience texts print them for
// Dog(), with no kennel club bracket. The expected texts append the variety, breed, sex and owner
// parts to it.
const QString kParents =
    QStringLiteral("  HP123.   03/04/2020.    Breeder:  Bea Breeder.   By:  CH Sire   -   Dam");

TEST(CatalogEntryText, FullEntryPieces) {
  struct Case {
    const char* name;
    // Edits the case's own copy of the entry and the settings before the text is built; the
    // baseline case changes nothing.
    std::function<void(EntryFields&, EntryTextSettings&)> change;
    QString expected;
  };
  // Beyond the baseline, the cases show that the kennel bracket appears when print_kennel is on or
  // when the club differs from the default (an empty club differing too). With number_of_varieties
  // at 3 the variety follows the parents, and a junior handler adds the breed after the parents
  // and the handler's details after the owner.
  const std::vector<Case> cases = {
      {"plain, kennel club equal to the default", [](EntryFields&, EntryTextSettings&) {},
       kParents + ".   Bitch.    Owner:  Ann Owner."},
      {"PrintKennel on shows the default kennel club too",
       [](EntryFields&, EntryTextSettings& s) { s.print_kennel = true; },
       "  HP123.     [ AKC ].   03/04/2020.    Breeder:  Bea Breeder.   By:  CH Sire   -   "
       "Dam.   Bitch.    Owner:  Ann Owner."},
      {"a blank kennel club differs from a set default",
       [](EntryFields& e, EntryTextSettings&) { e.kennelclub.clear(); },
       "  HP123.     [  ].   03/04/2020.    Breeder:  Bea Breeder.   By:  CH Sire   -   Dam.   "
       "Bitch.    Owner:  Ann Owner."},
      {"several varieties add the variety",
       [](EntryFields&, EntryTextSettings& s) { s.number_of_varieties = 3; },
       kParents + ".  Smooth.   Bitch.    Owner:  Ann Owner."},
      {"co-owner without agent ends with one period",
       [](EntryFields& e, EntryTextSettings&) { e.owner2 = QStringLiteral("Bob Owner"); },
       kParents + ".   Bitch.    Owner:  Ann Owner & Bob Owner."},
      {"co-owner and agent",
       [](EntryFields& e, EntryTextSettings&) {
         // With a co-owner and no agent, the owners are joined by " & " and the text closes with a
         // single period after them.
         e.owner2 = QStringLiteral("Bob Owner");
         // Adding the agent appends an Agent part after the owners' period, with four spaces
         // before it.
         e.agent = QStringLiteral("Al Agent");
       },
       kParents + ".   Bitch.    Owner:  Ann Owner & Bob Owner.    Agent:  Al Agent."},
      {"junior handler: breed after the parents, names in capitals",
       [](EntryFields& e, EntryTextSettings&) {
         // All eight handler fields are set. The expected text shows the handler's name in
         // capitals, the birth date in parentheses and the address with no closing period.
         e.jrnum = QStringLiteral("JH1");
         e.jfirst = QStringLiteral("Emily");
         e.jlast = QStringLiteral("McKay");
         e.jrbdate = QStringLiteral("01/02/2010");
         e.jaddress = QStringLiteral("1 Main St");
         e.jcity = QStringLiteral("Ames");
         e.jstate = QStringLiteral("IA");
         e.jzip = QStringLiteral("50010");
       },
       kParents + ".   Dachshund.   Bitch.    Owner:  Ann Owner.  Jr. Handler: JH1.  EMILY "
                  "MCKAY.  (01/02/2010).  1 Main St,  Ames, IA  50010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so one case's change cannot carry into the next.
    EntryFields e = Dog();
    EntryTextSettings s;
    // Matching the default to the dog's club keeps the kennel bracket out of the baseline text.
    s.default_kennel = QStringLiteral("AKC");
    c.change(e, s);
    EXPECT_EQ(FullEntryText(e, s), c.expected);
  }
}

TEST(CatalogEntryText, BriefAndObedienceEntries) {
  EntryFields e = Dog();
  // The co-owner stays set for every check below, so each expected text ends with both owners.
  e.owner2 = QStringLiteral("Bob Owner");
  EntryTextSettings s;
  s.default_kennel = QStringLiteral("AKC");
  // Three varieties, so the variety can appear; the brief text still leaves it out until
  // combined_section is set.
  s.number_of_varieties = 3;
  EXPECT_EQ(BriefEntryText(e, s), QStringLiteral("Bitch.  Owner: Ann Owner & Bob Owner."));
  s.combined_section = true;  // varieties mixed in one class: the variety leads
  EXPECT_EQ(BriefEntryText(e, s), QStringLiteral("Smooth.  Bitch.  Owner: Ann Owner & Bob Owner."));

  s.combined_section = false;
  // In the obedience text the variety follows the parents and the sex is left out.
  EXPECT_EQ(ObedEntryText(e, s), kParents + ".  Smooth.   Owner:  Ann Owner & Bob Owner.");
  // With all_breed_obed on, breed, variety and sex go together in parentheses after the parents.
  s.all_breed_obed = true;
  EXPECT_EQ(ObedEntryText(e, s),
            kParents + ".  (Dachshund Smooth.  Bitch).   Owner:  Ann Owner & Bob Owner.");
  // With no variety, the parentheses hold just the breed and the sex, with no stray space before
  // the period.
  e.variety.clear();
  EXPECT_EQ(ObedEntryText(e, s),
            kParents + ".  (Dachshund.  Bitch).   Owner:  Ann Owner & Bob Owner.");
}

TEST(CatalogEntryText, ArmbandColumnsAndNames) {
  const EntryFields e = Dog();
  // Default settings: none of these layout pieces depend on kennel club or varieties.
  const EntryTextSettings s;
  struct Case {
    EntryVariant variant;
    int days;
    QString armband, sample, name;
    int gap;
  };
  // The obedience armband and column sample carry a blank line before the number on a one-day show
  // but not on three days. The brief armband is wrapped in parentheses and its name keeps two
  // trailing spaces. The obedience gap divisor is 16 against 8 for the other variants.
  const Case cases[] = {
      {EntryVariant::kFull, 1, "12   ", "xxxxxx", "Foxhollow Copper Penny.", 8},
      {EntryVariant::kBrief, 2, "(12)", "xxxxxx", "Foxhollow Copper Penny.  ", 8},
      {EntryVariant::kObed, 1, "______  12", "______  xxxxxx", "Foxhollow Copper Penny.", 16},
      {EntryVariant::kObed, 3, "12", " xxxxxx", "Foxhollow Copper Penny.", 16},
  };
  for (const Case& c : cases) {
    // The last argument false keeps the dog's name as stored; the check after the loop passes true
    // and gets it in capitals.
    const EntryLayoutText t = MakeEntryLayout(c.variant, e, s, c.days, false);
    EXPECT_EQ(t.armband, c.armband);
    EXPECT_EQ(t.column_sample, c.sample);
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.gap_divisor, c.gap);
  }
  EXPECT_EQ(MakeEntryLayout(EntryVariant::kFull, e, s, 1, true).name,
            QStringLiteral("FOXHOLLOW COPPER PENNY."));
}

TEST(CatalogMoneyText, MoneyLinesByCount) {
  // Prize amounts for first to fourth place, in order.
  const std::array<double, 4> prizes{8, 6, 4, 2};
  // A count of zero gives an empty string rather than a line without prizes.
  EXPECT_EQ(MoneyLineText(0, prizes, 1, "Sat "), QString());
  EXPECT_EQ(MoneyLineText(1, prizes, 1, "Sat "), QStringLiteral("First,  $  8.00"));
  EXPECT_EQ(MoneyLineText(2, prizes, 1, "Sat "),
            QStringLiteral("First,  $  8.00    Second,  $  6.00"));
  EXPECT_EQ(MoneyLineText(3, prizes, 1, "Sat "),
            QStringLiteral("First,  $  8.00    Second,  $  6.00    Third,  $  4.00"));
  const QString four =
      QStringLiteral("First,  $  8.00    Second,  $  6.00    Third,  $  4.00    Fourth,  $  2.00");
  EXPECT_EQ(MoneyLineText(4, prizes, 1, "Sat "), four);
  // Nine placements still give only the four prize parts, the same line as four.
  EXPECT_EQ(MoneyLineText(9, prizes, 1, "Sat "), four);
  // Several days: the label as stored (4 characters) leads.
  EXPECT_EQ(MoneyLineText(1, prizes, 2, "Sun "), QStringLiteral("Sun :   First,  $  8.00"));
}

TEST(CatalogMoneyText, AmountsInSixCharacters) {
  EXPECT_EQ(FormatAmount(5), QStringLiteral("  5.00"));
  // 12.345 rounds to two decimals and is right-aligned in six characters: " 12.35".
  EXPECT_EQ(FormatAmount(12.345), QStringLiteral(" 12.35"));
  EXPECT_EQ(FormatAmount(0), QStringLiteral("  0.00"));
  // A value wider than six characters is printed whole, so 1234.5 takes seven.
  EXPECT_EQ(FormatAmount(1234.5), QStringLiteral("1234.50"));
}

TEST(CatalogScoreText, ScoreLinesByCount) {
  // Index 0 holds the place names with their blanks, and index 1 the score blanks under them.
  EXPECT_EQ(ScoreLines(1)[0], QStringLiteral("   First ________"));
  EXPECT_EQ(ScoreLines(1)[1], QStringLiteral("  Score ________"));
  EXPECT_EQ(ScoreLines(2)[0], QStringLiteral("   First ________  Second ________"));
  EXPECT_EQ(ScoreLines(3)[1], QStringLiteral("  Score ________    Score ________  Score ________"));
  EXPECT_EQ(ScoreLines(4)[0],
            QStringLiteral("   First ________  Second ________  Third ________  Fourth ________"));
  // Counts above four give the same lines as four.
  EXPECT_EQ(ScoreLines(7), ScoreLines(4));
}

TEST(CatalogScoreText, PointScaleLines) {
  PointSchedule p;
  p.division = QStringLiteral("4");
  // Five thresholds per sex, one for each point from 1 to 5. The scale line writes each as "N = k
  // Pt", with "Pts" from 2 on.
  p.dogs = {2, 5, 9, 12, 20};
  p.bitches = {3, 7, 11, 16, 25};
  const auto dogs = PointScaleLines(p, true);
  EXPECT_EQ(dogs[0], QStringLiteral("Division 4 Point Scale For Dogs:"));
  EXPECT_EQ(dogs[1], QStringLiteral("       2 = 1 Pt    5 = 2 Pts    9 = 3 Pts    12 = 4 Pts    "
                                    "20 = 5 Pts"));
  EXPECT_EQ(PointScaleLines(p, false)[0], QStringLiteral("Division 4 Point Scale For Bitches:"));
  // Only the start of the bitches' scale line is checked.
  EXPECT_TRUE(PointScaleLines(p, false)[1].startsWith(QStringLiteral("       3 = 1 Pt    7 = 2")));
}

// BreakEntryText takes the text, the room on the first line and the room on every later line. For
// example, "aa bb cc dd ee" with 3 and 6 gives "aa ", then "bb cc ", then "dd ee".
TEST(CatalogLineBreaks, BreaksAtTheLastBreakCharacter) {
  // Shorter than the limit: one piece.
  EXPECT_EQ(BreakEntryText(QStringLiteral("abc def"), 8, 20), QStringList{"abc def"});
  // Exactly as long as the limit: still broken, at the last break character.
  EXPECT_EQ(BreakEntryText(QStringLiteral("abc defg"), 8, 20), (QStringList{"abc ", "defg"}));
  // One following break character is skipped; the others start the next line.
  EXPECT_EQ(BreakEntryText(QStringLiteral("Owner.   Agent here"), 7, 30),
            (QStringList{"Owner. ", " Agent here"}));
  // Later lines take the second limit.
  EXPECT_EQ(BreakEntryText(QStringLiteral("aa bb cc dd ee"), 3, 6),
            (QStringList{"aa ", "bb cc ", "dd ee"}));
  // No room on the first line: the text starts on the next one.
  EXPECT_EQ(BreakEntryText(QStringLiteral("aa bb"), 0, 10), (QStringList{"", "aa bb"}));
  // No break character within the limit: cut at the limit.
  EXPECT_EQ(BreakEntryText(QStringLiteral("abcdefgh"), 3, 3), (QStringList{"abc", "def", "gh"}));
}

}  // namespace
}  // namespace bw
