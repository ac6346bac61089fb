// The user guide window (Help, "User Guide" and the "How to ..." items): the pages' list and a
// search field on the left, the page on the right with Back, Forward and find-in-page. Not
// modal, so the guide can stay open beside the main window.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QLabel;

namespace bw {

class THelpForm : public QWidget {
  Q_OBJECT
 public:
  explicit THelpForm(QWidget* parent = nullptr);

  // Shows the one guide window of `owner` (made on first use) at the page `id`.
  static THelpForm* ShowTopic(QWidget* owner, const QString& id);

  void OpenPage(const QString& id);
  // Lists the pages holding every word of `query`; an empty query lists every page.
  void Search(const QString& query);
  // Moves to the next place on the page holding `text`, highlighting it; false when none.
  bool FindInPage(const QString& text);

  QTextBrowser* Browser() const { return browser_; }
  QListWidget* TopicList() const { return topics_; }

 private:
  QLineEdit* search_ = nullptr;
  QListWidget* topics_ = nullptr;
  QTextBrowser* browser_ = nullptr;
  QLineEdit* find_ = nullptr;
  QLabel* find_note_ = nullptr;
};

}  // namespace bw
