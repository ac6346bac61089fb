// The orders in which the entry screen and the grid show a show's entries: one table of the
// order, its tag and the captions and status texts each window gives it.
#pragma once

#include <QString>

#include <vector>

namespace bw {

enum class ShowOrder { kLastName, kRegistration, kClassName, kCatalog, kArmband, kInputOrder };

struct ShowOrderItem {
  ShowOrder order;
  const char* tag;           // empty: record order; the catalog order's tag is the show's own
  const char* main_caption;  // the main window's "Index" item
  const char* main_status;   // its status panel text
  const char* grid_caption;  // the grid's "Index" item
  const char* name;          // the object-name stem: "act" + name, "grid" + name
};

// The six orders, in menu order.
const std::vector<ShowOrderItem>& ShowOrders();
const ShowOrderItem& ShowOrderInfo(ShowOrder order);

// True when catalog_tag is the variety catalog order ("varsrtkey").
bool IsVarietyCatalogTag(const QString& catalog_tag);

// The tag an order selects; catalog_tag is the show's catalog order ("srtkeyarm" or
// "varsrtkey"). Empty for input order.
QString ShowOrderTag(ShowOrder order, const QString& catalog_tag);

// The grid's name of the order whose tag is `tag` ("Input Order", "Armband #", "Class Name
// Order", "Last Name", "Registration #", "Sort Key (Catalog Order)", "Variety Key (Catalog
// Order)"), or the tag itself in capitals for an order of another window. `order` receives the
// matching order; false when none matches.
bool GridOrderOfTag(const QString& tag, ShowOrder& order, QString& name);

// The grid's status text of an order: "Current Index = " + its name.
QString GridOrderStatus(ShowOrder order, const QString& catalog_tag);

}  // namespace bw
