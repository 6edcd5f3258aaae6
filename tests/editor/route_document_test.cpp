// The route model without a screen: files in and out byte for byte, damaged
// files refused with the loader's own message, failed saves that keep the old
// file, and edits that undo.

#include "editor/route_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include "editor/broadcast_table_model.h"
#include "gtfs/import.h"
#include "platform/cp932.h"
#include "route/data_io.h"
#include "sound/broadcast_data.h"

namespace dez4 {
namespace {

// A file that is missing or cannot be opened reads as empty bytes, the same as an empty file, so a
// test that must tell the two apart also asks whether the file exists.
QByteArray bytesOf(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT leaves this helper and not the test that called it. The file is closed, and so
// flushed, when it goes out of scope, so the bytes are on disk when the helper returns.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Builds a small triangular fare table: row r (from 0) has fares 1 to r, each 30 dearer the
// further back its column lies. Row 0 has none, row 1 has 150, and row 2 has 180 for k = 1 and 150
// for k = 2.
std::vector<FareRow> threeStops() {
  std::vector<FareRow> rows(3);
  const char *names[] = {"駅前", "本町一丁目", "市役所前"};
  for (int r = 0; r < 3; ++r) {
    rows[std::size_t(r)].StopName = QString::fromUtf8(names[r]);
    rows[std::size_t(r)].TicketNo = qint16(r + 1);
    for (int k = 1; k <= r; ++k) rows[std::size_t(r)].setFare(k, qint16(150 + 30 * (r - k)));
  }
  return rows;
}

// Folders are left out and the names come sorted, so a whole listing can be compared with an
// expected one, and a stray temporary or backup file would show up in it.
QStringList filesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

// Opens every route the folder holds, saves it unchanged to another folder
// and compares both files byte for byte.
void expectSavedUnchanged(const QString &folder) {
  QTemporaryDir out;
  const QStringList routes = QDir(folder).entryList({QStringLiteral("*.hy3")}, QDir::Files);
  // Without this check a folder holding no routes would pass with nothing compared.
  ASSERT_FALSE(routes.isEmpty());
  for (const QString &name : routes) {
    SCOPED_TRACE(name.toStdString());
    RouteDocument doc;
    ASSERT_TRUE(doc.openFareFile(QDir(folder).filePath(name)).ok());
    EXPECT_FALSE(doc.isModified());
    const QString saved = QDir(out.path()).filePath(name);
    // Saving to a second folder leaves the source untouched, so it can still serve as the expected
    // bytes below.
    ASSERT_TRUE(doc.saveFareFile(saved).ok());
    EXPECT_EQ(bytesOf(saved), bytesOf(QDir(folder).filePath(name)));
    const QString tape = RouteDocument::broadcastPathFor(QDir(folder).filePath(name));
    // A broadcast file is optional beside a route. Where there is none, the fare data alone is
    // compared.
    if (QFile::exists(tape)) {
      EXPECT_EQ(bytesOf(RouteDocument::broadcastPathFor(saved)), bytesOf(tape));
    }
  }
}

TEST(RouteDocumentFiles, sampleRoutes_savedUnchanged_areByteIdentical) {
  expectSavedUnchanged(QStringLiteral(DEZ4_SAMPLES_DIR));
}

// Routes made by the import pass through the same round trip as the samples. They go into a
// subfolder, and the importer's error text is printed if it fails, since the comparison could not
// tell why the folder is empty.
TEST(RouteDocumentFiles, importedGtfsRoutes_savedUnchanged_areByteIdentical) {
  QTemporaryDir dir;
  const QString routes = QDir(dir.path()).filePath(QStringLiteral("routes"));
  QString outText, errText;
  QTextStream out(&outText), err(&errText);
  ASSERT_TRUE(importGtfsFeed({QStringLiteral(DEZ4_SAMPLES_DIR "/gtfs"), routes, {}}, out, err))
      << errText.toStdString();
  expectSavedUnchanged(routes);
}

// The length 6 given with the tail keeps its zero byte, at which a plain C string would end. The
// tail lies after the three rows that the count at the head of the file announces, so it has to be
// carried along as raw bytes to survive the save.
TEST(RouteDocumentFiles, oddButReadableFiles_savedUnchanged_areByteIdentical) {
  QTemporaryDir dir;
  // Bytes after the last row, never read by the board; LF line ends, a line
  // without its end, a quoted text with blanks, an empty line.
  writeBytes(dir.filePath(QStringLiteral("7.hy3")), encodeFareFile(threeStops()) + QByteArray("tail\0\1", 6));
  writeBytes(dir.filePath(QStringLiteral("7tp.csv")),
             QByteArray("  \"a, b \" ,1,2\n\n x ,  3 ,-4\nlast,0,0"));
  expectSavedUnchanged(dir.path());
}

// An unchanged UTF-8 file is saved as it came, byte-order mark included. After one line is edited,
// the mark is gone and the untouched first line is converted as well, because a file holding two
// encodings could not be read back.
TEST(RouteDocumentFiles, utf8Broadcast_keptWhileUnchanged_thenWrittenWholeInCodePage932) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(QStringLiteral("6.hy3")), encodeFareFile(threeStops()));
  const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + QStringLiteral("一,0,1\r\n二,1,2\r\n").toUtf8();
  writeBytes(dir.filePath(QStringLiteral("6tp.csv")), utf8);
  expectSavedUnchanged(dir.path());
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(dir.filePath(QStringLiteral("6.hy3"))).ok());
  ASSERT_TRUE(doc.setBroadcastEntry(1, {QStringLiteral("三"), 1, 2, QString()}));
  // The bytes are taken from the document without a save, so this shows what the next save would
  // write.
  EXPECT_EQ(doc.broadcastBytes(), toCp932(QStringLiteral("一,0,1\r\n三,1,2\r\n")));
}

