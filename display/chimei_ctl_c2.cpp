/*
 * Lays out a stop name, draws it as dot cells into image tiles and moves them across the widget by
 * a frame timer. SetChimei ends the old scroll, draws the new name's first tile and starts the
 * scroll or, when a second name waits, the hold time. From then on advanceScroll drives
 * everything: it moves the scroll state on, shifts the strip and hands over to the other name when
 * a pass or hold ends. Painting reads only the tiles and the strip's left, so both must be current
 * before a repaint.
 */
#include "display/chimei_ctl_c2.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "display/chimei_layout.h"
#include "platform/system_services.h"

namespace dez4 {

namespace {

// A stored layout leaves out the values equal to these.
constexpr OleColor kStoredBackColor = 0x808080;
// A newly made element begins with 0x80C0FF instead, so storedLayout writes its ForeColor even
// when no one has set it. The other stored values here equal the members' initial ones.
constexpr OleColor kStoredForeColor = 0x00BEFF;
constexpr std::int16_t kStoredSpeed = 5;
constexpr std::int32_t kStoredScrollStartWait = 1500;
constexpr OleColor kStoredTsugiwaColor = 0x79B9FF;
constexpr std::int16_t kStoredAppearance = 1;

}  // namespace

// WA_OpaquePaintEvent keeps Qt from erasing the widget before a paint, so paintEvent has to fill
// every pixel it is asked for. The timer is only prepared here; it starts with a scroll or a hold.
ChimeiCtl_C2::ChimeiCtl_C2(QWidget *parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  steadyClock_.start();
  frameTimer_.setTimerType(Qt::PreciseTimer);
  frameTimer_.setInterval(kFrameIntervalMs);
  connect(&frameTimer_, &QTimer::timeout, this, &ChimeiCtl_C2::advanceScroll);
}

// Every value goes through its setter, so TsugiwaMode is limited to its range and the bold state
// reaches the renderer's cell. The 16-bit properties are narrowed from int: a stored Speed of
// 70000 would arrive as 4464.
ChimeiCtl_C2 *ChimeiCtl_C2::fromStoredLayout(const QVariantMap &stored, QWidget *parent) {
  auto *ctl = new ChimeiCtl_C2(parent);
  auto value = [&stored](const char *name, QVariant absent) { return stored.value(name, absent); };
  ctl->setBackColor(value("BackColor", kStoredBackColor).toUInt());
  ctl->setForeColor(value("ForeColor", kStoredForeColor).toUInt());
  ctl->setSpeed(std::int16_t(value("Speed", kStoredSpeed).toInt()));
  ctl->setScrollStartWait(value("ScrollStartWait", kStoredScrollStartWait).toInt());
  ctl->setFontMode(std::int16_t(value("FontMode", 0).toInt()));
  ctl->setFontBold(value("FontBold", false).toBool());
  ctl->setTsugiwaMode(std::int16_t(value("TsugiwaMode", 0).toInt()));
  ctl->setTsugiwaColor(value("TsugiwaColor", kStoredTsugiwaColor).toUInt());
  ctl->setTsugiwaFontMode(std::int16_t(value("TsugiwaFontMode", 0).toInt()));
  ctl->setTsugiwaBold(value("TsugiwaBold", false).toBool());
  ctl->setMode(std::int16_t(value("Mode", 0).toInt()));
  ctl->setAppearance(std::int16_t(value("Appearance", kStoredAppearance).toInt()));
  return ctl;
}

QVariantMap ChimeiCtl_C2::storedLayout() const {
  QVariantMap stored;
  auto put = [&stored](const char *name, auto current, auto absent) {
    if (current != absent) stored.insert(name, current);
  };
  put("BackColor", backColor_, kStoredBackColor);
  put("ForeColor", foreColor_, kStoredForeColor);
  put("Speed", int(speed_), int(kStoredSpeed));
  put("ScrollStartWait", scrollStartWait_, kStoredScrollStartWait);
  put("FontMode", int(fontMode_), 0);
  put("FontBold", fontBold_, false);
  put("TsugiwaMode", int(tsugiwaMode_), 0);
  put("TsugiwaColor", tsugiwaColor_, kStoredTsugiwaColor);
  put("TsugiwaFontMode", int(tsugiwaFontMode_), 0);
  put("TsugiwaBold", tsugiwaBold_, false);
  put("Mode", int(mode_), 0);
  put("Appearance", int(appearance_), int(kStoredAppearance));
  return stored;
}

// The erased strip keeps shownText_, its width and a running scroll; only a new SetChimei brings
// the name back in the new colour.
void ChimeiCtl_C2::setBackColor(OleColor color) {
  backColor_ = color;
  blankStrip();
}

void ChimeiCtl_C2::setForeColor(OleColor color) { foreColor_ = color; }
void ChimeiCtl_C2::setSpeed(std::int16_t speed) { speed_ = speed; }
void ChimeiCtl_C2::setScrollStartWait(std::int32_t milliseconds) { scrollStartWait_ = milliseconds; }
void ChimeiCtl_C2::setFontMode(std::int16_t mode) { fontMode_ = mode; }

void ChimeiCtl_C2::setFontBold(bool bold) {
  fontBold_ = bold;
  renderer_.setCellBold(bold);
}

void ChimeiCtl_C2::setTsugiwaMode(std::int16_t mode) { tsugiwaMode_ = (mode >= 0 && mode <= 2) ? mode : 0; }
void ChimeiCtl_C2::setTsugiwaColor(OleColor color) { tsugiwaColor_ = color; }
void ChimeiCtl_C2::setTsugiwaFontMode(std::int16_t mode) { tsugiwaFontMode_ = mode; }
void ChimeiCtl_C2::setTsugiwaBold(bool bold) { tsugiwaBold_ = bold; }
void ChimeiCtl_C2::setMode(std::int16_t mode) { mode_ = mode; }
void ChimeiCtl_C2::setAppearance(std::int16_t appearance) { appearance_ = appearance; }

// Event handlers run twice in here and may call SetChimei themselves, so shared state is settled
// around each pass. alternateWith_ is cleared before the first pass so that no frame turns the
// name meanwhile, and again after it because a nested call may have filled it.
void ChimeiCtl_C2::SetChimei(const QString &strText) {
  shownText_ = strText;
  alternateWith_.clear();
  shownWithTsugiwa_ = !strText.isEmpty() && tsugiwaMode_ != 0;
  emit chimeiSet();
  processEvents();
  alternateWith_.clear();
  const bool wasSecond = showingSecond_;
  showingSecond_ = false;
  if (wasSecond) emit secondNameShown(false);
  blankStrip();
  // An empty text only blanks the strip: its width, its place and a running
  // scroll stay as they are.
  if (strText.isEmpty()) return;

  // A new name ends the running scroll before it is drawn.
  stopFlag_ = true;
  // Must come before drawName, which prepares tiles for a strip standing at left 0.
  endScroll();
  drawName(strText, false);

  // The number is taken before the events run; a nested call that draws a name raises the counter,
  // and this call then leaves the newer name's state alone.
  const quint64 call = ++setChimeiCalls_;
  processEvents();
  // A handler run just now may have shown a name of its own; that name, and
  // its scroll, are what the line shows now.
  if (call != setChimeiCalls_) return;

  // The scroll or hold starts only after the event pass, so time spent in handlers does not
  // shorten the first pause. A name that fits needs the timer only when there is a second name to
  // turn to.
  stopFlag_ = true;
  alternateWith_ = secondName_;
  if (layout_.scrolls) {
    stopFlag_ = false;
    scroll_.start(now(), scrollStartWait_);
    frameTimer_.start();
  } else if (!alternateWith_.isEmpty()) {
    holdStartMs_ = now();
    frameTimer_.start();
  }
}

// Copies the current font mode, bold state and colours into the name members, because tiles drawn
// later in the scroll must match this first one even if a setter has run since. The prefix goes in
// before the pieces, so the cell is left holding the state of the name, not of the prefix.
void ChimeiCtl_C2::drawName(const QString &strText, bool second) {
  const bool prefixed = tsugiwaMode_ != 0;
  layout_ = layOutChimei(strText, prefixed);
  stripWidth_ = layout_.stripWidth;
  tiles_.clear();
  nameFontMode_ = fontMode_;
  nameBold_ = fontBold_;
  nameColor_ = toQRgb(foreColor_);
  nameBack_ = toQRgb(backColor_);
  QImage first(std::min(stripWidth_, kTileWidth), kStripHeight, QImage::Format_RGB32);
  first.fill(nameBack_);
  tiles_.insert(0, first);
  ++stripChanges_;

  if (prefixed && !second) DrawTsugiwa();
  if (prefixed && second) {
    renderer_.drawEnglishPrefix(tiles_[0], tsugiwaFontMode_, tsugiwaBold_, toQRgb(tsugiwaColor_));
    update();
  }
  int firstPiece = 0, endPiece = 0;
  layout_.piecesWithin(0, kTileWidth, &firstPiece, &endPiece);
  for (int i = firstPiece; i < endPiece; ++i) DrawDot54(layout_.pieceX(i), 0, layout_.piece(i));
  // The cell is left as if the whole name had been drawn: in the font of its
  // last piece. The tiles drawn later use their own cell at the same size.
  const int last = layout_.pieceCount() - 1;
  if (endPiece <= last)
    renderer_.setCellFont(fontForCode(nameFontMode_, signedCp932Code(toHorizontalForm(layout_.piece(last)))));
  tileRenderer_.setCellPointSize(renderer_.cellPointSize());
  prepareTiles(0);
}

// A first name already on the line keeps its scroll undisturbed. Otherwise turnName flips back to
// it, and the timer goes on only if that name scrolls.
void ChimeiCtl_C2::dropSecondName() {
  secondName_.clear();
  if (alternateWith_.isEmpty()) return;
  alternateWith_.clear();
  if (showingSecond_) turnName(now());
  if (!layout_.scrolls) frameTimer_.stop();
}

// Does not use endScroll, since the timer has to keep running for the next turn. The strip's left
// is reset directly because drawName builds all tiles anew. stopFlag_ must be false for a
// scrolling name, or the next frame would end its scroll.
void ChimeiCtl_C2::turnName(qint64 nowMs) {
  showingSecond_ = !showingSecond_;
  scroll_.stop();
  stripLeft_ = 0;
  tiles_.clear();
  drawName(showingSecond_ ? alternateWith_ : shownText_, showingSecond_);
  frameTimer_.setInterval(kFrameIntervalMs);
  if (layout_.scrolls) {
    stopFlag_ = false;
    scroll_.start(nowMs, scrollStartWait_);
  } else {
    stopFlag_ = true;
    holdStartMs_ = nowMs;
  }
  update();
  emit secondNameShown(showingSecond_);
}

void ChimeiCtl_C2::DrawDot54(int X, int Y, const QString &strText) {
  for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
    const int tileLeft = it.key() * kTileWidth;
    // A cell across a tile border is drawn into both tiles: at X 405 it lies at 405 in tile 0 and
    // at -27 in tile 1, and the dots outside each image are dropped.
    if (X >= tileLeft + it->width() || X + kChimeiCellWidth <= tileLeft) continue;
    renderer_.drawPiece(*it, X - tileLeft, Y, strText, fontMode_, fontBold_, toQRgb(foreColor_));
  }
  ++stripChanges_;
  update();
}

