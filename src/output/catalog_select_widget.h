// The selection part shared by the catalog screens: heading, note, one tab per section with
// entries, the check list of catalog groups and the "Select All" / "De-Select All",
// "Select Opposite" and "Clear CheckMarks" buttons. An empty heading or note is not shown. It shows
// a CatalogSelection and keeps it in step with the user's clicks.
//
// Object names: "headingLabel", "noteText", "sectionTabs", "groupList", "selectAllButton",
// "selectOppositeButton", "clearCheckMarksButton".
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabBar;

namespace bw {

class CatalogSelection;

class TCatalogSelectWidget : public QWidget {
  Q_OBJECT
 public:
  TCatalogSelectWidget(CatalogSelection& selection, const QString& heading, const QString& note,
                       QWidget* parent = nullptr);

  // Shows the selection as it is now: tabs, list, toggle caption, "Clear CheckMarks" state.
  void Refresh();

 private:
  void SectionTabsChange(int index);
  void GroupListItemChanged(QListWidgetItem* item);
  void SelectAllButtonClick();
  void SelectOppositeButtonClick();
  void ClearCheckMarksButtonClick();
  void FillList();

  CatalogSelection& selection_;
  QTabBar* tabs_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* select_all_ = nullptr;
  QPushButton* clear_checks_ = nullptr;
  bool filling_ = false;
};

}  // namespace bw
