/*
 * Maps each ShowOrder to its index tag and to the captions the main window and the grid show for
 * it, all from one table built on first use. ShowOrderTag and GridOrderStatus take the show's
 * catalog tag because the catalog row carries no tag of its own. GridOrderOfTag goes the other
 * way, from a tag back to an order and the grid's name for it.
 */
#include "entries/show_orders.h"

namespace bw {

const std::vector<ShowOrderItem>& ShowOrders() {
  // A function-local static, built once on the first call; the row order is the menu order.
  static const std::vector<ShowOrderItem> kOrders = {
      {ShowOrder::kLastName, "name", "Last Name", "Current Index = Last Name", "Last Name",
       "IndexLastName"},
      {ShowOrder::kRegistration, "regnum", "Registration #", "Current Index = Registration #",
       "Registration #", "IndexRegNum"},
      {ShowOrder::kClassName, "classnam", "Class Name", "Current Index = Class Order", "Class Name",
       "IndexClassName"},
      {ShowOrder::kCatalog, "", "Sort Key (Catalog) Order", "Current Index = Catalog Order",
       "Sort Key (Catalog Order)", "IndexSortKey"},
      {ShowOrder::kArmband, "armband", "Armband #", "Current Index = Armband #", "Armband #",
       "IndexArmband"},
      {ShowOrder::kInputOrder, "", "Input Order", "Current Index = Input Order", "Input Order",
       "IndexInputOrder"},
  };
  return kOrders;
}

const ShowOrderItem& ShowOrderInfo(ShowOrder order) {
  for (const ShowOrderItem& item : ShowOrders())
    if (item.order == order) return item;
  // Reached only by a value outside the six enumerators, since each of them has a row above.
  return ShowOrders().front();
}

bool IsVarietyCatalogTag(const QString& catalog_tag) {
  return catalog_tag.compare(QStringLiteral("varsrtkey"), Qt::CaseInsensitive) == 0;
}

QString ShowOrderTag(ShowOrder order, const QString& catalog_tag) {
  // The catalog row's tag is empty, so the show's own choice decides: "VARSRTKEY" in any letter
  // case gives "varsrtkey", and anything else, an empty tag included, gives "srtkeyarm".
  if (order == ShowOrder::kCatalog)
    return IsVarietyCatalogTag(catalog_tag) ? QStringLiteral("varsrtkey")
                                            : QStringLiteral("srtkeyarm");
  return QString::fromLatin1(ShowOrderInfo(order).tag);
}

bool GridOrderOfTag(const QString& tag, ShowOrder& order, QString& name) {
  const QString upper = tag.toUpper();
  struct Known {
    const char* tag;
    ShowOrder order;
    const char* name;
  };
  // Entries are compared against the tag in capitals, so "armband" matches "ARMBAND"; the empty
  // tag stands for record (input) order.
  static const Known kKnown[] = {
      {"", ShowOrder::kInputOrder, "Input Order"},
      {"ARMBAND", ShowOrder::kArmband, "Armband #"},
      {"CLASSNAM", ShowOrder::kClassName, "Class Name Order"},
      {"NAME", ShowOrder::kLastName, "Last Name"},
      {"REGNUM", ShowOrder::kRegistration, "Registration #"},
      {"SRTKEYARM", ShowOrder::kCatalog, "Sort Key (Catalog Order)"},
      {"VARSRTKEY", ShowOrder::kCatalog, "Variety Key (Catalog Order)"},
  };
  for (const Known& k : kKnown) {
    if (upper == QLatin1String(k.tag)) {
      order = k.order;
      name = QString::fromLatin1(k.name);
      return true;
    }
  }
  // An unknown tag such as "zip" yields input order, the name "ZIP" and false.
  order = ShowOrder::kInputOrder;
  name = upper;
  return false;
}

QString GridOrderStatus(ShowOrder order, const QString& catalog_tag) {
  if (order == ShowOrder::kCatalog)
    return IsVarietyCatalogTag(catalog_tag)
               ? QStringLiteral("Current Index = Variety Key (Catalog Order)")
               : QStringLiteral("Current Index = Sort Key (Catalog Order)");
  return QString::fromLatin1(ShowOrderInfo(order).main_status);
}

}  // namespace bw
