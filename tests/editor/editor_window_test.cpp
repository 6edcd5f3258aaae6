// The editor's windows driven as a user drives them, on the offscreen
// platform: keys into the tables, the preview board, the warnings panel, the
// title's modified mark, opening a damaged file.

#include "editor/editor_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "app/built_in_panel_picture.h"
#include "app/form1.h"
#include "app/frm_ctl.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "editor/board_preview.h"
#include "editor/broadcast_panel.h"
#include "editor/editor_table_view.h"
#include "editor/fare_triangle_model.h"
#include "editor/fare_triangle_panel.h"
#include "editor/route_document.h"
#include "editor/stops_panel.h"
#include "editor/stops_table_model.h"
#include "editor/warnings_panel.h"
#include "platform/cp932.h"
#include "platform/screen_area.h"
#include "route/data_io.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "sound/speech_engine.h"
#include "tests/support/message_recorder.h"
#include "tools/sample_settings.h"

namespace dez4 {
namespace {

// Drives a real EditorWindow through key presses, clicks and model edits, then reads the outcome
// from the route document, the preview board, the title, the status bar or the files on disk. For
// each test the fixture copies a sample route and its companion CSV into a temporary folder and
// opens the copy, so saving leaves the samples alone. What would wait for a person or make a sound
// is replaced: the file chooser returns chosenFile, message boxes are answered and kept by the
// MessageRecorder, and speech goes to a RecordingEngine that writes into the fixture's members.
QByteArray bytesOf(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes through pointers to the fixture's members instead of keeping its own list, because the
// factory hands the engine over as a unique_ptr and the test holds no reference to it afterwards.
class RecordingEngine : public SpeechEngine {
 public:
  RecordingEngine(QStringList *said, int *readings) : said_(said), readings_(readings) {}
  bool speak(const QString &text) override {
    *said_ << text;
    return true;
  }
  // The two texts become two entries, the second marked "English: ", so a comparison of the list
  // shows both their order and which of them was passed as the English one.
  bool speakThenEnglish(const QString &text, const QString &english) override {
    *said_ << text << QStringLiteral("English: ") + english;
    return true;
  }
  bool stop() override { return true; }
  qint32 status() override { return 0; }
  VoiceAdjustment adjustment() const override { return {}; }
  void setAdjustment(const VoiceAdjustment &) override {}
  // Keeps just the number of readings, which is enough to tell whether the table beside the route
  // was loaded.
  void setReadings(ReadingsTable table) override { *readings_ = table.size(); }

 private:
  QStringList *said_;
  int *readings_;
};

class EditorWindowTest : public ::testing::Test {
 protected:
  // The replacements are installed before the window is shown and the route opened. A failed
  // ASSERT here makes GoogleTest skip the test body, so the tests can rely on an open route.
  void SetUp() override {
    QFile::copy(QStringLiteral(DEZ4_SAMPLES_DIR "/12.hy3"), route());
    QFile::copy(QStringLiteral(DEZ4_SAMPLES_DIR "/12tp.csv"), dir.filePath(QStringLiteral("12tp.csv")));
    window.setFileChooser([this](EditorWindow::FileChoice, const QString &) { return chosenFile; });
    window.broadcast()->setEngineFactory(
        [this] { return std::make_unique<RecordingEngine>(&said, &readings); });
    window.show();
    window.activateWindow();
    // An active window is needed for focus: typeIntoCell() finds the cell's editor through
    // QApplication::focusWidget().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(window.openPath(route()));
  }

  QString route() const { return dir.filePath(QStringLiteral("12.hy3")); }
  // Asks the window for its document at each call, so no test holds on to one across an
  // openPath().
  RouteDocument &doc() { return *window.document(); }
  EditorTableView *triangle() { return window.triangle()->table(); }
  EditorTableView *stops() { return window.stops()->table(); }
  // Types into the current cell as a user does: the first key opens the
  // cell's editor, the rest go to it, Enter commits.
  void typeIntoCell(EditorTableView *table, const QString &text) {
    // The text must not be empty and must start with a Latin-1 character, since toLatin1() turns
    // any other into 0. If no editor opens, the table still has the focus and the ASSERT below
    // ends this helper, though not the calling test.
    QTest::keyClick(table, text.at(0).toLatin1());
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, table);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits from the event loop.
    QApplication::processEvents();
  }
  // Both indexes count from 0, but the tables are laid out differently: in the fare triangle a row
  // is a ticket and a column is a stop, while in the stops table a row is a stop.
  void select(EditorTableView *table, int row, int column) {
    table->setFocus();
    table->setCurrentIndex(table->model()->index(row, column));
  }

  // Members are destroyed in reverse order, so the folder and the message recorder, declared
  // before the window, are still there while it is torn down.
  QTemporaryDir dir;
  test::MessageRecorder messages;
  EditorWindow window;
  QString chosenFile;
  QStringList said;
  // -1 means that no readings were handed over, which an empty table, giving 0, would not show.
  int readings = -1;
};

TEST_F(EditorWindowTest, typingAFare_marksTheTitle_undoClearsIt_andSaveWritesIt) {
  EXPECT_FALSE(window.isWindowModified());
  // The "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as written
  // whether or not the route is modified, hence the separate isWindowModified() checks.
  EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("12.hy3[*]")));
  select(triangle(), 1, 5);  // ticket 2 at the sixth stop
  typeIntoCell(triangle(), QStringLiteral("480"));
  EXPECT_EQ(doc().row(5).Fare(2), 480);
  EXPECT_TRUE(window.isWindowModified());
  // Enter went one line down, as in a spreadsheet.
  EXPECT_EQ(triangle()->currentIndex().row(), 2);

