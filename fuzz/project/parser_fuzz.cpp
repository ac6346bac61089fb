// Fuzzes the expression language: any text compiles or fails with engine code 351, and a
// compiled expression evaluates on any record content without crashing, with a value of its
// compiled type and no character value longer than 255.
//
// Input: byte 0 chooses the code page (bit 0), the date format (bit 1), whether to evaluate
// against a table of another structure too (bit 2), and the garbage record's seed (bits 3-7);
// the rest is the expression text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../../tests/storage/fake_table.h"
#include "storage/dates.h"
#include "storage/engine_error.h"
#include "storage/expression.h"

namespace {

using tz::testing::FakeTable;

std::vector<std::string> FuzzFields() {
  return {"a, C, 10, 0",     "b, N, 5, 2",    "c, D, 8, 0",      "d, L, 1, 0",
          "e, M, 10, 0",     "f, F, 8, 3",    "n, N, 20, 0",     "last, C, 20, 0",
          "first, C, 25, 0", "year, N, 4, 0", "left, C, 254, 0", "arm, C, 5, 0"};
}

void Typical(FakeTable& t) {
  t.Clear();
  t.Set("a", "Abc def").Set("b", "12.50").Set("c", "20020510").Set("d", "T");
  t.SetRaw("e", "         7").Set("f", "-3.141").Set("n", "12345678901234567890");
  t.Set("last", "Smith").Set("first", "Bob").Set("year", "1999");
  t.Set("left", std::string(200, 'x')).Set("arm", "  17");
  t.SetRecNo(3);
}

// Record bytes from a small alphabet of troublesome characters.
void Garbage(FakeTable& t, unsigned seed) {
  static const char kAlphabet[] =
      " *-+.eE0123456789TtYyFN?\xff\x82\x9a"
      "AbZ";
  std::string& rec = t.RawRecord();
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < rec.size(); ++i) {
    x = x * 1103515245u + 12345u;
    rec[i] = kAlphabet[(x >> 16) % (sizeof kAlphabet - 1)];
  }
  t.SetRecNo(static_cast<long>(x % 100000));
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void EvaluateOn(const tz::CompiledExpr& e, const FakeTable& t) {
  tz::Value v = e.Evaluate(t);
  Check(v.type == e.ResultType());
  if (v.type == 'C' || v.type == 'M') Check(v.str.size() <= 255);
  (void)tz::ValueToText(v, t.ExprCodePage());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakeTable table(FuzzFields());
  static FakeTable other({"a, C, 5, 0", "b, N, 3, 0", "zz, D, 8, 0"});
  static FakeTable small({"a, N, 3, 0"});
  static bool init = [] {
    tz::SetWarningHandler([](const std::string&) {});
    table.AddAlias("X", &other);
    table.AddAlias("OTHERTABLE", &other);
    other.Set("a", "hello").Set("b", "42").Set("zz", "19991231");
    return true;
  }();
  (void)init;
  if (size == 0) return 0;
  uint8_t mode = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  tz::CodePage cp = (mode & 1) ? tz::CodePage::Cp1252 : tz::CodePage::Cp437;
  table.SetCodePage(cp);
  other.SetCodePage((mode & 4) ? tz::CodePage::Cp437 : cp);
  tz::SetDateFormat((mode & 2) ? tz::DateFormat::British : tz::DateFormat::American);
  Typical(table);
  std::unique_ptr<tz::CompiledExpr> e;
  try {
    e = tz::CompiledExpr::Compile(text, table);
  } catch (const tz::EngineException& ex) {
    Check(ex.code() == tz::kExprSyntaxError && !ex.detail().empty());
    return 0;
  }
  Check(e->Text() == text);
  Check(std::string_view("CNDLM").find(e->ResultType()) != std::string_view::npos);
  Check(e->ResultLength() >= 0 && e->ResultLength() <= 255 + 29);
  Check(e->Decimals() >= 0 && e->Decimals() <= 18);
  if (e->ResultType() == 'C') Check(e->ResultLength() <= 255);
  EvaluateOn(*e, table);
  table.Clear();
  EvaluateOn(*e, table);
  Garbage(table, mode >> 3);
  EvaluateOn(*e, table);
  table.SetDeleted(true);
  EvaluateOn(*e, table);
  if (mode & 4) {
    small.SetCodePage(cp);
    Garbage(small, mode);
    EvaluateOn(*e, small);
  }
  return 0;
}
