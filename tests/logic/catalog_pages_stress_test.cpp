// The printed catalog under stress: the longest field texts in every section kind, full page and
// booklet (both halves), spacing options at their least and most, names in capitals, one and two
// show days. Each PDF is read back with pdftotext -bbox: every entry's whole text must be there,
// nothing may stand outside its column or below the last usable line, and no page may end with a
// heading, judge line, money line or day label.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

#include "catalog_fixture.h"
#include "output/catalog_pages.h"
#include "output/catalog_walk.h"

namespace bw {
namespace {

using test::TestClub;
using test::TestEntry;

// Field texts at (or near) their field widths, with wide capitals where a field may hold them.
TestEntry LongEntry(const QString& arm, const QString& srtkey, const QString& group,
                    const QString& section, int n) {
  TestEntry e;
  e.arm = arm;
  e.srtkey = srtkey;
  e.cat_group = group;
  e.section = section;
  e.breed = QStringLiteral("Petit Basset Griffon Vendeen");
  e.dog = QStringLiteral("GCHG WOODMOOR MAXIMILIAN WHIRLWIND OF WINDWARD MEADOWS %1").arg(n);
  e.reg = QStringLiteral("HP12345678");
  e.kennelclub = QStringLiteral("CKC");
  e.first = QStringLiteral("Margaretha-Wilhelmina");
  e.last = QStringLiteral("Vandermeulen-Worth");
  e.owner2 = QStringLiteral("Bartholomew and Gwendolyn Montgomery-Whitfield");
  e.agent = QStringLiteral("Maximilian Woodward Professional Handling Services");
  e.breeder = QStringLiteral("Wilhelmina Vandermeulen and Bartholomew Montgomery Worth");
  e.sire = QStringLiteral("CH WOODMOOR WINDWARD MAXIMUS OF MEADOWBROOK HOLLOW WWW");
  e.dam = QStringLiteral("GCH MEADOWBROOK MIDNIGHT WHISPERING WILLOW WOODS MMM");
  e.sex = srtkey.startsWith(u'7') ? QStringLiteral("Bitch") : QStringLiteral("Dog");
  if (section == QLatin1String("Junior")) {
    e.jrnum = QStringLiteral("JR98765432");
    e.jfirst = QStringLiteral("Maximiliana Wilhelmina");
    e.jlast = QStringLiteral("Montgomery-Whitfield");
    e.jaddress = QStringLiteral("12345 Windward Meadows Way");
    e.jcity = QStringLiteral("Westminster Woods");
    e.jstate = QStringLiteral("Washington");
    e.jzip = QStringLiteral("98765-4321");
  }
  return e;
}

// Everything the walk hands to the pages, kept for the checks.
class Recorder : public CatalogOutput {
 public:
  QStringList headings;  // texts that must never end a page
  std::vector<EntryLayoutText> entries;

