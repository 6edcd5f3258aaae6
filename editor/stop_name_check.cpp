/*
 * Measures a stop name as the board would show it and puts the findings into words. checkStopName
 * fills the fields; summary and details only read them, so neither repeats the layout.
 */
#include "editor/stop_name_check.h"

#include <QStringList>

#include "display/chimei_layout.h"
#include "platform/cp932.h"
#include "route/board_width_name.h"

namespace dez4 {

StopNameCheck checkStopName(const QString &name, bool prefixDrawn) {
  StopNameCheck check;
  const ChimeiLayout plain = layOutChimei(name, false);
  check.bytes = int(plain.bytes.size());
  check.pieces = plain.pieceCount();
  check.scrolls = plain.scrolls;
  // By the limits that details states, a name of seven cells stays still alone (up to eight) but
  // scrolls behind the prefix (up to six).
  check.scrollsWithPrefix = prefixDrawn ? layOutChimei(name, true).scrolls : plain.scrolls;
  // Goes by code point, so that a character stored as a surrogate pair is tested whole.
  for (const uint code : name.toUcs4()) {
    const char32_t c = code;
    const QString one = QString::fromUcs4(&c, 1);
    // The round trip catches a character replaced by "?" as well as one that returns as another; a
    // real "?" comes back equal. Repeats are listed once.
    if (fromCp932(toCp932(one)) != one && !check.lostCharacters.contains(one)) check.lostCharacters += one;
  }
  if (needsBoardWidth(name)) check.boardWidthForm = toBoardWidth(name);
  return check;
}

QString StopNameCheck::summary() const {
  if (pieces == 0) return QStringLiteral("（空）");
  QString text = QStringLiteral("%1 マス").arg(pieces);
  if (scrolls)
    text += QStringLiteral("・流れる");
  else if (scrollsWithPrefix)
    text += QStringLiteral("・「次は」付きで流れる");
  else
    text += QStringLiteral("・流れない");
  if (!lostCharacters.isEmpty()) text += QStringLiteral("・Shift-JIS ×");
  if (!boardWidthForm.isEmpty()) text += QStringLiteral("・半角あり");
  return text;
}

QString StopNameCheck::details() const {
  QStringList lines;
  lines
      << QStringLiteral("Shift-JIS で %1 バイト、表示器の %2 マス（1マス54ドット）。").arg(bytes).arg(pieces);
  if (scrolls)
    lines << QStringLiteral("8マスを超えるため、始発でも流れます（スクロール）。");
  else if (scrollsWithPrefix)
    lines << QStringLiteral("「次は」の後ろでは6マスを超えるため流れます。");
  else
    lines << QStringLiteral("流れずに表示されます。");
  if (!lostCharacters.isEmpty())
    lines << QStringLiteral("「%1」は Shift-JIS で表せないか、別の文字になります。").arg(lostCharacters);
  if (!boardWidthForm.isEmpty())
    lines << QStringLiteral("半角文字は2バイトずつのマスをずらします。全角にすると「%1」。")
                 .arg(boardWidthForm);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace dez4
