// The broadcast data file: its CSV forms, the line count and the bounds.
#include "sound/broadcast_data.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/cp932.h"
#include "sound/broadcast_data_writer.h"

namespace dez4 {
namespace {

using Outcome = BroadcastFileRead::Outcome;

// One input line and the fields expected from it. The name tells the rows apart in failure output.
struct LineCase {
  const char *name;
  const char *line;  // UTF-8, turned into code page 932
  const char16_t *text;
  qint16 link;
  qint16 sound;
  // Defaults to empty so that rows without a fourth field can leave it out.
  const char16_t *english = u"";
};

// The test framework finds this by argument type, so it must stay in the same namespace as the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class BroadcastLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(BroadcastLineTest, fieldsOfOneLine) {
  const LineCase &c = GetParam();
  // The row is written in UTF-8 but parsed as code page 932 bytes, which lets the table cover
  // characters whose second byte looks like an ASCII sign.
  const BroadcastFileRead read = parseBroadcastData(toCp932(QString::fromUtf8(c.line)));
  ASSERT_EQ(read.outcome, Outcome::Loaded);
  // Both asserts come before entries[0] is touched, since a failed parse might leave no entry to
  // index.
  ASSERT_EQ(read.lineCount, 1);
  EXPECT_EQ(read.entries[0].Text, QString::fromUtf16(c.text));
  EXPECT_EQ(read.entries[0].LinkFlag, c.link);
  EXPECT_EQ(read.entries[0].SoundFlag, c.sound);
  EXPECT_EQ(read.entries[0].English, QString::fromUtf16(c.english));
}

// Together the rows give the field rules. Blanks before a field are skipped; quotes protect commas
// and blanks; whatever stands between a closing quote and the next comma is dropped; an empty or
// missing number is 0; a fifth field is ignored. For example, "駅前" in quotes followed by です,1,2
// gives the text 駅前 with link 1 and sound 2. The numbers may carry a sign and reach both 16-bit
// limits.
INSTANTIATE_TEST_SUITE_P(
    Forms, BroadcastLineTest,
    ::testing::Values(LineCase{"unquoted", "次は市役所前です,1,2", u"次は市役所前です", 1, 2},
                      LineCase{"quoted", "\"次は、市役所前です\",0,3", u"次は、市役所前です", 0, 3},
                      LineCase{"commaInsideQuotes", "\"本町,一丁目\",1,1", u"本町,一丁目", 1, 1},
                      LineCase{"spacesBeforeFields", "   次は駅前です,  1,   2", u"次は駅前です", 1, 2},
                      LineCase{"spacesAfterUnquotedText", "駅前  ,1,2", u"駅前", 1, 2},
                      LineCase{"spacesInsideQuotesKept", "\"  駅前 \",1,2", u"  駅前 ", 1, 2},
                      LineCase{"afterClosingQuoteIgnored", "\"駅前\" です,1,2", u"駅前", 1, 2},
                      LineCase{"signedNumbers", "a,-1,+3", u"a", -1, 3},
                      LineCase{"sixteenBitLimits", "a,-32768,32767", u"a", -32768, 32767},
                      LineCase{"missingFieldsAreEmpty", "案内だけ", u"案内だけ", 0, 0},
                      LineCase{"emptyNumbersAreZero", "a,,", u"a", 0, 0},
                      LineCase{"fourthFieldIsEnglishFifthIgnored", "a,1,2,3,x", u"a", 1, 2, u"3"},
                      LineCase{"english", "次は駅前です,1,1,The next stop is Station.", u"次は駅前です", 1, 1,
                               u"The next stop is Station."},
                      LineCase{"englishQuotedWithComma", "a,1,1, \"Next, Station Front\" ", u"a", 1, 1,
                               u"Next, Station Front"},
                      LineCase{"englishBlanksDropped", "a,1,1,  Next  ", u"a", 1, 1, u"Next"},
                      LineCase{"englishEmpty", "a,1,1,", u"a", 1, 1, u""},
                      LineCase{"cp932TextWithBackslashTrailByte", "表示ソ,1,2", u"表示ソ", 1, 2}));

struct EncodingCase {
  const char *name;
  // Held as bytes, not text, because the encoding itself is what differs between the rows.
  QByteArray bytes;
};

void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.name; }

class BroadcastEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// Whatever the file was saved in, the same two announcements are read.
TEST_P(BroadcastEncodingTest, textIsReadInTheFilesOwnEncoding) {
  // No encoding is passed in, so the parser has to tell it from the bytes alone.
  const BroadcastFileRead read = parseBroadcastData(GetParam().bytes);
  ASSERT_EQ(read.outcome, Outcome::Loaded);
  // The line end after the second announcement must not count as a third line.
  ASSERT_EQ(read.lineCount, 2);
  EXPECT_EQ(read.entries[0].Text, QStringLiteral("次は、市役所前です。"));
  EXPECT_EQ(read.entries[0].LinkFlag, 1);
  EXPECT_EQ(read.entries[0].SoundFlag, 2);
  // The quoted row gives this line no numbers at all, and its text must still come out the same.
  EXPECT_EQ(read.entries[1].Text, QStringLiteral("ご乗車ありがとうございます"));
}

