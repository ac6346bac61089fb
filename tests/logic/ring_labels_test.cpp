// Sweepstakes money envelopes and obedience score sheet labels without their windows: which
// sections and groups are offered for a day, which envelopes and labels a run makes with which
// amounts, and where they land on the PDF (read back with pdftotext -bbox).
#include <QPdfWriter>

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "label_pdf.h"
#include "labels/ring_labels.h"
#include "output/catalog_text.h"

namespace bw::test {
namespace {

TEST(FooterPrizes, TextBeforeTheFirstPlaceholder) {
  struct Case {
    const char* footer;
    const char* text;
    int special;
  };
  const Case cases[] = {
      {"Best in Sweepstakes ($%1)", "Best in Sweepstakes ", 1},
      {"Best in Sweepstakes ($%1)     Best of Opposite ($%2)", "Best in Sweepstakes ", 1},
      // The placeholder nearest the start counts, whatever its number.
      {"Best Puppy ($%3)   Best Junior ($%1)", "Best Puppy ", 3},
      {"Best Veteran ($%4)", "Best Veteran ", 4},
      {"%2 at the start", "", 2},
      {"Best Dog in Sweepstakes ________", "", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const FooterPrize prize = FooterPrizeOf(QString::fromLatin1(c.footer));
    EXPECT_EQ(prize.text, QString::fromLatin1(c.text)) << c.footer;
    EXPECT_EQ(prize.special, c.special) << c.footer;
  }
}

class RingLabelsTest : public CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    TestClub club;
    club.sweeps = TenDollarSweeps();
    WriteClub(club);
  }

  // A selection of `section` for `day` under `rule`, with `keys` checked (all when empty).
  CatalogSelection& SelectDay(SectionTabRule rule, int day, const QString& section,
                              const QStringList& keys = {}) {
    selection_.emplace(dm_);
    selection_->SetTabRule(rule);
    selection_->SetDay(day);
    selection_->Load();
    const qsizetype tab = selection_->SectionTabs().indexOf(section);
    EXPECT_GE(tab, 0) << section.toStdString();
    if (tab > 0) selection_->ChooseSection(static_cast<int>(tab));
    if (keys.isEmpty())
      selection_->ToggleAll();
    else
      EXPECT_TRUE(selection_->CheckKeys(keys).isEmpty());
    return *selection_;
  }

  QStringList PlainMessages() const {
    QStringList out;
    for (const auto& a : prompt_.asked())
      if (a.kind == ScriptedPrompt::Asked::Kind::kPlainMessage) out << a.lines.join(u'|');
    return out;
  }

  static QStringList Keys(const CatalogSelection& s) {
    QStringList keys;
    for (const CatalogItem& item : s.Items()) keys << item.key.trimmed();
    return keys;
  }

  struct Envelope {
    QString classname, placing, amount, variety;
    bool operator==(const Envelope&) const = default;
  };
  friend void PrintTo(const Envelope& e, std::ostream* os) {
    *os << "{" << e.classname.toStdString() << " | " << e.placing.toStdString() << " | "
        << e.amount.toStdString() << " | " << e.variety.toStdString() << "}";
  }

  static std::vector<Envelope> Envelopes(SweepsEnvelopeJob& job) {
    std::vector<Envelope> out;
    TTzDbf& t = job.Table();
    for (t.GoTop(); !t.IsEof(); t.Next())
      out.push_back({QString::fromStdString(t.GetFieldTrim("classname")),
                     QString::fromStdString(t.GetFieldTrim("placing")), FormatAmount(job.Amount()),
                     QString::fromStdString(t.GetFieldTrim("variety"))});
    return out;
  }

