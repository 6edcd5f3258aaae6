#include "route/board_width_name.h"

namespace dez4 {

namespace {

// Full-width katakana for U+FF61 to U+FF9F, in code point order.
constexpr char16_t kHalfWidthKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
    u"ヤユヨラリルレロワン゛゜";

constexpr char16_t kFirstHalfWidthKana = 0xFF61;
constexpr char16_t kLastHalfWidthKana = 0xFF9F;
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;

bool isHalfWidth(char16_t c) {
  return (c >= u'!' && c <= u'~') || c == u' ' || (c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana);
}

// カ + ゛ is ガ one code point on; ハ + ゜ two; ウ + ゛ is ヴ.
char16_t joined(char16_t kana, char16_t mark) {
  const bool voiced = mark == kHalfVoicedMark;
  if (kana == u'ウ' && voiced) return u'ヴ';
  if (voiced && ((kana >= u'カ' && kana <= u'ト' && kana != u'ッ') || (kana >= u'ハ' && kana <= u'ホ'))) {
    // Among カ…ト the voiced letter is the next code point, except after ッ
    // (ツ→ヅ is still one on); the table of ハ…ホ steps by three.
    if (kana >= u'ハ') return (kana - u'ハ') % 3 == 0 ? char16_t(kana + 1) : 0;
    return char16_t(kana + 1);
  }
  if (!voiced && kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0) return char16_t(kana + 2);
  return 0;
}

}  // namespace

QString toBoardWidth(const QString &name) {
  QString out;
  out.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name.at(i).unicode();
    if (c == u' ') {
      out += QChar(0x3000);
    } else if (c >= u'!' && c <= u'~') {
      out += QChar(char16_t(c - u'!' + 0xFF01));
    } else if (c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana) {
      const char16_t kana = kHalfWidthKana[c - kFirstHalfWidthKana];
      const char16_t next = i + 1 < name.size() ? name.at(i + 1).unicode() : 0;
      if (next == kHalfVoicedMark || next == kHalfSemiVoicedMark) {
        if (const char16_t whole = joined(kana, next)) {
          out += QChar(whole);
          ++i;
          continue;
        }
      }
      out += QChar(kana);
    } else {
      out += QChar(c);
    }
  }
  return out;
}

bool needsBoardWidth(const QString &name) {
  for (const QChar c : name)
    if (isHalfWidth(c.unicode())) return true;
  return false;
}

}  // namespace dez4
