// Opens arbitrary bytes as a .dbf table read-only and reads everything a caller can reach:
// every field of every record through every getter, forward and backward, raw Peeks, and a
// few filters. Engine errors are the expected answer to a damaged file; a crash, hang,
// sanitizer report or leak is a fault.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/engine_error.h"
#include "storage/table.h"

namespace {

// One scratch folder for the whole run; every input overwrites the same table file.
const std::string& TablePath() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/dbf_fuzz-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) std::abort();
    static std::string folder = dir;
    std::atexit([] {
      ::unlink((folder + "/FUZZ.DBF").c_str());
      ::rmdir(folder.c_str());
    });
    return folder + "/FUZZ.DBF";
  }();
  return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
  int fd = ::open(TablePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    ssize_t w = ::write(fd, data + done, size - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  ::close(fd);
  return done == size;
}

// Runs one engine call; an engine or dataset error ends only that call.
template <typename F>
void Try(F&& f) {
  try {
    f();
  } catch (const tz::EngineException&) {
  } catch (const tz::DatasetError&) {
  }
}

// Reads the current record through every getter, by name and raw.
void ReadRecord(TTzDbf& t) {
  const uint32_t recno = t.RecNo();
  volatile size_t sink = 0;
  for (int i = 0; i <= t.FieldCount() + 1; ++i) {
    Try([&] { sink = sink + t.Peek(i, recno).size(); });
    if (i < 1 || i > t.FieldCount()) continue;
    const std::string name = t.Field(i);
    Try([&] { sink = sink + t.GetFieldText(name).size(); });
    Try([&] { sink = sink + t.GetFieldShort(name).size(); });
    Try([&] { sink = sink + t.GetFieldTrim(name).size(); });
    Try([&] { sink = sink + static_cast<size_t>(t.GetFieldInt(name)); });
    Try([&] { sink = sink + static_cast<size_t>(t.GetFieldFloat(name) != 0); });
    Try([&] { sink = sink + t.GetFieldBool(name); });
    Try([&] { sink = sink + static_cast<size_t>(t.GetFieldDate(name).day); });
  }
  Try([&] { sink = sink + t.Deleted(); });
  // Out-of-range record numbers must give an empty text, never a read past the file.
  Try([&] { sink = sink + t.Peek(1, t.RecordCount() + 1).size(); });
  Try([&] { sink = sink + t.Peek(1, 0).size(); });
}

// Visits every visible record forward, then backward. Each walk is bounded by the record
// count so that a navigation fault shows as a failed check rather than an endless loop.
void Walk(TTzDbf& t) {
  const uint64_t limit = static_cast<uint64_t>(t.RecordCount()) + 2;
  Try([&] {
    uint64_t steps = 0;
    for (t.GoTop(); !t.IsEof(); t.Next()) {
      if (++steps > limit) std::abort();
      ReadRecord(t);
    }
  });
  Try([&] {
    uint64_t steps = 0;
    for (t.GoBottom(); !t.IsBof(); t.Prior()) {
      if (++steps > limit) std::abort();
      ReadRecord(t);
    }
  });
}

void Exercise(TTzDbf& t) {
  Walk(t);
  Try([&] { t.SetFilterTo("deleted()"); });
  Walk(t);
  Try([&] { t.SetFilterTo(".not. deleted()"); });
  Walk(t);
  for (int i = 1; i <= t.FieldCount(); ++i) {
    if (t.Fields()[i - 1].type != 'C') continue;
    const std::string name = t.Field(i);
    Try([&] { t.SetFilterTo("upper(" + name + ")>\"M\""); });
    Walk(t);
    break;
  }
  Try([&] { t.SetFilterTo(""); });
  Try([&] { t.SetHideDeletedRecs(true); });
  Walk(t);
  // Physical positioning over the whole count, whatever the visibility.
  for (uint32_t n = 1; n <= t.RecordCount(); ++n) {
    Try([&] {
      t.Go(n);
      ReadRecord(t);
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Halt throws after its handler returns, so the engine unwinds to the caller.
  tz::SetHaltHandler([](int, const std::string&, const std::string&) {});
  tz::SetWarningHandler([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) return 0;
  TTzDbf t("Fuzz");
  t.SetDbfFileName(TablePath());
  t.CreateIfNotFound = false;
  t.SetReadOnly(true);
  bool open = false;
  Try([&] { open = t.Open(); });
  if (!open || !t.Active()) return 0;
  Exercise(t);
  Try([&] { t.Close(); });
  return 0;
}
