#pragma once

// Numbers written in digits, read as an announcer says them: with the
// counter after them and its sound changes (30分 さんじゅっぷん, 4時 よじ,
// 1日 ついたち, 3本 さんぼん, 2人 ふたり), and with thousands separators
// (1,250円 せんにひゃくごじゅうえん). The rules are a table in the .cpp: each
// counter has its usual reading, the changes by the number's last element
// (its units digit, or ten, hundred, thousand, ten thousand when it ends in
// zeros), and whole readings of its own for some numbers.

#include <QString>

namespace dez4 {

// The number (ASCII digits, optionally grouped in threes by commas) that
// starts at pos of text, and the counter after it when the table knows it.
// Returns the length taken (0 when no digit is at pos) and sets *katakana to
// the reading. The text must be in Unicode's compatibility form (digits in
// ASCII).
qsizetype readNumberAt(const QString &text, qsizetype pos, QString *katakana);

// The value of a number written in kanji numerals (三, 二十四, 千五百, 一万), or
// -1 when text is not one.
qint64 kanjiNumberValue(const QString &text);

// value said with the counter written exactly as counter (時, 番のりば), in
// katakana; empty when the table has no such counter or no reading for the
// value (10つ目).
QString withCounterWritten(qint64 value, const QString &counter);

}  // namespace dez4
