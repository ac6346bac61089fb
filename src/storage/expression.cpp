// Compiling an expression: scanner, recursive-descent parser with conventional dBase
// precedence, typed postfix code. Evaluation is in tzparser_eval.cpp.
#include "storage/expression.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "storage/engine_error.h"
#include "storage/expression_internal.h"

namespace tz {

using parser_internal::AliasRef;
using parser_internal::Fn;
using parser_internal::Op;
using parser_internal::Rel;
using parser_internal::Step;
using parser_internal::ValueTypeOfField;

namespace {

// ---------------------------------------------------------------------------------------------
// Scanner

enum class Tok {
  // kEqEq is the exact "==" comparison, kDollar the substring test "$", and kArrow the "->"
  // between an alias and a field. kPow stands for both "**" and "^".
  kEnd,
  kNumber,
  kString,
  kName,
  kTrue,
  kFalse,
  kAnd,
  kOr,
  kNot,
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kPow,
  kEq,
  kEqEq,
  kNe,
  kLt,
  kGt,
  kLe,
  kGe,
  kDollar,
  kLParen,
  kRParen,
  kComma,
  kArrow,
};

// Each Scanner::Read overwrites one token in place. begin and end are byte offsets into the
// expression text and give the error point of syntax messages.
struct Token {
  Tok kind = Tok::kEnd;
  size_t begin = 0, end = 0;  // byte range in the text
  std::string text;           // kName: upper case; kString: the literal's UTF-8 content
  double num = 0;             // kNumber
  int decimals = 0;           // kNumber: digits after the point
};

constexpr size_t kMaxName = 80;

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Up(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// A syntax error found at byte position `at` (the error point).
struct SyntaxErrorAt {
  size_t at;
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  // Reads the token at the current position into t. Throws SyntaxErrorAt.
  void Read(Token& t) {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    t.begin = pos_;
    t.text.clear();
    if (pos_ >= s_.size()) {
      t.kind = Tok::kEnd;
      t.end = pos_;
      return;
    }
    char c = s_[pos_];
    // A '.' is tried first as .AND./.OR./.NOT./.T./.F., then as the start of a number such as
    // ".5", and otherwise as the start of a name.
    if (c == '.') {
      if (size_t n = DottedWord(pos_, t.kind)) {
        pos_ += n;
        t.end = pos_;
        return;
      }
      if (pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1])) return Number(t);
      return Name(t);
    }
    if (IsDigit(c)) return Number(t);
    if (IsLetter(c) || c == '_') return Name(t);
    // A literal ends at the next identical quote and has no escapes, so 'say "hi"' holds double
    // quotes. An unterminated literal puts the error point at the end of the text.
    if (c == '"' || c == '\'') {
      size_t close = s_.find(c, pos_ + 1);
      if (close == std::string_view::npos) throw SyntaxErrorAt{s_.size()};
      t.kind = Tok::kString;
      t.text.assign(s_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      t.end = pos_;
      return;
    }
    // '\0' is used for the end of the text, so the two-character checks below never index past it.
    char next = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
    size_t len = 1;
    switch (c) {
      case '+':
        t.kind = Tok::kPlus;
        break;
      case '-':
        if (next == '>')
          t.kind = Tok::kArrow, len = 2;
        else
          t.kind = Tok::kMinus;
        break;
      case '*':
        if (next == '*')
          t.kind = Tok::kPow, len = 2;
        else
          t.kind = Tok::kStar;
        break;
      case '/':
        t.kind = Tok::kSlash;
        break;
      case '^':
        t.kind = Tok::kPow;
        break;
      case '=':
        if (next == '=')
          t.kind = Tok::kEqEq, len = 2;
        else
          t.kind = Tok::kEq;
        break;
      case '<':
        if (next == '>')
          t.kind = Tok::kNe, len = 2;
        else if (next == '=')
          t.kind = Tok::kLe, len = 2;
        else
          t.kind = Tok::kLt;
        break;
      case '>':
        if (next == '=')
          t.kind = Tok::kGe, len = 2;
        else
          t.kind = Tok::kGt;
        break;
      // '#' is a second spelling of not-equal, beside "<>".
      case '#':
        t.kind = Tok::kNe;
        break;
      case '$':
        t.kind = Tok::kDollar;
        break;
      case '(':
        t.kind = Tok::kLParen;
        break;
      case ')':
        t.kind = Tok::kRParen;
        break;
      case ',':
        t.kind = Tok::kComma;
        break;
      default: {
        // Not a character of the language; the error point goes past the whole UTF-8 sequence.
        size_t end = pos_ + 1;
        while (end < s_.size() && (static_cast<unsigned char>(s_[end]) & 0xC0) == 0x80) ++end;
        throw SyntaxErrorAt{end};
      }
    }
    pos_ += len;
    t.end = pos_;
  }

  size_t pos() const { return pos_; }
  void set_pos(size_t p) { pos_ = p; }

 private:
  // Length of .AND. .OR. .NOT. .T. .F. at p (any case), 0 when none starts there.
  size_t DottedWord(size_t p, Tok& kind) const {
    // Words are tried in table order and the first full match wins. A word that would run past the
    // end of the text is skipped, so a trailing ".T" is no dotted word.
    static constexpr struct {
      const char* word;
      Tok kind;
    } kWords[] = {{".AND.", Tok::kAnd},
                  {".OR.", Tok::kOr},
                  {".NOT.", Tok::kNot},
                  {".T.", Tok::kTrue},
                  {".F.", Tok::kFalse}};
    for (const auto& w : kWords) {
      size_t n = std::strlen(w.word);
      if (p + n > s_.size()) continue;
      bool same = true;
      for (size_t i = 0; i < n && same; ++i) same = Up(s_[p + i]) == w.word[i];
      if (same) {
        kind = w.kind;
        return n;
      }
    }
    return 0;
  }
  bool DottedWordAt(size_t p) const {
    Tok k;
    return DottedWord(p, k) != 0;
  }

  // A letter, '_' or '.' followed by letters, digits, '_' and '.' (a '.' that starts .AND. and
  // the like ends the name, so "a.and.b" reads as dBase reads it).
  void Name(Token& t) {
    // The first character is taken unchecked because Read has already chosen a name. The name is
    // upper-cased, and one longer than kMaxName (80) bytes is a syntax error just past it. For
    // example, "cust.and.x" stops before ".and.", giving the name CUST.
    size_t start = pos_++;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (IsLetter(c) || IsDigit(c) || c == '_' || (c == '.' && !DottedWordAt(pos_)))
        ++pos_;
      else
        break;
    }
    if (pos_ - start > kMaxName) throw SyntaxErrorAt{pos_};
    t.kind = Tok::kName;
    t.text.resize(pos_ - start);
    for (size_t i = start; i < pos_; ++i) t.text[i - start] = Up(s_[i]);
    t.end = pos_;
  }

