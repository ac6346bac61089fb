// Junior handlers and the dog master: the rules of their maintenance screens that need no
// widgets — orders, the junior list, the dog master's sex choices and its removal of every dog.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "reference/show_classes.h"
#include "storage/table.h"

namespace bw {

// ---- Junior handlers ----

// "Last Name" (NAME), "Junior ID#" (JRNUM); the status line reads "Index = " + name.
const std::vector<IndexChoice>& JuniorOrders();
inline const QString kJuniorStatusPrefix = QStringLiteral("Index = ");

inline const QString kJuniorListingCaption = QStringLiteral("Junior Handlers");
inline const QString kJuniorPageTitle = QStringLiteral("Junior's Address List");

// The junior list: the column line "Junior ID# \tJunior's Full Name\t  Address", then per junior
// not marked deleted in the table's current order: jrnum as stored, a blank, a tab, first and
// last name (right-trimmed, one blank between), three blanks, a tab, address, two blanks, city,
// ", ", state, two blanks, zip. The table's position is kept.
// REQUIRES: the table is open and in browse state.
QString JuniorListing(TTzDbf& juniors);

// ---- Dog master ----

// "Registration #" (REGNUM), "Owner's Last name" (OWNERNAME), "Dog's Name" (DOGNAME),
// "Input Order" (none).
const std::vector<IndexChoice>& DogMasterOrders();

// The two sex words of the SexFormat preference ("Dog / Bitch"), split at "/" and trimmed;
// "Dog" and "Bitch" when it is "Unknown" or not of that form.
QStringList SexChoices(const QString& sex_format);
// The places a dog may be born in.
QStringList MasterPlaceBornChoices();

inline const QString kRemoveAllDogsQuestion =
    QStringLiteral("Are you sure you want to permanently remove all Dogs?");
// Asks kRemoveAllDogsQuestion ("No" / "Yes") and empties the table on "Yes". True when emptied.
bool RemoveAllDogs(TTzDbf& dogs);

}  // namespace bw
