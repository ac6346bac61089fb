// Find by the current order of the show table, as the grid window offers it: the prompt is
// chosen by the first letter of the current tag's name and the answer is turned into that tag's
// key form.
#pragma once

#include <QString>

#include <string>

#include "storage/table.h"

namespace bw {

struct FindKind {
  QString name;               // what the prompt and the not-found message call the value
  int number_width = 0;       // > 0: the answer read as a number, right-aligned in this width
  bool record_order = false;  // no tag: the answer is a record number
};

// A "Armband #" (5), C "Section (first letter) + Class + Div", N "Last Name", R
// "Registration #", S "Sort Key" (3), V "Variety Sort Key" (3); no tag: "Record #". Any other
// tag searches the trimmed answer in capitals under the tag's own name.
FindKind FindKindForTag(const std::string& tag);

// "Enter " + name + " to find: ".
QString FindPromptText(const FindKind& kind);

struct FindResult {
  bool found = false;
  QString message;  // when not found: "Could not find " + name + " " + value
};

// Searches the show for the answer. Record order: a number from 1 to the record count moves
// there. Otherwise the key form of the answer is searched in the current order; when it is not
// found the table goes back to the record it stood on.
// REQUIRES: show is open and not being edited.
FindResult FindInShow(TTzDbf& show, const FindKind& kind, const QString& answer);

}  // namespace bw
