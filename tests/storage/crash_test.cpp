// Kills a process that is writing a table at random moments and checks what survives it.
//
// A child process appends, edits, deletes, recalls, packs and zaps a table whose records each
// carry their own sequence number, a version and a checksum. Before each operation it tells
// the parent what it is about to do ("B ..."), and after the operation and its FlushDbf
// return it says "D". The parent keeps a model of the table from those messages, kills the
// child with SIGKILL at a random moment, reopens the table and requires it to match the model
// either without or with the one operation that was in progress: every finished change is
// there exactly once and intact, an unfinished one is wholly there or wholly absent.
//
// BW_CRASH_KILLS sets the number of kills (default 40), BW_CRASH_SEED the seed. The seed fixes
// the plan of each round; where a kill lands within an operation still depends on timing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "storage/append_journal.h"
#include "storage/engine_error.h"
#include "storage/table.h"
#include "test_util.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> kFields = {"seq, N, 9, 0",   "ver, N, 6, 0",   "name, C, 40, 0",
                                          "shown, D, 8, 0", "champ, L, 1, 0", "sum, N, 10, 0"};

// ------------------------------------------------------------------ record content

std::string NameFor(int seq, int ver) {
  std::string name = "Dog " + std::to_string(seq) + "/" + std::to_string(ver) + " ";
  // Filler that differs between versions so that a half-written field shows.
  for (int i = 0; name.size() < 40; ++i)
    name += static_cast<char>('a' + (seq * 31 + ver * 7 + i) % 26);
  return name;
}

tz::Date DateFor(int seq, int ver) {
  return {2000 + seq % 25, 1 + (seq + ver) % 12, 1 + (seq * 7 + ver) % 28};
}

bool ChampFor(int seq, int ver) {
  return (seq + ver) % 2 == 1;
}

// FNV-1a over the stored bytes in front of the sum field (the deletion mark excluded, since
// Delete rewrites it alone).
int RecordSum(const TTzDbf& t) {
  const auto& buf = t.RecordBuffer();
  const int end = t.Fields()[t.FieldNo("sum") - 1].offset;
  uint32_t h = 2166136261u;
  for (int i = 1; i < end; ++i) {
    h ^= static_cast<unsigned char>(buf[i]);
    h *= 16777619u;
  }
  return static_cast<int>(h % 1000000000u);
}

void FillRecord(TTzDbf& t, int seq, int ver) {
  t.SetFieldInt("seq", seq);
  t.SetFieldInt("ver", ver);
  t.SetFieldText("name", NameFor(seq, ver));
  t.SetFieldDate("shown", DateFor(seq, ver));
  t.SetFieldBool("champ", ChampFor(seq, ver));
  t.SetFieldInt("sum", RecordSum(t));
}

struct Row {
  int seq = 0;
  int ver = 0;
  bool deleted = false;
  friend bool operator==(const Row&, const Row&) = default;
};
using Rows = std::vector<Row>;

std::string Describe(const Rows& rows) {
  std::ostringstream out;
  out << rows.size() << " records:";
  for (const auto& r : rows) out << " " << r.seq << "v" << r.ver << (r.deleted ? "*" : "");
  return out.str();
}

// Reads the current record; problems with its content go to `problems`.
Row ReadRow(const TTzDbf& t, std::vector<std::string>& problems) {
  Row r{t.GetFieldInt("seq"), t.GetFieldInt("ver"), t.Deleted()};
  auto bad = [&](const std::string& what) {
    problems.push_back("record " + std::to_string(t.RecNo()) + " (seq " + std::to_string(r.seq) +
                       " ver " + std::to_string(r.ver) + "): " + what);
  };
  if (t.GetFieldInt("sum") != RecordSum(t)) bad("checksum mismatch (torn record)");
  if (t.GetFieldTrim("name") != NameFor(r.seq, r.ver))
    bad("name is '" + t.GetFieldTrim("name") + "'");
  if (t.GetFieldDate("shown") != DateFor(r.seq, r.ver)) bad("wrong date");
  if (t.GetFieldBool("champ") != ChampFor(r.seq, r.ver)) bad("wrong logical");
  const char mark = t.RecordBuffer()[0];
  if (mark != ' ' && mark != '*') bad("deletion mark byte " + std::to_string(mark));
  return r;
}

