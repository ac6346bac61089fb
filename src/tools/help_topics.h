// The user guide: its pages (HTML compiled in under qrc:/help/), the Help menu item that opens
// each, and a search over the pages' words.
#pragma once

#include <QString>
#include <QUrl>

#include <vector>

namespace bw {

struct HelpTopic {
  QString id;      // the page: qrc:/help/<id>.html
  QString action;  // the Help menu item's object name
  QString title;
};

// The contents page first, then the task pages in the order a show needs them.
const std::vector<HelpTopic>& HelpTopics();
// The topic of a Help menu item, or nullptr.
const HelpTopic* HelpTopicForAction(const QString& action);
QUrl HelpPageUrl(const QString& id);
// A page's text without markup; empty when the page is missing.
QString HelpPageText(const QString& id);

struct HelpHit {
  int topic = 0;  // index into HelpTopics()
  int count = 0;  // times the words occur on the page
};
// The pages holding every word of `query` (case and accents ignored), the most hits first.
// An empty query finds nothing.
std::vector<HelpHit> SearchHelp(const QString& query);

}  // namespace bw
