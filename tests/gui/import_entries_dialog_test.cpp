// The "Import Entries from File" window on the demo show: every row previewed with its problems,
// Import held back while any row has one, columns chosen by hand, a mapping saved by name (and
// a name that could write into other settings refused), the entries added on Import, and the
// menu line in Tasks.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "../logic/data_module_fixture.h"
#include "app/menu_commands.h"
#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/settings.h"
#include "data/show_files.h"
#include "entries/entry_import.h"
#include "entries/import_entries_dialog.h"
#include "entries/main_window.h"

namespace bw {
namespace {

// Drives the Import Entries dialog offscreen over the demo show. SetUp starts the data module,
// generates the demo data and opens its show file. Open parses CSV bytes with ReadCsvDocument and
// shows a TImportEntriesDialog over the parsed document. The tests read the dialog through named
// child widgets and Plan(), set column fields directly with SetColumnField, and queue answers on
// prompt_ before the call that will ask.
template <typename T = QWidget>
T* Child(QWidget* parent, const char* name) {
  // A missing child only marks the test failed and returns null, with the widget's name in the
  // failure. ASSERT macros cannot be used in a function that returns a value.
  T* w = parent->findChild<T*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

class ImportEntriesDialogTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // The demo data is generated only after a successful startup, because GenerateDemoData writes
    // through the started module.
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm_);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    // The dialog adds its entries to the open show, so every test starts with the demo show
    // opened.
    ASSERT_EQ(OpenShowFile(dm_, demo.show_path).outcome, OpenShowOutcome::kOpened);
  }

  std::unique_ptr<TImportEntriesDialog> Open(const QByteArray& bytes) {
    // The CSV content comes only from these bytes. The path given to the dialog names the file,
    // but the dialog is handed the document already parsed.
    CsvDocument doc = ReadCsvDocument(std::string_view(bytes.constData(), bytes.size()));
    auto dialog = std::make_unique<TImportEntriesDialog>(dm_, Path(QStringLiteral("entries.csv")),
                                                         std::move(doc));
    // Shown so that the screenshot grab and the mouse clicks act on a laid-out window.
    dialog->show();
    return dialog;
  }

  Tdmod dm_;
};

TEST_F(ImportEntriesDialogTest, PreviewShowsEveryRowWithItsProblemAndHoldsImportBack) {
  // The second row names a class that the Breed section does not have, so it is the only row with
  // a problem.
  auto dialog = Open(
      "Reg No,Registered Name,Sex,Section,Class\n"
      "P1,First Dog,Dog,Breed,Open\n"
      "P2,Second Dog,Dog,Breed,Sprinting\n");
  auto* preview = Child<QTableWidget>(dialog.get(), "previewTable");
  ASSERT_EQ(preview->rowCount(), 2);
  EXPECT_EQ(preview->item(0, 1)->text(), QStringLiteral("New"));
  EXPECT_EQ(preview->item(1, 0)->text(), QStringLiteral("3"));  // the file's line
  EXPECT_EQ(preview->item(1, 1)->text(), QStringLiteral("Problem"));
  // Column 7 holds the problem text; column 1 holds the row's status.
  EXPECT_EQ(preview->item(1, 7)->text(),
            QStringLiteral("Please select a Show Class for this entry (\"Sprinting\" is not a "
                           "class of the section Breed)"));
  // A single problem row holds back the whole import, although the other row is New.
  EXPECT_FALSE(Child<QPushButton>(dialog.get(), "importButton")->isEnabled());
  EXPECT_TRUE(Child<QLabel>(dialog.get(), "summaryLabel")
                  ->text()
                  .contains(QStringLiteral("1 new, 0 already in the show, 0 repeated in the "
                                           "file, 1 with problems.")));
  // The row count covers data rows only, so the header is not among the 2.
  EXPECT_TRUE(Child<QLabel>(dialog.get(), "importFileLabel")
                  ->text()
                  .contains(QStringLiteral("UTF-8, comma separated, 2 rows")));
  const QString folder = qEnvironmentVariable("BW_SCREENSHOTS");
  // A screenshot is saved only when BW_SCREENSHOTS names a folder.
  if (!folder.isEmpty()) dialog->grab().save(folder + QStringLiteral("/import_entries.png"));
}

