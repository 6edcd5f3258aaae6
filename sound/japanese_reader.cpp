#include "sound/japanese_reader.h"

#include <mecab.h>

#include <QFileInfo>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <array>
#include <vector>

#include "sound/announcement_words.h"
#include "sound/counter_reading.h"
#include "sound/person_kata.h"
#include "sound/speakable_text.h"

namespace dez4 {

namespace reading_rules {

namespace {

// Indexed by digit value, so callers must pass 0 to 9.
const std::array<const char16_t *, 10> kDigits = {u"ゼロ", u"イチ", u"ニ",   u"サン", u"ヨン",
                                                  u"ゴ",   u"ロク", u"ナナ", u"ハチ", u"キュウ"};

// 1..9999 in katakana.
QString underTenThousand(int v) {
  // A leading one is silent before thousand, hundred and ten, and some digits change the sound of
  // the unit, so these are written out. 3685 gives サンゼン, ロッピャク, ハチジュウ, ゴ. Zero gives an empty
  // string, which is why numberReading deals with zero itself.
  QString out;
  const int thousands = v / 1000, hundreds = v / 100 % 10, tens = v / 10 % 10, units = v % 10;
  if (thousands == 1)
    out += u"セン";
  else if (thousands == 3)
    out += u"サンゼン";
  else if (thousands == 8)
    out += u"ハッセン";
  else if (thousands > 0)
    out += QString::fromUtf16(kDigits[size_t(thousands)]) + QStringLiteral("セン");
  if (hundreds == 1)
    out += u"ヒャク";
  else if (hundreds == 3)
    out += u"サンビャク";
  else if (hundreds == 6)
    out += u"ロッピャク";
  else if (hundreds == 8)
    out += u"ハッピャク";
  else if (hundreds > 0)
    out += QString::fromUtf16(kDigits[size_t(hundreds)]) + QStringLiteral("ヒャク");
  if (tens == 1)
    out += u"ジュウ";
  else if (tens > 0)
    out += QString::fromUtf16(kDigits[size_t(tens)]) + QStringLiteral("ジュウ");
  if (units > 0) out += QString::fromUtf16(kDigits[size_t(units)]);
  return out;
}

}  // namespace

// The two kana blocks lie 0x60 apart, so ア (0x30A2) becomes あ (0x3042); the iteration marks ヽ and
// ヾ move by the same distance. The long vowel mark ー is outside both ranges and stays, so a spoken
// form keeps its marks.
QString toHiragana(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    const char16_t u = c.unicode();
    if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE) c = QChar(char16_t(u - 0x60));
  }
  return out;
}

namespace {

// The vowel a kana ends in: 'a', 'i', 'u', 'e', 'o', or 0 for ン, ッ, ー and
// anything that is not kana.
char vowelOf(QChar c) {
  // Just the o and u endings are looked up, because spokenForm lengthens no others; the rest gives
  // 0.
  static const QString kO =
      QStringLiteral("おこごそぞとどのほぼぽもよょろをオコゴソゾトドノホボポモヨョロヲォォ");
  static const QString kU =
      QStringLiteral("うくぐすずつづぬふぶぷむゆゅるゥウクグスズツヅヌフブプムユュルヴ");
  if (kO.contains(c)) return 'o';
  if (kU.contains(c)) return 'u';
  return 0;
}

}  // namespace

// Replaces う after an o or u sound, and お after an o sound, with ー: トウキョウ becomes トーキョー. The
// previous character is read from the string being changed, and ー has no vowel here, so a third
// vowel in a row stays: オオウ becomes オーウ.
QString spokenForm(const QString &kana) {
  QString out = kana;
  for (qsizetype i = 1; i < out.size(); ++i) {
    const char16_t u = out[i].unicode();
    const char before = vowelOf(out[i - 1]);
    const bool isU = u == u'う' || u == u'ウ';
    const bool isO = u == u'お' || u == u'オ';
    if ((isU && (before == 'o' || before == 'u')) || (isO && before == 'o')) out[i] = QChar(0x30FC);
  }
  return out;
}

