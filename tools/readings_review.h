#pragma once

// The review behind "dez4-data readings review": each stop name with the
// reading the voice gives it from the dictionary alone and the reading its
// data gives (a feed's ja-Hrkt, a folder's readings.csv), the doubtful names
// first, and the readings file made from them.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dez4 {

class JapaneseReader;

// Why a name is or is not doubtful, in the order the review lists them.
enum class ReviewDoubt {
  Differs,          // the data's reading is not the dictionary's
  SeveralReadings,  // no reading in the data, and a character read several ways in place names
  UnknownWord,      // no reading in the data, and a word the dictionary has no reading for
  Agrees,           // the data's reading is the dictionary's
  DictionaryOnly,   // no reading in the data, nothing doubtful in the name
};

struct ReviewedName {
  QString name;
  QString dictionary;  // the reading with the dictionary alone
  QString spoken;      // what the voice says with the dictionary alone (long vowels as ー)
  QString given;       // the data's reading, empty when it has none
  ReviewDoubt doubt = ReviewDoubt::DictionaryOnly;
  QString characters;        // the characters of the name with several readings, in its order
  QStringList unknownWords;  // its words the dictionary has no reading for

  bool doubtful() const {
    return doubt == ReviewDoubt::Differs || doubt == ReviewDoubt::SeveralReadings ||
           doubt == ReviewDoubt::UnknownWord;
  }
};

namespace readings_review {

// The characters of name that place names read in several common ways (町
// まち/ちょう, 東 あずま/ひがし, ...), each once, in the name's order.
QString severalReadingCharacters(const QString &name);
// The common readings of such a character ("まち/ちょう"); empty for any other.
QString commonReadings(QChar character);
// Whether two readings say the same: katakana as hiragana, long vowels as the
// voice says them, and anything but kana (spaces, 、, ・) left out.
bool sameReading(const QString &a, const QString &b);
}  // namespace readings_review

// Each name once (the first reading given for it wins), sorted by doubt and
// otherwise in the given order. names: the stop name and the data's reading
// (empty for none).
std::vector<ReviewedName> reviewReadings(const std::vector<std::pair<QString, QString>> &names,
                                         const JapaneseReader &reader);

// A readings file holding the data's readings and the dictionary's for the
// rest, each of the dictionary's under a comment line that marks it for
// checking and with its spoken form where the usual rule would say it
// otherwise, so that the file changes nothing the voice says until it is
// corrected; the entry of a word the dictionary cannot read is itself left a
// comment. Names the file cannot hold (a comma, a leading #) and readings
// with a comma are left out and named in skipped.
QByteArray reviewedReadingsFile(const std::vector<ReviewedName> &names, QStringList *skipped);

}  // namespace dez4
