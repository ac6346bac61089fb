// Sections, classes, divisions and the codes an entry takes from them: the sort key and catalog
// group (from the show classes table) and the variety key (from the club's variety order), plus
// the catalog order built on them.
//
// The class-table functions select the COMBO order (key section+classname+div_desc+sex in full
// widths) and leave ShowClasses in that order with no filter and no while condition; callers
// that need another order set it themselves. Settings come from the current club's section of
// gendefs.ini (the IniStore overloads take any store, for tests and batch work).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "data/ini_file.h"
#include "data/settings.h"
#include "storage/table.h"

namespace bw {

class Tdmod;

// The class names of `section` (trimmed) once each, in COMBO order, records marked deleted left
// out; a name is added when it differs from the one added before it (so names that differ only
// in case are both listed). Nothing (std::nullopt) when no record's key starts with the section:
// the caller's list then keeps what it showed.
std::optional<QStringList> ClassListForSection(TTzDbf& classes, const QString& section);

// The divisions of a section's class, once each in COMBO order (blank ones and records marked
// deleted left out). Empty when the section and class have no record.
QStringList DivisionList(TTzDbf& classes, const QString& section, const QString& class_name);

struct SortKeyResult {
  QString sort_key;   // 3 characters, "999" for a deleted class record
  QString cat_group;  // right-trimmed, "ZZ" for a deleted class record
  friend bool operator==(const SortKeyResult&, const SortKeyResult&) = default;
};

// The sort key and catalog group of an entry's class record, found by section, class and
// division, each padded with blanks to its width (15, 25, 25), on the COMBO order. A class divided
// by sex is looked up again with the first letter of `sex` in capitals and takes that record when
// there is one (deleted or not). When there is none and `sex` is a word of `sex_words`, the
// first word stands for the dog classes' code "D" and the second for the bitch classes' "B"
// (so "Male" and "Hembras" find classes coded D/B, and classes coded M/F keep working);
// otherwise the first record found stands. A first match that is
// marked deleted gives "999" and "ZZ" after the warning "Invalid Class and Division Combo!;; [" +
// key + "] using 999 for Sort Key". Nothing when no record matches. Records marked deleted are
// searched even while the table hides them, so the result does not depend on which screen was
// open last.
std::optional<SortKeyResult> Get_SortKey(TTzDbf& classes, const QString& section,
                                         const QString& class_name, const QString& division,
                                         const QString& sex, const SexWords& sex_words = {});
std::optional<SortKeyResult> Get_SortKey(Tdmod& dm, const QString& section,
                                         const QString& class_name, const QString& division,
                                         const QString& sex, const SexWords& sex_words = {});

// The variety key: the position ("1", "2", ...) of `variety` in the club's variety order
// (VarSort1 .. VarSort<NumberOfVarieties>, compared exactly), "0" when it is not there, "9" when
// the trimmed section equals one of the club's combined sections. Nothing when the club has at
// most one variety. Positions of 10 and more come back whole; a one-character field keeps their
// first digit.
std::optional<QString> Get_VarKey(const IniStore& ini, int club, const QString& variety,
                                  const QString& section);
std::optional<QString> Get_VarKey(const Tdmod& dm, const QString& variety, const QString& section);

// VarSort<position> of the club: the variety printed at that position; "Unknown" when absent.
QString Get_VarSortName(const IniStore& ini, int club, int position);
QString Get_VarSortName(const Tdmod& dm, int position);

// The show-table tag of catalog order: "SRTKEYARM" for fewer than 2 varieties, else
// "VARSRTKEY" (variety key first, so each variety's classes print together).
QString CatalogOrderTagFor(int number_of_varieties);
// For the current club's NumberOfVarieties.
QString CatalogOrderTagFor(const Tdmod& dm);

}  // namespace bw
