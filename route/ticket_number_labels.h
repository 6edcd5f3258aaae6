#pragma once

// The ticket-number labels over the forty fare slots: the texts of the twelve
// labelling styles. The labels themselves belong to the board; the rules
// write them through TicketNumberLabelHost.

#include <QString>
#include <cstdint>

namespace dez4 {

// The two fonts label 1 switches between: the digit font for the styles that
// start with a number, a Japanese font for the words meaning "no ticket".
inline const QString kTicketNumberDigitFont = QStringLiteral("コハク数字平体");
inline const QString kTicketNumberWordFont = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kSeirikenNumSetErrorCaption = QStringLiteral("エラー！");

class TicketNumberLabelHost {
 public:
  virtual ~TicketNumberLabelHost() = default;
  // Label 1..40. Only the font's family changes; size and boldness stay.
  virtual void setLabelFont(int label, const QString &systemFontName) = 0;
  virtual void setLabelCaption(int label, const QString &caption) = 0;
};

// A ticket number as a label shows it: decimal, at least two digits with
// leading zeros ("07"), every character in its full-width form ("０７").
QString ticketNumberCaption(int number, bool leadingZero);

// Writes the labels in a style (0..11, the position in the style list) in
// ascending order. A failure on the way ends it: the labels written so far
// keep their new captions, and the error box's text is returned (its caption
// is kSeirikenNumSetErrorCaption, its icon the error icon). Empty otherwise.
QString SeirikenNumSet(std::int16_t style, std::int16_t leadingZero, TicketNumberLabelHost &labels);

}  // namespace dez4
