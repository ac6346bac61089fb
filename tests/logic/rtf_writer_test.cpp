// The RTF writer: escaping, document structure, conversion of a QTextDocument, and a round trip
// through LibreOffice (skipped where soffice is not installed).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

#include "output/rtf_writer.h"
#include "qstring_print.h"

namespace bw {
namespace {

// Braces that open and close groups (escaped ones excluded) must balance.
bool GroupsBalance(const QByteArray& rtf) {
  int depth = 0;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;  // the escaped character, or the first letter of a control word
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}' && --depth < 0) return false;
  }
  return depth == 0;
}

TEST(RtfEscapeTest, SpecialAndNonAsciiCharacters) {
  const struct {
    QString text;
    const char* rtf;
  } cases[] = {
      {QStringLiteral("plain text 123"), "plain text 123"},
      {QStringLiteral("a\\b{c}d"), "a\\\\b\\{c\\}d"},
      {QStringLiteral("\tSection\t"), "\\tab Section\\tab "},
      {QStringLiteral("Caf\u00e9"), "Caf\\u233?"},
      {QStringLiteral("\u20ac5"), "\\u8364?5"},  // a digit after the fallback stays text
      {QStringLiteral("\ufffd"), "\\u-3?"},      // above 32767: the signed 16-bit value
      {QString::fromUtf8("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?"},  // both UTF-16 units
      {QStringLiteral("line\u2028break"), "line\\line break"},
      {QStringLiteral("bell\u0007gone"), "bellgone"},
      {QString(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(RtfEscape(c.text), QByteArray(c.rtf));
  }
}

// Tab stops are given in points and come out in twips, twenty per point, so 10, 85 and 375 become
// \tx200, \tx1700 and \tx7500. Font sizes come out in half-points: 8 pt is \fs16, and the default
// style shows as \fs20. Fonts enter the table in order of first use, Arial as \f0 before Times New
// Roman as \f1.
TEST(RtfWriterTest, ParagraphsFontsAndTabStops) {
  RtfWriter writer;
  RtfCharStyle bold_title;
  bold_title.bold = true;
  writer.AddParagraph(QStringLiteral("\tTitle {1}"), bold_title);
  RtfParagraphStyle tabs;
  tabs.tab_stops = {10, 85, 375};
  RtfCharStyle small;
  small.point_size = 8;
  writer.BeginParagraph(tabs);
  writer.AddText(QStringLiteral("#"), small);
  // Copying small keeps its 8 pt size, so the serif run differs only in family and italics.
  RtfCharStyle serif = small;
  serif.family = QStringLiteral("Times New Roman");
  serif.italic = true;
  writer.AddText(QStringLiteral("\tserif"), serif);
  writer.EndParagraph();
  writer.AddParagraph(QString(), small);  // an empty paragraph is still a paragraph
  const QByteArray rtf = writer.Document();

  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  EXPECT_TRUE(GroupsBalance(rtf)) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"));
  EXPECT_TRUE(rtf.contains("{\\f0\\fs20\\b \\tab Title \\{1\\}}"));
  EXPECT_TRUE(
      rtf.contains("\\pard\\tx200\\tx1700\\tx7500 {\\f0\\fs16 #}{\\f1\\fs16\\i \\tab serif}"));
  // Three paragraphs: two separators, none after the last.
  EXPECT_EQ(rtf.count("\\par\n"), 2);
  // Every paragraph opens with \pard, hence three. The "\par\n" count above does not see these,
  // because here the letters are followed by d.
  EXPECT_EQ(rtf.count("\\pard"), 3);
}

// A run without a family falls back to the document's default font, so "plain" and "under" both
// use Courier New as \f1, and 11 pt becomes \fs22. Tab positions are set in document units, so
// points are multiplied by DocumentUnitsPerPoint(); 85 and 185 pt come back as \tx1700 and
// \tx3700. Center alignment shows as \qc.
TEST(RtfWriterTest, DocumentToRtfTakesFormatsFromTheDocument) {
  QTextDocument doc;
  QFont base(QStringLiteral("Courier New"));
  base.setPointSize(11);
  doc.setDefaultFont(base);
  QTextCursor cursor(&doc);
  QTextCharFormat bold;
  bold.setFontFamilies({QStringLiteral("Arial")});
  bold.setFontPointSize(10);
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("Heading"), bold);
  QTextBlockFormat tabs;
  tabs.setTabPositions({QTextOption::Tab(85 * DocumentUnitsPerPoint(), QTextOption::LeftTab),
                        QTextOption::Tab(185 * DocumentUnitsPerPoint(), QTextOption::LeftTab)});
  tabs.setAlignment(Qt::AlignHCenter);
  // insertBlock starts the second paragraph, whose block format carries the tabs and the
  // centering. The first block keeps the default format, which is why Heading has a bare \pard.
  cursor.insertBlock(tabs, QTextCharFormat());
  cursor.insertText(QStringLiteral("plain\t"), QTextCharFormat());  // the default font
  QTextCharFormat underline;
  underline.setFontUnderline(true);
  underline.setFontPointSize(8);
  cursor.insertText(QStringLiteral("under"), underline);
  const QByteArray rtf = DocumentToRtf(doc);

  EXPECT_TRUE(GroupsBalance(rtf));
  EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"))
      << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\pard {\\f0\\fs20\\b Heading}"));
  EXPECT_TRUE(
      rtf.contains("\\pard\\qc\\tx1700\\tx3700 {\\f1\\fs22 plain\\tab }{\\f1\\fs16\\ul under}"));
}

// ---- LibreOffice round trip ----------------------------------------------------------------

// Converts `input` with LibreOffice into `format` ("txt:Text (encoded):UTF8", "fodt") and returns
// the output's bytes; empty when the conversion failed (the failure is recorded).
QByteArray Convert(const QString& input, const QString& format, const QString& extension,
                   const QTemporaryDir& work) {
  // -env:UserInstallation puts the LibreOffice profile inside the temporary folder, so the run
  // neither reads nor changes the user's own profile. LibreOffice names its output after the
  // input's base name with the new extension, inside --outdir, and that is how the output file is
  // found below.
  QProcess soffice;
  soffice.start(
      QStringLiteral("soffice"),
      {QStringLiteral("-env:UserInstallation=file://") + work.path() + QStringLiteral("/profile"),
       QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
       QStringLiteral("--outdir"), work.path(), input});
  // The wait is capped at 180000 ms, three minutes. A timeout and a non-zero exit are both
  // recorded as failures and give empty bytes.
  if (!soffice.waitForFinished(180000) || soffice.exitCode() != 0) {
    ADD_FAILURE() << "soffice failed: " << soffice.readAllStandardError().toStdString();
    return {};
  }
  // For /tmp/x/round.rtf and extension "txt", this opens /tmp/x/round.txt.
  QFile out(work.path() + u'/' + QFileInfo(input).completeBaseName() + u'.' + extension);
  if (!out.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no output " << out.fileName().toStdString();
    return {};
  }
  return out.readAll();
}

// An RTF file from RtfWriter is converted twice. The conversion to UTF-8 text checks that
// characters, tabs and escaped braces and backslashes survive. The conversion to flat ODT checks
// the tab positions and the character formats.
TEST(RtfRoundTripTest, LibreOfficeReadsTextTabsAndFormats) {
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
    GTEST_SKIP() << "soffice (LibreOffice) is not installed";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());

  RtfWriter writer;
  RtfCharStyle title;
  title.bold = true;
  writer.AddParagraph(QStringLiteral("\tList {of} Codes \\ Caf\u00e9"), title);
  RtfParagraphStyle tabs;
  tabs.tab_stops = {10, 85, 185};
  RtfCharStyle small;
  small.point_size = 8;
  writer.AddParagraph(QStringLiteral("#\tBreed\t\u20ac 25\tZ\u00fcrich"), small, tabs);
  const QString path = work.path() + QStringLiteral("/round.rtf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(writer.Document());
  file.close();

  QString text = QString::fromUtf8(
      Convert(path, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"), work));
  // The text export may start with a byte-order mark and end lines with CR LF. Both are dropped so
  // the comparison sees only the content.
  text.remove(QChar(0xFEFF)).remove(u'\r');
  EXPECT_EQ(text,
            QStringLiteral("\tList {of} Codes \\ Caf\u00e9\n#\tBreed\t\u20ac 25\tZ\u00fcrich\n"));

  const QString flat =
      QString::fromUtf8(Convert(path, QStringLiteral("fodt"), QStringLiteral("fodt"), work));
  QList<double> stops;
  static const QRegularExpression kStop(
      QStringLiteral("style:tab-stop style:position=\"([0-9.]+)in\""));
  // Flat ODT gives positions in inches, and multiplying by 72 turns them into points. A stop at
  // 1.1806in reads as 85.003 pt, within the 0.1 tolerance.
  for (auto it = kStop.globalMatch(flat); it.hasNext();)
    stops << it.next().captured(1).toDouble() * 72;
  ASSERT_EQ(stops.size(), 3) << flat.toStdString();
  EXPECT_NEAR(stops[0], 10, 0.1);
  EXPECT_NEAR(stops[1], 85, 0.1);
  EXPECT_NEAR(stops[2], 185, 0.1);
  EXPECT_TRUE(flat.contains(QStringLiteral("fo:font-weight=\"bold\"")));
  EXPECT_TRUE(flat.contains(QStringLiteral("fo:font-size=\"8pt\"")));
}

}  // namespace
}  // namespace bw
