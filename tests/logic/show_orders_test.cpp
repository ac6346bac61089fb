// The order table shared by the main window and the grid.
#include <gtest/gtest.h>

#include "entries/show_orders.h"
#include "qstring_print.h"

namespace bw {
namespace {

// Each row pairs an order with the catalog tag in use; only kCatalog takes its tag from that
// catalog tag, lowercased ("VARSRTKEY" gives "varsrtkey"), and its status line names Sort Key or
// Variety Key by it, while kInputOrder maps to the empty tag.
TEST(ShowOrdersTest, TagsFollowTheShowsCatalogOrder) {
  struct Case {
    ShowOrder order;
    const char* catalog_tag;
    const char* tag;
    const char* grid_status;
  };
  const Case cases[] = {
      {ShowOrder::kLastName, "srtkeyarm", "name", "Current Index = Last Name"},
      {ShowOrder::kRegistration, "srtkeyarm", "regnum", "Current Index = Registration #"},
      {ShowOrder::kClassName, "srtkeyarm", "classnam", "Current Index = Class Order"},
      {ShowOrder::kCatalog, "srtkeyarm", "srtkeyarm", "Current Index = Sort Key (Catalog Order)"},
      {ShowOrder::kCatalog, "VARSRTKEY", "varsrtkey",
       "Current Index = Variety Key (Catalog Order)"},
      {ShowOrder::kArmband, "varsrtkey", "armband", "Current Index = Armband #"},
      {ShowOrder::kInputOrder, "srtkeyarm", "", "Current Index = Input Order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Both functions get the same order and catalog tag, so the tag and the grid status line are
    // checked for agreement row by row.
    EXPECT_EQ(ShowOrderTag(c.order, QString::fromLatin1(c.catalog_tag)), QLatin1String(c.tag));
    EXPECT_EQ(GridOrderStatus(c.order, QString::fromLatin1(c.catalog_tag)),
              QLatin1String(c.grid_status));
  }
}

// Tag matching ignores case ("CLASSNAM", "VarSrtKey"); a tag no order owns returns false, sets
// kInputOrder and uses the tag upper-cased as its name.
TEST(ShowOrdersTest, GridNamesTheOrderOfAnyTagAndMarksForeignOnes) {
  struct Case {
    const char* tag;
    bool known;
    ShowOrder order;
    const char* name;
  };
  const Case cases[] = {
      {"", true, ShowOrder::kInputOrder, "Input Order"},
      {"armband", true, ShowOrder::kArmband, "Armband #"},
      {"CLASSNAM", true, ShowOrder::kClassName, "Class Name Order"},
      {"VarSrtKey", true, ShowOrder::kCatalog, "Variety Key (Catalog Order)"},
      {"srtkeyarm", true, ShowOrder::kCatalog, "Sort Key (Catalog Order)"},
      {"groupkey", false, ShowOrder::kInputOrder, "GROUPKEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Starting from kLastName, which no row expects, shows that GridOrderOfTag writes the order on
    // every path, the unknown tag included.
    ShowOrder order = ShowOrder::kLastName;
    QString name;
    EXPECT_EQ(GridOrderOfTag(QString::fromLatin1(c.tag), order, name), c.known);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(name, QLatin1String(c.name));
  }
}

}  // namespace
}  // namespace bw