  // Digits with at most one decimal point, then an optional exponent E[+|-]digits.
  void Number(Token& t) {
    // decimals counts only the digits after the point, so "3.250" gives 3. An 'E' is an exponent
    // only when digits follow it: in "2E" the number ends at 2, and the 'E' is read next as a
    // name.
    size_t start = pos_;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    int decimals = 0;
    if (pos_ < s_.size() && s_[pos_] == '.' && !DottedWordAt(pos_)) {
      ++pos_;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_, ++decimals;
    }
    if (pos_ < s_.size() && Up(s_[pos_]) == 'E') {
      size_t e = pos_ + 1;
      if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
      if (e < s_.size() && IsDigit(s_[e])) {
        while (e < s_.size() && IsDigit(s_[e])) ++e;
        pos_ = e;
      }
    }
    std::string digits(s_.substr(start, pos_ - start));
    // from_chars takes neither a leading '+' nor an empty integer part before the exponent.
    if (digits[0] == '.') digits.insert(digits.begin(), '0');
    double v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The whole collected text must convert; a value that from_chars reports as out of range is
    // also a syntax error here.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) throw SyntaxErrorAt{pos_};
    t.kind = Tok::kNumber;
    t.num = v;
    t.decimals = std::min(decimals, 18);
    t.end = pos_;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Functions

struct FuncDef {
  const char* name;
  size_t abbrev;  // shortest accepted prefix; 0 = the full name only
  Fn fn;
  const char* args;  // argument types; the first min_args are required
  size_t min_args;
};

// Each args string gives one type letter per argument slot, and the first min_args of them are
// required. STR has "NNN" and 1, so STR(x), STR(x, 8) and STR(x, 8, 2) are all accepted. An abbrev
// of 4 lets "SUBS" stand for SUBSTR.
constexpr FuncDef kFuncs[] = {
    {"ABS", 0, Fn::kAbs, "N", 1},
    {"ASC", 0, Fn::kAsc, "C", 1},
    {"AT", 0, Fn::kAt, "CC", 2},
    {"CDOW", 0, Fn::kCdow, "D", 1},
    {"CHR", 0, Fn::kChr, "N", 1},
    {"CMONTH", 4, Fn::kCmonth, "D", 1},
    {"CTOD", 0, Fn::kCtod, "C", 1},
    {"DATE", 0, Fn::kDate, "", 0},
    {"DAY", 0, Fn::kDay, "D", 1},
    {"DELETED", 4, Fn::kDeleted, "", 0},
    {"DOW", 0, Fn::kDow, "D", 1},
    {"DTOC", 0, Fn::kDtoc, "D", 1},
    {"DTOS", 0, Fn::kDtos, "D", 1},
    {"IIF", 0, Fn::kIif, "LCC", 3},
    {"INT", 0, Fn::kInt, "N", 1},
    {"LEFT", 0, Fn::kLeft, "CN", 2},
    {"LEN", 0, Fn::kLen, "C", 1},
    {"LOWER", 4, Fn::kLower, "C", 1},
    {"LTRIM", 4, Fn::kLtrim, "C", 1},
    {"MAX", 0, Fn::kMax, "NN", 2},
    {"MIN", 0, Fn::kMin, "NN", 2},
    {"MOD", 0, Fn::kMod, "NN", 2},
    {"MONTH", 4, Fn::kMonth, "D", 1},
    {"RECNO", 4, Fn::kRecno, "", 0},
    {"REPLICATE", 4, Fn::kReplicate, "CN", 2},
    {"RIGHT", 4, Fn::kRight, "CN", 2},
    {"ROUND", 4, Fn::kRound, "NN", 2},
    {"RTRIM", 4, Fn::kRtrim, "C", 1},
    {"SOUNDEX", 4, Fn::kSoundex, "C", 1},
    {"SPACE", 4, Fn::kSpace, "N", 1},
    {"STR", 0, Fn::kStr, "NNN", 1},
    {"STUFF", 4, Fn::kStuff, "CNNC", 4},
    {"SUBSTR", 4, Fn::kSubstr, "CNN", 2},
    {"TRIM", 0, Fn::kTrim, "C", 1},
    {"UPPER", 4, Fn::kUpper, "C", 1},
    {"VAL", 0, Fn::kVal, "C", 1},
    {"YEAR", 0, Fn::kYear, "D", 1},
};

// The function a name denotes: its full name, or (where the table allows) a prefix of at least
// `abbrev` letters.
const FuncDef* FindFunction(std::string_view name) {
  // Entries are scanned in table order and the first full-name or allowed-prefix match wins. A
  // prefix must be shorter than the full name and at least abbrev long, so "SUB" finds nothing and
  // "MONT" finds MONTH.
  for (const auto& f : kFuncs) {
    std::string_view full(f.name);
    if (name == full) return &f;
    if (f.abbrev && name.size() >= f.abbrev && name.size() < full.size() &&
        full.substr(0, name.size()) == name)
      return &f;
  }
  return nullptr;
}

// Index of a field by name (without regard to case), -1 when absent.
int FindField(const std::vector<FieldDef>& fields, std::string_view upper_name) {
  // upper_name comes from the scanner already upper-cased, so only the stored field name is folded
  // here. The first match in field order is returned.
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& n = fields[i].name;
    if (n.size() != upper_name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < n.size() && same; ++k) same = Up(n[k]) == upper_name[k];
    if (same) return static_cast<int>(i);
  }
  return -1;
}

// Clamps a compile-time count the way evaluation does (tzparser_eval.cpp ToCount).
long ConstCount(double v) {
  // NaN gives 0, being the only value unequal to itself. Magnitudes beyond a million are held at
  // plus or minus a million, and fractions are truncated toward zero, so 3.9 counts 3 and -2.5
  // counts -2.
  if (!(v == v)) return 0;
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  return static_cast<long>(v);
}

// ---------------------------------------------------------------------------------------------
// Parser

class Compiler {
 public:
  // A single-pass compiler. Each Parse level consumes tokens through cur_, emits postfix steps
  // into prog_ as it goes, and returns an Info for the value those steps leave on the stack.
  Compiler(std::string_view text, const ExprTable& table)
      : text_(text), table_(table), scan_(text), prog_(std::make_unique<CompiledExpr::Program>()) {}

