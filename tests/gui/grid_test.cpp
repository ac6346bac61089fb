// The grid window: its columns saved to and read from gendefs.ini, the field chooser, read-only
// and editing modes with the WARNING box, its Index menu and status texts, Find in each order,
// Hide Deletes and UnDelete.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "modal_util.h"

#include <functional>

#include "../logic/data_module_fixture.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "entries/entry_find.h"
#include "entries/entry_grid_fields_dialog.h"
#include "entries/entry_grid_model.h"
#include "entries/entry_grid_window.h"
#include "entries/entry_rules.h"

namespace bw {
namespace {

// One record appended to the show table by SetUp; each text goes in through SetFieldText exactly
// as written, including the leading spaces and zeros that the Find cases depend on.
struct Row {
  const char* last;
  const char* reg;
  const char* arm;
  const char* srtkey;
  const char* varkey;
  const char* cls;
  // Only DAVIS sets this, so record 4 is the one deleted record while it stays visible unless Hide
  // Deletes is on.
  bool deleted = false;
};

// Record order: ADAMS 1, BAKER 2, COLE 3, DAVIS 4 (deleted).
const std::vector<Row> kRows = {
    {"ADAMS", "AB100", "  7", "  5", "1", "PUPPY"},
    {"BAKER", "CD200", "012", "010", "2", "OPEN"},
    {"COLE", "EF300", "3", " 12", "", "NOVICE"},
    {"DAVIS", "GH400", "  9", " 20", "1", "VETERAN", true},
};

using bwtest::WhenModalOpens;

// Gives every test an open show table with four records, ordered by the name tag, with the cursor
// on the first record; each test then builds the grid window itself through Open.
class GridTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // The data module must start up before TzDbf1 is used; any other status stops the test here.
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    const QString path = Root() + QStringLiteral("shows/ABC-00012-10-05-2002.dbf");
    // Writes an empty table with the catalog's field list, so the grid's default columns match
    // Fields() of that table.
    test::WriteTable(path, CatalogTable(TableId::kTzDbf1).fields, {});
    TTzDbf& show = dm_.TzDbf1();
    show.SetDbfFileName(path.toStdString());
    show.SetExclusive(true);
    ASSERT_TRUE(show.Open());
    // The show indexes are built on the empty table, before any record is appended.
    ASSERT_TRUE(dm_.IndexStep_Show());
    for (const Row& r : kRows) {
      show.Append();
      show.SetFieldText("last", r.last);
      show.SetFieldText("reg", r.reg);
      show.SetFieldText("arm", r.arm);
      show.SetFieldText("srtkey", r.srtkey);
      show.SetFieldText("varkey", r.varkey);
      show.SetFieldText("class", r.cls);
      // Each record is posted before Delete, so Delete acts on the record just written; records
      // are numbered 1 to 4 in kRows order.
      ASSERT_TRUE(show.Post());
      if (r.deleted) show.Delete();
    }
    // The grid opens in whatever order the table already has (see
    // OpeningNamesTheShowsCurrentOrder), so name order makes row 0 ADAMS and row 3 DAVIS.
    show.SetOrderToTag("name");
    show.First();
  }
  // Destroys the window at the end of every test, whether or not the test closed it.
  void TearDown() override { form_.reset(); }

  // Writes every section, key and value triple into the settings file in one Update; a failing
  // Update ends only this helper, through ASSERT_TRUE.
  void Settings(const std::vector<std::array<const char*, 3>>& keys) {
    IniFile ini(DataPaths::SettingsFile());
    ASSERT_TRUE(ini.Update([&](IniDocument& doc) {
      for (const auto& k : keys)
        doc.SetValue(QLatin1String(k[0]), QLatin1String(k[1]), QLatin1String(k[2]));
    }));
  }
  // A second call builds the new window before the assignment destroys the old one, so a test can
  // reopen and see what the first window saved; the catalog tag decides what the Sort Key item of
  // the Index menu selects.
  void Open(const char* catalog_tag = "srtkeyarm") {
    form_ = std::make_unique<TShwGridForm>(dm_, QLatin1String(catalog_tag));
    form_->show();
  }
  // Looks a child up by object name; when it is absent, the failure message carries the name.
  template <typename T = QAction>
  T* W(const char* name) {
    T* w = form_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Field names in column order, for comparing whole column lists at once.
  QStringList Fields(const std::vector<GridColumn>& columns) {
    QStringList out;
    for (const GridColumn& c : columns) out << c.field;
    return out;
  }
  // Reads the table's current record, not the grid's selection, so it shows where the table cursor
  // went.
  QString Last() { return QString::fromStdString(dm_.TzDbf1().GetFieldTrim("last")); }
  // Finds the column showing the field and returns the model's display text; "<no column>" makes a
  // comparison fail visibly when the field is not shown.
  QString Cell(int row, const char* field) {
    const auto& columns = form_->Model().Columns();
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c].field == QLatin1String(field))
        return form_->Model().data(form_->Model().index(row, static_cast<int>(c))).toString();
    return QStringLiteral("<no column>");
  }
  // Model column of the field, or -1 when it is not shown.
  int Column(const char* field) {
    const auto& columns = form_->Model().Columns();
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c].field == QLatin1String(field)) return static_cast<int>(c);
    return -1;
  }

  Tdmod dm_;
  std::unique_ptr<TShwGridForm> form_;
};

