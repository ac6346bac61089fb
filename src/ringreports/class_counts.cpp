/*
 * Builds the class-count report for one show day as a rich-text document. BuildClassCounts walks
 * the show table in a sex-sorted index order. It breaks on section (and on variety key) and,
 * within a section, on class, division and sex code. It writes each finished class with
 * ClassCountLine and each finished section with its total. Lines puts the headings and the tabbed
 * body paragraphs into the document. The show table's tag, record and hide-deleted setting are
 * saved before the walk and put back after it.
 */
#include "ringreports/class_counts.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "data/club_defaults_data.h"
#include "data/data_module.h"
#include "data/settings.h"
#include "output/catalog_options.h"
#include "output/rtf_writer.h"
#include "storage/table.h"

namespace bw {

namespace {

// An Arial character format of the given size, bold or normal; each heading and body line is
// written with one of these.
QTextCharFormat CharFormat(int points, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// Appends paragraphs to a document, the first one in place of its empty first block.
class Lines {
 public:
  // The body tab stops are given in points and scaled to document units, so the tab-separated
  // columns of ClassCountLine land at the same places whatever unit the document uses.
  explicit Lines(QTextDocument& doc) : cursor_(&doc) {
    const double unit = DocumentUnitsPerPoint();
    QList<QTextOption::Tab> tabs;
    for (int stop : {175, 200, 225, 325, 400, 450})
      tabs << QTextOption::Tab(stop * unit, QTextOption::LeftTab);
    body_block_.setTabPositions(tabs);
  }
  void Heading(const QString& text, int points) { Add(text, CharFormat(points, true), {}); }
  void Body(const QString& text) { Add(text, CharFormat(10, false), body_block_); }

 private:
  void Add(const QString& text, const QTextCharFormat& format, const QTextBlockFormat& block) {
    // A cleared document still holds one empty block. The first paragraph takes that block over
    // instead of inserting a new one, so the report has no leading blank paragraph.
    if (first_) {
      cursor_.setBlockFormat(block);
      cursor_.setBlockCharFormat(format);
      first_ = false;
    } else {
      cursor_.insertBlock(block, format);
    }
    cursor_.insertText(text, format);
  }
  QTextCursor cursor_;
  QTextBlockFormat body_block_;
  bool first_ = true;
};

// A field's text as stored, without trimming, so the breaks below compare the stored, padded
// values.
QString Raw(const TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldText(field));
}

}  // namespace

QStringList ClassCountDayTabs(Tdmod& dm) {
  const CatalogShowInfo info = ReadCatalogShowInfo(dm);
  QStringList tabs;
  for (int d = 1; d <= info.num_days; ++d)
    tabs << QStringLiteral("Day %1 - ").arg(d) + info.DayLabel(d);
  return tabs;
}

bool BreedHasVarieties(Tdmod& dm) {
  const QString breed = ReadDefaultBreed(SettingsFile(), dm.CurrentShow().club_number);
  // An unknown default breed counts as having no varieties, so the report uses SRTKEYSEX order and
  // skips the variety fields.
  if (breed == kUnknownSetting) return false;
  return LookupBreed(dm.Breeds(), breed).num_var > 0;
}

// Example: ("Open  ", "Dogs", "M", 7) gives "Open Dogs" plus 21 padding blanks, a tab, "M", a tab
// and "  7". A division longer than 25 characters is kept whole, not cut.
QString ClassCountLine(const QString& cls, const QString& div, const QString& sex_code, int count) {
  return Tdmod::TrimRight(cls) + u' ' + div.leftJustified(25, u' ') + u'\t' + sex_code + u'\t' +
         Tdmod::RightAligned(count, 3);
}

QString ClassCountSexCode(const QString& section, const QString& sex) {
  const QChar first = section.isEmpty() ? QChar() : section.at(0);
  const QChar second = section.size() > 1 ? section.at(1) : QChar();
  // A section of "AL" or "Al" keeps the sex. A lone "A", an empty section or any other first
  // letter gives a blank, so both sexes fall into one class line.
  const bool by_sex = first == u'B' || first == u'S' || first == u'V' ||
                      (first == u'A' && (second == u'L' || second == u'l'));
  return by_sex ? sex : QStringLiteral(" ");
}

bool BuildClassCounts(Tdmod& dm, int day, QTextDocument& doc) {
  TTzDbf& show = dm.TzDbf1();
  // Only days 1 to 4 have day fields. Any other day, or an inactive or empty show table, returns
  // before the document is cleared.
  if (!show.Active() || show.RecordCount() == 0 || day < 1 || day > 4) return false;
  const CatalogShowInfo info = ReadCatalogShowInfo(dm);
  const bool varieties = BreedHasVarieties(dm);

  doc.clear();
  QFont base(QStringLiteral("Arial"));
  base.setPointSize(10);
  doc.setDefaultFont(base);
  Lines out(doc);
  out.Heading(Tdmod::TrimRight(info.club_name), 12);
  out.Heading(info.show_date_text, 10);
  out.Heading(QStringLiteral("Entries for ") + info.DayLabel(day), 12);
  out.Heading(QStringLiteral(" "), 10);
  out.Heading(QStringLiteral("  Section"), 10);
  out.Heading(QStringLiteral("Class                     \tNumber of Entries"), 10);
  out.Heading(QStringLiteral(" "), 10);

  // Saved before the walk changes them, and put back after it.
  const std::string tag = show.CurrentTag();
  const uint32_t record = show.RecNo();
  const bool hide = show.HideDeletedRecs();
  // Deleted entries are counted apart, so the walk must see them.
  show.SetHideDeletedRecs(false);
  show.SetOrderToTag(varieties ? "VARSRTSEX" : "SRTKEYSEX");
  const std::string day_field = "day" + std::to_string(day);

  bool have_section = false;
  QString prev_section, prev_varkey, prev_class, prev_div, prev_sex;
  int class_count = 0, section_count = 0, total = 0, deleted = 0;
  auto section_total = [&] {
    out.Body(QStringLiteral("   ") + Tdmod::TrimRight(prev_section) +
             QStringLiteral(" Section Entries = ") + Tdmod::RightAligned(section_count, 3));
  };
  for (show.GoTop(); !show.IsEof(); show.Next()) {
    // Entries not entered on this day are passed over before the deleted test, so the deleted
    // count covers only this day's entries.
    if (!show.GetFieldBool(day_field)) continue;
    if (show.Deleted()) {
      ++deleted;
      continue;
    }
    const QString section = Raw(show, "section");
    const QString cls = Raw(show, "class");
    const QString div = Raw(show, "div");
    const QString varkey = varieties ? Raw(show, "varkey") : QString();
    const QString variety = varieties ? Raw(show, "variety") : QString();
    const QString sex = ClassCountSexCode(section, Raw(show, "sex"));
    // A new section, a new variety key when varieties apply, or the first counted entry starts a
    // section block.
    if (section != prev_section || (varieties && varkey != prev_varkey) || !have_section) {
      // Closes the previous block with its last class line, its section total and a blank line.
      if (have_section) {
        if (class_count > 0) out.Body(ClassCountLine(prev_class, prev_div, prev_sex, class_count));
        section_total();
        out.Body(QStringLiteral(" "));
      }
      if (!varieties)
        out.Body(QStringLiteral("    ") + section);
      else if (info.IsCombined(section))
        out.Body(QStringLiteral("    ") + section + QStringLiteral("(Combined Varieties)"));
      else
        out.Body(QStringLiteral("    ") + section + QStringLiteral("  ") + variety);
      have_section = true;
      prev_section = section;
      prev_varkey = varkey;
      section_count = 0;
      // The group is set to the current entry with a count of 0, so the test below counts that
      // entry as the first of its class.
      prev_class = cls;
      prev_div = div;
      prev_sex = sex;
      class_count = 0;
    }
    if (cls == prev_class && div == prev_div && sex == prev_sex) {
      ++class_count;
    } else {
      if (class_count > 0) out.Body(ClassCountLine(prev_class, prev_div, prev_sex, class_count));
      prev_class = cls;
      prev_div = div;
      prev_sex = sex;
      class_count = 1;
    }
    ++total;
    ++section_count;
  }
  // Flushes the last group. When no entry was counted, the section total line is still written,
  // with an empty section name and 0.
  if (class_count > 0) out.Body(ClassCountLine(prev_class, prev_div, prev_sex, class_count));
  section_total();
  out.Body(QStringLiteral(" "));
  out.Body(QStringLiteral("Total Entries = ") + Tdmod::RightAligned(total, 3));
  out.Body(QStringLiteral(" "));
  if (deleted > 0)
    out.Body(QStringLiteral("with ") + Tdmod::RightAligned(deleted, 3) +
             QStringLiteral("  deleted entries not in counts"));

  show.SetHideDeletedRecs(hide);
  // The tag is set back only when one was in use. The record is restored only when it is still in
  // range; otherwise the table goes to its top.
  if (!tag.empty()) show.SetOrderToTag(tag);
  if (record != 0 && record <= show.RecordCount())
    show.Go(record);
  else
    show.GoTop();
  return true;
}

}  // namespace bw
