// Show classes: the rules of the "Show Sections and Class Descriptions" screen that need no
// widgets — its orders, Find names, catalog preview line, upper-casing before a post and the class
// listing ("List of Classes and Codes").
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "data/maintenance.h"
#include "storage/table.h"

class QTextDocument;

namespace bw {

// "Catalog Order (Sort Order)" (SRTKEY), "Class Name && Div" (NAME), "Section && Class Name"
// (COMBO), "Input Order" (no tag).
const std::vector<IndexChoice>& ClassOrders();

// The class heading as it will stand in the catalog: the section right-trimmed in capitals, two
// blanks, the class name, the division and the sex text, each right-trimmed and joined by one
// blank.
QString CatalogPreviewLine(const TTzDbf& classes);

// Puts the sex code, sort key and catalog group of the record buffer in capitals (those that are
// not empty). Called before every post of a class record.
// REQUIRES: the table is in edit or insert state.
void UpperCaseClassCodes(TTzDbf& classes);

// Title line of the class listing for the table's deleted-records setting.
QString ClassListingTitle(bool deleted_hidden);

// Fills `doc` with the class listing of `classes` in its current order (records marked deleted
// included unless the table hides them, each marked "#"): title in Arial 10 point bold, a line
// holding one blank, then in 8 point with tab stops at 10, 85, 185, 285, 325 and 375 points the
// bold column line and, when the table holds records, a blank line and one line per record. The
// table's position is kept.
// REQUIRES: the table is open and in browse state.
void BuildClassListing(TTzDbf& classes, QTextDocument& doc);

}  // namespace bw
