// Maintenance-screen rules without widgets.
#include "data/maintenance.h"

#include <QCursor>
#include <QGuiApplication>

#include "data/data_module.h"
#include "data/user_prompt.h"

namespace bw {

// The semicolons mark where MessageDlg breaks the text into lines, so the question shows as three
// lines.
const QString kPackQuestion = QStringLiteral(
    "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you "
    "sure that is what you want?");

// Both numbers are cast to int for RightAligned and padded to 5 places, so record 7 of 120 reads
// "Rec #     7 /   120".
QString RecordStatusText(uint32_t recno, uint32_t count) {
  return QStringLiteral("Rec # ") + Tdmod::RightAligned(static_cast<int>(recno), 5) +
         QStringLiteral(" / ") + Tdmod::RightAligned(static_cast<int>(count), 5);
}

QString IndexStatusText(const QString& index_name) {
  return QStringLiteral("Current Index = ") + index_name;
}

bool PackWithQuestion(TTzDbf& table) {
  // Only the answer u'P' from the "Pack" button goes on; any other return from MessageDlg leaves
  // the table untouched and returns false.
  if (MessageDlg(QString(), QStringLiteral("?"), kPackQuestion, QStringLiteral("Cancel Pack")) !=
      u'P')
    return false;
  // Packing rewrites the whole file; the user waits for it.
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  // The cursor is changed only when the application object is a QGuiApplication, so a
  // QCoreApplication, as in tests, never reaches GUI calls.
  if (gui) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  bool ok = false;
  try {
    ok = table.Pack();
  } catch (...) {
    if (gui) QGuiApplication::restoreOverrideCursor();
    throw;
  }
  if (gui) QGuiApplication::restoreOverrideCursor();
  return ok;
}

bool FindRecord(TTzDbf& table, const FindNames& names, QString& previous_text) {
  const InputResult answer = InputDlg(
      QString(), QStringLiteral("?"),
      QStringLiteral("Enter ") + names.prompt_name + QStringLiteral(" to find: "), previous_text);
  if (!answer.ok) return false;
  previous_text = answer.text;
  const uint32_t remembered = table.RecNo();
  const uint32_t count = table.RecordCount();
  QString searched;
  bool found = false;
  // An empty tag means record-number order. With 30 records, the text "12" goes to record 12,
  // while "0" or "31" counts as not found.
  if (table.CurrentTag().empty()) {
    const int number = Tdmod::ReadWholeNumber(answer.text);
    searched = QString::number(number);
    if (number >= 1 && static_cast<uint32_t>(number) <= count) {
      table.Go(static_cast<uint32_t>(number));
      found = true;
    }
  } else {
    searched = Tdmod::TrimRight(answer.text).toUpper();
    found = table.Find(searched.toStdString());
  }
  if (!found) {
    if (remembered >= 1 && remembered <= count) table.Go(remembered);
    MessageDlg(QString(), QStringLiteral("i"),
               QStringLiteral("Could not find ") + names.message_name + u' ' + searched, QString());
  }
  return found;
}

void ForEachRecord(TTzDbf& table, const std::function<void()>& visit) {
  const uint32_t recno = table.RecNo();
  table.GoTop();
  // RecNo 0 means there is no current record, so an empty table calls visit no times. Because
  // visit runs before Next, the last record is visited once before IsEof ends the loop.
  while (table.RecNo() != 0) {
    visit();
    table.Next();
    if (table.IsEof()) break;
  }
  if (recno != 0)
    table.Go(recno);
  else
    table.GoTop();
}

TablePlaceKeeper::TablePlaceKeeper(TTzDbf& table)
    : table_(table), tag_(table.CurrentTag()), recno_(table.RecNo()) {}

TablePlaceKeeper::~TablePlaceKeeper() {
  try {
    table_.SetOrderToTag(tag_);
    // The saved number is put back only while it is still within the record count, so a table that
    // has shrunk keeps the record it is on.
    if (recno_ != 0 && recno_ <= table_.RecordCount()) table_.Go(recno_);
  } catch (...) {
    // The engine's halt handler has already told the user; a destructor must not throw.
  }
}

QString FieldTrim(const TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldTrim(field));
}

int FieldWidth(const TTzDbf& table, const std::string& field) {
  const int n = table.FieldNo(field);
  // FieldNo counts from 1 and returns 0 for an unknown name, hence the n - 1 index and the 0
  // result.
  return n > 0 ? table.Fields()[n - 1].length : 0;
}

}  // namespace bw
