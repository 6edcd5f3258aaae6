/*
 * Holds one route in memory: its fare rows, its announcement lines and, once a stop rename has
 * touched them, the bytes of the readings file. An edit checks its arguments, builds the state
 * before and after, and pushes a command; the push runs redo at once, and redo calls the apply or
 * replace method that changes the data and, for rows and announcements, emits the signal. Opening
 * a route reads and checks everything first, then fills the members and ends in resetDocument,
 * which drops the history. Saving writes the files through temporary ones, and lines that were not
 * edited can go back with their original bytes.
 */
#include "editor/route_document.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUndoCommand>
#include <algorithm>
#include <limits>

#include "editor/readings_rename.h"
#include "platform/user_file.h"
#include "route/data_io.h"
#include "route/fare_csv.h"
#include "sound/broadcast_data_writer.h"
#include "sound/readings_table.h"

namespace dez4 {

namespace {

// The largest fare data file there can be: 301 rows of the longest names.
constexpr qint64 kLargestFareFile = 2 + qint64(kFareTableRows) * (2 + 65535 + 2 + 2 * kFareColumns);
// 64 MiB, the limit openCsv hands to the reader.
constexpr qint64 kLargestCsv = 64 * 1024 * 1024;

// Decides two things: whether an edit is worth an undo step, and whether a line may be written
// back with its original bytes.
bool sameEntry(const BroadcastEntry &a, const BroadcastEntry &b) {
  return a.Text == b.Text && a.LinkFlag == b.LinkFlag && a.SoundFlag == b.SoundFlag && a.English == b.English;
}

QString readProblem(const QString &path, UserFileError error) {
  return QStringLiteral("%1\n%2（%3）")
      .arg(QDir::toNativeSeparators(path),
           error == UserFileError::Missing ? QStringLiteral("ファイルがありません。")
                                           : QStringLiteral("ファイルを読めません。"),
           userFileErrorText(error));
}

// What is wrong with a fare data file, in the editor's words: the loader's
// own messages speak of a route and a section, which the editor has no field for.
QString fareFileProblem(const FareLoadResult &result) {
  // The row count the file itself claims, which may be zero, negative or far too large; it is
  // quoted in the messages below.
  const QString rows = QString::number(result.announcedRows);
  switch (result.outcome) {
    case FareLoadOutcome::NoRows:
      return QStringLiteral("停留所が1つもありません（ファイルが空か、行数が 0 です）。");
    case FareLoadOutcome::SectionBeyondRows:
      return QStringLiteral("ファイルの行数が負の値（%1）です。壊れているか、運賃データではありません。")
          .arg(rows);
    case FareLoadOutcome::TooManyRows:
      return QStringLiteral(
                 "ファイルの行数 %1 が上限の %2 を超えています。壊れているか、運賃データではありません。")
          .arg(rows)
          .arg(kFareTableRows);
    case FareLoadOutcome::Truncated:
      return QStringLiteral(
                 "ファイルが %1 行のうち %2 行目の途中（%3 バイト）で終わっています。"
                 "壊れているか、最後まで書かれていません。")
          .arg(rows)
          .arg(result.endedInRow)
          .arg(result.endedAtByte);
    // Outcomes without wording of their own here keep the loader's message.
    default:
      return result.message;
  }
}

// Under a temporary name, then renamed over the old file: a failure at any
// point leaves the old file as it was.
QString writeReplacing(const QString &path, const QByteArray &bytes) {
  // A QSaveFile that is destroyed without a commit throws its temporary file away, so a failed
  // open or a short write needs no clean-up.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return {};
  return QStringLiteral("%1\n書けませんでした（%2）。元のファイルはそのままです。")
      .arg(QDir::toNativeSeparators(path), file.errorString());
}

// Keeps only the cells that changed. The two lists differ in order: the old values are stored last
// change first, the new ones in the order given.
class CellsCommand : public QUndoCommand {
 public:
  CellsCommand(RouteDocument *doc, std::vector<CellChange> before, std::vector<CellChange> after,
               const QString &text)
      : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { doc_->applyCells(before_); }
  void redo() override { doc_->applyCells(after_); }

