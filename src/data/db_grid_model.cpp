// Table records as an item model.
#include "data/db_grid_model.h"

#include <QColor>

#include "data/maintenance.h"

namespace bw {

TDbGridModel::TDbGridModel(TTzDbf& table, std::vector<DbGridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {}

// Reads from the table's current record buffer, not from a record number. A missing field gives an
// empty string.
QString TDbGridModel::Display(const std::string& field) const {
  const int n = table_.FieldNo(field);
  if (n <= 0) return QString();
  // Numbers are stored right-aligned in their width; text is shown without trailing blanks.
  const char type = table_.Fields()[n - 1].type;
  if (type == 'N' || type == 'F')
    return QString::fromStdString(table_.GetFieldText(field)).trimmed();
  return QString::fromStdString(table_.GetFieldTrim(field));
}

void TDbGridModel::Reload() {
  beginResetModel();
  if (!table_.Active()) rows_.clear();  // a closed table shows no rows of the one it held
  if (table_.Active() && table_.State() == TDataSetState::dsBrowse) {
    rows_.clear();
    // Each record that ForEachRecord reaches becomes a row with its record number, deletion mark
    // and the display text of every column, read at that moment. Later changes appear only after
    // the next Reload.
    ForEachRecord(table_, [this] {
      Row row;
      row.recno = table_.RecNo();
      row.deleted = table_.Deleted();
      for (const DbGridColumn& c : columns_) row.values.push_back(Display(c.field));
      rows_.push_back(std::move(row));
    });
  }
  // The record being added is the extra row after the cached ones.
  adding_row_ = table_.Active() && table_.State() == TDataSetState::dsInsert;
  endResetModel();
}

int TDbGridModel::RowOfRecord(uint32_t recno) const {
  // Record 0 means the row being added, which sits at index rows_.size(). When nothing is being
  // added it is not shown.
  if (recno == 0) return adding_row_ ? static_cast<int>(rows_.size()) : -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].recno == recno) return static_cast<int>(i);
  return -1;
}

uint32_t TDbGridModel::RecordOfRow(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return 0;
  return rows_[row].recno;
}

// While adding, only the extra last row is the buffer row; while editing, it is the cached row
// whose record number equals the table's current one. In browse state no row is the buffer row.
bool TDbGridModel::IsBufferRow(int row) const {
  if (!table_.Active()) return false;
  if (adding_row_) return static_cast<size_t>(row) == rows_.size();
  return table_.State() == TDataSetState::dsEdit && RecordOfRow(row) == table_.RecNo();
}

int TDbGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(rows_.size()) + (adding_row_ ? 1 : 0);
}

int TDbGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDbGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount()) return {};
  const int row = index.row();
  const bool buffer = IsBufferRow(row);
  // Rejects rows past the cache, except the buffer row of a record being added.
  if (!buffer && static_cast<size_t>(row) >= rows_.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The buffer row is read live from the table, so a typed value shows at once; other rows use
      // the values cached by Reload.
      return buffer ? Display(columns_[index.column()].field) : rows_[row].values[index.column()];
    case Qt::ForegroundRole:
      // Records marked deleted stay in the grid, greyed.
      if (!buffer && rows_[row].deleted) return QColor(Qt::gray);
      return {};
    default:
      return {};
  }
}

QVariant TDbGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    return columns_[section].title;
  }
  return {};
}

Qt::ItemFlags TDbGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!editable_ || columns_[index.column()].read_only) return f;
  const int row = index.row();
  const bool browse = table_.State() == TDataSetState::dsBrowse;
  const bool deleted =
      !IsBufferRow(row) && static_cast<size_t>(row) < rows_.size() && rows_[row].deleted;
  // In browse state any cached row not marked deleted is editable, and setData starts the edit.
  // Outside browse only the buffer row is editable. A read-only column or a model that is not
  // editable overrides both.
  if ((browse && !deleted && !adding_row_) || IsBufferRow(row)) f |= Qt::ItemIsEditable;
  return f;
}

bool TDbGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!editable_ || role != Qt::EditRole || !index.isValid() || !table_.Active()) return false;
  if (columns_[index.column()].read_only) return false;
  const int row = index.row();
  // The first edit in browse state moves to the row's record if needed, refuses a deleted record
  // and puts the table in edit state. From then on only that row takes edits until the screen
  // posts or cancels.
  if (table_.State() == TDataSetState::dsBrowse) {
    const uint32_t recno = RecordOfRow(row);
    if (recno == 0) return false;
    if (table_.RecNo() != recno) table_.Go(recno);
    if (table_.Deleted()) return false;
    table_.Edit();
  } else if (!IsBufferRow(row)) {
    // Another record is being typed: it is saved or abandoned first.
    return false;
  }
  const std::string& field = columns_[index.column()].field;
  table_.SetFieldText(field, value.toString().toStdString());
  // The whole row is reported changed, because it now reads from the buffer instead of the cached
  // values.
  emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
  emit RecordEdited();
  return true;
}

}  // namespace bw
