#include "sound/japanese_reader.h"

#include <mecab.h>

#include <QFileInfo>
#include <QStringList>
#include <QVector>
#include <array>
#include <vector>

namespace dez4 {

namespace reading_rules {

namespace {

const std::array<const char16_t *, 10> kDigits = {u"ゼロ", u"イチ", u"ニ",   u"サン", u"ヨン",
                                                  u"ゴ",   u"ロク", u"ナナ", u"ハチ", u"キュウ"};

// 1..9999 in katakana.
QString underTenThousand(int v) {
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

QString toHiragana(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    const char16_t u = c.unicode();
    if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE) c = QChar(char16_t(u - 0x60));
  }
  return out;
}

QString numberReading(const QString &digits) {
  if (digits.isEmpty()) return {};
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
    if (v == 0) continue;
    QString part = underTenThousand(v);
    // 一千万 is いっせんまん.
    if (group > 0 && v == 1000) part = QStringLiteral("イッセン");
    if (group > 0 && v == 1) part = QStringLiteral("イチ");
    out += part + QString::fromUtf16(kUnits[size_t(group)]);
  }
  return out;
}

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

const QChar kPause(0x3001);  // 、

bool isKana(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC;
}
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A word the dictionary has no reading for: digits, letters and kana are read
// by themselves, other characters are left as they are.
QString spelled(const QString &surface) {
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
  return kind == u"句点" || kind == u"読点" || kind == u"空白" || kind == u"括弧開" || kind == u"括弧閉" ||
         surface == u"・" || surface == u"," || surface == u"." || surface == u"!" || surface == u"?";
}

void appendPause(QString &out) {
  if (!out.isEmpty() && !out.endsWith(kPause)) out += kPause;
}

struct Word {
  QString surface;
  QString reading;  // katakana
  bool pause = false;
};

// いちちょうめ, はちちょうめ, じゅうちょうめ are said いっ-, はっ-, じゅっちょうめ.
void applySoundChanges(std::vector<Word> &words) {
  for (size_t i = 1; i < words.size(); ++i) {
    if (!words[i].reading.startsWith(u"チョウメ")) continue;
    QString &before = words[i - 1].reading;
    for (const auto &[from, to] :
         {std::pair{u"イチ", u"イッ"}, std::pair{u"ハチ", u"ハッ"}, std::pair{u"ジュウ", u"ジュッ"}}) {
      const QString f = QString::fromUtf16(from);
      if (before.endsWith(f)) {
        before.chop(f.size());
        before += QString::fromUtf16(to);
        break;
      }
    }
  }
}

const char *const kDictionaryFolders[] = {
    "/var/lib/mecab/dic/ipadic-utf8",
    "/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8",
    "/usr/lib/aarch64-linux-gnu/mecab/dic/ipadic-utf8",
    "/usr/lib/mecab/dic/ipadic-utf8",
    "/usr/local/lib/mecab/dic/ipadic-utf8",
};

// Words of bus announcements that the dictionary reads as another word
// (降り as in rain, 後 as in ご-, 停 without its verb). They come after the
// readings file, which can still override them.
const ReadingsTable &announcementWords() {
  static const ReadingsTable table = [] {
    ReadingsTable t;
    t.add(QStringLiteral("お降り"), QStringLiteral("おおり"));
    t.add(QStringLiteral("後払い"), QStringLiteral("あとばらい"));
    t.add(QStringLiteral("停ま"), QStringLiteral("とま"));
    return t;
  }();
  return table;
}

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
  delete tagger_;
  delete model_;
}

QString JapaneseReader::dictionaryReading(const QString &segment) const {
  const QByteArray utf8 = segment.toUtf8();
  std::vector<Word> words;
  for (const MeCab::Node *node = tagger_->parseToNode(utf8.constData(), size_t(utf8.size())); node;
       node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    Word word;
    word.surface = QString::fromUtf8(node->surface, int(node->length));
    const QStringList feature = QString::fromUtf8(node->feature).split(QLatin1Char(','));
    const QString kind = feature.value(0);
    // Spaces before a word are not a word of their own.
    if (node->rlength > node->length) words.push_back(Word{QString(), QString(), true});
    if (kind == u"記号") {
      word.pause = isPausingSymbol(word.surface, feature.value(1));
      if (!word.pause) word.reading = spelled(word.surface);
    } else if (kind == u"助詞" && word.surface == u"は") {
      word.reading = QStringLiteral("ワ");
    } else if (kind == u"助詞" && word.surface == u"へ") {
      word.reading = QStringLiteral("エ");
    } else if (feature.size() > 7 && feature[7] != u"*" && !feature[7].isEmpty()) {
      word.reading = feature[7];
    } else {
      word.reading = spelled(word.surface);
    }
    words.push_back(word);
  }
  applySoundChanges(words);
  QString out;
  for (const Word &word : words) {
    if (word.pause)
      appendPause(out);
    else
      out += word.reading;
  }
  return out;
}

QString JapaneseReader::reading(const QString &text, const ReadingsTable &readings) const {
  const QString normal = ReadingsTable::normalise(text);
  QString out;
  QString pending;
  auto flush = [&] {
    if (pending.isEmpty()) return;
    QString part = dictionaryReading(pending);
    if (part.startsWith(kPause) && (out.isEmpty() || out.endsWith(kPause))) part.remove(0, 1);
    out += part;
    pending.clear();
  };
  for (qsizetype pos = 0; pos < normal.size();) {
    QString reading;
    qsizetype length = readings.match(normal, pos, &reading);
    if (length == 0) length = announcementWords().match(normal, pos, &reading);
    if (length > 0) {
      flush();
      out += reading;
      pos += length;
    } else {
      pending += normal[pos++];
    }
  }
  flush();
  while (out.startsWith(kPause)) out.remove(0, 1);
  while (out.endsWith(kPause)) out.chop(1);
  return toHiragana(out);
}

}  // namespace dez4