 private:
  // Not owned: the commands live in the document's own undo stack and so are gone before it.
  RouteDocument *doc_;
  std::vector<CellChange> before_, after_;
};

// Adding, removing and moving rows keep both whole tables: at most 301 rows
// of some 300 bytes, cheaper than being clever.
class RowsCommand : public QUndoCommand {
 public:
  RowsCommand(RouteDocument *doc, std::vector<FareRow> before, std::vector<FareRow> after,
              const QString &text)
      : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { doc_->replaceRows(before_); }
  void redo() override { doc_->replaceRows(after_); }

 private:
  RouteDocument *doc_;
  std::vector<FareRow> before_, after_;
};

// Keeps both whole lists. Each line carries its original bytes and entry along, so undoing an edit
// also makes the line count as unchanged again when it is saved.
class BroadcastCommand : public QUndoCommand {
 public:
  BroadcastCommand(RouteDocument *doc, QVector<BroadcastLine> before, QVector<BroadcastLine> after,
                   const QString &text)
      : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { doc_->replaceBroadcast(before_); }
  void redo() override { doc_->replaceBroadcast(after_); }

 private:
  RouteDocument *doc_;
  QVector<BroadcastLine> before_, after_;
};

// Swaps the readings held in memory; the file on disk is written only by saveFareFile.
class ReadingsCommand : public QUndoCommand {
 public:
  ReadingsCommand(RouteDocument *doc, QByteArray before, QByteArray after, const QString &text)
      : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { doc_->replaceReadings(before_); }
  void redo() override { doc_->replaceReadings(after_); }

