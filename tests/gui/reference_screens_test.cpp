// The reference screens' own rules: show classes (preview line, section drop-down, codes in
// capitals, class listing with its save and deleted toggle), show sections (catalog format
// choice), catalog groups (opening state, Find names, listings saved and printed), breeds (grid
// only, Find, edit in place) and the breed lookup and list.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "modal_util.h"

#include <functional>

#include "../logic/data_module_fixture.h"
#include "data/breed_lookup.h"
#include "data/data_module.h"
#include "output/listing_text.h"
#include "output/listing_window.h"
#include "reference/breeds_form.h"
#include "reference/catalog_groups.h"
#include "reference/catalog_groups_form.h"
#include "reference/show_classes.h"
#include "reference/show_classes_form.h"
#include "reference/show_sections_form.h"

namespace bw {
namespace {

using test::DataFolderTest;

// Finds a named descendant, a QPushButton unless another type is given; a missing one is recorded
// as a failure naming it, and nullptr is returned.
template <typename T = QPushButton>
T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

using bwtest::WhenModalOpens;

// Runs an outside program and returns its standard output as UTF-8; a timeout (60 s unless given)
// or a non-zero exit records a failure with the program's error output and returns an empty
// string.
QString RunTool(const QString& program, const QStringList& args, int timeout_ms = 60000) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(timeout_ms) || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened reads as empty, so comparisons against it fail instead of stopping
// the test.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Base fixture holding the data module; subclasses write their tables first and only then call
// StartData, so startup opens the written data.
class ScreenTest : public DataFolderTest {
 protected:
  // A failed startup ends only this helper; the failure is recorded for the test.
  void StartData() { ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk); }
  Tdmod dm_;
};

// ---- Show classes ----------------------------------------------------------------------------

class ClassesScreenTest : public ScreenTest {
 protected:
  // Writes four class records, then marks the third (Stud Dog) deleted through the table after
  // startup, and opens the screen; the fourth keeps a lower-case section, "junior", that is not a
  // section name.
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Path("userdata")));
    test::WriteTable(Path("userdata/classes.dbf"), CatalogTable(TableId::kShowClasses).fields,
                     {
                         {"Breed", "Puppy", "6 to 9 Months", "D", "Dogs", "101", "RGD"},
                         {"Breed", "Brace", "", "", "", "521", "NRG"},
                         {"Breed", "Stud Dog", "", "D", "Dogs", "501", "NRG"},  // deleted
                         {"junior", "Novice", "Junior", "", "", "J01", "JRS"},
                     });
    StartData();
    dm_.ShowClasses().Go(3);
    dm_.ShowClasses().Delete();
    form_ = std::make_unique<TShowClassesForm>(dm_, nullptr);
    form_->show();
  }
  // The catalog preview is a read-only line rebuilt from the current record.
  QString Preview() { return Child<QLineEdit>(form_.get(), "catalogPreview")->text(); }
  std::unique_ptr<TShowClassesForm> form_;
};

// The preview joins the section in capitals, two blanks, the class name, the description and the
// sex word; blank parts keep their separating blanks, e.g. "BREED  Brace  ". The second Next lands
// on junior, past the deleted Stud Dog.
TEST_F(ClassesScreenTest, CatalogPreviewFollowsTheRecord) {
  EXPECT_EQ(Preview(), QStringLiteral("BREED  Puppy 6 to 9 Months Dogs"));
  form_->NextButtonClick();
  EXPECT_EQ(Preview(), QStringLiteral("BREED  Brace  "));
  form_->NextButtonClick();
  EXPECT_EQ(Preview(), QStringLiteral("JUNIOR  Novice Junior "));
  // Changing the order keeps the current record, so the preview must not change.
  form_->SelectIndex(3);  // input order keeps the record, the preview stays right
  EXPECT_EQ(Preview(), QStringLiteral("JUNIOR  Novice Junior "));
  EXPECT_TRUE(Child<QLineEdit>(form_.get(), "catalogPreview")->isReadOnly());
}

