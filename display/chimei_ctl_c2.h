#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <limits>

#include "display/chimei_layout.h"
#include "display/dot_matrix_renderer.h"
#include "board/scroll_state.h"
#include "platform/ole_color.h"

namespace dez4 {

// The board's stop-name line: a dot-matrix line of eight 54-pixel character
// cells, optionally behind the prefix "次は". Names too long for the line
// scroll from right to left, pausing at their start, until another is set.
//
// The element (432 x 56) shows its box Picture2 (432 x 58, the lowest two rows
// cut off by the element), in which the name strip Picture1 lies at top -1 and
// moves when scrolling. The strip is held as tiles one line wide: the first is
// drawn when the name is set, the others just before the scroll brings them
// into view, and only the tiles in or next to the view are kept, so a name of
// any length shows at once and costs a few tiles of memory. Painting only
// copies tiles at the strip's whole-pixel left. The scroll runs from a frame
// timer and returns to the event loop between frames.
class ChimeiCtl_C2 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 432;
  static constexpr int kHeight = 56;
  static constexpr int kBoxHeight = 58;
  static constexpr int kStripHeight = 56;
  static constexpr int kStripTop = -1;
  // The frame timer's interval: about 60 frames a second.
  static constexpr int kFrameIntervalMs = 16;
  // While the strip moves, the frames keep to a grid of this many a second
  // on the scroll's clock, a display's own pace (at Speed 1 each frame then
  // moves the strip by the same two pixels), not one frame every 16 ms.
  static constexpr int kFramesPerSecond = 60;
  // The milliseconds from nowMs to the next frame on that grid (1 at least).
  static int msToNextFrame(qint64 nowMs);
  // The strip's tiles: one line wide; at most this many are held at a time.
  static constexpr int kTileWidth = 432;
  static constexpr int kMostTiles = 4;

  // A new element with the defaults of a new element.
  explicit ChimeiCtl_C2(QWidget *parent = nullptr);
  // An element read from a stored layout: the keys are the property names;
  // absent keys take the stored-layout defaults. Draws nothing.
  static ChimeiCtl_C2 *fromStoredLayout(const QVariantMap &stored, QWidget *parent = nullptr);
  // The properties that differ from the stored-layout defaults, by name.
  QVariantMap storedLayout() const;

  OleColor BackColor() const { return backColor_; }
  OleColor ForeColor() const { return foreColor_; }
  std::int16_t Speed() const { return speed_; }
  std::int32_t ScrollStartWait() const { return scrollStartWait_; }
  std::int16_t FontMode() const { return fontMode_; }
  bool FontBold() const { return fontBold_; }
  std::int16_t TsugiwaMode() const { return tsugiwaMode_; }
  OleColor TsugiwaColor() const { return tsugiwaColor_; }
  std::int16_t TsugiwaFontMode() const { return tsugiwaFontMode_; }
  bool TsugiwaBold() const { return tsugiwaBold_; }
  std::int16_t Mode() const { return mode_; }
  std::int16_t Appearance() const { return appearance_; }

  // No setter redraws the name; a caller wanting the new look sets it again.
  void setBackColor(OleColor color);  // erases the strip at once
  void setForeColor(OleColor color);
  void setSpeed(std::int16_t speed);
  void setScrollStartWait(std::int32_t milliseconds);
  void setFontMode(std::int16_t mode);
  void setFontBold(bool bold);             // also the scratch cell's bold state, at once
  void setTsugiwaMode(std::int16_t mode);  // values other than 0, 1, 2 become 0
  void setTsugiwaColor(OleColor color);
  void setTsugiwaFontMode(std::int16_t mode);
  void setTsugiwaBold(bool bold);
  void setMode(std::int16_t mode);
  void setAppearance(std::int16_t appearance);

  // Shows the name in place of what was there; a long name starts to scroll.
  // An empty text blanks the line and leaves a running scroll running.
  void SetChimei(const QString &strText);
  // Draws one piece of a name with its top-left dot at (X, Y) of the strip
  // (into the tiles held now).
  void DrawDot54(int X, int Y, const QString &strText);
  // Draws "次は" in the strip's first two cells.
  void DrawTsugiwa();
  void Refresh();

  // A second name (English, already in the board's form) for the names that
  // follow: the line then shows each name and this one in turn, "次は" giving
  // way to "Next", each for one full pass of its scroll, or for the hold time
  // when it fits the line. The turn comes only at the end of a pass. Set it
  // before SetChimei; an empty name (the default) leaves the line exactly as
  // it is without it.
  void setSecondName(const QString &name) { secondName_ = name; }
  // Ends the turns of the name shown now, as English is turned off: a
  // second name on the line gives way to the first at once, and the names
  // that follow have none.
  void dropSecondName();
  const QString &secondName() const { return secondName_; }
  void setSecondNameHoldMs(int milliseconds) { holdMs_ = std::max(1, milliseconds); }
  int secondNameHoldMs() const { return holdMs_; }
  // True while the second name is shown.
  bool showingSecondName() const { return showingSecond_; }

