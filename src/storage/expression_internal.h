// The compiled form of an expression, shared by the compiler (TzParser.cpp) and the evaluator
// (tzparser_eval.cpp). Not part of the engine's interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/expression.h"

namespace tz::parser_internal {

enum class Op : uint8_t {
  kField,       // push field a of the table; b = value type compiled for it
  kAliasField,  // push field of alias slot a; b = value type
  kConst,       // push constant a
  kAddN,        // arithmetic on numbers and dates
  kSubN,
  kMulN,
  kDivN,
  kPowN,
  kNegN,
  kAddDN,
  kAddND,
  kSubDN,
  kCatPlus,   // C + C
  kCatMinus,  // C - C: left's trailing blanks moved to the end
  kCmpC,      // comparisons: a = Rel
  kCmpN,
  kCmpD,
  kCmpL,
  kContains,  // C $ C
  kAnd,
  kOr,
  kNot,
  kFunc,         // a = Fn, b = argument count
  kJumpIfFalse,  // pops a logical; jumps to step a when false
  kJump,         // jumps to step a
};

enum Rel : int { kEq, kExactEq, kNe, kLt, kGt, kLe, kGe };

enum class Fn : uint8_t {
  kAbs,
  kAsc,
  kAt,
  kCdow,
  kChr,
  kCmonth,
  kCtod,
  kDate,
  kDay,
  kDeleted,
  kDow,
  kDtoc,
  kDtos,
  kIif,
  kInt,
  kLeft,
  kLen,
  kLower,
  kLtrim,
  kMax,
  kMin,
  kMod,
  kMonth,
  kRecno,
  kReplicate,
  kRight,
  kRound,
  kRtrim,
  kSoundex,
  kSpace,
  kStr,
  kStuff,
  kSubstr,
  kTrim,
  kUpper,
  kVal,
  kYear,
};

struct Step {
  Op op;
  int a = 0;
  int b = 0;
};

// alias->field, looked up again at every evaluation (the other table may have moved or closed).
struct AliasRef {
  std::string alias;  // first 10 characters, upper case
  std::string field;  // upper case
  int index = 0;      // the field's position when compiled (tried first)
};

// The value type an expression sees for a stored field type.
inline char ValueTypeOfField(char field_type) {
  switch (field_type) {
    case 'N':
    case 'F':
      return 'N';
    case 'D':
      return 'D';
    case 'L':
      return 'L';
    case 'M':
    case 'B':
    case 'G':
    case 'P':
      return 'M';
    default:
      return 'C';
  }
}

}  // namespace tz::parser_internal

namespace tz {

struct CompiledExpr::Program {
  std::string text;
  std::vector<parser_internal::Step> steps;
  std::vector<Value> consts;
  std::vector<parser_internal::AliasRef> aliases;
  char type = 'C';
  int length = 0;
  int decimals = 0;
  int max_stack = 0;
  // Evaluation scratch, reused so that a steady walk over records does not allocate.
  mutable std::vector<Value> stack;
};

}  // namespace tz