  // Prints `printer` (its data source on the first record) to a PDF and returns the words.
  std::vector<PdfWord> PrintPdf(TTzPrintLabel& printer, LabelJobResult* result,
                                std::vector<PdfPage>* pages) {
    const QString pdf = Path(QStringLiteral("ring.pdf"));
    QFile::remove(pdf);
    {
      QPdfWriter writer(pdf);
      writer.setResolution(1200);
      *result = printer.Print(writer, 1, 1, false, 1);
    }
    last_pdf_ = pdf;
    return ReadPdfWords(pdf, pages);
  }

  // Every word lies inside one label of 5160=Address (3 x 10, 66.7 x 25.4 mm, pitch 69.8 mm).
  static void ExpectInsideLabels(const std::vector<PdfWord>& words) {
    for (const PdfWord& w : words) {
      const double col = (w.x - TenthsToPoints(48)) / TenthsToPoints(698);
      const double row = (w.y - TenthsToPoints(127)) / TenthsToPoints(254);
      ASSERT_GE(col, 0) << w.text.toStdString();
      ASSERT_GE(row, 0) << w.text.toStdString();
      const double left = TenthsToPoints(48 + 698 * static_cast<int>(col));
      const double top = TenthsToPoints(127 + 254 * static_cast<int>(row));
      EXPECT_LE(w.x2, left + TenthsToPoints(667) + 0.5) << w.text.toStdString();
      EXPECT_LE(w.y2, top + TenthsToPoints(254) + 0.5) << w.text.toStdString();
    }
  }
};

std::vector<TestEntry> SweepsShow() {
  auto entries = ClassEntries("601", "S1D", 2, 201, "Pup", "Sweepstakes") +
                 ClassEntries("602", "S1D", 1, 210, "Older", "Sweepstakes") +
                 ClassEntries("701", "S2B", 5, 301, "Girl", "Sweepstakes") +
                 ClassEntries("151", "B1D", 1, 101, "Open", "Breed");
  entries[2].days = {false, true, false, false};  // 602 on Sunday only
  return entries;
}

TEST_F(RingLabelsTest, TabsFollowTheSectionFormatAndListsTheDay) {
  auto entries = SweepsShow() + ClassEntries("O01", "OBR", 1, 401, "Heel", "Obedience");
  entries.back().days = {false, true, false, false};
  // A deleted entry still lists its group for its day.
  entries = entries + ClassEntries("711", "S2B", 1, 320, "Gone", "Sweepstakes");
  entries.back().days = {false, true, false, false};
  entries.back().deleted = true;
  MakeShow(entries, 2);
  TestClub club;
  club.sweeps = TenDollarSweeps();
  // "Veteran Sweeps" is a sweepstakes section without entries: it still gets a tab.
  club.sections = {"Breed", "Sweepstakes", "Veteran Sweeps", "Obedience"};
  WriteClub(club);

  struct Case {
    SectionTabRule rule;
    int day;
    QStringList tabs;
    QStringList first_tab_keys;
  };
  // The test club runs three varieties; the sweepstakes sections are not combined, so their
  // keys carry the variety digit (2, Smooth); Obedience is combined.
  const Case cases[] = {
      {SectionTabRule::kBrief, 1, {"Sweepstakes", "Veteran Sweeps"}, {"2S1D", "2S2B"}},
      {SectionTabRule::kBrief, 2, {"Sweepstakes", "Veteran Sweeps"}, {"2S1D", "2S2B"}},
      {SectionTabRule::kWithScore, 1, {"Obedience"}, {}},
      {SectionTabRule::kWithScore, 2, {"Obedience"}, {"OBR"}},
      {SectionTabRule::kWithEntries, 0, {"Breed", "Sweepstakes", "Obedience"}, {"2B1D"}},
  };
  for (const Case& c : cases) {
    CatalogSelection s(dm_);
    s.SetTabRule(c.rule);
    s.SetDay(c.day);
    s.Load();
    EXPECT_EQ(s.SectionTabs(), c.tabs) << "day " << c.day;
    EXPECT_EQ(Keys(s), c.first_tab_keys) << "day " << c.day;
    s.Release();
  }
  // The format is looked up by name whatever its case; only the flag asked for counts.
  struct Format {
    const char* section;
    SectionKind kind;
    bool has;
  };
  const Format formats[] = {
      {"sweepstakes", SectionKind::kSweeps, true}, {" OBEDIENCE ", SectionKind::kObed, true},
      {"Breed", SectionKind::kSweeps, false},      {"Breed", SectionKind::kBreed, true},
      {"Rally", SectionKind::kSweeps, false},      {"No Such Section", SectionKind::kBreed, false}};
  for (const Format& f : formats)
    EXPECT_EQ(SectionHasFormat(dm_, QString::fromLatin1(f.section), f.kind), f.has) << f.section;

  // Changing the day refills the chosen section's list.
  CatalogSelection s(dm_);
  s.SetTabRule(SectionTabRule::kWithScore);
  s.SetDay(2);
  s.Load();
  EXPECT_EQ(Keys(s), QStringList{"OBR"});
  s.SetDay(1);
  EXPECT_TRUE(s.Items().empty());
  EXPECT_TRUE(PlainMessages().last().startsWith(
      QStringLiteral("There is a problem with your Catgroups Database")));
  s.Release();
}

TEST_F(RingLabelsTest, EnvelopesPerPlacementAndSpecialWithTheDaysAmounts) {
  MakeShow(SweepsShow(), 2);
  SetFooters(QStringLiteral("S1D"), {"Best Dog in Sweepstakes ($%1)"});
  SetFooters(QStringLiteral("S2B"), {"Best in Sweepstakes ($%1)     Best of Opposite ($%2)",
                                     "Best Bitch in Sweepstakes ________"});
  CatalogSelection& s = SelectDay(SectionTabRule::kBrief, 1, QStringLiteral("Sweepstakes"));
  ASSERT_EQ(Keys(s), (QStringList{"2S1D", "2S2B"}));

  std::vector<QString> day_lines;
  SweepsEnvelopeJob job(dm_);
  const ShowDayTab day = ShowDayTabs(dm_).at(0);
  EXPECT_EQ(day.caption, QStringLiteral("Sat  06/07/2025"));
  const RingLabelFill fill =
      job.Fill(s, day, [&](std::array<double, 4>& amounts, const QString& day_line) {
        day_lines.push_back(day_line);
        if (day_lines.size() == 2) amounts[0] = 12.25;  // the user changes the S2B special
      });
  EXPECT_EQ(fill.outcome, RingLabelOutcome::kFilled);
  EXPECT_EQ(day_lines, (std::vector<QString>{"Calc For 06/07/2025;", "Calc For 06/07/2025;"}));
  // Fee 10, class pool 50 %, places 40/30/20/10 %; specials 25 % of the group's fees, 60 % to %1.
  // Class 602 is entered on Sunday only: no envelope on Saturday.
  const QString pup = QStringLiteral("Sweepstakes.  Puppy, 6 to 9 Months Dogs.");
  const QString girl = QStringLiteral("Sweepstakes.  Puppy, 6 to 9 Months Bitches.");
  const QString smooth = QStringLiteral("Smooth");
  // The groups come in code order: dogs (S1D) before bitches (S2B).
  const std::vector<Envelope> expected = {
      {pup, "First Place", "  5.50", smooth},
      {pup, "Second Place", "  4.50", smooth},
      {"Best Dog in Sweepstakes", "", "  3.00", smooth},
      {girl, "First Place", " 10.00", smooth},
      {girl, "Second Place", "  7.50", smooth},
      {girl, "Third Place", "  5.00", smooth},
      {girl, "Fourth Place", "  2.50", smooth},
      {"Best in Sweepstakes", "", " 12.25", smooth},
  };
  EXPECT_EQ(Envelopes(job), expected);
  EXPECT_EQ(fill.count, 8);
  // The walk leaves the show unfiltered.
  EXPECT_EQ(dm_.TzDbf1().Filter(), std::string());
}

TEST_F(RingLabelsTest, EnvelopeMessagesAndStops) {
  auto entries = SweepsShow() + ClassEntries("711", "S2B", 1, 320, "Gone", "Sweepstakes");
  entries.back().days = {false, true, false, false};
  entries.back().deleted = true;  // S2B is listed for Sunday, but has no live entry then
  MakeShow(entries, 2);
  SetFooters(QStringLiteral("S1D"), {});
  SetFooters(QStringLiteral("S2B"), {"Best in Sweepstakes ($%1)"});
  const std::vector<ShowDayTab> days = ShowDayTabs(dm_);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[1].caption, QStringLiteral("Sun  06/08/2025"));