 private:
  RouteDocument *doc_;
  QByteArray before_, after_;
};

// The forms of a stop's name an announcement may hold: the board's own, and
// the feed's half-width one an import wrote into the broadcast data.
QStringList spokenForms(const QString &name) {
  QStringList forms{name};
  // NFKC turns full-width letters and digits into plain ones: a name "ＡＢ１" also gives the form
  // "AB1". A name that is already plain gives one form only.
  const QString plain = name.normalized(QString::NormalizationForm_KC);
  if (plain != name) forms << plain;
  return forms;
}

// The broadcast lines with the old name put right; the count of lines changed.
int renameInBroadcast(QVector<BroadcastLine> &lines, const QString &from, const QString &to) {
  // An empty search text would match at every position and a blank one at every space, so a stop
  // without a name renames nothing.
  if (from.trimmed().isEmpty()) return 0;
  int changed = 0;
  for (BroadcastLine &line : lines) {
    QString text = line.entry.Text;
    for (const QString &form : spokenForms(from)) text.replace(form, to);
    // Lines are counted, not occurrences: a line that names the stop twice adds one.
    if (text == line.entry.Text) continue;
    line.entry.Text = text;
    ++changed;
  }
  return changed;
}

}  // namespace

// Any value that converts to text fits the name column. The number columns need a whole 16-bit
// signed number, because the rows store qint16: 32767 passes and 32768 is refused.
bool valueFitsColumn(int column, const QVariant &value) {
  if (column == kNameColumn) return value.canConvert<QString>();
  if (column < kTicketColumn || column > kFareStorageColumns) return false;
  bool ok = false;
  // Read as 64 bits so that a large number reaches the range check as it is; applyCells narrows to
  // qint16 without checking again.
  const qlonglong n = value.toLongLong(&ok);
  return ok && n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max();
}

RouteDocument::RouteDocument(QObject *parent) : QObject(parent) {}
// Emptied while the document is still whole, because clearing the stack emits its signals.
RouteDocument::~RouteDocument() { undo_.clear(); }

// The row is not checked, so the caller must pass one that exists. Fares start at column 2, which
// is Fare(0).
QVariant RouteDocument::cell(int r, int column) const {
  const FareRow &stop = rows_[std::size_t(r)];
  if (column == kNameColumn) return stop.StopName;
  if (column == kTicketColumn) return int(stop.TicketNo);
  return int(stop.Fare(column - 2));
}

// All or nothing: a single bad row, column or value refuses the whole list before anything is
// changed. False also comes back when every value is already in place, so no empty undo step is
// made.
bool RouteDocument::setCells(const std::vector<CellChange> &changes, const QString &commandText) {
  std::vector<CellChange> before, after;
  before.reserve(changes.size());
  after.reserve(changes.size());
  for (const CellChange &c : changes) {
    if (c.row < 0 || c.row >= rowCount() || !valueFitsColumn(c.column, c.value)) return false;
    const QVariant old = cell(c.row, c.column);
    // Brought to the type that cell() returns, so that the comparison is between like values: a
    // typed "120" becomes the number 120 and equals a stored 120.
    const QVariant value = c.column == kNameColumn ? QVariant(c.value.toString()) : QVariant(c.value.toInt());
    if (old == value) continue;
    before.push_back({c.row, c.column, old});
    after.push_back({c.row, c.column, value});
  }
  if (after.empty()) return false;
  // Undone in reverse, so a cell named twice comes back to its first value.
  std::reverse(before.begin(), before.end());
  // The push calls redo, so the cells are already changed and rowsEdited already emitted when this
  // returns.
  undo_.push(new CellsCommand(this, std::move(before), std::move(after), commandText));
  return true;
}

bool RouteDocument::setCell(int row, int column, const QVariant &value) {
  // The column picks the text that the undo entry shows.
  const QString text = column == kNameColumn     ? QStringLiteral("停留所名の変更")
                       : column == kTicketColumn ? QStringLiteral("整理券番号の変更")
                                                 : QStringLiteral("運賃の変更");
  return setCells({{row, column, value}}, text);
}

// Writes the values straight into the rows without recording anything, so it is for the commands;
// an edit made here directly could not be undone. The values have passed valueFitsColumn in
// setCells.
void RouteDocument::applyCells(const std::vector<CellChange> &changes) {
  // With no cells the range below would stay at its starting values and the signal would carry a
  // nonsense span.
  if (changes.empty()) return;
  int first = std::numeric_limits<int>::max(), last = -1;
  for (const CellChange &c : changes) {
    FareRow &stop = rows_[std::size_t(c.row)];
    if (c.column == kNameColumn)
      stop.StopName = c.value.toString();
    else if (c.column == kTicketColumn)
      stop.TicketNo = qint16(c.value.toInt());
    else
      stop.setFare(c.column - 2, qint16(c.value.toInt()));
    // One signal covers the span from the lowest to the highest row: changes in rows 7 and 3 give
    // rowsEdited(3, 7), with the untouched rows between included.
    first = std::min(first, c.row);
    last = std::max(last, c.row);
  }
  emit rowsEdited(first, last);
}

// A position equal to the row count appends. The table may not grow past kFareTableRows: at 300
// rows of 301, one more fits and two are refused as a whole.
bool RouteDocument::insertRows(int at, int count) {
  if (at < 0 || at > rowCount() || count <= 0 || rowCount() + count > kFareTableRows) return false;
  std::vector<FareRow> after = rows_;
  after.insert(after.begin() + at, std::size_t(count), FareRow());
  undo_.push(new RowsCommand(this, rows_, std::move(after), QStringLiteral("停留所の追加")));
  return true;
}

// The range must lie wholly inside the table. Removing every row is allowed; it is saveFareFile
// that refuses an empty route.
bool RouteDocument::removeRows(int at, int count) {
  if (at < 0 || count <= 0 || at + count > rowCount()) return false;
  std::vector<FareRow> after = rows_;
  after.erase(after.begin() + at, after.begin() + at + count);
  undo_.push(new RowsCommand(this, rows_, std::move(after), QStringLiteral("停留所の削除")));
  return true;
}

// The target is the row's place in the finished table. Moving row 0 of A B C D to 2 first leaves B
// C D, then gives B C A D, so no correction for the removed row is needed.
bool RouteDocument::moveRow(int from, int to) {
  if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to) return false;
  std::vector<FareRow> after = rows_;
  FareRow moved = after[std::size_t(from)];
  after.erase(after.begin() + from);
  after.insert(after.begin() + to, std::move(moved));
  undo_.push(new RowsCommand(this, rows_, std::move(after), QStringLiteral("停留所の移動")));
  return true;
}

