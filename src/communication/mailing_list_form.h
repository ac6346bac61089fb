// "Mailing List Database for <list>": the club's mailing list of one breed on the shared
// maintenance screen. A record panel with the owner's name, address and shows, the boxes "Last
// Show Processed" and "Deleted Records", and under it a grid of the list edited in place; the
// buttons of the maintenance screen with Find; the menus File (open another list, the all-breed
// list), Index (Last Name, Zip Code, Email Address), Reports (listings, e-mail address strings,
// address labels) and Tasks (Process A Show, pack, remove all records).
//
// The list can be closed (no list chosen); then only the menus and Close work.
//
// Object names: those of the maintenance screen ("<field>Edit" for each field, "deletedLabel",
// "grid", "findButton", "addButton", "editButton", "deleteButton", "saveButton", "cancelButton",
// "closeButton", "firstButton", ...), and "lastShowProcessed", "deletedCount", "labelsAll",
// "labelsSnailMail" (the two label items).
#pragma once

#include <QString>

#include <functional>

#include "communication/mailing_list.h"
#include "data/maintenance_form.h"

class QAction;
class QLabel;

namespace bw {

class Tdmod;

class TMailForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  // Prints mailing labels of the open list (all live records, or only those without an
  // e-mail address). The label window lives with the other label windows; the program hands it
  // in. Without one the label items are disabled.
  using LabelsCommand = std::function<void(Tdmod& dm, bool snail_mail_only, QWidget* parent)>;

  TMailForm(Tdmod& dm, QWidget* parent = nullptr, LabelsCommand labels = {});
  // Opens the list for the open show (or lets the user choose one) and shows the window.
  static void Execute(Tdmod& dm, QWidget* parent, LabelsCommand labels = {});

  // Opening a list when the screen opens; false when no list could be opened.
  bool OpenForShow();
  // "Open a Different Mailing List": the file dialog; false when cancelled.
  bool ChooseList();
  void AllBreedClick();

  void ProcessShowClick();
  void PackClick();
  void RemoveAllClick();
  void ListingClick(int kind);  // 0 full, 1 names and e-mails, 2 strings
  void LabelsClick(bool snail_mail_only);
  // The pop-up menus' Copy and Paste: the grid's current cell, or the panel's focused field.
  void CopyCell();
  void PasteCell();
  void CopyField();
  void PasteField();

  int DeletedCount() const { return deleted_; }

  // The second-owner answers of the running program.
  static SecondOwnerAnswers& ProgramAnswers();

 protected:
  void BeforePost() override;
  void AfterRecordShown() override;
  void AfterDeleteToggle(bool deleted) override;
  void BuildGridMenu(QMenu& menu) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool OpenList(const QString& path_or_name, bool from_dialog);
  void CountDeleted();
  void ShowPanelMenu(const QPoint& at);
  // The list's order after the Index menu (also after a walk that changed it).
  void RestoreOrder();

  Tdmod& dm_;
  LabelsCommand labels_;
  QLabel* last_show_ = nullptr;
  QLabel* deleted_count_ = nullptr;
  QString find_text_;
  int deleted_ = 0;
};

}  // namespace bw