  SweepsEnvelopeJob job(dm_);
  {  // Nothing checked.
    CatalogSelection& s = SelectDay(SectionTabRule::kBrief, 2, QStringLiteral("Sweepstakes"),
                                    {QStringLiteral("2S1D")});
    s.ClearChecks();
    prompt_.AnswerMessage(u'O');
    EXPECT_EQ(job.Fill(s, days[1], {}).outcome, RingLabelOutcome::kNothingChecked);
    EXPECT_EQ(Messages().value(0), QStringLiteral("No Classes have been selected"));
  }
  {  // A group with footers but no entry on the day: said, and no envelope for its special.
    CatalogSelection& s = SelectDay(SectionTabRule::kBrief, 2, QStringLiteral("Sweepstakes"));
    EXPECT_EQ(Keys(s), (QStringList{"2S1D", "2S2B"}));
    prompt_.AnswerMessage(u'O');
    const RingLabelFill fill = job.Fill(s, days[1], {});
    EXPECT_EQ(Messages().value(1), QStringLiteral("No Sweeps Entries for this day!"));
    EXPECT_EQ(fill.count, 1);  // 602's single entry takes the whole pool
    EXPECT_EQ(Envelopes(job), (std::vector<Envelope>{{"Sweepstakes.  Puppy, 9 to 12 Months Dogs.",
                                                      "First Place", "  5.00", "Smooth"}}));
  }
  {  // No entry fee: nothing is filled.
    TestClub club;
    WriteClub(club);
    CatalogSelection& s = SelectDay(SectionTabRule::kBrief, 1, QStringLiteral("Sweepstakes"));
    EXPECT_EQ(job.Fill(s, days[0], {}).outcome, RingLabelOutcome::kNoEntryFee);
    EXPECT_TRUE(PlainMessages().value(0).startsWith(QStringLiteral("No Sweeps Percentages")));
  }
}

