// The Tools calculator: keyboard sequences, the display and the paper tape.
#include <gtest/gtest.h>

#include "qstring_print.h"
#include "tools/calculator.h"

namespace bw {
namespace {

QString Type(Calculator& calc, const QString& keys) {
  for (const QChar key : keys) EXPECT_TRUE(calc.Key(key)) << "key " << int(key.unicode());
  return calc.Display();
}

struct Case {
  const char* keys;
  const char* display;
};

TEST(CalculatorTest, KeySequencesGiveTheDisplay) {
  const Case cases[] = {
      {"12+7=", "19"},
      {"2+3*4=", "20"},     // in the order typed, as on a desk calculator
      {"0.1+0.2=", "0.3"},  // no binary fraction noise
      {"1,5*2=", "3"},      // a comma is the decimal point too
      {"10/4=", "2.5"},
      {"7-10=", "-3"},
      {"200+10%=", "220"},  // percent of the running result
      {"50*10%=", "5"},     // percent of the operand
      {"5+*3=", "15"},      // a second operator replaces the first
      {"1/3=", "0.333333333333"},
      {"3x4=", "12"},
      {"007", "7"},     // leading zeros dropped
      {"1..5", "1.5"},  // one point only
      {".5+1=", "1.5"},
      {"9=", "9"},  // = without an operator leaves the number
      {"99999999*99999999=", "9.9999998e+15"},
      {"5+", "5"},
      {"5+3=c", "0"},
  };
  for (const Case& c : cases) {
    Calculator calc;
    EXPECT_EQ(Type(calc, QString::fromLatin1(c.keys)), QString::fromLatin1(c.display)) << c.keys;
  }
}

TEST(CalculatorTest, ResultCarriesIntoTheNextSum) {
  Calculator calc;
  Type(calc, QStringLiteral("6*7="));
  EXPECT_EQ(Type(calc, QStringLiteral("+8=")), QStringLiteral("50"));
  // A digit after = starts a new number.
  EXPECT_EQ(Type(calc, QStringLiteral("3+1=")), QStringLiteral("4"));
}

TEST(CalculatorTest, DivisionByZeroShowsErrorUntilCleared) {
  Calculator calc;
  EXPECT_EQ(Type(calc, QStringLiteral("8/0=")), QStringLiteral("Error"));
  EXPECT_TRUE(calc.HasError());
  Type(calc, QStringLiteral("+=%"));  // ignored while in error
  EXPECT_EQ(calc.Display(), QStringLiteral("Error"));
  EXPECT_EQ(calc.Tape().last(), QStringLiteral("= Error"));
  EXPECT_EQ(Type(calc, QStringLiteral("2+2=")), QStringLiteral("4"));  // a digit starts afresh
}

TEST(CalculatorTest, EditingKeys) {
  Calculator calc;
  Type(calc, QStringLiteral("123"));
  calc.Backspace();
  EXPECT_EQ(calc.Display(), QStringLiteral("12"));
  calc.ToggleSign();
  EXPECT_EQ(calc.Display(), QStringLiteral("-12"));
  Type(calc, QStringLiteral("+"));
  Type(calc, QStringLiteral("99"));
  calc.ClearEntry();  // only the 99 goes
  EXPECT_EQ(Type(calc, QStringLiteral("2=")), QStringLiteral("-10"));
  EXPECT_FALSE(calc.Key(u'q'));
}

TEST(CalculatorTest, TapeRecordsEachSum) {
  Calculator calc;
  Type(calc, QStringLiteral("12+7*2="));
  const QStringList expected = {QStringLiteral("12 +"), QStringLiteral("7 \u00d7"),
                                QStringLiteral("2 ="), QStringLiteral("= 38"), QString()};
  EXPECT_EQ(calc.Tape(), expected);
  calc.ClearAll();  // the tape stays
  EXPECT_EQ(calc.Tape().size(), expected.size());
  calc.ClearTape();
  EXPECT_TRUE(calc.Tape().isEmpty());
}

TEST(CalculatorTest, TapeKeepsOnlyTheLastLines) {
  Calculator calc;
  for (int i = 0; i < Calculator::kTapeLines; ++i) Type(calc, QStringLiteral("1+1="));
  ASSERT_EQ(calc.Tape().size(), Calculator::kTapeLines);
  Type(calc, QStringLiteral("4+5="));
  EXPECT_EQ(calc.Tape().size(), Calculator::kTapeLines);
  EXPECT_EQ(calc.Tape()[Calculator::kTapeLines - 2], QStringLiteral("= 9"));
}

TEST(CalculatorTest, FormatKeepsOrdinaryNumbersPlain) {
  EXPECT_EQ(Calculator::Format(1234567.5), QStringLiteral("1234567.5"));
  EXPECT_EQ(Calculator::Format(-0.0), QStringLiteral("0"));
  EXPECT_EQ(Calculator::Format(0.000125), QStringLiteral("0.000125"));
  EXPECT_EQ(Calculator::Format(123456789012.0), QStringLiteral("123456789012"));
}

}  // namespace
}  // namespace bw
