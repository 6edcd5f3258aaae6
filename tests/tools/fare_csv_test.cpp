#include "tools/fare_csv.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

QByteArray fares(int count, int value) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += ',' + QByteArray::number(value);
  return out;
}

TEST(FareCsv, namesAreQuotedOnlyWhenTheyNeedIt) {
  EXPECT_EQ(csvField(QStringLiteral("駅前")), QStringLiteral("駅前"));
  EXPECT_EQ(csvField(QStringLiteral("市役所,北口")), QStringLiteral("\"市役所,北口\""));
  EXPECT_EQ(csvField(QStringLiteral("\"本町\"")), QStringLiteral("\"\"\"本町\"\"\""));
  EXPECT_EQ(csvField(QStringLiteral("上\n下")), QStringLiteral("\"上\n下\""));
}

TEST(FareCsv, rowColumnAndHeaderAreOptional) {
  const QByteArray forms[] = {
      "1,駅前,1,150\n2,\"市役所,北口\",2,150,150\n",
      "駅前,1,150\n\"市役所,北口\",2,150,150\n",
      "\xEF\xBB\xBFrow,stop name,ticket number\r\n1,駅前,1,150\r\n\r\n2,\"市役所,北口\",2,150,150\r\n",
      "停留所名,整理券番号\n駅前,1,150\n\"市役所,北口\",2,150,150",
  };
  for (const QByteArray &csv : forms) {
    SCOPED_TRACE(csv.toStdString());
    const FareCsvResult result = fareRowsFromCsv(csv);
    ASSERT_TRUE(result.ok()) << result.problem.toStdString();
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].StopName, QStringLiteral("駅前"));
    EXPECT_EQ(result.rows[1].StopName, QStringLiteral("市役所,北口"));
    EXPECT_EQ(result.rows[1].TicketNo, 2);
    EXPECT_EQ(result.rows[1].Fare(2), 150);
    EXPECT_EQ(result.rows[1].Fare(3), 0);
  }
}

TEST(FareCsv, refusalsNameLineAndColumn) {
  QByteArray tooManyRows;
  for (int r = 1; r <= 302; ++r) tooManyRows += "停留所,1\n";
  const struct {
    const char *what;
    QByteArray csv;
    int line, column;
  } cases[] = {
      {"name outside code page 932", "駅前,1\n\xF0\xA0\xAE\xB7野家前,2\n", 2, 1},
      {"name outside code page 932 after a row column", "1,駅前,1\n2,caf\xC3\xA9\xE2\x82\xAC,2\n", 2, 2},
      {"fare above 16 bits", "駅前,1,150,32768\n", 1, 4},
      {"ticket number below 16 bits", "駅前,-32769\n", 1, 2},
      {"fare that is no number", "駅前,1,1" + fares(10, 5) + ",12円\n", 1, 14},
      {"151 fares", "駅前,1" + fares(151, 1) + "\n", 1, 153},
      {"302 rows", tooManyRows, 302, 1},
      {"text that is not UTF-8", "\x89\x77\x91\x4F,1\n", 1, 1},
      {"unclosed quote", "駅前,1\n\"市役所,2\n", 2, 1},
      {"no rows", "\n\n", 0, 0},
  };
  for (const auto &c : cases) {
    const FareCsvResult result = fareRowsFromCsv(c.csv);
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.line, c.line) << c.what;
    EXPECT_EQ(result.column, c.column) << c.what;
    EXPECT_TRUE(result.rows.empty()) << c.what;
  }
}

TEST(FareCsv, limitsThemselvesAreAccepted) {
  QByteArray csv;
  for (int r = 1; r <= 301; ++r)
    csv += "停留所," + QByteArray::number(r) + ",-32768" + fares(149, 32767) + ",,\n";
  const FareCsvResult result = fareRowsFromCsv(csv);
  ASSERT_TRUE(result.ok()) << result.problem.toStdString();
  ASSERT_EQ(result.rows.size(), 301u);
  EXPECT_EQ(result.rows[300].TicketNo, 301);
  EXPECT_EQ(result.rows[300].Fare(1), -32768);
  EXPECT_EQ(result.rows[300].Fare(150), 32767);
}

}  // namespace
}  // namespace dez4