TEST_F(RingLabelsTest, EnvelopeAmountsAboveTheTableFieldStillPrint) {
  MakeShow(ClassEntries("601", "S1D", 1, 201, "Pup", "Sweepstakes"));
  SetFooters(QStringLiteral("S1D"), {});
  TestClub club;
  club.sweeps = TenDollarSweeps();
  club.sweeps.entry_fee = 1500;   // one entry takes the whole pool: 750.00 ...
  club.sweeps.class_percent = 1;  // ... or here 1500.00, wider than the table's N 6.2
  WriteClub(club);
  CatalogSelection& s = SelectDay(SectionTabRule::kBrief, 1, QStringLiteral("Sweepstakes"));
  SweepsEnvelopeJob job(dm_);
  ASSERT_EQ(job.Fill(s, ShowDayTabs(dm_).at(0), {}).count, 1);
  TTzPrintLabel printer;
  DesignSweepsEnvelopes(printer);
  job.Prepare(printer);
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  LabelJobResult r;
  std::vector<PdfPage> pages;
  QStringList words;
  for (const PdfWord& w : PrintPdf(printer, &r, &pages)) words << w.text;
  EXPECT_TRUE(words.contains(QStringLiteral("$1500.00"))) << words.join(u' ').toStdString();
}

TEST_F(RingLabelsTest, EnvelopeSheetPlacesEveryItemOfTheDesign) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  MakeShow(SweepsShow(), 2);
  SetFooters(QStringLiteral("S1D"), {"Best Dog in Sweepstakes ($%1)"});
  SetFooters(QStringLiteral("S2B"), {});
  CatalogSelection& s = SelectDay(SectionTabRule::kBrief, 1, QStringLiteral("Sweepstakes"));
  SweepsEnvelopeJob job(dm_);
  const ShowDayTab day = ShowDayTabs(dm_).at(0);
  ASSERT_EQ(job.Fill(s, day, {}).count, 7);
  TTzPrintLabel printer;
  DesignSweepsEnvelopes(printer);
  SetRingLabelHeader(printer, QStringLiteral("Test Valley Dachshund Club"), day.date_text);
  job.Prepare(printer);
  LabelJobResult r;
  std::vector<PdfPage> pages;
  const std::vector<PdfWord> words = PrintPdf(printer, &r, &pages);
  EXPECT_EQ(r.labels, 7);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].width, 612, 0.5);
  EXPECT_NEAR(pages[0].height, 792, 0.5);
  ExpectInsideLabels(words);

  // Label 5 (row 2, column 2) is the second place of the bitches' class (after the dogs' two
  // places and special): each item at its design position (screen units of 96 to the inch) from
  // that label's corner.
  const double left = 48 + 698, top = 127 + 254;
  // The word with `text` inside that label.
  auto at = [&](const QString& text) -> const PdfWord* {
    for (const PdfWord& w : words)
      if (w.text == text && w.x >= TenthsToPoints(left) && w.x < TenthsToPoints(left + 667) &&
          w.y >= TenthsToPoints(top) && w.y < TenthsToPoints(top + 254))
        return &w;
    return nullptr;
  };
  struct Item {
    const char* word;
    double x, y;  // screen units on the label
  };
  const Item items[] = {{"Test", 15, 7},          {"06/07/2025", 16, 24}, {"Smooth", 116, 22},
                        {"Sweepstakes.", 19, 48}, {"Second", 19, 69},     {"$", 170, 70}};
  for (const Item& item : items) {
    const PdfWord* w = at(QString::fromLatin1(item.word));
    ASSERT_NE(w, nullptr) << item.word;
    EXPECT_NEAR(w->x, TenthsToPoints(left + item.x * 254 / 96), 1.0) << item.word;
    // pdftotext's box starts at the font's ascent, a little below the element's top.
    EXPECT_NEAR(w->y, TenthsToPoints(top + item.y * 254 / 96), 3.0) << item.word;
  }
  const PdfWord* amount = at(QStringLiteral("7.50"));
  ASSERT_NE(amount, nullptr);
  EXPECT_GT(amount->x, TenthsToPoints(left + 170 * 254 / 96));
}

