/*
 * Checks SeirikenNumSet, which writes the ticket number captions into the board's forty labels,
 * and ticketNumberCaption, which forms a single number. The labels are reached through
 * TicketNumberLabelHost; the recording host here stands in for them, keeps the captions and the
 * order of writes, and can fail at a chosen label. Success gives back an empty string and a
 * failure gives the error text, so the tests look at the return value as well as the labels.
 */
#include "route/ticket_number_labels.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <array>

#include "platform/failure.h"

namespace dez4 {
namespace {

// Forty labels as the board holds them, with every write recorded in order.
class RecordingLabels : public TicketNumberLabelHost {
 public:
  RecordingLabels() {
    // Every label starts with a caption of its own, so one that was never written is recognised by
    // its "old" text.
    for (int k = 1; k <= 40; ++k) captions[size_t(k)] = QStringLiteral("old%1").arg(k);
    font = QStringLiteral("old font");
  }
  void setLabelFont(int label, const QString &name) override {
    writes << QStringLiteral("font %1 %2").arg(label).arg(name);
    // Just label 1's font is kept; a font set on any other label still shows up in writes.
    if (label == 1) font = name;
  }
  void setLabelCaption(int label, const QString &caption) override {
    // Fails before anything is recorded, so the failing label keeps its old caption and leaves no
    // entry in writes.
    if (label == failAt) raiseFailure(FailureCode::Overflow);
    writes << QStringLiteral("caption %1").arg(label);
    captions[size_t(label)] = caption;
  }