// While browsing the section is a plain line limited to 15 characters; while editing it becomes a
// combo of the non-deleted section names in sorted order.
TEST_F(ClassesScreenTest, SectionIsADropDownOfSortedSectionNamesOnlyWhileEditing) {
  auto* plain = Child<QLineEdit>(form_.get(), "sectionEdit");
  auto* combo = Child<QComboBox>(form_.get(), "sectionCombo");
  EXPECT_TRUE(plain->isVisible());
  EXPECT_FALSE(combo->isVisible());
  EXPECT_EQ(plain->maxLength(), 15);

  // A section marked deleted is not offered.
  dm_.Sections().SetOrderToTag("NAME");
  ASSERT_TRUE(dm_.Sections().Find("RALLY"));
  dm_.Sections().Delete();

  form_->EditButtonClick();
  EXPECT_FALSE(plain->isVisible());
  ASSERT_TRUE(combo->isVisible());
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_EQ(items, (QStringList{"Breed", "Junior", "Obedience", "Sweepstakes", "Veteran Sweeps"}));
  EXPECT_EQ(combo->currentText(), QStringLiteral("Breed"));
  combo->setCurrentIndex(2);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so the test
  // emits it to run the form's handler.
  emit combo->activated(2);
  form_->SaveButtonClick();
  EXPECT_EQ(dm_.ShowClasses().GetFieldTrim("section"), "Obedience");
  EXPECT_TRUE(plain->isVisible());
  EXPECT_EQ(plain->text(), QStringLiteral("Obedience"));

  // A stored section that is not in the list is kept as it is when the record is edited.
  form_->LastButtonClick();  // "junior"
  form_->EditButtonClick();
  EXPECT_EQ(combo->currentText(), QStringLiteral("junior"));
  form_->SaveButtonClick();
  EXPECT_EQ(dm_.ShowClasses().GetFieldTrim("section"), "junior");
}

// The sex, sort key and catalog group codes are limited to 1, 3 and 3 characters and stored in
// capitals, while the class name is stored as typed.
TEST_F(ClassesScreenTest, CodesAreStoredInCapitals) {
  form_->AddButtonClick();
  auto* sex = Child<QLineEdit>(form_.get(), "sexEdit");
  auto* key = Child<QLineEdit>(form_.get(), "srtkeyEdit");
  auto* group = Child<QLineEdit>(form_.get(), "cat_groupEdit");
  EXPECT_EQ(sex->maxLength(), 1);
  EXPECT_EQ(key->maxLength(), 3);
  EXPECT_EQ(group->maxLength(), 3);
  QTest::keyClicks(Child<QLineEdit>(form_.get(), "classnameEdit"), QStringLiteral("Open"));
  QTest::keyClicks(sex, QStringLiteral("b"));
  QTest::keyClicks(key, QStringLiteral("b51"));
  QTest::keyClicks(group, QStringLiteral("rgb"));
  EXPECT_EQ(group->text(), QStringLiteral("RGB"));  // shown in capitals as typed
  form_->SaveButtonClick();
  TTzDbf& classes = dm_.ShowClasses();
  EXPECT_EQ(classes.GetFieldTrim("sex"), "B");
  EXPECT_EQ(classes.GetFieldTrim("srtkey"), "B51");
  EXPECT_EQ(classes.GetFieldTrim("cat_group"), "RGB");
  EXPECT_EQ(classes.GetFieldTrim("classname"), "Open");  // other fields as typed
}

