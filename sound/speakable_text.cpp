#include "sound/speakable_text.h"

namespace dez4 {

namespace {

const QChar kPause(0x3001);     // 、
const QChar kSentence(0x3002);  // 。
const QChar kMark(0x30FC);      // ー

// The vowel a kana ends in, 0 for ン, ッ, ー and anything that is not kana.
char vowelOf(QChar c) {
  static const QString rows[5] = {
      QStringLiteral("あかがさざただなはばぱまやゃらわぁゎアカガサザタダナハバパマヤャラワァヮヵ"),
      QStringLiteral("いきぎしじちぢにひびぴみりゐぃイキギシジチヂニヒビピミリヰィ"),
      QStringLiteral("うくぐすずつづぬふぶぷむゆゅるぅゔウクグスズツヅヌフブプムユュルゥヴ"),
      QStringLiteral("えけげせぜてでねへべぺめれゑぇエケゲセゼテデネヘベペメレヱェヶ"),
      QStringLiteral("おこごそぞとどのほぼぽもよょろをぉオコゴソゾトドノホボポモヨョロヲォ"),
  };
  static const char vowels[5] = {'a', 'i', 'u', 'e', 'o'};
  for (int i = 0; i < 5; ++i)
    if (rows[i].contains(c)) return vowels[i];
  return 0;
}

// The bare vowel kana あいうえお (and katakana, small ones): their own vowel.
char bareVowel(QChar c) {
  static const QString bare = QStringLiteral("あいうえおぁぃぅぇぉアイウエオァィゥェォ");
  const qsizetype at = bare.indexOf(c);
  return at < 0 ? 0 : "aiueo"[at % 5];
}

bool isSentenceEnd(QChar c) {
  return c == kSentence || c == u'！' || c == u'？' || c == u'!' || c == u'?' || c == u'.' || c == u'．' ||
         c == u'\n' || c == u'\r';
}

// Separators and brackets: a short pause. Other symbols say nothing.
bool isPausingSymbol(QChar c) {
  switch (c.category()) {
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Dash:
    case QChar::Separator_Space:
      return true;
    default:
      break;
  }
  return c == kPause || c == u'・' || c == u'･' || c == u'／' || c == u'/' || c == u',' || c == u'，' ||
         c == u'：' || c == u':' || c == u'；' || c == u';' || c == u'\t' || c == u'〜' || c == u'～';
}

void appendPause(QString &out, QChar pause) {
  if (out.isEmpty()) return;
  if (out.back() == kPause || out.back() == kSentence || out.back() == u' ') {
    // A sentence's end outweighs a short pause; a word boundary outweighs nothing.
    if (pause == kSentence || out.back() == u' ') out.back() = pause;
    return;
  }
  out += pause;
}

}  // namespace

QString speakableKana(const QString &kana) {
  QString out;
  out.reserve(kana.size());
  for (const QChar c : kana) {
    if (isSentenceEnd(c)) {
      appendPause(out, kSentence);
    } else if (c == u' ' || c == QChar(0x3000)) {
      if (!out.isEmpty() && out.back() != kPause && out.back() != kSentence && out.back() != u' ') out += u' ';
    } else if (c == kMark) {
      if (out.isEmpty()) continue;
      const QChar before = out.back();
      // A mark the voice cannot lengthen anything with says nothing.
      if (!vowelOf(before)) continue;
      // こおー: the voice has joined こお into one long vowel already; as
      // こ おー (two words) it says what was meant.
      const char vowel = bareVowel(before);
      if (vowel && out.size() >= 2 && vowelOf(out[out.size() - 2]) == vowel) out.insert(out.size() - 1, u' ');
      out += c;
    } else if (c == u'ヶ' || c == u'ゖ') {
      // 霞ヶ関, 柳ヶ瀬: the small ke of names is said が.
      out += u'が';
    } else if (c == u'ヵ' || c == u'ゕ') {
      out += u'か';
    } else if (c.isLetterOrNumber() || c.isMark()) {
      out += c;
    } else if (isPausingSymbol(c)) {
      appendPause(out, kPause);
    }
    // Any other symbol (※, ☆, 〒 ...) is not said.
  }
  while (!out.isEmpty() && (out.back() == kPause || out.back() == u' ')) out.chop(1);
  while (!out.isEmpty() && (out.front() == kPause || out.front() == kSentence || out.front() == u' '))
    out.remove(0, 1);
  return out;
}

QString speakableEnglish(const QString &english) {
  QString out;
  out.reserve(english.size());
  auto comma = [&out] {
    while (out.endsWith(u' ')) out.chop(1);
    if (!out.isEmpty() && !out.endsWith(u',')) out += u',';
    out += u' ';
  };
  for (const QChar c : english) {
    if (c == u'・' || c == u'･' || c == u'／' || c == u'/' || c == u'、' || c == u'，') {
      comma();
    } else if (c.category() == QChar::Punctuation_Open || c.category() == QChar::Punctuation_Close ||
               c == u'「' || c == u'」') {
      comma();
    } else if (c == u'。') {
      out += QStringLiteral(". ");
    } else if (c == u'　') {
      out += u' ';
    } else {
      out += c;
    }
  }
  // A comma left before a sentence's end or at the end says nothing more.
  out.replace(QStringLiteral(", ."), QStringLiteral("."));
  out.replace(QStringLiteral(",."), QStringLiteral("."));
  out = out.simplified();
  while (out.endsWith(u',')) out.chop(1);
  return out;
}

}  // namespace dez4
