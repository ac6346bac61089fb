// TImportEntriesDialog: "Import Entries from File" (Tasks, "Import Entries from File..."). Shows
// the chosen entry file's columns, each with the entry field it fills (recognised from its
// header, taken from a saved mapping or chosen by hand), and a preview of every row with the
// checks of Save, each problem on its row. "Import" adds the new rows (entry_import.h), all or
// nothing; it is enabled only when no row has a problem.
//
// Object names: "importFileLabel", "mappingCombo" (item 0: headers recognised, then the saved
// mappings), "saveMappingButton", "columnTable" (column 2 holds each column's field choice, a
// QComboBox whose item 0 is "(not imported)"), "previewTable" (one row per file row),
// "summaryLabel", "importButton", "cancelButton".
#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

#include "data/data_module.h"
#include "entries/entry_import.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace bw {

class TImportEntriesDialog : public QDialog {
  Q_OBJECT
 public:
  // REQUIRES: the show is open (Tdmod::TzDbf1); dm outlives the window; the document has a
  // header row.
  TImportEntriesDialog(Tdmod& dm, const QString& path, CsvDocument document,
                       QWidget* parent = nullptr);

  // Asks for the file (through the prompt interface), reads it and opens the window modally; a
  // file that cannot be read is reported and nothing opens. True when entries were imported.
  static bool Execute(Tdmod& dm, QWidget* parent);

  const ImportPlan& Plan() const { return plan_; }
  // Chooses the field of a column (-1: not imported) as the column's list does.
  void SetColumnField(int column, int field);
  // Chooses a saved mapping by name, or the recognised headers for an empty name.
  void ChooseMapping(const QString& name);
  void SaveMappingClick();
  // Imports; true when the entries were added.
  bool ImportClick();

 private:
  void FillColumns(const ColumnPlan& columns);
  void Replan();
  void ShowPreview();
  ColumnPlan ColumnsChosen() const;

  Tdmod& dm_;
  QString path_;
  CsvDocument document_;
  QStringList headers_;
  ImportPlan plan_;
  bool filling_ = false;
  QLabel* file_label_ = nullptr;
  QComboBox* mapping_ = nullptr;
  QTableWidget* columns_ = nullptr;
  QTableWidget* preview_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* import_ = nullptr;
};

}  // namespace bw
