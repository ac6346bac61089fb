// Evaluating a compiled expression: the postfix program runs on a value stack against
// the current record's raw bytes. Also the text forms of values.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "storage/dates.h"
#include "storage/engine_error.h"
#include "storage/expression.h"
#include "storage/expression_internal.h"

namespace tz {

using parser_internal::AliasRef;
using parser_internal::Fn;
using parser_internal::Op;
using parser_internal::Rel;
using parser_internal::Step;
using parser_internal::ValueTypeOfField;

namespace {

// Recorded on every zero divisor but shown through Warn only once per Evaluate call, because the
// `warned` flag passed to ReportDivideByZero lives in Evaluate.
constexpr char kDivideByZero[] = "Error during evaluation: Divide by 0 [Evaluate/Engine]";
// Upper bound on any string result: concatenation, REPLICATE, STUFF, SPACE and the STR width are
// all cut to it.
constexpr size_t kMaxStr = kExprMaxString;

// ASCII-only tests; bytes of 0x80 and above are neither digits nor letters here, whatever the code
// page.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Upper-cases ASCII letters only and leaves every other byte as it is, unlike UPPER(), which goes
// through the code page maps.
char Up(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// A numeric argument used as a count or position: truncated, NaN as 0, kept within +-1e6 so
// that no conversion overflows (every count is cut to 255 characters later anyway).
long ToCount(double v) {
  // `v == v` is false only for NaN.
  if (!(v == v)) return 0;
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<long>(v);
}

// Reads [blanks][+|-]digits[.digits][E[+|-]digits] at the start of s; 0 when no digit starts it.
// (Not strtod: that would take "inf", "nan" and hexadecimal, and follows the C locale.)
double ReadNumber(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool neg = false;
  // The sign is consumed here and applied at the end, so from_chars only ever sees unsigned
  // digits, since it rejects a leading '+'.
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  size_t start = i;
  size_t digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // The exponent is taken only when at least one digit follows: "12E" and "12E+" read as 12,
  // because i stays before the E.
  if (i < n && Up(s[i]) == 'E') {
    size_t e = i + 1;
    if (e < n && (s[e] == '+' || s[e] == '-')) ++e;
    if (e < n && IsDigit(s[e])) {
      while (e < n && IsDigit(s[e])) ++e;
      i = e;
    }
  }
  double v = 0;
  // Parses exactly [start, i): " -1.5E2x" gives start at '1' and i at 'x', so v is 150 and the
  // result is -150.
  auto r = std::from_chars(s.data() + start, s.data() + i, v);
  // For example "1E999" overflows the double and reads as 0.
  if (r.ec != std::errc()) return 0;  // out of range
  return neg ? -v : v;
}

// The shortest decimal text of a finite v without exponent, split into sign, whole digits and
// fraction digits.
struct Decimal {
  bool neg = false;
  std::string whole, frac;
};
Decimal ToDecimal(double v) {
  char buf[512];
  // Fixed format with no precision gives the shortest text that reads back to the same double (0.1
  // gives "0.1", 1e20 gives twenty-one digits); 512 bytes hold even the largest finite double.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string_view s(buf, r.ec == std::errc() ? r.ptr - buf : 0);
  Decimal d;
  if (!s.empty() && s[0] == '-') {
    d.neg = true;
    s.remove_prefix(1);
  }
  size_t dot = s.find('.');
  d.whole.assign(s.substr(0, dot));
  if (dot != std::string_view::npos) d.frac.assign(s.substr(dot + 1));
  // whole is empty only after a failed conversion, so a value that cannot be formatted becomes
  // "0".
  if (d.whole.empty()) d.whole = "0";
  return d;
}

double FromDecimal(const Decimal& d) {
  std::string s = d.whole;
  if (!d.frac.empty()) s += "." + d.frac;
  double v = 0;
  // The from_chars result is ignored; a failed parse leaves v at 0.
  std::from_chars(s.data(), s.data() + s.size(), v);
  return d.neg ? -v : v;
}

// ROUND(n, k): the fraction cut off after k decimals (k < 0 cuts whole digits).
double CutDecimals(double v, long k) {
  // Infinities and NaN are returned unchanged and never reach ToDecimal.
  if (!std::isfinite(v)) return v;
  Decimal d = ToDecimal(v);
  if (k >= 0) {
    // Already k decimals or fewer: v is returned untouched, without a text round trip.
    if (d.frac.size() <= static_cast<size_t>(k)) return v;
    // Digits are dropped, not rounded: 2.567 with k = 2 keeps "56" and gives 2.56, and -2.567
    // gives -2.56.
    d.frac.resize(static_cast<size_t>(k));
  } else {
    d.frac.clear();
    size_t cut = static_cast<size_t>(-k);
    // Cutting as many whole digits as there are, or more, leaves nothing: 123.4 with k = -3 gives
    // 0.
    if (cut >= d.whole.size()) return 0;
    // The last cut whole digits become zeros: 1234.5 with k = -2 gives "1200" and so 1200.
    std::fill(d.whole.end() - static_cast<long>(cut), d.whole.end(), '0');
  }
  return FromDecimal(d);
}

// A date moved by n days; the empty date stays empty, a date outside years 1-9999 becomes empty.
long AddDays(long date, double n) {
  // Date 0 is the empty date. A day count of 4e6 or more in magnitude, or NaN (which fails the
  // comparison), also yields the empty date before the long addition.
  if (date == 0 || !(std::fabs(n) < 4e6)) return 0;
  // Fractional day counts are truncated toward zero, so adding 1.9 days adds 1.
  long r = date + static_cast<long>(n);
  return FromDayNumber(r).IsEmpty() ? 0 : r;
}

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// dBase numbering: Sunday 1 ... Saturday 7; 0 for the empty date.
int DayOfWeek(long date) {
  // Day number 6 gives (7 % 7) + 1 = 1, which is Sunday in this numbering; negative numbers are
  // treated like 0.
  return date > 0 ? static_cast<int>((date + 1) % 7) + 1 : 0;
}

// American Soundex as dBase computes it: leading blanks skipped, the first letter kept, then the
// digits of the following letters up to the first character that is not a letter; vowels
// separate equal digits, H and W do not; "0000" when no letter starts the text.
std::string Soundex(std::string_view s) {
  // Indexed by upper-cased letter minus 'A'; a '0' entry means the letter adds no digit.
  static constexpr char kCode[] = "01230120022455012623010202";  // A..Z
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  // Both "" and "  123" give "0000".
  if (i >= s.size() || !IsLetter(s[i])) return "0000";
  std::string out(1, Up(s[i]));
  // Starting from the first letter's own code keeps a following letter with the same code from
  // adding a digit.
  char last = kCode[out[0] - 'A'];
  for (++i; i < s.size() && out.size() < 4 && IsLetter(s[i]); ++i) {
    char c = Up(s[i]);
    // H and W are skipped without updating `last`, so equal codes on either side of them collapse;
    // a letter coded '0' does set `last`, so a repeated code after it is added again.
    if (c == 'H' || c == 'W') continue;
    char d = kCode[c - 'A'];
    if (d != '0' && d != last) out += d;
    last = d;
  }
  // The loop stops at four characters; shorter results are padded with '0'.
  out.resize(4, '0');
  return out;
}

// Byte case maps of a code page as flat tables (UPPER and LOWER run once per key character).
struct CaseMaps {
  unsigned char upper[256], lower[256];
  explicit CaseMaps(CodePage cp) {
    for (int i = 0; i < 256; ++i) {
      upper[i] = UpperByte(static_cast<unsigned char>(i), cp);
      lower[i] = LowerByte(static_cast<unsigned char>(i), cp);
    }
  }
};
const CaseMaps& Cases(CodePage cp) {
  // Both tables are built once, on the first call; any code page other than Cp437 uses the Cp1252
  // maps.
  static const CaseMaps c437(CodePage::Cp437), c1252(CodePage::Cp1252);
  return cp == CodePage::Cp437 ? c437 : c1252;
}

void MapBytes(std::string& s, const unsigned char (&map)[256]) {
  // The cast to unsigned char makes bytes of 0x80 and above index 128 to 255 instead of a negative
  // position.
  for (char& c : s) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
}

// Every member is reset, so a reused stack slot carries nothing over from its previous value.
void Blank(Value& v, char type) {
  v.type = type;
  v.str.clear();
  v.num = 0;
  v.date = 0;
  v.log = false;
}

// The value of field f in record rec as type vt (the field's own value type).
void LoadField(const FieldDef& f, const char* rec, char vt, Value& v) {
  v.type = vt;
  const char* p = rec + f.offset;
  // A negative field length reads as zero bytes.
  size_t len = f.length > 0 ? static_cast<size_t>(f.length) : 0;
  switch (vt) {
    case 'N':
      // A blank or non-numeric field reads as 0 through ReadNumber.
      v.num = ReadNumber(std::string_view(p, len));
      break;
    case 'D':
      v.date = ToDayNumber(ParseDtos(std::string_view(p, len)));
      break;
    case 'L':
      // Only T, t, Y or y in the first byte mean true; a blank, '?' or an empty field all read as
      // false.
      v.log = len > 0 && (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y');
      break;
    default:
      // Character and memo fields are copied raw, including their trailing blanks.
      v.str.assign(p, len);
      break;
  }
}

// Field names are upper-cased with ASCII rules before comparing, so upper_name must already be
// upper case. The hint index is tried first, then every field in order; the result is -1 when no
// name matches.
int FindFieldNamed(const std::vector<FieldDef>& fields, const std::string& upper_name, int hint) {
  auto same = [&](const std::string& n) {
    if (n.size() != upper_name.size()) return false;
    for (size_t k = 0; k < n.size(); ++k)
      if (Up(n[k]) != upper_name[k]) return false;
    return true;
  };
  if (hint >= 0 && static_cast<size_t>(hint) < fields.size() && same(fields[hint].name))
    return hint;
  for (size_t i = 0; i < fields.size(); ++i)
    if (same(fields[i].name)) return static_cast<int>(i);
  return -1;
}

void LoadAliasField(const AliasRef& ar, char vt, const ExprTable& table, Value& v) {
  const ExprTable* other = table.ExprAlias(ar.alias);
  const char* rec = other ? other->ExprRecord() : nullptr;
  int idx = rec ? FindFieldNamed(other->ExprFields(), ar.field, ar.index) : -1;
  // An unknown alias, a table without a current record, a field that no longer exists or a field
  // whose type changed since compiling all give a blank value of the compiled type rather than an
  // error.
  if (idx < 0 || ValueTypeOfField(other->ExprFields()[idx].type) != vt) return Blank(v, vt);
  LoadField(other->ExprFields()[idx], rec, vt, v);
  // Text from a table in another code page is decoded and re-encoded into this table's code page,
  // so comparisons with this table's own fields see the same byte encoding.
  if ((vt == 'C' || vt == 'M') && other->ExprCodePage() != table.ExprCodePage())
    v.str = ToCodePage(FromCodePage(v.str, other->ExprCodePage()), table.ExprCodePage());
}

void RTrim(std::string& s) {
  size_t keep = s.find_last_not_of(' ');
  // An all-blank string gives npos, and the size becomes 0.
  s.resize(keep == std::string::npos ? 0 : keep + 1);
}

bool CompareC(const std::string& l, const std::string& r, int rel) {
  switch (rel) {
    case Rel::kEq:
      // `=` is a prefix test: "ABC" = "AB" is true, "AB" = "ABC" is false, and anything = "" is
      // true.
      return l.size() >= r.size() && l.compare(0, r.size(), r) == 0;
    case Rel::kExactEq:
      return l == r;
    case Rel::kNe:
      return l != r;
    case Rel::kLt:
      // The ordering operators compare std::string bytes, which char_traits orders as unsigned
      // values.
      return l < r;
    case Rel::kGt:
      return l > r;
    case Rel::kLe:
      return l <= r;
    default:
      return l >= r;
  }
}

template <typename T>
bool CompareOrdered(T l, T r, int rel) {
  switch (rel) {
    case Rel::kEq:
      return l == r;
    case Rel::kNe:
      return l != r;
    case Rel::kLt:
      return l < r;
    case Rel::kGt:
      return l > r;
    case Rel::kLe:
      return l <= r;
    default:
      return l >= r;
  }
}

// Only type and num change; str keeps its contents and capacity.
void SetNum(Value& v, double n) {
  v.type = 'N';
  v.num = n;
}

void ReportDivideByZero(bool& warned) {
  RecordError(kExprEvalError, kDivideByZero);
  if (!warned) {
    warned = true;
    Warn(kDivideByZero);
  }
}

// Runs one function step. args points at the first argument; the result replaces it.
void CallFunction(Fn fn, int argc, Value* args, const ExprTable& table, bool& warned) {
  // The result is written into args[0], whose string `s` is worked on in place; Evaluate then
  // drops the remaining argc - 1 slots.
  Value& a = args[0];
  std::string& s = a.str;
  switch (fn) {
    case Fn::kAbs:
      a.num = std::fabs(a.num);
      break;
    case Fn::kAsc:
      // The first byte is read as unsigned, so bytes above 0x7F give 128 to 255; an empty string
      // gives 0.
      SetNum(a, s.empty() ? 0 : static_cast<unsigned char>(s[0]));
      break;
    case Fn::kAt: {
      // AT(needle, haystack) gives a 1-based position: AT("b", "abc") is 2; an empty needle gives
      // 0.
      size_t pos = s.empty() ? std::string::npos : args[1].str.find(s);
      SetNum(a, pos == std::string::npos ? 0 : static_cast<double>(pos + 1));
      break;
    }
    case Fn::kCdow: {
      int dow = DayOfWeek(a.date);
      a.type = 'C';
      // The empty date (day of week 0) gives an empty name.
      s.assign(dow ? kDayNames[dow - 1] : "");
      break;
    }
    case Fn::kChr: {
      // `%` on a negative long stays negative, so 256 is added: CHR(-1) gives byte 255 and
      // CHR(321) gives 65.
      long c = ToCount(a.num) % 256;
      a.type = 'C';
      s.assign(1, static_cast<char>(c < 0 ? c + 256 : c));
      break;
    }
    case Fn::kCmonth: {
      Date d = FromDayNumber(a.date);
      a.type = 'C';
      s.assign(d.IsEmpty() ? "" : kMonthNames[d.month - 1]);
      break;
    }
    case Fn::kCtod:
      a.type = 'D';
      // Only the first 10 characters are parsed.
      a.date = ToDayNumber(ParseDate(std::string_view(s).substr(0, 10)));
      break;
    case Fn::kDate:
      a.type = 'D';
      // With no arguments, `args` is the free slot above the top of the stack, and Evaluate's `sp
      // - argc + 1` pushes the result there; DELETED() and RECNO() work the same way.
      a.date = ToDayNumber(Today());
      break;
    case Fn::kDay:
      SetNum(a, FromDayNumber(a.date).day);
      break;
    case Fn::kMonth:
      SetNum(a, FromDayNumber(a.date).month);
      break;
    case Fn::kYear:
      SetNum(a, FromDayNumber(a.date).year);
      break;
    case Fn::kDow:
      SetNum(a, DayOfWeek(a.date));
      break;
    case Fn::kDeleted: {
      const char* rec = table.ExprRecord();
      a.type = 'L';
      // The deletion mark '*' sits in byte 0 of the record; with no record the result is false.
      a.log = rec && rec[0] == '*';
      break;
    }
    case Fn::kDtoc:
      a.type = 'C';
      s = FormatDate(FromDayNumber(a.date));
      break;
    case Fn::kDtos:
      a.type = 'C';
      s = FormatDtos(FromDayNumber(a.date));
      break;
    case Fn::kInt:
      // INT truncates toward zero: INT(-2.7) is -2.
      a.num = std::trunc(a.num);
      break;
    case Fn::kLeft: {
      // A count of zero or less empties the string; a count past the end keeps all of it.
      long n = ToCount(args[1].num);
      if (n <= 0)
        s.clear();
      else if (static_cast<size_t>(n) < s.size())
        s.resize(static_cast<size_t>(n));
      break;
    }
    case Fn::kRight: {
      long n = ToCount(args[1].num);
      if (n <= 0)
        s.clear();
      else if (static_cast<size_t>(n) < s.size())
        s.erase(0, s.size() - static_cast<size_t>(n));
      break;
    }
    case Fn::kLen:
      SetNum(a, static_cast<double>(s.size()));
      break;
    case Fn::kLower:
      // Case is mapped per byte through the current table's code page, not by ASCII rules.
      MapBytes(s, Cases(table.ExprCodePage()).lower);
      break;
    case Fn::kUpper:
      MapBytes(s, Cases(table.ExprCodePage()).upper);
      break;
    case Fn::kLtrim:
      // For an all-blank string, find_first_not_of gives npos, min turns it into the size, and
      // everything is erased.
      s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
      break;
    case Fn::kRtrim:
    // TRIM is the same as RTRIM.
    case Fn::kTrim:
      RTrim(s);
      break;
    case Fn::kMax:
      a.num = a.num >= args[1].num ? a.num : args[1].num;
      break;
    case Fn::kMin:
      a.num = a.num <= args[1].num ? a.num : args[1].num;
      break;
    case Fn::kMod: {
      // Both operands are truncated first, and fmod takes the sign of the dividend: MOD(-7, 3) is
      // -1 and MOD(7.9, 2.5) is MOD(7, 2), which is 1. A zero divisor gives 0 and reports the
      // error.
      double x = std::trunc(a.num), y = std::trunc(args[1].num);
      if (y == 0) {
        ReportDivideByZero(warned);
        a.num = 0;
      } else {
        a.num = std::fmod(x, y);
      }
      break;
    }
    case Fn::kRecno:
      SetNum(a, static_cast<double>(table.ExprRecNo()));
      break;
    case Fn::kReplicate: {
      long n = ToCount(args[1].num);
      size_t unit = s.size();
      if (n <= 0 || unit == 0) {
        s.clear();
        break;
      }
      // The string grows to unit times n, capped, then each byte copies the one a unit earlier:
      // "ab" with n = 3 gives "ababab". A capped total ends with a partial copy.
      size_t total = std::min(kMaxStr, unit * static_cast<size_t>(n));
      s.resize(total);
      for (size_t i = unit; i < total; ++i) s[i] = s[i - unit];
      break;
    }
    case Fn::kRound:
      // Digits past k are dropped by CutDecimals: ROUND(2.567, 2) gives 2.56.
      a.num = CutDecimals(a.num, ToCount(args[1].num));
      break;
    case Fn::kSoundex:
      s = Soundex(s);
      break;
    case Fn::kSpace:
      a.type = 'C';
      s.assign(static_cast<size_t>(std::clamp<long>(ToCount(a.num), 0, kMaxStr)), ' ');
      break;
    case Fn::kStr: {
      // The width defaults to 10 and the decimals to 0. Text wider than the width, or a NaN or
      // infinity (empty text), becomes a row of asterisks: STR(3.14159, 6, 2) gives "  3.14",
      // while STR(123456, 3) gives "***".
      long w = argc >= 2 ? std::clamp<long>(ToCount(args[1].num), 0, kMaxStr) : 10;
      long k = argc >= 3 ? std::clamp<long>(ToCount(args[2].num), 0, kMaxStr) : 0;
      std::string text = NumberToFixed(a.num, static_cast<int>(k));
      a.type = 'C';
      if (text.empty() || text.size() > static_cast<size_t>(w))
        s.assign(static_cast<size_t>(w), '*');
      else
        s.assign(static_cast<size_t>(w) - text.size(), ' ').append(text);
      break;
    }
    case Fn::kStuff: {
      long len = static_cast<long>(s.size());
      // The position is clamped to 1..len+1, where len+1 appends, and the count is clamped so it
      // never passes the end: STUFF("abcdef", 2, 3, "XY") replaces "bcd" and gives "aXYef".
      long p = std::clamp(ToCount(args[1].num), 1L, len + 1);
      long k = std::clamp(ToCount(args[2].num), 0L, len - p + 1);
      s.replace(static_cast<size_t>(p - 1), static_cast<size_t>(k), args[3].str);
      if (s.size() > kMaxStr) s.resize(kMaxStr);
      break;
    }
    case Fn::kSubstr: {
      // A start below 1 counts as 1, and a start past the end gives "": SUBSTR("abcdef", 3, 2)
      // first erases 2 bytes to "cdef", then cuts to "cd".
      long p = std::max(1L, ToCount(args[1].num));
      if (static_cast<size_t>(p) > s.size()) {
        s.clear();
        break;
      }
      s.erase(0, static_cast<size_t>(p - 1));
      if (argc >= 3) {
        long k = ToCount(args[2].num);
        if (k <= 0)
          s.clear();
        else if (static_cast<size_t>(k) < s.size())
          s.resize(static_cast<size_t>(k));
      }
      break;
    }
    case Fn::kVal: {
      std::string_view t(s);
      // Trailing blanks are cut before reading. For an all-blank string, npos + 1 wraps to 0, so
      // the text is empty and reads as 0.
      SetNum(a, ReadNumber(t.substr(0, t.find_last_not_of(' ') + 1)));
      break;
    }
    case Fn::kIif:
      // The IIF case does nothing here.
      break;  // compiled into jumps
  }
}

}  // namespace

Value CompiledExpr::Evaluate(const ExprTable& table) const {
  const Program& p = *prog_;
  // Slots are indexed without bounds checks, so this stack must already hold at least the
  // program's deepest push. Because it lives in the shared Program, two Evaluate calls on one
  // compiled expression must not run at the same time.
  std::vector<Value>& st = p.stack;
  const std::vector<FieldDef>& fields = table.ExprFields();
  // The record is fetched once per evaluation; with a null record, every plain field reads as
  // blank.
  const char* rec = table.ExprRecord();
  bool warned = false;
  size_t sp = 0;
  size_t pc = 0;
  const size_t n = p.steps.size();
  while (pc < n) {
    const Step& s = p.steps[pc++];
    switch (s.op) {
      case Op::kField: {
        Value& v = st[sp++];
        char vt = static_cast<char>(s.b);
        size_t idx = static_cast<size_t>(s.a);
        // The field index and its value type are checked again on every evaluation; a mismatch
        // gives a blank value of the compiled type.
        if (rec && idx < fields.size() && ValueTypeOfField(fields[idx].type) == vt)
          LoadField(fields[idx], rec, vt, v);
        else
          Blank(v, vt);
        break;
      }
      case Op::kAliasField:
        LoadAliasField(p.aliases[s.a], static_cast<char>(s.b), table, st[sp++]);
        break;
      case Op::kConst:
        // Assigning into the slot can reuse that slot's string capacity.
        st[sp++] = p.consts[s.a];
        break;
      case Op::kAddN:
        // Binary steps take the left operand from sp-2 and the right from sp-1, write the result
        // into the left slot (keeping its type) and drop one slot.
        st[sp - 2].num += st[sp - 1].num, --sp;
        break;
      case Op::kSubN:
        st[sp - 2].num -= st[sp - 1].num, --sp;
        break;
      case Op::kMulN:
        st[sp - 2].num *= st[sp - 1].num, --sp;
        break;
      case Op::kDivN: {
        double d = st[sp - 1].num;
        if (d == 0) {
          ReportDivideByZero(warned);
          // Dividing by zero gives 0, not an infinity, and reports the error.
          st[sp - 2].num = 0;
        } else {
          st[sp - 2].num /= d;
        }
        --sp;
        break;
      }
      case Op::kPowN:
        st[sp - 2].num = std::pow(st[sp - 2].num, st[sp - 1].num), --sp;
        break;
      case Op::kNegN:
        st[sp - 1].num = -st[sp - 1].num;
        break;
      case Op::kAddDN:
        // The left operand is the date, so the slot already has type 'D'.
        st[sp - 2].date = AddDays(st[sp - 2].date, st[sp - 1].num), --sp;
        break;
      case Op::kSubDN:
        st[sp - 2].date = AddDays(st[sp - 2].date, -st[sp - 1].num), --sp;
        break;
      case Op::kAddND: {
        Value& l = st[sp - 2];
        // Number plus date: the number is on the left, so the slot is switched to type 'D'
        // explicitly.
        l.date = AddDays(st[sp - 1].date, l.num);
        l.type = 'D';
        --sp;
        break;
      }
      case Op::kCatPlus: {
        std::string& l = st[sp - 2].str;
        const std::string& r = st[sp - 1].str;
        // Appends no more than the room left under kMaxStr; the inner min keeps the subtraction
        // from wrapping when the left text is already at the limit.
        l.append(r, 0, std::min(r.size(), kMaxStr - std::min(l.size(), kMaxStr)));
        --sp;
        break;
      }
      case Op::kCatMinus: {
        std::string& l = st[sp - 2].str;
        size_t blanks = l.size();
        RTrim(l);
        blanks -= l.size();
        // "AB  " - "CD" trims to "AB" with 2 blanks removed, then gives "ABCD  "; the total length
        // stays the sum of both lengths before the cut.
        l.append(st[sp - 1].str).append(blanks, ' ');
        if (l.size() > kMaxStr) l.resize(kMaxStr);
        --sp;
        break;
      }
      case Op::kCmpC: {
        Value& l = st[sp - 2];
        l.log = CompareC(l.str, st[sp - 1].str, s.a);
        l.type = 'L';
        --sp;
        break;
      }
      case Op::kCmpN: {
        Value& l = st[sp - 2];
        l.log = CompareOrdered(l.num, st[sp - 1].num, s.a);
        l.type = 'L';
        --sp;
        break;
      }
      case Op::kCmpD: {
        Value& l = st[sp - 2];
        l.log = CompareOrdered(l.date, st[sp - 1].date, s.a);
        l.type = 'L';
        --sp;
        break;
      }
      case Op::kCmpL: {
        Value& l = st[sp - 2];
        // Logical values compare only for equality: any relation other than kEq yields the
        // not-equal result.
        l.log = (l.log == st[sp - 1].log) == (s.a == Rel::kEq);
        --sp;
        break;
      }
      case Op::kContains: {
        Value& l = st[sp - 2];
        // `$` tests whether the left text occurs in the right; an empty left text is false.
        l.log = !l.str.empty() && st[sp - 1].str.find(l.str) != std::string::npos;
        l.type = 'L';
        --sp;
        break;
      }
      case Op::kAnd:
        // Both operands have already been computed, so AND and OR do not short-circuit here.
        st[sp - 2].log = st[sp - 2].log && st[sp - 1].log, --sp;
        break;
      case Op::kOr:
        st[sp - 2].log = st[sp - 2].log || st[sp - 1].log, --sp;
        break;
      case Op::kNot:
        st[sp - 1].log = !st[sp - 1].log;
        break;
      case Op::kFunc: {
        size_t argc = static_cast<size_t>(s.b);
        // The arguments start at sp - argc. With 3 arguments at sp = 5 they are st[2..4], and sp
        // becomes 3 with the result in st[2].
        CallFunction(static_cast<Fn>(s.a), s.b, &st[sp - argc], table, warned);
        sp = sp - argc + 1;
        break;
      }
      case Op::kJumpIfFalse:
        --sp;
        // The condition is popped whether or not the jump is taken.
        if (!st[sp].log) pc = static_cast<size_t>(s.a);
        break;
      case Op::kJump:
        pc = static_cast<size_t>(s.a);
        break;
    }
  }
  return st[0];  // a copy: the stack slot keeps its capacity for the next record
}

std::string NumberToFixed(double v, int decimals) {
  // NaN and infinities give empty text, which STR turns into asterisks.
  if (!std::isfinite(v)) return "";
  size_t k = decimals > 0 ? static_cast<size_t>(decimals) : 0;
  // Whole numbers below 1e15 are formatted exactly through long long, then k zeros are appended:
  // 42 with 2 decimals gives "42.00".
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    // Whole numbers (record numbers, armbands, judge numbers): exact, no rounding needed.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    std::string out(buf, r.ptr);
    if (k > 0) out.append(1, '.').append(k, '0');
    return out;
  }
  Decimal d = ToDecimal(v);
  if (d.frac.size() <= k) {
    d.frac.resize(k, '0');
  } else {
    // Rounding works on the shortest decimal text, so 2.675 with k = 2 looks at the digit '5' and
    // gives "2.68".
    bool up = d.frac[k] >= '5';  // half away from zero on the decimal digits
    d.frac.resize(k);
    for (size_t i = d.frac.size(); up && i > 0; --i) {
      if (d.frac[i - 1] == '9') {
        d.frac[i - 1] = '0';
      } else {
        ++d.frac[i - 1];
        up = false;
      }
    }
    // A carry out of the fraction runs into the whole digits: 9.995 with k = 2 becomes frac "00"
    // and whole "0", then gains a leading '1', giving "10.00".
    for (size_t i = d.whole.size(); up && i > 0; --i) {
      if (d.whole[i - 1] == '9') {
        d.whole[i - 1] = '0';
      } else {
        ++d.whole[i - 1];
        up = false;
      }
    }
    if (up) d.whole.insert(d.whole.begin(), '1');
  }
  bool zero = d.whole.find_first_not_of('0') == std::string::npos &&
              d.frac.find_first_not_of('0') == std::string::npos;
  // A negative value that rounds to all zeros loses its sign: -0.001 with 2 decimals gives "0.00".
  std::string out = (d.neg && !zero) ? "-" : "";
  out += d.whole;
  if (k > 0) out += "." + d.frac;
  return out;
}

std::string ValueToText(const Value& v, CodePage cp) {
  switch (v.type) {
    case 'N': {
      // Both 0 and -0 print as "0".
      if (v.num == 0) return "0";
      if (std::isnan(v.num)) return "nan";
      char buf[512];
      double a = std::fabs(v.num);
      // Magnitudes from 1e-6 up to below 1e21 print in fixed notation with the shortest digits;
      // others, including infinities, use general format, which may give an exponent form such as
      // "1e-07".
      auto fmt = (a >= 1e-6 && a < 1e21) ? std::chars_format::fixed : std::chars_format::general;
      auto r = std::to_chars(buf, buf + sizeof buf, v.num, fmt);
      return std::string(buf, r.ptr);
    }
    case 'D': {
      Date d = FromDayNumber(v.date);
      // The empty date gives empty text.
      return d.IsEmpty() ? std::string() : FormatDtos(d);
    }
    case 'L':
      return v.log ? ".T." : ".F.";
    default:
      // Character and memo bytes are decoded from the table's code page cp.
      return FromCodePage(v.str, cp);
  }
}

}  // namespace tz