  // Next() loads the first token before parsing, and any token left after the top-level expression
  // is a syntax error. SyntaxErrorAt from the scanner is turned into the engine message here;
  // EngineExceptions thrown while parsing pass through unchanged.
  std::unique_ptr<CompiledExpr::Program> Run() {
    prog_->text.assign(text_);
    try {
      Next();
      Info top = ParseOr();
      if (cur_.kind != Tok::kEnd) SyntaxError(cur_.end);
      prog_->type = top.type;
      prog_->length = top.len;
      prog_->decimals = top.dec;
    } catch (const SyntaxErrorAt& e) {
      SyntaxError(e.at);
    }
    // The evaluation stack is sized to the deepest value count reached while emitting, and never
    // to fewer than one slot.
    prog_->max_stack = std::max(max_depth_, 1);
    prog_->stack.resize(prog_->max_stack);
    return std::move(prog_);
  }

 private:
  // What the parser knows of a sub-expression's value.
  struct Info {
    // type, len and dec become the program's result type, length and decimals at the top level.
    // is_const and cval let CallResult size LEFT, SUBSTR and the like from a literal count.
    char type = 'C';
    int len = 0;
    int dec = 0;
    bool is_const = false;  // a numeric literal (possibly signed)
    double cval = 0;
  };

  static Info Logical() { return {'L', 1, 0, false, 0}; }
  // A number gets 11 places beyond its decimals, so Numeric(2) has length 13. Decimals are kept
  // within 0..18 and character lengths within 0..kExprMaxString.
  static Info Numeric(int dec) {
    dec = std::clamp(dec, 0, 18);
    return {'N', dec + 11, dec, false, 0};
  }
  static Info Char(long len) {
    return {'C', static_cast<int>(std::clamp<long>(len, 0, kExprMaxString)), 0, false, 0};
  }