// The prefix is drawn into tile 0 alone, and drawTile does not know of it. This is why
// prepareTiles never lets tile 0 go.
void ChimeiCtl_C2::DrawTsugiwa() {
  auto first = tiles_.find(0);
  if (first != tiles_.end())
    renderer_.drawPrefix(*first, tsugiwaMode_, tsugiwaFontMode_, tsugiwaBold_, toQRgb(tsugiwaColor_));
  ++stripChanges_;
  update();
}

void ChimeiCtl_C2::blankStrip() {
  layout_ = ChimeiLayout();
  tiles_.clear();
  ++stripChanges_;
  update();
}

// The last tile may be narrower: ten pieces without a prefix make a strip of 540 pixels, so tile 1
// is 108 wide and holds pieces 8 and 9 at 0 and 54.
QImage ChimeiCtl_C2::drawTile(int index) const {
  const int left = index * kTileWidth;
  QImage image(std::min(kTileWidth, stripWidth_ - left), kStripHeight, QImage::Format_RGB32);
  image.fill(layout_.bytes.isEmpty() ? toQRgb(backColor_) : nameBack_);
  int first = 0, end = 0;
  layout_.piecesWithin(left, image.width(), &first, &end);
  for (int i = first; i < end; ++i)
    tileRenderer_.drawPiece(image, layout_.pieceX(i) - left, 0, layout_.piece(i), nameFontMode_, nameBold_,
                            nameColor_);
  return image;
}