TEST_F(RingLabelsTest, ScoreSheetLabelsPerEntryOfTheDay) {
  auto entries = ClassEntries("O01", "OBR", 3, 401, "Heel", "Obedience") +
                 ClassEntries("O11", "OBR", 1, 410, "Jump", "Obedience") +
                 ClassEntries("O31", "OBX", 1, 420, "Novice", "Obedience");
  entries[1].deleted = true;                      // 402: no label
  entries[2].days = {false, true, false, false};  // 403: Sunday only
  MakeShow(entries, 2);
  struct Case {
    int day;
    QStringList keys;
    QStringList labels;  // classname | armband
  };
  const Case cases[] = {
      {1, {"OBR"}, {"Novice A|401", "Open A|410"}},
      {2, {"OBR"}, {"Novice A|403"}},
      {1, {"OBR", "OBX"}, {"Novice A|401", "Open A|410", "Beginner Novice A|420"}},
  };
  for (const Case& c : cases) {
    CatalogSelection& s =
        SelectDay(SectionTabRule::kWithScore, c.day, QStringLiteral("Obedience"), c.keys);
    ScoreSheetJob job(dm_);
    const RingLabelFill fill = job.Fill(s, c.day);
    EXPECT_EQ(fill.outcome, RingLabelOutcome::kFilled);
    QStringList labels;
    TTzDbf& t = job.Table();
    for (t.GoTop(); !t.IsEof(); t.Next())
      labels << QString::fromStdString(
          t.GetFieldTrim("classname") + "|" +
          QString::fromStdString(t.GetFieldText("armband")).trimmed().toStdString());
    EXPECT_EQ(labels, c.labels) << "day " << c.day;
    EXPECT_EQ(fill.count, c.labels.size());
    s.Release();
  }
}