// ------------------------------------------------------------------ the writing child

// Operations as the child announces them: "A seq", "E seq newver", "X seq" (delete),
// "R seq" (recall), "P" (pack), "Z" (zap).
struct Op {
  char kind = 0;
  int seq = 0;
  int ver = 0;
};

// The model after `op` has taken effect.
Rows Apply(Rows rows, const Op& op) {
  auto find = [&](int seq) {
    return std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.seq == seq; });
  };
  switch (op.kind) {
    case 'A':
      rows.push_back({op.seq, 0, false});
      break;
    case 'E':
      if (auto it = find(op.seq); it != rows.end()) it->ver = op.ver;
      break;
    case 'X':
      if (auto it = find(op.seq); it != rows.end()) it->deleted = true;
      break;
    case 'R':
      if (auto it = find(op.seq); it != rows.end()) it->deleted = false;
      break;
    case 'P':
      std::erase_if(rows, [](const Row& r) { return r.deleted; });
      break;
    case 'Z':
      rows.clear();
      break;
  }
  return rows;
}

enum class Mode { kAppend, kEdit, kDelete, kPack, kZap, kMixed };
constexpr Mode kModes[] = {Mode::kAppend, Mode::kEdit, Mode::kDelete,
                           Mode::kPack,   Mode::kZap,  Mode::kMixed};

const char* ModeName(Mode m) {
  switch (m) {
    case Mode::kAppend:
      return "append";
    case Mode::kEdit:
      return "edit";
    case Mode::kDelete:
      return "delete/recall";
    case Mode::kPack:
      return "pack";
    case Mode::kZap:
      return "zap";
    case Mode::kMixed:
      return "mixed";
  }
  return "";
}

// The operations a round's kill is aimed at.
std::string TargetKinds(Mode m) {
  switch (m) {
    case Mode::kAppend:
      return "A";
    case Mode::kEdit:
      return "E";
    case Mode::kDelete:
      return "XR";
    case Mode::kPack:
      return "P";
    case Mode::kZap:
      return "Z";
    case Mode::kMixed:
      return "AEXRPZ";
  }
  return "";
}

class Writer {
 public:
  Writer(int fd, std::mt19937& rng) : fd_(fd), rng_(rng) {}

  void Say(const std::string& line) {
    std::string msg = line + "\n";
    // Lines are short, so one write() puts each into the pipe whole.
    while (::write(fd_, msg.data(), msg.size()) < 0 && errno == EINTR) {
    }
  }

