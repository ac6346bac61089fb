// The catalog groups screen.
#include "reference/catalog_groups_form.h"

#include <QGridLayout>
#include <QLabel>

#include "data/data_module.h"
#include "data/db_controls_widget.h"
#include "output/listing_window.h"
#include "reference/catalog_groups.h"

namespace bw {

namespace {

TMaintenanceForm::Features GroupFeatures() {
  TMaintenanceForm::Features f;
  f.find_menu = true;
  return f;
}

QString& FindMemory() {
  static QString text;
  return text;
}

}  // namespace

TCatGroupForm::TCatGroupForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(dm.CatGroups(), GroupFeatures(), parent) {
  setObjectName(QStringLiteral("TCatGroupForm"));
  setWindowTitle(QStringLiteral("Catalog Groupings"));
  SetFindMemory(&FindMemory());

  QWidget* panel = RecordPanel();
  auto* grid = new QGridLayout(panel);
  int row = 0;
  // row is captured by reference and advanced on each call, so captions and edits land on
  // consecutive rows in call order. span is how many of columns 1 to 3 the edit covers.
  auto add = [&](const QString& caption, const std::string& field, int span) {
    grid->addWidget(Caption(caption, panel), row, 0);
    TDbEdit* edit = AddEdit(field);
    grid->addWidget(edit, row, 1, 1, span);
    ++row;
    return edit;
  };
  TDbEdit* code = add(QStringLiteral("Catalog Group"), "cat_group", 1);
  // Limits the code box to four "M" widths plus 16 pixels.
  code->setMaximumWidth(code->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 16);
  add(QStringLiteral("Description"), "descript", 2);
  add(QStringLiteral("Show Section"), "section", 2);
  add(QStringLiteral("Header"), "header", 3);
  // row++ gives the note its own row and moves the next field below it.
  grid->addWidget(Caption(QStringLiteral("The header is printed in bold in the catalog before "
                                         "the group."),
                          panel),
                  row++, 1, 1, 3);
  for (int n = 1; n <= 4; ++n)
    add(QStringLiteral("Footer %1").arg(n), "footer" + std::to_string(n), 3);
  grid->addWidget(Caption(QStringLiteral("The footers are printed in bold in the catalog after "
                                         "the group; blank footers are not printed."),
                          panel),
                  row++, 1, 1, 3);
  // Column 3 takes spare width and the row after the last note takes spare height, keeping the
  // fields packed at the top left.
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(row, 1);

  SetGridColumns({{"cat_group", QStringLiteral("CAT_GROUP")},
                  {"section", QStringLiteral("SECTION")},
                  {"descript", QStringLiteral("DESCRIPT")},
                  {"header", QStringLiteral("HEADER")},
                  {"footer1", QStringLiteral("FOOTER1")},
                  {"footer2", QStringLiteral("FOOTER2")},
                  {"footer3", QStringLiteral("FOOTER3")},
                  {"footer4", QStringLiteral("FOOTER4")}});
  AddReport(QStringLiteral("List of Codes"), [this] { ListingClick(Listing::kCodes); });
  AddReport(QStringLiteral("Full List"), [this] { ListingClick(Listing::kFull); });

  // Set before Start so deleted records are shown from the first display.
  Table().SetHideDeletedRecs(false);
  // Entry 0, "Catalog Group Code", is the order the screen opens in.
  SetIndexChoices(CatGroupOrders(), 0);
  Start();
  resize(720, 460);
}

void TCatGroupForm::Execute(Tdmod& dm, QWidget* parent) {
  TCatGroupForm form(dm, parent);
  form.exec();
}

void TCatGroupForm::PrepareListing(TListingWindow& window, Listing which) {
  // Both listings read the form's own table and restore its order and position, so the screen
  // behind the window is left as it was.
  window.SetPlainText(which == Listing::kCodes ? CatGroupCodesListing(Table())
                                               : CatGroupFullListing(Table()));
}

void TCatGroupForm::ListingClick(Listing which) {
  TListingWindow::Options options;
  options.caption = kCatGroupListingCaption;
  options.page_title = kCatGroupPageTitle;
  // Description and pattern are separated by "|".
  options.save_filter = QStringLiteral("Text files (*.txt)|*.txt");
  options.default_extension = QStringLiteral(".txt");
  TListingWindow window(options, this);
  PrepareListing(window, which);
  window.exec();
}

}  // namespace bw
