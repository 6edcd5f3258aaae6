#include "sound/announcement_words.h"

namespace dez4 {

namespace {

struct Word {
  const char16_t *written;
  const char16_t *reading;
};

// Readings as spelt; the voice lengthens おう and ゅう of them as it does the
// dictionary's words. Only words the dictionary gets wrong are listed: 両替,
// 整理券, 降車ボタン, 優先席, 携帯電話, マナーモード, 発車, 停車中, 終点, 乗り換え,
// 車内 and 危険ですので it reads right by itself.
const Word kWords[] = {
    // Getting on, off and paying.
    {u"お降り", u"おおり"},
    {u"前降り", u"まえおり"},
    {u"中降り", u"なかおり"},
    {u"後降り", u"あとおり"},
    {u"前乗り", u"まえのり"},
    {u"中乗り", u"なかのり"},
    {u"後乗り", u"あとのり"},
    {u"後払い", u"あとばらい"},
    {u"停ま", u"とま"},
    {u"次停車", u"つぎていしゃ"},
    {u"前扉", u"まえとびら"},
    {u"中扉", u"なかとびら"},
    {u"後扉", u"うしろとびら"},
    // Before the digits' own rules, which would make 1日 a date.
    {u"1日乗車券", u"いちにちじょうしゃけん"},
    {u"1日券", u"いちにちけん"},
    // Where the bus goes.
    {u"方面", u"ほうめん"},
    {u"前行き", u"まえゆき"},
    {u"前行", u"まえゆき"},
    {u"行先", u"ゆきさき"},
    {u"各停", u"かくてい"},
};

}  // namespace

const ReadingsTable &announcementWords() {
  static const ReadingsTable table = [] {
    ReadingsTable t;
    for (const Word &word : kWords) t.add(QString::fromUtf16(word.written), QString::fromUtf16(word.reading));
    return t;
  }();
  return table;
}

}  // namespace dez4
