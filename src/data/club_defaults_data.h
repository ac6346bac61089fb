// What the Club Defaults screen reads from the reference tables: the show sections of the
// classes table, the breed list and a breed's varieties. No widgets here.
//
// Every reader scans the table by record number (records marked deleted included, as the
// screens show them) and never moves the table's record pointer or changes its order; a table
// that is not open gives empty results.
#pragma once

#include <QString>
#include <QStringList>

class TTzDbf;

namespace bw {

// The distinct section names of the classes table, trailing blanks removed, in the order of
// the COMBO tag (section+classname+div_desc+sex: the raw section bytes compared as the index
// compares them). Blank section names are left out.
QStringList ClassSections(TTzDbf& classes);

// Every non-empty breed name (trailing blanks removed) once, sorted without regard to case
// (the BREEDNAME order, upper(breed_name)).
QStringList BreedNames(TTzDbf& breeds);

struct BreedVarieties {
  bool found = false;
  int num_var = 0;        // the record's num_var; 0 when not found or the field is absent
  QStringList varieties;  // variety_1 .. variety_<num_var>, trimmed, blanks left out
};
// The first record whose breed name equals `breed` without regard to case or trailing blanks.
// Variety columns the file does not have are skipped.
BreedVarieties LookupBreed(TTzDbf& breeds, const QString& breed);

// The catalog order to show for a breed's varieties: the stored order's entries that are
// varieties of the breed, each once and in stored order, followed by the breed's varieties the
// stored order lacks, in table order. A complete stored order comes back unchanged; a missing
// or "Unknown" entry can never reach the catalog order.
QStringList ArrangeVarietyOrder(const QStringList& stored_order, const QStringList& varieties);

// Why a club ID cannot be used: it begins the name of every show file of the club and is read
// back from it up to the first "-", so it may not hold "-" or "_" (opening renames "_" to "-"),
// "/", "\", blanks, or a character a file name cannot hold (< > : " | ? * and control
// characters). The message names the first such character; empty when the ID may be used.
// Leading and trailing blanks are not looked at (the ID is stored trimmed).
QString ClubIdCharacterProblem(const QString& club_id);

}  // namespace bw
