#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>

namespace dez4 {

// The system's names of the two fonts a dot character can be printed in.
extern const QString kGothicFontName;  // "ＭＳ ゴシック"
extern const QString kMinchoFontName;  // "ＭＳ 明朝"

// Vertical-writing forms ("丨", "｜", "↓", "↑") replaced by their horizontal ones.
QString toHorizontalForm(const QString &piece);

// The code page 932 code of the piece's first character as a signed 16-bit
// number: two-byte codes from 0x8000 on are negative, one-byte codes positive.
std::int16_t signedCp932Code(const QString &piece);

// The font ("ＭＳ ゴシック" or "ＭＳ 明朝") a name character is printed in, by FontMode.
QString fontForCode(int fontMode, std::int16_t code);

// Draws characters as dot matrices: each one is printed, without smoothing,
// into an 18 x 18 scratch cell, and every black pixel of the cell becomes a
// 2 x 2 dot on the strip, at a pitch of 3 pixels. The cell keeps its font,
// size, bold state and print position from one print to the next.
class DotMatrixRenderer {
 public:
  static constexpr int kCellPixels = 18;
  static constexpr int kDotPitch = 3;
  static constexpr int kDotSize = 2;
  static constexpr double kNamePointSize = 14.25;

  DotMatrixRenderer();

  const QImage &scratchCell() const { return cell_; }
  const QString &cellFontName() const { return fontName_; }
  double cellPointSize() const { return pointSize_; }
  bool cellBold() const { return bold_; }
  int cellPrintTop() const { return printTop_; }

  void clearCell();
  void setCellFont(const QString &systemFontName) { fontName_ = systemFontName; }
  void setCellPointSize(double pointSize) { pointSize_ = pointSize; }
  void setCellBold(bool bold) { bold_ = bold; }
  void setCellPrintTop(int top) { printTop_ = top; }

  // Prints the text in the cell's font at its print position, left edge 0.
  void printInCell(const QString &text);

  // Turns every black cell pixel (i, j) into a dot at (x + 3i, y + 3j) of the
  // strip; dots outside the strip are dropped.
  void transferCell(QImage &strip, int x, int y, QRgb color) const;

  // One piece of a name with its top-left dot at (x, y).
  void drawPiece(QImage &strip, int x, int y, const QString &piece, int fontMode, bool bold, QRgb color);

  // "次" in the strip's first cell and "は" in its second. Mode 1 prints a
  // small "は" (12 pt, 4 cell pixels lower); font mode 0 to 3 picks the fonts.
  void drawPrefix(QImage &strip, int tsugiwaMode, int tsugiwaFontMode, bool bold, QRgb color);
  // "Next" in the same two cells, for the English name: "Ne" and "xt" as
  // half-width characters, in the font the mode gives "次".
  void drawEnglishPrefix(QImage &strip, int tsugiwaFontMode, bool bold, QRgb color);

 private:
  QFont cellFont() const;

  mutable QHash<QString, QFont> fonts_;
  QImage cell_;
  QString fontName_;
  double pointSize_ = kNamePointSize;
  bool bold_ = false;
  int printTop_ = 0;
};

}  // namespace dez4