  // Nesting guard: parenthesised and argument sub-expressions and unary chains.
  struct Nest {
    // The count goes up on entry and down in the destructor, also when an error unwinds, so depth_
    // stays right. It guards every ParseOr (each parenthesised expression and each argument),
    // every NOT and unary sign in a chain, and every call.
    explicit Nest(Compiler& c) : c_(c) {
      if (++c_.depth_ > kExprMaxNesting)
        throw EngineException(kExprSyntaxError, "Parser_stack_overflow");
    }
    ~Nest() { --c_.depth_; }
    Compiler& c_;
  };

  void Next() { scan_.Read(cur_); }
  // Looks one token ahead without moving: the scanner position is restored and cur_ is left alone.
  // ParseName uses this to tell a field from a call or an alias reference.
  Tok PeekKind() {
    size_t save = scan_.pos();
    Token t;
    scan_.Read(t);
    scan_.set_pos(save);
    return t.kind;
  }
  void Expect(Tok kind) {
    if (cur_.kind != kind) SyntaxError(cur_.end);
    Next();
  }

  [[noreturn]] void SyntaxError(size_t at) const {
    // Texts of at most 50 UTF-8 characters are shown whole. Longer ones show up to 50 characters
    // before the error point, stepping back over continuation bytes so no character is cut. For a
    // 200-character ASCII text failing at byte 120, the message shows "[...", then bytes 70 to
    // 119, then "...]".
    at = std::min(at, text_.size());
    std::string shown;
    if (Utf8Length(text_) <= 50) {
      shown.assign(text_);
    } else {
      size_t start = at;
      for (int n = 0; n < 50 && start > 0; ++n) {
        --start;
        while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
      }
      if (start > 0) shown = "[...";
      shown.append(text_.substr(start, at - start));
      if (at < text_.size()) shown += "...]";
    }
    throw EngineException(kExprSyntaxError, "Error in expression : " + shown + " [AssignExpr]");
  }
  [[noreturn]] void ExprMismatch() const {
    throw EngineException(kExprSyntaxError,
                          "PARSER:Type mismatch in expression \"" + std::string(text_) + "\"");
  }
  [[noreturn]] static void FuncMismatch(const char* name) {
    throw EngineException(kExprSyntaxError,
                          std::string("PARSER:Type mismatch in function \"") + name + "\"");
  }
  [[noreturn]] static void PoolOverflow() {
    throw EngineException(kExprSyntaxError, "Working pool overflow [PARSER/Allocate]");
  }

  // Appends a step that pops `pops` values and pushes `pushes`; returns its index.
  size_t Emit(Op op, int a, int b, int pops, int pushes) {
    // Every step passes through here, which caps the program at kExprMaxSteps. It also tracks the
    // running stack depth from the pops and pushes each step declares.
    if (prog_->steps.size() >= static_cast<size_t>(kExprMaxSteps)) PoolOverflow();
    prog_->steps.push_back(Step{op, a, b});
    depth_values_ += pushes - pops;
    max_depth_ = std::max(max_depth_, depth_values_);
    return prog_->steps.size() - 1;
  }
  void EmitConst(Value v) {
    // Each constant charges its string bytes plus 8 against kExprMaxConstBytes, so many small
    // literals count too.
    const_bytes_ += v.str.size() + 8;
    if (const_bytes_ > static_cast<size_t>(kExprMaxConstBytes)) PoolOverflow();
    prog_->consts.push_back(std::move(v));
    Emit(Op::kConst, static_cast<int>(prog_->consts.size() - 1), 0, 0, 1);
  }