// The listing window gets the same rich text as BuildClassListing; its deletes button flips the
// table's HideDeletedRecs and rebuilds the listing with "#" marking deleted records, and Save As
// writes RTF.
TEST_F(ClassesScreenTest, ClassListingWindowShowsTogglesAndSavesRichText) {
  TListingWindow window({}, nullptr);
  form_->PrepareListing(window);
  QTextDocument expected;
  BuildClassListing(dm_.ShowClasses(), expected);
  EXPECT_TRUE(window.IsRich());
  EXPECT_EQ(window.TextEdit()->toPlainText(), expected.toPlainText());
  EXPECT_TRUE(window.TextEdit()->toPlainText().startsWith(
      QStringLiteral("\tList of Classes and Codes - No Deleted Records shown")));

  // The window's button switches the table's setting and lists the deleted record with "#".
  auto* deletes = Child(&window, "deletesButton");
  EXPECT_EQ(deletes->text(), QStringLiteral("Show Deletes"));
  // The click turns deleted records on in the table itself, and the caption switches to "Hide
  // Deletes".
  QTest::mouseClick(deletes, Qt::LeftButton);
  EXPECT_FALSE(dm_.ShowClasses().HideDeletedRecs());
  EXPECT_EQ(deletes->text(), QStringLiteral("Hide Deletes"));
  const QString shown = window.TextEdit()->toPlainText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral(
      "\tList of Classes and Codes  -  # indicates a Deleted Record not being used")));
  EXPECT_TRUE(shown.contains(QStringLiteral("\n#\tBreed          \tStud Dog")));
  // The setting stays as the listing left it; the screen follows it.
  form_->Refresh();
  EXPECT_EQ(Child(form_.get(), "deletesButton")->text(), QStringLiteral("Hide Deletes"));

  // Save As: the rich-text filter; the file is RTF with the listing's text.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + QStringLiteral("/classes.rtf");
  // The file answer is queued so Save As gets the path without a file dialog.
  prompt_.AnswerFile(path);
  TListingWindow::Options options;
  options.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  options.default_extension = QStringLiteral(".rtf");
  TListingWindow saving(options, nullptr);
  form_->PrepareListing(saving);
  saving.TextEdit()->moveCursor(QTextCursor::End);
  // Appended text with a non-ASCII letter and braces, which RTF has to escape, so the round trip
  // checks them too.
  saving.TextEdit()->insertPlainText(QStringLiteral("\nNote: \u00e9dited {by} hand"));
  saving.SaveAsClick();
  EXPECT_EQ(prompt_.asked().back().file.filter, QStringLiteral("Text files (*.rtf)|*.rtf"));
  EXPECT_EQ(prompt_.asked().back().file.default_extension, QStringLiteral(".rtf"));
  const QByteArray rtf = ReadFile(path);
  ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
  // The listing's tab stops must appear in the file as \tx controls.
  EXPECT_TRUE(rtf.contains("\\tx200\\tx1700\\tx3700\\tx5700\\tx6500\\tx7500"));

  // The RTF checks above have already run; only the LibreOffice conversion is skipped.
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
    GTEST_SKIP() << "soffice (LibreOffice) is not installed: no round trip";
  // A separate user profile under the temporary folder keeps the conversion away from any other
  // LibreOffice profile; the RTF is converted headless to UTF-8 text, with up to 180 s allowed.
  RunTool(
      QStringLiteral("soffice"),
      {QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("/profile"),
       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
       QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), path},
      180000);
  QString text = QString::fromUtf8(ReadFile(dir.path() + QStringLiteral("/classes.txt")));
  // The byte-order mark and carriage returns from the converted text are dropped before comparing.
  text.remove(QChar(0xFEFF)).remove(u'\r');
  // LibreOffice imports each blank of a run of blanks as a six-per-em space and a blank.
  text.replace(QStringLiteral("\u2006 "), QStringLiteral(" "));
  // The converted text must equal the window's text plus the final newline the converter writes.
  EXPECT_EQ(text, saving.TextEdit()->toPlainText() + u'\n');
}

// The Reports menu has one action, and it opens the class listing as a modal window.
TEST_F(ClassesScreenTest, ReportsMenuOpensTheListingModally) {
  QString caption, first_line;
  // Registered before the trigger, because trigger() does not return until the modal window
  // closes; the callback reads the caption and first line and then closes the window.
  WhenModalOpens([&](QWidget* modal) {
    caption = modal->windowTitle();
    first_line = Child<QTextEdit>(modal, "listingText")->toPlainText().section(u'\n', 0, 0);
    modal->close();
  });
  QMenu* reports = form_->findChild<QMenu*>(QStringLiteral("reportsMenu"));
  ASSERT_NE(reports, nullptr);
  ASSERT_EQ(reports->actions().size(), 1);
  EXPECT_EQ(reports->actions()[0]->text(), QStringLiteral("List of Codes"));
  reports->actions()[0]->trigger();
  EXPECT_EQ(caption, QStringLiteral("List of Classes and Codes"));
  EXPECT_EQ(first_line, QStringLiteral("\tList of Classes and Codes - No Deleted Records shown"));
}

// ---- Show sections ---------------------------------------------------------------------------

