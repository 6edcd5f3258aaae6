/*
 * Checks the reading and writing of fare files: byte images are written to a temporary folder,
 * loaded into a fare table, and the outcome, message and table are compared. The fixture first
 * loads a good route of 10 rows, so that a failed load can be shown to leave the table as it was.
 * Loading only returns a result; showing its message is a separate call, whose message box a
 * recorder catches. The last test works on bytes in memory, without a folder.
 */
#include "route/data_io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_info.h"
#include "tests/support/message_recorder.h"

namespace dez4 {
namespace {

const QString kNoDataMessage = QStringLiteral("指定した系統のデータがありません...");
const QString kNoRowsMessage = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString kSectionMessage =
    QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");

// Row r: name "停留所r", ticket number r, Fare(k) = r * 1000 + k (wrapping in 16 bits).
std::vector<FareRow> makeRows(int n) {
  // A count of zero or less gives no rows, rather than a huge size from the cast.
  std::vector<FareRow> rows(std::size_t(n > 0 ? n : 0));
  for (int r = 1; r <= n; ++r) {
    FareRow &row = rows[std::size_t(r - 1)];
    row.StopName = QStringLiteral("停留所%1").arg(r);
    row.TicketNo = qint16(r);
    // Different values in neighbouring cells let a shifted row or column show up. From row 33 on
    // they wrap: 33 * 1000 + 1 = 33001 is stored as -32535.
    for (int k = 1; k <= kFareColumns; ++k) row.setFare(k, qint16(r * 1000 + k));
  }
  return rows;
}

QByteArray withRowCount(QByteArray bytes, quint16 n) {
  // Only the two-byte count at the front is overwritten; the rows stay, so count and content can
  // disagree. The array must hold at least two bytes. The count is read back as signed: 0x8001 is
  // -32767 and 0xFFFF is -1.
  qToLittleEndian(n, bytes.data());
  return bytes;
}

class DataIoTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // A previous route of 10 rows, which every failed load must leave in place.
    write(QStringLiteral("900.hy3"), encodeFareFile(makeRows(10)));
    ASSERT_TRUE(LoadFareFile(*table_, dir_.path(), QStringLiteral("900"), 1).ok());
  }