  QTest::keyClick(triangle(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window.isWindowModified());
  // Read back from disk, so that the check does not rest on the document in memory.
  FareFileData saved = readFareFile(route(), 0);
  ASSERT_TRUE(saved.result.ok());
  EXPECT_EQ(saved.rows[5].Fare(2), 480);

  // Saving keeps the undo history and marks the present state as the clean one. Undo therefore
  // leaves the saved state and sets the modified mark, and redo returns to it and clears the mark.
  QTest::keyClick(triangle(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(doc().row(5).Fare(2), 480);
  EXPECT_TRUE(window.isWindowModified());
  QTest::keyClick(triangle(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(doc().row(5).Fare(2), 480);
  EXPECT_FALSE(window.isWindowModified());
}

TEST_F(EditorWindowTest, unchangedSave_isByteIdentical) {
  const QByteArray before = bytesOf(route());
  const QByteArray tapeBefore = bytesOf(dir.filePath(QStringLiteral("12tp.csv")));
  select(triangle(), 0, 3);
  typeIntoCell(triangle(), QStringLiteral("7"));
  // The edit is taken back before saving, so the save must write the original bytes again, for the
  // route and for its companion file, with no trace of the passing change.
  QTest::keyClick(triangle(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(window.save());
  EXPECT_EQ(bytesOf(route()), before);
  EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("12tp.csv"))), tapeBefore);
}

TEST_F(EditorWindowTest, pasteFromASpreadsheet_deleteAndF2) {
  select(triangle(), 0, 1);
  // Tabs separate columns and line ends separate rows. Pasted at ticket 1, second stop, the first
  // line gives ticket 1 the fares 111 and 222 at document rows 1 and 2, and the second line gives
  // ticket 2 the fares 333 and 444 at the same stops.
  QApplication::clipboard()->setText(QStringLiteral("111\t222\r\n333\t444\r\n"));
  QTest::keyClick(triangle(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(doc().row(1).Fare(1), 111);
  EXPECT_EQ(doc().row(2).Fare(1), 222);
  EXPECT_EQ(doc().row(1).Fare(2), 333);
  EXPECT_EQ(doc().row(2).Fare(2), 444);
  // The four cells form one undo step, so a single Ctrl+Z takes back the whole paste.
  EXPECT_EQ(doc().undoStack()->count(), 1);

  QTest::keyClick(triangle(), Qt::Key_Delete);
  EXPECT_EQ(doc().row(1).Fare(1), 0);

  // A block that is not numbers changes nothing and says which cell.
  select(stops(), 0, StopsTableModel::TicketColumn);
  QApplication::clipboard()->setText(QStringLiteral("7\n八\n"));
  QTest::keyClick(stops(), Qt::Key_V, Qt::ControlModifier);
  // The 7 on the first line would have been valid here. That the ticket is still 1 shows that the
  // block is checked as a whole before any cell is written.
  EXPECT_EQ(doc().row(0).TicketNo, 1);
  ASSERT_EQ(messages.count(), 1);
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("「八」")));

  select(stops(), 2, StopsTableModel::NameColumn);
  QTest::keyClick(stops(), Qt::Key_F2);
  auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("ABC"));
  // The check follows the typing, before the name is committed.
  EXPECT_TRUE(window.stops()->nameCheckLabel()->text().contains(QStringLiteral("ＡＢＣ")));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(doc().row(2).StopName, QStringLiteral("ABC"));
  // Makes the cell current again, so the button works on row 2 wherever Enter left the cursor.
  window.stops()->goToCell(2, StopsTableModel::NameColumn);
  window.findChild<QPushButton *>(QStringLiteral("boardWidthName"))->click();
  EXPECT_EQ(doc().row(2).StopName, QStringLiteral("ＡＢＣ"));
}

TEST_F(EditorWindowTest, previewShowsTheRowUnderTheCursor_withTheBoardsOwnElements) {
  Form1 *board = window.preview()->board();
  select(stops(), 4, StopsTableModel::NameColumn);
  EXPECT_EQ(window.preview()->shownRow(), 4);
  // Tickets and the board's displays both count from 1, while document rows count from 0. The
  // ticket number is added to the message to tell which of the 40 displays differs.
  for (int t = 1; t <= 40; ++t) EXPECT_EQ(board->Degit(t)->Value().integer(), doc().row(4).Fare(t)) << t;
  EXPECT_EQ(board->ChimeiCtl()->shownText(), doc().row(4).StopName);
  EXPECT_EQ(board->ChimeiCtl()->TsugiwaMode(), 1);
  // The first stop is shown without "次は", as the board shows it.
  select(triangle(), 0, 0);
  EXPECT_EQ(window.preview()->shownRow(), 0);
  EXPECT_EQ(board->ChimeiCtl()->TsugiwaMode(), 0);
  // An edit of the row shown shows at once.
  doc().setCell(0, fareStorageColumn(1), 321);
  EXPECT_EQ(board->Degit(1)->Value().integer(), 321);
}

TEST_F(EditorWindowTest, runPlaysTheRouteStopByStop_andEndsAtTheLastStop) {
  QTest::keyClick(stops(), Qt::Key_F5);
  EXPECT_TRUE(window.preview()->running());
  EXPECT_EQ(window.preview()->shownRow(), 0);
  // runStep() is called by hand instead of waiting for the run's own pace. The run starts at row
  // 0, so rowCount() - 1 steps reach the last stop, and arriving there must end it without a
  // further step.
  for (int i = 1; i < doc().rowCount(); ++i) {
    window.preview()->runStep();
    EXPECT_EQ(window.preview()->board()->ChimeiCtl()->shownText(), doc().row(i).StopName);
  }
  EXPECT_EQ(window.preview()->shownRow(), doc().rowCount() - 1);
  EXPECT_FALSE(window.preview()->running());
}

TEST_F(EditorWindowTest, warningClicked_goesToItsCell) {
  // 1500 has four digits and the fare displays show three, which is what raises the warning.
  doc().setCell(6, fareStorageColumn(3), 1500);
  // Brings the list up to date at once, so the test does not depend on when the panel would do it
  // by itself.
  window.warnings()->refresh();
  QListWidgetItem *item = nullptr;
  // Warnings count stops from 1, so document row 6 appears as 「7行」.
  for (int i = 0; i < window.warnings()->count(); ++i)
    if (window.warnings()->item(i)->text().contains(QStringLiteral("7行"))) item = window.warnings()->item(i);
  ASSERT_NE(item, nullptr);
  // Item views take mouse events on their viewport, and visualItemRect() is in viewport
  // coordinates.
  QTest::mouseClick(window.warnings()->viewport(), Qt::LeftButton, {},
                    window.warnings()->visualItemRect(item).center());
  // Ticket 3 is model row 2, and the stop at document row 6 is model column 6.
  EXPECT_EQ(triangle()->currentIndex(), window.triangle()->model()->index(2, 6));
  EXPECT_EQ(window.preview()->shownRow(), 6);
}

TEST_F(EditorWindowTest, thousandsOfWarnings_listTheFirstAndCountTheRest) {
  std::vector<CellChange> wide;
  for (int r = 0; r < doc().rowCount(); ++r)
    for (int t = 1; t <= 40; ++t) wide.push_back({r, fareStorageColumn(t), 1500});
  ASSERT_TRUE(doc().setCells(wide, QStringLiteral("wide")));
  window.warnings()->refresh();
  // One line more than the limit: the last one holds the count of those left out. That count comes
  // out right only if each of the 40 fares per stop gives one warning and the sample route adds
  // none of its own.
  ASSERT_EQ(window.warnings()->count(), WarningsPanel::kMostListed + 1);
  EXPECT_EQ(window.warnings()->item(WarningsPanel::kMostListed)->text(),
            QStringLiteral("…ほか %1 件").arg(int(wide.size()) - WarningsPanel::kMostListed));
}

// The window is Japanese, and so are the warnings it shares with dez4-data,
// under the C locale the tests run in as under any other.
TEST_F(EditorWindowTest, warningsSpeakTheEditorsLanguage_notTheLocales) {
  ASSERT_TRUE(doc().setCell(1, fareStorageColumn(1), 1500));
  window.warnings()->refresh();
  QStringList texts;
  for (int i = 0; i < window.warnings()->count(); ++i) texts << window.warnings()->item(i)->text();
  EXPECT_TRUE(
      texts.join(QLatin1Char('\n')).contains(QStringLiteral("運賃1 の 1500 は3桁の表示器に表示できません")))
      << texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("three digits")));
}

TEST_F(EditorWindowTest, damagedFile_saysWhatIsWrongWithIt_andKeepsTheRoute) {
  const QString bad = dir.filePath(QStringLiteral("9.hy3"));
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("\0\0", 2));
  file.close();
  // A copy, so that the rows after the failed open are compared with what they were and not with
  // themselves.
  const std::vector<FareRow> before = doc().rows();
  EXPECT_FALSE(window.openPath(bad));
  ASSERT_EQ(messages.count(), 1);
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("停留所が1つもありません")))
      << messages.last().text.toStdString();
  EXPECT_FALSE(messages.last().text.contains(QStringLiteral("指定した系統")));
  EXPECT_EQ(doc().rows(), before);
  EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("12.hy3")));
}

