// The show classes screen.
#include "reference/show_classes_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

#include "data/data_module.h"
#include "data/db_controls_widget.h"
#include "output/listing_window.h"
#include "reference/show_classes.h"

namespace bw {

namespace {

// Turns on the Find menu, in-grid editing and the grid's popup menu. All other features keep the
// defaults of Features.
TMaintenanceForm::Features ClassFeatures() {
  TMaintenanceForm::Features f;
  f.find_menu = true;
  f.grid_editable = true;
  f.grid_popup = true;
  return f;
}

// The previous Find text, kept while the program runs.
QString& FindMemory() {
  // A function-local static, so every opening of the screen shares it. The pointer given to
  // SetFindMemory stays valid for the whole run.
  static QString text;
  return text;
}

}  // namespace

// The widgets, grid columns and report are set up first. Then come the table settings, the index
// choice and the section list, and Start() is called last.
TShowClassesForm::TShowClassesForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(dm.ShowClasses(), ClassFeatures(), parent), dm_(dm) {
  setObjectName(QStringLiteral("TShowClassesForm"));
  setWindowTitle(QStringLiteral("Show Sections and Class Descriptions"));
  SetFindMemory(&FindMemory());

  QWidget* panel = RecordPanel();
  auto* grid = new QGridLayout(panel);
  // Read-only and skipped by focus. Its text is set only by AfterRecordShown.
  preview_ = new QLineEdit(panel);
  preview_->setObjectName(QStringLiteral("catalogPreview"));
  preview_->setReadOnly(true);
  preview_->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(Caption(QStringLiteral("Catalog Preview"), panel), 0, 0);
  grid->addWidget(preview_, 0, 1, 1, 4);

  // Two controls edit the same field in one grid cell. AfterStateChange shows exactly one of them:
  // the plain edit while browsing, the drop-down while adding or editing.
  section_edit_ = AddEdit("section");
  section_combo_ = new TDbComboBox(Table(), "section", panel);
  AddControl(section_combo_);
  auto* section_box = new QHBoxLayout;
  section_box->setContentsMargins(0, 0, 0, 0);
  section_box->addWidget(section_edit_);
  section_box->addWidget(section_combo_);
  grid->addWidget(Caption(QStringLiteral("Section"), panel), 1, 0);
  grid->addLayout(section_box, 1, 1, 1, 2);

  grid->addWidget(Caption(QStringLiteral("Class Name"), panel), 2, 0);
  grid->addWidget(AddEdit("classname"), 2, 1, 1, 3);
  grid->addWidget(Caption(QStringLiteral("Class Division"), panel), 3, 0);
  grid->addWidget(AddEdit("div_desc"), 3, 1, 1, 3);

  // Typing shows capitals here. BeforePost also upper-cases this field, the catalog group and the
  // sort key in the record buffer before each post.
  TDbEdit* sex = AddEdit("sex");
  sex->SetUpperCase(true);
  grid->addWidget(Caption(QStringLiteral("Sex Code"), panel), 4, 0);
  grid->addWidget(sex, 4, 1);
  grid->addWidget(Caption(QStringLiteral("& Description"), panel), 4, 2);
  grid->addWidget(AddEdit("sex_desc"), 4, 3);

  TDbEdit* group = AddEdit("cat_group");
  group->SetUpperCase(true);
  grid->addWidget(Caption(QStringLiteral("Catalog Group Code"), panel), 5, 0);
  grid->addWidget(group, 5, 1);

  TDbEdit* key = AddEdit("srtkey");
  key->SetUpperCase(true);
  grid->addWidget(Caption(QStringLiteral("Sort Key"), panel), 6, 0);
  grid->addWidget(key, 6, 1);

  auto* notes = Caption(
      QStringLiteral("The Sex Code must be the first letter of the sex used on entries (D for "
                     "Dog); leave it and its description blank when the class is not divided "
                     "by sex.\nThe Sort Key must be unique and is never printed: it fixes the "
                     "class's place in the catalog."),
      panel);
  notes->setWordWrap(true);
  grid->addWidget(notes, 7, 0, 1, 5);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(8, 1);
  // The cast works because TDbEdit is a QLineEdit. Each code box is made wide enough for four "M"s
  // plus 16 pixels.
  for (QLineEdit* edit :
       {static_cast<QLineEdit*>(sex), static_cast<QLineEdit*>(group), static_cast<QLineEdit*>(key)})
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 16);