// ---- Columns ---------------------------------------------------------------------------------

TEST_F(GridTest, ColumnsAreSavedOnClosingAndReadOnOpening) {
  // No grid settings have been written yet, so the columns come from the table alone.
  Open();
  // Nothing saved: one column per field, in table order.
  const std::vector<GridColumn>& defaults = form_->Model().Columns();
  ASSERT_EQ(defaults.size(), dm_.TzDbf1().Fields().size());
  EXPECT_EQ(defaults[0].field, u"dog");
  EXPECT_EQ(defaults[0].title, u"DOG");
  EXPECT_EQ(defaults[Column("show_num")].alignment, GridAlignment::kRight);
  // Deleted DAVIS counts, since Hide Deletes is off.
  EXPECT_EQ(form_->Model().rowCount(), 4);  // deleted entries shown
  EXPECT_EQ(Cell(0, "last"), u"ADAMS");

  // The field chooser: hide all, bring back three, put them in order.
  WhenModalOpens([](QWidget* modal) {
    // Runs when the chooser opens modally from the trigger below, which is why it is registered
    // before that trigger.
    auto* chooser = qobject_cast<TShwGridFieldsDialog*>(modal);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), u"Field List Manager");
    EXPECT_TRUE(chooser->Hidden().isEmpty());
    // Empties Displayed, so the next move decides both which fields are kept and their order.
    chooser->AllToHiddenClick();
    auto* hidden = chooser->findChild<QListWidget*>(QStringLiteral("hiddenList"));
    for (const char* name : {"reg", "last", "arm"})
      hidden->findItems(QLatin1String(name), Qt::MatchExactly).first()->setSelected(true);
    chooser->ToDisplayedClick();
    EXPECT_EQ(chooser->Displayed(), (QStringList{"reg", "last", "arm"}));
    // Closing the chooser applies its Displayed list to the model.
    QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("closeButton")),
                      Qt::LeftButton);
  });
  W<QAction>("gridSelectFields")->trigger();
  EXPECT_EQ(Fields(form_->Model().Columns()), (QStringList{"reg", "last", "arm"}));

  // A header dragged: the order on screen is what counts; a width changed.
  auto* view = W<QTableView>("showGrid");
  // Only the visual order changes: the model keeps reg, last, arm, while ShownColumns reads the
  // header's visual order and gives arm, reg, last.
  view->horizontalHeader()->moveSection(2, 0);
  // Logical section 1 is "last", which after the move sits at visual position 2; that is why the
  // width shows up under TzGrid1[2] below.
  view->horizontalHeader()->resizeSection(1, 150);
  const std::vector<GridColumn> shown = form_->ShownColumns();
  EXPECT_EQ(Fields(shown), (QStringList{"arm", "reg", "last"}));
  // Accepting the window writes the shown columns to the settings file.
  form_->done(QDialog::Accepted);

  IniFile ini(DataPaths::SettingsFile());
  // Keys are numbered by position on screen, so position 0 holds arm, the column dragged to the
  // front.
  EXPECT_EQ(ini.ReadString(QStringLiteral("ShowGridFields"), QStringLiteral("TzGrid1[0]"),
                           kUnknownSetting),
            u"arm");
  EXPECT_EQ(ini.ReadString(QStringLiteral("ShowGridWidths"), QStringLiteral("TzGrid1[2]"),
                           kUnknownSetting),
            u"150");
  // Only three columns were shown, so no fourth key exists and the read falls back to
  // kUnknownSetting.
  EXPECT_EQ(ini.ReadString(QStringLiteral("ShowGridFields"), QStringLiteral("TzGrid1[3]"),
                           kUnknownSetting),
            kUnknownSetting);
  // Reading the file back gives exactly the columns that were shown, titles, widths and alignment
  // included.
  EXPECT_EQ(ReadGridColumns(ini), shown);

  // Opened again: the same columns.
  Open();
  // The reopened window restores the saved visual order and widths.
  EXPECT_EQ(form_->ShownColumns(), shown);
  // Reset to defaults: every field again.
  W<QAction>("gridResetDefaults")->trigger();
  // Reset to defaults brings back one column per table field, as with nothing saved.
  EXPECT_EQ(form_->Model().columnCount(), static_cast<int>(dm_.TzDbf1().Fields().size()));
}

