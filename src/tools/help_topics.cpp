/*
 * Holds the fixed list of user guide pages and searches them. Each HelpTopic ties a page id to a
 * Help menu action name and a title. HelpPageUrl and HelpPageText both turn the id into the same
 * compiled-in resource: one as a URL for a browser, the other read as plain text. SearchHelp folds
 * case and accents out of the query and out of each page's title plus text, then counts the words'
 * occurrences.
 */
#include "tools/help_topics.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>

namespace bw {

namespace {
// Lower case without accents, so that "resume" finds "résumé".
QString Folded(const QString& text) {
  // NFD splits an accented letter into its base letter and a combining mark. Dropping the
  // non-spacing marks leaves the bare letter, so "é" becomes "e".
  const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out;
}
}  // namespace

const std::vector<HelpTopic>& HelpTopics() {
  // Built once on the first call. The returned reference, and the pointers HelpTopicForAction
  // hands out, stay valid for the rest of the program.
  static const std::vector<HelpTopic> topics = {
      {QStringLiteral("index"), QStringLiteral("actUserGuide"),
       QStringLiteral("User Guide contents")},
      {QStringLiteral("first-start"), QStringLiteral("actHowToFirstStart"),
       QStringLiteral("First start and club set-up")},
      {QStringLiteral("new-show"), QStringLiteral("actHowToNewShow"),
       QStringLiteral("Starting a new show")},
      {QStringLiteral("entries"), QStringLiteral("actHowToEntries"),
       QStringLiteral("Entering and checking entries")},
      {QStringLiteral("armbands"), QStringLiteral("actHowToArmbands"),
       QStringLiteral("Armband numbers")},
      {QStringLiteral("printing"), QStringLiteral("actHowToPrint"),
       QStringLiteral("Printing the catalog and other reports")},
      {QStringLiteral("labels"), QStringLiteral("actHowToLabels"),
       QStringLiteral("Labels on sheet stock")},
      {QStringLiteral("email"), QStringLiteral("actHowToEmail"),
       QStringLiteral("E-mail confirmations")},
      {QStringLiteral("transfer"), QStringLiteral("actHowToTransfer"),
       QStringLiteral("Moving a show to another computer")},
      {QStringLiteral("backup"), QStringLiteral("actHowToBackup"),
       QStringLiteral("Backing up the data folder")},
      {QStringLiteral("add-section"), QStringLiteral("actHowToAddSection"),
       QStringLiteral("Adding a new show section")},
  };
  return topics;
}

const HelpTopic* HelpTopicForAction(const QString& action) {
  // A linear scan; the first topic with a matching action wins.
  for (const HelpTopic& topic : HelpTopics())
    if (topic.action == action) return &topic;
  return nullptr;
}

QUrl HelpPageUrl(const QString& id) {
  // The browser gets a qrc: URL, while HelpPageText reads the same file through its ":/" path.
  return QUrl(QStringLiteral("qrc:/help/") + id + QStringLiteral(".html"));
}

QString HelpPageText(const QString& id) {
  QFile file(QStringLiteral(":/help/") + id + QStringLiteral(".html"));
  // A page that isn't compiled in yields empty text, so search can match it by its title only.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QTextDocument document;
  // The page is parsed through QTextDocument to drop markup, so tag and attribute names don't
  // count as words.
  document.setHtml(QString::fromUtf8(file.readAll()));
  return document.toPlainText();
}

std::vector<HelpHit> SearchHelp(const QString& query) {
  const QStringList words =
      Folded(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  std::vector<HelpHit> hits;
  if (words.isEmpty()) return hits;
  const std::vector<HelpTopic>& topics = HelpTopics();
  for (int i = 0; i < static_cast<int>(topics.size()); ++i) {
    // The title is folded in with the text, so title words match too. Every search reads each page
    // again.
    const QString text = Folded(topics[i].title + u'\n' + HelpPageText(topics[i].id));
    HelpHit hit{i, 0};
    for (const QString& word : words) {
      // count matches substrings, so "set" also counts inside "reset". Each word adds its
      // occurrences: for "label sheet" on a page with 4 and 2 of them, the count is 6.
      const int n = static_cast<int>(text.count(word));
      // A page lacking any one word is dropped, whatever the other words' counts.
      if (n == 0) {
        hit.count = 0;
        break;
      }
      hit.count += n;
    }
    if (hit.count > 0) hits.push_back(hit);
  }
  // stable_sort keeps pages with equal counts in the list's own order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const HelpHit& a, const HelpHit& b) { return a.count > b.count; });
  return hits;
}

}  // namespace bw
