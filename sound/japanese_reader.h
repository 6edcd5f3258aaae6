#pragma once

// Japanese text to kana, in two forms: the reading as it is spelt, shown to
// people (ぎんこう, ちょうめ), and the spoken form handed to the voice, with
// long vowels as an announcer says them (ぎんこー, ちょーめ). At each position
// the readings file comes first (the longest written form), then the words
// of bus announcements that the dictionary misreads (お降り, 方面), then a
// number in digits with its counter (30分 さんじゅっぷん, counter_reading.h),
// and the MeCab dictionary (IPADIC) for the rest, word by word: its reading
// field for the spelt form, its pronunciation field for the spoken one.
// Particles は and へ are read わ and え; 行き after a place name is ゆき; 方 is
// かた where it means a person (person_kata.h); Latin letters are read by
// their names in Japanese; 。！？ and line breaks end a sentence (「。」), spaces
// and other punctuation make a short pause (「、」) and other symbols nothing.
// The spoken form is finally put in the form the voice can say
// (speakable_text.h).

#include <QString>
#include <QStringList>
#include <memory>

#include "sound/readings_table.h"

namespace MeCab {
class Model;
class Tagger;
}  // namespace MeCab

namespace dez4 {

class JapaneseReader {
 public:
  // Null when no UTF-8 IPADIC dictionary is installed or MeCab fails to load it.
  static std::unique_ptr<JapaneseReader> create();
  ~JapaneseReader();
  JapaneseReader(const JapaneseReader &) = delete;
  JapaneseReader &operator=(const JapaneseReader &) = delete;

  // Not for use from two threads at once.
  QString reading(const QString &text, const ReadingsTable &readings = ReadingsTable()) const;
  // Exactly the kana the voice is given for text.
  QString spokenReading(const QString &text, const ReadingsTable &readings = ReadingsTable()) const;

  // The words of text the dictionary has no reading for and that hold a
  // kanji (kana, digits and Latin letters read by themselves), each once, in
  // the text's order: the voice leaves them out or says them wrong.
  QStringList unknownWords(const QString &text) const;

  // Where the dictionary was found.
  QString dictionaryFolder() const { return dictionaryFolder_; }

 private:
  struct Kana {
    QString spelt;
    QString spoken;
  };
  JapaneseReader() = default;
  Kana read(const QString &text, const ReadingsTable &readings) const;
  // afterName: the segment follows a name taken from a readings table;
  // before: the text before the segment.
  Kana dictionaryReading(const QString &segment, bool afterName, const QString &before) const;

  MeCab::Model *model_ = nullptr;
  MeCab::Tagger *tagger_ = nullptr;
  QString dictionaryFolder_;
};

// Helpers of the reading, for the reader and its tests.
namespace reading_rules {
// Katakana to hiragana; everything else as it is.
QString toHiragana(const QString &text);
// Kana as spelt to kana as said: う after an o or u sound and お after an o
// sound become ー (とうきょう とーきょー, ちゅうおう ちゅーおー, おおもり おーもり), as
// the dictionary's pronunciation field has them; えい stays, as there.
QString spokenForm(const QString &kana);
// A run of ASCII digits read as a number in katakana (115: ヒャクジュウゴ);
// with a leading zero, or longer than sixteen digits, digit by digit.
QString numberReading(const QString &digits);
// A Latin letter's name in katakana (G: ジー); "" for anything else.
QString letterName(QChar letter);
}  // namespace reading_rules

}  // namespace dez4
