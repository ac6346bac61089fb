// The expression language: every operator and function on typical and edge values,
// keyword abbreviations, result types and lengths, and the exact error texts.
#include "storage/expression.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_table.h"
#include "storage/dates.h"
#include "storage/engine_error.h"

namespace tz {
namespace {

using testing::FakeTable;

// Field list every parser test compiles against; year and left are also function names, and
// empty_d stays blank in the record.
std::vector<std::string> TestFields() {
  return {"last, C, 20, 0",    "first, C, 25, 0", "section, C, 15, 0",  "arm, C, 5, 0",
          "reg, C, 12, 0",     "note, C, 80, 0",  "judge_num, N, 5, 0", "amount, N, 6, 2",
          "teamcode, N, 1, 0", "ratio, F, 8, 3",  "bdate, D, 8, 0",     "empty_d, D, 8, 0",
          "printit, L, 1, 0",  "day1, L, 1, 0",   "memo, M, 10, 0",     "year, N, 4, 0",
          "left, C, 10, 0"};
}

// The record every value case runs on.
void FillRecord(FakeTable& t) {
  t.Clear();
  // Set returns the table, so calls chain; arm is set empty.
  t.Set("last", "Smith").Set("first", "Bob").Set("section", "Breed").Set("arm", "");
  t.Set("reg", "AB123456").Set("note", "Hello World");
  t.Set("judge_num", "42").Set("amount", "12.50").Set("teamcode", "0").Set("ratio", "3.141");
  t.Set("bdate", "20020510").Set("empty_d", "").Set("printit", "T").Set("day1", "F");
  // memo is set raw so its ten bytes are kept exactly as given.
  t.SetRaw("memo", "         1").Set("year", "1999").Set("left", "leftfield");
  // The record number recno() returns in these tests.
  t.SetRecNo(1);
}

std::string Blanks(size_t n) {
  // Padding helper for expected texts of fixed-width fields.
  return std::string(n, ' ');
}

// Collects warnings instead of printing them.
class ParserTest : public ::testing::Test {
 protected:
  // FillRecord runs before every test, so each starts from the same record.
  void SetUp() override {
    FillRecord(table_);
    SetWarningHandler([this](const std::string& text) { warnings_.push_back(text); });
    // Tests read GetLastError, so an error left by an earlier test must not be seen.
    ClearLastError();
  }
  void TearDown() override {
    SetWarningHandler(nullptr);
    // Restores the default date format in case a test changed it.
    SetDateFormat(DateFormat::American);
  }

  // Evaluates text against the test record and returns the text form of the value.
  std::string Eval(std::string_view text) { return EvaluateToText(text, table_); }

  // The detail of the compile error of text ("" when it compiles).
  std::string CompileError(std::string_view text) {
    try {
      CompiledExpr::Compile(text, table_);
    } catch (const EngineException& e) {
      // Every compile failure, type mismatches and overflows included, must carry
      // kExprSyntaxError; they differ only in the detail text.
      EXPECT_EQ(e.code(), kExprSyntaxError) << text;
      return e.detail();
    }
    return "";
  }

