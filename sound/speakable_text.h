#pragma once

// The last step before text reaches the voice: what the synthesiser cannot
// read is put in a form it can. Its Japanese voice reads a lengthening mark
// only after a kana whose vowel it lengthens: a mark after ン, ッ, another
// mark or a word boundary, or a vowel kana lengthened after a kana of the
// same vowel (こおー, かあー), makes it give up and spell the rest of the
// line in English ("Japanese letter ..."). Symbols such as ・ and brackets
// are spelt by name too. Both voices get them as pauses instead.

#include <QString>

namespace dez4 {

// Spoken kana (JapaneseReader::spokenReading) as the Japanese voice reads
// it: 、 for a short pause, 。 for a sentence's end, a space between words.
QString speakableKana(const QString &kana);

// An English sentence with the names in it (City Hall・North Exit) as the
// English voice reads it: separators and brackets become commas.
QString speakableEnglish(const QString &english);

}  // namespace dez4
