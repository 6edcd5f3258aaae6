/*
 * Checks how a fare table is read from CSV bytes and how csvField quotes a name for writing. The
 * reading tests hand a whole file to fareRowsFromCsv and look at its result: rows and encoding on
 * success, or a problem with its line and column. A refusal leaves no rows, while a warning names
 * a place but keeps the read successful. Lines and columns count from 1, and a 0 means that the
 * problem belongs to no single column or line.
 */
#include "tools/fare_csv.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

// Each value brings its own leading comma, so the result can follow a ticket number directly:
// fares(2, 5) is ",5,5".
QByteArray fares(int count, int value) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += ',' + QByteArray::number(value);
  return out;
}

// A comma, a quote or a line break calls for quotes around the name, and quotes inside it are
// doubled: "本町" with its quotes becomes """本町""".
TEST(FareCsv, namesAreQuotedOnlyWhenTheyNeedIt) {
  EXPECT_EQ(csvField(QStringLiteral("駅前")), QStringLiteral("駅前"));
  EXPECT_EQ(csvField(QStringLiteral("市役所,北口")), QStringLiteral("\"市役所,北口\""));
  EXPECT_EQ(csvField(QStringLiteral("\"本町\"")), QStringLiteral("\"\"\"本町\"\"\""));
  EXPECT_EQ(csvField(QStringLiteral("上\n下")), QStringLiteral("\"上\n下\""));
}

// Four spellings of the same two rows: with and without a row column, with an English or a
// Japanese header, and with a byte order mark, CRLF, a blank line or no final line break. All must
// give the same result.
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
    // Fares count from 1. The second row has two, so the third reads as 0.
    EXPECT_EQ(result.rows[1].Fare(2), 150);
    EXPECT_EQ(result.rows[1].Fare(3), 0);
  }
}

// The column is that of the field in the file, a row column included: the same unencodable name is
// reported in column 1 without one and in column 2 after one.
TEST(FareCsv, refusalsNameLineAndColumn) {
  QByteArray tooManyRows;
  for (int r = 1; r <= 302; ++r) tooManyRows += "停留所,1\n";
  const struct {
    const char *what;
    QByteArray csv;
    // Without a row column, fare n stands in column n + 2, so the 151st fare is in column 153.
    // With one, "1,駅前,1" and eleven good fares would fill columns 1 to 14, and the bad one after
    // them is in column 15; here the first good fare is part of that count.
    int line, column;
  } cases[] = {
      {"name outside code page 932", "駅前,1\n\xF0\xA0\xAE\xB7野家前,2\n", 2, 1},
      {"name outside code page 932 after a row column", "1,駅前,1\n2,caf\xC3\xA9\xE2\x82\xAC,2\n", 2, 2},
      {"fare above 16 bits", "駅前,1,150,32768\n", 1, 4},
      {"ticket number below 16 bits", "駅前,-32769\n", 1, 2},
      {"fare that is no number", "駅前,1,1" + fares(10, 5) + ",12円\n", 1, 14},
      {"151 fares", "駅前,1" + fares(151, 1) + "\n", 1, 153},
      {"302 rows", tooManyRows, 302, 1},
      {"text neither UTF-8 nor Shift-JIS", "駅前,1\n\x85\x40,1\n", 2, 0},
      {"a UTF-8 line among Shift-JIS ones", "\x89\x77\x91\x4F,1\n駅前,1\n", 2, 0},
      {"line without a comma", "駅前,1\n港町\t1\t170\n", 2, 1},
      {"unclosed quote", "駅前,1\n\"市役所,2\n", 2, 1},
      {"no rows", "\n\n", 0, 0},
  };
  for (const auto &c : cases) {
    const FareCsvResult result = fareRowsFromCsv(c.csv);
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.line, c.line) << c.what;
    EXPECT_EQ(result.column, c.column) << c.what;
    // Good lines before the bad one are dropped as well, so a caller never gets half a table.
    EXPECT_TRUE(result.rows.empty()) << c.what;
  }
}

// The byte 0x8A cannot begin a UTF-8 character, so the text is taken as code page 932. The result
// also tells which encoding was used.
TEST(FareCsv, shiftJisTextIsReadWhenTheBytesAreNotUtf8) {
  // "学校前,1,150" saved by a Japanese spreadsheet: code page 932.
  const FareCsvResult sjis = fareRowsFromCsv("\x8A\x77\x8D\x5A\x91\x4F,1,150\r\n\x83\x5C,2,160\r\n");
  ASSERT_TRUE(sjis.ok()) << sjis.problem.toStdString();
  EXPECT_EQ(sjis.encoding, CsvEncoding::Cp932);
  EXPECT_EQ(sjis.rows[0].StopName, QStringLiteral("学校前"));
  EXPECT_EQ(sjis.rows[1].StopName, QStringLiteral("ソ"));  // trail byte 0x5C is no delimiter
  EXPECT_EQ(sjis.rows[1].Fare(1), 160);

  // The byte order mark must not end up in the first name.
  const FareCsvResult utf8 = fareRowsFromCsv("\xEF\xBB\xBF学校前,1,150\n");
  ASSERT_TRUE(utf8.ok());
  EXPECT_EQ(utf8.encoding, CsvEncoding::Utf8);
  EXPECT_EQ(utf8.rows[0].StopName, QStringLiteral("学校前"));
}

// These files are read, but each has one value to warn of. Doubling 16384 gives 32768, one above
// the 16-bit range, and doubling -16385 gives -32770, below it; fare 40 is in column 42.
TEST(FareCsv, warnsOfDataTheBoardCannotShow) {
  const struct {
    const char *what;
    QByteArray csv;
    int line, column;
  } cases[] = {
      {"fare above three digits", "駅前,1,150,1000\n", 1, 4},
      {"fare below -1", "駅前,1,-2\n", 1, 3},
      {"fare that overflows when doubled", "駅前,1,16384\n", 1, 3},
      {"negative fare that overflows when doubled", "駅前,1,-16385\n", 1, 3},
      {"fare 40 above three digits", "駅前,1" + fares(39, 0) + ",1000\n", 1, 42},
      {"empty ticket number", "駅前,,150\n", 1, 2},
      {"missing ticket number after a row column", "1,駅前\n", 1, 3},
      {"name that Shift-JIS changes", "市役所\xE2\x88\x92前,1\n", 1, 1},
  };
  for (const auto &c : cases) {
    const FareCsvResult result = fareRowsFromCsv(c.csv);
    ASSERT_TRUE(result.ok()) << c.what << ": " << result.problem.toStdString();
    // Exactly one warning a field, even for 16384, which has too many digits and overflows as
    // well.
    ASSERT_EQ(result.warnings.size(), 1u) << c.what;
    EXPECT_EQ(result.warnings[0].line, c.line) << c.what;
    EXPECT_EQ(result.warnings[0].column, c.column) << c.what;
  }
  // What the board shows as written: -1, 0, 999, and any value beyond column 40.
  const FareCsvResult quiet = fareRowsFromCsv("駅前,1,-1,0,999,16383" + fares(36, 0) + ",30000\n");
  ASSERT_TRUE(quiet.ok());
  ASSERT_EQ(quiet.warnings.size(), 1u) << "only 16383 is beyond three digits";
  // The name and ticket number are columns 1 and 2, so -1, 0 and 999 are 3 to 5 and 16383 is 6.
  // The 30000 at the end is fare 41.
  EXPECT_EQ(quiet.warnings[0].column, 6);
}

// 301 rows of 150 fares at both ends of the 16-bit range: one -32768 and 149 times 32767. The two
// empty fields at the end of each line must not count as further fares.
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
