// Confirm Sort Keys: recomputes the sort key, catalog group and variety key of every entry of the
// open show from the current show classes and variety order, after the secretary changed them.
// The window (confirm_sort_keys_form.h) and `benchwick-cli sortkeys` both run this.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "data/data_module.h"

namespace bw {

inline const QString kConfirmSortKeysTitle = QStringLiteral("Confirm Sort Keys ");
inline const QString kConfirmSortKeysText = QStringLiteral(
    "You only need to use this Option if you have modified the Classes Sort Keys after inputting "
    "entries for a show.");

struct SortKeyRunResult {
  uint32_t processed = 0;  // entries recomputed (deleted ones are not)
  uint32_t changed = 0;    // entries whose stored codes differed and were rewritten
};

// Called once per record, deleted ones included: (records done, record count).
using SortKeyProgress = std::function<void(uint32_t done, uint32_t total)>;

// Clears the show's filter, selects record order and, for each record not marked deleted, takes
// section, class, division, sex and variety (trimmed at both ends) and recomputes:
//  - srtkey and cat_group with Get_SortKey; an entry without a class record keeps its stored
//    values (a deleted class record gives "999" and "ZZ" with its message);
//  - varkey with Get_VarKey when the variety is not blank; when the club has at most one
//    variety (no key computed) the entry keeps its stored key.
// An entry is written (Edit, Post) only when one of its codes differs from what is stored, so a
// second run changes nothing. Leaves the show in record order on its first record; the caller
// puts back the order and position it wants.
// REQUIRES: the show (Tdmod::TzDbf1) is open and browsing; a UserPrompt for the messages.
SortKeyRunResult ConfirmSortKeys(Tdmod& dm, const SortKeyProgress& progress = {});

}  // namespace bw
