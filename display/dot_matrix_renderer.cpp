/*
 * Prints characters unsmoothed into a small scratch cell, then copies each black pixel to the
 * strip as a coloured square. Font, size, bold and print top are kept between calls. The prefix
 * methods set the size but drawPiece does not, so a prefix also decides the size of the pieces
 * drawn after it. Strips need a 32-bit pixel format, as their rows are written as QRgb values.
 */
#include "display/dot_matrix_renderer.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/cp932.h"
#include "platform/font_mapping.h"

namespace dez4 {

const QString kGothicFontName = QStringLiteral("ＭＳ ゴシック");
const QString kMinchoFontName = QStringLiteral("ＭＳ 明朝");

namespace {

// Kanji start at 0x889F; full-width digits and letters run from 0x824F to 0x829A.
constexpr std::int16_t kFirstKanji = std::int16_t(0x889F);
constexpr std::int16_t kFirstWideLetter = std::int16_t(0x824F);
constexpr std::int16_t kLastWideLetter = std::int16_t(0x829A);

constexpr double kPrefixPointSize = 14;
constexpr double kSmallPrefixPointSize = 12;
constexpr int kSmallPrefixTop = 4;

bool isBlack(QRgb pixel) { return (pixel & 0xFFFFFFu) == 0; }

}  // namespace

QString toHorizontalForm(const QString &piece) {
  QString text = piece;
  text.replace(u'丨', u'ー');
  text.replace(u'｜', u'－');
  text.replace(u'↓', u'→');
  text.replace(u'↑', u'←');
  return text;
}

// Only the first character counts, even in a piece of two half-width ones. As signed numbers the
// two-byte codes are negative, while one-byte codes run from 0 to 255 and so compare above them
// all.
std::int16_t signedCp932Code(const QString &piece) {
  if (piece.isEmpty()) return 0;
  const QByteArray bytes = toCp932(piece.left(piece.at(0).isHighSurrogate() ? 2 : 1));
  const auto first = std::uint8_t(bytes.at(0));
  if (bytes.size() < 2) return std::int16_t(first);
  return std::int16_t(std::uint16_t((first << 8) | std::uint8_t(bytes.at(1))));
}

// "A" gives 65 and the first kanji -30561, so half-width letters rank past the kanji: modes 3 and
// 4 print them in Mincho, mode 2 in Gothic.
QString fontForCode(int fontMode, std::int16_t code) {
  bool mincho = false;
  switch (fontMode) {
    case 1:
      mincho = true;
      break;
    case 2:
      mincho = code < kFirstKanji;
      break;
    case 3:
      mincho = code >= kFirstKanji;
      break;
    case 4:
      mincho = code < kFirstWideLetter || code > kLastWideLetter;
      break;
    default:
      break;
  }
  return mincho ? kMinchoFontName : kGothicFontName;
}

DotMatrixRenderer::DotMatrixRenderer()
    : cell_(kCellPixels, kCellPixels, QImage::Format_RGB32), fontName_(kGothicFontName) {
  // A new QImage holds undefined pixels, and black ones would be taken for dots.
  clearCell();
}

void DotMatrixRenderer::clearCell() { cell_.fill(Qt::white); }

QFont DotMatrixRenderer::cellFont() const {
  // Fonts are looked up once per look; printing a long name reuses them.
  const QString key = fontName_ + QString::number(pointSize_) + (bold_ ? u'B' : u'R');
  // The key must name every setting passed to systemFont, or a font cached for another look would
  // be returned.
  auto it = fonts_.constFind(key);
  if (it != fonts_.constEnd()) return *it;
  QFont font = systemFont(fontName_, pointSize_, bold_);
  // Only pure black pixels become dots, so the glyphs are printed unsmoothed.
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return *fonts_.insert(key, font);
}

// Prints over what the cell holds, so callers clear it first. drawText takes a baseline; adding
// the ascent makes printTop_ the top of the text line.
void DotMatrixRenderer::printInCell(const QString &text) {
  const QFont font = cellFont();
  QPainter painter(&cell_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(0, printTop_ + QFontMetrics(font).ascent()), text);
}

void DotMatrixRenderer::transferCell(QImage &strip, int x, int y, QRgb color) const {
  const QRect bounds = strip.rect();
  for (int j = 0; j < kCellPixels; ++j) {
    const auto *row = reinterpret_cast<const QRgb *>(cell_.constScanLine(j));
    for (int i = 0; i < kCellPixels; ++i) {
      if (!isBlack(row[i])) continue;
      // Clipping lets a cell straddle the strip's edge: DrawDot54 at 405 reaches tile 1 with x =
      // -27. A dot wholly outside gives an empty rectangle, and the loops below do not run.
      const QRect dot = QRect(x + kDotPitch * i, y + kDotPitch * j, kDotSize, kDotSize) & bounds;
      for (int dy = dot.top(); dy <= dot.bottom(); ++dy) {
        auto *line = reinterpret_cast<QRgb *>(strip.scanLine(dy));
        for (int dx = dot.left(); dx <= dot.right(); ++dx) line[dx] = color;
      }
    }
  }
}

void DotMatrixRenderer::drawPiece(QImage &strip, int x, int y, const QString &piece, int fontMode, bool bold,
                                  QRgb color) {
  clearCell();
  if (piece.isEmpty()) return;
  QString text = toHorizontalForm(piece);
  // A NUL byte (padding in a fare data file's name) is no character to print:
  // it leaves its part of the cell blank instead of showing a missing-glyph box.
  text.replace(QChar(0), QChar(u' '));
  setCellFont(fontForCode(fontMode, signedCp932Code(text)));
  setCellBold(bold);
  setCellPrintTop(0);
  printInCell(text);
  transferCell(strip, x, y, color);
}

void DotMatrixRenderer::drawPrefix(QImage &strip, int tsugiwaMode, int tsugiwaFontMode, bool bold,
                                   QRgb color) {
  clearCell();
  setCellPointSize(kPrefixPointSize);
  setCellPrintTop(0);
  setCellBold(bold);
  // Font modes outside 0 to 3 keep the font of the character printed last.
  if (tsugiwaFontMode == 0 || tsugiwaFontMode == 1) setCellFont(kGothicFontName);
  if (tsugiwaFontMode == 2 || tsugiwaFontMode == 3) setCellFont(kMinchoFontName);
  printInCell(QStringLiteral("次"));
  transferCell(strip, 0, 0, color);

  clearCell();
  if (tsugiwaMode == 1) {
    setCellPointSize(kSmallPrefixPointSize);
    setCellPrintTop(kSmallPrefixTop);
  }
  // With the choice made for the first character, mode 0 is all Gothic, 1 Gothic then Mincho, 2
  // all Mincho, 3 Mincho then Gothic.
  if (tsugiwaFontMode == 0 || tsugiwaFontMode == 3) setCellFont(kGothicFontName);
  if (tsugiwaFontMode == 1 || tsugiwaFontMode == 2) setCellFont(kMinchoFontName);
  setCellBold(bold);
  printInCell(QStringLiteral("は"));
  transferCell(strip, kDotPitch * kCellPixels, 0, color);

  // Without this reset, a name drawn after the small form would be printed at 12 points instead of
  // 14.
  setCellPointSize(kPrefixPointSize);
  setCellPrintTop(0);
  setCellBold(false);
}

// Fills the same two cells as drawPrefix, with two half-width letters in each. Both halves take
// the font drawPrefix gives its first character, so mode 1 is all Gothic and mode 3 all Mincho.
void DotMatrixRenderer::drawEnglishPrefix(QImage &strip, int tsugiwaFontMode, bool bold, QRgb color) {
  setCellPointSize(kPrefixPointSize);
  setCellPrintTop(0);
  setCellBold(bold);
  if (tsugiwaFontMode == 0 || tsugiwaFontMode == 1) setCellFont(kGothicFontName);
  if (tsugiwaFontMode == 2 || tsugiwaFontMode == 3) setCellFont(kMinchoFontName);
  const QString halves[] = {QStringLiteral("Ne"), QStringLiteral("xt")};
  for (int i = 0; i < 2; ++i) {
    clearCell();
    printInCell(halves[i]);
    transferCell(strip, i * kDotPitch * kCellPixels, 0, color);
  }
  setCellBold(false);
}

}  // namespace dez4
