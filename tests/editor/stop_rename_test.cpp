// Renaming a stop in the editor: the same name in the route's broadcast lines
// and in readings.csv beside it changes too when the user says so, all in
// one undo step, and readings.csv is written with the route's save.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include "editor/readings_rename.h"
#include "editor/route_document.h"
#include "editor/stops_table_model.h"
#include "platform/cp932.h"

namespace dez4 {
namespace {

// Reads what is on disk, as opposed to the document's own readingsBytes(), so the tests can tell a
// pending change from a saved one.
QByteArray bytesOf(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The name has to match the whole first field, with blanks around it ignored and full-width
// letters equal to half-width ones. The new name is written as given, while the readings after it,
// the line end and the file's encoding stay.
TEST(ReadingsRename, onlyTheWrittenFormOfLinesForTheNameChanges) {
  const struct {
    const char *what;
    QByteArray before;
    const char *from;
    const char *to;
    QByteArray after;  // empty: unchanged
  } cases[] = {
      {"the name's line, line ends kept", "# 読み\r\n本町,ほんまち\r\n本町三丁目,ほんまちさんちょうめ\r\n",
       "本町三丁目", "本町四丁目", "# 読み\r\n本町,ほんまち\r\n本町四丁目,ほんまちさんちょうめ\r\n"},
      {"a spoken form kept", " 本町 , ほんまち,ほんまちー\n", "本町", "本町通",
       "本町通, ほんまち,ほんまちー\n"},
      {"the board's full-width name finds the feed's half-width line", "NHK前,えぬえいちけいまえ\n",
       "ＮＨＫ前", "ＮＨＫ放送前", "ＮＨＫ放送前,えぬえいちけいまえ\n"},
      {"a comment and a longer name left alone", "#本町,ほんまち\n本町二丁目,ほんまちにちょうめ\n", "本町",
       "本通", ""},
      {"a new name with a comma cannot stand in the file", "本町,ほんまち\n", "本町", "本町,北", ""},
      {"a byte-order mark kept", "\xEF\xBB\xBF本町,ほんまち\n", "本町", "本通",
       "\xEF\xBB\xBF本通,ほんまち\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ReadingsRename renamed =
        renameInReadings(c.before, QString::fromUtf8(c.from), QString::fromUtf8(c.to));
    EXPECT_EQ(renamed.bytes, c.after.isEmpty() ? c.before : c.after);
    // The count is of changed lines: 1 where the name was found and replaced, and 0 where the
    // bytes came back as they were.
    EXPECT_EQ(renamed.lines, c.after.isEmpty() ? 0 : 1);
  }
  // A file in code page 932 stays in it.
  const ReadingsRename cp932 = renameInReadings(toCp932(QStringLiteral("本町,ほんまち\r\n")),
                                                QStringLiteral("本町"), QStringLiteral("本通"));
  EXPECT_EQ(cp932.bytes, toCp932(QStringLiteral("本通,ほんまち\r\n")));
}

// Each test works on copies in its own folder, so saving cannot touch the samples. The question
// the editor would put to the user is replaced by a callback that records it and returns a preset
// answer.
class StopRenameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEZ4_SAMPLES_DIR "/12.hy3"), path("12.hy3")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEZ4_SAMPLES_DIR "/12tp.csv"), path("12tp.csv")));
    // Written before the route is opened, so that the document finds the readings beside it.
    writeBytes(path("readings.csv"), kReadings);
    ASSERT_TRUE(doc.openFareFile(path("12.hy3")).ok());
    ASSERT_EQ(doc.row(kRow).StopName, QStringLiteral("本町三丁目"));
    // The callback runs inside the model's setData, before the rename is finished, and its return
    // value decides whether the other places change too.
    model.confirmRenameElsewhere = [this](const QString &from, const QString &to,
                                          const RouteDocument::StopRenameReach &reach) {
      asked << from + QStringLiteral("→") + to;
      lastReach = reach;
      return answer;
    };
  }

  QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Counts lines and not occurrences: a line that says the name twice adds 1.
  int linesSaying(const QString &name) const {
    int n = 0;
    for (int i = 0; i < doc.broadcastCount(); ++i) n += doc.broadcastEntry(i).Text.contains(name) ? 1 : 0;
    return n;
  }
  // The rename goes through the table model, as an edit in the grid does, because the question is
  // asked there. Calling setCell on the document would skip it.
  bool rename(const QString &name) {
    return model.setData(model.index(kRow, StopsTableModel::NameColumn), name, Qt::EditRole);
  }

  // Counted from 0, so this is the third stop.
  static constexpr int kRow = 2;
  // The first name is the beginning of the second, so a rename that replaced matching text
  // anywhere would damage the wrong line.
  const QByteArray kReadings = "# 読み\r\n本町,ほんまち\r\n本町三丁目,ほんまちさんちょうめ\r\n";
  const QByteArray kRenamedReadings = "# 読み\r\n本町,ほんまち\r\n本町四丁目,ほんまちさんちょうめ\r\n";
  QTemporaryDir dir;
  RouteDocument doc;
  // Declared after the document it points to, so it is destroyed before it.
  StopsTableModel model{&doc};
  QStringList asked;
  RouteDocument::StopRenameReach lastReach;
  bool answer = true;
};