// Undoing every edit has to bring back the bytes as loaded and not just equal values, and it also
// has to return the document to its unmodified state.
TEST(RouteDocumentFiles, editedThenUndone_savesTheOriginalBytes) {
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(QStringLiteral(DEZ4_SAMPLES_DIR "/12.hy3")).ok());
  ASSERT_TRUE(doc.setCell(3, fareStorageColumn(2), 999));
  ASSERT_TRUE(doc.setCell(0, kNameColumn, QStringLiteral("新しい名前")));
  // The entry is copied and just its text replaced, so the line's flags and English text go back
  // in as they were.
  BroadcastEntry changed = doc.broadcastEntry(0);
  changed.Text = QStringLiteral("変えた");
  ASSERT_TRUE(doc.setBroadcastEntry(0, changed));
  EXPECT_TRUE(doc.isModified());
  while (doc.undoStack()->canUndo()) doc.undoStack()->undo();
  EXPECT_FALSE(doc.isModified());
  EXPECT_EQ(doc.fareBytes(), bytesOf(QStringLiteral(DEZ4_SAMPLES_DIR "/12.hy3")));
  EXPECT_EQ(doc.broadcastBytes(), bytesOf(QStringLiteral(DEZ4_SAMPLES_DIR "/12tp.csv")));
}

TEST(RouteDocumentFiles, editedLine_isWrittenInTheReadersForm) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(QStringLiteral("3.hy3")), encodeFareFile(threeStops()));
  writeBytes(dir.filePath(QStringLiteral("3tp.csv")), toCp932(QString::fromUtf8("一,0,1\r\n二,1,2\r\n")));
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(dir.filePath(QStringLiteral("3.hy3"))).ok());
  // The new text holds an ASCII comma, which is also the field separator. Written bare, it would
  // split the line into too many fields, so reading it back checks that the writer protects it.
  ASSERT_TRUE(doc.setBroadcastEntry(1, {QStringLiteral("次は、本町, 一丁目です。"), 1, 3, QString()}));
  ASSERT_TRUE(doc.saveFareFile(dir.filePath(QStringLiteral("3.hy3"))).ok());
  const BroadcastFileRead back = readBroadcastFile(dir.filePath(QStringLiteral("3tp.csv")));
  ASSERT_EQ(back.outcome, BroadcastFileRead::Outcome::Loaded);
  // This has to stop the test on failure, since the lines below index both entries.
  ASSERT_EQ(back.entries.size(), 2);
  EXPECT_EQ(back.entries[0].Text, QStringLiteral("一"));
  EXPECT_EQ(back.entries[1].Text, QStringLiteral("次は、本町, 一丁目です。"));
  EXPECT_EQ(back.entries[1].LinkFlag, 1);
  EXPECT_EQ(back.entries[1].SoundFlag, 3);
}

