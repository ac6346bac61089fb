/*
 * Builds the catalog preview by appending one paragraph per walk element through a single text
 * cursor. The constructor clears the document, sets the Arial 10 base font and prepares two
 * paragraph formats and six character formats. Each walk callback then reduces to `Line` and
 * `Empty` calls. `Line` fills the document's initial empty block for the first paragraph and
 * inserts a new block for every later one, so the text never opens with a stray blank paragraph.
 * Spacing options become runs of empty paragraphs, and `SweepsSpacing` and `Finish` add nothing.
 */
#include "catalog/catalog_preview.h"

#include <QTextDocument>
#include <QTextOption>

#include "output/rtf_writer.h"

namespace bw {

namespace {

// One Arial format per call, only size and weight differing; the six formats below all come from
// it.
QTextCharFormat CharFormat(int points, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

}  // namespace

CatalogPreviewBuilder::CatalogPreviewBuilder(QTextDocument& doc, const CatalogOptions& options,
                                             const CatalogShowInfo& info)
    : doc_(doc), options_(options), info_(info) {
  // After clearing, the document holds one empty block, which `first_block_` makes the first
  // `Line` call fill instead of following it with a new block.
  doc_.clear();
  QFont base(QStringLiteral("Arial"));
  base.setPointSize(10);
  doc_.setDefaultFont(base);
  cursor_ = QTextCursor(&doc_);
  const double unit = DocumentUnitsPerPoint();
  block_.setTabPositions({QTextOption::Tab(30 * unit, QTextOption::LeftTab),
                          QTextOption::Tab(350 * unit, QTextOption::LeftTab)});
  block_.setLeftMargin(30 * unit);
  // Wrapped entry lines stand under the entry's text, not under its armband.
  entry_block_ = block_;
  // With `kEntryHangPoints` at 72, the left margin is 102 points and the first-line indent is -72.
  // The first line therefore still starts at 30 points like every other paragraph, and wrapped
  // lines start at 102.
  entry_block_.setLeftMargin((30 + kEntryHangPoints) * unit);
  entry_block_.setTextIndent(-kEntryHangPoints * unit);
  // Tab positions count from where the first line starts.
  entry_block_.setTabPositions({QTextOption::Tab(kEntryHangPoints * unit, QTextOption::LeftTab),
                                QTextOption::Tab(350 * unit, QTextOption::LeftTab)});
  club_ = CharFormat(10, true);
  variety_ = CharFormat(12, true);
  group_ = CharFormat(14, true);
  heading_ = CharFormat(8, true);
  entry_ = CharFormat(10, false);
  money_ = CharFormat(8, false);
}

void CatalogPreviewBuilder::Line(const QString& text, const QTextCharFormat& format) {
  Line(text, format, block_);
}

void CatalogPreviewBuilder::Line(const QString& text, const QTextCharFormat& format,
                                 const QTextBlockFormat& block) {
  // The first paragraph takes both formats onto the existing block. Setting the block's char
  // format as well keeps an empty first paragraph at the requested size.
  if (first_block_) {
    cursor_.setBlockFormat(block);
    cursor_.setBlockCharFormat(format);
    first_block_ = false;
  } else {
    cursor_.insertBlock(block, format);
  }
  cursor_.insertText(text, format);
}

// Blank paragraphs use the 10-point entry format, so spacing height follows the entry font. A
// count of zero or less adds nothing.
void CatalogPreviewBuilder::Empty(int count) {
  for (int i = 0; i < count; ++i) Line(QString(), entry_);
}

void CatalogPreviewBuilder::BeforeGroup(bool first) {
  // No spacing before the first group, so the text does not start with blank paragraphs.
  if (!first) Empty(options_.group_lines);
}

// The club name and date lines each depend on their option, and the variety line is skipped when
// empty (as the obedience heading passes it). One blank paragraph always precedes the group
// heading.
void CatalogPreviewBuilder::GroupStart(const QString& variety_heading,
                                       const QString& group_heading) {
  const QString tab(u'\t');
  if (options_.club_name) Line(tab + info_.club_name, club_);
  if (options_.show_date) Line(tab + info_.show_date_text, club_);
  if (!variety_heading.isEmpty()) Line(tab + variety_heading, variety_);
  Empty(1);
  Line(tab + group_heading, group_);
}

void CatalogPreviewBuilder::GroupHeadings(const GroupHeadingTexts& headings) {
  GroupStart(headings.variety_heading, headings.group_heading);
  for (const QString& judge : headings.judge_lines) Line(u'\t' + judge, club_);
}

void CatalogPreviewBuilder::ObedGroupHeading(const QString& heading) {
  GroupStart(QString(), heading);
}

void CatalogPreviewBuilder::ClassHeading(const QString& text) {
  // `class_lines + 1` blank paragraphs: with `class_lines` at 0, one blank paragraph still
  // separates the heading from what came before.
  Empty(options_.class_lines + 1);
  Line(u'\t' + text, heading_);
}

void CatalogPreviewBuilder::MoneyLine(const QString& text) {
  Line(text, money_);
}

void CatalogPreviewBuilder::ObedClassHeading(const QString& text) {
  Empty(options_.class_lines + 1);
  Line(u'\t' + text, heading_);
}

void CatalogPreviewBuilder::ObedJudgeLines(const QStringList& lines) {
  for (const QString& judge : lines) Line(u'\t' + judge, club_);
  Empty(1);
}

// Single-day shows put armband, tab and body in one hanging paragraph. For more days, the armband
// gets its own line with one tab-led slot per day, and the body follows as a hanging paragraph led
// by a tab. Example: with two days, entered on day 1 only, the line is the armband, a tab, day 1's
// label plus ":  _______ ", a tab and 11 spaces. `entry.days` must hold at least `num_days` flags.
void CatalogPreviewBuilder::Entry(const EntryLayoutText& entry) {
  Empty(options_.entry_lines + 1);
  const QString body = entry.name + entry.text;
  if (info_.num_days <= 1) {
    Line(entry.armband + u'\t' + body, entry_, entry_block_);
    return;
  }
  QString arm_line = entry.armband;
  for (int d = 1; d <= info_.num_days; ++d)
    arm_line += u'\t' + (entry.days[d - 1] ? info_.DayLabel(d) + QStringLiteral(":  _______ ")
                                           : QString(11, u' '));
  Line(arm_line, entry_);
  Line(u'\t' + body, entry_, entry_block_);
}

// `footer_lines` blank paragraphs precede each of the two score lines. The day line appears only
// when it is non-empty, and `all_breed` repeats both lines under their own label.
void CatalogPreviewBuilder::ScoreBlock(const ScoreBlockTexts& block) {
  const int fs = options_.footer_lines;
  Empty(fs);
  if (!block.day_line.isEmpty()) Line(block.day_line, entry_);
  Line(block.lines[0], entry_);
  Empty(fs);
  Line(block.lines[1], entry_);
  if (block.all_breed) {
    Empty(fs);
    Line(QStringLiteral("     All-Breed Placements:"), entry_);
    Empty(fs);
    Line(block.lines[0], entry_);
    Empty(fs);
    Line(block.lines[1], entry_);
  }
}

void CatalogPreviewBuilder::FooterBlock(const FooterBlockTexts& block) {
  // Blank or whitespace-only lines are dropped together with their spacing. The two scale lines
  // follow one extra blank paragraph and have no spacing between them.
  for (const QString& text : block.lines) {
    if (text.trimmed().isEmpty()) continue;
    Empty(options_.footer_lines);
    Line(text, heading_);
  }
  if (!block.scale) return;
  Empty(options_.footer_lines + 1);
  Line((*block.scale)[0], heading_);
  Line((*block.scale)[1], heading_);
}

void CatalogPreviewBuilder::SweepsDayLabel(const QString& label) {
  // Day label and sweepstakes footer line both get `footer_lines` blank paragraphs above them in
  // the small bold heading format.
  Empty(options_.footer_lines);
  Line(label, heading_);
}

void CatalogPreviewBuilder::SweepsFooterLine(const QString& text) {
  Empty(options_.footer_lines);
  Line(text, heading_);
}

}  // namespace bw
