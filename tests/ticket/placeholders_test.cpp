// The placeholders of a plug-in's texts and bar-code data.
#include <gtest/gtest.h>

#include "ticket/ticket_placeholders.h"

namespace dez4 {
namespace {

// The three numbers differ, so a placeholder that took the wrong field would show. Position 1
// counts from zero and picks the second company.
TicketFields fields() {
  TicketFields f;
  f.stopName = QStringLiteral("市役所前");
  f.dateText = QStringLiteral("03-25-2009");
  f.timeText = QStringLiteral("09:41:05");
  f.routeNo = 12;
  f.ticketNo = 5;
  f.row = 7;
  f.companyPosition = 1;
  return f;
}

const QStringList kCompanies = {QStringLiteral("西山交通"), QStringLiteral("東浜バス")};

struct Expansion {
  const char *text;
  const char *expected;
};

// A width pads numbers with zeros and cuts the time: 12 and 5 become "0012" and "005", and
// "{time:5}" keeps "09:41". Doubled braces give one literal brace.
TEST(TicketPlaceholders, fillTheFieldsOfTheDrawing) {
  const Expansion cases[] = {
      {"乗車 {stop}", "乗車 市役所前"},
      {"{date} {time}", "03-25-2009 09:41:05"},
      {"{time:5}", "09:41"},
      {"{route}-{number}-{row}", "12-5-7"},
      {"{route:04}{number:03}", "0012005"},
      {"{company}", "東浜バス"},
      {"{{stop}} }}", "{stop} }"},
      {"", ""},
  };
  for (const Expansion &c : cases)
    EXPECT_EQ(expandPlaceholders(QString::fromUtf8(c.text), fields(), kCompanies),
              QString::fromUtf8(c.expected))
        << c.text;
}

// With two companies, 2 is the first position past the end. The square brackets show that the text
// around the placeholder is kept.
TEST(TicketPlaceholders, noCompanyChosenOrOutsideTheListWritesNothing) {
  TicketFields f = fields();
  for (int position : {-1, 2, 1000}) {
    f.companyPosition = position;
    EXPECT_EQ(expandPlaceholders(QStringLiteral("[{company}]"), f, kCompanies), QStringLiteral("[]"))
        << position;
  }
}

// The width counts digits without the sign, so -5 at width 3 is "-005" and not "-05".
TEST(TicketPlaceholders, aNegativeNumberKeepsItsSignBeforeTheZeros) {
  TicketFields f = fields();
  f.ticketNo = -5;
  EXPECT_EQ(expandPlaceholders(QStringLiteral("{number:03}"), f, {}), QStringLiteral("-005"));
}

// "{route:4}" lacks the leading zero, "{route:00}" has a width of zero, and "{stop:04}" puts a
// number's width on a text.
TEST(TicketPlaceholders, malformedTemplatesAreNamed) {
  const char *bad[] = {"{stopname}", "{stop",   "a } b", "{route:4}", "{route:00}",
                       "{stop:04}",  "{stop:}", "{}",    "{time:10}"};
  for (const char *text : bad) EXPECT_FALSE(placeholderProblem(QString::fromUtf8(text)).isEmpty()) << text;
  const char *good[] = {"{stop}", "{route:09}", "{time:1}", "{{}}", "整理券"};
  for (const char *text : good) EXPECT_TRUE(placeholderProblem(QString::fromUtf8(text)).isEmpty()) << text;
}

}  // namespace
}  // namespace dez4