// Flag 1 is shown as a ticked box with no text, flag 2 as the word for an approach announcement,
// and another value such as 7 as its bare number. The last two are unticked, so their flags have
// to be told by the text.
TEST(RouteDocumentFiles, theLinkColumnNamesAnApproachLineAndKeepsItsFlag) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(QStringLiteral("3.hy3")), encodeFareFile(threeStops()));
  const QByteArray tape =
      toCp932(QStringLiteral("次は、本町です。,1,1\r\nまもなく、本町です。,2,0\r\n終点です。,7,0\r\n"));
  writeBytes(dir.filePath(QStringLiteral("3tp.csv")), tape);
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(dir.filePath(QStringLiteral("3.hy3"))).ok());
  BroadcastTableModel model(&doc);
  const auto link = [&](int row) { return model.index(row, BroadcastTableModel::LinkColumn); };
  // An empty QVariant stands for a cell that displays no text, which differs from one that
  // displays an empty string.
  const struct {
    int row;
    QVariant shown;
    Qt::CheckState check;
    const char *tip;  // a word of the tooltip
  } rows[] = {
      {0, QVariant(), Qt::Checked, "進めます"},
      {1, QStringLiteral("接近"), Qt::Unchecked, "接近放送"},
      {2, 7, Qt::Unchecked, "進めます"},
  };
  for (const auto &r : rows) {
    EXPECT_EQ(model.data(link(r.row), Qt::DisplayRole), r.shown) << r.row;
    EXPECT_EQ(model.data(link(r.row), Qt::CheckStateRole).toInt(), int(r.check)) << r.row;
    EXPECT_TRUE(model.data(link(r.row), Qt::ToolTipRole).toString().contains(QString::fromUtf8(r.tip)))
        << r.row;
  }
  // Another line edited and the file saved, the approach line keeps its flag.
  ASSERT_TRUE(model.setData(model.index(0, BroadcastTableModel::TextColumn),
                            QStringLiteral("次は、本町一丁目です。"), Qt::EditRole));
  // Flags 2 and 7 both have to come back from the file. A save that reduced the column to its tick
  // would write them as 0.
  ASSERT_TRUE(doc.saveFareFile(dir.filePath(QStringLiteral("3.hy3"))).ok());
  EXPECT_EQ(fromCp932(bytesOf(dir.filePath(QStringLiteral("3tp.csv")))),
            QStringLiteral("次は、本町一丁目です。,1,1\r\nまもなく、本町です。,2,0\r\n終点です。,7,0\r\n"));
}

// The English text is an optional fourth field. The second line starts without one, shows an empty
// cell that can still be edited, and gains the field when text is entered.
TEST(RouteDocumentFiles, englishTextsAreShownEditedAndKept) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(QStringLiteral("3.hy3")), encodeFareFile(threeStops()));
  writeBytes(dir.filePath(QStringLiteral("3tp.csv")),
             toCp932(QString::fromUtf8("一,0,1,One\r\n二,1,2\r\n三,1,2,Three\r\n")));
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(dir.filePath(QStringLiteral("3.hy3"))).ok());
  BroadcastTableModel model(&doc);
  const auto cell = [&](int row) { return model.index(row, BroadcastTableModel::EnglishColumn); };
  EXPECT_EQ(model.data(cell(0), Qt::DisplayRole).toString(), QStringLiteral("One"));
  EXPECT_EQ(model.data(cell(1), Qt::DisplayRole).toString(), QString());
  EXPECT_TRUE(model.flags(cell(1)) & Qt::ItemIsEditable);
  // The blanks around the text are dropped on entry, while the comma inside it makes the saved
  // field quoted.
  ASSERT_TRUE(model.setData(cell(1), QStringLiteral("  The next stop is Two, North. "), Qt::EditRole));
  // Editing the Japanese text keeps the line's English.
  ASSERT_TRUE(
      model.setData(model.index(2, BroadcastTableModel::TextColumn), QStringLiteral("参"), Qt::EditRole));
  ASSERT_TRUE(doc.saveFareFile(dir.filePath(QStringLiteral("3.hy3"))).ok());
  EXPECT_EQ(fromCp932(bytesOf(dir.filePath(QStringLiteral("3tp.csv")))),
            QString::fromUtf8("一,0,1,One\r\n二,1,2,\"The next stop is Two, North.\"\r\n参,1,2,Three\r\n"));
}