class SectionsScreenTest : public ScreenTest {
 protected:
  // Opens the sections screen on the sections that startup provides.
  void SetUp() override {
    ScreenTest::SetUp();
    StartData();
    form_ = std::make_unique<TSectionsForm>(dm_, nullptr);
    form_->show();
  }
  QRadioButton* Radio(const char* name) { return Child<QRadioButton>(form_.get(), name); }
  // The three format flags as letters, e.g. "TFF" when only full is set.
  std::string Flags() {
    TTzDbf& s = dm_.Sections();
    return std::string(s.GetFieldBool("full") ? "T" : "F") + (s.GetFieldBool("brief") ? "T" : "F") +
           (s.GetFieldBool("with_score") ? "T" : "F");
  }
  std::unique_ptr<TSectionsForm> form_;
};

// The screen opens in section name order, has no Find, index menu or deletes button but does have
// Pack, and its grid refuses edits both by flags and by setData.
TEST_F(SectionsScreenTest, OpensByNameWithoutFindIndexOrDeletesToggle) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Show Sections and Catalog Print Format"));
  EXPECT_EQ(dm_.Sections().GetFieldTrim("name"), "Breed");
  EXPECT_EQ(Child<QLabel>(form_.get(), "indexStatus")->text(),
            QStringLiteral("Current Index = Section Name"));
  EXPECT_EQ(form_->findChild<QAction*>(QStringLiteral("findAction")), nullptr);
  EXPECT_EQ(form_->findChild<QMenu*>(QStringLiteral("indexMenu")), nullptr);
  EXPECT_EQ(form_->findChild<QPushButton*>(QStringLiteral("deletesButton")), nullptr);
  EXPECT_NE(form_->findChild<QAction*>(QStringLiteral("packAction")), nullptr);
  EXPECT_TRUE(Radio("fullRadio")->isChecked());
  EXPECT_EQ(Radio("briefRadio")->text(), QStringLiteral("Brief with Money"));
  // The grid is read-only.
  form_->GridButtonClick();
  QAbstractItemModel* model = Child<QTableView>(form_.get(), "grid")->model();
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("Renamed")));
}

// A radio click while browsing is undone and writes nothing; after Edit the same click is saved,
// and the record is read back by number to check the flags.
TEST_F(SectionsScreenTest, FormatChoiceCountsOnlyWhileEditing) {
  const uint32_t recno = dm_.Sections().RecNo();
  QTest::mouseClick(Radio("briefRadio"), Qt::LeftButton);
  EXPECT_TRUE(Radio("fullRadio")->isChecked());  // browsing: nothing changes
  EXPECT_EQ(dm_.Sections().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Flags(), "TFF");

  form_->EditButtonClick();
  QTest::mouseClick(Radio("briefRadio"), Qt::LeftButton);
  EXPECT_TRUE(Radio("briefRadio")->isChecked());
  form_->SaveButtonClick();
  dm_.Sections().Go(recno);
  EXPECT_EQ(Flags(), "FTF");
}

// A new section starts with the score-line format, stored as "FFT"; a record with two flags set
// shows the first radio, full, and saving leaves only that flag.
TEST_F(SectionsScreenTest, ANewSectionShowsAndSavesWithScoreLine) {
  form_->AddButtonClick();
  EXPECT_TRUE(Radio("withScoreRadio")->isChecked());
  QTest::keyClicks(Child<QLineEdit>(form_.get(), "nameEdit"), QStringLiteral("Puppy Match"));
  form_->SaveButtonClick();
  EXPECT_EQ(dm_.Sections().GetFieldTrim("name"), "Puppy Match");
  EXPECT_EQ(Flags(), "FFT");

  // A stored record with several flags shows the first; saving it leaves exactly one.
  form_->EditButtonClick();
  // Both flags are set on the table directly, during edit state, to build a record the radios
  // could not make.
  dm_.Sections().SetFieldBool("full", true);
  dm_.Sections().SetFieldBool("brief", true);
  form_->Refresh();
  EXPECT_TRUE(Radio("fullRadio")->isChecked());
  form_->SaveButtonClick();
  EXPECT_EQ(Flags(), "TFF");
}

