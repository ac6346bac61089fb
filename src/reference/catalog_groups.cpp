// Catalog groups: orders and listings.
#include "reference/catalog_groups.h"

#include <QStringList>

namespace bw {

namespace {

QString Raw(const TTzDbf& table, const char* field) {
  // Untrimmed field text for the padded columns; FieldTrim supplies the right-trimmed text for the
  // others.
  return QString::fromStdString(table.GetFieldText(field));
}

}  // namespace

const std::vector<IndexChoice>& CatGroupOrders() {
  static const std::vector<IndexChoice> orders = {
      {QStringLiteral("Catalog Group Code"),
       "CODE",
       QStringLiteral("Cat Group Code"),
       {QStringLiteral("Cat-Group Code"), QStringLiteral("Cat-Group Code")}},
      {QStringLiteral("Section && Code"),
       "Section",
       QStringLiteral("Section + Code"),
       {QStringLiteral("Section"), QStringLiteral("Section")}},
  };
  return orders;
}

QString CatGroupCodesListing(TTzDbf& cat_groups) {
  TablePlaceKeeper keep(cat_groups);
  // The keeper is built before the order switch, so it holds the order and record the caller had.
  cat_groups.SetOrderToTag("Section");
  QStringList lines{QStringLiteral(" ")};
  ForEachRecord(cat_groups, [&] {
    if (cat_groups.Deleted()) return;
    // Padded and truncated to 15: "Open" becomes "Open" plus 11 blanks. A longer section is cut to
    // 15 characters, so the first tab always follows the same width.
    lines << Raw(cat_groups, "section").leftJustified(15, u' ', true) + u'\t' +
                 FieldTrim(cat_groups, "cat_group") + u'\t' + FieldTrim(cat_groups, "header");
  });
  return lines.join(u'\n');
}

QString CatGroupFullListing(TTzDbf& cat_groups) {
  TablePlaceKeeper keep(cat_groups);
  cat_groups.SetOrderToTag("CODE");
  QStringList lines{QStringLiteral(" ")};
  ForEachRecord(cat_groups, [&] {
    if (cat_groups.Deleted()) return;
    lines << Raw(cat_groups, "cat_group").leftJustified(3, u' ', true) + u'\t' +
                 FieldTrim(cat_groups, "section") + u'\t' + FieldTrim(cat_groups, "header");
    for (const char* footer : {"footer1", "footer2", "footer3", "footer4"}) {
      const QString text = FieldTrim(cat_groups, footer);
      // trimmed() is only the test: a footer of blanks alone is skipped, but a kept footer keeps
      // its leading blanks.
      if (!text.trimmed().isEmpty()) lines << QStringLiteral("\t\t") + text;
    }
    lines << QStringLiteral(" ");
  });
  return lines.join(u'\n');
}

}  // namespace bw
