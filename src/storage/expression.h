// The dBase expression language of index keys and filters.
//
// Compile() scans and parses a UTF-8 expression text against the fields of a table into a typed
// postfix program; Evaluate() runs it on a value stack against the table's current record.
// Character values are code-page bytes of the table (one byte = one character), so lengths
// count characters; literals are converted to the table's code page when compiled.
//
// Every input text, however long, deep or malformed, either compiles or throws one of the
// compile errors below; nothing recurses without bound and no intermediate character value
// grows beyond 255 characters.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "storage/code_page.h"
#include "storage/expression_table.h"

namespace tz {

// Engine codes of the expression language. Every compile failure (syntax error, type mismatch,
// nesting too deep, pool exhausted) is kExprSyntaxError; evaluation failures are kExprEvalError.
inline constexpr int kExprSyntaxError = 351;
inline constexpr int kExprEvalError = 358;

// Limits of the "fixed pool": exceeding them fails the compile.
inline constexpr int kExprMaxNesting = 64;        // parentheses, function calls, unary chains
inline constexpr int kExprMaxSteps = 1024;        // postfix steps of one program
inline constexpr int kExprMaxConstBytes = 16384;  // bytes of all literals of one program
inline constexpr int kExprMaxString = 255;        // longest character value anywhere

// One value of the expression language. Only the member of its type is meaningful.
struct Value {
  char type = 'C';   // 'C', 'N', 'D', 'L'; 'M' for a memo field reference (str = raw bytes)
  std::string str;   // C: code-page bytes, at most kExprMaxString
  double num = 0;    // N
  long date = 0;     // D: day number (storage/dates.h), 0 = the empty date
  bool log = false;  // L
};

class CompiledExpr {
 public:
  ~CompiledExpr();
  CompiledExpr(const CompiledExpr&) = delete;
  CompiledExpr& operator=(const CompiledExpr&) = delete;

  // Compiles text against table's fields (and, for alias->field, the tables ExprAlias gives).
  // Throws EngineException(kExprSyntaxError, detail) with detail one of:
  //   "Error in expression : <text> [AssignExpr]" for a syntax error; <text> is the whole text
  //     when it has at most 50 characters, else the (up to) 50 characters before the error
  //     point, preceded by "[..." when text was cut before them and followed by "...]" when
  //     text goes on after the error point;
  //   "PARSER:Type mismatch in expression \"<whole text>\"" for an operator's operands;
  //   "PARSER:Type mismatch in function \"<FULL NAME>\"" for a function's arguments;
  //   "Parser_stack_overflow" beyond kExprMaxNesting;
  //   "Working pool overflow [PARSER/Allocate]" beyond kExprMaxSteps or kExprMaxConstBytes.
  static std::unique_ptr<CompiledExpr> Compile(std::string_view text_utf8, const ExprTable& table);

  // 'C', 'N', 'D', 'L' (or 'M' when the whole expression is a memo field).
  char ResultType() const;
  // Fixed result length: C the sum of its fixed-length pieces (field length, literal length,
  // a function's fixed size, at most 255), D 8, L 1, N a lone field's width or decimals + 11.
  // A character value may be shorter at run time (TRIM, IIF, CDOW, ...): a key builder pads it
  // with blanks to this length.
  int ResultLength() const;
  // Decimals of a numeric result: a field's decimals, a literal's digits after the point,
  // the larger for + - MAX MIN, the sum for *, at least 2 for / ** ^ VAL, 0 for whole-number
  // functions.
  int Decimals() const;
  // The expression text as compiled (UTF-8).
  const std::string& Text() const;

  // Evaluates on table's current record.
  // REQUIRES: table has the field list the expression was compiled against (a field whose
  // type changed since reads as a blank value; nothing is read outside the record).
  // Division by zero (/ and MOD): RecordError(kExprEvalError, "Error during evaluation: Divide by
  // 0 [Evaluate/Engine]"), one Warn() of that text per call, and 0 as the quotient; the
  // evaluation goes on. Never throws for any record content.
  // Not reentrant (the value stack is reused between calls); the engine is single-threaded.
  Value Evaluate(const ExprTable& table) const;

  struct Program;  // tzparser_internal.h
  // Use Compile(); public only for make_unique.
  explicit CompiledExpr(std::unique_ptr<Program> program);

 private:
  std::unique_ptr<Program> prog_;
};

// A slot that may hold a compiled expression, as the table object keeps its filter or a tag
// keeps its key. Evaluating an empty slot throws
// EngineException(kExprEvalError, "Possibly AssignExpr has not been called [SEvaluate]").
class ExprHolder {
 public:
  // Compiles text into the slot (throws as CompiledExpr::Compile; the slot is then unchanged).
  void Assign(std::string_view text_utf8, const ExprTable& table);
  void Clear() { expr_.reset(); }
  bool IsAssigned() const { return expr_ != nullptr; }
  const CompiledExpr* Get() const { return expr_.get(); }
  Value Evaluate(const ExprTable& table) const;

 private:
  std::unique_ptr<CompiledExpr> expr_;
};

// The text form of a value (TTzDbf::Evaluate, the CLI): C as UTF-8 (trailing blanks kept), N as
// the shortest text that reads back the same number, D as YYYYMMDD or "" for the empty date,
// L as ".T." or ".F.", M as its raw bytes in UTF-8.
std::string ValueToText(const Value& v, CodePage cp);

// Compiles and evaluates in one call: the text form of the value on table's current record.
// Throws as Compile.
std::string EvaluateToText(std::string_view text_utf8, const ExprTable& table);

// v as decimal text with exactly `decimals` digits after a '.' (none and no point for 0),
// rounded half away from zero on its shortest decimal form, no exponent, "-" dropped when the
// text holds only zeros. Locale-independent. Infinite or NaN values give "".
// Used by STR and by numeric keys ("written as decimal text with the expression's decimals").
std::string NumberToFixed(double v, int decimals);

}  // namespace tz