TEST_F(StopRenameTest, yes_changesTheNameInTheBroadcastLinesAndReadings_andOneUndoTakesAllBack) {
  const int saying = linesSaying(QStringLiteral("本町三丁目"));
  // With no line saying the old name, the counts compared below would all be 0 and prove nothing.
  ASSERT_GT(saying, 0);
  const QByteArray broadcastBefore = doc.broadcastBytes();
  const int commands = doc.undoStack()->count();
  ASSERT_TRUE(rename(QStringLiteral("本町四丁目")));
  EXPECT_EQ(asked, QStringList{QStringLiteral("本町三丁目→本町四丁目")});
  EXPECT_EQ(lastReach.broadcastLines, saying);
  EXPECT_EQ(lastReach.readingLines, 1);
  EXPECT_EQ(doc.row(kRow).StopName, QStringLiteral("本町四丁目"));
  EXPECT_EQ(linesSaying(QStringLiteral("本町三丁目")), 0);
  EXPECT_EQ(linesSaying(QStringLiteral("本町四丁目")), saying);
  EXPECT_EQ(doc.readingsBytes(), kRenamedReadings);
  // Nothing is written before the save.
  EXPECT_EQ(bytesOf(path("readings.csv")), kReadings);

  // The stop, its broadcast lines and the reading share one command. Separate commands would let a
  // single undo leave the names disagreeing.
  EXPECT_EQ(doc.undoStack()->count(), commands + 1);
  doc.undoStack()->undo();
  EXPECT_EQ(doc.row(kRow).StopName, QStringLiteral("本町三丁目"));
  EXPECT_EQ(doc.broadcastBytes(), broadcastBefore);
  EXPECT_EQ(doc.readingsBytes(), kReadings);
  doc.undoStack()->redo();

  ASSERT_TRUE(doc.saveFareFile(path("12.hy3")).ok());
  EXPECT_EQ(bytesOf(path("readings.csv")), kRenamedReadings);
  EXPECT_TRUE(fromCp932(bytesOf(path("12tp.csv"))).contains(QStringLiteral("次は、本町四丁目です。")));
  // Undone after the save, the old reading is written back with the next one.
  doc.undoStack()->undo();
  // The first save has already changed readings.csv, so the second has to write it again although
  // its content equals what was first opened.
  ASSERT_TRUE(doc.saveFareFile(path("12.hy3")).ok());
  EXPECT_EQ(bytesOf(path("readings.csv")), kReadings);
}

// The question is still asked once, but the answer no limits the edit to the stop's name, and the
// save that follows leaves the readings as they were.
TEST_F(StopRenameTest, no_changesOnlyTheStop) {
  answer = false;
  const QByteArray broadcastBefore = doc.broadcastBytes();
  ASSERT_TRUE(rename(QStringLiteral("本町四丁目")));
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(doc.row(kRow).StopName, QStringLiteral("本町四丁目"));
  EXPECT_EQ(doc.broadcastBytes(), broadcastBefore);
  EXPECT_EQ(doc.readingsBytes(), kReadings);
  ASSERT_TRUE(doc.saveFareFile(path("12.hy3")).ok());
  EXPECT_EQ(bytesOf(path("readings.csv")), kReadings);
}

TEST_F(StopRenameTest, aNameThatStandsNowhereElse_isRenamedWithoutAsking) {
  QFile::remove(path("readings.csv"));
  // Opened again so that the document no longer holds the readings it found during the set-up.
  ASSERT_TRUE(doc.openFareFile(path("12.hy3")).ok());
  // Runs from the last line to the first, because removing a line shifts the ones after it and a
  // forward loop would skip some.
  for (int i = doc.broadcastCount() - 1; i >= 0; --i)
    if (doc.broadcastEntry(i).Text.contains(QStringLiteral("本町三丁目"))) doc.removeBroadcast(i);
  ASSERT_TRUE(rename(QStringLiteral("本町四丁目")));
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(doc.row(kRow).StopName, QStringLiteral("本町四丁目"));
  // The rename must not create a readings file where there is none.
  EXPECT_FALSE(QFile::exists(path("readings.csv")));
}

}  // namespace
}  // namespace dez4
