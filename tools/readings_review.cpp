#include "tools/readings_review.h"

#include <QChar>
#include <QHash>
#include <algorithm>

#include "sound/japanese_reader.h"

namespace dez4 {

namespace readings_review {

namespace {

// Characters that place names read in several common ways, with those
// readings: the dictionary picks one, and a stop's name may well want another.
struct SeveralReadings {
  char16_t character;
  const char16_t *readings;
};
constexpr SeveralReadings kSeveralReadings[] = {
    {u'町', u"まち/ちょう"},  {u'東', u"あずま/ひがし"}, {u'橋', u"はし/ばし/きょう"},
    {u'谷', u"や/たに/だに"}, {u'田', u"た/だ"},         {u'原', u"はら/ばら/わら"},
    {u'川', u"かわ/がわ"},    {u'山', u"やま/さん"},     {u'上', u"かみ/うえ"},
    {u'下', u"しも/した"},    {u'新', u"しん/にい"},     {u'日', u"ひ/にち"},
};

bool isKana(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC;
}

QString kanaOnly(const QString &reading) {
  QString kana;
  for (const QChar c : reading)
    if (isKana(c)) kana += c;
  return reading_rules::spokenForm(reading_rules::toHiragana(kana));
}

}  // namespace

QString commonReadings(QChar character) {
  for (const SeveralReadings &entry : kSeveralReadings)
    if (entry.character == character.unicode()) return QString::fromUtf16(entry.readings);
  return QString();
}

QString severalReadingCharacters(const QString &name) {
  QString found;
  for (const QChar c : name)
    if (!commonReadings(c).isEmpty() && !found.contains(c)) found += c;
  return found;
}

bool sameReading(const QString &a, const QString &b) { return kanaOnly(a) == kanaOnly(b); }

}  // namespace readings_review

std::vector<ReviewedName> reviewReadings(const std::vector<std::pair<QString, QString>> &names,
                                         const JapaneseReader &reader) {
  using namespace readings_review;
  // The first reading given for a name, from whichever of its stops gives one.
  std::vector<std::pair<QString, QString>> unique;
  QHash<QString, std::size_t> seen;
  for (const auto &[name, given] : names) {
    if (name.trimmed().isEmpty()) continue;
    const auto found = seen.constFind(name);
    if (found == seen.constEnd()) {
      seen.insert(name, unique.size());
      unique.emplace_back(name, given.simplified());
    } else if (unique[*found].second.isEmpty()) {
      unique[*found].second = given.simplified();
    }
  }
  std::vector<ReviewedName> reviewed;
  const ReadingsTable dictionaryAlone;
  for (const auto &[name, given] : unique) {
    ReviewedName r;
    r.name = name;
    r.given = given;
    r.dictionary = reader.reading(name, dictionaryAlone);
    r.spoken = reader.spokenReading(name, dictionaryAlone);
    r.characters = severalReadingCharacters(name);
    r.unknownWords = reader.unknownWords(name);
    if (!r.given.isEmpty())
      r.doubt = sameReading(r.given, r.dictionary) ? ReviewDoubt::Agrees : ReviewDoubt::Differs;
    else if (!r.characters.isEmpty())
      r.doubt = ReviewDoubt::SeveralReadings;
    else if (!r.unknownWords.isEmpty())
      r.doubt = ReviewDoubt::UnknownWord;
    else
      r.doubt = ReviewDoubt::DictionaryOnly;
    reviewed.push_back(r);
  }
  std::stable_sort(reviewed.begin(), reviewed.end(),
                   [](const ReviewedName &a, const ReviewedName &b) { return a.doubt < b.doubt; });
  return reviewed;
}

QByteArray reviewedReadingsFile(const std::vector<ReviewedName> &names, QStringList *skipped) {
  using namespace readings_review;
  QString text = QStringLiteral(
      "# 停留所名の読み（dez4-data readings review）/ stop name readings\n"
      "# 「# 要確認」の次の行は辞書の読みです。聞いて確かめ、直したら印の行を消してください。\n"
      "# (the line after \"# 要確認 / check\" is the dictionary's reading: listen, correct it,\n"
      "# then delete the mark; a line starting with # is not used)\n");
  for (const ReviewedName &r : names) {
    // The reader splits a line at its first comma, takes a line starting
    // with # as a comment and drops the quotes around a field.
    const QString reading = r.given.isEmpty() ? r.dictionary : r.given;
    const QString written = r.name.trimmed();
    if (written.contains(u',') || written.startsWith(u'#') || reading.contains(u',') ||
        written.contains(u'\n') || written.contains(u'\r') ||
        (written.startsWith(u'"') && written.endsWith(u'"'))) {
      if (skipped) skipped->append(r.name);
      continue;
    }
    if (!r.given.isEmpty()) {
      text += written + u',' + reading + u'\n';
      continue;
    }
    text += QStringLiteral("# 要確認 / check");
    for (const QChar c : r.characters) text += u' ' + QString(c) + u' ' + commonReadings(c);
    // The dictionary's reading of a word it does not know is no reading at
    // all: the line waits, as a comment, for the reading to be written in.
    const bool unread = !r.unknownWords.isEmpty();
    if (unread) text += QStringLiteral(" 辞書にない語 / not in the dictionary: ") + r.unknownWords.join(u' ');
    text += u'\n';
    if (unread) text += u'#';
    text += written + u',' + reading;
    // The voice says an entry's reading by the usual long-vowel rule; where
    // the dictionary says the name otherwise, its own form goes with it.
    if (reading_rules::spokenForm(reading) != r.spoken) text += u',' + r.spoken;
    text += u'\n';
  }
  return text.toUtf8();
}

}  // namespace dez4