// Delete toggles the record's mark; the name field turns red when it is marked and gets its old
// colour back when the mark is removed.
TEST_F(SectionsScreenTest, DeletedSectionTurnsTheNameFieldRed) {
  auto* name = Child<QLineEdit>(form_.get(), "nameEdit");
  // The colour before deleting is kept so the undelete is compared with the palette actually in
  // use.
  const QColor normal = name->palette().color(QPalette::Base);
  form_->DeleteButtonClick();
  EXPECT_EQ(Child<QLabel>(form_.get(), "deletedLabel")->text(), QStringLiteral("DELETED"));
  EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::red));
  form_->DeleteButtonClick();
  EXPECT_EQ(name->palette().color(QPalette::Base), normal);
}

// ---- Catalog groups --------------------------------------------------------------------------

class CatGroupScreenTest : public ScreenTest {
 protected:
  // Writes four catalog groups, marks the second (OLD) deleted after startup and opens the screen;
  // the code "jrs" is stored in lower case.
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Path("userdata")));
    test::WriteTable(Path("userdata/catgroup.dbf"), CatalogTable(TableId::kCatGroups).fields,
                     {
                         {"Breed", "RGD", "Regular Dogs", "REGULAR CLASSES - DOGS", "Judge: A"},
                         {"Breed", "OLD", "Gone", "OLD HEADER"},  // deleted
                         {"Junior", "jrs", "Juniors", "JUNIOR SHOWMANSHIP"},
                         {"Sweepstakes", "SWD", "Sweeps Dogs", "SWEEPSTAKES - DOGS"},
                     });
    StartData();
    dm_.CatGroups().Go(2);
    dm_.CatGroups().Delete();
    form_ = std::make_unique<TCatGroupForm>(dm_, nullptr);
    form_->show();
  }
  // Current record's catalog group code, trimmed.
  QString Code() { return QString::fromStdString(dm_.CatGroups().GetFieldTrim("cat_group")); }
  std::unique_ptr<TCatGroupForm> form_;
};

// The screen opens on the code order with deleted records shown, so Next from jrs reaches the
// deleted OLD, whose header cannot be edited; a code saved after editing keeps its small letters.
TEST_F(CatGroupScreenTest, OpensByCodeShowingDeletedRecords) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Catalog Groupings"));
  EXPECT_EQ(Code(), QStringLiteral("jrs"));  // upper(cat_group): JRS < OLD < RGD < SWD
  EXPECT_EQ(Child(form_.get(), "deletesButton")->text(), QStringLiteral("Hide Deletes"));
  EXPECT_EQ(Child<QLabel>(form_.get(), "indexStatus")->text(),
            QStringLiteral("Current Index = Cat Group Code"));
  auto* first_choice = form_->findChild<QAction*>(QStringLiteral("indexAction0"));
  ASSERT_NE(first_choice, nullptr);
  EXPECT_EQ(first_choice->text(), QStringLiteral("Catalog Group Code"));
  EXPECT_TRUE(first_choice->isChecked());
  form_->NextButtonClick();
  EXPECT_EQ(Code(), QStringLiteral("OLD"));
  EXPECT_EQ(Child<QLabel>(form_.get(), "deletedLabel")->text(), QStringLiteral("DELETED"));
  EXPECT_FALSE(Child<QLineEdit>(form_.get(), "headerEdit")->isEnabled());
  // The code is stored as typed: no capitals forced.
  form_->EditButtonClick();
  form_->CancelButtonClick();
  form_->FirstButtonClick();
  form_->EditButtonClick();
  auto* code = Child<QLineEdit>(form_.get(), "cat_groupEdit");
  code->clear();
  QTest::keyClicks(code, QStringLiteral("jr"));
  form_->SaveButtonClick();
  EXPECT_EQ(Code(), QStringLiteral("jr"));
}