  // Runs until killed. Every operation is announced, done, flushed and then confirmed.
  [[noreturn]] void Run(const std::string& path, Mode mode, int next_seq) {
    TTzDbf t("Crash");
    t.SetDbfFileName(path);
    t.CreateIfNotFound = false;
    t.Open();
    Say("S");
    for (uint64_t cycle = 0;; ++cycle) {
      const uint32_t count = t.RecordCount();
      const int pick = Uniform(0, 99);
      if (mode == Mode::kAppend || (count < 5 && mode != Mode::kZap && mode != Mode::kMixed)) {
        Append(t, next_seq++);
      } else if (mode == Mode::kEdit) {
        Edit(t, RandomRecord(t));
      } else if (mode == Mode::kDelete) {
        if (pick < 50)
          Delete(t, RandomRecord(t));
        else
          Recall(t, RandomRecord(t));
      } else if (mode == Mode::kPack) {
        for (int i = 0; i < 3; ++i) Append(t, next_seq++);
        for (int i = 0; i < 2; ++i) Delete(t, RandomRecord(t));
        Announce("B P", [&] { return t.Pack(); });
      } else if (mode == Mode::kZap) {
        for (int i = 0; i < 4; ++i) Append(t, next_seq++);
        Announce("B Z", [&] { return t.Zap(); });
      } else if (count == 0 || pick < 40) {
        Append(t, next_seq++);
      } else if (pick < 65) {
        Edit(t, RandomRecord(t));
      } else if (pick < 80) {
        Delete(t, RandomRecord(t));
      } else if (pick < 85) {
        Recall(t, RandomRecord(t));
      } else if (pick < 95) {
        Announce("B P", [&] { return t.Pack(); });
      } else {
        Announce("B Z", [&] { return t.Zap(); });
      }
    }
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  uint32_t RandomRecord(TTzDbf& t) {
    return static_cast<uint32_t>(Uniform(1, static_cast<int>(t.RecordCount())));
  }

  void Announce(const std::string& line, const std::function<bool()>& action) {
    Say(line);
    if (!action()) Fail("operation '" + line + "' reported failure");
    Say("D");
  }

  void Append(TTzDbf& t, int seq) {
    Announce("B A " + std::to_string(seq), [&] {
      t.Append();
      FillRecord(t, seq, 0);
      if (!t.Post()) return false;
      t.FlushDbf();
      return true;
    });
  }

  void Edit(TTzDbf& t, uint32_t recno) {
    t.Go(recno);
    const int seq = t.GetFieldInt("seq"), ver = t.GetFieldInt("ver") + 1;
    Announce("B E " + std::to_string(seq) + " " + std::to_string(ver), [&] {
      FillRecord(t, seq, ver);
      if (!t.Post()) return false;
      t.FlushDbf();
      return true;
    });
  }

  void Delete(TTzDbf& t, uint32_t recno) {
    t.Go(recno);
    if (t.Deleted()) return;
    Announce("B X " + std::to_string(t.GetFieldInt("seq")), [&] {
      t.Delete();
      t.FlushDbf();
      return true;
    });
  }

  void Recall(TTzDbf& t, uint32_t recno) {
    t.Go(recno);
    if (!t.Deleted()) return;
    Announce("B R " + std::to_string(t.GetFieldInt("seq")), [&] {
      t.Restore();
      t.FlushDbf();
      return true;
    });
  }

  [[noreturn]] void Fail(const std::string& text) {
    Say("F " + text);
    _exit(3);
  }

  int fd_;
  std::mt19937& rng_;
};

// ------------------------------------------------------------------ the parent's side

// Reads the child's lines; a child that says nothing for a long time counts as hung.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line; nullopt at end of stream or after `wait_ms` of silence (timed_out set).
  std::optional<std::string> Next(int wait_ms, bool* timed_out) {
    *timed_out = false;
    for (;;) {
      if (size_t nl = pending_.find('\n'); nl != std::string::npos) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
      }
      pollfd p{fd_, POLLIN, 0};
      int r = ::poll(&p, 1, wait_ms);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) {
        *timed_out = true;
        return std::nullopt;
      }
      char buf[4096];
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      pending_.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  std::string pending_;
};

struct Model {
  Rows rows;                // as of the last confirmed operation
  std::optional<Op> open;   // announced, not confirmed
  int last_seq = 0;         // highest sequence number handed out
  std::string child_error;  // an "F ..." line
  std::vector<std::string> child_warnings;
};

// Folds one child line into the model.
void Take(Model& m, const std::string& line) {
  if (line.empty() || line == "S") return;
  std::istringstream in(line);
  std::string tag;
  in >> tag;
  if (tag == "B") {
    Op op;
    in >> op.kind >> op.seq >> op.ver;
    m.open = op;
    if (op.kind == 'A') m.last_seq = std::max(m.last_seq, op.seq);
  } else if (tag == "D") {
    if (m.open) m.rows = Apply(m.rows, *m.open);
    m.open.reset();
  } else if (tag == "W") {
    m.child_warnings.push_back(line.substr(2));
  } else {
    m.child_error = line;
  }
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Files a killed writer may leave beside a table: the new contents of a pack or zap, a new
// index file, an append journal or its temporary.
std::vector<std::string> TemporaryFiles(const bwtest::TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.find("~") != std::string::npos || name[0] == '.') found.push_back(name);
  }
  return found;
}

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("CRASH.DBF");
    TTzDbf t("Crash");
    t.DbfFields = kFields;
    t.SetDbfFileName(path_);
    ASSERT_TRUE(t.Open());
    t.Close();
    tz::SetWarningHandler([this](const std::string& w) { warnings_.push_back(w); });
    tz::SetHaltHandler([this](int code, const std::string&, const std::string& detail) {
      halts_.push_back(std::to_string(code) + " " + detail);
    });
  }
  void TearDown() override {
    tz::SetWarningHandler(nullptr);
    tz::SetHaltHandler(nullptr);
  }

  // Opens the table as a second user would after the crash and reads every record in
  // physical order.
  Rows ReadTable(std::vector<std::string>& problems) {
    Rows rows;
    TTzDbf t("Crash");
    t.SetDbfFileName(path_);
    t.CreateIfNotFound = false;
    try {
      t.Open();
      for (uint32_t n = 1; n <= t.RecordCount(); ++n) {
        t.Go(n);
        rows.push_back(ReadRow(t, problems));
      }
      t.Close();
    } catch (const std::exception& e) {
      problems.push_back(std::string("opening or reading failed: ") + e.what());
    }
    return rows;
  }

  bwtest::TempDir dir_;
  std::string path_;
  std::vector<std::string> warnings_;
  std::vector<std::string> halts_;
};

