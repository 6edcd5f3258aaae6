#include "sound/counter_reading.h"

#include <string_view>
#include <vector>

#include "sound/japanese_reader.h"

namespace dez4 {

namespace {

// The last element of a number: its units digit 1-9, or kTen, kHundred,
// kThousand, kLarge (ten thousand and above) when it ends in zeros.
enum LastElement : int { kZero = 0, kTen = 10, kHundred = 100, kThousand = 1000, kLarge = 10000 };

// A change of a counter after a number whose last element is `last`:
// numberEnd replaces that element's kana (kSmallTsu: its last kana becomes
// ッ, いち to いっ, じゅう to じゅっ, ひゃく to ひゃっ), counter is said instead of
// the counter's usual reading. Null leaves either as it is.
struct SoundChange {
  int last;
  const char16_t *numberEnd;
  const char16_t *counter;
};
// A number with a reading of its own before this counter (1日 ついたち).
struct WholeReading {
  int value;
  const char16_t *reading;
};

const char16_t *const kSmallTsu = u"ッ";

struct Counter {
  const char16_t *written;
  const char16_t *reading;  // null: only the whole readings apply
  std::vector<SoundChange> changes;
  std::vector<WholeReading> whole;
};

// Said like いっ, ろっ, はっ, じゅっ, ひゃっ before this counter's k-sound.
const std::vector<SoundChange> kGeminateBeforeK = {{1, kSmallTsu, nullptr},
                                                   {6, kSmallTsu, nullptr},
                                                   {8, kSmallTsu, nullptr},
                                                   {kTen, kSmallTsu, nullptr},
                                                   {kHundred, kSmallTsu, nullptr}};
const std::vector<SoundChange> kHourChanges = {
    {4, u"ヨ", nullptr}, {7, u"シチ", nullptr}, {9, u"ク", nullptr}};
const std::vector<SoundChange> kMinuteChanges = {
    {1, kSmallTsu, u"プン"},        {3, nullptr, u"プン"},         {4, nullptr, u"プン"},
    {6, kSmallTsu, u"プン"},        {8, kSmallTsu, u"プン"},       {kTen, kSmallTsu, u"プン"},
    {kHundred, kSmallTsu, u"プン"}, {kThousand, nullptr, u"プン"}, {kLarge, nullptr, u"プン"}};
const std::vector<SoundChange> kStickChanges = {{1, kSmallTsu, u"ポン"},       {3, nullptr, u"ボン"},
                                                {6, kSmallTsu, u"ポン"},       {8, kSmallTsu, u"ポン"},
                                                {kTen, kSmallTsu, u"ポン"},    {kHundred, kSmallTsu, u"ポン"},
                                                {kThousand, nullptr, u"ボン"}, {kLarge, nullptr, u"ボン"}};
const std::vector<SoundChange> kFloorChanges = {{1, kSmallTsu, nullptr},    {3, nullptr, u"ガイ"},
                                                {6, kSmallTsu, nullptr},    {8, kSmallTsu, nullptr},
                                                {kTen, kSmallTsu, nullptr}, {kHundred, kSmallTsu, nullptr}};
const std::vector<SoundChange> kChoumeChanges = {
    {1, kSmallTsu, nullptr}, {8, kSmallTsu, nullptr}, {kTen, kSmallTsu, nullptr}};
const std::vector<SoundChange> kAgeChanges = {{1, kSmallTsu, nullptr},
                                              {8, kSmallTsu, nullptr},
                                              {kTen, kSmallTsu, nullptr},
                                              {kHundred, kSmallTsu, nullptr}};
const std::vector<WholeReading> kThings = {{1, u"ヒトツ"}, {2, u"フタツ"}, {3, u"ミッツ"},
                                           {4, u"ヨッツ"}, {5, u"イツツ"}, {6, u"ムッツ"},
                                           {7, u"ナナツ"}, {8, u"ヤッツ"}, {9, u"ココノツ"}};
const std::vector<WholeReading> kThingsOrdinal = {{1, u"ヒトツメ"}, {2, u"フタツメ"}, {3, u"ミッツメ"},
                                                  {4, u"ヨッツメ"}, {5, u"イツツメ"}, {6, u"ムッツメ"},
                                                  {7, u"ナナツメ"}, {8, u"ヤッツメ"}, {9, u"ココノツメ"}};

// The counters of bus announcements. A longer written form wins over a
// shorter one (時間 over 時, 番線 over 番).
const Counter kCounters[] = {
    {u"分", u"フン", kMinuteChanges, {}},
    {u"時", u"ジ", kHourChanges, {{0, u"レイジ"}}},
    {u"時間", u"ジカン", kHourChanges, {}},
    {u"円", u"エン", {{4, u"ヨ", nullptr}}, {}},
    {u"円玉", u"エンダマ", {}, {}},
    {u"月", u"ガツ", {{4, u"シ", nullptr}, {7, u"シチ", nullptr}, {9, u"ク", nullptr}}, {}},
    {u"日",
     u"ニチ",
     {{4, u"ヨッ", u"カ"}, {7, u"シチ", nullptr}, {9, u"ク", nullptr}},
     {{1, u"ツイタチ"},
      {2, u"フツカ"},
      {3, u"ミッカ"},
      {5, u"イツカ"},
      {6, u"ムイカ"},
      {7, u"ナノカ"},
      {8, u"ヨウカ"},
      {9, u"ココノカ"},
      {10, u"トオカ"},
      {20, u"ハツカ"}}},
    {u"番", u"バン", {}, {}},
    {u"番目", u"バンメ", {}, {}},
    {u"番線", u"バンセン", {}, {}},
    {u"番のりば", u"バンノリバ", {}, {}},
    {u"番乗り場", u"バンノリバ", {}, {}},
    {u"番乗場", u"バンノリバ", {}, {}},
    {u"本", u"ホン", kStickChanges, {}},
    {u"個", u"コ", kGeminateBeforeK, {}},
    {u"回", u"カイ", kGeminateBeforeK, {}},
    {u"回目", u"カイメ", kGeminateBeforeK, {}},
    {u"階", u"カイ", kFloorChanges, {}},
    {u"人", u"ニン", {{4, u"ヨ", nullptr}}, {{1, u"ヒトリ"}, {2, u"フタリ"}}},
    {u"つ", nullptr, {}, kThings},
    {u"つ目", nullptr, {}, kThingsOrdinal},
    {u"か月", u"カゲツ", kGeminateBeforeK, {}},
    {u"ヶ月", u"カゲツ", kGeminateBeforeK, {}},
    {u"ヵ月", u"カゲツ", kGeminateBeforeK, {}},
    {u"カ月", u"カゲツ", kGeminateBeforeK, {}},
    {u"ケ月", u"カゲツ", kGeminateBeforeK, {}},
    {u"箇月", u"カゲツ", kGeminateBeforeK, {}},
    {u"丁目", u"チョウメ", kChoumeChanges, {}},
    {u"号", u"ゴウ", {}, {}},
    {u"号車", u"ゴウシャ", {}, {}},
    {u"号線", u"ゴウセン", {}, {}},
    {u"系統", u"ケイトウ", {}, {}},
    {u"年", u"ネン", {{4, u"ヨ", nullptr}}, {}},
    {u"歳", u"サイ", kAgeChanges, {{20, u"ハタチ"}}},
    {u"才", u"サイ", kAgeChanges, {{20, u"ハタチ"}}},
};

bool isDigit(const QString &text, qsizetype i) {
  return i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
}

// A run of digits at pos, grouped in threes by commas or not (1,250 and
// 10,000,000): its value in *digits and its length in text.
qsizetype scanDigits(const QString &text, qsizetype pos, QString *digits) {
  qsizetype end = pos;
  while (isDigit(text, end)) ++end;
  *digits = text.mid(pos, end - pos);
  if (end - pos > 3) return end - pos;
  while (end + 3 < text.size() && text[end] == QLatin1Char(',') && isDigit(text, end + 1) &&
         isDigit(text, end + 2) && isDigit(text, end + 3) && !isDigit(text, end + 4)) {
    *digits += text.mid(end + 1, 3);
    end += 4;
  }
  return end - pos;
}

qulonglong multiplierOf(QChar c) {
  switch (c.unicode()) {
    case u'億':
      return 100000000ULL;
    case u'万':
      return 10000;
    case u'千':
      return 1000;
    case u'百':
      return 100;
    default:
      return 0;
  }
}

// The number at pos: digits, and digits with the kanji of large numbers
// (3千 3000, 1万5千 15000, 2万500 20500). Its value in *digits, its length in
// text.
qsizetype scanNumber(const QString &text, qsizetype pos, QString *digits) {
  const qsizetype plain = scanDigits(text, pos, digits);
  if (digits->size() > 4) return plain;
  qulonglong total = 0;
  qulonglong below = ~0ULL;  // each kanji smaller than the one before
  qsizetype end = pos;
  while (isDigit(text, end)) {
    QString part;
    const qsizetype length = scanDigits(text, end, &part);
    const qulonglong value = part.toULongLong();
    const qulonglong multiplier = end + length < text.size() ? multiplierOf(text[end + length]) : 0;
    const qulonglong most = multiplier >= 10000 ? 9999 : 9;
    if (multiplier == 0 || multiplier >= below || value > most || part.size() > 4) {
      // Digits after the last kanji count as they are (1万5000).
      if (total > 0 && value < below) {
        total += value;
        end += length;
      }
      break;
    }
    total += value * multiplier;
    below = multiplier;
    end += length + 1;
  }
  if (total == 0) return plain;
  *digits = QString::number(total);
  return end - pos;
}

// The longest counter written at pos.
const Counter *counterAt(const QString &text, qsizetype pos) {
  const Counter *best = nullptr;
  qsizetype bestLength = 0;
  for (const Counter &counter : kCounters) {
    const QString written = QString::fromUtf16(counter.written);
    if (written.size() > bestLength && QStringView(text).mid(pos).startsWith(written)) {
      best = &counter;
      bestLength = written.size();
    }
  }
  return best;
}

int lastElement(qulonglong value) {
  if (value == 0) return kZero;
  if (value % 10 != 0) return int(value % 10);
  if (value % 100 != 0) return kTen;
  if (value % 1000 != 0) return kHundred;
  if (value % 10000 != 0) return kThousand;
  return kLarge;
}

// The number said before the counter; empty when the counter does not apply.
QString withCounter(const QString &digits, const Counter &counter) {
  const qulonglong value = digits.toULongLong();
  for (const WholeReading &whole : counter.whole)
    if (qulonglong(whole.value) == value) return QString::fromUtf16(whole.reading);
  if (!counter.reading) return {};
  QString number = reading_rules::numberReading(QString::number(value));
  QString said = QString::fromUtf16(counter.reading);
  const int last = lastElement(value);
  for (const SoundChange &change : counter.changes) {
    if (change.last != last) continue;
    if (change.numberEnd == kSmallTsu) {
      number.chop(1);
      number += QString::fromUtf16(kSmallTsu);
    } else if (change.numberEnd) {
      number.chop(reading_rules::numberReading(QString::number(last)).size());
      number += QString::fromUtf16(change.numberEnd);
    }
    if (change.counter) said = QString::fromUtf16(change.counter);
    break;
  }
  return number + said;
}

}  // namespace

qint64 kanjiNumberValue(const QString &text) {
  static const QString kDigitKanji = QStringLiteral("〇一二三四五六七八九");
  if (text.isEmpty() || text.size() > 16) return -1;
  qint64 total = 0, group = 0, digit = -1;
  for (const QChar c : text) {
    const qsizetype d = kDigitKanji.indexOf(c);
    if (d >= 0) {
      if (digit >= 0) return -1;  // 二三 is not a number
      digit = d;
      continue;
    }
    const qulonglong multiplier = c == u'十' ? 10 : multiplierOf(c);
    if (multiplier == 0) return -1;
    if (multiplier >= 10000) {
      group += std::max<qint64>(digit, 0);
      total += (group == 0 ? 1 : group) * qint64(multiplier);
      group = 0;
    } else {
      group += (digit < 0 ? 1 : digit) * qint64(multiplier);
    }
    digit = -1;
  }
  return total + group + std::max<qint64>(digit, 0);
}

QString withCounterWritten(qint64 value, const QString &counter) {
  if (value < 0) return {};
  for (const Counter &c : kCounters)
    if (QString::fromUtf16(c.written) == counter) return withCounter(QString::number(value), c);
  return {};
}

qsizetype readNumberAt(const QString &text, qsizetype pos, QString *katakana) {
  if (!isDigit(text, pos)) return 0;
  QString digits;
  const qsizetype length = scanNumber(text, pos, &digits);
  const qsizetype after = pos + length;
  const bool plainDigits = length == digits.size();
  // 12:30 is a time of day: じゅうにじさんじゅっぷん.
  if (plainDigits && length <= 2 && after + 2 < text.size() && text[after] == QLatin1Char(':') &&
      isDigit(text, after + 1) && isDigit(text, after + 2) && !isDigit(text, after + 3)) {
    const int hour = digits.toInt(), minute = text.mid(after + 1, 2).toInt();
    if (hour <= 24 && minute <= 59) {
      *katakana = withCounter(QString::number(hour), *counterAt(QStringLiteral("時"), 0));
      if (minute > 0) *katakana += withCounter(QString::number(minute), *counterAt(QStringLiteral("分"), 0));
      return length + 3;
    }
  }
  // 1.5 is いってんご; a counter after it keeps its usual reading.
  if (plainDigits && after + 1 < text.size() && text[after] == QLatin1Char('.') && isDigit(text, after + 1)) {
    qsizetype end = after + 1;
    while (isDigit(text, end)) ++end;
    const qulonglong whole = digits.toULongLong();
    QString said = whole == 0 ? QStringLiteral("レイ") : reading_rules::numberReading(QString::number(whole));
    const int last = lastElement(whole);
    if (last == 1 || last == 8 || last == kTen || last == kHundred) {
      said.chop(1);
      said += u'ッ';
    }
    said += QStringLiteral("テン");
    for (qsizetype i = after + 1; i < end; ++i) said += reading_rules::numberReading(text.mid(i, 1));
    if (const Counter *counter = counterAt(text, end); counter && counter->reading) {
      said += QString::fromUtf16(counter->reading);
      end += qsizetype(QString::fromUtf16(counter->written).size());
    }
    *katakana = said;
    return end - pos;
  }
  // Beyond sixteen digits a number is read digit by digit, without a counter.
  if (digits.size() <= 16) {
    if (const Counter *counter = counterAt(text, after)) {
      const qsizetype end = after + qsizetype(QString::fromUtf16(counter->written).size());
      const qulonglong value = digits.toULongLong();
      QString said;
      if (counter->written == std::u16string_view(u"日") && value == 1 && isDigit(text, end)) {
        // 1日3便: a day, not the first of the month.
        said = QStringLiteral("イチニチ");
      } else if (counter->written == std::u16string_view(u"分") && end + 1 < text.size() &&
                 text[end] == u'の' && isDigit(text, end + 1)) {
        // 3分の1 is a fraction: さんぶんのいち.
        said = reading_rules::numberReading(QString::number(value)) + QStringLiteral("ブン");
      } else {
        said = withCounter(digits, *counter);
      }
      if (!said.isEmpty()) {
        *katakana = said;
        return end - pos;
      }
    }
  }
  *katakana = reading_rules::numberReading(digits);
  return length;
}

}  // namespace dez4
