// The user guide compiled into the program, its search, the About text and the version history.
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "data/app_info.h"
#include "qstring_print.h"
#include "tools/about_text.h"
#include "tools/help_topics.h"

namespace bw {
namespace {

// Reads a file, normally a Qt resource path, as UTF-8. On failure it returns an empty string, so
// later checks fail instead of stopping the test.
QString Resource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each topic must have a page over 300 characters that names its title in any case; the contents
// page "index" is exempt from the title check. Ids and actions must be unique, and
// HelpTopicForAction must return the very same topic object, compared by address.
TEST(HelpTopicsTest, EveryTopicHasAPageWithItsTitle) {
  QSet<QString> ids, actions;
  for (const HelpTopic& topic : HelpTopics()) {
    const QString text = HelpPageText(topic.id);
    EXPECT_GT(text.size(), 300) << (topic.id).toStdString();
    EXPECT_TRUE(text.contains(topic.title, Qt::CaseInsensitive) ||
                topic.id == QStringLiteral("index"))
        << (topic.id).toStdString();
    EXPECT_FALSE(ids.contains(topic.id));
    EXPECT_FALSE(actions.contains(topic.action));
    ids.insert(topic.id);
    actions.insert(topic.action);
    EXPECT_EQ(HelpTopicForAction(topic.action), &topic);
  }
  // An action with no topic gives nullptr, and an unknown page id gives empty text.
  EXPECT_EQ(HelpTopicForAction(QStringLiteral("actAbout")), nullptr);
  EXPECT_TRUE(HelpPageText(QStringLiteral("no-such-page")).isEmpty());
}

TEST(HelpTopicsTest, EveryLinkAndPictureIsCompiledIn) {
  // Captures href and src targets that contain no '#' or ':'. Anchors and anything with a scheme
  // are skipped, so only relative files inside :/help/ are checked.
  const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
  int links = 0;
  for (const HelpTopic& topic : HelpTopics()) {
    const QString html = Resource(QStringLiteral(":/help/") + topic.id + QStringLiteral(".html"));
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + target))
          << topic.id.toStdString() << " links to " << target.toStdString();
      ++links;
    }
  }
  // The contents page links to every task page.
  EXPECT_GE(links, static_cast<int>(HelpTopics().size()) - 1);
}

TEST(HelpTopicsTest, TheContentsLinkEveryTaskPage) {
  const QString html = Resource(QStringLiteral(":/help/index.html"));
  for (const HelpTopic& topic : HelpTopics())
    if (topic.id != QStringLiteral("index")) {
      // Looks for the quoted file name "id.html" so that one id cannot match inside a longer one.
      EXPECT_TRUE(html.contains(u'"' + topic.id + QStringLiteral(".html\"")))
          << (topic.id).toStdString();
    }
}

TEST(HelpTopicsTest, SearchFindsPagesHoldingEveryWord) {
  // Maps each hit back to its topic id, keeping the order SearchHelp ranks them in.
  auto ids = [](const QString& query) {
    QStringList out;
    for (const HelpHit& hit : SearchHelp(query)) out << HelpTopics()[hit.topic].id;
    return out;
  };
  // The page about armbands mentions them most.
  ASSERT_FALSE(ids(QStringLiteral("armband")).isEmpty());
  EXPECT_EQ(ids(QStringLiteral("armband")).first(), QStringLiteral("armbands"));
  // Case does not matter; every word must be on the page.
  EXPECT_EQ(ids(QStringLiteral("USB STICK")), ids(QStringLiteral("usb stick")));
  EXPECT_TRUE(ids(QStringLiteral("usb stick")).contains(QStringLiteral("transfer")));
  EXPECT_TRUE(ids(QStringLiteral("usb stick")).contains(QStringLiteral("backup")));
  EXPECT_FALSE(ids(QStringLiteral("usb stick")).contains(QStringLiteral("labels")));
  // Every word of a query must be on one page: no page holds both "stick" and "thunderbird", so
  // there are no hits.
  EXPECT_EQ(ids(QStringLiteral("stick thunderbird")), QStringList());
  EXPECT_EQ(ids(QStringLiteral("Thunderbird")), QStringList{QStringLiteral("email")});
  EXPECT_TRUE(ids(QStringLiteral("   ")).isEmpty());
  EXPECT_TRUE(ids(QStringLiteral("xylophone")).isEmpty());
  // Markup is not searched.
  EXPECT_TRUE(ids(QStringLiteral("href")).isEmpty());
}

TEST(AboutTextTest, NamesVersionLicenceAndQt) {
  // The folder contains angle brackets, which must come out escaped as entities rather than read
  // as a tag.
  const QString html = AboutHtml(QStringLiteral("/home/sec/<club>"));
  EXPECT_TRUE(html.contains(ProductName()));
  EXPECT_TRUE(html.contains(QStringLiteral("Version ") + FileVersion()));
  EXPECT_TRUE(html.contains(LicenceName()));
  EXPECT_TRUE(html.contains(QStringLiteral("Qt ") + QLatin1String(qVersion())));
  // The folder is text, not markup.
  EXPECT_TRUE(html.contains(QStringLiteral("/home/sec/&lt;club&gt;")));
}

TEST(VersionHistoryTest, ChangelogIsCompiledInAndNamesThisVersion) {
  const QString text = Resource(QStringLiteral(":/benchwick/CHANGELOG.md"));
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.startsWith(QStringLiteral("# Changelog")));
  // The version heading must be followed by a space, so a longer version with the same prefix does
  // not count as a match.
  EXPECT_TRUE(text.contains(QStringLiteral("\n## ") + FileVersion() + u' '));
}

}  // namespace
}  // namespace bw