TEST_F(GridTest, SavedColumnsAsAnotherCopyWroteThem) {
  // Position 0 is complete, position 1 names a field the table lacks, and position 2 is missing,
  // so reading stops there and TzGrid1[3] is never seen.
  Settings({{"ShowGridFields", "TzGrid1[0]", "last"},
            {"ShowGridTitles", "TzGrid1[0]", "Owner"},
            {"ShowGridWidths", "TzGrid1[0]", "90"},
            {"ShowGridAlignment", "TzGrid1[0]", "Right"},
            {"ShowGridFields", "TzGrid1[1]", "nosuchfield"},
            {"ShowGridFields", "TzGrid1[3]", "reg"}});  // after a gap: not read
  Open();
  const std::vector<GridColumn>& columns = form_->Model().Columns();
  // Two columns result: last and nosuchfield.
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0], (GridColumn{"last", "Owner", 90, GridAlignment::kRight}));
  EXPECT_EQ(form_->Model().headerData(0, Qt::Horizontal).toString(), u"Owner");
  // "Right" in the settings becomes right alignment, vertically centred.
  EXPECT_EQ(form_->Model().data(form_->Model().index(0, 0), Qt::TextAlignmentRole).toInt(),
            static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
  // A field the table does not have shows nothing and takes no typing.
  EXPECT_EQ(form_->Model().data(form_->Model().index(0, 1)).toString(), u"");
  // A kUntitledColumn entry from the chooser turns back into a column with an empty field name.
  EXPECT_EQ(ColumnsFromChooser(QStringList{kUntitledColumn, QStringLiteral("last")}, columns, {})[0]
                .field,
            u"");
}

// ---- Read-only and editing -------------------------------------------------------------------

