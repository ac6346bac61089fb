// Entries saved through the entry screen survive a program that is killed: a child process (this
// test binary run again with a filter) opens the demo show, saves entries through the screen and
// then kills itself with SIGKILL, without closing a table. A fresh start on the same data folder
// must find every saved entry and every dog master record, counted in the files' headers.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "../logic/data_module_fixture.h"
#include "app/menu_commands.h"
#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "entries/entry_panel_widget.h"
#include "entries/main_window.h"
#include "entries/related_updates.h"

extern char** environ;

namespace bw {
namespace {

constexpr char kChildVariable[] = "BW_ENTRY_DURABILITY_DIR";

// The new dogs the child enters; after them it enters a second class for the show's first dog.
struct NewDog {
  const char* reg;
  const char* dog;
  const char* sex;
  const char* cls;
};
const NewDog kNewDogs[] = {
    {"DUR001", "FIRST OF THE KILLED", "Dog", "Open"},
    {"DUR002", "SECOND OF THE KILLED", "Bitch", "Novice"},
};
constexpr char kKnownDogClass[] = "American-Bred";

template <typename T = QLineEdit>
T* Find(QWidget* window, const char* name) {
  T* w = window->findChild<T*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void Type(QWidget* window, const char* name, const QString& text) {
  QLineEdit* e = Find(window, name);
  e->setFocus(Qt::MouseFocusReason);
  e->selectAll();
  QTest::keyClicks(e, text);
}

void Choose(QWidget* window, const char* name, const QString& text) {
  auto* c = Find<QComboBox>(window, name);
  const int i = c->findText(text);
  ASSERT_GE(i, 0) << name << " " << text.toStdString();
  c->setCurrentIndex(i);
  emit c->activated(i);
}

void LeaveField() {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
}

// The child: saves through the screen, then dies without closing anything.
TEST(EntryDurabilityChild, SavesThroughTheScreenThenIsKilled) {
  const QString dir = qEnvironmentVariable(kChildVariable);
  if (dir.isEmpty()) GTEST_SKIP() << "runs only as the child of EntryDurabilityTest";
  ScriptedPrompt prompt;  // any message would fail the child
  DataPaths::SetRoot(dir);
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  TVantryMainForm window(dm);
  ConnectScreens(window, dm);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(window.OpenShowPath(dm.Get_LastOpenedShow()));
  TTzDbf& show = dm.TzDbf1();

  for (const NewDog& d : kNewDogs) {
    window.Action(QStringLiteral("actAdd"))->trigger();
    Type(&window, "regEdit", QLatin1String(d.reg));
    LeaveField();
    ASSERT_TRUE(window.EntryScreen()->NewDog());
    Type(&window, "dogEdit", QLatin1String(d.dog));
    Choose(&window, "sexCombo", QLatin1String(d.sex));
    Choose(&window, "classCombo", QLatin1String(d.cls));
    window.Action(QStringLiteral("actSave"))->trigger();
    ASSERT_EQ(show.State(), TDataSetState::dsBrowse) << d.reg;
  }
  // A second class for the first dog by name: filled from the dog master.
  window.Action(QStringLiteral("actFirst"))->trigger();
  window.Action(QStringLiteral("actAdd"))->trigger();
  LeaveField();
  ASSERT_FALSE(window.EntryScreen()->NewDog());
  Choose(&window, "classCombo", QLatin1String(kKnownDogClass));
  window.Action(QStringLiteral("actSave"))->trigger();
  ASSERT_EQ(show.State(), TDataSetState::dsBrowse);
  ASSERT_TRUE(prompt.asked().empty());

  std::fflush(nullptr);
  if (::testing::Test::HasFailure()) std::_Exit(1);
  std::raise(SIGKILL);
}

// Runs this binary again as the child; returns its wait status.
int RunChild(const QString& dir) {
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  const std::string filter = "--gtest_filter=EntryDurabilityChild.*";
  const std::string variable = std::string(kChildVariable) + "=" + dir.toStdString();
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                             nullptr};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execve(self.c_str(), args.data(), env.data());
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return status;
}

TEST(EntryDurabilityTest, SavedEntriesOutliveAKilledProgram) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DataPaths::SetRoot(dir.path());
  uint32_t entries_before = 0, dogs_before = 0;
  QString show_path;
  {
    ScriptedPrompt prompt;
    Tdmod dm;
    ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    show_path = demo.show_path;
    entries_before = static_cast<uint32_t>(demo.entries);
    dogs_before = dm.Dogs().RecordCount();
  }

  const int status = RunChild(dir.path());
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child did not die by SIGKILL: status " << status;

  // What a killed program left: every record counted in the header on disk.
  const uint32_t expected_entries = entries_before + std::size(kNewDogs) + 1;
  EXPECT_EQ(test::HeaderRecordCount(show_path), expected_entries);
  EXPECT_EQ(test::HeaderRecordCount(dir.path() + QStringLiteral("/userdata/masterdb.dbf")),
            dogs_before + std::size(kNewDogs));

  // A fresh start on the same folder (the killed copy's locks went with it).
  ScriptedPrompt prompt;
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  ASSERT_EQ(OpenShowFile(dm, show_path).outcome, OpenShowOutcome::kOpened);
  TTzDbf& show = dm.TzDbf1();
  ASSERT_EQ(show.RecordCount(), expected_entries);
  const tz::Date today = tz::Today();
  for (size_t i = 0; i < std::size(kNewDogs); ++i) {
    const NewDog& d = kNewDogs[i];
    SCOPED_TRACE(d.reg);
    show.Go(entries_before + static_cast<uint32_t>(i) + 1);
    EXPECT_EQ(show.GetFieldTrim("reg"), d.reg);
    EXPECT_EQ(show.GetFieldTrim("dog"), d.dog);
    EXPECT_EQ(show.GetFieldTrim("sex"), d.sex);
    EXPECT_EQ(show.GetFieldTrim("class"), d.cls);
    EXPECT_FALSE(show.GetFieldTrim("srtkey").empty());
    ASSERT_TRUE(FindDog(dm.Dogs(), QLatin1String(d.reg)));
    EXPECT_EQ(dm.Dogs().GetFieldTrim("dog"), d.dog);
    EXPECT_EQ(dm.Dogs().GetFieldDate("modified"), today);
  }
  show.Go(expected_entries);
  EXPECT_EQ(show.GetFieldTrim("class"), kKnownDogClass);
  const QString known = QString::fromStdString(show.GetFieldTrim("reg"));
  ASSERT_TRUE(FindDog(dm.Dogs(), known));
  EXPECT_EQ(dm.Dogs().GetFieldTrim("dog"), show.GetFieldTrim("dog"));
  EXPECT_EQ(dm.Dogs().GetFieldDate("modified"), today);
}

}  // namespace
}  // namespace bw
