/*
 * Splits a headsign into a destination and the places passed, and builds the spoken sentences from
 * the parts. The parser tries the shapes in a fixed order: a via list in brackets, 経由 in the
 * running text, an English "via", and last the whole text as the destination. The first shape that
 * fits decides the result. The opening sentences take that result, while the closing ones need
 * only a stop name.
 */
#include "gtfs/headsign_lines.h"

#include <QRegularExpression>

namespace dez4 {

namespace {

const QString kVia = QStringLiteral("経由");

QString trimmed(QString text) {
  static const QRegularExpression ends(QStringLiteral("^[\\s\\x{3000}]+|[\\s\\x{3000}]+$"));
  return text.remove(ends);
}

QString withoutBound(QString destination) {
  destination = trimmed(destination);
  // At most one ending comes off, and a text that is nothing but the ending is kept, so this step
  // cannot empty a destination.
  for (const QString &ending : {QStringLiteral("行き"), QStringLiteral("行")})
    if (destination.endsWith(ending) && destination.size() > ending.size()) {
      destination.chop(ending.size());
      break;
    }
  if (destination.startsWith(QStringLiteral("for "), Qt::CaseInsensitive)) destination.remove(0, 4);
  return trimmed(destination);
}

// 総社・元総社 経由 / via Soja, Motosoja: the places, or empty when the text
// says no 経由 / via (then it is part of the name: 駅前（北口）).
QStringList viaList(QString text, bool *isVia) {
  text = trimmed(text);
  *isVia = false;
  if (text.endsWith(kVia)) {
    text.chop(kVia.size());
    *isVia = true;
  } else if (text.startsWith(kVia)) {
    text.remove(0, kVia.size());
    *isVia = true;
  } else if (text.startsWith(QStringLiteral("via "), Qt::CaseInsensitive)) {
    text.remove(0, 4);
    *isVia = true;
  }
  if (!*isVia) return {};
  // A Japanese list is split at its separators and spaces; an English one
  // (names hold spaces) at its separators and "and".
  static const QRegularExpression japanese(QStringLiteral("[・･、，,／/\\s\\x{3000}]+"));
  static const QRegularExpression english(QStringLiteral("\\s*[・･、，,／/]\\s*|\\s+and\\s+"));
  // The class takes kanji as well as kana, and one such character chooses the Japanese split. So
  // "総社 元総社" gives two places, while "Soja Shrine / Motosoja" keeps the space inside its first
  // name.
  static const QRegularExpression kana(QStringLiteral("[\\x{3041}-\\x{3096}\\x{30A1}-\\x{30FA}\\x{4E00}-\\x{9FFF}]"));
  QStringList places;
  for (const QString &place : text.split(text.contains(kana) ? japanese : english, Qt::SkipEmptyParts))
    if (!trimmed(place).isEmpty()) places << trimmed(place);
  return places;
}

// The last separator goes only before the final place: with ", " and " and ", three places read
// "A, B and C" and two read "A and B".
QString listed(const QStringList &places, const QString &separator, const QString &last) {
  QString out;
  for (qsizetype i = 0; i < places.size(); ++i) {
    if (i > 0) out += i + 1 == places.size() ? last : separator;
    out += places[i];
  }
  return out;
}

}  // namespace

Headsign parseHeadsign(const QString &text) {
  Headsign out;
  const QString headsign = trimmed(text);
  static const QRegularExpression bracket(QStringLiteral("[（(［\\[〔【]([^）)］\\]〕】]*)[）)］\\]〕】]"));
  const QRegularExpressionMatch match = bracket.match(headsign);
  if (match.hasMatch()) {
    bool isVia = false;
    const QStringList via = viaList(match.captured(1), &isVia);
    // The text on both sides of the bracket is joined, so 前橋駅前（総社 経由）行き gives 前橋駅前行き, from which
    // the ending is then taken. A bracket without a via mark falls through to the shapes below.
    const QString outside = headsign.left(match.capturedStart()) + headsign.mid(match.capturedEnd());
    if (isVia) {
      out.destination = withoutBound(outside);
      out.via = via;
      return out;
    }
  }
  // 総社・元総社経由前橋駅前行き, 前橋駅前行 総社経由
  const qsizetype via = headsign.indexOf(kVia);
  // At position 0 there are no places before the mark, so this shape does not apply.
  if (via > 0) {
    const QString before = trimmed(headsign.left(via)), after = trimmed(headsign.mid(via + kVia.size()));
    bool isVia = false;
    if (!after.isEmpty()) {
      out.destination = withoutBound(after);
      // The mark is put back because viaList returns no places for a text without one.
      out.via = viaList(before + kVia, &isVia);
      return out;
    }
    // The destination comes first, a space before the list.
    const qsizetype space = before.indexOf(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    // 前橋駅前行 総社経由 has nothing after the mark, so the first space divides it into 前橋駅前 and 総社.
    // Without a space the two cannot be told apart, and the later shapes are tried.
    if (space > 0) {
      out.destination = withoutBound(before.left(space));
      out.via = viaList(before.mid(space) + kVia, &isVia);
      return out;
    }
  }
  // Blanks are required on both sides, so the letters "via" inside a word such as Olivia do not
  // split the name.
  static const QRegularExpression englishVia(QStringLiteral("\\s+via\\s+"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch english = englishVia.match(headsign);
  if (english.hasMatch()) {
    bool isVia = false;
    out.destination = withoutBound(headsign.left(english.capturedStart()));
    out.via = viaList(QStringLiteral("via ") + headsign.mid(english.capturedEnd()), &isVia);
    return out;
  }
  // Brackets that are part of the name are kept as words of it.
  QString plain = headsign;
  // Only the bracket signs go, not what they hold: 駅前（北口）行き becomes 駅前北口.
  plain.replace(QRegularExpression(QStringLiteral("[（(［\\[〔【]")), QString());
  plain.replace(QRegularExpression(QStringLiteral("[）)］\\]〕】]")), QString());
  out.destination = withoutBound(plain);
  return out;
}

QString japaneseOpening(const Headsign &headsign) {
  QString out = QStringLiteral("ご乗車ありがとうございます。このバスは、%1行きです。").arg(headsign.destination);
  if (!headsign.via.isEmpty()) out += listed(headsign.via, QStringLiteral("、"), QStringLiteral("、")) + kVia + QStringLiteral("です。");
  return out;
}

QString englishOpening(const Headsign &headsign) {
  const QString destination = headsign.destination.simplified();
  if (destination.isEmpty()) return {};
  QString out = QStringLiteral("This bus is bound for ") + destination;
  if (!headsign.via.isEmpty()) {
    // An abbreviation's full stop would stand before the comma: "Maebashi Sta." is read on as
    // "Maebashi Sta, via Soja". Without a via list it stays and serves as the end of the sentence.
    if (out.endsWith(u'.')) out.chop(1);
    out += QStringLiteral(", via ") + listed(headsign.via, QStringLiteral(", "), QStringLiteral(" and "));
  }
  if (!out.endsWith(u'.')) out += u'.';
  return out;
}

QString japaneseLastStop(const QString &stop) {
  return QStringLiteral("終点、%1です。ご乗車ありがとうございました。").arg(stop);
}

QString englishLastStop(const QString &englishStop) {
  QString stop = englishStop.simplified();
  if (stop.isEmpty()) return {};
  // The sentence puts its own full stop after the name, so "Maebashi Sta." would otherwise end in
  // two.
  if (stop.endsWith(u'.')) stop.chop(1);
  return QStringLiteral("This is the last stop, %1. Thank you for riding.").arg(stop);
}

}  // namespace dez4