TEST_F(RingLabelsTest, ScoreSheetsOneDayShowNeedsNoDayMarkAndVarietyShows) {
  auto entries = ClassEntries("O01", "OBR", 2, 401, "Heel", "Obedience");
  entries[0].days = {false, false, false, false};  // a one-day show: the mark does not matter
  entries[1].variety = QStringLiteral("Wirehaired");
  entries[1].varkey = QStringLiteral("3");
  MakeShow(entries, 1);
  TestClub club;
  club.combined = {"Junior"};  // Obedience in variety mode
  WriteClub(club);
  selection_.emplace(dm_);
  selection_->SetTabRule(SectionTabRule::kWithScore);
  selection_->SetDay(1);
  selection_->Load();
  // The list needs an entry marked for the day; the labels of a one-day show do not.
  ASSERT_EQ(Keys(*selection_), QStringList{"3OBR"});
  selection_->ToggleAll();
  ScoreSheetJob job(dm_);
  ASSERT_EQ(job.Fill(*selection_, 1).count, 2);
  TTzDbf& t = job.Table();
  QStringList varieties;
  for (t.GoTop(); !t.IsEof(); t.Next()) varieties << t.GetFieldTrim("variety").c_str();
  EXPECT_EQ(varieties, (QStringList{"Smooth", "Wirehaired"}));

  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  TTzPrintLabel printer;
  DesignScoreSheetLabels(printer);
  SetRingLabelHeader(printer, QStringLiteral("Test Valley Dachshund Club"),
                     ShowDayTabs(dm_).at(0).date_text);
  job.Prepare(printer);
  LabelJobResult r;
  std::vector<PdfPage> pages;
  const std::vector<PdfWord> words = PrintPdf(printer, &r, &pages);
  EXPECT_EQ(r.labels, 2);
  ExpectInsideLabels(words);
  // The armband of the second label (row 1, column 2) at (147, 63).
  const PdfWord* arm = nullptr;
  for (const PdfWord& w : words)
    if (w.text == QStringLiteral("402")) arm = &w;
  ASSERT_NE(arm, nullptr);
  EXPECT_NEAR(arm->x, TenthsToPoints(48 + 698 + 147 * 254.0 / 96), 1.0);
  EXPECT_NEAR(arm->y, TenthsToPoints(127 + 63 * 254.0 / 96), 3.5);
}

TEST_F(RingLabelsTest, ScoreSheetsWithoutEntriesOnTheDaySaySo) {
  auto entries = ClassEntries("O01", "OBR", 1, 401, "Heel", "Obedience") +
                 ClassEntries("O01", "OBR", 1, 402, "Sit", "Obedience");
  entries[1].days = {false, true, false, false};
  entries[1].deleted = true;  // lists OBR for Sunday, prints nothing
  MakeShow(entries, 2);
  CatalogSelection& s = SelectDay(SectionTabRule::kWithScore, 2, QStringLiteral("Obedience"));
  ScoreSheetJob job(dm_);
  prompt_.AnswerMessage(u'O');
  const RingLabelFill fill = job.Fill(s, 2);
  EXPECT_EQ(fill.outcome, RingLabelOutcome::kEmpty);
  EXPECT_EQ(Messages(), QStringList{"No Entries for this CatGroup this day!"});
}

}  // namespace
}  // namespace bw::test
