/*
 * Checks how a fare table travels between comma-separated text and FareRow records. Most tests
 * hand raw bytes to fareRowsFromCsv and look at what comes back: the rows, the encoding it found,
 * and its errors, warnings and notes. An error refuses the file and leaves no rows, while warnings
 * and notes come along with rows that were read. One test first writes rows with fareRowsToCsv and
 * reads them back, so both directions must agree on quoting and on byte-order marks. The tests
 * share no state beyond two small helpers that join error texts and build runs of fares.
 */
#include "route/fare_csv.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

// Streamed into assertions on ok(), so a file refused against expectation prints the reader's own
// reasons, one to a line.
std::string errorsOf(const FareCsvResult &result) {
  std::string text;
  for (const FareCsvDiagnostic &d : result.errors) text += d.text.toStdString() + "\n";
  return text;
}

// Each fare brings its own leading comma, so the result goes straight after a ticket number:
// fares(2, 5) is ",5,5". Field counts in the cases below rely on this.
QByteArray fares(int count, int value) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += ',' + QByteArray::number(value);
  return out;
}

TEST(FareCsv, namesAreQuotedOnlyWhenTheyNeedIt) {
  EXPECT_EQ(csvField(QStringLiteral("駅前")), QStringLiteral("駅前"));
  EXPECT_EQ(csvField(QStringLiteral("市役所,北口")), QStringLiteral("\"市役所,北口\""));
  // Quotes inside the name are doubled and then an outer pair is added, which makes three at
  // either end.
  EXPECT_EQ(csvField(QStringLiteral("\"本町\"")), QStringLiteral("\"\"\"本町\"\"\""));
  EXPECT_EQ(csvField(QStringLiteral("上\n下")), QStringLiteral("\"上\n下\""));
}

// U+FEFF is the byte-order mark only as the file's first bytes; inside a
// name, even at its start or as the whole of it, it is part of the name.
TEST(FareCsv, aNameOfByteOrderMarksReadsBackAsWritten) {
  const QString bom(QChar(0xFEFF));
  const QString names[] = {bom, bom + bom, bom + QStringLiteral("駅前"), QStringLiteral("駅前") + bom};
  for (const QString &name : names) {
    // The mark is invisible when printed, so the trace gives the bytes in hex, where each mark
    // shows as efbbbf.
    SCOPED_TRACE(name.toUtf8().toHex().toStdString());
    std::vector<FareRow> rows(2);
    rows[0].StopName = name;
    rows[1].StopName = QStringLiteral("終点");
    const FareCsvResult read = fareRowsFromCsv(fareRowsToCsv(rows));
    ASSERT_TRUE(read.ok()) << errorsOf(read);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].StopName, name);
  }
  // Without the row column the name is the file's first field: after the
  // file's own mark, a mark of the name's.
  const FareCsvResult read = fareRowsFromCsv("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF,1,150\n終点,2,150\n");
  ASSERT_TRUE(read.ok()) << errorsOf(read);
  // Three marks go in and two come out: the first was taken as the file's, and taking more would
  // shorten the name.
  EXPECT_EQ(read.rows[0].StopName, bom + bom);
}

TEST(FareCsv, rowColumnAndHeaderAreOptional) {
  // The same two rows with and without a row column, a byte-order mark, a header, CRLF line ends,
  // a blank line between rows and a final line end.
  const QByteArray forms[] = {
      "1,駅前,1,150\n2,\"市役所,北口\",2,150,150\n",
      "駅前,1,150\n\"市役所,北口\",2,150,150\n",
      "\xEF\xBB\xBFrow,stop name,ticket number\r\n1,駅前,1,150\r\n\r\n2,\"市役所,北口\",2,150,150\r\n",
      "停留所名,整理券番号\n駅前,1,150\n\"市役所,北口\",2,150,150",
  };
  for (const QByteArray &csv : forms) {
    SCOPED_TRACE(csv.toStdString());
    const FareCsvResult result = fareRowsFromCsv(csv);
    ASSERT_TRUE(result.ok()) << errorsOf(result);
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].StopName, QStringLiteral("駅前"));
    EXPECT_EQ(result.rows[1].StopName, QStringLiteral("市役所,北口"));
    EXPECT_EQ(result.rows[1].TicketNo, 2);
    EXPECT_EQ(result.rows[1].Fare(2), 150);
    // The second row has two fares. Fare counts from 1, and one that the line doesn't give reads
    // as 0.
    EXPECT_EQ(result.rows[1].Fare(3), 0);
  }
}

