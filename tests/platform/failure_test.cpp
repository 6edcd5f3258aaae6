/*
 * Checks that a failure number leads to the right Japanese description and that a raised failure
 * carries both. Known numbers are compared word for word, a whole range is scanned for Japanese
 * characters, and one failure is thrown and caught.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/failure.h"

namespace dez4 {
namespace {

TEST(Failure, carriesNumberAndJapaneseDescription) {
  // The last row is a number without a text of its own: it gets the general description but keeps
  // its number.
  const struct {
    int number;
    const char *description;
  } cases[] = {
      {6, "オーバーフローしました。"},
      {9, "インデックスが有効範囲にありません。"},
      {53, "ファイルが見つかりません。"},
      {57, "デバイス I/O エラーです。"},
      {62, "ファイルにこれ以上データがありません。"},
      {70, "アクセスが拒否されました。"},
      {75, "パス名が無効です。"},
      {340, "コントロール配列の要素が存在しません。"},
      {380, "プロパティの値が不正です。"},
      {481, "ピクチャが不正です。"},
      {12345, "アプリケーション定義またはオブジェクト定義のエラーです。"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Failure::fromNumber(c.number).number, c.number);
    EXPECT_EQ(Failure::fromNumber(c.number).description, QString::fromUtf8(c.description)) << c.number;
  }
}

// A Japanese program tells its failures in Japanese: no description is plain
// English text.
TEST(Failure, everyDescriptionIsJapanese) {
  for (int number = 0; number <= 1000; ++number) {
    const QString text = failureDescription(number);
    // One character from U+3000 upwards, where kana and kanji lie, is enough, so a text with Latin
    // parts such as "I/O" still passes.
    const bool japanese = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    EXPECT_TRUE(japanese) << number << ": " << text.toStdString();
  }
}

TEST(Failure, raisedFailureKeepsItsNumber) {
  try {
    raiseFailure(FailureCode::Overflow);
    FAIL() << "no failure raised";
  } catch (const FailureError &e) {
    EXPECT_EQ(e.number(), 6);
    EXPECT_STREQ(e.what(), "オーバーフローしました。");
  }
}

}  // namespace
}  // namespace dez4
