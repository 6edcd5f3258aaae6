/*
 * Checks the two steps that lead from a value to the characters on the display. DegitValue keeps
 * an integer, a real or a text just as it was set and can read a decimal text as a number.
 * degitShownText then applies ZeroMode, FillZero, Shift and the number of cells to that value, and
 * a text that reads as a number follows the rules for numbers. No widget is needed for either
 * step.
 */
#include <gtest/gtest.h>

#include "display/degit_text.h"
#include "display/values/degit_value.h"

namespace dez4 {
namespace {

TEST(DegitValue, keepsNumbersAndTextsAsSet) {
  EXPECT_TRUE(DegitValue(5).isInteger());
  EXPECT_TRUE(DegitValue(5.0).isReal());
  EXPECT_TRUE(DegitValue(QStringLiteral("00012")).isText());
  // The kind is part of equality, so the round trip through QVariant below also proves that
  // integer, real and text stay apart.
  EXPECT_FALSE(DegitValue(5) == DegitValue(5.0));
  EXPECT_EQ(DegitValue(QStringLiteral("00012")).toText(), QStringLiteral("00012"));
  EXPECT_EQ(DegitValue(120).toText(), QStringLiteral("120"));
  EXPECT_EQ(DegitValue(-1).toText(), QStringLiteral("-1"));
  EXPECT_EQ(DegitValue(9.5).toText(), QStringLiteral("9.5"));
  EXPECT_EQ(DegitValue(9.0).toText(), QStringLiteral("9"));
  EXPECT_EQ(DegitValue(-0.0).toText(), QStringLiteral("0"));
  for (const DegitValue &v : {DegitValue(7), DegitValue(2.25), DegitValue(QString()), DegitValue(" ")})
    EXPECT_EQ(DegitValue::fromVariant(v.toVariant()), v);
}

// Blanks around a number are ignored, but the rest must be a plain decimal: a lone sign, a sign in
// the middle and the exponent form give no number at all, which is not the same as 0.
TEST(DegitValue, readsDecimalTextsAsNumbers) {
  EXPECT_EQ(DegitValue("-1").numeric(), -1.0);
  EXPECT_EQ(DegitValue(" 12 ").numeric(), 12.0);
  EXPECT_EQ(DegitValue("9.5").numeric(), 9.5);
  EXPECT_FALSE(DegitValue(" ").numeric());
  EXPECT_FALSE(DegitValue("").numeric());
  EXPECT_FALSE(DegitValue("1-2").numeric());
  EXPECT_FALSE(DegitValue("-").numeric());
  EXPECT_FALSE(DegitValue("1e3").numeric());
}

// Rows are filled by position, so the field order must stay as it is. In {3, 2, 1, 0, 5, "05 "}
// the 5 is filled to two digits and then moved one cell left.
struct ShownCase {
  int keta, fillZero, shift, zeroMode;
  DegitValue value;
  const char *shown;
};

TEST(DegitShownText, followsTheDigitRules) {
  // Too long a text loses its left end: 1234 in three cells is "234". FillZero counts digits
  // without the sign, so -1 filled to three is "-001" in four cells, but in three cells the sign
  // is cut off. Filling also rounds to a whole number, so 9.5 becomes "10", and it rebuilds a
  // numeric text, so "00012" filled to three is "012".
  const ShownCase cases[] = {
      ShownCase{3, 0, 0, 0, 1234, "234"}, ShownCase{3, 0, 0, 0, 5, "5"}, ShownCase{3, 3, 0, 0, 5, "005"},
      ShownCase{3, 3, 0, 0, 1234, "234"}, ShownCase{4, 3, 0, 0, -1, "-001"}, ShownCase{3, 3, 0, 0, -1, "001"},
      ShownCase{3, 2, 0, 0, 9.5, "10"}, ShownCase{3, 0, 0, 0, 9.5, "9.5"},
      // Shift leaves the right cells unlit.
      ShownCase{3, 0, 1, 0, 123, "23 "}, ShownCase{3, 2, 1, 0, 5, "05 "}, ShownCase{3, 0, 2, 0, 7, "7  "},
      // The ZeroMode rules for 0, -1 and the empty text.
      ShownCase{3, 0, 0, 0, 0, ""}, ShownCase{3, 0, 0, 0, -1, "-1"}, ShownCase{3, 0, 0, 0, "", ""},
      ShownCase{3, 0, 0, 1, 0, "0"}, ShownCase{3, 0, 0, 1, -1, "-1"}, ShownCase{3, 0, 0, 1, "", "0"},
      ShownCase{3, 0, 0, 2, 0, ""}, ShownCase{3, 0, 0, 2, -1, "0"}, ShownCase{3, 0, 0, 2, "", ""},
      ShownCase{3, 0, 0, 3, 0, "0"}, ShownCase{3, 0, 0, 3, -1, "0"}, ShownCase{3, 0, 0, 3, "", "0"},
      ShownCase{3, 0, 0, 0, 0.0, ""}, ShownCase{3, 3, 0, 1, "", "000"},
      // A ZeroMode the setter would refuse (left by the dialog) changes nothing.
      ShownCase{3, 0, 0, 9, 0, "0"}, ShownCase{3, 0, 0, -1, "", ""},
      // A single blank lights nothing under every ZeroMode.
      ShownCase{3, 0, 0, 0, " ", " "}, ShownCase{3, 0, 0, 1, " ", " "}, ShownCase{3, 0, 0, 2, " ", " "},
      ShownCase{3, 0, 0, 3, " ", " "}, ShownCase{3, 3, 0, 3, " ", " "},
      // Texts that read as numbers count as those numbers.
      ShownCase{3, 0, 0, 0, "0", ""}, ShownCase{3, 0, 0, 2, "-1", "0"},
      ShownCase{5, 0, 0, 0, "00012", "00012"}, ShownCase{5, 3, 0, 0, "00012", "012"},
      ShownCase{3, 0, 0, 0, "00012", "012"}, ShownCase{3, 0, 0, 0, "888", "888"},
      ShownCase{3, 2, 0, 0, "ab", "ab"},
      // No cells, nothing shown; a FillZero below 0 fills nothing.
      ShownCase{0, 0, 0, 0, 123, ""}, ShownCase{3, -2, 0, 0, 5, "5"}};
  for (const ShownCase &c : cases) {
    EXPECT_EQ(degitShownText(c.value, {c.keta, c.fillZero, c.shift, c.zeroMode}), QString::fromUtf8(c.shown))
        << "value \"" << c.value.toText().toStdString() << "\" keta " << c.keta << " fill " << c.fillZero
        << " shift " << c.shift << " zero mode " << c.zeroMode;
  }
}

}  // namespace
}  // namespace dez4