  FakeTable table_{TestFields()};
  std::vector<std::string> warnings_;
};

// ---------------------------------------------------------------------------------------------
// Table-driven values: expression, text form of the value, type, and (when >= 0) fixed length
// and decimals.

struct Case {
  const char* expr;
  std::string text;
  char type;
  // -1 means the case does not check the compiled length.
  int length = -1;
  // -1 means the case does not check the decimals.
  int decimals = -1;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  // Names parameter values by their expression in test output.
  return os << c.expr;
}

// Joins the fixture's record and warning capture with the value parameter.
class ParserValueTest : public ParserTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ParserValueTest, Evaluates) {
  const Case& c = GetParam();
  // Each case is compiled once and checked for the value's text, its runtime type, the compiled
  // type, optional length and decimals, that Text gives back the source, and that no warning was
  // raised.
  auto expr = CompiledExpr::Compile(c.expr, table_);
  Value v = expr->Evaluate(table_);
  EXPECT_EQ(ValueToText(v, table_.ExprCodePage()), c.text);
  EXPECT_EQ(v.type, c.type);
  EXPECT_EQ(expr->ResultType(), c.type);
  if (c.length >= 0) {
    EXPECT_EQ(expr->ResultLength(), c.length);
  }
  if (c.decimals >= 0) {
    EXPECT_EQ(expr->Decimals(), c.decimals);
  }
  EXPECT_EQ(expr->Text(), c.expr);
  EXPECT_TRUE(warnings_.empty());
}

// Fields keep their full width; amount shows "12.5" though it holds 12.50, since the text form
// drops trailing zeros, while its decimals stay 2.
const Case kFieldCases[] = {
    {"last", "Smith" + Blanks(15), 'C', 20},
    {"LAST", "Smith" + Blanks(15), 'C', 20},
    {"judge_num", "42", 'N', 5, 0},
    {"amount", "12.5", 'N', 6, 2},
    {"ratio", "3.141", 'N', 8, 3},
    {"teamcode", "0", 'N', 1, 0},
    {"bdate", "20020510", 'D', 8},
    {"empty_d", "", 'D', 8},
    {"printit", ".T.", 'L', 1},
    {"day1", ".F.", 'L', 1},
    {"memo", "         1", 'M', 10},
    {"arm", Blanks(5), 'C', 5},
    // A name that is a field and a function: the field without "(", the function with it.
    {"year", "1999", 'N', 4},
    {"year(bdate)", "2002", 'N'},
    {"left", "leftfield ", 'C', 10},
    {"left(left,4)", "left", 'C', 4},
};
INSTANTIATE_TEST_SUITE_P(Fields, ParserValueTest, ::testing::ValuesIn(kFieldCases));

const Case kLiteralCases[] = {
    {"'abc'", "abc", 'C', 3},
    {"\"it's\"", "it's", 'C', 4},
    {"'say \"hi\"'", "say \"hi\"", 'C', 8},
    {"''", "", 'C', 0},
    {"123", "123", 'N', 11, 0},
    {"1.50", "1.5", 'N', 13, 2},
    {".5", "0.5", 'N'},
    {"1.", "1", 'N'},
    {"1E3", "1000", 'N'},
    {"2.5e-1", "0.25", 'N'},
    {".T.", ".T.", 'L', 1},
    {".f.", ".F.", 'L', 1},
    {"  \t1\t+\t2  ", "3", 'N'},
};
INSTANTIATE_TEST_SUITE_P(Literals, ParserValueTest, ::testing::ValuesIn(kLiteralCases));

// Results keep the 11-plus-decimals length: judge_num+amount takes the larger decimals (2, length
// 13) and amount*amount adds them (4, length 15); division gives 2 decimals. Dates move by whole
// days, so 1.9 counts as 1; an empty date stays empty, and a result outside the date range is
// empty.
const Case kArithmeticCases[] = {
    {"1+2", "3", 'N'},
    {"7-10", "-3", 'N'},
    {"6*7", "42", 'N'},
    {"7/2", "3.5", 'N', -1, 2},
    {"2**10", "1024", 'N'},
    {"2^3", "8", 'N'},
    {"2+3*4", "14", 'N'},
    {"(2+3)*4", "20", 'N'},
    {"10-4-3", "3", 'N'},
    {"100/8/5", "2.5", 'N'},
    {"2*3^2", "18", 'N'},
    {"2^3^2", "64", 'N'},  // left to right
    {"-2^2", "4", 'N'},    // unary minus binds tightest
    {"2^-1", "0.5", 'N'},
    {"2*-3", "-6", 'N'},
    {"-judge_num", "-42", 'N'},
    {"+5", "5", 'N'},
    {"- -5", "5", 'N'},
    {"judge_num+amount", "54.5", 'N', 13, 2},
    {"amount*amount", "156.25", 'N', 15, 4},
    {"amount*2", "25", 'N', 13, 2},
    {"judge_num/5", "8.4", 'N', 13, 2},
    {"ratio*1000", "3141", 'N'},
    {"0.1+0.2", "0.30000000000000004", 'N'},
    {"1e200*1e200", "inf", 'N'},
    // Dates move by whole days.
    {"bdate+1", "20020511", 'D', 8},
    {"1+bdate", "20020511", 'D', 8},
    {"bdate-10", "20020430", 'D', 8},
    {"bdate+365", "20030510", 'D', 8},
    {"bdate+1.9", "20020511", 'D'},
    {"empty_d+5", "", 'D'},
    {"bdate+1e300", "", 'D'},
    {"bdate-800000", "", 'D'},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, ParserValueTest, ::testing::ValuesIn(kArithmeticCases));

// + joins strings as they are; - moves the left operand's trailing blanks to the end. The compiled
// length is the sum of the operands, capped at 255: four 80-character notes would make 320, so the
// fourth is cut after 15 characters. trim keeps its argument's length, giving 20 + 2 + 25 = 47.
const Case kConcatCases[] = {
    {"'ab'+'cd'", "abcd", 'C', 4},
    {"'ab  '-'cd'", "abcd  ", 'C', 6},
    {"'ab  '-'cd  '", "abcd    ", 'C', 8},
    {"'  '-'x'", "x  ", 'C', 3},
    {"last+first", "Smith" + Blanks(15) + "Bob" + Blanks(22), 'C', 45},
    // five letters in 20 and three in 25 give eight letters and 37 blanks.
    {"upper(last - first)", "SMITHBOB" + Blanks(37), 'C', 45},
    {"upper(last + first)", "SMITH" + Blanks(15) + "BOB" + Blanks(22), 'C', 45},
    {"trim(last)+', '+trim(first)", "Smith, Bob", 'C', 47},
    {"note+note+note+note",
     "Hello World" + Blanks(69) + "Hello World" + Blanks(69) + "Hello World" + Blanks(69) +
         "Hello World" + Blanks(4),
     'C', 255},
};
INSTANTIATE_TEST_SUITE_P(Concatenation, ParserValueTest, ::testing::ValuesIn(kConcatCases));

// = is true when the right string is a prefix of the left, so 'abc'='' holds and 'ab'='abc' does
// not; == needs equal strings, trailing blanks included. Strings compare by unsigned byte, so 'B'
// (66) sorts below 'a' (97). $ tests for a substring and never finds the empty string. An empty
// date sorts below any date.
const Case kCompareCases[] = {
    {"'abc'='ab'", ".T.", 'L', 1},
    {"'ab'='abc'", ".F.", 'L'},
    {"'abc'=''", ".T.", 'L'},
    {"''=''", ".T.", 'L'},
    {"'abc'=='abc'", ".T.", 'L'},
    {"'abc'=='ab'", ".F.", 'L'},
    {"'abc '=='abc'", ".F.", 'L'},
    {"'abc'<>'ab'", ".T.", 'L'},
    {"'abc'<>'abc'", ".F.", 'L'},
    {"'abc'#'abc'", ".F.", 'L'},
    {"'abc'#'abd'", ".T.", 'L'},
    {"'abc'<'abd'", ".T.", 'L'},
    {"'ab'<'abc'", ".T.", 'L'},
    {"'abc'<'ab'", ".F.", 'L'},
    {"'abc'>'ab'", ".T.", 'L'},
    {"'B'>'a'", ".F.", 'L'},
    {"'abc'<='abc'", ".T.", 'L'},
    {"'b'>='abc'", ".T.", 'L'},
    {"chr(200)>'z'", ".T.", 'L'},  // character codes unsigned
    {"'ab'$'xaby'", ".T.", 'L'},
    {"'ba'$'xaby'", ".F.", 'L'},
    {"''$'abc'", ".F.", 'L'},
    {"'World'$note", ".T.", 'L'},
    {"1<2", ".T.", 'L'},
    {"2<=2", ".T.", 'L'},
    {"3>2", ".T.", 'L'},
    {"2>=3", ".F.", 'L'},
    {"1=1", ".T.", 'L'},
    {"1<>1", ".F.", 'L'},
    {"1#2", ".T.", 'L'},
    {"judge_num=42", ".T.", 'L'},
    {"amount>12.49", ".T.", 'L'},
    {"bdate>ctod('01/01/2000')", ".T.", 'L'},
    {"bdate=bdate", ".T.", 'L'},
    {"bdate<>bdate+1", ".T.", 'L'},
    {"empty_d<bdate", ".T.", 'L'},
    {".t.=.t.", ".T.", 'L'},
    {".t.#.f.", ".T.", 'L'},
    {".t.<>.t.", ".F.", 'L'},
    {"printit=.t.", ".T.", 'L'},
    // Arithmetic and concatenation bind tighter than comparisons.
    {"1+1=2", ".T.", 'L'},
    {"'a'+'b'=='ab'", ".T.", 'L'},
    {"upper(reg)+str(judge_num,5)=='AB123456'+space(4)+'   42'", ".T.", 'L'},
    // == is exact, = is a prefix test.
    {"trim(section)==\"Breed\"", ".T.", 'L'},
    {"trim(section)==\"Bree\"", ".F.", 'L'},
    {"trim(section)=\"Bree\"", ".T.", 'L'},
};
INSTANTIATE_TEST_SUITE_P(Comparisons, ParserValueTest, ::testing::ValuesIn(kCompareCases));

// .NOT. binds tighter than .AND., which binds tighter than .OR.; the dots of neighbouring
// operators may touch, as in .t..and..f. and printit.and.day1.
const Case kLogicalCases[] = {
    {".t..and..f.", ".F.", 'L'},
    {".t. .and. .t.", ".T.", 'L'},
    {".t. .or. .f.", ".T.", 'L'},
    {".f. .or. .f.", ".F.", 'L'},
    {".not. .t.", ".F.", 'L'},
    {".NOT..F.", ".T.", 'L'},
    {".not. .not. .t.", ".T.", 'L'},
    {".not. 1=2", ".T.", 'L'},
    {".t. .or. .t. .and. .f.", ".T.", 'L'},  // .AND. before .OR.
    {".not. .t. .or. .t.", ".T.", 'L'},      // .NOT. before .OR.
    {".not. .t. .and. .f.", ".F.", 'L'},
    {"1<2 .and. 'a'='a'", ".T.", 'L'},
    {"printit.and.day1", ".F.", 'L'},
    {"printit.or.day1", ".T.", 'L'},
    {"judge_num=42.and.amount=12.5", ".T.", 'L'},
};
INSTANTIATE_TEST_SUITE_P(Logical, ParserValueTest, ::testing::ValuesIn(kLogicalCases));

// Positions count from 1 and 0 means not found, also for an empty search text. chr takes its
// argument modulo 256 (321 gives 65, "A"). cdow and cmonth compile to length 9, the longest name.
// iif compiles to its longer branch. Results are cut to 255 characters and negative counts give
// empty text. round drops digits toward zero (3.789 to 3.78, 2.5 to 2); mod uses whole parts and
// the dividend's sign, so mod(7.9,3.9) is mod(7,3), 1.
const Case kFunctionCases[] = {
    {"abs(-3.5)", "3.5", 'N', -1, 1},
    {"abs(2)", "2", 'N'},
    {"asc('A')", "65", 'N'},
    {"asc('')", "0", 'N'},
    {"asc(chr(233))", "233", 'N'},
    {"at('lo','hello')", "4", 'N'},
    {"at('x','hello')", "0", 'N'},
    {"at('','hello')", "0", 'N'},
    {"cdow(bdate)", "Friday", 'C', 9},
    {"cdow(bdate+2)", "Sunday", 'C'},
    {"cdow(empty_d)", "", 'C'},
    {"chr(65)", "A", 'C', 1},
    {"chr(321)", "A", 'C'},
    {"cmonth(bdate)", "May", 'C', 9},
    {"cmonth(bdate+130)", "September", 'C'},
    {"cmonth(empty_d)", "", 'C'},
    {"ctod('05/10/2002')", "20020510", 'D', 8},
    {"ctod('5/10/02')", "20020510", 'D'},
    {"ctod('05/10/2002 and more')", "20020510", 'D'},
    {"ctod('')", "", 'D'},
    {"ctod('02/30/2002')", "", 'D'},
    {"ctod('hello')", "", 'D'},
    {"day(bdate)", "10", 'N', 11, 0},
    {"day(empty_d)", "0", 'N'},
    {"deleted()", ".F.", 'L', 1},
    {"dow(bdate)", "6", 'N'},
    {"dow(bdate+2)", "1", 'N'},
    {"dow(empty_d)", "0", 'N'},
    {"dtoc(bdate)", "05/10/2002", 'C', 10},
    {"dtoc(empty_d)", "  /  /    ", 'C'},
    {"dtos(bdate)", "20020510", 'C', 8},
    {"dtos(empty_d)", Blanks(8), 'C', 8},
    {"iif(1<2,'yes','no')", "yes", 'C', 3},
    {"iif(1>2,'yes','no')", "no", 'C', 3},
    {"iif(printit,last,first)", "Smith" + Blanks(15), 'C', 25},
    {"iif(.f.,'a',iif(.t.,'b','c'))+'d'", "bd", 'C', 2},
    {"int(3.7)", "3", 'N', -1, 0},
    {"int(-3.7)", "-3", 'N'},
    {"left('hello',2)", "he", 'C', 2},
    {"left('hi',5)", "hi", 'C', 2},
    {"left('hi',0)", "", 'C', 0},
    {"left('hi',-1)", "", 'C', 0},
    {"left(last,judge_num)", "Smith" + Blanks(15), 'C', 20},
    {"len(last)", "20", 'N'},
    {"len(trim(last))", "5", 'N'},
    {"len('')", "0", 'N'},
    {"lower('AbC')", "abc", 'C', 3},
    {"ltrim('  ab ')", "ab ", 'C', 5},
    {"ltrim('   ')", "", 'C'},
    {"max(1,2)", "2", 'N'},
    {"max(amount,3)", "12.5", 'N', -1, 2},
    {"min(1,2)", "1", 'N'},
    {"min(-1.5,2)", "-1.5", 'N'},
    {"mod(7,3)", "1", 'N', -1, 0},
    {"mod(-7,3)", "-1", 'N'},
    {"mod(7,-3)", "1", 'N'},
    {"mod(7.9,3.9)", "1", 'N'},
    {"mod(6,3)", "0", 'N'},
    {"month(bdate)", "5", 'N'},
    {"recno()", "1", 'N'},
    {"replicate('ab',3)", "ababab", 'C', 6},
    {"replicate('ab',0)", "", 'C', 0},
    {"replicate('ab',-2)", "", 'C'},
    {"replicate('',5)", "", 'C', 0},
    {"replicate('x',1000)", std::string(255, 'x'), 'C', 255},
    {"replicate('xy',1e300)",
     [] {
       // Builds "xy" repeated and cut to 255 characters, the cap replicate reaches with a huge
       // count.
       std::string s;
       while (s.size() < 255) s += "xy";
       return s.substr(0, 255);
     }(),
     'C', 255},
    {"right('hello',3)", "llo", 'C', 3},
    {"right('hi',5)", "hi", 'C', 2},
    {"right('hi',0)", "", 'C'},
    {"round(3.789,2)", "3.78", 'N'},
    {"round(2.5,0)", "2", 'N'},
    {"round(-3.789,1)", "-3.7", 'N'},
    {"round(2.3,1)", "2.3", 'N'},
    {"round(1234.5,-2)", "1200", 'N'},
    {"round(12,-5)", "0", 'N'},
    {"round(1.5,40)", "1.5", 'N'},
    {"rtrim('ab  ')", "ab", 'C', 4},
    {"trim('  ab  ')", "  ab", 'C', 6},
    {"trim('   ')", "", 'C'},
    {"soundex('Robert')", "R163", 'C', 4},
    {"soundex('Rupert')", "R163", 'C'},
    {"soundex('Tymczak')", "T522", 'C'},
    {"soundex('Ashcraft')", "A261", 'C'},
    {"soundex('Pfister')", "P236", 'C'},
    {"soundex('  lee')", "L000", 'C'},
    {"soundex('')", "0000", 'C'},
    {"soundex('1abc')", "0000", 'C'},
    {"soundex(last)", "S530", 'C'},
    {"space(3)", "   ", 'C', 3},
    {"space(0)", "", 'C', 0},
    {"space(-1)", "", 'C', 0},
    {"space(1000)", Blanks(255), 'C', 255},
    {"len(space(1e300))", "255", 'N'},
    {"str(42)", Blanks(8) + "42", 'C', 10},
    {"str(judge_num,5)", "   42", 'C', 5},
    {"str(123456,5)", "*****", 'C', 5},
    {"str(12345,5)", "12345", 'C', 5},
    {"str(3.14159,6,2)", "  3.14", 'C', 6},
    {"str(2.5)", Blanks(9) + "3", 'C'},
    {"str(-1.5,5,1)", " -1.5", 'C'},
    {"str(-0.4,3)", "  0", 'C'},
    {"str(1.005,5,2)", " 1.01", 'C'},
    {"str(99.99,4,1)", "****", 'C'},
    {"str(1,0)", "", 'C', 0},
    {"str(1e300*1e300,4)", "****", 'C'},
    {"str(amount,8,2)", "   12.50", 'C', 8},
    {"str(teamcode,1)", "0", 'C', 1},
    // a blank armband field gives four blanks and "0".
    {"str(val(arm),5,0)", "    0", 'C', 5},
    {"stuff('abcdef',2,3,'XY')", "aXYef", 'C', 5},
    {"stuff('abc',10,0,'Z')", "abcZ", 'C', 4},
    {"stuff('abc',1,5,'')", "", 'C', 0},
    {"stuff('abc',0,1,'Z')", "Zbc", 'C', 3},
    {"substr('hello',2,3)", "ell", 'C', 3},
    {"substr('hello',4)", "lo", 'C', 2},
    {"substr('hello',9,2)", "", 'C', 0},
    {"substr('hello',0,2)", "he", 'C', 2},
    {"substr('hello',2,-1)", "", 'C', 0},
    {"substr(last,19,5)", "  ", 'C', 2},
    {"upper('abc')", "ABC", 'C', 3},
    {"upper(note)", "HELLO WORLD" + Blanks(69), 'C', 80},
    {"val('12.5')", "12.5", 'N', -1, 2},
    {"val('  7  ')", "7", 'N'},
    {"val('')", "0", 'N'},
    {"val('abc')", "0", 'N'},
    {"val('-3')", "-3", 'N'},
    {"val('+3')", "3", 'N'},
    {"val('12abc')", "12", 'N'},
    {"val('1e3')", "1000", 'N'},
    {"val('1e999')", "0", 'N'},
    {"val('inf')", "0", 'N'},
    {"val('0x10')", "0", 'N'},
    {"val(arm)", "0", 'N'},
    {"year(bdate)", "2002", 'N'},
    {"year(empty_d)", "0", 'N'},
};
// stuff and substr take start 0 as 1, and a start past the end appends or gives empty text. str
// rounds half away from zero, prints no minus sign on a value that rounds to 0, and fills the
// width with asterisks when the digits do not fit, as 100.0 in four. soundex keeps the usual
// rules: letters coded alike on each side of H or W count once (Ashcraft A261); leading blanks are
// skipped and text not starting with a letter gives 0000.
INSTANTIATE_TEST_SUITE_P(Functions, ParserValueTest, ::testing::ValuesIn(kFunctionCases));

// Function names: any case; abbreviations exactly as the keyword table allows.
const Case kAbbreviationCases[] = {
    {"UPPER('a')", "A", 'C'},          {"UpPeR('a')", "A", 'C'},
    {"uppe('a')", "A", 'C'},           {"cmon(bdate)", "May", 'C'},
    {"cmont(bdate)", "May", 'C'},      {"dele()", ".F.", 'L'},
    {"delet()", ".F.", 'L'},           {"delete()", ".F.", 'L'},
    {"lowe('A')", "a", 'C'},           {"ltri(' a')", "a", 'C'},
    {"mont(bdate)", "5", 'N'},         {"recn()", "1", 'N'},
    {"repl('a',2)", "aa", 'C'},        {"repli('a',2)", "aa", 'C'},
    {"replic('a',2)", "aa", 'C'},      {"replica('a',2)", "aa", 'C'},
    {"replicat('a',2)", "aa", 'C'},    {"righ('ab',1)", "b", 'C'},
    {"roun(1.25,1)", "1.2", 'N'},      {"rtri('a ')", "a", 'C'},
    {"soun('Lee')", "L000", 'C'},      {"sound('Lee')", "L000", 'C'},
    {"sounde('Lee')", "L000", 'C'},    {"spac(2)", "  ", 'C'},
    {"stuf('ab',1,1,'x')", "xb", 'C'}, {"subs('abc',2,1)", "b", 'C'},
    {"subst('abc',2,1)", "b", 'C'},    {"SUBS('abc',2,1)", "b", 'C'},
};
// Every abbreviation accepted here is a prefix of its keyword at least four letters long, in any
// case.
INSTANTIATE_TEST_SUITE_P(Abbreviations, ParserValueTest, ::testing::ValuesIn(kAbbreviationCases));

// The same rule from the other side: three-letter prefixes (sub, cmo, del), texts longer than the
// keyword (substrx, uppers, abso), function names without parentheses, which are looked up as
// fields, and unknown names all fail to compile.
TEST_F(ParserTest, RejectsAbbreviationsTheTableDoesNotAllow) {
  for (const char* text : {"sub('abc',1,1)", "substrx('abc',1,1)",
                           "cmo(bdate)",     "del()",
                           "low('a')",       "rep('a',2)",
                           "mon(bdate)",     "tri('a')",
                           "uppers('a')",    "dat()",
                           "cdo(bdate)",     "abso(1)",
                           "strs(1)",        "lef('a',1)",
                           "rtrims('a')",    "vals('1')",
                           "dtoss(bdate)",   "ye(bdate)",
                           "recno",          "upper",
                           "foo(1)"}) {
    EXPECT_EQ(CompileError(text), "Error in expression : " + std::string(text) + " [AssignExpr]")
        << text;
  }
}

// ---------------------------------------------------------------------------------------------
// The 15 key expressions of the show table: key lengths and a value each.

TEST(ParserShowKeys, KeyLengthsAndValues) {
  // Field list and tag expressions come from fake_table; the record set below is what every key is
  // built from.
  FakeTable show(testing::ShowTableFields());
  show.Set("last", "Smith").Set("first", "Bob").Set("reg", "ab123").Set("owner2", "Jones & Co");
  show.Set("arm", "  17").Set("srtkey", "012").Set("teamcode", "2").Set("sex", "Male");
  show.Set("varkey", "3").Set("cat_group", "A1").Set("breed", "Collie");
  show.Set("address", "1 Elm St").Set("class", "Open").Set("div", "Blue").Set("agent", "Ann");
  // The record number matches the "   42" that ends the expected REGNUM and AGENTREG keys.
  show.SetRecNo(42);
  const std::map<std::string, std::pair<int, std::string>> expected = {
      {"NAME", {45, "SMITH" + Blanks(15) + "BOB" + Blanks(22)}},
      {"REGNUM", {17, "AB123" + Blanks(7) + "   42"}},
      {"NAMREG",
       {67, "SMITH" + Blanks(15) + "BOB" + Blanks(22) + "JONES & CO" + "AB123" + Blanks(7)}},
      {"ARMBAND", {5, "   17"}},
      {"SRTKEY", {4, "0122"}},
      {"SRTKEYSEX", {10, "0122Male  "}},
      {"VARSRTSEX", {11, "30122Male  "}},
      {"SRTKEYNAM", {48, "012SMITHBOB" + Blanks(37)}},
      {"SRTKEYARM", {8, "012  17 "}},
      {"GROUPKEY", {3, "A1 "}},
      {"VARSRTKEY", {9, "3012  17 "}},
      {"BREEDNAME", {33, "Collie" + Blanks(26) + "3"}},
      {"NAMADDR", {75, "Smith" + Blanks(15) + "Bob" + Blanks(22) + "1 Elm St" + Blanks(22)}},
      {"CLASSNAM", {50, "OPEN" + Blanks(21) + "BLUE" + Blanks(21)}},
      {"AGENTREG", {67, "ANN" + Blanks(47) + "AB123" + Blanks(7) + "   42"}},
  };
  for (const auto& [tag, text] : testing::ShowTableTags()) {
    SCOPED_TRACE(tag);
    auto expr = CompiledExpr::Compile(text, show);
    // Every show key must be a character value that fills its compiled length exactly.
    EXPECT_EQ(expr->ResultType(), 'C');
    EXPECT_EQ(expr->ResultLength(), expected.at(tag).first);
    Value v = expr->Evaluate(show);
    EXPECT_EQ(v.str, expected.at(tag).second);
    EXPECT_EQ(static_cast<int>(v.str.size()), expr->ResultLength());
  }
}

// ---------------------------------------------------------------------------------------------
// Records, code pages, aliases, the date format

TEST_F(ParserTest, DeletedAndRecno) {
  table_.SetDeleted(true);
  // deleted() and recno() read the table's flag and number at evaluation time.
  table_.SetRecNo(17);
  EXPECT_EQ(Eval("deleted()"), ".T.");
  EXPECT_EQ(Eval("recno()"), "17");
  EXPECT_EQ(Eval("str(recno(),5)"), "   17");
}

TEST_F(ParserTest, BlankAndBrokenFieldContents) {
  // After Clear every field is blank: numbers read 0, dates empty and logicals false.
  table_.Clear();
  EXPECT_EQ(Eval("judge_num"), "0");
  EXPECT_EQ(Eval("amount"), "0");
  EXPECT_EQ(Eval("bdate"), "");
  EXPECT_EQ(Eval("printit"), ".F.");
  EXPECT_EQ(Eval("str(val(arm),5,0)"), "    0");
  table_.SetRaw("judge_num", "*****");  // an overflowed number
  EXPECT_EQ(Eval("judge_num"), "0");
  // Blanks around a number are ignored.
  table_.SetRaw("judge_num", "  -7 ");
  EXPECT_EQ(Eval("judge_num"), "-7");
  // Digits that are not a date, and a day the month lacks, both read as an empty date.
  table_.SetRaw("bdate", "2002AB10");
  EXPECT_EQ(Eval("bdate"), "");
  table_.SetRaw("bdate", "20020230");
  EXPECT_EQ(Eval("dtos(bdate)"), Blanks(8));
  // T, t, Y and y read as true; any other byte reads as false.
  for (const char* yes : {"T", "t", "Y", "y"}) {
    table_.SetRaw("printit", yes);
    EXPECT_EQ(Eval("printit"), ".T.") << yes;
  }
  for (const char* no : {"F", "N", "?", " "}) {
    table_.SetRaw("printit", no);
    EXPECT_EQ(Eval("printit"), ".F.") << no;
  }
}

TEST_F(ParserTest, StringsAreCodePageBytes) {
  // Code page 437: é is one byte (0x82), É is 0x90.
  EXPECT_EQ(Eval("len('é')"), "1");
  EXPECT_EQ(Eval("upper('éa')"), "ÉA");
  EXPECT_EQ(Eval("lower('ÉA')"), "éa");
  EXPECT_EQ(Eval("asc('é')"), "130");
  EXPECT_EQ(Eval("'€'"), "?");  // code page 437 has no euro sign
  // Ü also becomes one byte, so trim leaves six characters.
  table_.Set("last", "Müller");
  EXPECT_EQ(Eval("upper(last)"), "MÜLLER" + Blanks(14));
  EXPECT_EQ(Eval("len(trim(last))"), "6");
  auto expr = CompiledExpr::Compile("upper(last)", table_);
  EXPECT_EQ(expr->Evaluate(table_).str, "M\x9aLLER" + Blanks(14));  // Ü in code page 437

  // The same kind of text against a table in code page 1252 keeps the euro sign, which is byte 128
  // there.
  FakeTable ansi(TestFields(), CodePage::Cp1252);
  EXPECT_EQ(EvaluateToText("'€'+upper('é')", ansi), "€É");
  EXPECT_EQ(EvaluateToText("asc('€')", ansi), "128");
}

TEST_F(ParserTest, AliasFields) {
  FakeTable judges({"name, C, 10, 0", "judge_num, N, 5, 0"});
  judges.Set("name", "Jones").Set("judge_num", "7");
  table_.AddAlias("JUDGES", &judges);
  table_.AddAlias("LONGALIASNAME", &judges);  // kept under its first 10 characters
  EXPECT_EQ(Eval("judges->name"), "Jones     ");
  // Alias and field names ignore case, and blanks may surround ->.
  EXPECT_EQ(Eval("JUDGES->NAME + last"), "Jones     Smith" + Blanks(15));
  // 7 from the alias plus the record's 42 gives 49.
  EXPECT_EQ(Eval("judges -> judge_num + judge_num"), "49");
  // Only the first 10 characters of the alias name are compared, so the trailing XYZ is ignored.
  EXPECT_EQ(Eval("longaliasnameXYZ->name"), "Jones     ");
  auto expr = CompiledExpr::Compile("trim(judges->name)", table_);
  // trim keeps the field's compiled length of 10.
  EXPECT_EQ(expr->ResultLength(), 10);
  judges.Set("name", "Brown");  // read again at every evaluation
  EXPECT_EQ(ValueToText(expr->Evaluate(table_), CodePage::Cp437), "Brown");
  table_.AddAlias("JUDGES", nullptr);  // closed since: a blank value
  EXPECT_EQ(ValueToText(expr->Evaluate(table_), CodePage::Cp437), "");

  // An unknown alias, an unknown field of a known alias and a missing field name each fail to
  // compile.
  EXPECT_EQ(CompileError("nosuch->name"), "Error in expression : nosuch->name [AssignExpr]");
  EXPECT_EQ(CompileError("longaliasname->nosuch"),
            "Error in expression : longaliasname->nosuch [AssignExpr]");
  EXPECT_EQ(CompileError("judges->"), "Error in expression : judges-> [AssignExpr]");
}

TEST_F(ParserTest, DateFormatFollowsTheSetting) {
  // British reads and writes day before month, so 05/13/2002 would need a 13th month and gives an
  // empty date.
  SetDateFormat(DateFormat::British);
  EXPECT_EQ(Eval("dtoc(bdate)"), "10/05/2002");
  EXPECT_EQ(Eval("ctod('10/05/2002')"), "20020510");
  EXPECT_EQ(Eval("ctod('05/13/2002')"), "");
  SetDateFormat(DateFormat::American);
  EXPECT_EQ(Eval("dtoc(bdate)"), "05/10/2002");
  // dtoc and ctod read each other back under one setting.
  EXPECT_EQ(Eval("ctod(dtoc(bdate))=bdate"), ".T.");
}

TEST_F(ParserTest, DateIsToday) {
  // date() gives today in its dtos form.
  EXPECT_EQ(Eval("date()"), FormatDtos(Today()));
  EXPECT_EQ(Eval("date()-1<date()"), ".T.");
}

TEST_F(ParserTest, EvaluatesAgainstAnotherTableSafely) {
  // Compiled against one field list, evaluated against a table whose fields differ: fields that
  // no longer match read as blanks of their compiled type; nothing outside the record is read.
  auto expr = CompiledExpr::Compile("left + str(year) + dtos(bdate)", table_);
  // small has none of left, year or bdate; the expected 18 characters are str of a blank number,
  // nine blanks and "0" in str's default width of 10, and the eight blanks dtos gives for an empty
  // date, with nothing from left.
  FakeTable small({"last, C, 3, 0"});
  small.Set("last", "abc");
  Value v = expr->Evaluate(small);
  EXPECT_EQ(v.type, 'C');
  EXPECT_EQ(v.str, Blanks(9) + "0" + Blanks(8));
}

// ---------------------------------------------------------------------------------------------
// Errors

TEST_F(ParserTest, SyntaxErrorsShowTheWholeShortText) {
  // Short texts appear whole in the message, between "Error in expression : " and " [AssignExpr]".
  for (const char* text : {"last +",
                           "nosuchfield",
                           "'abc",
                           "\"abc'",
                           "1 2",
                           "last first",
                           "(1+2",
                           "1+2)",
                           "upper(",
                           "upper(last",
                           "upper last)",
                           "1..2",
                           "1.2.3",
                           ",",
                           "last,first",
                           "+",
                           "*2",
                           "a$",
                           "3e",
                           ".x.",
                           "last->",
                           "!last",
                           "last != first",
                           "1 =< 2",
                           "upper(last,)",
                           "substr('abc')",
                           "left('abc',1,2)",
                           "date(1)",
                           "str()",
                           "iif(.t.,'a')",
                           "iif(.t.,'a','b','c')",
                           "stuff('a',1,1)",
                           "1e999",
                           "`",
                           "lastÜ",
                           "@"}) {
    EXPECT_EQ(CompileError(text), "Error in expression : " + std::string(text) + " [AssignExpr]")
        << text;
  }
  // An empty or blank text fails too and is shown as given.
  EXPECT_EQ(CompileError(""), "Error in expression :  [AssignExpr]");
  EXPECT_EQ(CompileError("   "), "Error in expression :     [AssignExpr]");
  // A name of more than 80 characters.
  EXPECT_EQ(CompileError(std::string(81, 'a')),
            "Error in expression : [..." + std::string(50, 'a') + " [AssignExpr]");
}

TEST_F(ParserTest, SyntaxErrorsInLongTextsShowFiftyCharactersBeforeTheErrorPoint) {
  // Error point within the first 50 characters: nothing cut before, the rest marked.
  EXPECT_EQ(CompileError("last+first+last+first+last+first+last+first+xyzzy+last"),
            "Error in expression : last+first+last+first+last+first+last+first+xyzzy...] "
            "[AssignExpr]");
  // Error at the end: cut before, nothing after.
  EXPECT_EQ(CompileError("last+first+last+first+last+first+last+first+last+first+xyzzy"),
            "Error in expression : [...+last+first+last+first+last+first+last+first+xyzzy "
            "[AssignExpr]");
  // Both.
  EXPECT_EQ(CompileError("last+first+last+first+last+first+last+first+last+first+xyzzy + last"),
            "Error in expression : [...+last+first+last+first+last+first+last+first+xyzzy...] "
            "[AssignExpr]");
  // Characters, not bytes: a literal of 60 two-byte characters, then the error.
  std::string text = "'" + [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "é";
    return s;
  }() + "' +";
  // 1 quote, 60 é, quote, blank and plus make 64 characters; the 50 before the error point are 47
  // é and the three characters "' +", though each é takes two bytes here.
  std::string tail;
  for (int i = 0; i < 47; ++i) tail += "é";
  EXPECT_EQ(CompileError(text), "Error in expression : [..." + tail + "' + [AssignExpr]");
}

TEST_F(ParserTest, TypeMismatchNamesTheExpressionOrFunction) {
  // Operator mismatches quote the whole text: == takes only strings, < and > do not take logicals,
  // and memo fields take part in no operator.
  for (const char* text : {"last + 1",
                           "1 + last",
                           "bdate + bdate",
                           "bdate - bdate",
                           "1 - bdate",
                           "'a' * 2",
                           "2 / 'a'",
                           "2 ^ 'a'",
                           "-'a'",
                           "+'a'",
                           "last = 1",
                           "1 == 1",
                           "bdate == bdate",
                           ".t. == .t.",
                           ".t. < .f.",
                           "1 $ 2",
                           "printit .and. 1",
                           "1 .or. .t.",
                           ".not. 1",
                           "memo + 'a'",
                           "memo = memo",
                           "printit + printit",
                           "'a' .and. 'b'"}) {
    EXPECT_EQ(CompileError(text),
              "PARSER:Type mismatch in expression \"" + std::string(text) + "\"")
        << text;
  }
  // Function mismatches name the function in full capitals, also when it was written abbreviated
  // (uppe, subs), and any argument can cause them, not only the first.
  const std::pair<const char*, const char*> functions[] = {
      {"upper(1)", "UPPER"},
      {"uppe(1)", "UPPER"},
      {"str('a')", "STR"},
      {"str(1,'a')", "STR"},
      {"str(1,2,'a')", "STR"},
      {"substr(1,1,1)", "SUBSTR"},
      {"subs('a','b')", "SUBSTR"},
      {"iif(1,'a','b')", "IIF"},
      {"iif(.t.,1,2)", "IIF"},
      {"iif(.t.,'a',2)", "IIF"},
      {"dtos(last)", "DTOS"},
      {"year(1)", "YEAR"},
      {"ctod(bdate)", "CTOD"},
      {"val(1)", "VAL"},
      {"len(memo)", "LEN"},
      {"stuff('a',1,1,2)", "STUFF"},
      {"replicate(1,2)", "REPLICATE"},
      {"at('a',1)", "AT"},
      {"max('a','b')", "MAX"},
      {"cdow(printit)", "CDOW"},
  };
  for (const auto& [text, name] : functions) {
    EXPECT_EQ(CompileError(text), std::string("PARSER:Type mismatch in function \"") + name + "\"")
        << text;
  }
}

TEST_F(ParserTest, NestingBeyondTheLimitIsParserStackOverflow) {
  auto nested = [](int n) { return std::string(n, '(') + "1" + std::string(n, ')'); };
  // One level below kExprMaxNesting compiles; the limit itself fails.
  EXPECT_EQ(CompileError(nested(kExprMaxNesting - 1)), "");
  EXPECT_EQ(CompileError(nested(kExprMaxNesting)), "Parser_stack_overflow");
  EXPECT_EQ(CompileError(nested(100000)), "Parser_stack_overflow");
  std::string calls;
  // Nested calls, a long run of unary minus and nested .not. count toward the same limit; 200
  // nested calls are already too deep.
  for (int i = 0; i < 200; ++i) calls += "upper(";
  EXPECT_EQ(CompileError(calls + "'a'" + std::string(200, ')')), "Parser_stack_overflow");
  EXPECT_EQ(CompileError(std::string(100000, '-') + "1"), "Parser_stack_overflow");
  std::string nots;
  for (int i = 0; i < 1000; ++i) nots += ".not.";
  EXPECT_EQ(CompileError(nots + ".t."), "Parser_stack_overflow");
}

TEST_F(ParserTest, ProgramsBeyondThePoolAreWorkingPoolOverflow) {
  // 601 terms do not fit the working pool; 401 terms below do and add up to 401.
  std::string sum = "1";
  for (int i = 0; i < 600; ++i) sum += "+1";
  EXPECT_EQ(CompileError(sum), "Working pool overflow [PARSER/Allocate]");
  std::string fits = "1";
  for (int i = 0; i < 400; ++i) fits += "+1";
  EXPECT_EQ(Eval(fits), "401");
  // Literals are counted by their bytes.
  std::string lits = "'" + std::string(255, 'x') + "'";
  // 71 literals of 255 bytes, 18,105 bytes in all, overflow the pool although the program has far
  // fewer terms than the 601 above.
  for (int i = 0; i < 70; ++i) lits += "+'" + std::string(255, 'x') + "'";
  EXPECT_EQ(CompileError(lits), "Working pool overflow [PARSER/Allocate]");
  // A huge text stops at the pool, not after scanning all of it.
  std::string huge;
  // A million "1+" terms, about two million characters.
  for (int i = 0; i < 1000000; ++i) huge += "1+";
  EXPECT_EQ(CompileError(huge + "1"), "Working pool overflow [PARSER/Allocate]");
  // A literal longer than 255 characters is cut to 255.
  EXPECT_EQ(Eval("len('" + std::string(300, 'y') + "')"), "255");
}

TEST_F(ParserTest, DivideByZeroReportsAndGoesOn) {
  // Division by zero gives 0, records kExprEvalError as the last error and passes the same text to
  // the warning handler; evaluation goes on.
  EXPECT_EQ(Eval("1/0"), "0");
  EXPECT_EQ(GetLastError().code, kExprEvalError);
  EXPECT_EQ(GetLastError().detail, "Error during evaluation: Divide by 0 [Evaluate/Engine]");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], "Error during evaluation: Divide by 0 [Evaluate/Engine]");
  warnings_.clear();
  ClearLastError();
  // teamcode is 0, so both divisions give 0: 0 + 0 + 5 is 5, and two divisions by zero still raise
  // one warning.
  EXPECT_EQ(Eval("str(judge_num/teamcode + 1/0 + 5,3)"), "  5");  // one warning per evaluation
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(GetLastError().code, kExprEvalError);
  warnings_.clear();
  // mod by zero gives 0 with a warning, once for each of these two evaluations.
  EXPECT_EQ(Eval("mod(5,0)"), "0");
  EXPECT_EQ(Eval("mod(5,0.5)"), "0");  // whole part of 0.5 is 0
  EXPECT_EQ(warnings_.size(), 2u);
  // IIF evaluates only the branch it takes.
  warnings_.clear();
  // teamcode=0 is true, so the branch dividing by teamcode never runs and no warning is raised.
  EXPECT_EQ(Eval("iif(teamcode=0,'none',str(judge_num/teamcode))"), "none");
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ParserTest, EmptyHolderSaysAssignExprWasNotCalled) {
  // A default holder holds no expression, and Evaluate raises kExprEvalError.
  ExprHolder holder;
  EXPECT_FALSE(holder.IsAssigned());
  try {
    holder.Evaluate(table_);
    FAIL() << "no exception";
  } catch (const EngineException& e) {
    EXPECT_EQ(e.code(), kExprEvalError);
    EXPECT_EQ(e.detail(), "Possibly AssignExpr has not been called [SEvaluate]");
  }
  // Assign compiles against the table; afterwards Evaluate gives the padded first name.
  holder.Assign("upper(first)", table_);
  ASSERT_TRUE(holder.IsAssigned());
  EXPECT_EQ(holder.Evaluate(table_).str, "BOB" + Blanks(22));
  EXPECT_THROW(holder.Assign("upper(", table_), EngineException);
  EXPECT_EQ(holder.Get()->Text(), "upper(first)");  // unchanged by a failed Assign
  // Clear returns the holder to the empty state, so Evaluate throws again.
  holder.Clear();
  EXPECT_THROW(holder.Evaluate(table_), EngineException);
}