// Expects digits only, since each one indexes kDigits. 12050 splits into the groups 1 and 2050 and
// gives イチマン, then ニセンゴジュウ.
QString numberReading(const QString &digits) {
  if (digits.isEmpty()) return {};
  // A leading zero marks a code rather than a quantity, so 007 is read ゼロゼロナナ. More than 16 digits
  // would need a unit above チョウ, the last of the four groups of four, and is also read digit by
  // digit.
  if ((digits.size() > 1 && digits.front() == QLatin1Char('0')) || digits.size() > 16) {
    QString out;
    for (QChar d : digits) out += QString::fromUtf16(kDigits[size_t(d.digitValue())]);
    return out;
  }
  const qulonglong value = digits.toULongLong();
  if (value == 0) return QString::fromUtf16(kDigits[0]);
  static const std::array<const char16_t *, 4> kUnits = {u"", u"マン", u"オク", u"チョウ"};
  QString out;
  for (int group = 3; group >= 0; --group) {
    qulonglong divisor = 1;
    for (int i = 0; i < group; ++i) divisor *= 10000;
    const int v = int(value / divisor % 10000);
    // An empty group must add no unit: 100000000 is イチオク, without マン after it.
    if (v == 0) continue;
    QString part = underTenThousand(v);
    // 一千万 is いっせんまん.
    if (group > 0 && v == 1000) part = QStringLiteral("イッセン");
    if (group > 0 && v == 1) part = QStringLiteral("イチ");
    out += part + QString::fromUtf16(kUnits[size_t(group)]);
  }
  return out;
}

// An empty result means the character is not a letter from A to Z in either case; spelled() relies
// on this to try its other rules.
QString letterName(QChar letter) {
  static const std::array<const char16_t *, 26> kNames = {
      u"エー",   u"ビー",   u"シー", u"ディー", u"イー",       u"エフ",     u"ジー", u"エイチ", u"アイ",
      u"ジェイ", u"ケー",   u"エル", u"エム",   u"エヌ",       u"オー",     u"ピー", u"キュー", u"アール",
      u"エス",   u"ティー", u"ユー", u"ブイ",   u"ダブリュー", u"エックス", u"ワイ", u"ゼット"};
  const char16_t u = letter.toUpper().unicode();
  if (u < u'A' || u > u'Z') return {};
  return QString::fromUtf16(kNames[size_t(u - u'A')]);
}

}  // namespace reading_rules

using namespace reading_rules;

