// The rules of the reference-table maintenance screens that need no widgets: status texts, the
// Find command, packing with its question, and walks over a table's records. The screens
// (maintenance_form.h) call these; tests call them directly.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/table.h"

namespace bw {

// "Rec # " + record number + " / " + record count, each right-aligned in 5 characters.
QString RecordStatusText(uint32_t recno, uint32_t count);
// "Current Index = " + name.
QString IndexStatusText(const QString& index_name);

// The question asked before a pack, in message-dialog form (";" breaks lines).
extern const QString kPackQuestion;

// Asks kPackQuestion with the buttons "Cancel" and "Pack" and packs the table on "Pack".
// Returns true when the table was packed (false: cancelled, or the pack itself failed).
bool PackWithQuestion(TTzDbf& table);

// What Find searches for.
struct FindNames {
  QString prompt_name;   // "Enter " + prompt_name + " to find: "
  QString message_name;  // "Could not find " + message_name + " " + text
};

// One order of a maintenance screen's Index menu.
struct IndexChoice {
  QString caption;      // menu caption ("&&" shows as "&")
  std::string tag;      // empty: record-number order
  QString status_name;  // after "Current Index = "
  FindNames find;       // what Find asks for in this order
};

// The Find command of the maintenance screens. Asks with the input dialog (application title,
// question icon) prefilled with `previous_text`, which takes the typed text when OK is pressed.
// Cancel ends the search. On a table with no order the text is read as a whole number and a
// record number from 1 to the record count becomes current; with an order the right-trimmed,
// upper-cased text is found on that order (a shorter text matches the first key starting with
// it). When nothing is found the record that was current before is made current again (when its
// number is between 1 and the record count) and the information message "Could not find " +
// message_name + " " + the converted text is shown. Returns whether a record was found.
// REQUIRES: the table is open and in browse state.
bool FindRecord(TTzDbf& table, const FindNames& names, QString& previous_text);

// Calls `visit` for each record the table's navigation reaches, in its current order, from the
// top; puts the table back on the record that was current (or on the top when none was).
// REQUIRES: the table is open and in browse state.
void ForEachRecord(TTzDbf& table, const std::function<void()>& visit);

// Saves the table's order and current record and puts them back when it goes out of scope.
class TablePlaceKeeper {
 public:
  explicit TablePlaceKeeper(TTzDbf& table);
  ~TablePlaceKeeper();
  TablePlaceKeeper(const TablePlaceKeeper&) = delete;
  TablePlaceKeeper& operator=(const TablePlaceKeeper&) = delete;

 private:
  TTzDbf& table_;
  std::string tag_;
  uint32_t recno_;
};

// Text of a field of the current record, as the screens show it (trailing blanks removed).
QString FieldTrim(const TTzDbf& table, const char* field);
// Width of a field in characters; 0 when the table has no such field.
int FieldWidth(const TTzDbf& table, const std::string& field);

}  // namespace bw
