// Arbitrary bytes as the index file beside a sound table: the table object attaches it, chooses
// every tag, walks each both ways, seeks, edits a record and appends one (keeping the tags
// current) and checks the index. Engine errors are expected outcomes; a crash, a hang or a
// sanitizer report is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "storage/engine_error.h"
#include "storage/table.h"

namespace {

std::string& Dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/bw-table-mdx-fuzz-XXXXXX";
    std::string d = mkdtemp(tmpl);
    return d;
  }();
  return dir;
}

// A small table whose fields suit every key type; made once and copied for each input so the
// edits of one run never reach the next.
const std::string& Pristine() {
  static std::string bytes = [] {
    tz::SetWarningHandler([](const std::string&) {});
    std::string path = Dir() + "/pristine.dbf";
    TTzDbf t("Pristine");
    t.DbfFields = {"name, C, 8, 0", "fee, N, 6, 2", "born, D, 8, 0", "ok, L, 1, 0"};
    t.SetDbfFileName(path);
    t.SetExclusive(true);
    t.Open();
    const char* names[] = {"Rex", "abe", "Zed", "Mo", "", "Kim", "Rex", "Al"};
    for (int i = 0; i < 8; ++i) {
      t.Append();
      t.SetFieldText("name", names[i]);
      t.SetFieldFloat("fee", i * 3.5 - 10);
      t.SetFieldDate("born", {2000 + i, 1 + i, 1 + i});
      t.SetFieldBool("ok", i % 2);
      t.Post();
    }
    t.Close();
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tz::SetHaltHandler([](int, const std::string&, const std::string&) {});
  tz::SetWarningHandler([](const std::string&) {});
  const std::string& table = Pristine();
  const std::string dbf = Dir() + "/t.dbf";
  const std::string mdx = Dir() + "/t.mdx";
  Write(dbf, reinterpret_cast<const uint8_t*>(table.data()), table.size());
  Write(mdx, data, size);
  TTzDbf t("Fuzz");
  t.SetDbfFileName(dbf);
  t.CreateIfNotFound = false;
  t.SetExclusive(true);
  try {
    t.Open();
    t.SetIndexTo(mdx);
    for (const std::string& tag : t.TagNames()) {
      try {
        t.SetOrderToTag(tag);
        size_t steps = 0;
        for (t.GoTop(); !t.IsEof() && steps < 64; t.Next()) ++steps;
        if (steps >= 64) abort();  // more items than the table has records: an endless walk
        steps = 0;
        for (t.GoBottom(); !t.IsBof() && steps < 64; t.Prior()) ++steps;
        if (steps >= 64) abort();
        t.Find("R");
        t.FindExact("Rex");
        t.Find("-3.00");
        t.Go(3);
        t.SetFieldText("name", "Changed");
        t.SetFieldFloat("fee", 1.25);
        t.Post();
        t.Append();
        t.SetFieldText("name", "New");
        t.Post();
        t.CheckIndex();
      } catch (const tz::EngineException&) {
      } catch (const tz::DatasetError&) {
      }
    }
  } catch (const tz::EngineException&) {
  } catch (const tz::DatasetError&) {
  }
  return 0;
}
