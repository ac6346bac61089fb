// Catalog groups: the orders of the "Catalog Groupings" screen and its two plain-text listings.
#pragma once

#include <QString>

#include <vector>

#include "reference/show_classes.h"
#include "storage/table.h"

namespace bw {

// "Catalog Group Code" (CODE) and "Section && Code" (Section).
const std::vector<IndexChoice>& CatGroupOrders();

// Caption of the listing window and the page title its print carries.
inline const QString kCatGroupListingCaption = QStringLiteral("List of Catalog Grouping Codes");
inline const QString kCatGroupPageTitle = QStringLiteral("Catalog Grouping Codes");

// "List of Codes": a line holding one blank, then per group in section-and-code order the
// section (15 wide), a tab, the code, a tab and the header (both right-trimmed). Records marked
// deleted are left out. The table's order and position are kept.
// REQUIRES: the table is open and in browse state.
QString CatGroupCodesListing(TTzDbf& cat_groups);

// "Full List": a line holding one blank, then per group in code order the code (3 wide), a tab,
// the section and the header (right-trimmed, tab between), each non-blank footer as two tabs and
// the footer, and a line holding one blank. Records marked deleted are left out; the table's
// order and position are kept.
QString CatGroupFullListing(TTzDbf& cat_groups);

}  // namespace bw
