/*
 * Builds the user guide window: a search field over a page list on the left, and on the right a
 * bar with Back, Forward, Contents and a find field above a QTextBrowser showing the help pages.
 * Typing in the search field rebuilds the list through Search. Choosing a list item opens its page
 * through OpenPage, which also selects that page's row. Whenever the page changes while search
 * text is present, the first search word is copied into the find field and looked for with
 * FindInPage. ShowTopic keeps one window per owner.
 */
#include "tools/help_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "tools/help_topics.h"

namespace bw {

namespace {
// The role under which each list item holds its page id.
constexpr int kTopicRole = Qt::UserRole;
// The default style sheet for every page the browser loads.
const QString kStyle = QStringLiteral(
    "body { font-size: 11pt; } h2 { color: #1f3561; } h3 { color: #1f4fa3; }"
    " code { background: #eeeeee; } p.nav { margin-top: 18px; }");
}  // namespace

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(QStringLiteral("Benchwick User Guide"));

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("searchField"));
  search_->setPlaceholderText(QStringLiteral("Search the guide"));
  search_->setClearButtonEnabled(true);
  topics_ = new QListWidget(this);
  topics_->setObjectName(QStringLiteral("topicList"));

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("helpPage"));
  browser_->setOpenExternalLinks(true);
  // The search path resolves the pages' relative links and images against the help resources.
  browser_->setSearchPaths({QStringLiteral(":/help")});
  browser_->document()->setDefaultStyleSheet(kStyle);

  auto* back = new QPushButton(QStringLiteral("< &Back"), this);
  back->setObjectName(QStringLiteral("backButton"));
  auto* forward = new QPushButton(QStringLiteral("&Forward >"), this);
  forward->setObjectName(QStringLiteral("forwardButton"));
  auto* contents = new QPushButton(QStringLiteral("C&ontents"), this);
  contents->setObjectName(QStringLiteral("contentsButton"));
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("findField"));
  find_->setPlaceholderText(QStringLiteral("Find on this page (Ctrl+F)"));
  find_note_ = new QLabel(this);
  find_note_->setObjectName(QStringLiteral("findNote"));
  // Back and Forward start disabled; the browser's availability signals enable them as its history
  // grows.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(contents, &QPushButton::clicked, this, [this] { OpenPage(QStringLiteral("index")); });
  connect(find_, &QLineEdit::returnPressed, this, [this] { FindInPage(find_->text()); });
  // Editing the find text clears any "Not on this page" note.
  connect(find_, &QLineEdit::textChanged, this, [this] { find_note_->clear(); });
  auto* find_key = new QShortcut(QKeySequence::Find, this);
  connect(find_key, &QShortcut::activated, this, [this] {
    find_->setFocus();
    find_->selectAll();
  });

  connect(search_, &QLineEdit::textChanged, this, &THelpForm::Search);
  connect(topics_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenPage(item->data(kTopicRole).toString()); });
  // Both activation and a single click open the page, so one click is enough.
  connect(topics_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { OpenPage(item->data(kTopicRole).toString()); });
  // A search's words are found on the page opened from its list.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    // This also runs on Back, Forward and link clicks while search text is present. Only the first
    // search word is handed to find, which looks for its text as one string.
    const QString words = search_->text().trimmed();
    if (!words.isEmpty()) {
      find_->setText(words.section(u' ', 0, 0, QString::SectionSkipEmpty));
      FindInPage(find_->text());
    }
  });

  auto* left = new QWidget(this);
  auto* left_layout = new QVBoxLayout(left);
  left_layout->setContentsMargins(0, 0, 0, 0);
  left_layout->addWidget(search_);
  left_layout->addWidget(topics_);
  auto* right = new QWidget(this);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addWidget(contents);
  bar->addStretch();
  bar->addWidget(find_note_);
  bar->addWidget(find_);
  right_layout->addLayout(bar);
  right_layout->addWidget(browser_);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(right);
  // Only the page side grows when the window is resized.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({250, 650});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  resize(940, 620);
  // The list is filled with every page before the contents page opens, so OpenPage can select its
  // row.
  Search(QString());
  OpenPage(QStringLiteral("index"));
}

THelpForm* THelpForm::ShowTopic(QWidget* owner, const QString& id) {
  auto* form = owner->findChild<THelpForm*>(QString(), Qt::FindDirectChildrenOnly);
  if (form == nullptr) form = new THelpForm(owner);
  // The requested page is opened even when the window already exists.
  form->OpenPage(id);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void THelpForm::OpenPage(const QString& id) {
  browser_->setSource(HelpPageUrl(id));
  // Selects the row whose id matches. While a search is shown, a page that isn't among the hits
  // leaves the selection unchanged.
  for (int row = 0; row < topics_->count(); ++row)
    if (topics_->item(row)->data(kTopicRole).toString() == id) {
      // Signals are blocked so that moving the selection emits nothing from the list while the
      // page is already loaded.
      const QSignalBlocker quiet(topics_);
      topics_->setCurrentRow(row);
    }
}

void THelpForm::Search(const QString& query) {
  // The list is rebuilt from scratch on every change of the search text.
  topics_->clear();
  const std::vector<HelpTopic>& all = HelpTopics();
  auto add = [this](const HelpTopic& topic, const QString& suffix) {
    auto* item = new QListWidgetItem(topic.title + suffix, topics_);
    item->setData(kTopicRole, topic.id);
  };
  if (query.trimmed().isEmpty()) {
    for (const HelpTopic& topic : all) add(topic, QString());
    return;
  }
  const std::vector<HelpHit> hits = SearchHelp(query);
  // Hits come in SearchHelp's order, most occurrences first, each with its count, as in "Labels on
  // sheet stock (6)".
  for (const HelpHit& hit : hits) add(all[hit.topic], QStringLiteral(" (%1)").arg(hit.count));
  if (hits.empty()) {
    auto* none = new QListWidgetItem(QStringLiteral("No page holds these words"), topics_);
    // The notice has no flags and no page id, so it can't be selected.
    none->setFlags(Qt::NoItemFlags);
  }
}

bool THelpForm::FindInPage(const QString& text) {
  // Blank text finds nothing and leaves the note untouched.
  if (text.trimmed().isEmpty()) return false;
  // find searches forward from the current cursor, so pressing Enter again steps to the next place
  // on the page.
  bool found = browser_->find(text.trimmed());
  if (!found) {
    // Wrap around to the top once.
    QTextCursor top = browser_->textCursor();
    top.movePosition(QTextCursor::Start);
    browser_->setTextCursor(top);
    found = browser_->find(text.trimmed());
  }
  // A hit clears the note; a miss after the wrap-around shows it.
  find_note_->setText(found ? QString() : QStringLiteral("Not on this page"));
  return found;
}

}  // namespace bw