// The stops table asks through the message box before it touches the
// broadcast lines: No keeps them, Yes changes them with the stop.
TEST_F(EditorWindowTest, renamingAStop_asksWhetherItsBroadcastLinesChangeToo) {
  const QModelIndex name = stops()->model()->index(2, StopsTableModel::NameColumn);
  ASSERT_EQ(doc().row(2).StopName, QStringLiteral("本町三丁目"));
  const QByteArray before = doc().broadcastBytes();
  // The answer has to be set beforehand, because the question is asked and answered inside
  // setData().
  messages.setNextAnswer(MessageAnswer::No);
  ASSERT_TRUE(stops()->model()->setData(name, QStringLiteral("本町四丁目"), Qt::EditRole));
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("「本町三丁目」は放送文")))
      << messages.last().text.toStdString();
  EXPECT_EQ(doc().broadcastBytes(), before);
  // Brings the old name back so that the same renaming can be tried with the other answer. The
  // count of 2 further down shows that the undo itself asked nothing.
  doc().undoStack()->undo();
  messages.setNextAnswer(MessageAnswer::Yes);
  ASSERT_TRUE(stops()->model()->setData(name, QStringLiteral("本町四丁目"), Qt::EditRole));
  EXPECT_EQ(messages.count(), 2);
  EXPECT_EQ(doc().row(2).StopName, QStringLiteral("本町四丁目"));
  EXPECT_NE(doc().broadcastBytes(), before);
  // The lines are kept as CP932 bytes, so they are decoded before the old name is looked for.
  EXPECT_FALSE(fromCp932(doc().broadcastBytes()).contains(QStringLiteral("本町三丁目")));
}

