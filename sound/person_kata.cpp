#include "sound/person_kata.h"

#include <array>

namespace dez4 {

namespace {

bool isKanji(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == u'々';
}

// Where a phrase starts: after punctuation, a space or a particle that ends
// the phrase before (次はお降りの方: は ends it).
bool endsPhrase(QChar c) {
  return !c.isLetterOrNumber() || c == u'は' || c == u'が' || c == u'を';
}

// Words for people that a phrase before の方 / な方 ends with.
constexpr std::array<const char16_t *, 18> kPeopleWords = {
    u"初めて", u"はじめて", u"車いす", u"車椅子", u"年寄り", u"高齢",     u"障害",   u"障がい",  u"連れ",
    u"不自由", u"妊娠中",   u"必要",   u"希望",   u"利用",   u"乗り換え", u"乗換え", u"乗り継ぎ", u"降車"};

}  // namespace

bool isPersonKata(const QString &before, const QString &after) {
  if (before.size() < 2) return false;
  const QChar link = before.back();
  if (link != u'の' && link != u'な') return false;
  // 方面, 方法, 方向: 方 begins a word.
  if (!after.isEmpty() && isKanji(after.front())) return false;
  // 駅の方へ, 前の方に向かって: a direction.
  if (after.startsWith(u'へ') || after.startsWith(QStringLiteral("に向")) || after.startsWith(u'向'))
    return false;
  const QString phrase = before.left(before.size() - 1);
  for (const char16_t *word : kPeopleWords)
    if (phrase.endsWith(QString::fromUtf16(word))) return true;
  // The polite prefix begins the phrase, or follows a particle inside it
  // (次でお降りの方, 駅にお越しの方).
  auto polite = [](QChar c) { return c == u'お' || c == u'ご' || c == u'御'; };
  for (qsizetype k = phrase.size() - 1; k >= 0 && !endsPhrase(phrase[k]); --k) {
    if (!polite(phrase[k])) continue;
    if (k == 0 || endsPhrase(phrase[k - 1])) return true;
    const QChar particle = phrase[k - 1];
    if (particle == u'で' || particle == u'に' || particle == u'も' || particle == u'と') return true;
  }
  return false;
}

}  // namespace dez4