TEST(FareCsv, refusalsNameLineAndColumn) {
  QByteArray tooManyRows;
  // One row more than the 301 that limitsThemselvesAreAccepted reads.
  for (int r = 1; r <= 302; ++r) tooManyRows += "停留所,1\n";
  const struct {
    const char *what;
    QByteArray csv;
    int line, column;
    FareCsvKind kind;
  } cases[] = {
      {"name outside code page 932", "駅前,1\n\xF0\xA0\xAE\xB7野家前,2\n", 2, 1,
       FareCsvKind::NameOutsideCp932},
      {"name outside code page 932 after a row column", "1,駅前,1\n2,caf\xC3\xA9\xE2\x82\xAC,2\n", 2, 2,
       FareCsvKind::NameOutsideCp932},
      {"fare above 16 bits", "駅前,1,150,32768\n", 1, 4, FareCsvKind::NumberOutOfRange},
      {"ticket number below 16 bits", "駅前,-32769\n", 1, 2, FareCsvKind::NumberOutOfRange},
      {"fare that is no number", "駅前,1,1" + fares(10, 5) + ",12円\n", 1, 14, FareCsvKind::NotANumber},
      {"151 fares", "駅前,1" + fares(151, 1) + "\n", 1, 153, FareCsvKind::TooManyFares},
      {"302 rows", tooManyRows, 302, 1, FareCsvKind::TooManyRows},
      {"text neither UTF-8 nor Shift-JIS", "駅前,1\n\x85\x40,1\n", 2, 0, FareCsvKind::UnknownEncoding},
      {"a UTF-8 line among Shift-JIS ones", "\x89\x77\x91\x4F,1\n駅前,1\n", 2, 0, FareCsvKind::MixedEncoding},
      {"line without a comma", "駅前,1\n港町\t1\t170\n", 2, 1, FareCsvKind::TabsNoComma},
      {"unclosed quote", "駅前,1\n\"市役所,2\n", 2, 1, FareCsvKind::UnclosedQuote},
      {"no rows", "\n\n", 0, 0, FareCsvKind::NoRows},
      {"empty file", "", 0, 0, FareCsvKind::EmptyFile},
      {"a byte order mark alone", "\xEF\xBB\xBF", 0, 0, FareCsvKind::EmptyFile},
  };
  for (const auto &c : cases) {
    const FareCsvResult result = fareRowsFromCsv(c.csv);
    EXPECT_FALSE(result.ok()) << c.what;
    // Fatal, because errors[0] is read next. It also requires that one fault isn't reported twice.
    ASSERT_EQ(result.errors.size(), 1u) << c.what;
    EXPECT_EQ(result.errors[0].line, c.line) << c.what;
    EXPECT_EQ(result.errors[0].column, c.column) << c.what;
    EXPECT_EQ(result.errors[0].kind, c.kind) << c.what;
    // A refused file gives no partial table, not even the good rows before the fault.
    EXPECT_TRUE(result.rows.empty()) << c.what;
  }
}

TEST(FareCsv, shiftJisTextIsReadWhenTheBytesAreNotUtf8) {
  // "学校前,1,150" saved by a Japanese spreadsheet: code page 932.
  const FareCsvResult sjis = fareRowsFromCsv("\x8A\x77\x8D\x5A\x91\x4F,1,150\r\n\x83\x5C,2,160\r\n");
  // The byte 8A can't begin a UTF-8 sequence, so these bytes can't pass as UTF-8.
  ASSERT_TRUE(sjis.ok()) << errorsOf(sjis);
  EXPECT_EQ(sjis.encoding, CsvEncoding::Cp932);
  EXPECT_EQ(sjis.rows[0].StopName, QStringLiteral("学校前"));
  EXPECT_EQ(sjis.rows[1].StopName, QStringLiteral("ソ"));  // trail byte 0x5C is no delimiter
  EXPECT_EQ(sjis.rows[1].Fare(1), 160);

  const FareCsvResult utf8 = fareRowsFromCsv("\xEF\xBB\xBF学校前,1,150\n");
  ASSERT_TRUE(utf8.ok());
  EXPECT_EQ(utf8.encoding, CsvEncoding::Utf8);
  EXPECT_EQ(utf8.rows[0].StopName, QStringLiteral("学校前"));
}