// The number and order of rows may both differ, so listeners are told to start afresh instead of
// getting a range.
void RouteDocument::replaceRows(const std::vector<FareRow> &rows) {
  rows_ = rows;
  emit rowsReset();
}

bool RouteDocument::setBroadcastEntry(int i, const BroadcastEntry &entry) {
  if (i < 0 || i >= broadcastCount() || sameEntry(broadcast_[i].entry, entry)) return false;
  QVector<BroadcastLine> after = broadcast_;
  // Only the entry is replaced; the original bytes and entry stay with the line. Typing the old
  // text back therefore makes it count as unchanged again.
  after[i].entry = entry;
  undo_.push(new BroadcastCommand(this, broadcast_, std::move(after), QStringLiteral("放送文の変更")));
  return true;
}

// A position equal to the count appends, and a list that already holds kMaxBroadcastLines takes no
// more.
bool RouteDocument::insertBroadcast(int at, const BroadcastEntry &entry) {
  if (at < 0 || at > broadcastCount() || broadcastCount() >= kMaxBroadcastLines) return false;
  QVector<BroadcastLine> after = broadcast_;
  BroadcastLine line;
  line.entry = entry;
  after.insert(at, line);
  undo_.push(new BroadcastCommand(this, broadcast_, std::move(after), QStringLiteral("放送文の追加")));
  return true;
}

bool RouteDocument::removeBroadcast(int at) {
  if (at < 0 || at >= broadcastCount()) return false;
  QVector<BroadcastLine> after = broadcast_;
  after.removeAt(at);
  undo_.push(new BroadcastCommand(this, broadcast_, std::move(after), QStringLiteral("放送文の削除")));
  return true;
}

bool RouteDocument::moveBroadcast(int from, int to) {
  if (from < 0 || from >= broadcastCount() || to < 0 || to >= broadcastCount() || from == to) return false;
  QVector<BroadcastLine> after = broadcast_;
  // As with the stops, the target is the index in the finished list.
  after.move(from, to);
  undo_.push(new BroadcastCommand(this, broadcast_, std::move(after), QStringLiteral("放送文の移動")));
  return true;
}

void RouteDocument::replaceBroadcast(const QVector<BroadcastLine> &lines) {
  broadcast_ = lines;
  emit broadcastReset();
}

// Builds the announcement file so that what was not edited stays as it was read. An unchanged line
// goes out with its original bytes, the others are encoded anew, and the line ends are those found
// in the file.
QByteArray RouteDocument::broadcastBytes() const {
  auto unchanged = [](const BroadcastLine &line) {
    return line.fromFile && sameEntry(line.entry, line.originalEntry);
  };
  // A UTF-8 file stays UTF-8 only while every remaining line is unchanged. After one edit or added
  // line all lines are encoded anew and the byte order mark is dropped, so that one file never
  // mixes two encodings.
  const bool keepUtf8 = broadcastUtf8_ && std::all_of(broadcast_.begin(), broadcast_.end(), unchanged);
  QByteArray out = keepUtf8 ? broadcastBom_ : QByteArray();
  for (qsizetype i = 0; i < broadcast_.size(); ++i) {
    const BroadcastLine &line = broadcast_[i];
    if (i > 0) out += broadcastLineEnd_;
    // Original bytes are usable in two cases: the whole file stays UTF-8, or it was not UTF-8 to
    // begin with. Unchanged lines of a UTF-8 file that has an edited line are encoded again too.
    out += unchanged(line) && (keepUtf8 || !broadcastUtf8_) ? line.original : encodeBroadcastLine(line.entry);
  }
  // The loop puts line ends only between lines, so the last one is added here if the file had it:
  // A and B give A, line end, B, line end. An empty list writes none.
  if (!broadcast_.isEmpty() && broadcastEndsWithLineEnd_) out += broadcastLineEnd_;
  return out;
}