  SetGridColumns({{"section", QStringLiteral("SECTION")},
                  {"classname", QStringLiteral("CLASSNAME")},
                  {"div_desc", QStringLiteral("DIV_DESC")},
                  {"sex", QStringLiteral("SEX")},
                  {"sex_desc", QStringLiteral("SEX_DESC")},
                  {"srtkey", QStringLiteral("SRTKEY")},
                  {"cat_group", QStringLiteral("CAT_GROUP")}});
  AddReport(QStringLiteral("List of Codes"), [this] { ListCodesClick(); });

  Table().SetHideDeletedRecs(true);
  // Index 0 of ClassOrders is "Catalog Order (Sort Order)".
  SetIndexChoices(ClassOrders(), 0);
  // Fills the drop-down once before Start. AfterStateChange refills it each time editing begins.
  FillSectionChoices();
  Start();
  resize(640, 420);
}

void TShowClassesForm::Execute(Tdmod& dm, QWidget* parent) {
  TShowClassesForm form(dm, parent);
  form.exec();
}

// The sections table is walked only when it is open and in browse state. Otherwise the drop-down
// gets an empty list. Deleted records and blank names are skipped and duplicates are kept once.
// The sort ignores case, so "junior" and "Best" come out as "Best", "junior".
void TShowClassesForm::FillSectionChoices() {
  QStringList names;
  TTzDbf& sections = dm_.Sections();
  if (sections.Active() && sections.State() == TDataSetState::dsBrowse) {
    ForEachRecord(sections, [&] {
      if (sections.Deleted()) return;
      const QString name = QString::fromStdString(sections.GetFieldTrim("name"));
      if (!name.isEmpty() && !names.contains(name)) names << name;
    });
  }
  names.sort(Qt::CaseInsensitive);
  section_combo_->SetChoices(names);
}

void TShowClassesForm::BeforePost() {
  UpperCaseClassCodes(Table());
}

// Moving the cursor to 0 makes a long heading show its beginning, not its end.
void TShowClassesForm::AfterRecordShown() {
  preview_->setText(CatalogPreviewLine(Table()));
  preview_->setCursorPosition(0);
}

// choosing_section_ holds the previous state, so the list is refilled only when browsing turns
// into edit or insert. A change from one editing state to the other keeps the list, and going back
// to browse clears the flag.
void TShowClassesForm::AfterStateChange() {
  const bool editing = Editing();
  if (editing && !choosing_section_) FillSectionChoices();
  choosing_section_ = editing;
  section_combo_->setVisible(editing);
  section_edit_->setVisible(!editing);
}

// The toggle callback rebuilds from Table() on each use. Both the rows and the title then follow
// the table's new deleted-records setting, which ClassListingTitle reads.
void TShowClassesForm::PrepareListing(TListingWindow& window) {
  QTextDocument doc;
  BuildClassListing(Table(), doc);
  window.SetRichText(doc);
  window.AddDeletesToggle(Table(), [this](TListingWindow& w) {
    QTextDocument again;
    BuildClassListing(Table(), again);
    w.SetRichText(again);
  });
}

// The listing is saved as RTF, and exec() shows it modally until the user closes it.
void TShowClassesForm::ListCodesClick() {
  TListingWindow::Options options;
  options.caption = QStringLiteral("List of Classes and Codes");
  options.page_title = QStringLiteral("List of Classes and Codes");
  options.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  options.default_extension = QStringLiteral(".rtf");
  TListingWindow window(options, this);
  PrepareListing(window);
  window.exec();
}

}  // namespace bw