  Info ParseOr() {
    Nest nest(*this);
    Info l = ParseAnd();
    while (cur_.kind == Tok::kOr) {
      Next();
      Info r = ParseAnd();
      if (l.type != 'L' || r.type != 'L') ExprMismatch();
      Emit(Op::kOr, 0, 0, 2, 1);
      l = Logical();
    }
    return l;
  }

  Info ParseAnd() {
    Info l = ParseNot();
    while (cur_.kind == Tok::kAnd) {
      Next();
      Info r = ParseNot();
      if (l.type != 'L' || r.type != 'L') ExprMismatch();
      Emit(Op::kAnd, 0, 0, 2, 1);
      l = Logical();
    }
    return l;
  }

  Info ParseNot() {
    if (cur_.kind != Tok::kNot) return ParseCmp();
    Nest nest(*this);
    Next();
    Info x = ParseNot();
    if (x.type != 'L') ExprMismatch();
    Emit(Op::kNot, 0, 0, 1, 1);
    return Logical();
  }

  Info ParseCmp() {
    Info l = ParseAdd();
    for (;;) {
      Tok t = cur_.kind;
      Rel rel;
      switch (t) {
        case Tok::kEq:
          rel = Rel::kEq;
          break;
        case Tok::kEqEq:
          rel = Rel::kExactEq;
          break;
        case Tok::kNe:
          rel = Rel::kNe;
          break;
        case Tok::kLt:
          rel = Rel::kLt;
          break;
        case Tok::kGt:
          rel = Rel::kGt;
          break;
        case Tok::kLe:
          rel = Rel::kLe;
          break;
        case Tok::kGe:
          rel = Rel::kGe;
          break;
        case Tok::kDollar:
          rel = Rel::kEq;
          break;
        default:
          return l;
      }
      Next();
      Info r = ParseAdd();
      // Both sides must have the same type. "$" is a substring test on character values only, "=="
      // is allowed only for characters, and logicals take only = and <> (or #). Memo values and
      // every other pairing are a type mismatch. A numeric chain such as a < b < c fails because
      // the first result is logical.
      if (l.type != r.type) ExprMismatch();
      Op op;
      if (t == Tok::kDollar) {
        if (l.type != 'C') ExprMismatch();
        op = Op::kContains;
      } else if (l.type == 'C') {
        op = Op::kCmpC;
      } else if (l.type == 'N' && rel != Rel::kExactEq) {
        op = Op::kCmpN;
      } else if (l.type == 'D' && rel != Rel::kExactEq) {
        op = Op::kCmpD;
      } else if (l.type == 'L' && (rel == Rel::kEq || rel == Rel::kNe)) {
        op = Op::kCmpL;
      } else {
        ExprMismatch();
      }
      Emit(op, rel, 0, 2, 1);
      l = Logical();
    }
  }

  Info ParseAdd() {
    Info l = ParseMul();
    while (cur_.kind == Tok::kPlus || cur_.kind == Tok::kMinus) {
      bool plus = cur_.kind == Tok::kPlus;
      Next();
      Info r = ParseMul();
      // Numbers add with the larger of their decimals. A date plus or minus a number, or a number
      // plus a date, gives a date. "+" and "-" join strings with the summed length, clamped. A
      // date minus a date is a type mismatch.
      if (l.type == 'N' && r.type == 'N') {
        Emit(plus ? Op::kAddN : Op::kSubN, 0, 0, 2, 1);
        l = Numeric(std::max(l.dec, r.dec));
      } else if (l.type == 'D' && r.type == 'N') {
        Emit(plus ? Op::kAddDN : Op::kSubDN, 0, 0, 2, 1);
        l = {'D', 8, 0, false, 0};
      } else if (plus && l.type == 'N' && r.type == 'D') {
        Emit(Op::kAddND, 0, 0, 2, 1);
        l = {'D', 8, 0, false, 0};
      } else if (l.type == 'C' && r.type == 'C') {
        Emit(plus ? Op::kCatPlus : Op::kCatMinus, 0, 0, 2, 1);
        l = Char(static_cast<long>(l.len) + r.len);
      } else {
        ExprMismatch();
      }
    }
    return l;
  }