// The reference points into the hash, so use it before another tile is inserted or removed.
const QImage &ChimeiCtl_C2::tile(int index) {
  auto it = tiles_.find(index);
  if (it == tiles_.end()) it = tiles_.insert(index, drawTile(index));
  return *it;
}

void ChimeiCtl_C2::prepareTiles(int left) {
  // The view shows strip columns [-left, -left + 432): two tiles at most.
  const int first = std::max(0, -left / kTileWidth);
  // At left -500 the view touches tiles 1 and 2, and tile 3 is drawn ahead; with tile 0 that makes
  // kMostTiles. Once the strip has left the view, first exceeds last and nothing is drawn.
  const int last = std::min(tileCount() - 1, (-left + kWidth - 1) / kTileWidth + 1);
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (it.key() != 0 && (it.key() < first || it.key() > last))
      it = tiles_.erase(it);
    else
      ++it;
  }
  for (int index = first; index <= last; ++index) tile(index);
}

// Tiles not held are drawn for this image only and not kept, so a copy leaves the held set as it
// is.
QImage ChimeiCtl_C2::strip(int maxWidth) const {
  QImage whole(std::min(stripWidth_, std::max(maxWidth, 1)), kStripHeight, QImage::Format_RGB32);
  QPainter painter(&whole);
  for (int index = 0; index < tileCount() && index * kTileWidth < whole.width(); ++index) {
    const auto held = tiles_.constFind(index);
    painter.drawImage(index * kTileWidth, 0, held != tiles_.constEnd() ? *held : drawTile(index));
  }
  return whole;
}

