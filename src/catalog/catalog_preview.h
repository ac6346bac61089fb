// The catalog as rich text for the preview screen and for files: every element one paragraph,
// spacing options as empty paragraphs, no pages, no room checks and no "(Cont.)" headings.
#pragma once

#include <QTextCharFormat>
#include <QTextCursor>

#include "output/catalog_options.h"
#include "output/catalog_walk.h"

class QTextDocument;

namespace bw {

// Appends the walk's elements to a document. The base paragraph has tab stops at 30 and 350
// points and a left indent of 30 points; all text is Arial. An entry's paragraph starts at the
// same indent but hangs its further lines under the text after the armband (kEntryHangPoints
// further right), where a tab after the armband also leads.
inline constexpr double kEntryHangPoints = 72;
class CatalogPreviewBuilder : public CatalogOutput {
 public:
  // `doc` is cleared.
  CatalogPreviewBuilder(QTextDocument& doc, const CatalogOptions& options,
                        const CatalogShowInfo& info);

  void BeforeGroup(bool first) override;
  void GroupHeadings(const GroupHeadingTexts& headings) override;
  void ObedGroupHeading(const QString& heading) override;
  void ClassHeading(const QString& text) override;
  void MoneyLine(const QString& text) override;
  void ObedClassHeading(const QString& text) override;
  void ObedJudgeLines(const QStringList& lines) override;
  void Entry(const EntryLayoutText& entry) override;
  void ScoreBlock(const ScoreBlockTexts& block) override;
  void FooterBlock(const FooterBlockTexts& block) override;
  void SweepsSpacing() override {}
  void SweepsDayLabel(const QString& label) override;
  void SweepsFooterLine(const QString& text) override;
  void Finish() override {}

 private:
  void Line(const QString& text, const QTextCharFormat& format);
  void Line(const QString& text, const QTextCharFormat& format, const QTextBlockFormat& block);
  void Empty(int count);
  void GroupStart(const QString& variety_heading, const QString& group_heading);

  QTextDocument& doc_;
  QTextCursor cursor_;
  const CatalogOptions options_;
  const CatalogShowInfo& info_;
  QTextBlockFormat block_;
  QTextBlockFormat entry_block_;
  bool first_block_ = true;
  QTextCharFormat club_, variety_, group_, heading_, entry_, money_;
};

}  // namespace bw
