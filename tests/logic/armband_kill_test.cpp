// Begin survives a program that is killed: a child process (this test binary run again with a
// filter) opens a grown demo show and runs Begin with every link, and is killed with SIGKILL
// part-way (after its first write, half-way, after the last write, while the index is rebuilt,
// and at a random moment of the run). The reopened show must hold every record whole: each
// field as it was except the armband, which is either the old one or the one a full run gives.
// Its index must be sound, and a new Begin must give the full run's numbers.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "data_module_fixture.h"
#include "entries/armband_assignment.h"
#include "support/armband_show.h"

extern char** environ;

namespace bw {
namespace {

constexpr char kDirVariable[] = "BW_ARMBAND_KILL_DIR";
constexpr char kWhenVariable[] = "BW_ARMBAND_KILL_WHEN";
constexpr uint32_t kEntries = 600;

ArmbandOptions EveryLink() {
  ArmbandOptions o;
  o.start = 101;
  o.split_by_sex = true;
  o.fill = ArmbandFill::kZero;
  return o;
}

// Opens the data folder and its show as the window finds it: srtkey order, deleted shown.
bool OpenShow(Tdmod& dm, const QString& dir) {
  DataPaths::SetRoot(dir);
  if (dm.Startup().status != StartupStatus::kOk) return false;
  if (OpenShowFile(dm, dm.Get_LastOpenedShow()).outcome != OpenShowOutcome::kOpened) return false;
  dm.TzDbf1().SetHideDeletedRecs(false);
  dm.TzDbf1().SetOrderToTag("srtkey");
  return true;
}

// The child: runs Begin and dies where it was told, without closing anything.
TEST(ArmbandKillChild, BeginThenIsKilled) {
  const QString dir = qEnvironmentVariable(kDirVariable);
  if (dir.isEmpty()) GTEST_SKIP() << "runs only as the child of ArmbandKillTest";
  const std::string when = qEnvironmentVariable(kWhenVariable).toStdString();
  ScriptedPrompt prompt;
  Tdmod dm;
  ASSERT_TRUE(OpenShow(dm, dir));
  TTzDbf& show = dm.TzDbf1();
  if (when == "reindex")
    show.OnProgress = [](const std::string&, uint64_t, uint64_t) { std::raise(SIGKILL); };
  ArmbandAssigner assigner(dm);
  assigner.Begin(EveryLink(), [&](uint32_t written, uint32_t total) {
    // The parent's random kill starts counting when the first record is written.
    if (written == 1) QFile(dir + QStringLiteral("/begun")).open(QIODevice::WriteOnly);
    if ((when == "first" && written == 1) || (when == "half" && written == total / 2) ||
        (when == "last" && written == total))
      std::raise(SIGKILL);
  });
  std::fflush(nullptr);
  // A run that was not killed (the random kill came too late) ends like a killed one.
  std::raise(SIGKILL);
}

pid_t StartChild(const QString& dir, const std::string& when) {
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  const std::string filter = "--gtest_filter=ArmbandKillChild.*";
  const std::string dir_var = std::string(kDirVariable) + "=" + dir.toStdString();
  const std::string when_var = std::string(kWhenVariable) + "=" + when;
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(dir_var.c_str()));
  env.push_back(const_cast<char*>(when_var.c_str()));
  env.push_back(nullptr);
  std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                             nullptr};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execve(self.c_str(), args.data(), env.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return status;
}

// Every record's bytes, deletion mark included.
std::vector<std::string> Records(TTzDbf& show) {
  std::vector<std::string> out;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    std::string record;
    for (int f = 0; f <= show.FieldCount(); ++f) record += show.Peek(f, r);
    out.push_back(record);
  }
  return out;
}

class ArmbandKillTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(template_.isValid());
    ScriptedPrompt prompt;
    {
      Tdmod dm;
      DataPaths::SetRoot(template_.path());
      ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
      const bwtest::ArmbandShow made = bwtest::MakeArmbandShow(dm, kEntries);
      ASSERT_TRUE(made.ok) << made.error.toStdString();
      before_ = Records(dm.TzDbf1());
    }
    // What a whole run gives, made on a copy.
    QTemporaryDir full;
    ASSERT_TRUE(CopyFolder(template_.path(), full.path()));
    Tdmod dm;
    ASSERT_TRUE(OpenShow(dm, full.path()));
    ArmbandAssigner assigner(dm);
    ASSERT_TRUE(assigner.Begin(EveryLink()).ok);
    after_ = Records(dm.TzDbf1());
  }

  static bool CopyFolder(const QString& from, const QString& to) {
    return std::system(
               ("cp -a '" + from.toStdString() + "/.' '" + to.toStdString() + "/'").c_str()) == 0;
  }

  // Kills a child at `when` on a fresh copy of the show and checks what it left.
  void KillAndCheck(const std::string& when) {
    SCOPED_TRACE(when);
    QTemporaryDir dir;
    ASSERT_TRUE(CopyFolder(template_.path(), dir.path()));
    const pid_t pid = StartChild(dir.path(), when);
    ASSERT_GT(pid, 0);
    if (when == "random") {
      // Killed at a random moment once the writes have begun.
      const QString begun = dir.path() + QStringLiteral("/begun");
      for (int i = 0; i < 6000 && !QFile::exists(begun); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::mt19937 random(std::random_device{}());
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 300000));
      kill(pid, SIGKILL);
    }
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not die by SIGKILL: status " << status;

    ScriptedPrompt prompt;
    Tdmod dm;
    ASSERT_TRUE(OpenShow(dm, dir.path()));
    TTzDbf& show = dm.TzDbf1();
    EXPECT_EQ(show.CheckIndex(), std::vector<std::string>{});
    const std::vector<std::string> now = Records(show);
    ASSERT_EQ(now.size(), before_.size());
    const int arm = show.FieldNo("arm");
    const size_t arm_at = static_cast<size_t>(show.Fields()[arm - 1].offset);
    const size_t arm_width = show.Fields()[arm - 1].length;
    int renumbered = 0;
    for (size_t r = 0; r < now.size(); ++r) {
      auto without_arm = [&](const std::string& rec) {
        std::string out = rec;
        return out.erase(arm_at, arm_width);
      };
      ASSERT_EQ(without_arm(now[r]), without_arm(before_[r])) << "record " << r + 1;
      const std::string got = now[r].substr(arm_at, arm_width);
      const std::string old_arm = before_[r].substr(arm_at, arm_width);
      const std::string new_arm = after_[r].substr(arm_at, arm_width);
      ASSERT_TRUE(got == old_arm || got == new_arm)
          << "record " << r + 1 << ": \"" << got << "\" is neither \"" << old_arm << "\" nor \""
          << new_arm << "\"";
      if (got != old_arm) ++renumbered;
    }
    EXPECT_GT(renumbered, 0);
    if (when == "last" || when == "reindex") {
      EXPECT_EQ(now, after_);
    }

    // Begin again finishes the job.
    ArmbandAssigner assigner(dm);
    ASSERT_TRUE(assigner.Begin(EveryLink()).ok);
    EXPECT_EQ(Records(show), after_);
    EXPECT_EQ(show.CheckIndex(), std::vector<std::string>{});
  }

  static QTemporaryDir template_;
  static std::vector<std::string> before_, after_;
};

QTemporaryDir ArmbandKillTest::template_;
std::vector<std::string> ArmbandKillTest::before_, ArmbandKillTest::after_;

TEST_F(ArmbandKillTest, AKilledBeginLeavesWholeRecordsAndASoundIndex) {
  // The full run changes almost every armband, so a half-done run shows.
  size_t changed = 0;
  for (size_t r = 0; r < before_.size(); ++r) changed += before_[r] != after_[r];
  ASSERT_GT(changed, kEntries * 9 / 10);
  for (const char* when : {"first", "half", "last", "reindex", "random", "random"})
    KillAndCheck(when);
}

}  // namespace
}  // namespace bw