// The first-run settings: the panel picture prints 「次は」 and the line draws
// none. The preview draws no second one, and a name of seven cells, which
// scrolls behind a drawn 「次は」, is said not to scroll at later stops.
TEST_F(EditorWindowTest, withTheFirstRunSettings_thePreviewDrawsNoSecondPrefix_andTheScrollJudgementFollows) {
  const QString settings = dir.filePath(QStringLiteral("dez4.in4"));
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Encoded from the sample records rather than kept as a fixed file, so the test follows the
  // settings format when it changes.
  file.write(encodeSettingsFile(sampleSettingsRecords(QStringLiteral(DEZ4_SAMPLES_DIR), dir.path())));
  file.close();
  const QByteArray settingsBytes = bytesOf(settings);
  ASSERT_TRUE(doc().setCell(1, kNameColumn, QStringLiteral("一二三四五六七")));
  const QModelIndex board = stops()->model()->index(1, StopsTableModel::BoardColumn);
  select(stops(), 1, StopsTableModel::NameColumn);
  ChimeiCtl_C2 *line = window.preview()->board()->ChimeiCtl();
  ASSERT_EQ(window.preview()->shownRow(), 1);
  EXPECT_EQ(line->TsugiwaMode(), 1);
  // The line is 432 pixels wide and a character takes 54, so seven take 378 and leave 54, too
  // little for a drawn 「次は」. Without the prefix the same name fits and stands still.
  EXPECT_EQ(board.data().toString(), QStringLiteral("7 マス・「次は」付きで流れる"));

  window.useSimulatorSettings(settings);
  // The preview is already showing row 1, so new settings must reach the board and the judgement
  // column without the cursor moving.
  EXPECT_EQ(line->TsugiwaMode(), 0);
  EXPECT_EQ(line->shownText(), QStringLiteral("一二三四五六七"));
  EXPECT_EQ(board.data().toString(), QStringLiteral("7 マス・流れない"));
  EXPECT_EQ(window.preview()->board()->picture(), BuiltInPanelPicture::image());
  EXPECT_TRUE(messages.empty());
  // Only read: the simulator's file is as it was, with nothing beside it.
  EXPECT_EQ(bytesOf(settings), settingsBytes);
  EXPECT_FALSE(QFile::exists(settings + QStringLiteral(".bak")));
}