  Info ParseMul() {
    Info l = ParsePow();
    while (cur_.kind == Tok::kStar || cur_.kind == Tok::kSlash) {
      bool mul = cur_.kind == Tok::kStar;
      Next();
      Info r = ParsePow();
      if (l.type != 'N' || r.type != 'N') ExprMismatch();
      Emit(mul ? Op::kMulN : Op::kDivN, 0, 0, 2, 1);
      // A product keeps the sum of the decimals and a quotient at least 2: 1.5 * 2.25 gives 3
      // decimals (length 14), and 7 / 2 gives 2.
      l = Numeric(mul ? l.dec + r.dec : std::max({2, l.dec, r.dec}));
    }
    return l;
  }

  // ** and ^ group from the left, as dBase evaluates operators of equal rank.
  Info ParsePow() {
    // Grouping from the left makes 2^3^2 evaluate as (2^3)^2, that is 64. The result carries at
    // least 2 decimals.
    Info l = ParseUnary();
    while (cur_.kind == Tok::kPow) {
      Next();
      Info r = ParseUnary();
      if (l.type != 'N' || r.type != 'N') ExprMismatch();
      Emit(Op::kPowN, 0, 0, 2, 1);
      l = Numeric(std::max({2, l.dec, r.dec}));
    }
    return l;
  }

  // Unary minus and plus bind tightest: -2^2 is 4.
  Info ParseUnary() {
    if (cur_.kind != Tok::kMinus && cur_.kind != Tok::kPlus) return ParsePrimary();
    Nest nest(*this);
    bool minus = cur_.kind == Tok::kMinus;
    Next();
    Info x = ParseUnary();
    if (x.type != 'N') ExprMismatch();
    // Unary plus changes nothing, not even the constant flag. Minus keeps the flag and negates
    // cval, so LEFT(x, -1) still sees the literal count -1.
    if (!minus) return x;
    Emit(Op::kNegN, 0, 0, 1, 1);
    Info r = Numeric(x.dec);
    r.is_const = x.is_const;
    r.cval = -x.cval;
    return r;
  }

  Info ParsePrimary() {
    switch (cur_.kind) {
      case Tok::kNumber: {
        Value v;
        v.type = 'N';
        v.num = cur_.num;
        Info info = Numeric(cur_.decimals);
        info.is_const = true;
        info.cval = cur_.num;
        EmitConst(std::move(v));
        Next();
        return info;
      }
      case Tok::kString: {
        Value v;
        v.type = 'C';
        // The literal is converted to the table's code page before its length is taken, so the
        // length is in code-page bytes. Anything beyond kExprMaxString bytes is dropped.
        v.str = ToCodePage(cur_.text, table_.ExprCodePage());
        if (v.str.size() > static_cast<size_t>(kExprMaxString)) v.str.resize(kExprMaxString);
        Info info = Char(static_cast<long>(v.str.size()));
        EmitConst(std::move(v));
        Next();
        return info;
      }
      case Tok::kTrue:
      case Tok::kFalse: {
        Value v;
        v.type = 'L';
        v.log = cur_.kind == Tok::kTrue;
        EmitConst(std::move(v));
        Next();
        return Logical();
      }
      case Tok::kLParen: {
        Next();
        Info x = ParseOr();
        Expect(Tok::kRParen);
        x.is_const = false;  // only literals count as fixed arguments
        return x;
      }
      case Tok::kName:
        return ParseName();
      default:
        SyntaxError(cur_.end);
    }
  }

  static Info FieldInfo(const FieldDef& f) {
    // Numeric fields take their declared length and decimals, and memo fields report a fixed
    // length of 10. Value types other than N, D, L and M are sized as character data of the
    // declared length.
    char t = ValueTypeOfField(f.type);
    switch (t) {
      case 'N':
        return {'N', f.length, f.decimals, false, 0};
      case 'D':
        return {'D', 8, 0, false, 0};
      case 'L':
        return Logical();
      case 'M':
        return {'M', 10, 0, false, 0};
      default:
        return Char(f.length);
    }
  }

