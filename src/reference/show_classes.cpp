// Show classes: orders, preview line, upper-casing and the class listing.
#include "reference/show_classes.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "data/data_module.h"
#include "output/rtf_writer.h"

namespace bw {

namespace {

// Reads the field's text untrimmed, so UpperCaseClassCodes compares and writes back the whole
// stored value and not a trimmed copy.
QString Field(const TTzDbf& table, const char* name) {
  return QString::fromStdString(table.GetFieldText(name));
}

QTextCharFormat ListingFont(double points, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The stops are given in points and converted with DocumentUnitsPerPoint. The column line and
// every record line share this block format, so each tab-separated field starts at the same stop:
// Section at 10, Class Name at 85, Div_Desc at 185, Sex at 285, SrtKey at 325 and Cat Group at
// 375.
QTextBlockFormat ColumnTabs() {
  static const double kStops[] = {10, 85, 185, 285, 325, 375};
  QList<QTextOption::Tab> tabs;
  for (const double points : kStops)
    tabs << QTextOption::Tab(points * DocumentUnitsPerPoint(), QTextOption::LeftTab);
  QTextBlockFormat f;
  f.setTabPositions(tabs);
  return f;
}

}  // namespace

// Built once on the first call and kept for the program's life, so every caller gets the same
// vector and the reference stays valid. "&&" in a caption shows as one "&" in a Qt menu. Entry 0,
// catalog order, is the one the screen opens with.
const std::vector<IndexChoice>& ClassOrders() {
  static const std::vector<IndexChoice> orders = {
      {QStringLiteral("Catalog Order (Sort Order)"),
       "SRTKEY",
       QStringLiteral("Catalog Order"),
       {QStringLiteral("Sort Key"), QStringLiteral("Sort Key")}},
      {QStringLiteral("Class Name && Div"),
       "NAME",
       QStringLiteral("Class Name"),
       {QStringLiteral("Class Name"), QStringLiteral("Class Name")}},
      {QStringLiteral("Section && Class Name"),
       "COMBO",
       QStringLiteral("Section & Class Name"),
       {QStringLiteral("Section Name"), QStringLiteral("Section Name")}},
      {QStringLiteral("Input Order"),
       "",
       QStringLiteral("Input Order"),
       {QStringLiteral("Record Number"), QStringLiteral("Record Number")}},
  };
  return orders;
}

// Only the section is put in capitals. An empty part still adds its joining blank: section
// "Regular", class "Open", an empty division and sex "Bitches" give "REGULAR  Open  Bitches".
QString CatalogPreviewLine(const TTzDbf& classes) {
  return FieldTrim(classes, "section").toUpper() + QStringLiteral("  ") +
         FieldTrim(classes, "classname") + u' ' + FieldTrim(classes, "div_desc") + u' ' +
         FieldTrim(classes, "sex_desc");
}

// A field holding only blanks is skipped, and a field is written only when capitals change it. For
// example "d" becomes "D", while "D" leaves the buffer untouched.
void UpperCaseClassCodes(TTzDbf& classes) {
  for (const char* field : {"sex", "srtkey", "cat_group"}) {
    const QString value = Field(classes, field);
    if (value.trimmed().isEmpty()) continue;
    const QString upper = value.toUpper();
    if (upper != value) classes.SetFieldText(field, upper.toStdString());
  }
}

QString ClassListingTitle(bool deleted_hidden) {
  return deleted_hidden
             ? QStringLiteral("\tList of Classes and Codes - No Deleted Records shown")
             : QStringLiteral(
                   "\tList of Classes and Codes  -  # indicates a Deleted Record not being used");
}

// Clearing first lets the deletes toggle rebuild the listing into a fresh document without keeping
// the previous text.
void BuildClassListing(TTzDbf& classes, QTextDocument& doc) {
  doc.clear();
  QTextCursor cursor(&doc);
  const QTextCharFormat title = ListingFont(10, true);
  cursor.setBlockCharFormat(title);
  cursor.insertText(ClassListingTitle(classes.HideDeletedRecs()), title);
  cursor.insertBlock(QTextBlockFormat(), title);
  cursor.insertText(QStringLiteral(" "), title);

  const QTextBlockFormat tabs = ColumnTabs();
  const QTextCharFormat columns = ListingFont(8, true);
  cursor.insertBlock(tabs, columns);
  cursor.insertText(QStringLiteral("\tSection\tClass Name\tDiv_Desc\tSex\tSrtKey\tCat Group"),
                    columns);
  // With an empty table the listing ends after the column line, with no blank line.
  if (classes.RecordCount() == 0) return;

  const QTextCharFormat regular = ListingFont(8, false);
  // This empty block is inserted once, between the column line and the records. Each record then
  // opens its own block.
  cursor.insertBlock(tabs, regular);
  ForEachRecord(classes, [&] {
    // A deleted record's "#" comes before the first tab, so it sits left of the 10-point stop.
    // leftJustified pads to 15, 25 and 25 characters but does not cut longer text.
    const QString line = (classes.Deleted() ? QStringLiteral("#") : QString()) + u'\t' +
                         FieldTrim(classes, "section").leftJustified(15) + u'\t' +
                         FieldTrim(classes, "classname").leftJustified(25) + u'\t' +
                         FieldTrim(classes, "div_desc").leftJustified(25) + u'\t' +
                         FieldTrim(classes, "sex_desc") + u'\t' + FieldTrim(classes, "srtkey") +
                         u'\t' + FieldTrim(classes, "cat_group");
    cursor.insertBlock(tabs, regular);
    cursor.insertText(line, regular);
  });
}

}  // namespace bw
