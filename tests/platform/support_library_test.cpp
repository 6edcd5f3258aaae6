/*
 * Checks how a filter list of descriptions and patterns, separated by NUL characters and closed by
 * an extra one, is turned into the filter strings that Qt's file dialogs expect.
 */
#include <gtest/gtest.h>

#include "platform/support_library.h"

namespace dez4 {
namespace {

TEST(FileDialogFilters, pairsOfDescriptionAndPattern) {
  const QString list = QStringLiteral("Waveサウンド(*.wav)") + QChar(u'\0') + QStringLiteral("*.wav") +
                       QChar(u'\0') + QStringLiteral("MP3サウンド(*.mp3)") + QChar(u'\0') +
                       QStringLiteral("*.mp3") + QChar(u'\0') + QChar(u'\0');
  EXPECT_EQ(parseFilterList(list),
            (QStringList{QStringLiteral("Waveサウンド(*.wav) (*.wav)"), QStringLiteral("MP3サウンド(*.mp3) (*.mp3)")}));
}

TEST(FileDialogFilters, severalPatternsAndDamagedLists) {
  const QString nul(QChar(u'\0'));
  // Semicolons between patterns become spaces, the separator Qt uses inside the parentheses.
  EXPECT_EQ(parseFilterList(QStringLiteral("画像") + nul + QStringLiteral("*.bmp;*.gif") + nul + nul),
            QStringList{QStringLiteral("画像 (*.bmp *.gif)")});
  // A description without its pattern is dropped; an empty list gives no filter.
  EXPECT_EQ(parseFilterList(QStringLiteral("説明だけ")), QStringList{});
  EXPECT_EQ(parseFilterList(QString()), QStringList{});
}

}  // namespace
}  // namespace dez4