  // The text of the last SetChimei (a blanked line reads as "").
  const QString &shownText() const { return shownText_; }
  // Whether the last SetChimei drew "次は" before the name.
  bool shownWithTsugiwa() const { return shownWithTsugiwa_; }
  // The whole strip as the line shows it, drawn from its tiles (for short
  // names: it takes the strip's full size), or only its first maxWidth
  // columns.
  QImage strip(int maxWidth = std::numeric_limits<int>::max()) const;
  // Counts the changes to what the strip shows (a name, its pieces, a blank),
  // so that a copy of strip() can tell whether it is still current. A scroll
  // changes only stripLeft().
  quint64 stripChanges() const { return stripChanges_; }
  int stripLeft() const { return stripLeft_; }
  int stripWidth() const { return stripWidth_; }
  int heldTiles() const { return int(tiles_.size()); }
  bool isScrolling() const { return scroll_.running(); }
  bool isScrollPausing() const { return scroll_.pausing(); }
  const ScrollState &scrollState() const { return scroll_; }
  // The scroll's clock now, in milliseconds.
  qint64 clockMs() const { return now(); }
  bool stopFlag() const { return stopFlag_; }
  const QImage &scratchCell() const { return renderer_.scratchCell(); }
  const DotMatrixRenderer &renderer() const { return renderer_; }

  // The scroll's clock in milliseconds; a steady clock unless replaced.
  void setMonotonicClock(std::function<qint64()> clock);
  // One frame of the scroll: the frame timer calls it, tests call it directly.
  void advanceScroll();

 signals:
  // The line turned to the second name (true) or back to the first.
  void secondNameShown(bool shown);
  // A name or a blank was set: what the line says has changed.
  void chimeiSet();
  // A frame of the scroll has moved it on (whether or not the strip moved).
  void scrollAdvanced();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void endScroll();
  // Lays out and draws the name (or the second name, behind "Next") into a
  // new first tile.
  void drawName(const QString &text, bool second);
  // The turn to the other name, at the end of a pass or of the hold time.
  void turnName(qint64 now);
  qint64 now() const { return clock_ ? clock_() : steadyClock_.elapsed(); }
  // Whether the strip moved (and so needs painting).
  bool moveStrip(int left);
  // Shows the strip moved from before. A move left by less than the line's
  // width moves what is shown already (on X the server copies it; elsewhere
  // the backing store's own scroll) and paints only the columns it brings
  // in, so a frame sends those few columns to the display, not the whole
  // box; a paint still to come for a change of the strip is painted with
  // them. Anything else is painted whole.
  void showMove(int before);
  // Blanks the strip: no name, no tiles, width and place kept.
  void blankStrip();
  int tileCount() const { return (stripWidth_ + kTileWidth - 1) / kTileWidth; }
  // Tile index as the name shows it, drawn by the second scratch cell.
  QImage drawTile(int index) const;
  const QImage &tile(int index);
  // Draws the tiles in view at the strip's left and the next one, and lets go
  // of the others but the first.
  void prepareTiles(int left);

  OleColor backColor_ = 0x808080;
  OleColor foreColor_ = 0x80C0FF;
  std::int16_t speed_ = 5;
  std::int32_t scrollStartWait_ = 1500;
  std::int16_t fontMode_ = 0;
  bool fontBold_ = false;
  std::int16_t tsugiwaMode_ = 0;
  OleColor tsugiwaColor_ = 0x79B9FF;
  std::int16_t tsugiwaFontMode_ = 0;
  bool tsugiwaBold_ = false;
  std::int16_t mode_ = 0;
  std::int16_t appearance_ = 1;

  // The name shown and the look it was set with; the tiles drawn later keep it.
  ChimeiLayout layout_;
  int nameFontMode_ = 0;
  bool nameBold_ = false;
  QRgb nameColor_ = 0;
  QRgb nameBack_ = 0;
  int stripWidth_ = kWidth;
  QHash<int, QImage> tiles_;
  int stripLeft_ = 0;
  bool stopFlag_ = false;
  QString shownText_;
  bool shownWithTsugiwa_ = false;
  // Counts the names drawn, so that a name shown from inside the event pass
  // of another keeps its own scroll state.
  quint64 setChimeiCalls_ = 0;
  quint64 stripChanges_ = 0;
  DotMatrixRenderer renderer_;
  // Draws the pieces of the tiles after the first, so that the element's own
  // scratch cell is left as drawing the name left it.
  mutable DotMatrixRenderer tileRenderer_;
  ScrollState scroll_;
  QTimer frameTimer_;
  QElapsedTimer steadyClock_;
  std::function<qint64()> clock_;
  QString secondName_;
  QString alternateWith_;  // the second name of the name shown; empty: no turns
  bool showingSecond_ = false;
  int holdMs_ = 4000;
  qint64 holdStartMs_ = 0;
};

}  // namespace dez4