TEST_F(CrashTest, KilledWriterLosesNothingFlushedAndTearsNothing) {
  const int kills = Env("BW_CRASH_KILLS").empty() ? 40 : std::atoi(Env("BW_CRASH_KILLS").c_str());
  const uint32_t seed =
      Env("BW_CRASH_SEED").empty()
          ? 20240611u
          : static_cast<uint32_t>(std::strtoul(Env("BW_CRASH_SEED").c_str(), nullptr, 10));
  SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with BW_CRASH_SEED=" +
               std::to_string(seed) + " BW_CRASH_KILLS=" + std::to_string(kills) + ")");
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  Rows rows;  // what the table holds between rounds
  int next_seq = 1;
  // Mean time from announcement to confirmation per operation kind, as the parent sees it.
  std::map<char, std::pair<double, int>> took_us;
  // Where the kills fell and which state the table was found in, for the summary line.
  std::map<std::string, std::pair<int, int>> landed;
  int recovered = 0;  // reopens that found records beyond a stale header count
  int leftovers = 0;  // reopens next to the temporary file of an unfinished pack or zap

  for (int round = 0; round < kills; ++round) {
    const Mode mode = kModes[round % std::size(kModes)];
    const std::string targets = TargetKinds(mode);
    // Let a few target operations complete (so their duration is known), then kill at a
    // random point of the next one or just after it.
    int skip = mode == Mode::kMixed ? uniform(0, 30) : uniform(1, 3);
    // Skewed towards the start, where an operation's writes happen (its tail is fsync).
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    const double fraction = 1.3 * u * u;
    const uint32_t child_seed = static_cast<uint32_t>(rng());
    SCOPED_TRACE("round " + std::to_string(round) + " mode " + ModeName(mode));

    int pipe_fd[2];
    ASSERT_EQ(::pipe(pipe_fd), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipe_fd[0]);
      std::mt19937 child_rng(child_seed);
      Writer w(pipe_fd[1], child_rng);
      tz::SetWarningHandler([&](const std::string& text) {
        // Records kept from an earlier crash are expected; anything else is reported.
        if (text.find("were written after its last save") == std::string::npos) w.Say("W " + text);
      });
      tz::SetHaltHandler(nullptr);
      try {
        w.Run(path_, mode, next_seq);
      } catch (const std::exception& e) {
        w.Say(std::string("F ") + e.what());
      }
      _exit(3);
    }
    ::close(pipe_fd[1]);

    Model model;
    model.rows = rows;
    LineReader reader(pipe_fd[0]);
    Clock::time_point began{};
    char announced = 0;
    bool killed = false, timed_out = false;
    while (!killed) {
      auto line = reader.Next(20000, &timed_out);
      if (!line) break;
      Take(model, *line);
      if (!model.child_error.empty()) break;
      const auto now = Clock::now();
      if (line->rfind("B ", 0) == 0) {
        began = now;
        announced = model.open->kind;
        if (targets.find(announced) != std::string::npos && skip-- == 0) {
          const auto& [mean, n] = took_us[announced];
          const double wait = fraction * (n ? mean : 1000.0);
          std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(wait)));
          ::kill(pid, SIGKILL);
          killed = true;
        }
      } else if (*line == "D") {
        auto& [mean, n] = took_us[announced];
        mean =
            (mean * n + std::chrono::duration<double, std::micro>(now - began).count()) / (n + 1);
        ++n;
      }
    }
    if (!killed) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Whatever the child wrote before it died counts.
    bool silent_after_kill = false;
    while (auto line = reader.Next(20000, &silent_after_kill)) Take(model, *line);
    ::close(pipe_fd[0]);

    ASSERT_TRUE(model.child_error.empty()) << model.child_error;
    ASSERT_FALSE(timed_out || silent_after_kill) << "the writer stopped answering";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself";
    EXPECT_TRUE(model.child_warnings.empty()) << model.child_warnings.front();

    leftovers += TemporaryFiles(dir_).size();
    warnings_.clear();
    halts_.clear();
    std::vector<std::string> problems;
    const Rows found = ReadTable(problems);
    // Sequence numbers are handed out in increasing order and nothing reorders records, so
    // a duplicate or a record out of place shows here.
    for (size_t i = 1; i < found.size(); ++i) {
      if (found[i].seq <= found[i - 1].seq)
        problems.push_back("record " + std::to_string(i + 1) + " (seq " +
                           std::to_string(found[i].seq) + ") follows seq " +
                           std::to_string(found[i - 1].seq));
    }
    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(halts_.empty()) << halts_.front();
    for (const auto& w : warnings_)
      EXPECT_NE(w.find("were written after its last save"), std::string::npos) << w;
    recovered += !warnings_.empty();

    const Rows before = model.rows;
    const Rows after = model.open ? Apply(model.rows, *model.open) : model.rows;
    if (found != before && found != after) {
      ADD_FAILURE() << "table after the kill matches neither the state before nor after the "
                    << "operation in progress ("
                    << (model.open ? std::string(1, model.open->kind) : "none")
                    << ")\n found:  " << Describe(found) << "\n before: " << Describe(before)
                    << "\n after:  " << Describe(after);
      return;
    }
    if (::testing::Test::HasFailure()) return;
    auto& tally = landed[model.open ? std::string(1, model.open->kind) : "-"];
    ++(found == before ? tally.first : tally.second);
    rows = found;
    next_seq = std::max(next_seq, model.last_seq + 1);
  }
  std::printf("[ crash    ] %d kills; operation in progress: found undone/done:", kills);
  for (const auto& [k, n] : landed) std::printf(" %s=%d/%d", k.c_str(), n.first, n.second);
  std::printf("; stale header count recovered %d times; pack/zap temp file left %d times\n",
              recovered, leftovers);

  // Whatever a killed pack left beside the table, the next pack still works and tidies up.
  TTzDbf t("Crash");
  t.SetDbfFileName(path_);
  t.SetExclusive(true);
  ASSERT_TRUE(t.Open());
  ASSERT_GT(t.RecordCount(), 0u);
  t.Go(1);
  t.Delete();
  EXPECT_TRUE(t.Pack());
  t.Close();
  rows.front().deleted = true;
  std::vector<std::string> problems;
  EXPECT_EQ(ReadTable(problems), Apply(rows, {'P'}));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(TemporaryFiles(dir_), std::vector<std::string>{});
}