// One unreadable fare file: a label for the trace, the whole content of the file, and the message
// expected for it.
struct DamagedCase {
  const char *what;
  QByteArray bytes;
  QString message;  // the editor's own words, after the path
};

// The editor has no route or section field: it says what is wrong with the
// file itself, never the simulator's "enter a correct section".
TEST(RouteDocumentFiles, damagedFare_isRefusedSayingWhatIsWrongWithTheFile_andNothingChangesOrIsWritten) {
  const QByteArray good = encodeFareFile(threeStops());
  // A fare file starts with its row count as a signed 16-bit number, low byte first: 2E 01 is
  // 0x012E = 302, and FF FF is -1. The count is swapped by putting two new bytes before
  // good.mid(2). The lengths are given because a plain C string would end at the first zero byte.
  const DamagedCase cases[] = {
      {"no rows", QByteArray("\0\0", 2),
       QStringLiteral("停留所が1つもありません（ファイルが空か、行数が 0 です）。")},
      {"ends inside a row", good.left(good.size() - 10),
       QStringLiteral("ファイルが 3 行のうち 3 行目の途中（%1 バイト）で終わっています。"
                      "壊れているか、最後まで書かれていません。")
           .arg(good.size() - 10)},
      {"302 rows", QByteArray("\x2E\x01", 2) + good.mid(2),
       QStringLiteral(
           "ファイルの行数 302 が上限の 301 を超えています。壊れているか、運賃データではありません。")},
      {"a negative row count", QByteArray("\xFF\xFF", 2) + good.mid(2),
       QStringLiteral("ファイルの行数が負の値（-1）です。壊れているか、運賃データではありません。")},
  };
  for (const DamagedCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own folder, so the listing below can demand that the damaged file is the
    // one file there.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("5.hy3"));
    writeBytes(path, c.bytes);
    RouteDocument doc;
    // A good route is opened first. On an empty document, a refusal that wiped the old rows would
    // look the same as one that kept them.
    ASSERT_TRUE(doc.openFareFile(QStringLiteral(DEZ4_SAMPLES_DIR "/3.hy3")).ok());
    const std::vector<FareRow> before = doc.rows();
    const DocumentFileResult result = doc.openFareFile(path);
    ASSERT_FALSE(result.ok());
    // The message is the path in the platform's own form, a line break, and then the reason, so
    // the whole text can be compared.
    EXPECT_EQ(result.message, QDir::toNativeSeparators(path) + QLatin1Char('\n') + c.message);
    EXPECT_FALSE(result.message.contains(QStringLiteral("区間"))) << result.message.toStdString();
    EXPECT_EQ(doc.rows(), before);
    EXPECT_EQ(doc.farePath(), QStringLiteral(DEZ4_SAMPLES_DIR "/3.hy3"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("5.hy3")});
    EXPECT_EQ(bytesOf(path), c.bytes);
  }
}

// The fare data is good, but the second broadcast line has x where a number belongs. The row count
// of 0 shows that the document does not take the fares alone: both files have to be readable
// before either is used.
TEST(RouteDocumentFiles, damagedBroadcastBeside_refusesTheRoute) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(QStringLiteral("4.hy3")), encodeFareFile(threeStops()));
  writeBytes(dir.filePath(QStringLiteral("4tp.csv")), "good,1,1\r\nbad,x,1\r\n");
  RouteDocument doc;
  const DocumentFileResult result = doc.openFareFile(dir.filePath(QStringLiteral("4.hy3")));
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.message.contains(QStringLiteral("2 行目"))) << result.message.toStdString();
  EXPECT_EQ(doc.rowCount(), 0);
}

// Reading /dev/zero to its end would not finish, so the open has to refuse it without trying.
// Where no such path exists, the open fails for that reason instead.
TEST(RouteDocumentFiles, pipeWhereAFileShouldBe_isRefusedWithoutWaiting) {
  RouteDocument doc;
  const DocumentFileResult result = doc.openFareFile(QStringLiteral("/dev/zero"));
  EXPECT_FALSE(result.ok());
}

