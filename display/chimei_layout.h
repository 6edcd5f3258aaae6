#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dez4 {

// Where the pieces of a stop name go on the strip. A piece is two code page
// 932 bytes of the name (one full-width character or two half-width ones),
// drawn as a 54-pixel dot cell.
struct ChimeiLayout {
  QStringList pieces;
  int x0 = 0;
  int step = 0;
  int stripWidth = 432;
  bool scrolls = false;

  int pieceX(int index) const { return x0 + step * index; }
};

// The visible width of the line, and of one dot cell.
constexpr int kChimeiLineWidth = 432;
constexpr int kChimeiCellWidth = 54;

// Splits the name two code page 932 bytes at a time; an odd byte count leaves
// a one-byte last piece.
QStringList chimeiPieces(const QString &text);

// The layout of the name with or without the "次は" prefix in front of it.
ChimeiLayout layOutChimei(const QString &text, bool withPrefix);

}  // namespace dez4
