// "Add Armband Numbers" and "Confirm Sort Keys ": what the windows show when they open, editing
// only the armband with the window's fill on every post, the Auto Assign panel and its report,
// Clear All, and the order and position put back on closing. Set BW_SCREENSHOT_DIR to keep
// pictures of both windows.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../logic/catalog_fixture.h"
#include "entries/armband_form.h"
#include "entries/confirm_sort_keys_form.h"

namespace bw {
namespace {

// One show entry. deleted marks an entry removed right after it is posted.
struct Row {
  const char* section;
  const char* reg;
  const char* sex;
  const char* arm;
  const char* srtkey;
  bool deleted = false;
};

// Record order; srtkey order is 3, 1, 2, 4, 5.
const Row kRows[] = {
    {"Breed", "A", "Dog", "20001", "151"},       {"Sweepstakes", "A", "Dog", "20002", "601"},
    {"Breed", "B", "Bitch", "20003", "101"},     {"Sweepstakes", "Z", "Bitch", "20004", "701"},
    {"Breed", "C", "Dog", "20005", "151", true},
};

class ArmbandScreenTest : public test::CatalogShowTest {
 protected:
  // Appends the rows in order, deleting the fifth after its post. It then leaves name order,
  // hidden deletes and record 2, the state both forms must put back when they close.
  void SetUp() override {
    CatalogShowTest::SetUp();
    MakeShow({});
    for (const Row& r : kRows) {
      show().Append();
      show().SetFieldText("section", r.section);
      show().SetFieldText("reg", r.reg);
      show().SetFieldText("sex", r.sex);
      show().SetFieldText("arm", r.arm);
      show().SetFieldText("srtkey", r.srtkey);
      show().SetFieldText("class", "Open");
      show().SetFieldText("first", "Ann");
      show().SetFieldText("last", std::string("Owner ") + r.reg);
      ASSERT_TRUE(show().Post());
      if (r.deleted) show().Delete();
    }
    show().SetOrderToTag("name");
    show().SetHideDeletedRecs(true);
    show().Go(2);
  }
  // Digits are always 3, so a blank-filled 7 reads "  7" and a zero-filled 5 reads "005". The
  // start number is written only when given.
  void Preferences(const QString& armbands, const QString& format, const QString& start = {}) {
    IniFile ini = SettingsFile();
    ASSERT_TRUE(ini.Update([&](IniDocument& d) {
      d.SetValue(QStringLiteral("Preferences"), QStringLiteral("Armbands"), armbands);
      d.SetValue(QStringLiteral("Preferences"), QStringLiteral("ArmbandFormat"), format);
      d.SetValue(QStringLiteral("Preferences"), QStringLiteral("ArmbandDigits"),
                 QStringLiteral("3"));
      if (!start.isEmpty())
        d.SetValue(QStringLiteral("Preferences"), QStringLiteral("ArmbandStart"), start);
    }));
  }
  TTzDbf& show() { return dm_.TzDbf1(); }
  // Reads the armband of any record by number without moving the table's position. Only trailing
  // spaces are trimmed, so blank-fill padding stays visible.
  QString Arm(uint32_t recno) {
    return Tdmod::TrimRight(QString::fromStdString(show().Peek(show().FieldNo("arm"), recno)));
  }
  template <typename T>
  T* W(QWidget* form, const char* name) {
    // EXPECT reports a missing widget by name without ending the test.
    T* w = form->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Saves a picture only when BW_SCREENSHOT_DIR is set. Pending events and the layout are settled
  // first so the grab shows the finished window.
  void Picture(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("BW_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    if (w->layout() != nullptr) w->layout()->activate();
    w->grab().save(dir + u'/' + QLatin1String(name));
  }
  // Types into the armband cell of the current entry and leaves it with Enter.
  void TypeArmband(TAddArmForm& form, const QString& text) {
    auto* view = W<QTableView>(&form, "armbandGrid");
    const int row = view->currentIndex().row();
    // Column 8 is the armband column.
    view->setCurrentIndex(view->model()->index(row, 8));
    view->setFocus();
    // The first character opens the cell editor through the view. The editor's text is then
    // selected and the whole value typed again, and Enter commits it.
    QTest::keyClicks(view, text.left(1));
    QApplication::processEvents();
    // The open editor (closed ones linger until deleted later).
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    EXPECT_TRUE(form.Editing());
    EXPECT_TRUE(W<QPushButton>(&form, "armSaveButton")->isEnabled());
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
};

TEST_F(ArmbandScreenTest, OpensInSortKeyOrderWithDeletedEntriesAndThePreferences) {
  // The format Unknown counts as never chosen, so the form asks once and falls back to blank fill.
  // Start 250 appears in the panel.
  Preferences(QStringLiteral("InputAutomatic"), QStringLiteral("Unknown"), QStringLiteral("250"));
  TAddArmForm form(dm_);
  form.show();
  // The format was never chosen: blank filled, after the message.
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].lines, QStringList({"You have not selected a Preference for ",
                                                   "Zero-Filled or Blank-Filled "
                                                   "numbers",
                                                   "when a number is not the maximum digits.",
                                                   "Default will be Blank-Filled"}));
  EXPECT_EQ(form.Fill(), ArmbandFill::kBlank);
  EXPECT_EQ(form.windowTitle(), "Add Armband Numbers");
  EXPECT_EQ(form.StatusText(1), "Show #     1");
  // Record 3 of 5; the deleted entry is counted because the form shows deletes.
  EXPECT_EQ(form.StatusText(2), "Rec #     3 /     5");
  EXPECT_EQ(form.StatusText(3), "Current Index is Sort Code As Inputed");
  EXPECT_EQ(show().CurrentTag(), "SRTKEY");
  EXPECT_FALSE(show().HideDeletedRecs());
  EXPECT_EQ(W<QTableView>(&form, "armbandGrid")->model()->rowCount(), 5);
  EXPECT_FALSE(W<QPushButton>(&form, "armSaveButton")->isEnabled());
  EXPECT_FALSE(W<QPushButton>(&form, "armCancelButton")->isEnabled());
  // Armbands numbered as typed: no bulk numbering until it is enabled.
  auto* auto_assign = W<QPushButton>(&form, "armAutoAssignButton");
  EXPECT_FALSE(auto_assign->isEnabled());
  W<QAction>(&form, "armEnableAutoAssign")->trigger();
  EXPECT_TRUE(auto_assign->isEnabled());
  EXPECT_EQ(W<QLineEdit>(&form, "startEdit")->text(), "250");

  const std::pair<const char*, const char*> orders[] = {
      {"armIndexVarietySortKey", "Current Index is Variety + Sort Key"},
      {"armIndexRegNum", "Current Index is Registration Number"},
      {"armIndexArmband", "Current Index is Armband Number"},
      {"armIndexInputOrder", "Current Index is Input Order"},
      {"armIndexSortKey", "Current Index is Sort Code As Inputed"}};
  // Walks every order and ends on sort key, the order the form opened with.
  for (const auto& [item, status] : orders) {
    W<QAction>(&form, item)->trigger();
    EXPECT_EQ(form.StatusText(3), status);
  }
  // One press hides deletes, and both the button and the menu item change to Show Deletes.
  W<QPushButton>(&form, "armHideDeletesButton")->click();
  EXPECT_TRUE(show().HideDeletedRecs());
  EXPECT_EQ(W<QPushButton>(&form, "armHideDeletesButton")->text(), "Show Deletes");
  EXPECT_EQ(W<QAction>(&form, "armHideDeletes")->text(), "Show Deletes");

  // Closing puts back what the main window had: name order, deleted hidden, the same entry.
  W<QPushButton>(&form, "armLastButton")->click();
  const uint32_t here = show().RecNo();
  form.accept();
  EXPECT_EQ(show().CurrentTag(), "NAME");
  EXPECT_TRUE(show().HideDeletedRecs());
  EXPECT_EQ(show().RecNo(), here);
}

TEST_F(ArmbandScreenTest, OnlyTheArmbandIsEditedAndEveryPostTakesTheWindowsFill) {
  // Blank fill until Auto Assign changes it.
  Preferences(QStringLiteral("AfterAutomatic"), QStringLiteral("BlankFilled"));
  TAddArmForm form(dm_);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* view = W<QTableView>(&form, "armbandGrid");
  // Row 0 in srtkey order is record 3; only its armband cell takes input.
  view->setCurrentIndex(view->model()->index(0, 8));
  EXPECT_TRUE(view->model()->flags(view->model()->index(0, 8)) & Qt::ItemIsEditable);
  // Other columns of the current row, and the armband of other rows, take no input.
  EXPECT_FALSE(view->model()->flags(view->model()->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(view->model()->flags(view->model()->index(1, 8)) & Qt::ItemIsEditable);
  ASSERT_EQ(show().RecNo(), 3u);

  // The letter is dropped and 7 is posted blank-filled to 3 digits. Enter ends the edit and
  // disables Save.
  TypeArmband(form, QStringLiteral("7a"));  // letters are not taken
  EXPECT_FALSE(form.Editing());
  EXPECT_EQ(Arm(3), "  7");
  EXPECT_FALSE(W<QPushButton>(&form, "armSaveButton")->isEnabled());

  // Cancel drops what is typed.
  view->setCurrentIndex(view->model()->index(0, 8));
  view->setFocus();
  // One digit starts an edit, and Cancel throws it away.
  QTest::keyClicks(view, "9");
  ASSERT_TRUE(form.Editing());
  W<QPushButton>(&form, "armCancelButton")->click();
  EXPECT_FALSE(form.Editing());
  EXPECT_EQ(Arm(3), "  7");

  // Begin with zero filled numbers makes later posts zero filled too.
  W<QPushButton>(&form, "armAutoAssignButton")->click();
  ASSERT_TRUE(form.PanelShown());
  EXPECT_TRUE(W<QRadioButton>(&form, "sweepsSame")->isChecked());
  EXPECT_TRUE(W<QRadioButton>(&form, "fillBlank")->isChecked());
  W<QRadioButton>(&form, "fillZero")->setChecked(true);
  W<QLineEdit>(&form, "startEdit")->setText(QStringLiteral("120"));
  Picture(&form, "armband_form_panel.png");
  // O answers the unassigned-entries report shown after Begin.
  prompt_.AnswerMessage(u'O');
  W<QPushButton>(&form, "beginButton")->click();
  EXPECT_FALSE(form.PanelShown());
  EXPECT_EQ(form.Fill(), ArmbandFill::kZero);
  // srtkey order: record 3 (B), 1 (A), 2 (sweeps of A), 4 (sweeps of Z, no regular), 5 deleted.
  EXPECT_EQ(Arm(3), "120");
  EXPECT_EQ(Arm(1), "121");
  EXPECT_EQ(Arm(2), "121");
  EXPECT_EQ(Arm(4), "");
  EXPECT_EQ(Arm(5), "20005");
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].lines.value(0),
            "There are 1 records that were NOT assigned an armband number.");
  EXPECT_EQ(show().RecNo(), 3u);  // the first entry of the order
  Picture(&form, "armband_form.png");

  W<QPushButton>(&form, "armFirstButton")->click();
  // The fill is now zero, so a typed 5 is posted as 005.
  TypeArmband(form, QStringLiteral("5"));
  EXPECT_EQ(Arm(3), "005");

  W<QAction>(&form, "armClearAll")->trigger();
  // Clear All blanks every record, the deleted one included.
  for (uint32_t r = 1; r <= 5; ++r) EXPECT_EQ(Arm(r), "") << r;
  form.accept();
}

TEST_F(ArmbandScreenTest, ConfirmSortKeysRunsWithProgressAndPutsTheShowBack) {
  TConfirmSortKeysForm form(dm_);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Confirm Sort Keys ");
  // The bar runs over all five records.
  EXPECT_EQ(form.Progress()->maximum(), 5);
  EXPECT_EQ(form.CancelButton()->text(), "Cancel");
  Picture(&form, "confirm_sort_keys_form.png");
  W<QPushButton>(&form, "sortKeysStartButton")->click();
  EXPECT_EQ(form.Progress()->value(), 5);
  // When the run ends, Cancel becomes Close.
  EXPECT_EQ(form.CancelButton()->text(), "Close");
  // Open Dogs / Open Bitches of the installed classes.
  for (const auto& [recno, key] : {std::pair{1u, "151"}, {3u, "251"}}) {
    show().Go(recno);
    EXPECT_EQ(show().GetFieldTrim("srtkey"), key) << recno;
  }
  // The deleted record keeps its key, and only the four live entries are counted.
  show().Go(5);
  EXPECT_EQ(show().GetFieldTrim("srtkey"), "151");  // deleted: untouched
  EXPECT_EQ(W<QLabel>(&form, "sortKeysResult")->text(), "2 of 4 entries changed.");
  form.CancelButton()->click();
  // Closing restores the name order and record 2 from SetUp.
  EXPECT_EQ(show().CurrentTag(), "NAME");
  EXPECT_EQ(show().RecNo(), 2u);
}

}  // namespace
}  // namespace bw