// ---------------------------------------------------------------------------------------------
// Text forms

TEST(ParserText, ValueToText) {
  // Builds a numeric Value from d and gives its text in code page 437.
  auto num = [](double d) {
    Value v;
    v.type = 'N';
    v.num = d;
    return ValueToText(v, CodePage::Cp437);
  };
  // Numbers print with no trailing zeros and no minus on zero, large and tiny values in exponent
  // form (1e+21, 1e-07), and 1/3 with sixteen significant digits.
  EXPECT_EQ(num(0), "0");
  EXPECT_EQ(num(-0.0), "0");
  EXPECT_EQ(num(0.1), "0.1");
  EXPECT_EQ(num(-2.5), "-2.5");
  EXPECT_EQ(num(100000), "100000");
  EXPECT_EQ(num(123456789012.0), "123456789012");
  EXPECT_EQ(num(1e21), "1e+21");
  EXPECT_EQ(num(1e-7), "1e-07");
  EXPECT_EQ(num(1.0 / 3), "0.3333333333333333");
  Value d;
  d.type = 'D';
  // A default date Value prints as empty; 2024-02-29 is a valid leap day.
  EXPECT_EQ(ValueToText(d, CodePage::Cp437), "");
  d.date = ToDayNumber({2024, 2, 29});
  EXPECT_EQ(ValueToText(d, CodePage::Cp437), "20240229");
  Value l;
  l.type = 'L';
  // A default logical is false.
  EXPECT_EQ(ValueToText(l, CodePage::Cp437), ".F.");
  l.log = true;
  EXPECT_EQ(ValueToText(l, CodePage::Cp437), ".T.");
  Value c;
  c.str = "\x82t\xe9 ";
  // The same bytes give different text under each code page: the value holds code-page bytes, not
  // UTF-8.
  EXPECT_EQ(ValueToText(c, CodePage::Cp437), "étΘ ");
  EXPECT_EQ(ValueToText(c, CodePage::Cp1252), "‚té ");
}

