// The Tools and Help windows reached through the main menu, the calculator's keyboard, the
// calendar's week start, today mark and clipboard, and the windows' remembered places.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "modal_util.h"

#include "../logic/data_module_fixture.h"
#include "app/menu_commands.h"
#include "data/app_info.h"
#include "data/data_module.h"
#include "entries/main_window.h"
#include "tools/calculator_window.h"
#include "tools/calendar_window.h"
#include "tools/help_topics.h"
#include "tools/help_window.h"
#include "tools/remembered_window.h"

namespace bw {
namespace {

// Opens the Tools and Help windows through the actions of a real main window, then drives the
// calculator, the calendar and the WindowPlaces event filter directly. ToolsMenuTest starts the
// data module, builds the main window, wires its screens with ConnectScreens and shows it. Trigger
// asserts that an action exists and is enabled before firing it, as a user's menu choice would.
// Modal windows such as About are read and closed inside a WhenModalOpens callback, which has to
// be registered before the trigger. CalendarWindowTest and WindowPlacesTest keep settings in test
// paths or a temporary INI file, then restore the default locale or remove the filter.
class ToolsMenuTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    QStandardPaths::setTestModeEnabled(true);  // the calendar's choice goes to a test folder
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    window_ = std::make_unique<TVantryMainForm>(dm_);
    ConnectScreens(*window_, dm_);
    window_->show();
  }
  // The window is destroyed here, before the base fixture's teardown runs, rather than waiting for
  // member destruction.
  void TearDown() override { window_.reset(); }

