// The records of a table as a Qt item model, for the grids of the maintenance screens.
//
// Rows are the records the table's navigation reaches, in its current order, read by Reload()
// (in browse state); while a record is being added it shows as one more row at the end. The row
// of the record being edited or added shows the table's record buffer, so typed values appear
// at once. Editing a cell (when the model is editable) of a record that is not marked deleted
// puts that record in edit state and sets the field in the buffer; posting is the screen's
// business.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <string>
#include <vector>

#include "storage/table.h"

namespace bw {

struct DbGridColumn {
  std::string field;
  QString title;
  bool read_only = false;  // shown, never edited in place
};

class TDbGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TDbGridModel(TTzDbf& table, std::vector<DbGridColumn> columns, QObject* parent = nullptr);

  void SetEditable(bool on) { editable_ = on; }
  bool Editable() const { return editable_; }

  // Rereads the rows. Outside browse state only the added row is brought up to date: walking the
  // table would abandon the record being typed.
  void Reload();
  // Row of a record number, -1 when it is not shown; 0 asks for the row being added.
  int RowOfRecord(uint32_t recno) const;
  // Record number of a row; 0 for the row being added (and for rows out of range).
  uint32_t RecordOfRow(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // A cell edit changed the record buffer (and may have started edit state).
  void RecordEdited();

 private:
  struct Row {
    uint32_t recno = 0;
    bool deleted = false;
    std::vector<QString> values;
  };
  bool IsBufferRow(int row) const;
  QString Display(const std::string& field) const;  // of the table's buffer

  TTzDbf& table_;
  std::vector<DbGridColumn> columns_;
  std::vector<Row> rows_;
  bool adding_row_ = false;
  bool editable_ = false;
};

}  // namespace bw
