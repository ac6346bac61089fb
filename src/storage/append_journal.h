// An undo journal that makes a bulk append all-or-nothing.
//
// Before the first new record is written, the journal "TABLE.append~" beside the table keeps
// how the table stood: its size, its header, the bytes after its last record and a copy of its
// production index. Commit removes it. A process that dies before Commit (killed, out of disk,
// halted) leaves the journal, and the next open of the table puts the table and its index back
// as they were, so no part of an unfinished append is ever read.
#pragma once

#include <signal.h>

#include <string>

namespace tz {

class AppendJournal {
 public:
  // Writes the journal for the table at `table_path` (open exclusively by the caller) and its
  // index file `index_path` (empty when it has none). Throws EngineException when the journal
  // cannot be written; the table is then untouched.
  AppendJournal(const std::string& table_path, const std::string& index_path);
  ~AppendJournal();
  AppendJournal(const AppendJournal&) = delete;
  AppendJournal& operator=(const AppendJournal&) = delete;

  // The appended records stand: the journal goes.
  void Commit();
  // Puts the table and index back at once (after a failure in this process).
  void RollBack();

  static std::string JournalPath(const std::string& table_path);

 private:
  std::string table_path_, journal_path_;
  bool done_ = false;
};

// Undoes an unfinished append of `table_path` whose journal is left beside it, unless this
// process is writing it. `fd` is the table opened for writing and locked so that no other
// process has it open. Returns true when something was undone. Throws EngineException when
// the journal cannot be applied.
bool RollBackAppendJournal(const std::string& table_path, int fd);

// True when a journal stands beside the table and this process is not the one writing it.
bool HasForeignAppendJournal(const std::string& table_path);

// SIGINT, SIGTERM and SIGHUP are held back while it lives and delivered when it ends, so a
// bulk append that has begun is finished (or rolled back) before the process stops.
class TerminationDeferred {
 public:
  TerminationDeferred();
  ~TerminationDeferred();
  TerminationDeferred(const TerminationDeferred&) = delete;
  TerminationDeferred& operator=(const TerminationDeferred&) = delete;

 private:
  sigset_t old_;
};

// Undoes every append of this process that has not been committed (used before the command
// line ends on an engine error).
void RollBackActiveAppends();

}  // namespace tz
