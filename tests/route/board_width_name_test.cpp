/*
 * Converts half-width characters of a name to the full-width forms used on the board, and checks
 * the matching question whether a name needs it. A half-width kana and its voicing mark merge into
 * one character where such a letter exists.
 */
#include "route/board_width_name.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

TEST(BoardWidthName, halfWidthFormsBecomeFullWidth) {
  const struct {
    const char16_t *name, *board;
  } cases[] = {
      {u"高砂5丁目", u"高砂５丁目"},
      {u"NHK前", u"ＮＨＫ前"},
      {u"Gメッセ群馬", u"Ｇメッセ群馬"},
      {u"A B", u"Ａ\u3000Ｂ"},
      {u"!~", u"！～"},
      {u"ｶﾞｽ会社", u"ガス会社"},
      {u"ﾊﾟﾝ ﾋﾞﾙ ﾎﾟｽﾄ", u"パン\u3000ビル\u3000ポスト"},
      {u"ｳﾞｨﾗ", u"ヴィラ"},
      {u"ﾂﾞﾄﾞ", u"ヅド"},
      {u"ｱﾞ", u"ア゛"},  // a mark no letter takes stays a mark of its own
      {u"ｰ｡｢｣､･ｦﾝ", u"ー。「」、・ヲン"},
      {u"駅前", u"駅前"},
      {u"", u""},
  };
  for (const auto &c : cases) {
    const QString name = QString::fromUtf16(c.name);
    EXPECT_EQ(toBoardWidth(name), QString::fromUtf16(c.board)) << name.toStdString();
    // The two functions must agree: true exactly when conversion would change the name, so
    // full-width and empty names give false.
    EXPECT_EQ(needsBoardWidth(name), name != QString::fromUtf16(c.board)) << name.toStdString();
  }
}

}  // namespace
}  // namespace dez4
