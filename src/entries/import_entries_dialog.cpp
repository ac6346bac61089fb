/*
 * Lets the user match each column of an already-read CSV document to an entry field, previews what
 * importing would do to every row, and runs the import. The header row becomes headers_.
 * FillColumns builds one field combo per column from a ColumnPlan, which is either recognised from
 * the headers or taken from a saved mapping. Changing a column's combo, or choosing a mapping,
 * runs Replan. Replan reads the combos back through ColumnsChosen, rebuilds plan_ with PlanImport,
 * and redraws the preview and the summary. filling_ is set while combos are changed by code, so
 * that their signals do not replan or reload a mapping midway. Execute asks for the file and opens
 * the dialog modally.
 */
#include "entries/import_entries_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/settings.h"
#include "data/user_prompt.h"

namespace bw {

namespace {

const QString kTitle = QStringLiteral("Import Entries from File");
const QString kRecognised = QStringLiteral("(headers recognised)");
const QString kNotImported = QStringLiteral("(not imported)");

QString StatusText(ImportRowStatus status) {
  // A value outside the four statuses falls through to an empty text.
  switch (status) {
    case ImportRowStatus::kAdd:
      return QStringLiteral("New");
    case ImportRowStatus::kInShow:
      return QStringLiteral("In show");
    case ImportRowStatus::kRepeated:
      return QStringLiteral("Repeated");
    case ImportRowStatus::kProblem:
      return QStringLiteral("Problem");
  }
  return {};
}

// A field the row lacks shows as an empty cell.
QString Value(const ImportRow& row, const char* field) {
  const auto it = row.values.find(field);
  return it == row.values.end() ? QString() : it->second;
}

}  // namespace

TImportEntriesDialog::TImportEntriesDialog(Tdmod& dm, const QString& path, CsvDocument document,
                                           QWidget* parent)
    : QDialog(parent), dm_(dm), path_(path), document_(std::move(document)) {
  setWindowTitle(kTitle);
  setObjectName(QStringLiteral("TImportEntriesDialog"));
  // front() needs the header row the constructor requires; its fields become the column names.
  for (const std::string& h : document_.rows.front().fields) headers_ << QString::fromStdString(h);

  auto* layout = new QVBoxLayout(this);
  file_label_ = new QLabel(this);
  file_label_->setObjectName(QStringLiteral("importFileLabel"));
  layout->addWidget(file_label_);

  auto* mapping_row = new QHBoxLayout;
  mapping_row->addWidget(new QLabel(QStringLiteral("Columns:"), this));
  mapping_ = new QComboBox(this);
  mapping_->setObjectName(QStringLiteral("mappingCombo"));
  mapping_->addItem(kRecognised);
  // Saved names come after item 0, so index 0 always stands for the recognised headers.
  mapping_->addItems(SavedMappingNames(SettingsFile()));
  mapping_row->addWidget(mapping_, 1);
  auto* save = new QPushButton(QStringLiteral("Save &Mapping..."), this);
  save->setObjectName(QStringLiteral("saveMappingButton"));
  mapping_row->addWidget(save);
  layout->addLayout(mapping_row);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  // Both tables are parented to the vertical splitter, so they share the height and the user can
  // drag the divider between them.
  columns_ = new QTableWidget(0, 3, splitter);
  columns_->setObjectName(QStringLiteral("columnTable"));
  columns_->setHorizontalHeaderLabels({QStringLiteral("Column in the file"),
                                       QStringLiteral("First value"),
                                       QStringLiteral("Entry field")});
  columns_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  columns_->verticalHeader()->hide();
  columns_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_ = new QTableWidget(0, 8, splitter);
  preview_->setObjectName(QStringLiteral("previewTable"));
  preview_->setHorizontalHeaderLabels(
      {QStringLiteral("Line"), QStringLiteral("Status"), QStringLiteral("Registration #"),
       QStringLiteral("Dog's Registered Name"), QStringLiteral("Section"), QStringLiteral("Class"),
       QStringLiteral("Division"), QStringLiteral("Problems")});
  preview_->horizontalHeader()->setStretchLastSection(true);
  preview_->verticalHeader()->hide();
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
  preview_->setWordWrap(true);
  layout->addWidget(splitter, 1);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("summaryLabel"));
  summary_->setWordWrap(true);
  layout->addWidget(summary_);

  auto* buttons = new QDialogButtonBox(this);
  import_ = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
  import_->setObjectName(QStringLiteral("importButton"));
  QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  layout->addWidget(buttons);