  void write(const QString &name, const QByteArray &bytes) {
    QFile f(dir_.filePath(name));
    // The same name is written again with shorter contents, and a tail left from the case before
    // would be read as data.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }

  void expectRows(int n) {
    const std::vector<FareRow> rows = makeRows(n);
    for (int r = 1; r <= n; ++r) ASSERT_EQ(table_->row(r), rows[std::size_t(r - 1)]) << "row " << r;
    // Rows past the count must be empty, so that a short route keeps nothing of a longer one
    // loaded before it.
    for (int r = n + 1; r <= kFareTableRows; ++r) ASSERT_TRUE(table_->row(r).isEmpty()) << "row " << r;
  }

  QTemporaryDir dir_;
  std::unique_ptr<FareTable> table_ = std::make_unique<FareTable>();
};

TEST_F(DataIoTest, loadEdgeCases) {
  const QByteArray two = encodeFareFile(makeRows(2));
  // 301 rows are the most a file may have; one more fails with number 9.
  const QByteArray full = encodeFareFile(makeRows(301));
  // A section must be smaller than the row count: 2 rows allow section 1 only, and 1 row allows
  // none. A count of 0 is reported as no rows before the section is looked at, and a single byte
  // is not taken for half a count. Cutting 303 bytes takes off the last row's 300 bytes of fares,
  // its 2 of ticket number and 1 byte of its name.
  const struct {
    const char *what;
    QByteArray bytes;
    int section;
    FareLoadOutcome outcome;
    QString message;
    int failure;
  } cases[] = {
      {"N = 1 can never be set", encodeFareFile(makeRows(1)), 1, FareLoadOutcome::SectionBeyondRows,
       kSectionMessage, 0},
      {"N = 2 at section 1", two, 1, FareLoadOutcome::Loaded, QString(), 0},
      {"N = 2 at section 2", two, 2, FareLoadOutcome::SectionBeyondRows, kSectionMessage, 0},
      {"N = 301 at section 300", full, 300, FareLoadOutcome::Loaded, QString(), 0},
      {"N = 0", withRowCount(two, 0), 1, FareLoadOutcome::NoRows, kNoRowsMessage, 0},
      {"N = 302", encodeFareFile(makeRows(302)), 1, FareLoadOutcome::TooManyRows,
       QStringLiteral("インデックスが有効範囲にありません。"), 9},
      {"N = -32767", withRowCount(two, 0x8001), 1, FareLoadOutcome::SectionBeyondRows, kSectionMessage, 0},
      {"N = -1", withRowCount(two, 0xFFFF), 1, FareLoadOutcome::SectionBeyondRows, kSectionMessage, 0},
      {"empty file", QByteArray(), 1, FareLoadOutcome::NoRows, kNoRowsMessage, 0},
      {"one byte", QByteArray(1, 5), 1, FareLoadOutcome::NoRows, kNoRowsMessage, 0},
      {"cut inside the last row's fares", two.left(two.size() - 1), 1, FareLoadOutcome::Truncated,
       QStringLiteral("ファイルにこれ以上データがありません。"), 62},
      {"cut inside the last row's name", two.left(two.size() - 303), 1, FareLoadOutcome::Truncated,
       QStringLiteral("ファイルにこれ以上データがありません。"), 62},
      {"rows announced but absent", withRowCount(QByteArray(2, 0), 5), 1, FareLoadOutcome::Truncated,
       QStringLiteral("ファイルにこれ以上データがありません。"), 62},
  };
  const auto before = std::make_unique<FareTable>(*table_);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    write(QStringLiteral("40.hy3"), c.bytes);
    // Made anew for each case, so that its count starts from zero.
    test::MessageRecorder messages;
    const FareLoadResult result = LoadFareFile(*table_, dir_.path(), QStringLiteral("40"), c.section);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.failure.number, c.failure);
    EXPECT_EQ(result.message, c.message);
    // The return value tells whether a box was shown, which a good load must not do.
    EXPECT_EQ(showFareLoadMessage(result), !result.ok());
    if (result.ok()) {
      EXPECT_TRUE(messages.empty());
      const int n = int(qFromLittleEndian<qint16>(c.bytes.constData()));
      EXPECT_EQ(result.rowCount, n);
      // The rows are checked before the table is set back to the previous route, which the failing
      // cases after this one are compared with.
      expectRows(n);
      *table_ = *before;
    } else {
      ASSERT_EQ(messages.count(), 1);
      EXPECT_EQ(messages.last().text, c.message);
      EXPECT_EQ(messages.last().caption, appTitle());
      EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
      EXPECT_EQ(messages.last().icon, MessageIcon::None);
      EXPECT_EQ(result.rowCount, 0);
      // This matters most for a cut file, where whole rows may have been read before the end was
      // met: none of them may reach the table.
      EXPECT_TRUE(*table_ == *before) << "the previous route was changed";
    }
  }
}

// The message box keeps the system's text, which names no file; the detail
// beside it names the file, the row it ends in and the byte it ends at.
TEST_F(DataIoTest, loadTruncatedFile_keepsTheMessageAndNamesTheFileAndTheByteInItsDetail) {
  const QByteArray two = encodeFareFile(makeRows(2));
  // The file is a 2-byte count and two equal rows, so half of it less 1 is one row: 624 / 2 - 1 =
  // 311. The third cut below, at 2 + 311 + 1 bytes, then leaves one of the two bytes of the second
  // row's name length.
  const qsizetype row = two.size() / 2 - 1;  // bytes of one row: both hold names of one length
  const struct {
    const char *what;
    QByteArray bytes;
    int row;
  } cases[] = {
      {"cut inside the last row's fares", two.left(two.size() - 1), 2},
      {"cut inside the first row's name", two.left(5), 1},
      {"cut before the second row's name length", two.left(2 + row + 1), 2},
      {"rows announced but absent", withRowCount(QByteArray(2, 0), 5), 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    write(QStringLiteral("43.hy3"), c.bytes);
    test::MessageRecorder messages;
    const FareLoadResult result = LoadFareFile(*table_, dir_.path(), QStringLiteral("43"), 1);
    ASSERT_EQ(result.outcome, FareLoadOutcome::Truncated);
    EXPECT_EQ(result.endedInRow, c.row);
    EXPECT_EQ(result.endedAtByte, c.bytes.size());
    // Each arg() fills the lowest number still open, so the row goes to %3 and the announced count
    // to %4, although %4 comes first in the text.
    EXPECT_EQ(result.detail,
              QStringLiteral("%1: ファイルが %2 バイトで終わっています（%4 行のうち %3 行目の途中）")
                  .arg(QDir::toNativeSeparators(dir_.filePath(QStringLiteral("43.hy3"))))
                  .arg(c.bytes.size())
                  .arg(c.row)
                  .arg(result.announcedRows));
    showFareLoadMessage(result);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("ファイルにこれ以上データがありません。"));
  }
  // Every other failure names its file too, and a good load has no detail.
  const FareLoadResult missing = LoadFareFile(*table_, dir_.path(), QStringLiteral("44"), 1);
  EXPECT_EQ(missing.detail, QDir::toNativeSeparators(dir_.filePath(QStringLiteral("44.hy3"))) +
                                QStringLiteral(": ") + kNoDataMessage);
  EXPECT_TRUE(LoadFareFile(*table_, dir_.path(), QStringLiteral("900"), 1).detail.isEmpty());
}

