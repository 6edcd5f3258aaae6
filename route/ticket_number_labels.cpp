/*
 * Captions the forty ticket-number labels for a chosen style and turns a failure on the way into
 * the text of an error box. SeirikenNumSet guards writeLabels, which first settles label 1's font
 * and word and then numbers the labels through ticketNumberCaption. The output goes through the
 * host, and nothing is kept between calls.
 */
#include "route/ticket_number_labels.h"

#include <new>

#include "platform/failure.h"

namespace dez4 {

namespace {

constexpr int kLabels = 40;

// Label 1's word in the styles 2 to 11; the blank in "な し" and "無 券" is an
// ordinary space.
QString specialText(int style) {
  switch (style) {
    case 2:
    case 3:
      return QStringLiteral("な し");
    case 4:
    case 5:
      return QStringLiteral("無 券");
    case 6:
    case 7:
      return QStringLiteral("券なし");
    case 8:
    case 9:
      return QStringLiteral("券無し");
    // Styles 10 and 11 land here: label 1 gets an empty caption, which clears what an earlier
    // style left there.
    default:
      return QString();
  }
}

QString failureText(const Failure &failure) {
  return QStringLiteral(
             "エラーです！\r\n\r\nコード：%1\r\n\r\n内容：%2\r\n\r\nモジュール：IniIO-SeirikenNumSet( )")
      .arg(failure.number)
      .arg(failure.description);
}

void writeLabels(int style, bool leadingZero, TicketNumberLabelHost &labels) {
  if (style < 2) {
    labels.setLabelFont(1, kTicketNumberDigitFont);
  } else {
    labels.setLabelFont(1, kTicketNumberWordFont);
    labels.setLabelCaption(1, specialText(style));
  }
  if (style == 0) {
    for (int k = 1; k <= kLabels; ++k) labels.setLabelCaption(k, ticketNumberCaption(k, leadingZero));
  } else if (style == 1) {
    // Label 1 shows 0 here, so label 40 ends at 39.
    for (int k = 1; k <= kLabels; ++k) labels.setLabelCaption(k, ticketNumberCaption(k - 1, leadingZero));
  } else if (style >= 2 && style <= 11) {
    // The even styles count from 1 at label 2, the odd ones from 2.
    const int offset = style % 2 == 0 ? 1 : 0;
    // Starts at label 2 because label 1 already holds its word. Label 40 shows 39 in style 2 and
    // 40 in style 3.
    for (int k = 2; k <= kLabels; ++k)
      labels.setLabelCaption(k, ticketNumberCaption(k - offset, leadingZero));
  }
}

}  // namespace

QString ticketNumberCaption(int number, bool leadingZero) {
  QString text =
      leadingZero ? QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) : QString::number(number);
  // Printable ASCII and the full-width forms run in the same order, so one offset maps them: '7'
  // (0x37) becomes 0x37 - 0x21 + 0xFF01 = 0xFF17.
  for (QChar &c : text)
    if (c.unicode() >= 0x21 && c.unicode() <= 0x7E) c = QChar(char16_t(c.unicode() - 0x21 + 0xFF01));
  return text;
}

QString SeirikenNumSet(std::int16_t style, std::int16_t leadingZero, TicketNumberLabelHost &labels) {
  try {
    writeLabels(style, leadingZero != 0, labels);
  } catch (const FailureError &failure) {
    return failureText(failure.failure());
  } catch (const std::bad_alloc &) {
    return failureText(Failure::fromNumber(FailureCode::OutOfMemory));
  }
  return QString();
}

}  // namespace dez4