// A save covers two files, and the failure here is in the second kind, the broadcast file. The
// fare file must still hold its old bytes, so the pair on disk cannot end up half new.
TEST(RouteDocumentFiles, failedSave_leavesTheOldFilesAsTheyWere) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("8.hy3"));
  const QByteArray old = encodeFareFile(threeStops());
  writeBytes(path, old);
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(path).ok());
  // The route was opened without a broadcast file, so this line is what makes the save need one.
  // The fare changed next, 150 to 500, makes the new fare bytes differ from the old.
  ASSERT_TRUE(doc.insertBroadcast(0, {QStringLiteral("次は"), 1, 1, QString()}));
  ASSERT_TRUE(doc.setCell(1, fareStorageColumn(1), 500));
  // The broadcast file cannot be written: a folder stands where it goes.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("8tp.csv")));
  const DocumentFileResult result = doc.saveFareFile(path);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(bytesOf(path), old);
  // A failed save must not mark the edits as saved, or they could be lost on closing.
  EXPECT_TRUE(doc.isModified());
  // Nor does a save into a folder that is not there leave anything.
  EXPECT_FALSE(doc.saveFareFile(dir.filePath(QStringLiteral("none/8.hy3"))).ok());
  // The folder named 8tp.csv is not in this listing, which holds files alone. What it rules out is
  // a temporary file left by either failed save.
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("8.hy3")});
}

TEST(RouteDocumentFiles, everyLineDeleted_emptiesTheBroadcastFile_butNoneIsMadeWhereThereWasNone) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(QStringLiteral("2.hy3")), encodeFareFile(threeStops()));
  writeBytes(dir.filePath(QStringLiteral("2tp.csv")), "a,1,1\r\n");
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(dir.filePath(QStringLiteral("2.hy3"))).ok());
  ASSERT_TRUE(doc.removeBroadcast(0));
  ASSERT_TRUE(doc.saveFareFile(dir.filePath(QStringLiteral("2.hy3"))).ok());
  EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("2tp.csv"))), QByteArray());
  // The comparison above would also pass for a deleted file, so its presence is checked
  // separately.
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("2tp.csv"))));
  ASSERT_TRUE(doc.saveFareFile(dir.filePath(QStringLiteral("9.hy3"))).ok());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("9tp.csv"))));
  // A new route named after a file that has announcements but no fare data
  // leaves them alone.
  writeBytes(dir.filePath(QStringLiteral("4tp.csv")), "keep,0,0\r\n");
  // The new route has no announcements and did not load the file beside its name, so the save has
  // no ground to empty that file, unlike the case above where the lines were loaded and then
  // deleted.
  doc.newRoute(2);
  doc.setFarePath(dir.filePath(QStringLiteral("4.hy3")));
  ASSERT_TRUE(doc.saveFareFile(dir.filePath(QStringLiteral("4.hy3"))).ok());
  EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("4tp.csv"))), QByteArray("keep,0,0\r\n"));
}

// A CSV holds the fare table alone, so opening one drops the previous route's announcements and
// its path. The document counts as modified because these rows have not yet been saved as fare
// data.
TEST(RouteDocumentFiles, csvOpened_isModified_andSavesAsFareData) {
  QTemporaryDir dir;
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(QStringLiteral(DEZ4_SAMPLES_DIR "/12.hy3")).ok());
  // Checked first, since a count of 0 after opening the CSV would prove nothing if the route had
  // no lines to begin with.
  ASSERT_GT(doc.broadcastCount(), 0);
  ASSERT_TRUE(doc.openCsv(QStringLiteral(DEZ4_SAMPLES_DIR "/12.csv")).ok());
  EXPECT_TRUE(doc.isModified());
  EXPECT_EQ(doc.broadcastCount(), 0);
  EXPECT_TRUE(doc.farePath().isEmpty());
  ASSERT_TRUE(doc.saveFareFile(dir.filePath(QStringLiteral("12.hy3"))).ok());
  EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("12.hy3"))),
            bytesOf(QStringLiteral(DEZ4_SAMPLES_DIR "/12.hy3")));
  ASSERT_TRUE(doc.saveCsv(dir.filePath(QStringLiteral("back.csv"))).ok());
  RouteDocument again;
  ASSERT_TRUE(again.openCsv(dir.filePath(QStringLiteral("back.csv"))).ok());
  EXPECT_EQ(again.rows(), doc.rows());
}

// The message gives file, line and field, both counted from 1: the x is the third field of the
// second line, hence bad.csv:2:3.
TEST(RouteDocumentFiles, badCsv_namesLineAndField) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(QStringLiteral("bad.csv")), "1,駅前,1,150\n2,本町,x,150\n");
  RouteDocument doc;
  const DocumentFileResult result = doc.openCsv(dir.filePath(QStringLiteral("bad.csv")));
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.message.contains(QStringLiteral("bad.csv:2:3"))) << result.message.toStdString();
}