namespace {

const QChar kPause(0x3001);     // 、
const QChar kSentence(0x3002);  // 。

bool isKana(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC;
}
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A word the dictionary has no reading for: digits, letters and kana are read
// by themselves, other characters are left as they are.
QString spelled(const QString &surface) {
  // A run of digits is taken whole so that it reads as one number: B12 gives ビージュウニ. A symbol that
  // is no letter, number or kana adds nothing, so the result can be empty.
  QString out;
  for (qsizetype i = 0; i < surface.size();) {
    if (isAsciiDigit(surface[i])) {
      qsizetype end = i;
      while (end < surface.size() && isAsciiDigit(surface[end])) ++end;
      out += numberReading(surface.mid(i, end - i));
      i = end;
      continue;
    }
    const QString name = letterName(surface[i]);
    if (!name.isEmpty())
      out += name;
    else if (surface[i].isLetterOrNumber() || isKana(surface[i]))
      out += surface[i];
    ++i;
  }
  return out;
}

// Punctuation and spaces make a short pause; other symbols (〜, ※ ...) say nothing.
bool isPausingSymbol(const QString &surface, const QString &kind) {
  // The kind here is the dictionary's first subdivision, not the part of speech. With an empty
  // kind the answer depends on the surface alone.
  return kind == u"句点" || kind == u"読点" || kind == u"空白" || kind == u"括弧開" || kind == u"括弧閉" ||
         surface == u"・" || surface == u"," || surface == u"." || surface == u"!" || surface == u"?";
}

// 。, ！ and ？ end a sentence, which the voice gives its longer pause.
bool endsSentence(const QString &surface, const QString &kind) {
  return kind == u"句点" || surface == u"." || surface == u"!" || surface == u"?" || surface == u"！" ||
         surface == u"？";
}

bool isPause(QChar c) { return c == kPause || c == kSentence; }

// A pause at the start of a segment is kept: the segment may follow a
// number or a name (1,2番); read() drops it where nothing comes before. A
// sentence's end outweighs a short pause beside it.
void appendPause(QString &out, QChar pause) {
  if (!out.isEmpty() && isPause(out.back())) {
    if (pause == kSentence) out.back() = kSentence;
    return;
  }
  out += pause;
}

struct Word {
  QString surface;
  QString kind;      // part of speech
  QString subKind;   // its first subdivision
  QString baseForm;  // 原形
  QString reading;   // katakana, as spelt
  QString spoken;    // katakana, as said
  QChar pause;       // 、 or 。 for punctuation, null for a word
};

// Kanji numerals before 丁目 (digits have counter_reading.h): いちちょうめ,
// はちちょうめ, じゅうちょうめ are said いっ-, はっ-, じゅっちょうめ.
void applySoundChanges(std::vector<Word> &words) {
  for (size_t i = 1; i < words.size(); ++i) {
    if (!words[i].reading.startsWith(u"チョウメ")) continue;
    // Both forms are changed, and they may end differently: the spelt form of ten ends in ジュウ, the
    // spoken one in ジュー, hence both entries in the list.
    for (QString *before : {&words[i - 1].reading, &words[i - 1].spoken}) {
      for (const auto &[from, to] : {std::pair{u"イチ", u"イッ"}, std::pair{u"ハチ", u"ハッ"},
                                     std::pair{u"ジュウ", u"ジュッ"}, std::pair{u"ジュー", u"ジュッ"}}) {
        const QString f = QString::fromUtf16(from);
        if (before->endsWith(f)) {
          before->chop(f.size());
          *before += QString::fromUtf16(to);
          break;
        }
      }
    }
  }
}

bool isNoun(const Word &word) { return word.kind == u"名詞"; }

// Kanji numerals the dictionary gives as numbers of their own, followed by a
// counter it gives as a word of its own (四時, 三本, 二人, 十四日): read by the
// counter table as digits are. Names it knows whole (六本木, 四日市) stay.
void applyKanjiCounters(std::vector<Word> &words) {
  for (size_t i = 0; i < words.size(); ++i) {
    size_t end = i;
    QString numeral;
    // The numeral may be spread over several words: 十 and 四 before 日 are joined to 十四 and valued
    // together.
    while (end < words.size() && words[end].kind == u"名詞" && words[end].subKind == u"数" &&
           kanjiNumberValue(words[end].surface) >= 0) {
      numeral += words[end].surface;
      ++end;
    }
    if (end == i || end >= words.size()) continue;
    const qint64 value = kanjiNumberValue(numeral);
    // The longest counter made of whole words: 番, 番のりば.
    QString counter, said;
    size_t counterEnd = end;
    // Up to three words are tried as the counter, and a later match replaces an earlier one, so
    // the longest wins.
    for (size_t k = end; k < words.size() && k < end + 3; ++k) {
      counter += words[k].surface;
      const QString reading = withCounterWritten(value, counter);
      if (!reading.isEmpty()) {
        said = reading;
        counterEnd = k + 1;
      }
    }
    // The whole numeral is skipped when no counter fits. Going on from its second word would read
    // the tail of 十四 as a number of its own.
    if (said.isEmpty() || words[end].subKind != u"接尾") {
      i = end - 1;
      continue;
    }
    // The reading covers numeral and counter together, so it goes on the first word and the others
    // are emptied. They stay in the list, so later passes still see their surface and kind.
    words[i].reading = said;
    words[i].spoken = spokenForm(said);
    for (size_t k = i + 1; k < counterEnd; ++k) words[k].reading = words[k].spoken = QString();
    i = counterEnd - 1;
  }
}

// 行き and 行 after a place name, as in 緑町車庫行き, are ゆき; the verb 行きます
// stays いき.
void applyDestinationReading(std::vector<Word> &words, bool afterName) {
  for (size_t i = 0; i < words.size(); ++i) {
    Word &word = words[i];
    if (word.surface != u"行き" && word.surface != u"行") continue;
    // The first word of a segment has no predecessor here, so read() tells whether a matched name
    // stood just before it.
    const bool afterPlace = i > 0 ? isNoun(words[i - 1]) : afterName;
    if (!afterPlace) continue;
    const Word *next = i + 1 < words.size() ? &words[i + 1] : nullptr;
    const bool verbEnding =
        next && next->kind == u"助動詞" && (next->baseForm == u"ます" || next->baseForm == u"たい");
    // As a verb, 行き changes only at the start of a segment, after a name and without ます or たい
    // behind it; inside a segment the dictionary's choice of verb is kept.
    if (word.kind == u"動詞" && (verbEnding || i > 0)) continue;
    if (word.kind != u"名詞" && word.kind != u"動詞") continue;
    word.reading = word.spoken = QStringLiteral("ユキ");
  }
}

// 通り after a place name is どおり (立川町通り, with 立川町 from the readings
// file); この通り stays とおり.
void applyStreetReading(std::vector<Word> &words, bool afterName) {
  for (size_t i = 0; i < words.size(); ++i) {
    Word &word = words[i];
    if (word.surface != u"通り" && word.surface != u"通") continue;
    const bool afterPlace = i > 0 ? isNoun(words[i - 1]) && words[i - 1].subKind != u"代名詞" : afterName;
    if (!afterPlace || word.reading.startsWith(u"ド")) continue;
    word.reading = QStringLiteral("ドオリ");
    word.spoken = QStringLiteral("ドーリ");
  }
}

// Tried in this order; the first folder that gives a working UTF-8 dictionary is used.
const char *const kDictionaryFolders[] = {
    "/var/lib/mecab/dic/ipadic-utf8",
    "/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8",
    "/usr/lib/aarch64-linux-gnu/mecab/dic/ipadic-utf8",
    "/usr/lib/mecab/dic/ipadic-utf8",
    "/usr/local/lib/mecab/dic/ipadic-utf8",
};

}  // namespace

