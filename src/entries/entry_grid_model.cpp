/*
 * Backs the grid with a snapshot of record numbers (rows_) and a list of columns, and reads each
 * cell's text only when the view asks for it. Reload walks the table from First to end to fill
 * rows_, then puts the table back on the record it started from. data() maps an index to a record
 * number and a column, and CellText reads the edited record from the record buffer and every other
 * record from the file with Peek. flags() and setData() let typed text in only for the edited
 * record's real fields. Dates and numbers are checked before SetFieldText writes them. Rows change
 * only through Reload, while SetColumns resets the model with new columns.
 */
#include "entries/entry_grid_model.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

#include "storage/code_page.h"

namespace bw {

namespace {

// FieldNo is 1-based and gives 0 for an unknown field, so field 3 maps to Fields()[2]. An empty
// name, a column without a field, counts as 0 without asking the table, and both cases give
// nullptr.
const tz::FieldDef* FieldOf(const TTzDbf& table, const QString& name) {
  const int n = name.isEmpty() ? 0 : table.FieldNo(name.toStdString());
  return n == 0 ? nullptr : &table.Fields()[n - 1];
}

// kLeft and any unlisted value fall through to left alignment, and text is vertically centred in
// every case.
Qt::Alignment AlignmentOf(GridAlignment alignment) {
  switch (alignment) {
    case GridAlignment::kRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlignment::kCenter:
      return Qt::AlignCenter;
    case GridAlignment::kLeft:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

std::vector<GridColumn> DefaultGridColumns(const TTzDbf& table, int char_width) {
  std::vector<GridColumn> columns;
  for (const tz::FieldDef& f : table.Fields()) {
    GridColumn c;
    c.field = QString::fromStdString(f.name).toLower();
    c.title = QString::fromStdString(f.name).toUpper();
    // Width in characters is the longer of the field length and the name length, held to 4..30. A
    // 2-character field named "ID" gets 4, and a 50-character field gets 30. With char_width 7, a
    // field of length 10 is 10*7+12 = 82 pixels.
    const int chars =
        std::clamp<int>(std::max<int>(f.length, static_cast<int>(f.name.size())), 4, 30);
    c.width = chars * char_width + 12;
    c.alignment = f.type == 'N' || f.type == 'F' ? GridAlignment::kRight : GridAlignment::kLeft;
    columns.push_back(c);
  }
  return columns;
}

TShowGridModel::TShowGridModel(TTzDbf& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

// A full reset rather than column insert or remove signals, so the view rereads the column count
// and the headers from scratch.
void TShowGridModel::SetColumns(std::vector<GridColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

void TShowGridModel::Reload() {
  beginResetModel();
  rows_.clear();
  // Outside browse state rows_ stays cleared, so the grid shows no rows.
  if (table_.Active() && table_.State() == TDataSetState::dsBrowse) {
    const uint32_t here = table_.RecNo();
    table_.First();
    // RecNo 0 means there is no record, so an empty table adds nothing. The IsEof check stops the
    // walk after the last record without adding it twice.
    while (table_.RecNo() != 0) {
      rows_.push_back(table_.RecNo());
      table_.Next();
      if (table_.IsEof()) break;
    }
    // Only when the table had a current record is it put back; otherwise it stays where the walk
    // ended.
    if (here != 0) table_.Go(here);
  }
  endResetModel();
}

void TShowGridModel::RefreshRecord(uint32_t recno) {
  const int row = RowOfRecord(recno);
  // Nothing to redraw for a record missing from the snapshot, and with no columns the last index
  // would be column -1.
  if (row < 0 || columns_.empty()) return;
  emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

int TShowGridModel::RowOfRecord(uint32_t recno) const {
  // A linear search, so its cost grows with the number of rows.
  const auto it = std::find(rows_.begin(), rows_.end(), recno);
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

uint32_t TShowGridModel::RecordOfRow(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : 0;
}

int TShowGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TShowGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool TShowGridModel::IsEditedRecord(uint32_t recno) const {
  // Only dsEdit counts, and only for the table's current record; every other row is read from the
  // file.
  return table_.Active() && table_.State() == TDataSetState::dsEdit && table_.RecNo() == recno;
}

bool TShowGridModel::RecordDeleted(uint32_t recno) const {
  if (IsEditedRecord(recno)) return table_.Deleted();
  // Peek with field 0 reads the record's deletion flag, where "*" marks a deleted record.
  return const_cast<TTzDbf&>(table_).Peek(0, recno) == "*";
}

QString TShowGridModel::CellText(uint32_t recno, const GridColumn& column) const {
  const tz::FieldDef* f = FieldOf(table_, column.field);
  if (f == nullptr) return QString();
  // The edited record comes from the record buffer, so typed but unposted values show at once.
  if (IsEditedRecord(recno)) return QString::fromStdString(table_.GetFieldTrim(f->name));
  TTzDbf& table = const_cast<TTzDbf&>(table_);
  // Reads by field number and record number, without moving the table off its record.
  const std::string raw = table.Peek(table.FieldNo(f->name), recno);
  switch (f->type) {
    case 'D':
      // An all-blank date shows as an empty cell; otherwise the stored form is parsed and
      // formatted for display.
      return raw.find_first_not_of(' ') == std::string::npos
                 ? QString()
                 : QString::fromStdString(tz::FormatDate(tz::ParseDtos(raw)));
    case 'N':
    case 'F':
    case 'L':
      return QString::fromStdString(raw).trimmed();
    default:
      // Character and other field types are converted from the table's code page, then trimmed.
      return QString::fromStdString(tz::FromCodePage(raw, table.ExprCodePage())).trimmed();
  }
}

QVariant TShowGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) ||
      index.column() >= static_cast<int>(columns_.size()))
    return {};
  const uint32_t recno = rows_[index.row()];
  const GridColumn& column = columns_[index.column()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return CellText(recno, column);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(column.alignment));
    case Qt::ForegroundRole:
      // Deleted records are drawn in dark red.
      if (RecordDeleted(recno)) return QBrush(QColor(0xb0, 0x20, 0x20));
      return {};
    default:
      return {};
  }
}

QVariant TShowGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Roles other than display go to the base class.
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    return columns_[section].title;
  }
  // The vertical header shows the record number, with a "*" in front when it is deleted, for
  // example "*17".
  const uint32_t recno = RecordOfRow(section);
  if (recno == 0) return {};
  return RecordDeleted(recno) ? QStringLiteral("*%1").arg(recno) : QString::number(recno);
}

Qt::ItemFlags TShowGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A cell is editable only if editing is allowed, the column is in range, the row is the record
  // being edited and the column has a real field, so "Untitled" columns stay read-only.
  if (editing_allowed_ && index.column() < static_cast<int>(columns_.size()) &&
      IsEditedRecord(RecordOfRow(index.row())) &&
      FieldOf(table_, columns_[index.column()].field) != nullptr)
    f |= Qt::ItemIsEditable;
  return f;
}

bool TShowGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Going through flags() applies the same rules to any caller. It also makes f non-null and the
  // column in range below.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const tz::FieldDef* f = FieldOf(table_, columns_[index.column()].field);
  const QString text = value.toString();
  const QString trimmed = text.trimmed();
  // The engine would quietly store a blank date or a zero for text it cannot read; the typed
  // value is refused instead, with the reason.
  if (f->type == 'D' && !trimmed.isEmpty() && tz::ParseDate(trimmed.toStdString()).IsEmpty()) {
    emit InputRefused(u'\'' + trimmed + QStringLiteral("' is not a valid date"));
    return false;
  }
  // Blank text is accepted for both dates and numbers; only non-blank text has to parse.
  if ((f->type == 'N' || f->type == 'F') && !trimmed.isEmpty()) {
    bool ok = false;
    trimmed.toDouble(&ok);
    if (!ok) {
      emit InputRefused(u'\'' + trimmed + QStringLiteral("' is not a number"));
      return false;
    }
  }
  // The untrimmed text goes into the record buffer; nothing is posted here.
  table_.SetFieldText(f->name, text.toStdString());
  emit dataChanged(index, index);
  return true;
}

}  // namespace bw
