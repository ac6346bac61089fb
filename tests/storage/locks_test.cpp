// Record locks, the file lock and sharing modes between two processes. A forked child plays
// the other copy of the program: it takes locks at the same byte ranges the engine uses, or
// opens the table itself, and answers commands over a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "storage/engine_error.h"
#include "storage/table.h"
#include "test_util.h"

namespace {

// One end of a pair of pipes, carrying short text lines.
class Channel {
 public:
  Channel(int in, int out) : in_(in), out_(out) {}
  void Send(const std::string& line) const {
    std::string msg = line + "\n";
    while (::write(out_, msg.data(), msg.size()) < 0 && errno == EINTR) {
    }
  }
  // The next line; "<eof>" when the other side is gone, "<silent>" after ten seconds of
  // nothing (a hung peer fails the test instead of hanging it).
  std::string Receive() {
    for (;;) {
      if (size_t nl = pending_.find('\n'); nl != std::string::npos) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
      }
      pollfd p{in_, POLLIN, 0};
      int r = ::poll(&p, 1, 10000);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) return "<silent>";
      char buf[256];
      ssize_t n = ::read(in_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return "<eof>";
      pending_.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  int in_, out_;
  std::string pending_;
};

// A forked process running body(channel) and then exiting. The destructor ends it.
class OtherProcess {
 public:
  explicit OtherProcess(const std::function<void(Channel&)>& body) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(down[1]);
      ::close(up[0]);
      Channel ch(down[0], up[1]);
      tz::SetWarningHandler([&](const std::string& w) { ch.Send("warning " + w); });
      tz::SetHaltHandler([](int, const std::string&, const std::string&) {});
      try {
        body(ch);
      } catch (const tz::EngineException& e) {
        ch.Send("error " + std::to_string(e.code()));
      } catch (const std::exception& e) {
        ch.Send(std::string("error ") + e.what());
      }
      _exit(0);
    }
    ::close(down[0]);
    ::close(up[1]);
    channel_ = std::make_unique<Channel>(up[0], down[1]);
    fds_[0] = up[0];
    fds_[1] = down[1];
  }
  ~OtherProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  bool started() const { return pid_ > 0 && channel_; }
  Channel& channel() { return *channel_; }
  // Sends a command and returns the answer.
  std::string Ask(const std::string& command) {
    channel_->Send(command);
    return channel_->Receive();
  }

 private:
  pid_t pid_ = -1;
  std::unique_ptr<Channel> channel_;
  int fds_[2] = {-1, -1};
};

bool OfdLock(int fd, short type, off_t start, off_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The other process as a lock holder: "lock <start> <len>" takes a write lock on its own open
// of the file, "unlock" releases it; each answers "ok" or "refused".
std::function<void(Channel&)> LockHolder(const std::string& path) {
  return [path](Channel& ch) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    off_t start = 0, len = 0;
    for (;;) {
      std::string cmd = ch.Receive();
      if (cmd.rfind("lock ", 0) == 0) {
        std::sscanf(cmd.c_str(), "lock %ld %ld", &start, &len);
        ch.Send(OfdLock(fd, F_WRLCK, start, len) ? "ok" : "refused");
      } else if (cmd == "unlock") {
        ch.Send(OfdLock(fd, F_UNLCK, start, len) ? "ok" : "refused");
      } else {
        return;
      }
    }
  };
}

std::string LockCommand(off_t start, off_t len) {
  return "lock " + std::to_string(start) + " " + std::to_string(len);
}

constexpr off_t kRecordLockBase = 0x40000000LL;
constexpr off_t kFileLockByte = 0x40000001LL;

class LocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("DOGS.DBF");
    CreateTable();
    tz::SetWarningHandler([this](const std::string& w) { warnings_.push_back(w); });
    tz::SetHaltHandler([this](int code, const std::string& text, const std::string&) {
      halts_.push_back(std::to_string(code) + " " + text);
    });
  }
  void TearDown() override {
    tz::SetWarningHandler(nullptr);
    tz::SetHaltHandler(nullptr);
  }

  // Three records, the third marked deleted.
  void CreateTable() {
    ::unlink(path_.c_str());
    {
      TTzDbf t("Dogs");
      t.DbfFields = {"name, C, 10, 0", "ring, N, 3, 0"};
      t.SetDbfFileName(path_);
      t.SetExclusive(true);
      ASSERT_TRUE(t.Open());
      for (const char* name : {"Ajax", "Bruno", "Cora"}) {
        t.Append();
        t.SetFieldText("name", name);
        ASSERT_TRUE(t.Post());
      }
      t.Go(3);
      t.Delete();
      header_length_ = 32 * 2 + 33;
      record_length_ = 1 + 10 + 3;
      t.Close();
    }
  }

  off_t RecordLock(uint32_t recno) const {
    return kRecordLockBase + header_length_ + static_cast<off_t>(recno - 1) * record_length_;
  }

  std::unique_ptr<TTzDbf> OpenShared() {
    auto t = std::make_unique<TTzDbf>("Dogs");
    t->SetDbfFileName(path_);
    t->CreateIfNotFound = false;
    t->Open();
    return t;
  }

  // The record as it is on disk: deletion mark and fields, straight from the file.
  std::string OnDisk(uint32_t recno) const {
    std::string bytes = bwtest::ReadAll(path_);
    size_t at = header_length_ + (recno - 1) * record_length_;
    return at + record_length_ <= bytes.size() ? bytes.substr(at, record_length_) : "";
  }

  bwtest::TempDir dir_;
  std::string path_;
  off_t header_length_ = 0, record_length_ = 0;
  std::vector<std::string> warnings_;
  std::vector<std::string> halts_;
};

