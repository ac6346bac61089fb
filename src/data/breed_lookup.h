// The breeds table as the other screens read it: a breed's varieties and the list of breeds.
// Both set the table's order to BREEDNAME (key upper(breed_name)) and move its record pointer;
// records marked deleted count like any other unless the table hides them.
#pragma once

#include <QString>
#include <QStringList>

#include "storage/table.h"

namespace bw {

// The varieties of `breed` in the order they are offered: variety_1 .. variety_<num_var>,
// right-trimmed, blank ones skipped. The breed is found by its right-trimmed name in capitals
// (the search matches the first key that starts with it). Empty when the breed is blank or not
// found or has num_var 0; variety columns the file does not have end the list.
QStringList LookupBreedVarieties(TTzDbf& breeds, const QString& breed);

// Every non-blank breed name, right-trimmed, in BREEDNAME order.
QStringList BreedList(TTzDbf& breeds);

}  // namespace bw