  // A field, alias->field or function call.
  Info ParseName() {
    // The token after the name decides. "->" means alias->field, "(" a function call, and anything
    // else a field of the current table. So a function name written without parentheses, such as
    // DATE, is looked up as a field.
    std::string name = cur_.text;
    size_t name_end = cur_.end;
    Tok next = PeekKind();
    if (next == Tok::kArrow) {
      Next();  // the arrow
      Next();  // the field name
      if (cur_.kind != Tok::kName) SyntaxError(cur_.end);
      // Only the first 10 characters of the alias are used for the lookup. An unknown alias puts
      // the error point after the alias name, and an unknown field after the field name. The step
      // refers to the recorded alias, field name and index.
      std::string alias = name.substr(0, 10);
      const ExprTable* other = table_.ExprAlias(alias);
      if (!other) SyntaxError(name_end);
      int idx = FindField(other->ExprFields(), cur_.text);
      if (idx < 0) SyntaxError(cur_.end);
      const FieldDef& f = other->ExprFields()[idx];
      prog_->aliases.push_back(AliasRef{alias, cur_.text, idx});
      Emit(Op::kAliasField, static_cast<int>(prog_->aliases.size() - 1), ValueTypeOfField(f.type),
           0, 1);
      Next();
      return FieldInfo(f);
    }
    if (next == Tok::kLParen) {
      const FuncDef* fd = FindFunction(name);
      if (!fd) SyntaxError(name_end);
      Next();  // now at '('
      return ParseCall(*fd);
    }
    int idx = FindField(table_.ExprFields(), name);
    if (idx < 0) SyntaxError(name_end);
    const FieldDef& f = table_.ExprFields()[idx];
    Emit(Op::kField, idx, ValueTypeOfField(f.type), 0, 1);
    Next();
    return FieldInfo(f);
  }

  // At '(' after a function name.
  Info ParseCall(const FuncDef& fd) {
    // After the '(' is consumed, arguments are parsed up to ')'. An argument beyond the table's
    // slots puts the error point at the end of its first token, and too few arguments put it at
    // the ')'. Types are checked against the slot letters only after the whole list is read, so a
    // memo value in a 'C' slot is a mismatch. One kFunc step then pops all the arguments and
    // pushes the result.
    Nest nest(*this);
    Next();
    if (fd.fn == Fn::kIif) return ParseIif();
    std::vector<Info> args;
    size_t max_args = std::strlen(fd.args);
    if (cur_.kind != Tok::kRParen) {
      for (;;) {
        if (args.size() == max_args) SyntaxError(cur_.end);
        args.push_back(ParseOr());
        if (cur_.kind == Tok::kComma) {
          Next();
          continue;
        }
        if (cur_.kind != Tok::kRParen) SyntaxError(cur_.end);
        break;
      }
    }
    if (args.size() < fd.min_args) SyntaxError(cur_.end);
    Next();  // ')'
    for (size_t i = 0; i < args.size(); ++i)
      if (args[i].type != fd.args[i]) FuncMismatch(fd.name);
    int argc = static_cast<int>(args.size());
    Emit(Op::kFunc, static_cast<int>(fd.fn), argc, argc, 1);
    return CallResult(fd.fn, args);
  }

  // IIF(l, c1, c2) evaluates only the branch it takes.
  Info ParseIif() {
    // The code is laid out as condition, JumpIfFalse, first branch, Jump, second branch. The
    // JumpIfFalse is patched to the second branch's first step and the Jump to the step after it,
    // so only one branch runs. Types are checked only at the end, and both branches must be
    // character.
    Info cond = ParseOr();
    Expect(Tok::kComma);
    size_t jump_false = Emit(Op::kJumpIfFalse, 0, 0, 1, 0);
    Info a = ParseOr();
    Expect(Tok::kComma);
    size_t jump_end = Emit(Op::kJump, 0, 0, 0, 0);
    prog_->steps[jump_false].a = static_cast<int>(prog_->steps.size());
    --depth_values_;  // the false branch starts without the true branch's value
    Info b = ParseOr();
    Expect(Tok::kRParen);
    prog_->steps[jump_end].a = static_cast<int>(prog_->steps.size());
    if (cond.type != 'L' || a.type != 'C' || b.type != 'C') FuncMismatch("IIF");
    return Char(std::max(a.len, b.len));
  }

