// Show sections: the catalog format a section record carries.
#pragma once

#include <QString>

#include "storage/table.h"

namespace bw {

// The three catalog formats, in the order the screen offers them.
enum class CatalogFormat { kFull = 0, kBrief = 1, kWithScore = 2 };

// "Full Format", "Brief with Money", "With Score Line".
QString CatalogFormatCaption(CatalogFormat format);

// The format the record's flags name: full, else brief, else "With Score Line" (also when no
// flag is set).
CatalogFormat CatalogFormatOf(const TTzDbf& sections);

// Sets the chosen flag true and the other two false in the record buffer.
// REQUIRES: the table is in edit or insert state.
void SetCatalogFormat(TTzDbf& sections, CatalogFormat format);

}  // namespace bw