// Each operation that writes takes its lock; while another process holds that lock the
// operation is refused with a warning and nothing reaches the file, and a lock-failed handler
// that asks for another try after the holder lets go gets it done.
struct LockCase {
  const char* what;  // the operation's name in "Lock failed [...]"
  uint32_t recno;    // record the operation works on (0: appends a new one)
  // The handler slot of this operation.
  std::function<void(TTzDbf&, bool&)> TTzDbf::*handler;
  // Runs the operation; returns whether it took effect by the table's own account.
  std::function<bool(TTzDbf&)> run;
  // Whether the change is in the file (given the record count before).
  std::function<bool(const TTzDbf&, uint32_t count_before, const std::string& disk)> done;
};

std::vector<LockCase> LockCases() {
  return {
      {"Post", 2, &TTzDbf::OnRLockFailedOnPost,
       [](TTzDbf& t) {
         t.Go(2);
         t.SetFieldText("name", "Changed");
         t.SetFieldInt("ring", 42);
         return t.Post();
       },
       [](const TTzDbf&, uint32_t, const std::string& disk) { return disk == " Changed    42"; }},
      {"Insert", 0, &TTzDbf::OnALockFailedOnInsert,
       [](TTzDbf& t) {
         t.Append();
         t.SetFieldText("name", "Newcomer");
         t.SetFieldInt("ring", 7);
         return t.Post();
       },
       [](const TTzDbf& t, uint32_t before, const std::string&) {
         return t.RecordCount() == before + 1;
       }},
      {"Delete", 2, &TTzDbf::OnRLockFailedOnDelete,
       [](TTzDbf& t) {
         t.Go(2);
         t.Delete();
         return t.Deleted();
       },
       [](const TTzDbf&, uint32_t, const std::string& disk) { return disk.starts_with('*'); }},
      {"Restore", 3, &TTzDbf::OnRLockFailedOnRestore,
       [](TTzDbf& t) {
         t.Go(3);
         t.Restore();
         return !t.Deleted();
       },
       [](const TTzDbf&, uint32_t, const std::string& disk) { return disk.starts_with(' '); }},
  };
}

TEST_F(LocksTest, HeldLockRefusesTheOperationThenRetrySucceeds) {
  for (const auto& c : LockCases()) {
    SCOPED_TRACE(c.what);
    CreateTable();
    const off_t start = c.recno == 0 ? kFileLockByte : RecordLock(c.recno);
    const off_t len = c.recno == 0 ? 1 : record_length_;
    const std::string disk_before = c.recno ? OnDisk(c.recno) : "";

    OtherProcess other(LockHolder(path_));
    ASSERT_TRUE(other.started());
    auto t = OpenShared();
    const uint32_t count = t->RecordCount();
    ASSERT_EQ(other.Ask(LockCommand(start, len)), "ok");

    // Refused: warned, reported, nothing written, the typed values still in the buffer.
    warnings_.clear();
    EXPECT_FALSE(c.run(*t));
    EXPECT_EQ(warnings_, std::vector<std::string>{std::string("Lock failed [") + c.what + "]"});
    EXPECT_EQ(t->RecordCount(), count);
    if (c.recno) {
      EXPECT_EQ(OnDisk(c.recno), disk_before);
    }
    EXPECT_FALSE(c.done(*t, count, c.recno ? OnDisk(c.recno) : ""));
    const bool pending = t->State() != TDataSetState::dsBrowse;
    if (pending) {
      EXPECT_EQ(t->GetFieldTrim("name"), c.recno == 0 ? "Newcomer" : "Changed");
    }

    // A handler that frees the lock and asks for another try; a refused post is simply posted
    // again from what is still in the buffer.
    int calls = 0;
    (*t).*(c.handler) = [&](TTzDbf&, bool& retry) {
      ++calls;
      retry = other.Ask("unlock") == "ok";
    };
    warnings_.clear();
    EXPECT_TRUE(pending ? t->Post() : c.run(*t));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(warnings_.empty());
    t->FlushDbf();
    EXPECT_TRUE(c.done(*t, count, c.recno ? OnDisk(c.recno) : OnDisk(count + 1)));
    if (c.recno == 0) {
      EXPECT_EQ(OnDisk(count + 1), " Newcomer    7");
    }

    // The engine let go of its lock when the operation ended.
    EXPECT_EQ(other.Ask(LockCommand(start, len)), "ok");
    other.Ask("quit");
  }
}