  void Trigger(const char* name) {
    QAction* action = window_->Action(QLatin1String(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  Tdmod dm_;
  std::unique_ptr<TVantryMainForm> window_;
};

TEST_F(ToolsMenuTest, ToolWindowsOpenOnceAndAreNotModal) {
  Trigger("actCalendar");
  Trigger("actCalculator");
  // The tool windows are looked up as children of the main window, which is where the menu
  // commands create them.
  auto* calendar = window_->findChild<TCalendarForm*>();
  auto* calculator = window_->findChild<TCalculatorForm*>();
  ASSERT_NE(calendar, nullptr);
  ASSERT_NE(calculator, nullptr);
  EXPECT_TRUE(calendar->isVisible());
  EXPECT_TRUE(calculator->isVisible());
  EXPECT_FALSE(calendar->isModal());
  // No modal widget is active, so the tool windows leave the main window usable.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // A second choice brings back the same window.
  calculator->close();
  Trigger("actCalculator");
  // Closing only hides the calculator: the second trigger shows the same object again, and no
  // second window is created.
  EXPECT_EQ(window_->findChildren<TCalculatorForm*>().size(), 1);
  EXPECT_TRUE(calculator->isVisible());
}

TEST_F(ToolsMenuTest, EveryHelpItemOpensItsGuidePage) {
  QMenu* help = window_->menuBar()->findChild<QMenu*>(QStringLiteral("menuHelp"));
  ASSERT_NE(help, nullptr);
  int guide_items = 0;
  for (QAction* action : help->actions()) {
    // Separators carry no command and are skipped.
    if (action->isSeparator()) continue;
    EXPECT_TRUE(action->isEnabled()) << (action->text()).toStdString();
    const HelpTopic* topic = HelpTopicForAction(action->objectName());
    if (topic == nullptr) continue;  // About, Version History
    ++guide_items;
    action->trigger();
    auto* guide = window_->findChild<THelpForm*>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // The page loaded must be the topic's own file, one named after its id and ending in .html.
    EXPECT_TRUE(guide->Browser()->source().toString().endsWith(u'/' + topic->id + ".html"))
        << (guide->Browser()->source().toString()).toStdString();
    EXPECT_FALSE(guide->Browser()->toPlainText().isEmpty());
  }
  // The count of guide items equals the topic list's size, and afterwards only one THelpForm
  // exists, so every item reuses one guide window.
  EXPECT_EQ(guide_items, static_cast<int>(HelpTopics().size()));
  EXPECT_EQ(window_->findChildren<THelpForm*>().size(), 1);
}

TEST_F(ToolsMenuTest, AboutNamesTheVersionAndQt) {
  QString text;
  // Registered before Trigger because the modal dialog blocks inside the trigger until this
  // callback closes it.
  bwtest::WhenModalOpens([&](QWidget* modal) {
    if (auto* label = modal->findChild<QLabel*>(QStringLiteral("aboutText"))) text = label->text();
    modal->close();
  });
  Trigger("actAbout");
  // The About text must carry both the program's file version and the running Qt version.
  EXPECT_TRUE(text.contains(QStringLiteral("Version ") + FileVersion())) << (text).toStdString();
  EXPECT_TRUE(text.contains(QLatin1String(qVersion()))) << (text).toStdString();
}

TEST_F(ToolsMenuTest, VersionHistoryShowsTheChangelog) {
  QString text;
  bwtest::WhenModalOpens([&](QWidget* modal) {
    if (auto* browser = modal->findChild<QTextBrowser*>(QStringLiteral("historyText")))
      text = browser->toPlainText();
    modal->close();
  });
  Trigger("actVersionHistory");
  EXPECT_TRUE(text.startsWith(QStringLiteral("Changelog"))) << (text.left(80)).toStdString();
  EXPECT_TRUE(text.contains(FileVersion()));
  EXPECT_FALSE(text.contains(QStringLiteral("## ")));  // shown formatted, not as source
}

TEST(CalculatorWindowTest, TypingWorksAsTheKeys) {
  TCalculatorForm form;
  form.show();
  // Keys are sent to the form itself, which handles digits and operators the same way as its
  // buttons.
  QTest::keyClicks(&form, QStringLiteral("12+7"));
  QTest::keyClick(&form, Qt::Key_Return);
  auto* display = form.findChild<QLineEdit*>(QStringLiteral("display"));
  auto* tape = form.findChild<QPlainTextEdit*>(QStringLiteral("tape"));
  EXPECT_EQ(display->text(), QStringLiteral("19"));
  // The tape keeps a record of the calculation, ending in its result.
  EXPECT_TRUE(tape->toPlainText().trimmed().endsWith(QStringLiteral("= 19")))
      << (tape->toPlainText()).toStdString();
  QTest::keyClicks(&form, QStringLiteral("45"));
  QTest::keyClick(&form, Qt::Key_Backspace);
  EXPECT_EQ(display->text(), QStringLiteral("4"));
  // Escape clears the entry back to "0".
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(display->text(), QStringLiteral("0"));
  // The buttons do the same.
  for (const char* name : {"key9", "keyMultiply", "key3", "keyEquals"})
    QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
  EXPECT_EQ(display->text(), QStringLiteral("27"));
  // Ctrl+C copies the display text to the clipboard.
  QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("27"));
}

class CalendarWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { QStandardPaths::setTestModeEnabled(true); }
  // Resets the default locale to C so later tests do not inherit the locale set here.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(CalendarWindowTest, WeekStartsOnTheLocalesFirstDay) {
  for (const auto& [locale, first] :
       {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday},
        std::pair{QLocale(QLocale::German, QLocale::Germany), Qt::Monday}}) {
    // Set before the form is built, because the week start is read when the calendar is created.
    QLocale::setDefault(locale);
    TCalendarForm form;
    EXPECT_EQ(form.Calendar()->firstDayOfWeek(), first) << (locale.name()).toStdString();
  }
}

TEST_F(CalendarWindowTest, TodayIsMarkedAndTheChosenDateCopied) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TCalendarForm form;
  form.show();
  const QDate today = QDate::currentDate();
  EXPECT_EQ(form.Calendar()->selectedDate(), today);
  // Only today is bold; the next day is not.
  EXPECT_EQ(form.Calendar()->dateTextFormat(today).fontWeight(), QFont::Bold);
  EXPECT_NE(form.Calendar()->dateTextFormat(today.addDays(1)).fontWeight(), QFont::Bold);

  form.Calendar()->setSelectedDate(QDate(2027, 2, 5));
  auto* forms = form.findChild<QComboBox*>(QStringLiteral("copyForm"));
  ASSERT_NE(forms, nullptr);
  // Index 0 copies the date as month/day/year, index 2 as year-month-day, and index 1 as the long
  // form with the weekday, so 5 February 2027 gives "02/05/2027", "2027-02-05" and "Friday,
  // February 5, 2027".
  forms->setCurrentIndex(0);
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("02/05/2027"));
  forms->setCurrentIndex(2);
  QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2027-02-05"));
  forms->setCurrentIndex(1);
  EXPECT_EQ(form.CopyDate(), QStringLiteral("Friday, February 5, 2027"));
  // Today brings back today's month.
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("todayButton")), Qt::LeftButton);
  EXPECT_EQ(form.Calendar()->selectedDate(), today);
  EXPECT_EQ(form.Calendar()->monthShown(), today.month());
}

class WindowPlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    settings_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("places.ini")),
                                            QSettings::IniFormat);
    places_ = std::make_unique<WindowPlaces>(*settings_);
    // A filter installed on the application sees the events of every object, so each window shown
    // or hidden during the test passes through WindowPlaces.
    qApp->installEventFilter(places_.get());
  }
  // Removed so that windows made by later tests are not watched by a filter about to be destroyed.
  void TearDown() override { qApp->removeEventFilter(places_.get()); }

  static std::unique_ptr<QWidget> Window(const char* name) {
    // A top-level window with no parent; the last test shows that child widgets are never
    // remembered.
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setObjectName(QLatin1String(name));
    return window;
  }

  QTemporaryDir dir_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<WindowPlaces> places_;
};

TEST_F(WindowPlacesTest, AWindowOpensWhereItWasLeft) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  // Placed well inside the available area, so that fitting a window to the screen does not move
  // the restored geometry.
  const QRect left(free.left() + 30, free.top() + 40, 320, 210);
  {
    auto first = Window("toolA");
    // Resized before it is shown, so a restored size that differs from 200 by 100 can only have
    // come from the settings.
    first->resize(200, 100);
    first->show();
    first->setGeometry(left);
    first->close();
  }
  // The key is built from the class name and the object name, under the windows group.
  EXPECT_TRUE(settings_->contains(QStringLiteral("windows/QWidget-toolA")));
  auto again = Window("toolA");
  again->resize(200, 100);
  again->show();
  EXPECT_EQ(again->size(), left.size());
  // Within the few pixels a platform's frame margins move a restored window by.
  EXPECT_LE((again->pos() - left.topLeft()).manhattanLength(), 6) << again->pos().x();
  // A window hidden by its destructor saves under the key it was shown with.
  {
    auto sub = std::make_unique<TCalculatorForm>();
    sub->show();
    // Resized after show and never closed; the destructor's hide is what saves it.
    sub->resize(500, 333);
  }
  // The settings hold only the windows group, so saving adds no other top-level keys.
  EXPECT_EQ(settings_->childKeys().size() + settings_->childGroups().size(), 1);
  settings_->beginGroup(QStringLiteral("windows"));
  // The namespace separator of bw::TCalculatorForm turns into "__" in the key.
  EXPECT_TRUE(settings_->contains(QStringLiteral("bw__TCalculatorForm-CalculatorForm")))
      << settings_->childKeys().join(u',').toStdString();
  settings_->endGroup();
  // Another window keeps its own size.
  auto other = Window("toolB");
  other->resize(200, 100);
  other->show();
  // With nothing saved under toolB, the window keeps the size it was given.
  EXPECT_EQ(other->size(), QSize(200, 100));
}

TEST_F(WindowPlacesTest, ATooLargeWindowIsFittedIntoTheScreen) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  auto window = Window("huge");
  // The window is 500 by 400 larger than the available area and starts 300 pixels in; showing it
  // must shrink it and move it fully inside.
  window->resize(free.width() + 500, free.height() + 400);
  window->move(free.left() + 300, free.top() + 300);
  window->show();
  EXPECT_LE(window->width(), free.width());
  EXPECT_LE(window->height(), free.height());
  EXPECT_TRUE(free.contains(window->geometry())) << window->geometry().x();
}

TEST_F(WindowPlacesTest, MessageBoxesKeepTheirOwnPlace) {
  QMessageBox box;
  // Message boxes, windows marked bwNoPlace and child widgets are all left where they open; a
  // plain top-level window is remembered.
  EXPECT_FALSE(WindowPlaces::Remembered(box));
  auto window = Window("plain");
  EXPECT_TRUE(WindowPlaces::Remembered(*window));
  window->setProperty("bwNoPlace", true);
  EXPECT_FALSE(WindowPlaces::Remembered(*window));
  QWidget child(window.get());
  EXPECT_FALSE(WindowPlaces::Remembered(child));
}

}  // namespace
}  // namespace bw