// ------------------------------------------------------------------ the command line killed

// benchwick-cli run as a user runs it and killed with SIGKILL at a random moment of a
// `table append --csv`, a `table index` rebuild or a `table pack`. Afterwards `table check`
// passes and the table holds either none or all of an interrupted append's rows, every record
// intact; an interrupted index rebuild leaves the old or the new index, each complete.
// BW_CLI_CRASH_KILLS sets the number of kills (default 60).

extern "C" char** environ;

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string CliName(int seq) {
  std::string name = "Dog " + std::to_string(seq) + " ";
  for (int i = 0; name.size() < 30; ++i) name += static_cast<char>('a' + (seq * 13 + i) % 26);
  return name;
}

TEST_F(CrashTest, KilledCommandLineLeavesWholeTablesAndIndexes) {
  const int kills =
      Env("BW_CLI_CRASH_KILLS").empty() ? 60 : std::atoi(Env("BW_CLI_CRASH_KILLS").c_str());
  const uint32_t seed =
      Env("BW_CRASH_SEED").empty()
          ? 20261213u
          : static_cast<uint32_t>(std::strtoul(Env("BW_CRASH_SEED").c_str(), nullptr, 10));
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  tz::SetWarningHandler([](const std::string&) {});

  bwtest::TempDir dir;
  const std::string dbf = dir.File("T.DBF");
  const std::string cli = BW_CLI;
  auto run = [&](const std::string& args, std::string* out = nullptr) {
    return bwtest::RunCommand(cli + " " + args + " 2>&1", out);
  };
  ASSERT_EQ(run("table create " + bwtest::Quote(dbf) + " --fields 'seq,N,9,0;name,C,30,0'"), 0);
  // Two tag sets, so that a rebuild shows whether the old or the new index survived.
  const std::vector<std::string> tag_sets[2] = {{"SEQ=seq", "NAME=upper(name)"},
                                                {"SEQ=seq", "NAME=upper(name)", "BACK=seq;desc"}};
  auto index_args = [&](int set) {
    std::vector<std::string> a = {cli, "table", "index", dbf};
    for (const auto& t : tag_sets[set]) {
      a.push_back("--tag");
      a.push_back(t);
    }
    return a;
  };
  auto run_args = [&](const std::vector<std::string>& a) {
    std::string line;
    for (size_t i = 1; i < a.size(); ++i) line += bwtest::Quote(a[i]) + " ";
    return bwtest::RunCommand(line.empty() ? "" : cli + " " + line + " >/dev/null 2>&1");
  };
  ASSERT_EQ(run_args(index_args(0)), 0);

  std::vector<int> rows;  // the seq of each record, in order (none deleted between rounds)
  int next_seq = 1;
  std::map<char, std::pair<double, int>> took_us;  // un-killed runs: mean time per operation
  std::map<char, std::pair<int, int>> landed;      // kills: found undone / done
  int no_index_after_pack = 0;

  auto read_table = [&](std::vector<int>& seqs, std::vector<std::string>& problems,
                        std::vector<std::string>& tags) {
    seqs.clear();
    TTzDbf t("T");
    t.SetDbfFileName(dbf);
    t.CreateIfNotFound = false;
    t.SetReadOnly(true);
    try {
      t.Open();
      tags = t.TagNames();
      for (uint32_t n = 1; n <= t.RecordCount(); ++n) {
        t.Go(n);
        const int seq = t.GetFieldInt("seq");
        if (t.GetFieldTrim("name") != CliName(seq).substr(0, 30))
          problems.push_back("record " + std::to_string(n) + " (seq " + std::to_string(seq) +
                             ") is torn");
        seqs.push_back(seq);
      }
    } catch (const std::exception& e) {
      problems.push_back(std::string("reading failed: ") + e.what());
    }
  };

  int tag_set = 0;
  for (int round = 0; round < kills; ++round) {
    const char kinds[] = {'A', 'A', 'I', 'P'};
    const char kind = kinds[round % 4];
    SCOPED_TRACE("round " + std::to_string(round) + " operation " + std::string(1, kind));
    std::vector<std::string> args;
    std::vector<int> added;
    int new_set = tag_set;
    if (kind == 'A') {
      const int n = uniform(1, 600);
      std::string csv = "seq,name\n";
      for (int i = 0; i < n; ++i) {
        added.push_back(next_seq + i);
        csv += std::to_string(next_seq + i) + "," + CliName(next_seq + i) + "\n";
      }
      bwtest::WriteAll(dir.File("rows.csv"), csv);
      args = {cli, "table", "append", dbf, "--csv", dir.File("rows.csv")};
    } else if (kind == 'I') {
      new_set = 1 - tag_set;
      args = index_args(new_set);
    } else {
      // Mark about a tenth of the records deleted by hand (no process has the table open).
      std::string bytes = bwtest::ReadAll(dbf);
      const size_t header =
          static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
      for (size_t i = 0; i < rows.size(); ++i)
        if (uniform(0, 9) == 0) bytes[header + i * 40] = '*';
      bwtest::WriteAll(dbf, bytes);
      args = {cli, "table", "pack", dbf};
    }
    std::vector<int> deleted_gone;  // the rows a finished pack keeps
    if (kind == 'P') {
      const std::string bytes = bwtest::ReadAll(dbf);
      const size_t header =
          static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
      for (size_t i = 0; i < rows.size(); ++i)
        if (bytes[header + i * 40] != '*') deleted_gone.push_back(rows[i]);
    }
    // The first rounds of each kind run to the end, to learn how long it takes.
    const auto& [mean, runs] = took_us[kind];
    const bool kill_it = runs >= 2;
    const double wait = kill_it ? std::uniform_real_distribution<double>(0, 1.2)(rng) * mean : 0;
    const auto began = Clock::now();
    const pid_t pid = Spawn(args);
    ASSERT_GT(pid, 0);
    if (kill_it) {
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(wait)));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool finished = WIFEXITED(status);
    if (finished) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "the command failed by itself";
      auto& [m, n] = took_us[kind];
      m = (m * n + std::chrono::duration<double, std::micro>(Clock::now() - began).count()) /
          (n + 1);
      ++n;
    }

    // table check (which also undoes an unfinished append) passes; a pack killed between
    // removing the old index and naming the new one leaves none, and says so.
    std::string out;
    int check = run("table check " + bwtest::Quote(dbf), &out);
    if (check != 0 && kind == 'P' &&
        out.find("production index cannot be used") != std::string::npos) {
      ++no_index_after_pack;
      ASSERT_EQ(run_args(index_args(tag_set)), 0);
      check = run("table check " + bwtest::Quote(dbf), &out);
    }
    ASSERT_EQ(check, 0) << out;

    std::vector<int> found;
    std::vector<std::string> problems, tags;
    read_table(found, problems, tags);
    for (const auto& p : problems) ADD_FAILURE() << p;
    if (!problems.empty()) return;
    std::vector<int> done = rows;
    if (kind == 'A') done.insert(done.end(), added.begin(), added.end());
    if (kind == 'P') done = deleted_gone;
    // An unfinished pack leaves the old records, the deletion marks included.
    bool is_done = found == done;
    bool is_undone = found == rows;
    if (kind == 'I') {
      std::vector<std::string> want_new, want_old;
      for (const auto& tdef : tag_sets[new_set]) want_new.push_back(tdef.substr(0, tdef.find('=')));
      for (const auto& tdef : tag_sets[tag_set]) want_old.push_back(tdef.substr(0, tdef.find('=')));
      is_done = tags == want_new && found == rows;
      is_undone = tags == want_old && found == rows;
    }
    ASSERT_TRUE(is_done || is_undone)
        << (finished ? "finished" : "killed") << "; found " << found.size() << " records, "
        << tags.size() << " tags; before " << rows.size() << ", after " << done.size();
    if (!finished) ++(is_done ? landed[kind].second : landed[kind].first);
    if (kind == 'P' && is_undone) {
      // Clear the deletion marks again so that the model stays "no record deleted".
      std::string bytes = bwtest::ReadAll(dbf);
      const size_t header =
          static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
      for (size_t i = 0; i < rows.size(); ++i) bytes[header + i * 40] = ' ';
      bwtest::WriteAll(dbf, bytes);
    }
    rows = is_done ? done : rows;
    if (kind == 'I' && is_done) tag_set = new_set;
    if (kind == 'A') next_seq += static_cast<int>(added.size());
    EXPECT_FALSE(std::filesystem::exists(tz::AppendJournal::JournalPath(dbf)));
  }
  int total = 0;
  std::printf("[ crash    ] command line: %d rounds; killed in progress, found undone/done:",
              kills);
  for (const auto& [k, n] : landed) {
    std::printf(" %c=%d/%d", k, n.first, n.second);
    total += n.first + n.second;
  }
  std::printf("; %d kills; pack left no index %d times; %zu records\n", total, no_index_after_pack,
              rows.size());
  // A finished command tidies what killed ones left.
  ASSERT_EQ(run_args(index_args(tag_set)), 0);
  bwtest::WriteAll(dir.File("one.csv"),
                   "seq,name\n" + std::to_string(next_seq) + "," + CliName(next_seq) + "\n");
  ASSERT_EQ(
      run("table append " + bwtest::Quote(dbf) + " --csv " + bwtest::Quote(dir.File("one.csv"))),
      0);
  ASSERT_EQ(run("table pack " + bwtest::Quote(dbf)), 0);
  std::vector<std::string> left;
  for (const auto& name : TemporaryFiles(dir))
    if (name != "rows.csv" && name != "one.csv") left.push_back(name);
  EXPECT_EQ(left, std::vector<std::string>{});
}

}  // namespace
