/*
 * Checks the conversion between Qt strings and CP932 bytes, and the string functions that count in
 * those bytes. Exact byte values are compared, and a question mark stands in for whatever cannot
 * be converted in either direction.
 */
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/support_library.h"

namespace dez4 {
namespace {

TEST(Cp932, roundTripOfKanjiKanaHalfWidthAndSpecialSigns) {
  const QString text = QStringLiteral("市役所前 バス停 ｶﾀｶﾅ ① ～ ABC");
  const QByteArray bytes = toCp932(text);
  EXPECT_EQ(fromCp932(bytes), text);
  EXPECT_TRUE(fitsCp932(text));
}

TEST(Cp932, knownCodes) {
  EXPECT_EQ(toCp932(QStringLiteral("①")), QByteArray("\x87\x40", 2));
  EXPECT_EQ(toCp932(QStringLiteral("～")), QByteArray("\x81\x60", 2));
  EXPECT_EQ(toCp932(QStringLiteral("ｱ")), QByteArray("\xB1", 1));
  EXPECT_EQ(toCp932(QStringLiteral("次")), QByteArray("\x8E\x9F", 2));
}

TEST(Cp932, charactersOutsideTheCodePageBecomeQuestionMarks) {
  // The emoji is a surrogate pair of two QChars, yet it gives a single question mark.
  EXPECT_EQ(toCp932(QStringLiteral("a😀b")), QByteArray("a?b"));
  EXPECT_EQ(toCp932(QStringLiteral("한")), QByteArray("?"));
  EXPECT_FALSE(fitsCp932(QStringLiteral("a😀b")));
}

TEST(Cp932, brokenBytesDecodeToQuestionMarks) {
  // 0x8E opens a two-byte character, as in 8E 9F for 次, so without its second byte it cannot be
  // decoded.
  EXPECT_EQ(fromCp932(QByteArray("A\x8E", 2)), QStringLiteral("A?"));
  EXPECT_EQ(fromCp932(QByteArray()), QString());
}

TEST(SupportLibraryText, byteLengthAndByteWiseMiddle) {
  // Positions count bytes from 1: A=1, B=2, 次=3-4, は=5-6, 1=7, 2=8. A middle running past byte 8
  // is cut short, and one starting at 9 is empty.
  const QString mixed = QStringLiteral("AB次は12");
  EXPECT_EQ(LenB_ASCII(mixed), 8);
  EXPECT_EQ(LenB_ASCII(QString()), 0);
  EXPECT_EQ(MidB_ASCII(mixed, 1, 2), QStringLiteral("AB"));
  EXPECT_EQ(MidB_ASCII(mixed, 3, 2), QStringLiteral("次"));
  EXPECT_EQ(MidB_ASCII(mixed, 7, 2), QStringLiteral("12"));
  EXPECT_EQ(MidB_ASCII(mixed, 8, 2), QStringLiteral("2"));
  EXPECT_EQ(MidB_ASCII(mixed, 9, 2), QString());
  // Splitting a two-byte character leaves a byte that decodes to "?".
  EXPECT_EQ(MidB_ASCII(QStringLiteral("A次"), 1, 2), QStringLiteral("A?"));
}

}  // namespace
}  // namespace dez4