// With no settings file the simulator's board draws no 「次は」 either (the
// built-in picture prints it); a damaged file is said, never written over.
TEST_F(EditorWindowTest, simulatorSettings_missingGivesTheFactoryBoard_damagedIsSaidAndLeftAlone) {
  select(stops(), 1, StopsTableModel::NameColumn);
  window.useSimulatorSettings(dir.filePath(QStringLiteral("none.in4")));
  EXPECT_EQ(window.preview()->board()->ChimeiCtl()->TsugiwaMode(), 0);
  EXPECT_FALSE(doc().boardDrawsPrefix());
  // A prefix style the list does not hold stops the applying with failure 380.
  SettingsFileRecords records = sampleSettingsRecords(QStringLiteral(DEZ4_SAMPLES_DIR), dir.path());
  records.option.StopNameTsugiwaMode = 9;
  const QByteArray bytes = encodeSettingsFile(records);
  const QString damaged = dir.filePath(QStringLiteral("damaged.in4"));
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  window.useSimulatorSettings(damaged);
  // The failure is told in the status bar, with the file's name and the number, and not in a
  // message box, which is why the recorder must still be empty at the end.
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("damaged.in4")))
      << window.statusBar()->currentMessage().toStdString();
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("380")))
      << window.statusBar()->currentMessage().toStdString();
  EXPECT_EQ(bytesOf(damaged), bytes);
  EXPECT_FALSE(QFile::exists(damaged + QStringLiteral(".bak")));
  EXPECT_TRUE(messages.empty());
}