void ChimeiCtl_C2::Refresh() { update(); }

void ChimeiCtl_C2::setMonotonicClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

void ChimeiCtl_C2::advanceScroll() {
  const bool turns = !alternateWith_.isEmpty();
  if (turns && !scroll_.running()) {
    // A name that fits the line stands for the hold time.
    const qint64 nowMs = now();
    if (nowMs - holdStartMs_ >= holdMs_) {
      turnName(nowMs);
      return;
    }
    // Nothing moves meanwhile: the timer wakes as seldom as a frame may count.
    const int interval =
        int(std::clamp<qint64>(holdMs_ - (nowMs - holdStartMs_), kFrameIntervalMs, ScrollState::kMaxFrameMs));
    // Setting the interval of an active QTimer restarts it, so an unchanged interval is left
    // alone.
    if (frameTimer_.interval() != interval) frameTimer_.setInterval(interval);
    return;
  }
  if (!scroll_.running()) return;
  if (stopFlag_) {
    endScroll();
    return;
  }
  const quint64 passes = scroll_.passesEnded();
  const qint64 nowMs = now();
  // speed_ is passed by reference: when a Speed of 0 is raised to 1, Speed() and storedLayout
  // report the 1 too.
  scroll_.advance(nowMs, speed_, scrollStartWait_, stripWidth_);
  if (turns && scroll_.passesEnded() != passes) {
    turnName(nowMs);
    return;
  }
  // While the strip waits at its start, frames would only find it where it
  // was: the timer wakes less often then, within what a frame may count.
  const int interval =
      scroll_.pausing()
          ? int(std::clamp<qint64>(scroll_.pauseLeftMs(), kFrameIntervalMs, ScrollState::kMaxFrameMs))
          : msToNextFrame(nowMs);
  if (frameTimer_.interval() != interval) frameTimer_.setInterval(interval);
  // Painted here, within the timer's turn of the event loop: a posted update
  // would cost each frame a second turn.
  const int before = stripLeft_;
  if (moveStrip(scroll_.left())) showMove(before);
  emit scrollAdvanced();
}