// The row with the mark before a quote is a case of its own: if the mark stayed in the text, the
// quote would no longer be the first character of the field and would not be taken as an opening
// quote.
INSTANTIATE_TEST_SUITE_P(
    Encodings, BroadcastEncodingTest,
    ::testing::Values(
        EncodingCase{
            "codePage932",
            toCp932(QStringLiteral("次は、市役所前です。,1,2\r\nご乗車ありがとうございます,0,0\r\n"))},
        EncodingCase{
            "utf8",
            QStringLiteral("次は、市役所前です。,1,2\r\nご乗車ありがとうございます,0,0\r\n").toUtf8()},
        EncodingCase{
            "utf8WithByteOrderMark",
            "\xEF\xBB\xBF" +
                QStringLiteral("次は、市役所前です。,1,2\nご乗車ありがとうございます,0,0\n").toUtf8()},
        EncodingCase{
            "utf8WithByteOrderMarkBeforeQuotedText",
            "\xEF\xBB\xBF" +
                QStringLiteral("\"次は、市役所前です。\",1,2\nご乗車ありがとうございます\n").toUtf8()}));

TEST(BroadcastDataTest, writer_addsTheEnglishFieldOnlyToLinesThatHaveOne) {
  BroadcastEntry plain{QStringLiteral("次は、本町です。"), 1, 1, QString()};
  // The Japanese comma in the text does not separate fields, so the text needs no quotes here.
  EXPECT_EQ(encodeBroadcastLine(plain), toCp932(QStringLiteral("次は、本町です。,1,1")));
  BroadcastEntry english{QStringLiteral("次は、本町です。"), 1, 1,
                         QStringLiteral("The next stop is Honmachi, 1.")};
  // The English text holds an ASCII comma. The quotes keep it from being cut at "Honmachi" when
  // the line is read again.
  EXPECT_EQ(encodeBroadcastLine(english),
            toCp932(QStringLiteral("次は、本町です。,1,1,\"The next stop is Honmachi, 1.\"")));
  EXPECT_TRUE(broadcastLineKeepsEntry(english));
  // A round trip through the writer and the parser: the line written without a fourth field reads
  // back with empty English, and the quoted one comes back whole.
  const BroadcastFileRead back = parseBroadcastData(encodeBroadcastData({plain, english}));
  ASSERT_EQ(back.outcome, Outcome::Loaded);
  EXPECT_EQ(back.entries[0].English, QString());
  EXPECT_EQ(back.entries[1].English, english.English);
}

TEST(BroadcastDataTest, asciiOnlyFileWithByteOrderMarkLosesTheMark) {
  // A hex escape in C++ takes in all the hex digits that follow it. "Next" starts with N, so the
  // escape ends there; a text starting with a digit or a letter from A to F would need the literal
  // split in two.
  const BroadcastFileRead read = parseBroadcastData("\xEF\xBB\xBFNext stop,1,0\n");
  ASSERT_EQ(read.outcome, Outcome::Loaded);
  EXPECT_EQ(read.entries[0].Text, QStringLiteral("Next stop"));
}

TEST(BroadcastDataTest, everyLineCountsEmptyOnesTooAndAnyLineEndEndsOne) {
  // The ends are CR LF, CR LF, LF, a lone CR and CR LF, so there are five lines. CR LF counts as
  // one end, or the empty lines would be doubled.
  const QByteArray bytes = toCp932(QStringLiteral("一,1,1\r\n\r\n三,0,3\n四,0,0\r五,1,2\r\n"));
  const BroadcastFileRead read = parseBroadcastData(bytes);
  ASSERT_EQ(read.outcome, Outcome::Loaded);
  ASSERT_EQ(read.lineCount, 5);
  EXPECT_EQ(read.entries[0].Text, QStringLiteral("一"));
  // The empty line keeps its place as a blank entry, so the lines after it keep their numbers.
  EXPECT_EQ(read.entries[1].Text, QString());
  EXPECT_EQ(read.entries[1].LinkFlag, 0);
  EXPECT_EQ(read.entries[2].SoundFlag, 3);
  EXPECT_EQ(read.entries[3].Text, QStringLiteral("四"));
  EXPECT_EQ(read.entries[4].Text, QStringLiteral("五"));
  EXPECT_EQ(read.entries[4].LinkFlag, 1);
}