TEST_F(GridTest, ReadOnlyUntilEditingIsAllowedAfterTheWarning) {
  // Counted before the window opens, to prove later that editing in the grid adds no dog records.
  const uint32_t dogs_before = dm_.Dogs().RecordCount();
  Open();
  TShowGridModel& model = form_->Model();
  const QModelIndex last_cell = model.index(0, Column("last"));
  EXPECT_EQ(form_->StatusText(1),
            u"View the Current Show Records by current index - No Editing Allowed");
  EXPECT_FALSE(model.flags(last_cell) & Qt::ItemIsEditable);
  // Read-only mode refuses the write itself, not just the editor.
  EXPECT_FALSE(model.setData(last_cell, QStringLiteral("XX")));
  EXPECT_TRUE(W<QPushButton>("gridEditButton")->isHidden());
  EXPECT_EQ(W<QAction>("gridAllowEditing")->text(), u"Allow Editing");

  // Queues the Okay answer for the WARNING box before the trigger raises it.
  prompt_.AnswerMessage(u'O');
  W<QAction>("gridAllowEditing")->trigger();
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].title, kGridWarningTitle);
  EXPECT_EQ(prompt_.asked()[0].lines, (QStringList{"Any changes made to the records here",
                                                   "will NOT be reflected in other related",
                                                   "databases and may cause errors later."}));
  EXPECT_EQ(prompt_.asked()[0].buttons, QStringList{"Okay"});
  EXPECT_EQ(form_->StatusText(1), u"Editing of Records in the database is now permitted");
  EXPECT_EQ(W<QAction>("gridAllowEditing")->text(), u"Make Read Only");
  for (const char* b :
       {"gridEditButton", "gridSaveButton", "gridCancelButton", "gridUnDeleteButton"})
    EXPECT_FALSE(W<QPushButton>(b)->isHidden()) << b;
  // Save stays disabled until a record is put in edit.
  EXPECT_FALSE(W<QPushButton>("gridSaveButton")->isEnabled());
  EXPECT_TRUE(W<QPushButton>("gridEditButton")->isEnabled());
  // Allowed, but only the record put in edit takes typing.
  EXPECT_FALSE(model.flags(last_cell) & Qt::ItemIsEditable);

  // Edit acts on the current record, row 0 (ADAMS), so only that row becomes editable.
  QTest::mouseClick(W<QPushButton>("gridEditButton"), Qt::LeftButton);
  EXPECT_EQ(dm_.TzDbf1().State(), TDataSetState::dsEdit);
  EXPECT_TRUE(W<QPushButton>("gridSaveButton")->isEnabled());
  // Find and UnDelete would move or change records while one is in edit, so both are disabled
  // meanwhile.
  EXPECT_FALSE(W<QPushButton>("gridFindButton")->isEnabled());
  EXPECT_FALSE(W<QPushButton>("gridUnDeleteButton")->isEnabled());
  EXPECT_FALSE(model.flags(model.index(1, Column("last"))) & Qt::ItemIsEditable);
  ASSERT_TRUE(model.setData(last_cell, QStringLiteral("ADAMSON")));
  // A date that is no date is refused, with the reason.
  const QModelIndex bdate = model.index(0, Column("bdate"));
  // Answers the message box that reports the bad date.
  prompt_.AnswerMessage(u'O');
  // February has no 30th, so the model refuses the text and keeps the cell as it was.
  EXPECT_FALSE(model.setData(bdate, QStringLiteral("02/30/2020")));
  EXPECT_EQ(Messages().back(), u"'02/30/2020' is not a valid date");
  QTest::mouseClick(W<QPushButton>("gridSaveButton"), Qt::LeftButton);
  EXPECT_EQ(dm_.TzDbf1().State(), TDataSetState::dsBrowse);
  // Peek reads the stored text of record 1, which is padded to the field width, so only the first
  // seven characters are compared.
  EXPECT_EQ(dm_.TzDbf1().Peek(dm_.TzDbf1().FieldNo("last"), 1).substr(0, 7), "ADAMSON");
  EXPECT_EQ(Cell(0, "last"), u"ADAMSON");
  EXPECT_EQ(dm_.Dogs().RecordCount(), dogs_before);  // the grid teaches no other table

  // Cancel leaves the record as it was.
  QTest::mouseClick(W<QPushButton>("gridEditButton"), Qt::LeftButton);
  // The typed text exists only in the edit buffer until Save.
  model.setData(last_cell, QStringLiteral("NOT KEPT"));
  QTest::mouseClick(W<QPushButton>("gridCancelButton"), Qt::LeftButton);
  EXPECT_EQ(Cell(0, "last"), u"ADAMSON");

  // Triggering the action again goes back to read-only; its caption then differs from the one the
  // window opened with.
  W<QAction>("gridAllowEditing")->trigger();
  EXPECT_EQ(W<QAction>("gridAllowEditing")->text(), u"Allow Editing in the grid");
  EXPECT_EQ(form_->StatusText(1),
            u"View the Current Show Records by current index - No Editing Allowed");
  EXPECT_TRUE(W<QPushButton>("gridSaveButton")->isHidden());
}

TEST_F(GridTest, EditingTextNamesAutomaticCapitals) {
  // With AutoCaps on, the editing status warns that the grid does not capitalise typed text.
  Settings({{"Preferences", "AutoCaps", "1"}});
  Open();
  prompt_.AnswerMessage(u'O');
  W<QAction>("gridAllowEditing")->trigger();
  EXPECT_EQ(form_->StatusText(1), u"Editing of Records is now permitted - NO AutoCaps!");
}

TEST_F(GridTest, ClosingWhileARecordIsEditedAsks) {
  Open();
  prompt_.AnswerMessage(u'O');
  W<QAction>("gridAllowEditing")->trigger();
  form_->EditClick();
  form_->Model().setData(form_->Model().index(0, Column("last")), QStringLiteral("TYPED"));
  // With the answer 'C' to the close question, the window stays open and the record stays in edit.
  prompt_.AnswerMessage(u'C');
  form_->done(QDialog::Accepted);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(dm_.TzDbf1().State(), TDataSetState::dsEdit);
  // With the answer 'S', the edit is saved and the window closes, as the next checks show.
  prompt_.AnswerMessage(u'S');
  form_->done(QDialog::Accepted);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(dm_.TzDbf1().Peek(dm_.TzDbf1().FieldNo("last"), 1).substr(0, 5), "TYPED");
}