TEST_F(ImportEntriesDialogTest, ColumnsChosenByHandThenImported) {
  // Taken before the import, so the check afterwards counts exactly the added records.
  const uint32_t before = dm_.TzDbf1().RecordCount();
  auto dialog = Open(
      "Hund;Abteilung;Klasse;Geschlecht;Gebuehr\n"
      "H1;Breed;Open;Dog;30\n"
      "H2;Breed;Novice;Bitch;30\n");
  auto* import = Child<QPushButton>(dialog.get(), "importButton");
  // No header is a recognised field name, so nothing supplies the Section and Import stays
  // disabled.
  EXPECT_FALSE(import->isEnabled());
  EXPECT_TRUE(Child<QLabel>(dialog.get(), "summaryLabel")
                  ->text()
                  .contains(QStringLiteral("no column gives the Section")));

  // Column 4 (Gebuehr) is left without a field, which the plan accepts.
  const std::pair<int, const char*> choices[] = {
      {0, "reg"}, {1, "section"}, {2, "class"}, {3, "sex"}};
  for (const auto& [column, field] : choices)
    dialog->SetColumnField(column, ImportFieldIndex(field));
  // The plan is read straight after the choices, so it already reflects every SetColumnField call.
  EXPECT_EQ(dialog->Plan().Count(ImportRowStatus::kAdd), 2);
  ASSERT_TRUE(import->isEnabled())
      << Child<QLabel>(dialog.get(), "summaryLabel")->text().toStdString();

  // Queued before the click for the message that reports the result of the import.
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(import, Qt::LeftButton);
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), before + 2);
  ASSERT_FALSE(Messages().isEmpty());
  // The result message has two lines, which Messages() holds joined by '|'.
  EXPECT_EQ(Messages().back(),
            QStringLiteral("2 entries imported.|Dog Master: 2 added, 0 updated."));
  // A successful import closes the dialog as accepted.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ImportEntriesDialogTest, MappingsAreSavedByNameAndChosenAgain) {
  // The headers are not recognised, so the mapping to be saved must come from choices made by
  // hand.
  auto dialog = Open(
      "Hund,Abteilung,Klasse,Geschlecht\n"
      "H1,Breed,Open,Dog\n");
  const std::pair<int, const char*> choices[] = {
      {0, "reg"}, {1, "section"}, {2, "class"}, {3, "sex"}};
  for (const auto& [column, field] : choices)
    dialog->SetColumnField(column, ImportFieldIndex(field));

  // A name that would open a section of its own is refused and nothing is written.
  const QByteArray settings_before = [&] {
    // A settings file that cannot be opened counts as empty bytes, so the later comparison still
    // holds.
    QFile f(DataPaths::SettingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // In an INI-style settings file, "]" followed by a newline and "[" would end the mapping's
  // section header and start a Preferences section.
  prompt_.AnswerInput(QStringLiteral("Portal]\n[Preferences"));
  // Answers the message that refuses the name.
  prompt_.AnswerMessage(u'O');
  dialog->SaveMappingClick();
  EXPECT_TRUE(Messages().back().startsWith(QStringLiteral("A mapping's name cannot hold")));
  QFile f(DataPaths::SettingsFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The refused save must leave the settings file unchanged byte for byte.
  EXPECT_EQ(f.readAll(), settings_before);
  f.close();

  prompt_.AnswerInput(QStringLiteral("Hundeportal"));
  dialog->SaveMappingClick();
  auto* mapping = Child<QComboBox>(dialog.get(), "mappingCombo");
  // After a save the combo selects the newly saved mapping.
  EXPECT_EQ(mapping->currentText(), QStringLiteral("Hundeportal"));
  // The saved mapping pairs each field key with the header text of the column chosen for it.
  EXPECT_EQ(
      ReadSavedMapping(SettingsFile(), QStringLiteral("Hundeportal")),
      (ImportMapping{
          {"reg", "Hund"}, {"section", "Abteilung"}, {"class", "Klasse"}, {"sex", "Geschlecht"}}));

  // Back to recognised headers (none here), then the saved mapping again.
  mapping->setCurrentIndex(0);
  // Index 0 uses recognised headers only; with none here, the plan fails again.
  EXPECT_FALSE(dialog->Plan().Ok());
  mapping->setCurrentIndex(mapping->findText(QStringLiteral("Hundeportal")));
  // Choosing the saved name reapplies its header-to-field pairs to the columns, so the plan
  // passes.
  EXPECT_TRUE(dialog->Plan().Ok());
  EXPECT_TRUE(Child<QPushButton>(dialog.get(), "importButton")->isEnabled());
}

TEST_F(ImportEntriesDialogTest, TasksMenuOffersTheImport) {
  // The Import action is checked on a main window whose screens have been connected.
  TVantryMainForm window(dm_);
  ConnectScreens(window, dm_);
  auto* action = window.findChild<QAction*>(QStringLiteral("actImportEntries"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("Import Entries from File..."));
  auto* tasks = window.findChild<QMenu*>(QStringLiteral("menuTasks"));
  ASSERT_NE(tasks, nullptr);
  // The action must be listed in the Tasks menu itself, not merely exist on the window.
  EXPECT_TRUE(tasks->actions().contains(action));
}

}  // namespace
}  // namespace bw