// The tail is whatever followed the last row in the opened file; it is kept and written back
// behind the rows.
QByteArray RouteDocument::fareBytes() const { return encodeFareFile(rows_) + fareTail_; }

// Only the last suffix is cut off: "r12.v2.dat" gives "r12.v2tp.csv" in the same folder.
QString RouteDocument::broadcastPathFor(const QString &farePath) {
  const QFileInfo info(farePath);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral("tp.csv"));
}

// No row changes, but rowsEdited is emitted for all of them so that views depending on the setting
// refresh. An empty route has no valid range to report.
void RouteDocument::setBoardDrawsPrefix(bool draws) {
  if (draws == boardDrawsPrefix_) return;
  boardDrawsPrefix_ = draws;
  if (rowCount() > 0) emit rowsEdited(0, rowCount() - 1);
}

// The readings lie beside the announcement file, so a route without such a path has none.
QString RouteDocument::readingsPath() const {
  if (broadcastPath_.isEmpty()) return {};
  return QFileInfo(broadcastPath_).dir().filePath(QStringLiteral("readings.csv"));
}

// The copy in memory wins while it belongs to the current folder, because it may hold renames not
// saved yet. A file that cannot be read counts as empty, and then no reading is renamed.
QByteArray RouteDocument::readingsBytes() const {
  if (readingsHeld_ && readingsPath_ == readingsPath()) return readings_;
  const QString path = readingsPath();
  if (path.isEmpty()) return {};
  const UserFileBytes read = readUserFile(path, kMaxReadingsFileBytes);
  return read.ok() ? read.bytes : QByteArray();
}

// A trial run of renameStop: it works on copies and returns the counts, leaving the document
// alone.
RouteDocument::StopRenameReach RouteDocument::stopRenameReach(int row, const QString &name) const {
  StopRenameReach reach;
  if (row < 0 || row >= rowCount()) return reach;
  const QString from = rows_[std::size_t(row)].StopName;
  if (from == name) return reach;
  QVector<BroadcastLine> lines = broadcast_;
  reach.broadcastLines = renameInBroadcast(lines, from, name);
  reach.readingLines = renameInReadings(readingsBytes(), from, name).lines;
  return reach;
}

// Renames the stop alone or, if asked, in the announcements and readings too. The new lines and
// bytes are worked out first, then pushed inside one macro, so a single undo takes all of it back.
bool RouteDocument::renameStop(int row, const QString &name, bool elsewhereToo) {
  if (row < 0 || row >= rowCount()) return false;
  // A copy, not a reference: setCell below overwrites the name in the row.
  const QString from = rows_[std::size_t(row)].StopName;
  if (!elsewhereToo || from == name) return setCell(row, kNameColumn, name);
  QVector<BroadcastLine> lines = broadcast_;
  const int broadcastChanged = renameInBroadcast(lines, from, name);
  const QByteArray readingsBefore = readingsBytes();
  const ReadingsRename readings = renameInReadings(readingsBefore, from, name);
  undo_.beginMacro(QStringLiteral("停留所名の変更（放送文と読みも）"));
  setCell(row, kNameColumn, name);
  if (broadcastChanged > 0)
    undo_.push(new BroadcastCommand(this, broadcast_, std::move(lines), QStringLiteral("放送文の変更")));
  if (readings.lines > 0) {
    // Must come before the push, whose redo overwrites readings_. readingsRead_ keeps the state on
    // disk, and saveFareFile compares against it: after an undo both are equal and the file is not
    // written.
    if (!readingsHeld_ || readingsPath_ != readingsPath()) {
      readingsHeld_ = true;
      readingsPath_ = readingsPath();
      readingsRead_ = readingsBefore;
      readings_ = readingsBefore;
    }
    undo_.push(new ReadingsCommand(this, readingsBefore, readings.bytes, QStringLiteral("読みの変更")));
  }
  undo_.endMacro();
  return true;
}