  // One entry more than there are labels, so a label's number is its index; entry 0 stays unused.
  std::array<QString, 41> captions;
  QString font;
  QStringList writes;
  // Labels start at 1, so 0 means that none fails.
  int failAt = 0;
};

// Full-width digits of a plain number text, as the labels show them.
QString wide(const char *digits) {
  QString text;
  // U+FF10 is the full-width zero and the others follow in order, so '4' becomes U+FF14. Anything
  // but digits would give a wrong character.
  for (const char *p = digits; *p; ++p) text += QChar(char16_t(0xFF10 + (*p - '0')));
  return text;
}

const QString kDigitFont = QStringLiteral("コハク数字平体");
const QString kWordFont = QStringLiteral("ＭＳ Ｐゴシック");

// Labels 1, 2, 10 and 40 stand for all forty: the special first one, the first ordinary one, the
// step between one and two digits, and the last.
struct StyleCase {
  int style;
  int leadingZero;
  QString label1, label2, label10, label40;
  QString font1;
};

TEST(SeirikenNumSet, writesEachStyleIntoTheFortyLabels) {
  const QString old2 = QStringLiteral("old2"), old10 = QStringLiteral("old10"),
                old40 = QStringLiteral("old40");
  // Style 0 numbers label k as k and style 1 as k - 1. From 2 to 11, label 1 holds a word or
  // nothing, and the others take k - 1 in even styles and k in odd ones: label 10 shows 9 in style
  // 2 and 10 in style 3. The leading zero changes numbers below ten only.
  const StyleCase cases[] = {
      {0, 0, wide("1"), wide("2"), wide("10"), wide("40"), kDigitFont},
      {0, 1, wide("01"), wide("02"), wide("10"), wide("40"), kDigitFont},
      {1, 0, wide("0"), wide("1"), wide("9"), wide("39"), kDigitFont},
      {1, 1, wide("00"), wide("01"), wide("09"), wide("39"), kDigitFont},
      {2, 0, QStringLiteral("な し"), wide("1"), wide("9"), wide("39"), kWordFont},
      {3, 0, QStringLiteral("な し"), wide("2"), wide("10"), wide("40"), kWordFont},
      {4, 1, QStringLiteral("無 券"), wide("01"), wide("09"), wide("39"), kWordFont},
      {5, 0, QStringLiteral("無 券"), wide("2"), wide("10"), wide("40"), kWordFont},
      {6, 0, QStringLiteral("券なし"), wide("1"), wide("9"), wide("39"), kWordFont},
      {7, 1, QStringLiteral("券なし"), wide("02"), wide("10"), wide("40"), kWordFont},
      {8, 0, QStringLiteral("券無し"), wide("1"), wide("9"), wide("39"), kWordFont},
      {9, 0, QStringLiteral("券無し"), wide("2"), wide("10"), wide("40"), kWordFont},
      {10, 0, QString(), wide("1"), wide("9"), wide("39"), kWordFont},
      {11, 0, QString(), wide("2"), wide("10"), wide("40"), kWordFont},
      // Nothing selected: only label 1's font; a damaged style: label 1 empty.
      {-1, 0, QStringLiteral("old1"), old2, old10, old40, kDigitFont},
      {12, 0, QString(), old2, old10, old40, kWordFont},
  };
  for (const StyleCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " leading zero " << c.leadingZero);
    // New labels for each case; otherwise captions from the previous style could pass for
    // untouched ones.
    RecordingLabels labels;
    EXPECT_EQ(SeirikenNumSet(std::int16_t(c.style), std::int16_t(c.leadingZero), labels), QString());
    EXPECT_EQ(labels.captions[1], c.label1);
    EXPECT_EQ(labels.captions[2], c.label2);
    EXPECT_EQ(labels.captions[10], c.label10);
    EXPECT_EQ(labels.captions[40], c.label40);
    EXPECT_EQ(labels.font, c.font1);
    // Only label 1 ever changes font.
    EXPECT_EQ(labels.writes.filter(QStringLiteral("font ")),
              QStringList{QStringLiteral("font 1 ") + c.font1});
  }
}

TEST(SeirikenNumSet, theBlankInsideTheWordsIsAnOrdinarySpace) {
  // Compares single characters because an ideographic space, U+3000, would look much the same in
  // the expected words.
  RecordingLabels labels;
  SeirikenNumSet(4, 0, labels);
  EXPECT_EQ(labels.captions[1].at(1), QChar(u' '));
  SeirikenNumSet(2, 0, labels);
  EXPECT_EQ(labels.captions[1], QString::fromUtf16(u"\u306A\u0020\u3057"));
}

TEST(SeirikenNumSet, backFromAWordStyleLabelOneGetsTheDigitFontAndItsNumber) {
  RecordingLabels labels;
  SeirikenNumSet(4, 0, labels);
  EXPECT_EQ(labels.font, kWordFont);
  // Uses the same labels again: a digit style has to set the font itself, or label 1 would show
  // its number in the word font.
  SeirikenNumSet(0, 0, labels);
  EXPECT_EQ(labels.font, kDigitFont);
  EXPECT_EQ(labels.captions[1], wide("1"));
}

TEST(SeirikenNumSet, writesInAscendingOrderAfterTheFont) {
  RecordingLabels labels;
  SeirikenNumSet(3, 0, labels);
  // One font write and forty captions, with nothing written twice.
  ASSERT_EQ(labels.writes.size(), 41);
  EXPECT_EQ(labels.writes[0], QStringLiteral("font 1 ") + kWordFont);
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(labels.writes[k], QStringLiteral("caption %1").arg(k));
}

TEST(SeirikenNumSet, aFailureEndsTheWritingAndGivesTheErrorText) {
  RecordingLabels labels;
  labels.failAt = 5;
  // The failure does not leave the function as an exception; it comes back as text with the code 6
  // and its description. Labels 1 to 4 keep their new numbers, as nothing is rolled back, and from
  // label 5 on the old captions remain.
  const QString text = SeirikenNumSet(0, 0, labels);
  EXPECT_EQ(text, QStringLiteral("エラーです！\r\n\r\nコード：6\r\n\r\n内容：オーバーフローしました。\r\n\r\n"
                                 "モジュール：IniIO-SeirikenNumSet( )"));
  EXPECT_EQ(labels.captions[4], wide("4"));
  EXPECT_EQ(labels.captions[5], QStringLiteral("old5"));
  EXPECT_EQ(labels.captions[6], QStringLiteral("old6"));
  EXPECT_EQ(kSeirikenNumSetErrorCaption, QStringLiteral("エラー！"));
}

// The second argument asks for at least two digits: 7 becomes 07 and 0 becomes 00, while 12 has
// two already and stays as it is.
TEST(TicketNumberCaption, fullWidthWithTwoDigitsWhenAsked) {
  EXPECT_EQ(ticketNumberCaption(7, true), QString::fromUtf16(u"\uFF10\uFF17"));
  EXPECT_EQ(ticketNumberCaption(7, false), QString::fromUtf16(u"\uFF17"));
  EXPECT_EQ(ticketNumberCaption(12, true), QString::fromUtf16(u"\uFF11\uFF12"));
  EXPECT_EQ(ticketNumberCaption(0, true), QString::fromUtf16(u"\uFF10\uFF10"));
}

}  // namespace
}  // namespace dez4