// Find asks with the current order's prompt, searches on the typed text in capitals and, on a
// miss, names it in capitals and leaves the record where it was.
TEST_F(CatGroupScreenTest, FindNamesAndCapitals) {
  struct Case {
    int order;
    const char* typed;
    const char* prompt;
    const char* found;
    const char* message;
  };
  const Case cases[] = {
      {0, "rgd", "Enter Cat-Group Code to find: ", "RGD", nullptr},
      {0, "jrs", "Enter Cat-Group Code to find: ", "jrs", nullptr},
      {0, "ZZ", "Enter Cat-Group Code to find: ", nullptr, "Could not find Cat-Group Code ZZ"},
      {1, "sweep", "Enter Section to find: ", "SWD", nullptr},
      {1, "Obed", "Enter Section to find: ", nullptr, "Could not find Section OBED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from the first record of the chosen order, so "before" is a known position.
    form_->SelectIndex(c.order);
    form_->FirstButtonClick();
    const uint32_t before = dm_.CatGroups().RecNo();
    prompt_.AnswerInput(QLatin1String(c.typed));
    // A miss also shows a message, so its answer is queued along with the typed input.
    if (c.message) prompt_.AnswerMessage(u'O');
    // The count before Find lets the check read this case's prompt, not an earlier one.
    const size_t asked = prompt_.asked().size();
    form_->FindClick();
    EXPECT_EQ(prompt_.asked()[asked].lines, QStringList{QLatin1String(c.prompt)});
    if (c.found) {
      EXPECT_EQ(Code(), QLatin1String(c.found));
    } else {
      EXPECT_EQ(dm_.CatGroups().RecNo(), before);
      EXPECT_EQ(prompt_.asked().back().lines.join(u'|'), QLatin1String(c.message));
    }
  }
}

// Catalog group listings are plain text, and the full one leaves out the deleted OLD group; Save
// As writes the listing plus a newline as UTF-8, a path it cannot write is reported, and printing
// gives one PDF page headed by the page title.
TEST_F(CatGroupScreenTest, ListingsAreSavedAsTextAndPrintedWithThePageTitle) {
  TListingWindow window({kCatGroupListingCaption, kCatGroupPageTitle}, nullptr);
  form_->PrepareListing(window, TCatGroupForm::Listing::kFull);
  EXPECT_FALSE(window.IsRich());
  const QString full = CatGroupFullListing(dm_.CatGroups());
  EXPECT_EQ(window.TextEdit()->toPlainText(), full);
  EXPECT_FALSE(full.contains(QStringLiteral("OLD")));
  form_->PrepareListing(window, TCatGroupForm::Listing::kCodes);
  EXPECT_EQ(window.TextEdit()->toPlainText(), CatGroupCodesListing(dm_.CatGroups()));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  prompt_.AnswerFile(dir.path() + QStringLiteral("/groups.txt"));
  window.SaveAsClick();
  EXPECT_EQ(prompt_.asked().back().file.filter, QStringLiteral("Text files (*.txt)|*.txt"));
  EXPECT_EQ(ReadFile(dir.path() + QStringLiteral("/groups.txt")),
            (CatGroupCodesListing(dm_.CatGroups()) + u'\n').toUtf8());

  // A save that cannot be written is reported, not passed over.
  prompt_.AnswerFile(dir.path() + QStringLiteral("/no/such/folder/groups.txt"));
  prompt_.AnswerMessage(u'O');
  window.SaveAsClick();
  EXPECT_TRUE(
      prompt_.asked().back().lines.join(u'|').startsWith(QStringLiteral("Could not save ")));

  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext not installed";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.path() + QStringLiteral("/groups.pdf"));
  SetLetterPage(printer, QPageLayout::Portrait);
  // PrintTo returns the number of pages printed, one for these three groups.
  EXPECT_EQ(window.PrintTo(printer), 1);
  EXPECT_EQ(printer.docName(), QStringLiteral("Catalog Grouping Codes"));
  // -layout keeps the printed lines together, and "-" sends the text to standard output, which
  // RunTool returns.
  const QString text = RunTool(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-layout"), dir.path() + QStringLiteral("/groups.pdf"), QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Catalog Grouping Codes")));
  EXPECT_TRUE(text.contains(QStringLiteral("SWEEPSTAKES - DOGS")));
  EXPECT_TRUE(text.contains(QStringLiteral("JUNIOR SHOWMANSHIP")));
}