  connect(import_, &QPushButton::clicked, this, [this] {
    if (ImportClick()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(save, &QPushButton::clicked, this, &TImportEntriesDialog::SaveMappingClick);
  connect(mapping_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // index <= 0 covers item 0 and -1 (no item chosen); both mean the recognised headers.
    if (!filling_) ChooseMapping(index <= 0 ? QString() : mapping_->itemText(index));
  });

  // Any separator other than tab or semicolon is described as comma.
  const QString separator = document_.separator == '\t'  ? QStringLiteral("tab")
                            : document_.separator == ';' ? QStringLiteral("semicolon")
                                                         : QStringLiteral("comma");
  // The first arg() call fills %1 to %3 and the second fills %4; rows.size() - 1 leaves out the
  // header, so a document of 121 rows reports 120.
  file_label_->setText(QStringLiteral("%1  (%2, %3 separated, %4 rows)")
                           .arg(QFileInfo(path_).fileName(),
                                QString::fromUtf8(CsvEncodingName(document_.encoding)), separator)
                           .arg(document_.rows.size() - 1));
  FillColumns(AutoColumns(headers_));
  Replan();
  resize(900, 640);
}

void TImportEntriesDialog::FillColumns(const ColumnPlan& plan) {
  // No combo signal may replan while rows are only partly rebuilt; callers replan once after
  // filling.
  filling_ = true;
  columns_->setRowCount(static_cast<int>(headers_.size()));
  const auto& fields = ImportFields();
  for (int c = 0; c < static_cast<int>(headers_.size()); ++c) {
    columns_->setItem(c, 0, new QTableWidgetItem(headers_[c]));
    QString sample;
    // Takes the first non-empty value down the data rows, skipping rows shorter than the header;
    // simplified() turns an all-space value into empty, so the search goes on.
    for (size_t r = 1; r < document_.rows.size() && sample.isEmpty(); ++r)
      if (c < static_cast<int>(document_.rows[r].fields.size()))
        sample = QString::fromStdString(document_.rows[r].fields[c]).simplified();
    columns_->setItem(c, 1, new QTableWidgetItem(sample));
    auto* choice = new QComboBox(columns_);
    choice->addItem(kNotImported);
    for (const ImportField& f : fields) choice->addItem(QString::fromUtf8(f.header));
    // Columns beyond the plan's list are not imported (-1); the combo index is field + 1 because
    // item 0 is "(not imported)", so field 0 selects item 1.
    const int field =
        c < static_cast<int>(plan.field_of_column.size()) ? plan.field_of_column[c] : -1;
    choice->setCurrentIndex(field + 1);
    connect(choice, &QComboBox::currentIndexChanged, this, [this] {
      if (!filling_) Replan();
    });
    columns_->setCellWidget(c, 2, choice);
  }
  filling_ = false;
}

ColumnPlan TImportEntriesDialog::ColumnsChosen() const {
  ImportMapping mapping;
  for (int c = 0; c < columns_->rowCount(); ++c) {
    const auto* choice = qobject_cast<QComboBox*>(columns_->cellWidget(c, 2));
    // Reverses the + 1 offset: item 0 gives -1 and the column is skipped; a cell without a combo
    // is skipped too.
    const int field = choice == nullptr ? -1 : choice->currentIndex() - 1;
    if (field >= 0)
      mapping.emplace_back(QString::fromUtf8(ImportFields()[field].name), headers_[c]);
  }
  // Building a name-to-header mapping and passing it through MappedColumns resolves hand choices
  // the same way as saved mappings.
  return MappedColumns(headers_, mapping);
}

void TImportEntriesDialog::SetColumnField(int column, int field) {
  // Setting the index fires the combo's signal, which replans unless filling_ is set.
  if (auto* choice = qobject_cast<QComboBox*>(columns_->cellWidget(column, 2)))
    choice->setCurrentIndex(field + 1);
}

void TImportEntriesDialog::ChooseMapping(const QString& name) {
  if (name.isEmpty()) {
    FillColumns(AutoColumns(headers_));
  } else {
    const auto mapping = ReadSavedMapping(SettingsFile(), name);
    // A mapping that cannot be read leaves the columns and the plan as they were.
    if (!mapping) return;
    FillColumns(MappedColumns(headers_, *mapping));
  }
  Replan();
}

void TImportEntriesDialog::Replan() {
  plan_ = PlanImport(dm_, document_, ColumnsChosen());
  ShowPreview();
}

void TImportEntriesDialog::ShowPreview() {
  // Dropping to zero rows first discards every old item before the table is resized.
  preview_->setRowCount(0);
  preview_->setRowCount(static_cast<int>(plan_.rows.size()));
  const QColor problem(255, 214, 214), skipped(232, 232, 232);
  for (int r = 0; r < static_cast<int>(plan_.rows.size()); ++r) {
    const ImportRow& row = plan_.rows[r];
    // The last cell lists the problems, then the skip reason, then the notes, one per line.
    QStringList said = row.problems;
    if (!row.skipped_because.isEmpty()) said << row.skipped_because;
    for (const QString& n : row.notes) said << QStringLiteral("note: ") + n;
    const QStringList cells = {QString::number(row.line), StatusText(row.status),
                               Value(row, "reg"),         Value(row, "dog"),
                               Value(row, "section"),     Value(row, "class"),
                               Value(row, "div"),         said.join(QStringLiteral("\n"))};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Problem rows are tinted red, rows already in the show or repeated are grey, and new rows
      // keep the default background.
      if (row.status == ImportRowStatus::kProblem) item->setBackground(problem);
      if (row.status == ImportRowStatus::kInShow || row.status == ImportRowStatus::kRepeated)
        item->setBackground(skipped);
      // The tooltip on the last cell lets long problem text be read whole.
      if (c == cells.size() - 1) item->setToolTip(cells[c]);
      preview_->setItem(r, c, item);
    }
  }
  preview_->resizeColumnsToContents();
  preview_->resizeRowsToContents();

  QStringList lines;
  for (const QString& p : plan_.columns.problems) lines << p;
  for (const QString& p : plan_.file_problems) lines << p;
  lines << QStringLiteral(
               "%1 new, %2 already in the show, %3 repeated in the file, %4 with "
               "problems.")
               .arg(plan_.Count(ImportRowStatus::kAdd))
               .arg(plan_.Count(ImportRowStatus::kInShow))
               .arg(plan_.Count(ImportRowStatus::kRepeated))
               .arg(plan_.Count(ImportRowStatus::kProblem));
  if (!plan_.Ok())
    lines << QStringLiteral("Mend the problems (in the file or the column choices) to import.");
  summary_->setText(lines.join(u'\n'));
  // Import needs a plan without problems and at least one new row; a file whose rows are all in
  // the show or repeated leaves it disabled.
  import_->setEnabled(plan_.Ok() && plan_.Count(ImportRowStatus::kAdd) > 0);
}

void TImportEntriesDialog::SaveMappingClick() {
  // Saves the choices as they stand in the combos, including hand changes, not the mapping last
  // loaded.
  const ImportMapping mapping = MappingOf(headers_, ColumnsChosen());
  // Offers the chosen saved name as the default, so saving again can overwrite it; with item 0 the
  // default is empty.
  const QString current = mapping_->currentIndex() > 0 ? mapping_->currentText() : QString();
  const InputResult answer =
      InputDlg(kTitle, QStringLiteral("?"), QStringLiteral("Save these columns as:"), current);
  if (!answer.ok) return;
  IniFile ini = SettingsFile();
  // When the write fails the list is left unchanged.
  if (const IniWriteResult w = SaveMapping(ini, answer.text, mapping); !w) {
    MessageDlg(kTitle, QStringLiteral("!"), w.error, QString());
    return;
  }
  // Keeps setCurrentIndex from triggering ChooseMapping, which would re-read and refill the
  // columns just saved.
  filling_ = true;
  const QString name = answer.text.trimmed();
  int index = -1;
  // The search starts at item 1 to skip the recognised-headers item and matches without regard to
  // case; a later match replaces an earlier one, and with no match the name is appended.
  for (int i = 1; i < mapping_->count(); ++i)
    if (mapping_->itemText(i).compare(name, Qt::CaseInsensitive) == 0) index = i;
  if (index < 0) {
    mapping_->addItem(name);
    index = mapping_->count() - 1;
  }
  mapping_->setCurrentIndex(index);
  filling_ = false;
}

bool TImportEntriesDialog::ImportClick() {
  // The method is public and can be called while the button is disabled, so the plan is checked
  // again here.
  if (!plan_.Ok()) return false;
  const ImportResult result = RunImport(dm_, plan_);
  if (!result.ok) {
    MessageDlg(kTitle, QStringLiteral("H"), result.error, QString());
    // After a failure the show may have changed, so the plan and preview are rebuilt and the
    // dialog stays open.
    Replan();
    return false;
  }
  MessageDlg(kTitle, QStringLiteral("i"),
             QStringLiteral("%1 entries imported.;Dog Master: %2 added, %3 updated.")
                 .arg(result.added)
                 .arg(result.dogs_added)
                 .arg(result.dogs_updated),
             QString());
  return true;
}

bool TImportEntriesDialog::Execute(Tdmod& dm, QWidget* parent) {
  FileRequest request;
  request.mode = FileRequest::Mode::kOpen;
  request.title = QStringLiteral("Import Entries from File");
  request.filter = QStringLiteral("Entry Files  (*.csv;*.txt)|*.csv;*.txt|All Files|*");
  request.must_exist = true;
  const std::optional<QString> path = ChooseFile(request);
  // A cancelled file choice returns false without any message.
  if (!path) return false;
  ImportFile file = ReadImportFile(*path);
  if (!file.document) {
    MessageDlg(kTitle, QStringLiteral("H"), file.error, QString());
    return false;
  }
  TImportEntriesDialog dialog(dm, *path, std::move(*file.document), parent);
  // Accepted only follows a successful ImportClick, so true means entries were added.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace bw
