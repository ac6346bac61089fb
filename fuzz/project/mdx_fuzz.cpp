// Arbitrary bytes opened as an .mdx index: every tag is walked both ways, sought in and changed.
// The engine may refuse the file with an EngineException; anything else (a crash, a sanitizer
// report, another exception, a walk longer than the file could hold) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/engine_error.h"
#include "storage/mdx_file.h"
#include "storage/mdx_key.h"

namespace {

// Bytes of the input's tail, for keys that are sometimes found in the file.
std::string KeyFrom(const uint8_t* data, size_t size, size_t at, int length) {
  std::string key;
  for (int i = 0; i < length; ++i) {
    key.push_back(size ? static_cast<char>(data[(at + static_cast<size_t>(i)) % size]) : 'A');
  }
  return key;
}

void UseTag(tz::MdxFile& f, int tag, const uint8_t* data, size_t size) {
  const tz::TagInfo& info = f.Tag(tag);
  // No sound tag holds more items than its nodes have room for.
  const size_t most = (size / 1024 + 1) * static_cast<size_t>(info.max_keys) + 1;
  tz::MdxCursor c(f, tag);
  size_t n = 0;
  for (bool ok = c.First(); ok; ok = c.Next()) {
    if (++n > most) __builtin_trap();
  }
  n = 0;
  for (bool ok = c.Last(); ok; ok = c.Prior()) {
    if (++n > most) __builtin_trap();
  }
  const int len = info.format.length;
  std::string key = KeyFrom(data, size, size / 2 + static_cast<size_t>(tag), len);
  c.Seek(key);
  if (info.format.type == 'C') c.Seek(key.substr(0, 1 + static_cast<size_t>(tag) % len));
  c.SeekItem(key, 1);
  std::string search = tz::MdxSearchKey(info, key, tag % 2 == 0);
  if (c.Seek(search)) tz::MdxKeyMatches(info, c.Key(), search);
  // Changes, enough of them to split nodes of a small file.
  for (uint32_t r = 1; r <= 150; ++r) {
    std::string k = KeyFrom(data, size, r * 7 + static_cast<size_t>(tag), len);
    if (info.format.type == 'N' || info.format.type == 'F') k = tz::NumericKey(r * 0.5 - 20, 1);
    f.Insert(tag, k, r);
    if (r % 3 == 0) f.Remove(tag, k, r);
  }
  n = 0;
  for (bool ok = c.First(); ok; ok = c.Next()) {
    if (++n > most + 150) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    tz::MdxOpenOptions options;
    options.cache_limit = size_t{1} << 16;  // small, so that nodes are written back and re-read
    auto f = tz::MdxFile::Open(tz::NewMemoryStorage(bytes), "fuzz.mdx", options);
    for (int t = 0; t < f->TagCount(); ++t) {
      try {
        UseTag(*f, t, data, size);
      } catch (const tz::EngineException&) {
        // A damaged tag: the others are still tried.
      }
    }
    f->Flush();
    f->Close();
  } catch (const tz::EngineException&) {
  }
  return 0;
}