TEST_F(GridTest, UnDeleteRecallsTheDeletedRecord) {
  Open();
  prompt_.AnswerMessage(u'O');
  W<QAction>("gridAllowEditing")->trigger();
  auto* view = W<QTableView>("showGrid");
  // Selecting a row in the view moves the table cursor too, which Last() shows.
  view->setCurrentIndex(form_->Model().index(3, 0));  // DAVIS
  EXPECT_EQ(Last(), u"DAVIS");
  // Current record number over the record count, each padded to a fixed width.
  EXPECT_EQ(form_->StatusText(2), u"Rec #     4 /     4");
  // The vertical header marks a deleted record with a star before its record number.
  EXPECT_EQ(form_->Model().headerData(3, Qt::Vertical).toString(), u"*4");
  QTest::mouseClick(W<QPushButton>("gridUnDeleteButton"), Qt::LeftButton);
  EXPECT_FALSE(dm_.TzDbf1().Deleted());
  EXPECT_EQ(form_->Model().headerData(3, Qt::Vertical).toString(), u"4");
}

// ---- Orders, Find, Hide Deletes --------------------------------------------------------------

TEST_F(GridTest, IndexMenuSelectsTagsAndSaysSo) {
  struct Case {
    const char* catalog_tag;
    const char* item;
    const char* tag;
    const char* status;
  };
  // Input Order selects no tag at all; with "varsrtkey" as the catalog tag, the same Sort Key item
  // selects VARSRTKEY and is captioned Variety Key.
  const Case cases[] = {
      {"srtkeyarm", "gridIndexRegNum", "REGNUM", "Current Index = Registration #"},
      {"srtkeyarm", "gridIndexClassName", "CLASSNAM", "Current Index = Class Order"},
      {"srtkeyarm", "gridIndexSortKey", "SRTKEYARM", "Current Index = Sort Key (Catalog Order)"},
      {"varsrtkey", "gridIndexSortKey", "VARSRTKEY", "Current Index = Variety Key (Catalog Order)"},
      {"srtkeyarm", "gridIndexArmband", "ARMBAND", "Current Index = Armband #"},
      {"srtkeyarm", "gridIndexInputOrder", "", "Current Index = Input Order"},
      {"srtkeyarm", "gridIndexLastName", "NAME", "Current Index = Last Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.catalog_tag) + " " + c.item);
    // A fresh window per case, so each menu item is tried from the window's starting state.
    Open(c.catalog_tag);
    EXPECT_EQ(W<QAction>("gridIndexSortKey")->text(), QLatin1String(c.catalog_tag) == u"varsrtkey"
                                                          ? u"Variety Key (Catalog Order)"
                                                          : u"Sort Key (Catalog Order)");
    W<QAction>(c.item)->trigger();
    // Tag names are compared in upper case here, although the table was ordered with lower-case
    // names.
    EXPECT_EQ(dm_.TzDbf1().CurrentTag(), c.tag);
    EXPECT_EQ(form_->StatusText(3), QLatin1String(c.status));
    EXPECT_TRUE(W<QAction>(c.item)->isChecked());
  }
  // Rows follow the order: armband order puts COLE (3) first.
  Open();
  // COLE's "3" sorts before ADAMS's "  7", so armband order does not follow the texts as written
  // in kRows.
  W<QAction>("gridIndexArmband")->trigger();
  EXPECT_EQ(Cell(0, "last"), u"COLE");
}

TEST_F(GridTest, OpeningNamesTheShowsCurrentOrder) {
  // A table order set before opening is named in status 3; class order reads "Class Name Order"
  // here but "Class Order" after choosing it from the Index menu.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Current Index = Input Order"},
      {"armband", "Current Index = Armband #"},
      {"classnam", "Current Index = Class Name Order"},
      {"name", "Current Index = Last Name"},
      {"regnum", "Current Index = Registration #"},
      {"srtkeyarm", "Current Index = Sort Key (Catalog Order)"},
      {"varsrtkey", "Current Index = Variety Key (Catalog Order)"},
  };
  for (const auto& [tag, status] : cases) {
    SCOPED_TRACE(tag);
    // An empty tag puts the table in input order.
    dm_.TzDbf1().SetOrderToTag(tag);
    Open();
    EXPECT_EQ(form_->StatusText(3), QLatin1String(status));
  }
}

