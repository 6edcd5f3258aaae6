#pragma once

// The route being edited: the rows of its fare data file (name, ticket number,
// data columns 1 to 150) and the lines of its broadcast data, with every edit
// an undoable command on one QUndoStack. Plain model code without windows:
// the editor's views and its tests work through this class only.
//
// Files are read and written with the program's own readers and writers, so
// what the editor saves is what the board loads. A fare data file keeps the
// bytes after its last row (never read, but kept), and a broadcast line that
// was not edited is written back with its own bytes, so a file opened and
// saved unchanged comes out byte for byte as it was.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <QVariant>
#include <QVector>
#include <vector>

#include "route/fare_table.h"
#include "sound/broadcast_data.h"

namespace dez4 {

// Storage numbering of the fare data file's fields, as StoreFareCell numbers them.
constexpr int kNameColumn = 1;
constexpr int kTicketColumn = 2;
constexpr int fareStorageColumn(int k) { return k + 2; }

// One cell to change: row from 0, column in the storage numbering; the value
// is a QString for the name and a number (qint16 range) otherwise.
struct CellChange {
  int row = 0;
  int column = 0;
  QVariant value;
};

// A broadcast line as the file holds it: the entry, and for a line read from
// a file its own bytes, written back as long as the entry is unchanged.
struct BroadcastLine {
  BroadcastEntry entry;
  QByteArray original;
  BroadcastEntry originalEntry;
  bool fromFile = false;
};

// How an open or a save ended: empty message on success; otherwise what to
// show the user (the reader's own message where it has one).
struct DocumentFileResult {
  QString message;
  bool ok() const { return message.isEmpty(); }
};

class RouteDocument : public QObject {
  Q_OBJECT

 public:
  explicit RouteDocument(QObject *parent = nullptr);
  ~RouteDocument() override;

  // --- fare rows (row from 0) ---
  int rowCount() const { return int(rows_.size()); }
  const FareRow &row(int r) const { return rows_[std::size_t(r)]; }
  const std::vector<FareRow> &rows() const { return rows_; }
  QVariant cell(int row, int column) const;

  // One undoable command for all changes; changes that set a cell to what it
  // holds are left out, and nothing is pushed when none is left. Returns
  // whether a command was pushed. Values outside a column's range are refused
  // (nothing changes, false).
  bool setCells(const std::vector<CellChange> &changes, const QString &commandText);
  bool setCell(int row, int column, const QVariant &value);

  // Rows at 'at' (0..rowCount); new rows are empty. The route holds at most
  // 301 rows: an insert beyond that is refused.
  bool insertRows(int at, int count);
  bool removeRows(int at, int count);
  bool moveRow(int from, int to);

  // --- broadcast lines (from 0) ---
  int broadcastCount() const { return int(broadcast_.size()); }
  const BroadcastEntry &broadcastEntry(int i) const { return broadcast_[i].entry; }
  bool setBroadcastEntry(int i, const BroadcastEntry &entry);
  bool insertBroadcast(int at, const BroadcastEntry &entry);
  bool removeBroadcast(int at);
  bool moveBroadcast(int from, int to);
  // The bytes the broadcast data file gets.
  QByteArray broadcastBytes() const;

  // --- renaming a stop (row from 0) ---
  // What else says the stop's present name: the broadcast lines whose text
  // holds it, and the lines of readings.csv beside the broadcast data that
  // give it a reading.
  struct StopRenameReach {
    int broadcastLines = 0;
    int readingLines = 0;
    bool any() const { return broadcastLines > 0 || readingLines > 0; }
  };
  StopRenameReach stopRenameReach(int row, const QString &name) const;
  // Gives the stop its new name and, with elsewhereToo, puts the new name for
  // the old one in those lines as well: one undo step. readings.csv is
  // written with the route's next save.
  bool renameStop(int row, const QString &name, bool elsewhereToo);
  // readings.csv of the broadcast data's folder (empty while the route has
  // no file), and its bytes as the next save leaves them.
  QString readingsPath() const;
  QByteArray readingsBytes() const;

  // Whether the board the route is shown on draws "次は" before the names
  // after the first stop (the simulator's settings say); what the stops view
  // says of a name's scrolling follows it.
  bool boardDrawsPrefix() const { return boardDrawsPrefix_; }
  void setBoardDrawsPrefix(bool draws);

  QUndoStack *undoStack() { return &undo_; }
  bool isModified() const { return !undo_.isClean(); }

  // --- files ---
  // A new route of rowCount empty rows and no broadcast lines.
  void newRoute(int rowCount);
  // Opens N.hy3, and beside it Ntp.csv when there is one. On failure the
  // document is unchanged.
  DocumentFileResult openFareFile(const QString &path);
  // Opens fare rows from CSV (as dez4-data build reads it); the document then
  // has no file name, so a save asks where.
  DocumentFileResult openCsv(const QString &path);
  DocumentFileResult openBroadcastFile(const QString &path);
  // Writes N.hy3 and, when the route has broadcast lines, Ntp.csv beside it,
  // each under a temporary name and renamed into place: a failed save leaves
  // the old files as they were.
  DocumentFileResult saveFareFile(const QString &path);
  DocumentFileResult saveCsv(const QString &path) const;

  QString farePath() const { return farePath_; }
  // Names the file a new route is to be saved as (nothing is written).
  void setFarePath(const QString &path);
  QString broadcastPath() const { return broadcastPath_; }
  // The bytes the fare data file gets.
  QByteArray fareBytes() const;

  // Ntp.csv beside N.hy3.
  static QString broadcastPathFor(const QString &farePath);

  // --- for the undo commands ---
  void applyCells(const std::vector<CellChange> &changes);
  void replaceRows(const std::vector<FareRow> &rows);
  void replaceBroadcast(const QVector<BroadcastLine> &lines);
  void replaceReadings(const QByteArray &bytes);
  const QVector<BroadcastLine> &broadcastLines() const { return broadcast_; }

 signals:
  // The contents of rows first..last changed (their count did not).
  void rowsEdited(int first, int last);
  // Rows were added, removed or moved, or a file was opened.
  void rowsReset();
  void broadcastReset();
  void pathsChanged();

 private:
  void setBroadcastFromBytes(const QByteArray &bytes, const QVector<BroadcastEntry> &entries);
  void resetDocument();

  std::vector<FareRow> rows_;
  // The fare data file's bytes after its last row.
  QByteArray fareTail_;
  QVector<BroadcastLine> broadcast_;
  QByteArray broadcastLineEnd_ = "\r\n";
  bool broadcastEndsWithLineEnd_ = true;
  // A file read as UTF-8 keeps its form (and byte-order mark) while no line
  // changes; once one does, the whole file is written in code page 932, the
  // form the format names, so that it never mixes two encodings.
  bool broadcastUtf8_ = false;
  QByteArray broadcastBom_;
  // Whether the broadcast lines came from the file at broadcastPath_.
  bool broadcastRead_ = false;
  QString farePath_;
  QString broadcastPath_;
  // readings.csv once a rename has touched it: the bytes it was read with
  // and the bytes the next save writes (the same after an undo).
  bool boardDrawsPrefix_ = true;
  bool readingsHeld_ = false;
  QString readingsPath_;
  QByteArray readingsRead_;
  QByteArray readings_;
  QUndoStack undo_;
};

// Whether a value fits a column: a name is any text, the numbers signed 16 bits.
bool valueFitsColumn(int column, const QVariant &value);

}  // namespace dez4
