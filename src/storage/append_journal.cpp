/*
 * Makes a bulk append to a table undoable. The constructor copies the table's header, its bytes
 * past the last record and, optionally, a whole index file into a journal beside the table, and
 * puts that journal in place atomically. Commit deletes the journal, while RollBack, or a later
 * open that finds it through HasForeignAppendJournal and RollBackAppendJournal, writes the saved
 * bytes back. The process-wide Active set records the tables this process is appending to, so that
 * its own journals are not taken for leftovers. TerminationDeferred holds back stop signals around
 * the work, and RollBackActiveAppends undoes whatever is still uncommitted.
 */
#include "storage/append_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "storage/engine_error.h"
#include "storage/mdx_internal.h"

namespace tz {

namespace {

// Journals this process is writing: its own opens of the table must not undo them.
std::set<std::string>& Active() {
  // Holds table paths, not journal paths. Entries are added once a journal is in place and removed
  // on Commit, RollBack or destruction.
  static std::set<std::string> active;
  return active;
}

// The journal's first line. A file that does not start with it is treated as damaged.
constexpr char kMagic[] = "bw-append-journal 1\n";

// Maps ENOSPC, ENOENT and EACCES to fixed engine codes. Any other errno, including 0, gives 101.
int CodeOf(int e) {
  return e == ENOSPC ? 39 : e == ENOENT ? 2 : e == EACCES ? 5 : 101;
}

// A bare file name has an empty parent, so "." is used to let open() and the temporary name work
// in the current directory.
std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// fsyncs the directory, so that a name created, linked or removed in it survives a crash. A folder
// that cannot be opened is skipped silently.
void SyncFolder(const std::string& path) {
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// Reads to end of file in 64 KiB chunks and retries reads interrupted by a signal. Any other read
// error returns false, with out holding what was read so far.
bool ReadWhole(int fd, std::string& out) {
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

// Writes at a fixed offset with pwrite, so the file position does not matter, and loops over short
// writes. A write of 0 bytes counts as failure, which keeps the loop from spinning.
bool WriteWhole(int fd, const std::string& bytes, off_t at) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Numbers are stored as decimal text ending in a newline, for example 558 as "558\n".
void PutNumber(std::string& out, uint64_t v) {
  out += std::to_string(v);
  out += '\n';
}

// Parses one decimal line at `at` and moves `at` past the newline only on success. An empty line,
// a missing newline or any non-digit gives false.
bool TakeNumber(const std::string& in, size_t& at, uint64_t& v) {
  size_t nl = in.find('\n', at);
  if (nl == std::string::npos || nl == at) return false;
  v = 0;
  for (size_t i = at; i < nl; ++i) {
    if (in[i] < '0' || in[i] > '9') return false;
    v = v * 10 + static_cast<uint64_t>(in[i] - '0');
  }
  at = nl + 1;
  return true;
}

bool TakeBytes(const std::string& in, size_t& at, uint64_t n, std::string& out) {
  // The test is written as a subtraction because `at` never exceeds the string size, so in.size()
  // - at cannot wrap, whereas at + n could overflow for a huge n.
  if (n > in.size() - at) return false;
  out = in.substr(at, n);
  at += n;
  return true;
}

// Puts the old bytes of the index back in place: no room beyond its old size is needed (the
// disk may be full), and the journal stays until this is done, so a kill here is redone.
void RestoreFile(const std::string& path, const std::string& bytes) {
  // O_CREAT lets an index that was deleted since the journal was written be recreated. O_NOFOLLOW
  // refuses a symbolic link at the path.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw EngineException(CodeOf(errno), "Error writing " + path + " [UndoAppend]");
  const bool ok =
      ::ftruncate(fd, off_t(bytes.size())) == 0 && WriteWhole(fd, bytes, 0) && ::fsync(fd) == 0;
  // errno is saved before close(), which could change it, so the exception reports the failing
  // step.
  const int e = errno;
  ::close(fd);
  if (!ok) throw EngineException(CodeOf(e), "Error writing " + path + " [UndoAppend]");
}

}  // namespace

// The journal sits beside the table under its name plus ".append~", so "shows.dbf" has
// "shows.dbf.append~".
std::string AppendJournal::JournalPath(const std::string& table_path) {
  return table_path + ".append~";
}

AppendJournal::AppendJournal(const std::string& table_path, const std::string& index_path)
    : table_path_(table_path), journal_path_(JournalPath(table_path)) {
  // What killed appends left half-written (the table is held exclusively now).
  mdx::RemoveStaleSiblings(journal_path_);
  if (!index_path.empty()) mdx::RemoveStaleSiblings(index_path);
  // Every failure in the constructor passes through here and throws before the table is touched.
  auto fail = [&](const std::string& what, int e) -> void {
    throw EngineException(CodeOf(e), "Cannot write the append journal " + journal_path_ + ": " +
                                         what + " (" + std::strerror(e) + ")");
  };
  std::string table;
  {
    int fd = ::open(table_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot read the table", errno);
    unsigned char h[32];
    std::string head;
    // Reads the first 32 bytes of the table, which hold the three fields decoded below.
    bool ok = ::pread(fd, h, 32, 0) == 32;
    struct stat st {};
    ok = ok && ::fstat(fd, &st) == 0;
    const int e = errno;
    if (!ok) {
      ::close(fd);
      // A short pread leaves errno at 0, so EIO stands in for it.
      fail("cannot read the table", e ? e : EIO);
    }
    // The fields are little-endian: the record count in bytes 4–7, the header length in bytes 8–9
    // and the record length in bytes 10–11.
    const uint32_t count = h[4] | (h[5] << 8) | (h[6] << 16) | (uint32_t(h[7]) << 24);
    const uint16_t header_len = static_cast<uint16_t>(h[8] | (h[9] << 8));
    const uint16_t record_len = static_cast<uint16_t>(h[10] | (h[11] << 8));
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // The end of the last record, clamped to the file size. With a 258-byte header, 3 records of
    // 100 bytes and a 600-byte file, data_end is 558 and the tail is 42 bytes.
    const uint64_t data_end = std::min<uint64_t>(size, header_len + uint64_t{count} * record_len);
    std::string header(header_len, '\0'), tail(size - data_end, '\0');
    ok = ::pread(fd, header.data(), header.size(), 0) == ssize_t(header.size()) &&
         ::pread(fd, tail.data(), tail.size(), off_t(data_end)) == ssize_t(tail.size());
    ::close(fd);
    if (!ok) fail("cannot read the table", EIO);
    // The journal layout: magic, data_end, header length, header, tail length, tail, an index
    // flag, then either nothing (flag 0) or the index path's length, the path, the index length
    // and the index, and finally "end\n".
    table = kMagic;
    PutNumber(table, data_end);
    PutNumber(table, header.size());
    table += header;
    PutNumber(table, tail.size());
    table += tail;
  }
  if (!index_path.empty()) {
    int fd = ::open(index_path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string index;
    if (fd < 0 || !ReadWhole(fd, index)) {
      const int e = errno;
      if (fd >= 0) ::close(fd);
      fail("cannot read the index " + index_path, e);
    }
    ::close(fd);
    PutNumber(table, 1);
    PutNumber(table, index_path.size());
    table += index_path;
    PutNumber(table, index.size());
    table += index;
  } else {
    PutNumber(table, 0);
  }
  // The closing marker lets RollBackAppendJournal reject a journal that is cut short.
  table += "end\n";
  // Written under a new name and linked into place only when complete: a journal is never
  // half there, and link() never replaces whatever stands at the journal's name.
  std::string tmp = FolderOf(journal_path_) + "/." +
                    std::filesystem::path(journal_path_).filename().string() + ".XXXXXX";
  // The temporary file sits in the journal's own folder, so link() stays on one file system. The
  // X's are replaced to give a unique name.
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) fail("cannot create it", errno);
  const bool ok = WriteWhole(fd, table, 0) && ::fsync(fd) == 0;
  const int e = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(tmp.c_str());
    fail("cannot write it", e ? e : EIO);
  }
  // link() fails with EEXIST instead of replacing an existing journal. That case is reported as a
  // leftover append rather than overwritten.
  if (::link(tmp.c_str(), journal_path_.c_str()) != 0) {
    const int le = errno;
    ::unlink(tmp.c_str());
    if (le == EEXIST)
      throw EngineException(5, journal_path_ + " is in the way: an earlier append was not undone");
    fail("cannot create it", le);
  }
  ::unlink(tmp.c_str());
  // The journal's name is made durable before the caller writes any record.
  SyncFolder(journal_path_);
  // Marking the table as this process's own comes last, so a failed constructor never leaves an
  // entry.
  Active().insert(table_path_);
}

// Only forgets the table. An uncommitted journal stays on disk for the next open to undo.
AppendJournal::~AppendJournal() {
  Active().erase(table_path_);
}

// Repeated calls after success do nothing. If unlink fails, done_ stays false and the table stays
// in Active.
void AppendJournal::Commit() {
  if (done_) return;
  if (::unlink(journal_path_.c_str()) != 0)
    throw EngineException(CodeOf(errno), "Cannot remove the append journal " + journal_path_);
  SyncFolder(journal_path_);
  done_ = true;
  Active().erase(table_path_);
}

void AppendJournal::RollBack() {
  if (done_) return;
  // Removed first, so that afterwards this process no longer treats the journal as its own, even
  // if the undo throws.
  Active().erase(table_path_);
  int fd = ::open(table_path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw EngineException(CodeOf(errno), "Cannot undo the append to " + table_path_);
  try {
    RollBackAppendJournal(table_path_, fd);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  // Set only after the undo succeeded, so a failed RollBack can be called again.
  done_ = true;
}

// Blocks the three signals and keeps the previous mask. Signals that arrive meanwhile stay pending
// until the destructor restores that mask.
TerminationDeferred::TerminationDeferred() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigprocmask(SIG_BLOCK, &set, &old_);
}

TerminationDeferred::~TerminationDeferred() {
  sigprocmask(SIG_SETMASK, &old_, nullptr);
}

// Uses lstat, so any entry at the journal's name counts, a symbolic link included. The table paths
// must match as strings.
bool HasForeignAppendJournal(const std::string& table_path) {
  if (Active().count(table_path)) return false;
  struct stat st {};
  return ::lstat(AppendJournal::JournalPath(table_path).c_str(), &st) == 0;
}

bool RollBackAppendJournal(const std::string& table_path, int fd) {
  const std::string journal = AppendJournal::JournalPath(table_path);
  int jfd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (jfd < 0) {
    // No journal means there is nothing to undo. Any other open error throws.
    if (errno == ENOENT) return false;
    throw EngineException(CodeOf(errno), journal + " (an unfinished append) cannot be read");
  }
  std::string in;
  const bool read_ok = ReadWhole(jfd, in);
  ::close(jfd);
  auto damaged = [&] {
    return EngineException(
        222, journal + " (an unfinished append) is damaged; the table is left as it is");
  };
  if (!read_ok) throw damaged();
  size_t at = 0;
  uint64_t data_end = 0, n = 0, has_index = 0;
  std::string header, tail, index_path, index;
  // Any mismatch in the magic, a number or a length throws "damaged" before the table is written
  // at all.
  if (in.compare(0, std::strlen(kMagic), kMagic) != 0) throw damaged();
  at = std::strlen(kMagic);
  if (!TakeNumber(in, at, data_end) || !TakeNumber(in, at, n) || !TakeBytes(in, at, n, header) ||
      !TakeNumber(in, at, n) || !TakeBytes(in, at, n, tail) || !TakeNumber(in, at, has_index))
    throw damaged();
  if (has_index && (!TakeNumber(in, at, n) || !TakeBytes(in, at, n, index_path) ||
                    !TakeNumber(in, at, n) || !TakeBytes(in, at, n, index)))
    throw damaged();
  // Nothing may follow "end\n". Trailing bytes also make the journal damaged.
  if (in.compare(at, std::string::npos, "end\n") != 0) throw damaged();

  auto fail = [&](int e) {
    throw EngineException(CodeOf(e), "Cannot undo the unfinished append to " + table_path);
  };
  // Cuts the table back to its old record end, rewrites the saved tail after it, puts the old
  // header back at offset 0, and syncs it all to disk.
  if (::ftruncate(fd, off_t(data_end)) != 0) fail(errno);
  if (!WriteWhole(fd, tail, off_t(data_end)) || !WriteWhole(fd, header, 0) || ::fsync(fd) != 0)
    fail(errno);
  // The index is restored only when the journal holds one.
  if (has_index) RestoreFile(index_path, index);
  // The journal goes last. If the process dies anywhere before this point, the journal remains,
  // and the next open runs the whole undo again.
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) fail(errno);
  SyncFolder(journal);
  return true;
}

void RollBackActiveAppends() {
  // Iterates over a copy because the loop erases from Active itself.
  const std::set<std::string> active = Active();
  for (const std::string& table : active) {
    int fd = ::open(table.c_str(), O_RDWR | O_CLOEXEC);
    // A table that cannot be opened is skipped and stays in Active. An exception from one table is
    // swallowed so the loop reaches the rest.
    if (fd < 0) continue;
    try {
      RollBackAppendJournal(table, fd);
    } catch (const EngineException&) {
    }
    ::close(fd);
    Active().erase(table);
  }
}

}  // namespace tz