  // Result type, fixed length and decimals of a function call whose arguments type-checked.
  static Info CallResult(Fn fn, const std::vector<Info>& args) {
    // Lengths come from literal counts where given, otherwise from the worst case. With a C(20)
    // first argument: LEFT(x, 3) is 3 and LEFT(x, n) is 20. SUBSTR(x, 5) is 16 and SUBSTR(x, 5, 3)
    // is 3. SPACE(n) without a literal is kExprMaxString, and STUFF(x, 3, 2, y) is 18 plus y's
    // length.
    auto count = [&](size_t i, long dflt) {
      return i < args.size() && args[i].is_const ? ConstCount(args[i].cval) : dflt;
    };
    auto is_const = [&](size_t i) { return i < args.size() && args[i].is_const; };
    switch (fn) {
      case Fn::kAbs:
      case Fn::kRound:
        // ROUND keeps its first argument's decimals, whatever the second argument holds.
        return Numeric(args[0].dec);
      case Fn::kMax:
      case Fn::kMin:
        return Numeric(std::max(args[0].dec, args[1].dec));
      case Fn::kAsc:
      case Fn::kAt:
      case Fn::kDay:
      case Fn::kDow:
      case Fn::kInt:
      case Fn::kLen:
      case Fn::kMod:
      case Fn::kMonth:
      case Fn::kRecno:
      case Fn::kYear:
        return Numeric(0);
      case Fn::kVal:
        return Numeric(2);
      case Fn::kCtod:
      case Fn::kDate:
        return {'D', 8, 0, false, 0};
      case Fn::kDeleted:
        return Logical();
      case Fn::kCdow:
      case Fn::kCmonth:
        return Char(9);
      case Fn::kChr:
        return Char(1);
      case Fn::kDtoc:
        return Char(10);
      case Fn::kDtos:
        return Char(8);
      case Fn::kSoundex:
        return Char(4);
      case Fn::kLower:
      case Fn::kUpper:
      case Fn::kLtrim:
      case Fn::kRtrim:
      case Fn::kTrim:
        return Char(args[0].len);
      case Fn::kLeft:
      case Fn::kRight:
        return Char(std::clamp<long>(count(1, args[0].len), 0, args[0].len));
      case Fn::kSpace:
        return Char(count(0, kExprMaxString));
      case Fn::kReplicate: {
        // The count is clamped before multiplying, and Char clamps the product again;
        // REPLICATE("ab", 5) gives 10.
        long n = std::clamp<long>(count(1, kExprMaxString), 0, kExprMaxString);
        return Char(n * args[0].len);
      }
      case Fn::kStr:
        // STR is 10 long unless its second argument is a literal width; STR(x, 8) gives 8.
        return Char(args.size() >= 2 ? count(1, 10) : 10);
      case Fn::kSubstr: {
        long len = args[0].len;
        long avail = is_const(1) ? std::max(0L, len - std::max(1L, count(1, 1)) + 1) : len;
        if (args.size() < 3) return Char(avail);
        return Char(std::clamp<long>(count(2, avail), 0, avail));
      }
      case Fn::kStuff: {
        long len = args[0].len;
        long removed = 0;
        if (is_const(1) && is_const(2)) {
          long p = std::clamp(count(1, 1), 1L, len + 1);
          removed = std::clamp(count(2, 0), 0L, len - p + 1);
        }
        return Char(len - removed + args[3].len);
      }
      case Fn::kIif:
        break;  // ParseIif
    }
    return Char(0);
  }

  std::string_view text_;
  const ExprTable& table_;
  Scanner scan_;
  Token cur_;
  std::unique_ptr<CompiledExpr::Program> prog_;
  int depth_ = 0;         // nesting of the parse
  int depth_values_ = 0;  // values on the evaluation stack after the code emitted so far
  // The deepest depth_values_ reached; Run sizes the evaluation stack from it.
  int max_depth_ = 0;
  size_t const_bytes_ = 0;
};

}  // namespace

CompiledExpr::CompiledExpr(std::unique_ptr<Program> program) : prog_(std::move(program)) {}
CompiledExpr::~CompiledExpr() = default;

std::unique_ptr<CompiledExpr> CompiledExpr::Compile(std::string_view text_utf8,
                                                    const ExprTable& table) {
  Compiler c(text_utf8, table);
  // Syntax, type and size errors surface as EngineException carrying kExprSyntaxError.
  return std::make_unique<CompiledExpr>(c.Run());
}

char CompiledExpr::ResultType() const {
  return prog_->type;
}
int CompiledExpr::ResultLength() const {
  return prog_->length;
}
int CompiledExpr::Decimals() const {
  return prog_->decimals;
}
const std::string& CompiledExpr::Text() const {
  return prog_->text;
}

void ExprHolder::Assign(std::string_view text_utf8, const ExprTable& table) {
  // If compiling throws, the assignment never happens and the expression compiled before stays in
  // place.
  expr_ = CompiledExpr::Compile(text_utf8, table);
}

Value ExprHolder::Evaluate(const ExprTable& table) const {
  if (!expr_)
    throw EngineException(kExprEvalError, "Possibly AssignExpr has not been called [SEvaluate]");
  return expr_->Evaluate(table);
}

std::string EvaluateToText(std::string_view text_utf8, const ExprTable& table) {
  // The text is compiled for this one evaluation, and the table's code page is passed to
  // ValueToText.
  auto expr = CompiledExpr::Compile(text_utf8, table);
  return ValueToText(expr->Evaluate(table), table.ExprCodePage());
}

}  // namespace tz