TEST(FareCsv, warnsOfDataTheBoardCannotShow) {
  const struct {
    const char *what;
    QByteArray csv;
    int line, row, column;
    FareCsvKind kind;
  } cases[] = {
      {"fare above three digits", "駅前,1,150,1000\n", 1, 1, 4, FareCsvKind::FareTooWide},
      {"fare below -1", "駅前,1,-2\n", 1, 1, 3, FareCsvKind::FareTooWide},
      {"fare whose late-night double is above three digits", "駅前,1,500\n", 1, 1, 3,
       FareCsvKind::FareTooWideDoubled},
      {"fare 999 doubled", "駅前,1,150\n\n市役所,2,999\n", 3, 2, 3, FareCsvKind::FareTooWideDoubled},
      {"fare that overflows when doubled", "駅前,1,16384\n", 1, 1, 3, FareCsvKind::FareOverflowsDoubled},
      {"negative fare that overflows when doubled", "駅前,1,-16385\n", 1, 1, 3,
       FareCsvKind::FareOverflowsDoubled},
      {"fare 40 above three digits", "駅前,1" + fares(39, 0) + ",1000\n", 1, 1, 42, FareCsvKind::FareTooWide},
      {"empty ticket number", "駅前,,150\n", 1, 1, 2, FareCsvKind::TicketNumberEmpty},
      {"missing ticket number after a row column", "1,駅前\n", 1, 1, 3, FareCsvKind::TicketNumberEmpty},
      {"name that Shift-JIS changes", "市役所\xE2\x88\x92前,1\n", 1, 1, 1, FareCsvKind::NameChangedByCp932},
      {"rows numbered after a deleted one", "1,駅前,1\n2,本町,2\n4,港,3\n5,岬,4\n", 3, 3, 1,
       FareCsvKind::RowNumbersDoNotCount},
  };
  for (const auto &c : cases) {
    const FareCsvResult result = fareRowsFromCsv(c.csv);
    ASSERT_TRUE(result.ok()) << c.what << ": " << errorsOf(result);
    // One warning per case: 1000 is reported as too wide and not again for its double, and a gap
    // in the row numbers is reported where it begins, not at each later row.
    ASSERT_EQ(result.warnings.size(), 1u) << c.what;
    EXPECT_EQ(result.warnings[0].kind, c.kind) << c.what;
    EXPECT_EQ(result.warnings[0].line, c.line) << c.what;
    EXPECT_EQ(result.warnings[0].row, c.row) << c.what;
    EXPECT_EQ(result.warnings[0].column, c.column) << c.what;
    EXPECT_FALSE(result.warnings[0].isError()) << c.what;
  }
  // What the board shows as written, doubled too: -1, 0, 499, and any value beyond column 40.
  const FareCsvResult quiet = fareRowsFromCsv("駅前,1,-1,0,499,16383" + fares(36, 0) + ",30000\n");
  ASSERT_TRUE(quiet.ok());
  ASSERT_EQ(quiet.warnings.size(), 1u) << "only 16383 is beyond three digits";
  EXPECT_EQ(quiet.warnings[0].column, 6);
}

TEST(FareCsv, theLateNightWarningSaysWhatTheBoardShows) {
  // 150 doubles to 300 and stays quiet, so the single warning belongs to 660.
  const FareCsvResult result = fareRowsFromCsv("駅前,1,150,660\n");
  ASSERT_EQ(result.warnings.size(), 1u);
  // A slot shows the last three digits of 1320.
  EXPECT_TRUE(result.warnings[0].text.contains(QStringLiteral("1320")))
      << result.warnings[0].text.toStdString();
  EXPECT_TRUE(result.warnings[0].text.endsWith(QStringLiteral("320")))
      << result.warnings[0].text.toStdString();
}

