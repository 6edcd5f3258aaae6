#pragma once

// Japanese text to the reading the voice speaks, in hiragana: the readings
// file first (the longest written form at each position), then the MeCab
// dictionary (IPADIC) for the rest, word by word. Particles は and へ are
// read わ and え; digits are read as numbers and Latin letters by their names
// in Japanese; spaces and punctuation become a short pause (「、」) and other
// symbols nothing. Long vowels stay as they are spelt (ぎんこう). A few words
// of announcements that the dictionary misreads (お降り) have readings of
// their own, after the readings file.

#include <QString>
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

  // Where the dictionary was found.
  QString dictionaryFolder() const { return dictionaryFolder_; }

 private:
  JapaneseReader() = default;
  QString dictionaryReading(const QString &segment) const;

  MeCab::Model *model_ = nullptr;
  MeCab::Tagger *tagger_ = nullptr;
  QString dictionaryFolder_;
};

// Helpers of the reading, for the reader and its tests.
namespace reading_rules {
// Katakana to hiragana; everything else as it is.
QString toHiragana(const QString &text);
// A run of ASCII digits read as a number in katakana (115: ヒャクジュウゴ);
// with a leading zero, or longer than sixteen digits, digit by digit.
QString numberReading(const QString &digits);
// A Latin letter's name in katakana (G: ジー); "" for anything else.
QString letterName(QChar letter);
}  // namespace reading_rules

}  // namespace dez4