TEST_F(DataIoTest, loadMissingFile_showsNoDataMessageAndKeepsTable) {
  const auto before = std::make_unique<FareTable>(*table_);
  test::MessageRecorder messages;
  // A missing folder must give the same outcome as a missing file in a folder that exists.
  for (const QString &folder : {dir_.path(), dir_.filePath(QStringLiteral("nowhere"))}) {
    const FareLoadResult result = LoadFareFile(*table_, folder, QStringLiteral("41"), 1);
    EXPECT_EQ(result.outcome, FareLoadOutcome::FileMissing);
    EXPECT_EQ(result.failure.number, FailureCode::FileNotFound);
    EXPECT_EQ(result.message, kNoDataMessage);
    showFareLoadMessage(result);
  }
  // One recorder serves both folders, so each load has shown one box.
  ASSERT_EQ(messages.count(), 2);
  EXPECT_EQ(messages.last().text, kNoDataMessage);
  EXPECT_EQ(messages.last().caption, appTitle());
  EXPECT_TRUE(*table_ == *before);
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("41.hy3")))) << "the loader created the file";
}

TEST_F(DataIoTest, loadUnreadableFile_showsFailureDescription) {
  // A folder with the file's name exists but cannot be read as a file, which must be told apart
  // from a missing one.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("42.hy3")));
  const auto before = std::make_unique<FareTable>(*table_);
  const FareLoadResult result = LoadFareFile(*table_, dir_.path(), QStringLiteral("42"), 1);
  EXPECT_EQ(result.outcome, FareLoadOutcome::ReadFailure);
  EXPECT_EQ(result.failure.number, FailureCode::PathFileAccessError);
  EXPECT_EQ(result.message, QStringLiteral("パス名が無効です。"));
  EXPECT_TRUE(*table_ == *before);
}