// A line end closes a line and does not open another: two texts with one end between them are 2
// lines, one text with its end is 1.
TEST(BroadcastDataTest, lastLineWithoutLineEndCounts) {
  EXPECT_EQ(parseBroadcastData("a,1,1\r\nb,0,0").lineCount, 2);
  EXPECT_EQ(parseBroadcastData("a,1,1\r\n").lineCount, 1);
}

struct MalformedCase {
  const char *name;
  const char *bytes;
  // Counted from 1, so record 2 is entries[1].
  qint32 failedRecord;
};

void PrintTo(const MalformedCase &c, std::ostream *os) { *os << c.name; }

class BroadcastMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BroadcastMalformedTest, badNumberFailsAtItsLineKeepingTheLinesBefore) {
  const MalformedCase &c = GetParam();
  const BroadcastFileRead read = parseBroadcastData(QByteArray(c.bytes));
  EXPECT_EQ(read.outcome, Outcome::RecordFailed);
  EXPECT_EQ(read.failedRecord, c.failedRecord);
  // The count and the size of the list stay those of the whole file, even though reading stopped
  // early.
  EXPECT_EQ(read.lineCount, 3);
  ASSERT_EQ(read.entries.size(), 3);
  EXPECT_EQ(read.entries[0].Text, QStringLiteral("a"));
  EXPECT_EQ(read.entries[0].LinkFlag, 1);
  EXPECT_EQ(read.entries[2].Text, QString());
}

// A fraction is refused, not rounded, and 32768 is one more than a 16-bit number holds. In the
// unquotedComma row the comma ends the text early, so 市役所 lands in the first number field.
INSTANTIATE_TEST_SUITE_P(Numbers, BroadcastMalformedTest,
                         ::testing::Values(MalformedCase{"letters", "a,1,1\nb,x,1\nc,0,0", 2},
                                           MalformedCase{"fraction", "a,1,1\nb,1.5,1\nc,0,0", 2},
                                           MalformedCase{"beyond16Bits", "a,1,1\nb,0,0\nc,0,32768", 3},
                                           MalformedCase{"unquotedComma", "a,1,1\n次は,市役所,1\nc,0,0", 2}));

TEST(BroadcastDataTest, emptyFileIsCountedAsNoLines) {
  const BroadcastFileRead read = parseBroadcastData(QByteArray());
  // A file with no bytes has its own outcome, apart from the NotCounted of a file that is too big
  // or can't be read.
  EXPECT_EQ(read.outcome, Outcome::Empty);
  EXPECT_EQ(read.lineCount, 0);
}

TEST(BroadcastDataTest, beyondTheBoundsNothingIsCounted) {
  QByteArray manyLines;
  // Both bounds are inclusive. These lines take six bytes each, so this many of them must also
  // stay within the byte bound for the load to succeed.
  for (int i = 0; i < kMaxBroadcastLines; ++i) manyLines += "a,0,0\n";
  EXPECT_EQ(parseBroadcastData(manyLines).outcome, Outcome::Loaded);
  manyLines += "a,0,0\n";
  EXPECT_EQ(parseBroadcastData(manyLines).outcome, Outcome::NotCounted);

  // A single long line without an end, so the line bound plays no part and one more byte is what
  // tips it over.
  QByteArray large(kMaxBroadcastFileBytes, 'a');
  EXPECT_EQ(parseBroadcastData(large).outcome, Outcome::Loaded);
  large += 'a';
  EXPECT_EQ(parseBroadcastData(large).outcome, Outcome::NotCounted);
}

TEST(BroadcastDataTest, fileReader_refusesMissingFilesFoldersAndLargeFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(readBroadcastFile(dir.filePath("none.csv")).outcome, Outcome::NotCounted);
  // A folder exists at its path but can't be read as a file, and it gets the same answer as a
  // missing one.
  EXPECT_EQ(readBroadcastFile(dir.path()).outcome, Outcome::NotCounted);

  QFile large(dir.filePath("large.csv"));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  large.write(QByteArray(kMaxBroadcastFileBytes + 10, '\n'));
  // Closing writes out what is still buffered; the reader opens the same path by itself and would
  // otherwise see a shorter file.
  large.close();
  EXPECT_EQ(readBroadcastFile(large.fileName()).outcome, Outcome::NotCounted);

  QFile good(dir.filePath("12tp.csv"));
  ASSERT_TRUE(good.open(QIODevice::WriteOnly));
  good.write(toCp932(QStringLiteral("次は駅前です,1,2\r\n")));
  good.close();
  const BroadcastFileRead read = readBroadcastFile(good.fileName());
  ASSERT_EQ(read.outcome, Outcome::Loaded);
  EXPECT_EQ(read.entries[0].Text, QStringLiteral("次は駅前です"));
}

}  // namespace
}  // namespace dez4