TEST(ParserText, NumberToFixed) {
  // Halves round away from zero on both signs; 1.005 gives 1.01 although the nearest double lies
  // just below 1.005, and 9.995 carries into a new digit.
  EXPECT_EQ(NumberToFixed(2.5, 0), "3");
  EXPECT_EQ(NumberToFixed(-2.5, 0), "-3");
  EXPECT_EQ(NumberToFixed(1.005, 2), "1.01");
  // A negative number that rounds to zero prints without a minus sign.
  EXPECT_EQ(NumberToFixed(-0.004, 2), "0.00");
  EXPECT_EQ(NumberToFixed(9.995, 2), "10.00");
  EXPECT_EQ(NumberToFixed(12, 3), "12.000");
  EXPECT_EQ(NumberToFixed(0.05, 1), "0.1");
  EXPECT_EQ(NumberToFixed(123456, 0), "123456");
  // Large numbers print in full with no exponent; the smallest subnormal double rounds to 0.00.
  EXPECT_EQ(NumberToFixed(1e20, 0), "100000000000000000000");
  EXPECT_EQ(NumberToFixed(5e-324, 2), "0.00");
  // Infinity gives an empty string.
  EXPECT_EQ(NumberToFixed(1.0 / 0.0, 2), "");
  // Negative decimals count as 0.
  EXPECT_EQ(NumberToFixed(-7, -1), "-7");
}

}  // namespace
}  // namespace tz