TEST_F(GridTest, FindInEachOrder) {
  struct Case {
    const char* order;
    const char* answer;
    const char* prompt_name;
    const char* found;      // last name found, or nullptr
    const char* not_found;  // the message when not found
  };
  // Last-name finds ignore case and match a prefix ("ba" gives BAKER) and the message shows the
  // answer upper-cased. " ef3 " is trimmed before matching EF300. Armband 7, 12 and 3 match
  // however the stored text is padded. The sort key answer is right-aligned with spaces, so "10"
  // becomes " 10" and misses "010". Record numbers outside 1 to 4 fail.
  const Case cases[] = {
      {"gridIndexLastName", "ba", "Last Name", "BAKER", nullptr},
      {"gridIndexLastName", "zz", "Last Name", nullptr, "Could not find Last Name ZZ"},
      {"gridIndexRegNum", " ef3 ", "Registration #", "COLE", nullptr},
      {"gridIndexClassName", "novice", "Section (first letter) + Class + Div", "COLE", nullptr},
      {"gridIndexArmband", "7", "Armband #", "ADAMS", nullptr},
      {"gridIndexArmband", "12", "Armband #", "BAKER", nullptr},
      {"gridIndexArmband", "3", "Armband #", "COLE", nullptr},
      {"gridIndexArmband", "44", "Armband #", nullptr, "Could not find Armband #    44"},
      {"gridIndexSortKey", "5", "Sort Key", "ADAMS", nullptr},
      {"gridIndexSortKey", "10", "Sort Key", nullptr, "Could not find Sort Key  10"},
      {"gridIndexInputOrder", "4", "Record #", "DAVIS", nullptr},
      {"gridIndexInputOrder", "0", "Record #", nullptr, "Could not find Record # 0"},
      {"gridIndexInputOrder", "5", "Record #", nullptr, "Could not find Record # 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " \"" + c.answer + "\"");
    Open();
    W<QAction>(c.order)->trigger();
    // Starting on DAVIS shows that a failed find leaves the cursor where it was.
    dm_.TzDbf1().Go(4);  // DAVIS, deleted but shown
    ScriptedPrompt prompt;
    // Answers are queued in the order they are asked: the find text first, then Okay for the
    // not-found message.
    prompt.AnswerInput(QLatin1String(c.answer));
    if (c.not_found) prompt.AnswerMessage(u'O');
    QTest::mouseClick(W<QPushButton>("gridFindButton"), Qt::LeftButton);
    // The first question is always the input prompt naming what the current order searches.
    ASSERT_GE(prompt.asked().size(), 1u);
    EXPECT_EQ(
        prompt.asked()[0].lines.join(u'|'),
        QStringLiteral("Enter ") + QLatin1String(c.prompt_name) + QStringLiteral(" to find: "));
    if (c.found) {
      EXPECT_EQ(Last(), QLatin1String(c.found));
    } else {
      EXPECT_EQ(Last(), u"DAVIS");
      EXPECT_EQ(prompt.asked().back().lines.join(u'|'), QLatin1String(c.not_found));
    }
    EXPECT_EQ(form_->StatusText(2),
              QStringLiteral("Rec #     %1 /     4").arg(dm_.TzDbf1().RecNo()));
    const QModelIndex current = W<QTableView>("showGrid")->currentIndex();
    // The grid's selection is moved to the row of the record the find left current.
    EXPECT_EQ(form_->Model().RecordOfRow(current.row()), dm_.TzDbf1().RecNo());
  }
}

TEST_F(GridTest, HideDeletesCaptionAndRows) {
  // Set on the table before opening, so the window starts with deleted records hidden.
  dm_.TzDbf1().SetHideDeletedRecs(true);
  Open();
  // The caption names what triggering will do, so with deletes hidden it reads Show Deletes.
  EXPECT_EQ(W<QAction>("gridHideDeletes")->text(), u"Show Deletes");
  EXPECT_EQ(form_->Model().rowCount(), 3);
  W<QAction>("gridHideDeletes")->trigger();
  EXPECT_FALSE(dm_.TzDbf1().HideDeletedRecs());
  EXPECT_EQ(W<QAction>("gridHideDeletes")->text(), u"Hide Deletes");
  // Turning hiding off brings DAVIS back as a fourth row.
  EXPECT_EQ(form_->Model().rowCount(), 4);
}

}  // namespace
}  // namespace bw