// With no window manager to place it, the editor opens where the simulator
// leaves room: within the screen, over neither its board nor its panel.
TEST_F(EditorWindowTest, opensBesideTheSimulatorsBoardAndPanel_withinTheScreen) {
  const QRect area(0, 0, 1920, 1080);
  // A fixed screen area makes the result independent of the screen the tests run on.
  setScreenAreaHook([area] { return area; });
  window.useSimulatorSettings(dir.filePath(QStringLiteral("none.in4")));
  window.placeBesideSimulator();
  const QList<QRect> simulator = window.preview()->simulatorWindows(area);
  // Reset before the first ASSERT, since a failed one would return early and leave the hook set
  // for the tests that follow.
  setScreenAreaHook({});
  ASSERT_EQ(simulator.size(), 2);
  // Where and how large the simulator starts them.
  Form1 board;
  Settings settings;
  frmCtl panel(board, settings);
  EXPECT_EQ(simulator[0], QRect(QPoint(0, 0), board.size()));
  EXPECT_EQ(simulator[1].size(), panel.size());
  // QRect::bottomRight() is the last pixel inside, (1919, 1079) here, for both rectangles, so
  // equality means that the panel sits exactly in the corner.
  EXPECT_EQ(simulator[1].bottomRight(), area.bottomRight());
  const QRect placed = window.frameGeometry();
  EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                     << placed.height();
  for (const QRect &w : simulator) EXPECT_FALSE(placed.intersects(w));
  // Without a lower bound a tiny window would also pass the checks above. The room right of the
  // board is large enough for this.
  EXPECT_GE(placed.width() * placed.height(), 1000 * 700);
}

TEST_F(EditorWindowTest, closingWithChanges_asks_andNoKeepsTheWindow) {
  doc().setCell(0, kNameColumn, QStringLiteral("変更"));
  messages.setNextAnswer(MessageAnswer::No);
  // QWidget::close() returns false when the close event was ignored, which means that the window
  // is still open.
  EXPECT_FALSE(window.close());
  EXPECT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
  messages.setNextAnswer(MessageAnswer::Yes);
  EXPECT_TRUE(window.close());
}

TEST_F(EditorWindowTest, keysHelp_tellsTheKeysInBothLanguages) {
  window.action(QStringLiteral("keysHelp"))->trigger();
  // One message holds both languages: the texts looked for below must all be in it.
  ASSERT_EQ(messages.count(), 1);
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Ctrl+V")));
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("貼り付け")));
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("undo")));
}