std::unique_ptr<JapaneseReader> JapaneseReader::create() {
  for (const char *folder : kDictionaryFolders) {
    if (!QFileInfo(QString::fromLatin1(folder) + QStringLiteral("/sys.dic")).isFile()) continue;
    // No resource file: every option MeCab needs is given here, so a user's
    // or the system's own configuration cannot change the dictionary used.
    QByteArray dir(folder);
    std::array<char *, 5> argv = {const_cast<char *>("mecab"), const_cast<char *>("-r"),
                                  const_cast<char *>("/dev/null"), const_cast<char *>("-d"), dir.data()};
    MeCab::Model *model = MeCab::createModel(int(argv.size()), argv.data());
    if (!model) continue;
    const MeCab::DictionaryInfo *info = model->dictionary_info();
    const QString charset = info ? QString::fromLatin1(info->charset).toLower() : QString();
    MeCab::Tagger *tagger = nullptr;
    // Words and features are decoded as UTF-8 and compared with Japanese literals, so a dictionary
    // in another encoding is passed over and the next folder is tried.
    if (charset == u"utf-8" || charset == u"utf8") tagger = model->createTagger();
    if (!tagger) {
      delete model;
      continue;
    }
    std::unique_ptr<JapaneseReader> reader(new JapaneseReader);
    reader->model_ = model;
    reader->tagger_ = tagger;
    reader->dictionaryFolder_ = QString::fromLatin1(folder);
    return reader;
  }
  return nullptr;
}

JapaneseReader::~JapaneseReader() {
  // The tagger was made from the model and has to go first.
  delete tagger_;
  delete model_;
}

JapaneseReader::Kana JapaneseReader::dictionaryReading(const QString &segment, bool afterName,
                                                       const QString &before) const {
  const QByteArray utf8 = segment.toUtf8();
  std::vector<Word> words;
  for (const MeCab::Node *node = tagger_->parseToNode(utf8.constData(), size_t(utf8.size())); node;
       node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    Word word;
    word.surface = QString::fromUtf8(node->surface, int(node->length));
    // IPADIC: 品詞,細分類1,細分類2,細分類3,活用型,活用形,原形,読み,発音
    const QStringList feature = QString::fromUtf8(node->feature).split(QLatin1Char(','));
    word.kind = feature.value(0);
    word.subKind = feature.value(1);
    word.baseForm = feature.value(6);
    // Spaces before a word are not a word of their own.
    if (node->rlength > node->length) words.push_back(Word{{}, {}, {}, {}, {}, {}, kPause});
    auto known = [&](int field) {
      return feature.size() > field && feature[field] != u"*" && !feature[field].isEmpty();
    };
    // The dictionary takes a comma between digits for a noun of its own.
    if (word.kind == u"記号" || isPausingSymbol(word.surface, QString())) {
      if (isPausingSymbol(word.surface, feature.value(1)))
        word.pause = endsSentence(word.surface, feature.value(1)) ? kSentence : kPause;
      else
        word.reading = word.spoken = spelled(word.surface);
    } else if (word.kind == u"助詞" && word.surface == u"は") {
      word.reading = word.spoken = QStringLiteral("ワ");
    } else if (word.kind == u"助詞" && word.surface == u"へ") {
      word.reading = word.spoken = QStringLiteral("エ");
    } else if (word.surface == u"方" && word.subKind == u"非自立" &&
               isPersonKata(before + QString::fromUtf8(utf8.constData(), int(node->surface - utf8.constData())),
                            QString::fromUtf8(node->surface + node->length))) {
      word.reading = word.spoken = QStringLiteral("カタ");
    } else if (known(7)) {
      word.reading = feature[7];
      word.spoken = known(8) ? feature[8] : feature[7];
    } else {
      word.reading = spelled(word.surface);
      word.spoken = spokenForm(word.reading);
    }
    words.push_back(word);
  }
  applyKanjiCounters(words);
  applySoundChanges(words);
  applyDestinationReading(words, afterName);
  applyStreetReading(words, afterName);
  Kana out;
  for (const Word &word : words) {
    if (!word.pause.isNull()) {
      appendPause(out.spelt, word.pause);
      appendPause(out.spoken, word.pause);
    } else {
      out.spelt += word.reading;
      out.spoken += word.spoken;
    }
  }
  return out;
}