TEST(FareCsv, aFirstLineWithoutNumbersIsAHeader) {
  // The header flag says whether a skipped line is announced by a note, not whether there is a
  // header: the third case has one that is recognised and skipped silently. The first case is a
  // header in spite of the titles 1, 2 and 3. In the last case the number fields are empty rather
  // than filled with words, and the line stays a row.
  const struct {
    const char *what;
    QByteArray csv;
    bool header;
    bool rowColumn;
  } cases[] = {
      {"titles of our own", "No,停留所,整理券,1,2,3\n1,駅前,1,150\n2,本町,2,150\n", true, true},
      {"titles without a row column", "停留所,整理券番号,運賃\n駅前,1,150\n本町,2,150\n", true, false},
      {"the named header is no news", "停留所名,整理券番号\n駅前,1,150\n本町,2,150\n", false, false},
      {"a first row of data", "駅前,1,150\n本町,2,150\n", false, false},
      {"a first row with no ticket number", "駅前,,\n本町,2,150\n", false, false},
  };
  for (const auto &c : cases) {
    const FareCsvResult result = fareRowsFromCsv(c.csv);
    ASSERT_TRUE(result.ok()) << c.what << ": " << errorsOf(result);
    EXPECT_EQ(result.hasRowColumn, c.rowColumn) << c.what;
    ASSERT_EQ(result.notes.size(), c.header ? 1u : 0u) << c.what;
    if (c.header) {
      EXPECT_EQ(result.notes[0].kind, FareCsvKind::HeaderSkipped);
      EXPECT_EQ(result.notes[0].line, 1);
    }
    // Two rows in each case show that a header was not kept as a row and that a first row of data
    // was not lost as a header.
    ASSERT_EQ(result.rows.size(), 2u) << c.what;
    EXPECT_EQ(result.rows[1].StopName, QStringLiteral("本町")) << c.what;
  }
}

TEST(FareCsv, fullWidthDigitsAreNumbers) {
  // The digits, the minus sign and the spaces around 160 are full-width; the commas are plain
  // ones.
  const FareCsvResult result = fareRowsFromCsv("１,高砂５丁目,１２,１５０,－１,　１６０　\n");
  ASSERT_TRUE(result.ok()) << errorsOf(result);
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_TRUE(result.hasRowColumn);
  EXPECT_EQ(result.rows[0].StopName, QStringLiteral("高砂５丁目"));  // names stay as written
  EXPECT_EQ(result.rows[0].TicketNo, 12);
  EXPECT_EQ(result.rows[0].Fare(1), 150);
  EXPECT_EQ(result.rows[0].Fare(2), -1);
  EXPECT_EQ(result.rows[0].Fare(3), 160);
}

TEST(FareCsv, everyErrorIsListedUpToTwenty) {
  // One fault on each line, of different sorts. With no header or blank line, row and line numbers
  // agree, which lets the loop compare both with the same array.
  const FareCsvResult three = fareRowsFromCsv("駅前,1,abc\n本町,x,150\n港\n岬,4,99999\n");
  ASSERT_EQ(three.errors.size(), 4u) << errorsOf(three);
  EXPECT_EQ(three.errorCount, 4);
  const int lines[] = {1, 2, 3, 4};
  const int columns[] = {3, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(three.errors[std::size_t(i)].line, lines[i]);
    EXPECT_EQ(three.errors[std::size_t(i)].row, lines[i]);
    EXPECT_EQ(three.errors[std::size_t(i)].column, columns[i]);
    EXPECT_TRUE(three.errors[std::size_t(i)].isError());
  }
  EXPECT_TRUE(three.rows.empty());

  QByteArray many;
  // The kanji for one is not accepted as a digit, so each of the 30 rows adds one error.
  for (int r = 1; r <= 30; ++r) many += "停留所,1,一\n";
  const FareCsvResult thirty = fareRowsFromCsv(many);
  EXPECT_EQ(thirty.errors.size(), std::size_t(FareCsvResult::kListedErrors));
  // The list stops at its limit while the count goes on, so the full number of faults is still
  // known.
  EXPECT_EQ(thirty.errorCount, 30);
  // The errors kept are the first ones in file order.
  EXPECT_EQ(thirty.errors.back().line, 20);
}

TEST(FareCsv, limitsThemselvesAreAccepted) {
  QByteArray csv;
  // Fare 1 is the 16-bit minimum and fares 2 to 150 are the maximum. The two empty fields after
  // them stand where fares 151 and 152 would be, and they don't count as too many fares.
  for (int r = 1; r <= 301; ++r)
    csv += "停留所," + QByteArray::number(r) + ",-32768" + fares(149, 32767) + ",,\n";
  const FareCsvResult result = fareRowsFromCsv(csv);
  ASSERT_TRUE(result.ok()) << errorsOf(result);
  ASSERT_EQ(result.rows.size(), 301u);
  EXPECT_EQ(result.rows[300].TicketNo, 301);
  EXPECT_EQ(result.rows[300].Fare(1), -32768);
  EXPECT_EQ(result.rows[300].Fare(150), 32767);
}

}  // namespace
}  // namespace dez4