TEST_F(EditorWindowTest, stopsButtonsAndKeys) {
  const int n = doc().rowCount();
  const QString third = doc().row(2).StopName;
  select(stops(), 2, StopsTableModel::NameColumn);
  // The new stop takes the current row 2 and pushes the old third stop down to row 3.
  window.findChild<QPushButton *>(QStringLiteral("insertStop"))->click();
  EXPECT_EQ(doc().rowCount(), n + 1);
  EXPECT_EQ(doc().row(3).StopName, third);
  // Down makes the old third stop at row 3 current, and Alt+Up swaps it back to row 2 with the
  // cursor on it. The delete button then removes that stop and not the inserted one, so the count
  // is n again while row 2 holds another name.
  QTest::keyClick(stops(), Qt::Key_Down);
  QTest::keyClick(stops(), Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(doc().row(2).StopName, third);
  window.findChild<QPushButton *>(QStringLiteral("deleteStop"))->click();
  EXPECT_EQ(doc().rowCount(), n);
  EXPECT_NE(doc().row(2).StopName, third);
}

TEST_F(EditorWindowTest, aFullRoute_saysSoWhenAStopIsAdded) {
  // Fills the route exactly to the limit, which must still succeed; the one stop more asked for by
  // the button must be refused with a message and leave the count as it is.
  ASSERT_TRUE(doc().insertRows(0, kFareTableRows - doc().rowCount()));
  window.findChild<QPushButton *>(QStringLiteral("addStop"))->click();
  EXPECT_EQ(doc().rowCount(), kFareTableRows);
  ASSERT_EQ(messages.count(), 1);
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("301")));
}

TEST_F(EditorWindowTest, faresByStages_fromTheHelper) {
  // Answers in place of the dialog: a first fare of 200, 50 more for each stage, and a new stage
  // starting at row 5, counted from 1. Ticket 1 thus costs 200 up to row 4 and 200 + 50 = 250 from
  // row 5.
  window.triangle()->setStagesAsker([](QWidget *, int) { return FareStages{200, 50, {5}}; });
  window.findChild<QPushButton *>(QStringLiteral("faresByStages"))->click();
  // Ticket 1 is issued at row 1: row 2 is in its stage, row 5 one stage on.
  EXPECT_EQ(doc().row(1).Fare(1), 200);
  EXPECT_EQ(doc().row(4).Fare(1), 250);
  // At the stop where the ticket is issued there is no fare yet.
  EXPECT_EQ(doc().row(0).Fare(1), 0);
}

TEST_F(EditorWindowTest, listen_speaksTheLineThroughTheEngine_withTheReadingsBesideIt) {
  // The readings are put beside the route after it was opened, so listening has to find them then.
  ASSERT_TRUE(QFile::copy(QStringLiteral(DEZ4_SAMPLES_DIR "/readings.csv"),
                          dir.filePath(QStringLiteral("readings.csv"))));
  ASSERT_GT(doc().broadcastCount(), 1);
  EditorTableView *lines = window.broadcast()->table();
  lines->setCurrentIndex(lines->model()->index(1, 1));
  window.findChild<QPushButton *>(QStringLiteral("listen"))->click();
  // The sample's line has an English text, which follows it.
  ASSERT_FALSE(doc().broadcastEntry(1).English.isEmpty());
  EXPECT_EQ(said, QStringList({doc().broadcastEntry(1).Text, "English: " + doc().broadcastEntry(1).English}));
  EXPECT_EQ(readings, ReadingsTable::fromFile(QStringLiteral(DEZ4_SAMPLES_DIR "/readings.csv")).size());
  // Guards the comparison above, which would also hold if both tables were empty.
  EXPECT_GT(readings, 0);
  // A line without one is spoken alone.
  said.clear();
  // Looks for the first line without an English text. The bound is tested before the entry is
  // read, and the ASSERT after the loop fails if the sample has no such line.
  int plain = 0;
  while (plain < doc().broadcastCount() && !doc().broadcastEntry(plain).English.isEmpty()) ++plain;
  ASSERT_LT(plain, doc().broadcastCount());
  lines->setCurrentIndex(lines->model()->index(plain, 1));
  window.findChild<QPushButton *>(QStringLiteral("listen"))->click();
  EXPECT_EQ(said, QStringList{doc().broadcastEntry(plain).Text});
}

}  // namespace
}  // namespace dez4