// Both divisions work on whole milliseconds, the second rounding up, so that waking at the due
// time falls in the next tick. From 100 the frames come at 117, 134 and 150: waits of 17, 17 and
// 16 ms, three frames in 50 ms.
int ChimeiCtl_C2::msToNextFrame(qint64 nowMs) {
  const qint64 tick = nowMs * kFramesPerSecond / 1000 + 1;
  const qint64 due = (tick * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
  return int(std::max<qint64>(1, due - nowMs));
}

void ChimeiCtl_C2::showMove(int before) {
  const int dx = stripLeft_ - before;
  const qreal ratio = devicePixelRatioF();
  // A step of -2 shifts the shown pixels and repaints only columns 430 and 431. The jump back to
  // the start has a positive dx and is painted whole, as is a fractional pixel ratio, where a
  // whole-pixel move need not be whole on the device.
  if (dx < 0 && -dx < kWidth && ratio == std::floor(ratio)) {
    scroll(dx, 0);
    repaint(QRect(kWidth + dx, 0, -dx, kHeight));
  } else {
    repaint();
  }
}

void ChimeiCtl_C2::endScroll() {
  frameTimer_.stop();
  frameTimer_.setInterval(kFrameIntervalMs);
  scroll_.stop();
  if (moveStrip(0)) update();
}

// Tiles are prepared before the caller repaints, so that paintEvent finds them ready.
bool ChimeiCtl_C2::moveStrip(int left) {
  if (left == stripLeft_) return false;
  stripLeft_ = left;
  prepareTiles(left);
  return true;
}

void ChimeiCtl_C2::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  // Only what the event asks for: a scroll frame asks for the columns it
  // brings in.
  const QRect box = QRect(0, 0, kWidth, kBoxHeight) & event->rect();
  // The box shows its background wherever the strip does not cover it; the
  // strip is painted first so that each pixel of a scroll frame is written once.
  QRegion uncovered(box);
  // For the whole box at left -500 this gives tiles 1 and 2, placed at -68 and 364.
  const int first = std::max(0, (box.left() - stripLeft_) / kTileWidth);
  const int last = std::min(tileCount() - 1, (box.right() - stripLeft_) / kTileWidth);
  for (int index = first; index <= last; ++index) {
    const QImage &image = tile(index);
    const QPoint at(stripLeft_ + index * kTileWidth, kStripTop);
    const QRect target = QRect(at, image.size()) & box;
    if (target.isEmpty()) continue;
    painter.drawImage(target, image, target.translated(-at));
    uncovered -= target;
  }
  // The strip covers rows -1 to 54, so the widget's row 55 is always filled here, as are the
  // columns a departing name has left free.
  for (const QRect &rest : uncovered) painter.fillRect(rest, toQColor(backColor_));
}

}  // namespace dez4