JapaneseReader::Kana JapaneseReader::read(const QString &text, const ReadingsTable &readings) const {
  QString normal = ReadingsTable::normalise(text);
  // A line break in a broadcast text ends a sentence.
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("。"));
  normal.replace(u'\n', u'。');
  normal.replace(u'\r', u'。');
  Kana out;
  QString pending;
  qsizetype pendingStart = 0;
  bool pendingAfterName = false;
  auto append = [&](QString &to, QString part) {
    if (!part.isEmpty() && isPause(part.front()) && (to.isEmpty() || isPause(to.back()))) {
      if (!to.isEmpty() && part.front() == kSentence) to.back() = kSentence;
      part.remove(0, 1);
    }
    to += part;
  };
  auto flush = [&] {
    if (pending.isEmpty()) return;
    const Kana part = dictionaryReading(pending, pendingAfterName, normal.left(pendingStart));
    append(out.spelt, part.spelt);
    append(out.spoken, part.spoken);
    pending.clear();
  };
  for (qsizetype pos = 0; pos < normal.size();) {
    QString reading, spoken;
    bool name = true;
    qsizetype length = readings.match(normal, pos, &reading, &spoken);
    if (length == 0) length = announcementWords().match(normal, pos, &reading, &spoken);
    if (length == 0) {
      length = readNumberAt(normal, pos, &reading);
      name = false;
    }
    if (length > 0) {
      flush();
      out.spelt += reading;
      out.spoken += spoken.isEmpty() ? spokenForm(reading) : spoken;
      pendingAfterName = name;
      pos += length;
    } else {
      if (pending.isEmpty()) pendingStart = pos;
      pending += normal[pos++];
    }
  }
  flush();
  for (QString *kana : {&out.spelt, &out.spoken}) {
    while (!kana->isEmpty() && isPause(kana->front())) kana->remove(0, 1);
    while (!kana->isEmpty() && isPause(kana->back())) kana->chop(1);
    *kana = toHiragana(*kana);
  }
  // Readings from the file come as they were written: what the voice cannot
  // say in them (・, a misplaced ー) is mended here, with the dictionary's.
  out.spoken = speakableKana(out.spoken);
  return out;
}

QStringList JapaneseReader::unknownWords(const QString &text) const {
  const QByteArray utf8 = ReadingsTable::normalise(text).toUtf8();
  QStringList unknown;
  for (const MeCab::Node *node = tagger_->parseToNode(utf8.constData(), size_t(utf8.size())); node;
       node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    const QString surface = QString::fromUtf8(node->surface, int(node->length));
    const QStringList feature = QString::fromUtf8(node->feature).split(QLatin1Char(','));
    if (feature.size() > 7 && feature[7] != u"*" && !feature[7].isEmpty()) continue;
    // By code point: a kanji beyond the first plane (𠮷) is a pair of halves.
    const QList<uint> points = surface.toUcs4();
    const bool kanji = std::any_of(points.begin(), points.end(), [](uint point) {
      return QChar::script(char32_t(point)) == QChar::Script_Han;
    });
    if (kanji && !unknown.contains(surface)) unknown.append(surface);
  }
  return unknown;
}

// Long vowels stay as written here, as in とうきょう, where spokenReading gives とーきょー. The particles は
// and へ found by the dictionary are わ and え in both.
QString JapaneseReader::reading(const QString &text, const ReadingsTable &readings) const {
  return read(text, readings).spelt;
}

QString JapaneseReader::spokenReading(const QString &text, const ReadingsTable &readings) const {
  return read(text, readings).spoken;
}

}  // namespace dez4
