// "Mailing List Database for <list>": the club's mailing list of one breed. A record panel with
// the owner's name, address and shows, a grid of the list, the usual navigation and editing
// buttons, and the menus File (open another list, the all-breed list), Index (Last Name, Zip
// Code, Email Address), Reports (listings, e-mail address strings, address labels) and Tasks
// (Process A Show, pack, remove all records).
//
// Object names: "<field>Edit" for each field ("firstEdit", "lastshowEdit", ...), "deletedLabel",
// "lastShowProcessed", "deletedCount", "listGrid", "findButton", "addButton", "editButton",
// "deleteButton", "saveButton", "cancelButton", "closeButton", "firstButton", "priorButton",
// "nextButton", "lastButton".
#pragma once

#include <QDialog>
#include <QString>

#include <map>
#include <string>

#include "communication/mailing_list.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace bw {

class Tdmod;

class TMailForm : public QDialog {
  Q_OBJECT
 public:
  TMailForm(Tdmod& dm, QWidget* parent = nullptr);
  // Opens the list for the open show (or lets the user choose one) and shows the window.
  static void Execute(Tdmod& dm, QWidget* parent);

  // Opening a list when the screen opens; false when no list could be opened.
  bool OpenForShow();
  // "Open a Different Mailing List": the file dialog; false when cancelled.
  bool ChooseList();
  void AllBreedClick();
  // Rereads the panel, the grid and the boxes.
  void Refresh();

  void FirstClick();
  void PriorClick();
  void NextClick();
  void LastClick();
  void AddClick();
  void EditClick();
  void DeleteClick();
  void SaveClick();
  void CancelClick();
  void FindClick();
  void SelectIndex(int choice);  // 0 Last Name, 1 Zip Code, 2 Email Address
  void ProcessShowClick();
  void PackClick();
  void RemoveAllClick();
  void ListingClick(int kind);  // 0 full, 1 names and e-mails, 2 strings
  void LabelsClick(bool snail_mail_only);

  // The second-owner answers of the running program.
  static SecondOwnerAnswers& ProgramAnswers();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool OpenList(const QString& path_or_name, bool from_dialog);
  void UpdateState();
  bool Editing() const;
  void ShowRecord();
  void CountDeleted();

  Tdmod& dm_;
  std::map<std::string, QLineEdit*> edits_;
  QLabel* deleted_label_ = nullptr;
  QLabel* last_show_ = nullptr;
  QLabel* deleted_count_ = nullptr;
  QTableView* grid_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int index_choice_ = 0;
  QString find_text_;
  int deleted_ = 0;
};

}  // namespace bw
