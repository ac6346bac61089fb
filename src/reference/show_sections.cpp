// Show sections: catalog format flags.
#include "reference/show_sections.h"

namespace bw {

// Each enum value returns inside the switch. The empty string after it covers a value outside the
// three.
QString CatalogFormatCaption(CatalogFormat format) {
  switch (format) {
    case CatalogFormat::kFull:
      return QStringLiteral("Full Format");
    case CatalogFormat::kBrief:
      return QStringLiteral("Brief with Money");
    case CatalogFormat::kWithScore:
      return QStringLiteral("With Score Line");
  }
  return QString();
}

// "full" is checked before "brief", so a record with both set reads as kFull. The "with_score"
// flag itself is never read.
CatalogFormat CatalogFormatOf(const TTzDbf& sections) {
  if (sections.GetFieldBool("full")) return CatalogFormat::kFull;
  if (sections.GetFieldBool("brief")) return CatalogFormat::kBrief;
  return CatalogFormat::kWithScore;
}

// All three flags are written, so exactly one is true afterward.
void SetCatalogFormat(TTzDbf& sections, CatalogFormat format) {
  sections.SetFieldBool("full", format == CatalogFormat::kFull);
  sections.SetFieldBool("brief", format == CatalogFormat::kBrief);
  sections.SetFieldBool("with_score", format == CatalogFormat::kWithScore);
}

}  // namespace bw