  void BeforeGroup(bool) override {}
  void GroupHeadings(const GroupHeadingTexts& h) override {
    if (!h.variety_heading.isEmpty()) headings << h.variety_heading;
    headings << h.group_heading;
    headings << h.judge_lines;
  }
  void ObedGroupHeading(const QString& heading) override { headings << heading; }
  void ClassHeading(const QString& text) override { headings << text; }
  void MoneyLine(const QString& text) override {
    if (!text.isEmpty()) headings << text;
  }
  void ObedClassHeading(const QString& text) override { headings << text; }
  void ObedJudgeLines(const QStringList& lines) override { headings << lines; }
  void Entry(const EntryLayoutText& entry) override { entries.push_back(entry); }
  void ScoreBlock(const ScoreBlockTexts& block) override {
    if (!block.day_line.isEmpty()) headings << block.day_line;
  }
  void FooterBlock(const FooterBlockTexts& block) override {
    for (qsizetype i = 0; i < block.lines.size(); ++i)
      if (i < block.day_labels.size() && block.day_labels[i]) headings << block.lines[i];
  }
  void SweepsSpacing() override {}
  void SweepsDayLabel(const QString& label) override { headings << label; }
  void SweepsFooterLine(const QString&) override {}
  void Finish() override {}
};

// One word of pdftotext -bbox, in points.
struct Word {
  double x_min, y_min, x_max, y_max;
  QString text;
};

struct StressCase {
  const char* name;
  const char* section;
  bool booklet;
  bool start_right;
  int spacing;  // every spacing option
  bool caps;
  int days;
  bool no_page_numbers = false;
  bool club_lines = false;  // club name and show date on each page
  int class_lines = -1;     // when set, these replace `spacing` for each option
  int entry_lines = -1;
  int footer_lines = -1;
};

class CatalogStressTest : public test::CatalogShowTest,
                          public ::testing::WithParamInterface<StressCase> {
 protected:
  void MakeStressShow(const StressCase& c) {
    TestClub club;
    club.number_of_varieties = 1;
    club.sweeps = test::TenDollarSweeps();
    club.all_breed_obed = true;
    WriteClub(club);
    const QString section = QLatin1String(c.section);
    struct Class {
      const char* key;
      const char* group;
      int count;
    };
    std::vector<Class> classes;
    if (section == QLatin1String("Breed"))
      classes = {{"101", "B1D", 1}, {"151", "B1D", 9}, {"401", "B4B", 1}, {"402", "B4B", 2}};
    else if (section == QLatin1String("Sweepstakes"))
      classes = {{"601", "S1D", 1}, {"602", "S1D", 8}, {"611", "S1D", 1}, {"701", "S2B", 3}};
    else if (section == QLatin1String("Obedience"))
      classes = {{"O01", "OBR", 1}, {"O02", "OBR", 7}, {"O11", "OBR", 1}, {"O12", "OBR", 2}};
    else
      classes = {{"J01", "JRS", 1}, {"J02", "JRS", 6}, {"J11", "JRS", 1}};
    std::vector<TestEntry> entries;
    int arm = 10001;
    QStringList groups;
    for (const Class& k : classes) {
      for (int i = 0; i < k.count; ++i) {
        TestEntry e = LongEntry(QString::number(arm), k.key, k.group, section, arm - 10000);
        // Two-day shows: entered on both days, or on day 2 alone.
        if (c.days > 1) e.days = {i % 3 != 1, true, false, false};
        entries.push_back(e);
        ++arm;
      }
      if (!groups.contains(k.group)) groups << k.group;
    }
    MakeShow(entries, c.days);
    for (const QString& g : groups) {
      SetHeader(g, QStringLiteral("WONDERFUL WORLDWIDE WOODMOOR WEEKEND MAXIMUM WHIPPET AND "
                                  "WOLFHOUND COMPETITION"));
      SetFooters(g, {QStringLiteral("Best Dog in Sweepstakes Magnificent Memorial Trophy "
                                    "Winner ($%1) WWW MMM WWW"),
                     QStringLiteral("Winners Dog ________  Reserve Winners Dog ________  Best "
                                    "of Winners ________"),
                     QStringLiteral("Third Footer Of The Group With Wide Words WWWWWW MMMMMM")});
    }
  }

  CatalogOptions Options(const StressCase& c) const {
    CatalogOptions o;
    o.group_lines = c.spacing;
    o.class_lines = c.class_lines >= 0 ? c.class_lines : c.spacing;
    o.footer_lines = c.footer_lines >= 0 ? c.footer_lines : c.spacing;
    o.entry_lines = c.entry_lines >= 0 ? c.entry_lines : c.spacing;
    o.caps_names = c.caps;
    o.start_right = c.start_right;
    o.no_page_numbers = c.no_page_numbers;
    o.club_name = o.show_date = o.each_page = c.club_lines;
    return o;
  }

  // What the walk gives for this selection, recorded without pages.
  Recorder Record(const CatalogOptions& options) {
    CatalogJob job(dm_, *selection_, options);
    EXPECT_TRUE(job.Check());
    Recorder rec;
    CatalogHooks hooks;
    hooks.profit = [](const QString&) {};
    WalkCatalog(dm_, job.Setup(), CheckedKeys(*selection_), rec, hooks);
    job.RestoreShowTable();
    return rec;
  }

  static std::vector<std::vector<Word>> SheetWords(const QString& pdf) {
    const QString html = RunTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<std::vector<Word>> sheets;
    const QStringList parts = html.split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < parts.size(); ++i) {
      std::vector<Word> words;
      for (auto it = word.globalMatch(parts[i]); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(),
                         m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
      }
      sheets.push_back(words);
    }
    return sheets;
  }