TEST(RouteDocumentEdits, cellsUndoAndRedo_asOneCommand) {
  RouteDocument doc;
  doc.newRoute(3);
  // Three cells in different rows and of different kinds go in as one command, as a paste does, so
  // one undo clears them all. Fare 40 is accepted though the route has three rows.
  ASSERT_TRUE(doc.setCells(
      {{0, kNameColumn, QStringLiteral("駅前")}, {1, kTicketColumn, 5}, {2, fareStorageColumn(40), 230}},
      QStringLiteral("paste")));
  EXPECT_EQ(doc.undoStack()->count(), 1);
  EXPECT_EQ(doc.row(2).Fare(40), 230);
  doc.undoStack()->undo();
  EXPECT_EQ(doc.row(0).StopName, QString());
  EXPECT_EQ(doc.row(1).TicketNo, 0);
  EXPECT_EQ(doc.row(2).Fare(40), 0);
  doc.undoStack()->redo();
  EXPECT_EQ(doc.row(1).TicketNo, 5);
}

// If undo put the old values back in the order of the edits, it would write 100 and then 200 and
// stop at the wrong one. The cell has to end at 100, its value before the command.
TEST(RouteDocumentEdits, sameCellTwiceInOneCommand_undoesToItsFirstValue) {
  RouteDocument doc;
  doc.newRoute(1);
  ASSERT_TRUE(doc.setCell(0, fareStorageColumn(1), 100));
  ASSERT_TRUE(
      doc.setCells({{0, fareStorageColumn(1), 200}, {0, fareStorageColumn(1), 300}}, QStringLiteral("x")));
  EXPECT_EQ(doc.row(0).Fare(1), 300);
  doc.undoStack()->undo();
  EXPECT_EQ(doc.row(0).Fare(1), 100);
}

// 40000 and -40000 do not fit in a signed 16-bit field, row 5 is past the two rows, and fare 151
// is past the columns. None may leave a command behind, or an undo would appear to do nothing.
TEST(RouteDocumentEdits, refusedValues_changeNothing) {
  RouteDocument doc;
  doc.newRoute(2);
  EXPECT_FALSE(doc.setCell(0, fareStorageColumn(1), 40000));
  EXPECT_FALSE(doc.setCell(0, kTicketColumn, -40000));
  EXPECT_FALSE(doc.setCell(5, kTicketColumn, 1));
  EXPECT_FALSE(doc.setCell(0, fareStorageColumn(151), 1));
  EXPECT_FALSE(doc.setCell(0, kTicketColumn, 0));  // already 0: no command
  EXPECT_EQ(doc.undoStack()->count(), 0);
}

TEST(RouteDocumentEdits, rowsInsertDeleteMove_undo) {
  RouteDocument doc;
  ASSERT_TRUE(doc.openFareFile(QStringLiteral(DEZ4_SAMPLES_DIR "/3.hy3")).ok());
  const std::vector<FareRow> original = doc.rows();
  ASSERT_TRUE(doc.insertRows(1, 2));
  EXPECT_EQ(doc.rowCount(), int(original.size()) + 2);
  EXPECT_TRUE(doc.row(1).isEmpty());
  // The target is the row's index after the move. The rows were first, blank, blank, second;
  // moving 0 to 3 gives blank, blank, second, first.
  ASSERT_TRUE(doc.moveRow(0, 3));
  EXPECT_EQ(doc.row(3), original[0]);
  ASSERT_TRUE(doc.removeRows(0, 2));
  while (doc.undoStack()->canUndo()) doc.undoStack()->undo();
  EXPECT_EQ(doc.rows(), original);
}

// 301 rows is the same limit the loader applies to a file, so the editor cannot build a route that
// it would refuse to open again. The 300 rows plus one reach it, and the next insert is turned
// down whole.
TEST(RouteDocumentEdits, moreThan301Rows_isRefused) {
  RouteDocument doc;
  doc.newRoute(300);
  EXPECT_TRUE(doc.insertRows(0, 1));
  EXPECT_FALSE(doc.insertRows(0, 1));
  EXPECT_EQ(doc.rowCount(), 301);
}

}  // namespace
}  // namespace dez4