// Emits nothing, unlike the replace methods for rows and announcements.
void RouteDocument::replaceReadings(const QByteArray &bytes) { readings_ = bytes; }

// The last step of loading or starting a route; the callers must have set rows, lines and paths
// before. The readings held belong to the previous route, and so do the commands, which would
// bring its rows back if undone. The signals come last so that listeners find the new state
// complete.
void RouteDocument::resetDocument() {
  readingsHeld_ = false;
  readingsPath_.clear();
  readingsRead_.clear();
  readings_.clear();
  undo_.clear();
  emit rowsReset();
  emit broadcastReset();
  emit pathsChanged();
}

void RouteDocument::newRoute(int rowCount) {
  // A count out of range is brought to the nearest limit: -5 gives no rows, and 500 gives
  // kFareTableRows.
  rows_.assign(std::size_t(std::clamp(rowCount, 0, kFareTableRows)), FareRow());
  fareTail_.clear();
  broadcast_.clear();
  broadcastLineEnd_ = "\r\n";
  broadcastEndsWithLineEnd_ = true;
  broadcastUtf8_ = false;
  broadcastBom_.clear();
  broadcastRead_ = false;
  farePath_.clear();
  broadcastPath_.clear();
  resetDocument();
}

// Changes where the route belongs without reading anything. The announcement file at the new place
// has not been read, so broadcastRead_ is cleared: with no announcements in the document, a save
// then leaves that file alone.
void RouteDocument::setFarePath(const QString &path) {
  farePath_ = path;
  broadcastPath_ = path.isEmpty() ? QString() : broadcastPathFor(path);
  broadcastRead_ = false;
  emit pathsChanged();
}

// Either the whole route is replaced or, with an error text returned, nothing is.
DocumentFileResult RouteDocument::openFareFile(const QString &path) {
  const UserFileBytes read = readUserFile(path, kLargestFareFile);
  if (!read.ok()) return {readProblem(path, read.error)};
  FareFileData data = readFareData(read.bytes, 0);
  if (!data.result.ok())
    return {QDir::toNativeSeparators(path) + QLatin1Char('\n') + fareFileProblem(data.result)};

  // The broadcast data beside it is read before anything changes, so that a
  // damaged one leaves the document as it was.
  const QString tapePath = broadcastPathFor(path);
  QByteArray tapeBytes;
  BroadcastFileRead tape;
  // The announcement file is optional: without one the route opens with an empty list. One that
  // exists but cannot be read stops the opening.
  const bool hasTape = QFileInfo::exists(tapePath);
  if (hasTape) {
    const UserFileBytes tapeRead = readUserFile(tapePath, kMaxBroadcastFileBytes);
    if (!tapeRead.ok()) return {readProblem(tapePath, tapeRead.error)};
    tape = parseBroadcastData(tapeRead.bytes);
    if (tape.outcome == BroadcastFileRead::Outcome::RecordFailed)
      return {QStringLiteral("%1\n%2 行目の数（連動・効果音の欄）が読めません。")
                  .arg(QDir::toNativeSeparators(tapePath))
                  .arg(tape.failedRecord)};
    tapeBytes = tapeRead.bytes;
  }

  // Nothing can fail from here on, so the members may be overwritten.
  rows_ = std::move(data.rows);
  // Bytes behind the last row are kept for fareBytes to write back.
  fareTail_ = read.bytes.mid(data.bytesUsed);
  farePath_ = path;
  broadcastPath_ = tapePath;
  setBroadcastFromBytes(tapeBytes, hasTape ? tape.entries : QVector<BroadcastEntry>());
  broadcastRead_ = hasTape;
  resetDocument();
  return {};
}