TEST_F(LocksTest, RecordLockCoversOnlyItsOwnRecord) {
  // Locks on the neighbours of record 2 (and the file lock) leave an edit of record 2 free.
  OtherProcess other(LockHolder(path_));
  ASSERT_TRUE(other.started());
  auto t = OpenShared();
  struct Held {
    off_t start, len;
  } held[] = {{RecordLock(1), record_length_}, {RecordLock(3), record_length_}, {kFileLockByte, 1}};
  for (const auto& h : held) {
    SCOPED_TRACE(h.start);
    ASSERT_EQ(other.Ask(LockCommand(h.start, h.len)), "ok");
    t->Go(2);
    t->SetFieldInt("ring", static_cast<int>(h.start % 100));
    EXPECT_TRUE(t->Post());
    EXPECT_EQ(other.Ask("unlock"), "ok");
  }
  EXPECT_TRUE(warnings_.empty());
  // And a held record lock does not stop appends, which take the file lock only.
  ASSERT_EQ(other.Ask(LockCommand(RecordLock(4), record_length_)), "ok");
  t->Append();
  t->SetFieldText("name", "Dax");
  EXPECT_TRUE(t->Post());
  EXPECT_TRUE(warnings_.empty());
}

// "open exclusive" / "open shared" in the other process answer "open" or "error <code>" and
// keep the table open until "quit".
std::function<void(Channel&)> Opener(const std::string& path) {
  return [path](Channel& ch) {
    TTzDbf t("Dogs");
    t.SetDbfFileName(path);
    t.CreateIfNotFound = false;
    for (;;) {
      std::string cmd = ch.Receive();
      if (cmd == "open exclusive" || cmd == "open shared") {
        t.SetExclusive(cmd == "open exclusive");
        try {
          t.Open();
          ch.Send("open");
        } catch (const tz::EngineException& e) {
          ch.Send("error " + std::to_string(e.code()));
        }
      } else if (cmd == "append") {
        t.Append();
        t.SetFieldText("name", "Other");
        ch.Send(t.Post() ? "posted" : "refused");
        t.FlushDbf();
      } else {
        return;
      }
    }
  };
}

TEST_F(LocksTest, ExclusiveOpenShutsOutEveryOtherOpen) {
  struct Case {
    const char* name;
    bool exclusive, read_only;
  } cases[] = {{"shared", false, false}, {"exclusive", true, false}, {"read-only", false, true}};
  OtherProcess other(Opener(path_));
  ASSERT_TRUE(other.started());
  ASSERT_EQ(other.Ask("open exclusive"), "open");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    halts_.clear();
    TTzDbf t("Dogs");
    t.SetDbfFileName(path_);
    t.CreateIfNotFound = false;
    t.SetExclusive(c.exclusive);
    t.SetReadOnly(c.read_only);
    try {
      t.Open();
      ADD_FAILURE() << "opened a table another process holds exclusively";
    } catch (const tz::EngineException& e) {
      EXPECT_EQ(e.code(), 32);
    }
    EXPECT_EQ(halts_, std::vector<std::string>{"32 File sharing violation"});
    EXPECT_FALSE(t.Active());
  }
  // Once the other process is gone the table opens again.
  other.Ask("quit");
  auto t = OpenShared();
  EXPECT_TRUE(t->Active());
}

TEST_F(LocksTest, SharedOpenRefusesAnotherProcessExclusiveOpen) {
  auto t = OpenShared();
  OtherProcess other(Opener(path_));
  ASSERT_TRUE(other.started());
  EXPECT_EQ(other.Ask("open exclusive"), "error 32");
}

TEST_F(LocksTest, TwoSharedOpensInTwoProcessesBothWrite) {
  auto t = OpenShared();
  OtherProcess other(Opener(path_));
  ASSERT_TRUE(other.started());
  ASSERT_EQ(other.Ask("open shared"), "open");
  // The other process appends while this one has the table open; this one's own append must
  // land after it, not on top of it.
  EXPECT_EQ(other.Ask("append"), "posted");
  t->Append();
  t->SetFieldText("name", "Mine");
  EXPECT_TRUE(t->Post());
  t->Go(1);
  t->SetFieldText("name", "Edited");
  EXPECT_TRUE(t->Post());
  t->FlushDbf();
  EXPECT_EQ(other.Ask("append"), "posted");
  other.Ask("quit");
  t->Close();
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();

  t = OpenShared();
  EXPECT_EQ(t->RecoveredRecords(), 0u) << "the header count fell behind the records";
  std::vector<std::string> names;
  for (uint32_t n = 1; n <= t->RecordCount(); ++n) {
    t->Go(n);
    names.push_back(t->GetFieldTrim("name"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Edited", "Bruno", "Cora", "Other", "Mine", "Other"}));
}

}  // namespace
