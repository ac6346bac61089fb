// The show's entries as a Qt item model for the grid window: one row per record the table's
// navigation reaches (its current order, deleted records as the table shows or hides them), one
// column per grid column (a field, a title, a width and an alignment, as gendefs.ini keeps them).
//
// Rows are read by Reload() while the table is browsing. The row of the record being edited
// shows the table's record buffer, so typed values appear at once; other rows are read from the
// file by record number, which leaves the table's position and any record being typed alone.
// Cells are editable only while editing is allowed and only in the record being edited; a cell
// edit writes the field into the record buffer (posting is the window's business).
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

#include "data/settings.h"
#include "storage/table.h"

namespace bw {

// The grid's columns when none are saved: one per field of the table in table order, titled
// with the field's name, `char_width` pixels per character of the field (4 to 30 characters),
// numbers right-aligned.
std::vector<GridColumn> DefaultGridColumns(const TTzDbf& table, int char_width);

class TShowGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TShowGridModel(TTzDbf& table, QObject* parent = nullptr);

  void SetColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& Columns() const { return columns_; }

  // Whether the record being edited takes typed cells.
  void SetEditingAllowed(bool on) { editing_allowed_ = on; }
  bool EditingAllowed() const { return editing_allowed_; }

  // Rereads the rows in the table's current order and puts the table back on its record.
  // REQUIRES: the table is open and browsing.
  void Reload();
  // Redraws the row of a record (after an edit, post or cancel).
  void RefreshRecord(uint32_t recno);

  int RowOfRecord(uint32_t recno) const;  // -1 when the record is not shown
  uint32_t RecordOfRow(int row) const;    // 0 when out of range

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // A typed cell that its field cannot hold (a date that is no date, a number that is no
  // number) was refused; the record keeps its value.
  void InputRefused(const QString& message);

 private:
  bool IsEditedRecord(uint32_t recno) const;
  QString CellText(uint32_t recno, const GridColumn& column) const;
  bool RecordDeleted(uint32_t recno) const;

  TTzDbf& table_;
  std::vector<GridColumn> columns_;
  std::vector<uint32_t> rows_;
  bool editing_allowed_ = false;
};

}  // namespace bw