// Preview opens a modal print preview dialog showing one page; Copy selects the whole text and
// puts it on the clipboard even with the cursor at the start.
TEST_F(CatGroupScreenTest, PreviewShowsThePrintedPagesAndCopyTakesTheWholeText) {
  TListingWindow window({kCatGroupListingCaption, kCatGroupPageTitle}, nullptr);
  form_->PrepareListing(window, TCatGroupForm::Listing::kFull);
  // Stays -1 if no preview widget is found, so the page check fails.
  int preview_pages = -1;
  QString preview_title;
  // updatePreview is forced before pageCount so the count reflects rendered pages.
  WhenModalOpens([&](QWidget* modal) {
    preview_title = modal->metaObject()->className();
    if (auto* pages = modal->findChild<QPrintPreviewWidget*>()) {
      pages->updatePreview();
      preview_pages = pages->pageCount();
    }
    modal->close();
  });
  window.PreviewClick();
  EXPECT_EQ(preview_title, QStringLiteral("QPrintPreviewDialog"));
  EXPECT_EQ(preview_pages, 1);

  window.TextEdit()->moveCursor(QTextCursor::Start);
  window.CopyClick();
  EXPECT_EQ(window.TextEdit()->textCursor().selectedText().size(),
            window.TextEdit()->toPlainText().size());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), window.TextEdit()->toPlainText());
}

// A rich class listing printed to PDF must show the page title as its first line and "Page 1" as
// its last line on page one.
TEST_F(CatGroupScreenTest, RichListingPrintsHeaderAndPageNumberToPdf) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext not installed";
  TListingWindow window(
      {QStringLiteral("List of Classes and Codes"), QStringLiteral("List of Classes and Codes")},
      nullptr);
  QTextDocument doc;
  BuildClassListing(dm_.ShowClasses(), doc);
  window.SetRichText(doc);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.path() + QStringLiteral("/classes.pdf"));
  SetLetterPage(printer, QPageLayout::Portrait);
  const int pages = window.PrintTo(printer);
  ASSERT_GE(pages, 1);
  // Only page 1 is extracted, so its first and last text lines are the header and the footer.
  const QString text = RunTool(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
       QStringLiteral("1"), dir.path() + QStringLiteral("/classes.pdf"), QStringLiteral("-")});
  QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
  // Lines holding only blanks are also dropped, so first and last are real text.
  lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines.first().trimmed(), QStringLiteral("List of Classes and Codes"));  // header
  EXPECT_EQ(lines.last().trimmed(), QStringLiteral("Page 1"));                      // footer
  // This fixture writes only catgroup.dbf, so the classes come from the data startup provides.
  EXPECT_TRUE(text.contains(QStringLiteral("Best of Breed")));
}

// ---- Breeds ----------------------------------------------------------------------------------

class BreedScreenTest : public ScreenTest {
 protected:
  // Writes six breeds, one of them with no name, before startup; the screen itself opens only in
  // tests that call Open.
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Path("userdata")));
    test::WriteTable(Path("userdata/breeds.dbf"), InstalledBreedFields(),
                     {
                         {"Poodle", "6", "3", "Toy", "", "Standard"},
                         {"Collie", "7", "2", "Rough", "Smooth"},
                         {"Beagle", "2", "1", "15 Inch"},
                         {"Akita", "3", "0"},
                         {"", "1", "0"},                  // no name
                         {"Brittany", "1", "9", "Only"},  // count beyond the columns' content
                     });
    StartData();
  }
  // Kept apart from SetUp so the lookup tests run without building the form.
  void Open() {
    form_ = std::make_unique<TBreedForm>(dm_, nullptr);
    form_->show();
  }
  QString Breed() { return QString::fromStdString(dm_.Breeds().GetFieldTrim("breed_name")); }
  std::unique_ptr<TBreedForm> form_;
};

// The lookup matches the breed name regardless of case and trailing blanks, skips blank variety
// columns, and returns nothing for an unknown or blank breed.
TEST_F(BreedScreenTest, LookupListsTheVarietiesInUse) {
  TTzDbf& breeds = dm_.Breeds();
  const struct {
    const char* breed;
    QStringList varieties;
  } cases[] = {
      {"Poodle", {"Toy", "Standard"}},  // a blank variety_2 is skipped
      {"poodle  ", {"Toy", "Standard"}},
      {"Collie", {"Rough", "Smooth"}},
      {"Beagle", {"15 Inch"}},  // one variety: the dog master still lists it
      {"Akita", {}},
      {"Brittany", {"Only"}},
      {"Shih Tzu", {}},
      {"", {}},  // a blank breed is no breed, not the first of the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.breed);
    EXPECT_EQ(LookupBreedVarieties(breeds, QLatin1String(c.breed)), c.varieties);
  }
}