// Replaces the document with the rows of a CSV file. Both paths are cleared, so the result is tied
// to no file yet.
DocumentFileResult RouteDocument::openCsv(const QString &path) {
  const UserFileBytes read = readUserFile(path, kLargestCsv);
  if (!read.ok()) return {readProblem(path, read.error)};
  FareCsvResult parsed = fareRowsFromCsv(read.bytes);
  if (!parsed.ok()) {
    // Every error the reader listed, each with its line and field, as dez4-data build shows them.
    QStringList lines;
    for (const FareCsvDiagnostic &e : parsed.errors) {
      QString where = QFileInfo(path).fileName();
      // An error with a line above 0 gets its place, as in "route.csv:3:5: "; otherwise only the
      // file name stands before the text.
      if (e.line > 0) where += QStringLiteral(":%1:%2").arg(e.line).arg(e.column);
      lines << where + QStringLiteral(": ") + e.text;
    }
    // The reader may count more errors than it lists; the rest appear as a number, so 120 counted
    // and 100 listed adds a line for 20.
    if (parsed.errorCount > int(parsed.errors.size()))
      lines << QStringLiteral("…ほか %1 件").arg(parsed.errorCount - int(parsed.errors.size()));
    return {lines.join(QLatin1Char('\n'))};
  }
  rows_ = std::move(parsed.rows);
  fareTail_.clear();
  farePath_.clear();
  broadcastPath_.clear();
  // A new route: the announcements of the one before do not stay with it.
  broadcast_.clear();
  broadcastRead_ = false;
  // Clears the undo stack, which marks it clean; resetClean has to follow it, or the imported rows
  // would pass for saved.
  resetDocument();
  // The rows came from elsewhere: they are not yet saved as fare data.
  undo_.resetClean();
  return {};
}

// Loads announcements into the open route. The swap of lines goes through the undo stack, so the
// history survives, in contrast to opening a route.
DocumentFileResult RouteDocument::openBroadcastFile(const QString &path) {
  const UserFileBytes read = readUserFile(path, kMaxBroadcastFileBytes);
  if (!read.ok()) return {readProblem(path, read.error)};
  const BroadcastFileRead tape = parseBroadcastData(read.bytes);
  if (tape.outcome == BroadcastFileRead::Outcome::RecordFailed)
    return {QStringLiteral("%1\n%2 行目の数（連動・効果音の欄）が読めません。")
                .arg(QDir::toNativeSeparators(path))
                .arg(tape.failedRecord)};
  if (tape.outcome == BroadcastFileRead::Outcome::NotCounted)
    return {QStringLiteral("%1\n放送用データとして読めません（大きすぎるか、行が多すぎます）。")
                .arg(QDir::toNativeSeparators(path))};
  // setBroadcastFromBytes fills the member directly. The old list is therefore set aside, the new
  // one taken out and the old one put back, so that the push below makes the change and tells the
  // listeners.
  QVector<BroadcastLine> before = broadcast_;
  setBroadcastFromBytes(read.bytes, tape.entries);
  QVector<BroadcastLine> after = broadcast_;
  broadcast_ = before;
  broadcastPath_ = path;
  broadcastRead_ = true;
  undo_.push(new BroadcastCommand(this, std::move(before), std::move(after),
                                  QStringLiteral("放送用データの読み込み")));
  emit pathsChanged();
  return {};
}