// A pipe at the fare path (or any file that is not a regular one) is refused
// with the path/file access failure before it is opened: reading it would
// hold the program until something writes to it.
TEST_F(DataIoTest, loadPipe_isRefusedBeforeItIsRead) {
  const QString path = dir_.filePath(QStringLiteral("43.hy3"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // Should the loader open the pipe, a valid route arrives through it, so the
  // test fails instead of waiting for ever.
  std::atomic<bool> done = false;
  // The thread uses path and done by reference, so it has to be joined before they go out of
  // scope.
  std::thread writer([&] {
    // The loader may open the pipe a moment to look at it and close it again;
    // a write then finds no reader, which must fail the write, not the test.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // The mask holds for this thread alone. With the signal blocked, a write without a reader
    // returns an error instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    const QByteArray bytes = encodeFareFile(makeRows(3));
    while (!done) {
      // Without O_NONBLOCK this open would wait for a reader, and the loop could not notice done.
      // With it, the open fails at once while nobody reads, and is tried again a millisecond
      // later.
      const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        // Three rows are 2 + 3 * 311 = 935 bytes, few enough for the pipe to take in one write.
        // The result is of no interest, as the loader may have closed its end by now.
        [[maybe_unused]] const auto written = ::write(fd, bytes.constData(), size_t(bytes.size()));
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto before = std::make_unique<FareTable>(*table_);
  const FareLoadResult result = LoadFareFile(*table_, dir_.path(), QStringLiteral("43"), 1);
  // Set before the join: when the pipe is refused unopened, as it should be, this is all that ends
  // the writer's loop.
  done = true;
  writer.join();
  EXPECT_EQ(result.outcome, FareLoadOutcome::ReadFailure);
  EXPECT_EQ(result.failure.number, FailureCode::PathFileAccessError);
  EXPECT_EQ(result.message, QStringLiteral("パス名が無効です。"));
  EXPECT_TRUE(*table_ == *before);
}

TEST_F(DataIoTest, routeTextAndFolderSeparatorName_theSameFile) {
  write(QStringLiteral("123.hy3"), encodeFareFile(makeRows(3)));
  for (const QString &routeText : {QStringLiteral("00123"), QStringLiteral("123")}) {
    for (const QString &folder : {dir_.path(), dir_.path() + QLatin1Char('/')}) {
      // Emptied before each load, so that rows from the pass before cannot make a failed load look
      // good.
      ClearFareTable(*table_);
      const FareLoadResult result = LoadFareFile(*table_, folder, routeText, 1);
      EXPECT_EQ(result.rowCount, 3) << qPrintable(folder) << " " << qPrintable(routeText);
      expectRows(3);
    }
  }
}

TEST_F(DataIoTest, emptyFolderMeansCurrentFolderAndEmptyRouteMeansZero) {
  // An empty route text counts as route 0, hence the file's name.
  write(QStringLiteral("0.hy3"), encodeFareFile(makeRows(4)));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  const FareLoadResult result = LoadFareFile(*table_, QString(), QString(), 1);
  // Put back before the checks, because the current folder belongs to the whole process and this
  // one is deleted with the fixture.
  QDir::setCurrent(previous);
  EXPECT_EQ(result.rowCount, 4);
  expectRows(4);
}

TEST(FareData, readsTheLayoutByteForByte) {
  // N = 2; row 1 "駅前" ticket 1, Fare(1) = 150, Fare(150) = -1; row 2 with an empty name.
  QByteArray bytes("\x02\x00", 2);
  // The name's length counts bytes, not characters: 4 for these two. The array sizes are given
  // because the bytes contain zeros, at which a plain literal would end.
  bytes += QByteArray("\x04\x00\x89\x77\x91\x4F\x01\x00", 8);
  QByteArray fares(300, 0);
  // Fare(k) lies at byte 2 * (k - 1), low byte first. 150 fits in the low byte, and Fare(150)
  // takes bytes 298 and 299, where FF FF is -1.
  fares[0] = char(150);
  fares[298] = char(0xFF);
  fares[299] = char(0xFF);
  bytes += fares;
  // A name of length 0 has no bytes of its own, so the ticket number follows at once: FE FF is -2.
  bytes += QByteArray("\x00\x00\xFE\xFF", 4) + QByteArray(300, 0);
  bytes += QByteArray("ignored trailing bytes");

  const FareFileData data = readFareData(bytes, 1);
  ASSERT_TRUE(data.result.ok());
  ASSERT_EQ(data.rows.size(), 2u);
  EXPECT_EQ(data.rows[0].StopName, QStringLiteral("駅前"));
  EXPECT_EQ(data.rows[0].TicketNo, 1);
  EXPECT_EQ(data.rows[0].Fare(1), 150);
  EXPECT_EQ(data.rows[0].Fare(150), -1);
  EXPECT_EQ(data.rows[1].StopName, QString());
  EXPECT_EQ(data.rows[1].TicketNo, -2);
  // The count takes 2 bytes, the first row 2 + 4 + 2 + 300 = 308 and the second, without a name,
  // 304. The trailing bytes are not counted.
  EXPECT_EQ(data.bytesUsed, 2 + 308 + 304);

  // Encoding the rows must give back exactly the bytes that were used, so reading and writing
  // agree on the layout.
  EXPECT_EQ(encodeFareFile(data.rows), bytes.left(data.bytesUsed));
}

}  // namespace
}  // namespace dez4