  // The lines of one (half) page as pdftotext -layout reads them.
  QStringList PageLines(int sheet, int side, bool booklet) const {
    const QString n = QString::number(sheet);
    QStringList args = {"-layout", "-f", n, "-l", n};
    if (booklet)
      args << QStringList{"-r",  "72", "-x", side == 0 ? "0" : "396", "-y", "0", "-W",
                          "396", "-H", "612"};
    args << last_pdf_ << "-";
    return Lines(RunTool(QStringLiteral("pdftotext"), args));
  }
};

constexpr double kPt = 72.0 / 600.0;  // points per layout pixel
constexpr double kSlack = 0.6;        // pdftotext rounds its boxes

TEST_P(CatalogStressTest, EveryTextWholeInsideItsColumnAndNoStrandedHeadings) {
  const StressCase& c = GetParam();
  MakeStressShow(c);
  Select(QLatin1String(c.section));
  const CatalogOptions options = Options(c);
  const Recorder rec = Record(options);
  ASSERT_FALSE(rec.entries.empty());
  CatalogHooks hooks;
  hooks.profit = [](const QString&) {};
  PrintPages(options, c.booklet, hooks);
  // To look at the pages: BW_STRESS_PDF_DIR=folder keeps a copy of each case's PDF.
  if (const QString keep = qEnvironmentVariable("BW_STRESS_PDF_DIR"); !keep.isEmpty()) {
    const QString copy = keep + u'/' + QLatin1String(c.name) + QStringLiteral(".pdf");
    QFile::remove(copy);
    QFile::copy(last_pdf_, copy);
  }

  const CatalogGeometry geo = ComputeCatalogGeometry(
      c.booklet ? 6600 : 5100, c.booklet ? 5100 : 6600, 600, 600, c.booklet, c.no_page_numbers);
  const double page_w = geo.width * kPt;
  const double page_h = geo.height * kPt;
  const double last_line_top = geo.LineY(geo.last_line) * kPt;
  const double number_top = geo.PageNumberY() * kPt;
  static const QRegularExpression page_number_word(QStringLiteral("^(Page|\\d+)$"));

  // Positions: inside the column of the (half) page, nothing below the last line but the page
  // number.
  const auto sheets = SheetWords(last_pdf_);
  ASSERT_FALSE(sheets.empty());
  for (size_t s = 0; s < sheets.size(); ++s) {
    for (const Word& w : sheets[s]) {
      const int side = c.booklet && w.x_min >= page_w / 2 ? 1 : 0;
      const std::string where = "sheet " + std::to_string(s + 1) + " word \"" +
                                w.text.toStdString() + "\" at " + std::to_string(w.x_min) + "," +
                                std::to_string(w.y_min);
      EXPECT_GE(w.x_min, geo.LeftMargin(side) * kPt - kSlack) << where;
      EXPECT_LE(w.x_max, geo.RightLimit(side) * kPt + kSlack) << where;
      EXPECT_GE(w.y_min, 0) << where;
      EXPECT_LE(w.y_max, page_h) << where;
      const bool page_number = w.y_min >= number_top - kSlack - 2 &&
                               page_number_word.match(w.text).hasMatch() && !c.no_page_numbers;
      if (!page_number) {
        EXPECT_LE(w.y_min, last_line_top + kSlack + 2) << where;
      }
    }
  }

  // Reading order: the half pages in printing order, page number lines and "(Cont.)" headings
  // taken out so that an entry continued on the next page reads as one text.
  std::vector<QStringList> pages;
  for (int s = 1; s <= static_cast<int>(sheets.size()); ++s)
    for (int side = 0; side < (c.booklet ? 2 : 1); ++side) {
      const QStringList lines = PageLines(s, side, c.booklet);
      if (!lines.isEmpty()) pages.push_back(lines);
    }
  ASSERT_FALSE(pages.empty());
  static const QRegularExpression page_line(QStringLiteral("^Page -?\\d+$"));
  QStringList body;
  for (const QStringList& page : pages)
    for (const QString& line : page)
      if (!page_line.match(line).hasMatch() && !line.contains(QStringLiteral("(Cont.)")))
        body << line;
  const QString text = body.join(u' ').simplified();
  // Lines broken after a hyphen read back with a blank that was never printed: the whole texts
  // are compared without their blanks.
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QString packed = QString(text).remove(blanks);

  // Every entry whole.
  for (const EntryLayoutText& e : rec.entries) {
    EXPECT_TRUE(text.contains(e.armband.simplified())) << e.armband.toStdString();
    const QString whole = (e.name + e.text).simplified();
    EXPECT_TRUE(packed.contains(QString(whole).remove(blanks)))
        << "missing or broken: " << whole.toStdString();
  }

  // No (half) page ends with a heading, judge line, money line or day label: its last line
  // (above the page number) is not part of any of them.
  static const QRegularExpression day_label(QStringLiteral("^(Sat|Sun):?$"));
  for (size_t p = 0; p < pages.size(); ++p) {
    QStringList lines = pages[p];
    while (!lines.isEmpty() && page_line.match(lines.last()).hasMatch()) lines.removeLast();
    ASSERT_FALSE(lines.isEmpty()) << "page " << p + 1 << " holds only its number";
    const QString last = lines.last();
    EXPECT_FALSE(day_label.match(last).hasMatch())
        << "page " << p + 1 << " ends with " << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("(Cont.)")))
        << "page " << p + 1 << " ends with " << last.toStdString();
    for (const QString& heading : rec.headings)
      EXPECT_FALSE(heading.simplified().contains(last))
          << "page " << p + 1 << " ends with \"" << last.toStdString() << "\" of heading \""
          << heading.toStdString() << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stress, CatalogStressTest,
    ::testing::Values(
        // name, section, booklet, start right, spacing, caps, days
        StressCase{"BreedFullMin", "Breed", false, false, 0, false, 1},
        StressCase{"BreedFullMaxCaps", "Breed", false, false, 20, true, 1},
        StressCase{"BreedBookletMinCaps", "Breed", true, false, 0, true, 2},
        StressCase{"BreedBookletRightMax", "Breed", true, true, 20, false, 1},
        StressCase{"BreedBookletNoNumbersClubLines", "Breed", true, false, 1, true, 1, true, true},
        StressCase{"SweepsFullMinTwoDays", "Sweepstakes", false, false, 0, true, 2},
        StressCase{"SweepsFullMax", "Sweepstakes", false, false, 20, false, 1},
        StressCase{"SweepsBookletMin", "Sweepstakes", true, false, 0, false, 1},
        StressCase{"SweepsBookletRightMaxTwoDays", "Sweepstakes", true, true, 20, true, 2},
        StressCase{"SweepsBookletDayLabel", "Sweepstakes", true, false, 1, false, 2, false, false,
                   1, 1, 5},
        StressCase{"ObedFullMinCaps", "Obedience", false, false, 0, true, 1},
        StressCase{"ObedFullMaxTwoDays", "Obedience", false, false, 20, false, 2},
        StressCase{"ObedBookletMin", "Obedience", true, false, 0, false, 2},
        StressCase{"ObedBookletRightMaxCaps", "Obedience", true, true, 20, true, 1},
        StressCase{"JuniorFullMaxCaps", "Junior", false, false, 20, true, 1},
        StressCase{"JuniorBookletMin", "Junior", true, false, 0, false, 1},
        StressCase{"JuniorBookletEntryLines", "Junior", true, false, 0, true, 1, false, false, 0, 2,
                   1},
        StressCase{"JuniorBookletRightEntryLinesMax", "Junior", true, true, 1, false, 2, false,
                   true, 0, 20, 1}),
    [](const ::testing::TestParamInfo<StressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace bw