// Pairs each parsed entry with the bytes of its line and notes encoding, byte order mark and line
// ends, which broadcastBytes needs to reproduce the file. Emits nothing; that is left to the
// callers.
void RouteDocument::setBroadcastFromBytes(const QByteArray &fileBytes,
                                          const QVector<BroadcastEntry> &entries) {
  broadcast_.clear();
  broadcastUtf8_ = isUtf8BroadcastData(fileBytes);
  broadcastBom_ = broadcastUtf8_ && fileBytes.startsWith("\xEF\xBB\xBF") ? fileBytes.left(3) : QByteArray();
  // The mark is cut off so that it does not become part of the first line's bytes; broadcastBytes
  // puts it back itself.
  const QByteArray bytes = fileBytes.mid(broadcastBom_.size());
  const QVector<QByteArrayView> lines = dez4::broadcastLines(bytes);
  for (qsizetype i = 0; i < entries.size(); ++i) {
    BroadcastLine line;
    line.entry = entries[i];
    line.originalEntry = entries[i];
    // Copied out, because the views point into the local byte array.
    line.original = i < lines.size() ? lines[i].toByteArray() : QByteArray();
    line.fromFile = true;
    broadcast_.append(line);
  }
  // The file's own line end (the first one found) and whether its last line has one.
  broadcastLineEnd_ = "\r\n";
  // The position of the first CR or LF, whichever comes sooner, or -1 if there is neither, which
  // leaves CR LF. In "A\r\nB" it is 1, and the LF after it makes the line end CR LF.
  const qsizetype end =
      bytes.indexOf('\n') >= 0 || bytes.indexOf('\r') >= 0
          ? std::min<qsizetype>(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'),
                                bytes.indexOf('\r') < 0 ? bytes.size() : bytes.indexOf('\r'))
          : -1;
  if (end >= 0) {
    if (bytes[end] == '\n')
      broadcastLineEnd_ = "\n";
    else if (end + 1 < bytes.size() && bytes[end + 1] == '\n')
      broadcastLineEnd_ = "\r\n";
    else
      broadcastLineEnd_ = "\r";
  }
  // An empty file counts as ending with a line end, so lines added later are closed with one.
  broadcastEndsWithLineEnd_ = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
}

// Writes the fare data, the announcements and any changed readings. All are written out in full
// before the first commit, so an early return leaves every old file in place.
DocumentFileResult RouteDocument::saveFareFile(const QString &path) {
  if (rows_.empty())
    return {QStringLiteral("停留所が1つもないため保存できません（0行の系統は設定できません）。")};
  const QString tapePath = broadcastPathFor(path);
  // Both files are written out under temporary names first and renamed into
  // place only when both are written, so that a broadcast file that cannot be
  // written leaves the fare data as it was too.
  QSaveFile fare(path);
  QSaveFile tape(tapePath);
  auto failed = [](const QString &where, const QSaveFile &file) {
    return DocumentFileResult{QStringLiteral("%1\n書けませんでした（%2）。元のファイルはそのままです。")
                                  .arg(QDir::toNativeSeparators(where), file.errorString())};
  };
  // A short write counts as a failure, just like a file that does not open.
  const QByteArray fareData = fareBytes();
  if (!fare.open(QIODevice::WriteOnly) || fare.write(fareData) != fareData.size()) return failed(path, fare);
  // A route whose lines were all deleted empties the file it came with, so
  // that the old announcements do not come back with it.
  const bool withTape = !broadcast_.isEmpty() || (broadcastRead_ && tapePath == broadcastPath_);
  if (withTape) {
    const QByteArray tapeData = broadcastBytes();
    if (!tape.open(QIODevice::WriteOnly) || tape.write(tapeData) != tapeData.size())
      return failed(tapePath, tape);
  }
  // A renamed stop's reading goes with the route it was renamed in.
  QSaveFile readingsFile(readingsPath_);
  // Written only if a rename changed them and was not undone since.
  const bool withReadings = readingsHeld_ && readings_ != readingsRead_;
  if (withReadings &&
      (!readingsFile.open(QIODevice::WriteOnly) || readingsFile.write(readings_) != readings_.size()))
    return failed(readingsPath_, readingsFile);
  if (!fare.commit()) return failed(path, fare);
  if (withTape && !tape.commit()) return failed(tapePath, tape);
  if (withReadings) {
    if (!readingsFile.commit()) return failed(readingsPath_, readingsFile);
    // What is on disk now becomes the state that the next save compares with.
    readingsRead_ = readings_;
  }
  // Path and clean state change only after every commit has succeeded, so a failed save leaves the
  // document marked as unsaved.
  farePath_ = path;
  broadcastPath_ = tapePath;
  broadcastRead_ = withTape;
  undo_.setClean();
  emit pathsChanged();
  return {};
}

// An export: only the stop rows are written, and neither the paths nor the clean state change, so
// unsaved edits still count as unsaved.
DocumentFileResult RouteDocument::saveCsv(const QString &path) const {
  return {writeReplacing(path, fareRowsToCsv(rows_))};
}

}  // namespace dez4
