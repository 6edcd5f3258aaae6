#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dez4 {

// Where the pieces of a stop name go on the strip. A piece is two code page
// 932 bytes of the name (one full-width character or two half-width ones),
// drawn as a 54-pixel dot cell. The pieces are turned back into text only when
// they are drawn, so that a name of any length is laid out at once.
struct ChimeiLayout {
  QByteArray bytes;  // the name in code page 932
  int x0 = 0;
  int step = 0;
  int stripWidth = 432;
  bool scrolls = false;

  // An odd byte count leaves a one-byte last piece.
  int pieceCount() const { return int((bytes.size() + 1) / 2); }
  // Piece index (from 0): bytes 2 index + 1 and 2 index + 2 of the name, as text.
  QString piece(int index) const;
  int pieceX(int index) const { return x0 + step * index; }
  // The pieces [first, end) whose cells reach into the strip's columns
  // [left, left + width).
  void piecesWithin(int left, int width, int *first, int *end) const;
};

// The visible width of the line, and of one dot cell.
constexpr int kChimeiLineWidth = 432;
constexpr int kChimeiCellWidth = 54;

// Every piece of the name, two code page 932 bytes at a time.
QStringList chimeiPieces(const QString &text);

// The layout of the name with or without the "次は" prefix in front of it.
ChimeiLayout layOutChimei(const QString &text, bool withPrefix);

}  // namespace dez4
