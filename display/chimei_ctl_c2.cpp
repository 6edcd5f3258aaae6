#include "display/chimei_ctl_c2.h"

#include <QPainter>

#include "display/chimei_layout.h"
#include "platform/system_services.h"

namespace dez4 {

namespace {

// A stored layout leaves out the values equal to these.
constexpr OleColor kStoredBackColor = 0x808080;
constexpr OleColor kStoredForeColor = 0x00BEFF;
constexpr std::int16_t kStoredSpeed = 5;
constexpr std::int32_t kStoredScrollStartWait = 1500;
constexpr OleColor kStoredTsugiwaColor = 0x79B9FF;
constexpr std::int16_t kStoredAppearance = 1;

}  // namespace

ChimeiCtl_C2::ChimeiCtl_C2(QWidget *parent)
    : QWidget(parent), strip_(kWidth, kStripHeight, QImage::Format_RGB32) {
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  strip_.fill(toQRgb(backColor_));
  steadyClock_.start();
  frameTimer_.setTimerType(Qt::PreciseTimer);
  frameTimer_.setInterval(kFrameIntervalMs);
  connect(&frameTimer_, &QTimer::timeout, this, &ChimeiCtl_C2::advanceScroll);
}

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

void ChimeiCtl_C2::setBackColor(OleColor color) {
  backColor_ = color;
  strip_.fill(toQRgb(backColor_));
  update();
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

void ChimeiCtl_C2::SetChimei(const QString &strText) {
  shownText_ = strText;
  processEvents();
  strip_.fill(toQRgb(backColor_));
  update();
  // An empty text only blanks the strip: its width, its place and a running
  // scroll stay as they are.
  if (strText.isEmpty()) return;

  // A new name ends the running scroll before it is drawn.
  stopFlag_ = true;
  endScroll();
  const ChimeiLayout layout = layOutChimei(strText, tsugiwaMode_ != 0);
  if (layout.stripWidth != strip_.width())
    strip_ = QImage(layout.stripWidth, kStripHeight, QImage::Format_RGB32);
  strip_.fill(toQRgb(backColor_));

  if (tsugiwaMode_ != 0) DrawTsugiwa();
  for (int i = 0; i < layout.pieces.size(); ++i) DrawDot54(layout.pieceX(i), 0, layout.pieces.at(i));
  const quint64 call = ++setChimeiCalls_;
  processEvents();
  // A handler run just now may have shown a name of its own; that name, and
  // its scroll, are what the line shows now.
  if (call != setChimeiCalls_) return;

  stopFlag_ = true;
  if (layout.scrolls) {
    stopFlag_ = false;
    scroll_.start(clock_ ? clock_() : steadyClock_.elapsed(), scrollStartWait_);
    frameTimer_.start();
  }
}

void ChimeiCtl_C2::DrawDot54(int X, int Y, const QString &strText) {
  renderer_.drawPiece(strip_, X, Y, strText, fontMode_, fontBold_, toQRgb(foreColor_));
  update();
}

void ChimeiCtl_C2::DrawTsugiwa() {
  renderer_.drawPrefix(strip_, tsugiwaMode_, tsugiwaFontMode_, tsugiwaBold_, toQRgb(tsugiwaColor_));
  update();
}

void ChimeiCtl_C2::Refresh() { update(); }

void ChimeiCtl_C2::setMonotonicClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

void ChimeiCtl_C2::advanceScroll() {
  if (!scroll_.running()) return;
  if (stopFlag_) {
    endScroll();
    return;
  }
  scroll_.advance(clock_ ? clock_() : steadyClock_.elapsed(), speed_, scrollStartWait_, strip_.width());
  moveStrip(scroll_.left());
}

void ChimeiCtl_C2::endScroll() {
  frameTimer_.stop();
  scroll_.stop();
  moveStrip(0);
}

void ChimeiCtl_C2::moveStrip(int left) {
  if (left == stripLeft_) return;
  stripLeft_ = left;
  update();
}

void ChimeiCtl_C2::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QRect box(0, 0, kWidth, kBoxHeight);
  const QRect target = QRect(stripLeft_, kStripTop, strip_.width(), kStripHeight) & box;
  if (target.isEmpty()) {
    painter.fillRect(box, toQColor(backColor_));
    return;
  }
  // The box shows its background only where the strip does not cover it.
  painter.fillRect(QRect(0, target.bottom() + 1, kWidth, kBoxHeight), toQColor(backColor_));
  if (target.left() > 0) painter.fillRect(QRect(0, 0, target.left(), kBoxHeight), toQColor(backColor_));
  if (target.right() < kWidth - 1)
    painter.fillRect(QRect(target.right() + 1, 0, kWidth, kBoxHeight), toQColor(backColor_));
  painter.drawImage(target, strip_, target.translated(-stripLeft_, -kStripTop));
}

}  // namespace dez4