// The list is in name order, keeps a deleted breed and leaves out the record with no name.
TEST_F(BreedScreenTest, BreedListInNameOrderWithDeletedBreeds) {
  dm_.Breeds().Go(2);
  // Record 2 is Collie, which must stay in the list even though it is deleted.
  dm_.Breeds().Delete();  // stays in the lists of the other screens
  EXPECT_EQ(BreedList(dm_.Breeds()),
            (QStringList{"Akita", "Beagle", "Brittany", "Collie", "Poodle"}));
}

// The breed screen is a grid only, with Find and Close and no grid, deletes or Pack controls; it
// opens on the blank name, which sorts first, finds on the name in capitals and edits straight in
// the grid.
TEST_F(BreedScreenTest, GridOnlyScreenWithFindAndInPlaceEditing) {
  Open();
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Breeds & Varieties Database"));
  EXPECT_TRUE(form_->GridShown());
  EXPECT_EQ(form_->findChild<QPushButton*>(QStringLiteral("gridButton")), nullptr);
  EXPECT_EQ(form_->findChild<QPushButton*>(QStringLiteral("deletesButton")), nullptr);
  EXPECT_EQ(form_->findChild<QAction*>(QStringLiteral("packAction")), nullptr);
  EXPECT_EQ(Child(form_.get(), "findButton")->text(), QStringLiteral("&Find"));
  EXPECT_EQ(Child(form_.get(), "closeButton")->text(), QStringLiteral("C&lose"));
  EXPECT_EQ(Child<QLabel>(form_.get(), "indexStatus")->text(),
            QStringLiteral("Current Index = Breed Name"));
  EXPECT_EQ(Breed(), QString());  // the blank name sorts first
  auto* grid = Child<QTableView>(form_.get(), "grid");
  QAbstractItemModel* model = grid->model();
  EXPECT_EQ(model->columnCount(), static_cast<int>(InstalledBreedFields().size()));
  // All six records are rows, the nameless one included.
  EXPECT_EQ(model->rowCount(), 6);

  // Find: typed in small letters, found on the upper-cased key.
  prompt_.AnswerInput(QStringLiteral("collie"));
  QTest::mouseClick(Child(form_.get(), "findButton"), Qt::LeftButton);
  EXPECT_EQ(prompt_.asked().back().lines, QStringList{"Enter Breed to find: "});
  EXPECT_EQ(Breed(), QStringLiteral("Collie"));
  EXPECT_EQ(grid->currentIndex().row(), 4);  // "", Akita, Beagle, Brittany, Collie, Poodle
  prompt_.AnswerInput(QStringLiteral("xyz"));
  prompt_.AnswerMessage(u'O');
  form_->FindClick();
  // A miss names the typed text in capitals after two blanks and leaves the record on Collie.
  EXPECT_EQ(prompt_.asked().back().lines, QStringList{"Could not find  XYZ"});
  EXPECT_EQ(Breed(), QStringLiteral("Collie"));

  // Edit in place: Save and Cancel come on with edit state and go off after.
  EXPECT_FALSE(Child(form_.get(), "saveButton")->isEnabled());
  const int row = grid->currentIndex().row();
  // setData alone starts the edit, with no Edit button pressed, and that turns Save and Cancel on.
  ASSERT_TRUE(model->setData(model->index(row, 3), QStringLiteral("Rough Coat")));
  EXPECT_TRUE(Child(form_.get(), "saveButton")->isEnabled());
  EXPECT_TRUE(Child(form_.get(), "cancelButton")->isEnabled());
  QTest::mouseClick(Child(form_.get(), "saveButton"), Qt::LeftButton);
  EXPECT_FALSE(Child(form_.get(), "saveButton")->isEnabled());
  EXPECT_FALSE(Child(form_.get(), "cancelButton")->isEnabled());
  // The saved cell is the first variety column, so the lookup now lists "Rough Coat" before
  // "Smooth".
  EXPECT_EQ(LookupBreedVarieties(dm_.Breeds(), QStringLiteral("Collie")),
            (QStringList{"Rough Coat", "Smooth"}));

  // A breed marked deleted shows the indicator.
  form_->DeleteButtonClick();
  EXPECT_EQ(Child<QLabel>(form_.get(), "deletedLabel")->text(), QStringLiteral("DELETED"));
  EXPECT_EQ(Child(form_.get(), "deleteButton")->text(), QStringLiteral("Un&Delete"));
}

}  // namespace
}  // namespace bw
