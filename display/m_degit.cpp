/*
 * Holds a digit display as a set of properties and an image rendered from them. DrawDegit turns
 * the whole of p_ into a fresh image, which paintEvent only copies to the screen. FillZero,
 * ZeroMode and Shift wait in p_ until something else redraws, so callers set them before the value
 * they should apply to. The image takes the widget's current size, so a change of Keta or
 * DegitSize resizes before it draws.
 */
#include "display/m_degit.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "display/degit_text.h"
#include "display/seven_segment_renderer.h"
#include "platform/dialogs/support_dialogs.h"

namespace dez4 {

M_Degit::M_Degit(QWidget *parent) : QWidget(parent) {
  // Regular weight with one pixel of spacing belonged only to the oldest
  // Windows systems; every system this runs on draws bold without spacing.
  bold_ = true;
  characterExtra_ = 0;
  resizeToCells();
  showBackgroundOnly();
}

M_Degit::M_Degit(const QVariantMap &stored, QWidget *parent) : M_Degit(parent) {
  auto color = [&](const char *name, OleColor fallback) {
    return stored.contains(name) ? OleColor(stored.value(name).toUInt()) : fallback;
  };
  auto integer = [&](const char *name, std::int16_t fallback) {
    return stored.contains(name) ? std::int16_t(stored.value(name).toInt()) : fallback;
  };
  // Writing p_ directly instead of calling the setters keeps layoutChanged_ false and emits no
  // drawn() while loading.
  p_.backColor = color("BackColor", p_.backColor);
  p_.baseForeColor = color("BaseForeColor", p_.baseForeColor);
  p_.degitForeColor = color("DegitForeColor", p_.degitForeColor);
  p_.keta = integer("Keta", p_.keta);
  p_.degitSize = integer("DegitSize", p_.degitSize);
  p_.degitStyle = integer("DegitStyle", p_.degitStyle);
  p_.fillZero = integer("FillZero", p_.fillZero);
  p_.zeroMode = integer("ZeroMode", p_.zeroMode);
  p_.shift = integer("Shift", p_.shift);
  if (stored.contains("Value")) p_.value = DegitValue::fromVariant(stored.value("Value"));
  if (stored.contains("UserSet")) p_.userSet = stored.value("UserSet").toBool();
  // The delegated constructor sized the widget for the default Keta and DegitSize, so both steps
  // run again with the stored ones.
  resizeToCells();
  showBackgroundOnly();
}

QVariantMap M_Degit::storedLayout() const {
  // These are the defaults the loading constructor falls back to, so a name left out of the map
  // comes back with the same value.
  const Properties d;
  QVariantMap map;
  auto put = [&](const char *name, auto value, auto fallback) {
    if (value != fallback) map.insert(name, QVariant::fromValue(value));
  };
  put("BackColor", p_.backColor, d.backColor);
  put("BaseForeColor", p_.baseForeColor, d.baseForeColor);
  put("DegitForeColor", p_.degitForeColor, d.degitForeColor);
  put("Keta", int(p_.keta), int(d.keta));
  put("DegitSize", int(p_.degitSize), int(d.degitSize));
  put("DegitStyle", int(p_.degitStyle), int(d.degitStyle));
  put("FillZero", int(p_.fillZero), int(d.fillZero));
  put("ZeroMode", int(p_.zeroMode), int(d.zeroMode));
  put("Shift", int(p_.shift), int(d.shift));
  if (!(p_.value == d.value)) map.insert("Value", p_.value.toVariant());
  put("UserSet", p_.userSet, d.userSet);
  return map;
}

void M_Degit::setBackColor(OleColor color) {
  p_.backColor = color;
  markChanged();
  DrawDegit();
}

void M_Degit::setBaseForeColor(OleColor color) {
  p_.baseForeColor = color;
  markChanged();
  DrawDegit();
}

void M_Degit::setDegitForeColor(OleColor color) {
  p_.degitForeColor = color;
  markChanged();
  DrawDegit();
}

void M_Degit::setKeta(std::int16_t keta) {
  p_.keta = keta < 1 || keta > 15 ? 4 : keta;
  markChanged();
  resizeToCells();
  DrawDegit();
}

void M_Degit::setDegitSize(std::int16_t degitSize) {
  p_.degitSize = degitSize >= 1 && degitSize <= 3 ? degitSize : 0;
  markChanged();
  resizeToCells();
  DrawDegit();
}

void M_Degit::setDegitStyle(std::int16_t degitStyle) {
  p_.degitStyle = degitStyle;
  markChanged();
  DrawDegit();
}

void M_Degit::setFillZero(std::int16_t fillZero) {
  // The limit is the Keta of this moment, so Keta has to be set first: with Keta 4, a FillZero of
  // 6 is stored as 4.
  p_.fillZero = std::min(fillZero, p_.keta);
  markChanged();
}

void M_Degit::setZeroMode(std::int16_t zeroMode) {
  p_.zeroMode = zeroMode >= 4 ? 0 : zeroMode;
  markChanged();
}

void M_Degit::setShift(std::int16_t shift) {
  // std::clamp needs a lower bound no greater than the upper one. A stored layout can bring in a
  // Keta of 0, which would make the upper bound -1; the inner max holds it at 0.
  p_.shift = std::clamp<std::int16_t>(shift, 0, std::max<std::int16_t>(0, p_.keta - 1));
  markChanged();
}

void M_Degit::setValue(const DegitValue &value) {
  p_.value = value;
  markChanged();
  DrawDegit();
}

void M_Degit::setUserSet(bool userSet) {
  p_.userSet = userSet;
  markChanged();
}

// setValue is the only call here that redraws, and it does so while the three settings are 0;
// restoring them afterwards leaves that picture standing. The old value is overwritten, and the
// next redraw applies the restored settings to the new text.
void M_Degit::ResetDegit(bool nMode) {
  const std::int16_t shift = p_.shift, zeroMode = p_.zeroMode, fillZero = p_.fillZero;
  setShift(0);
  setZeroMode(0);
  setFillZero(0);
  setValue(nMode ? QString(std::max<int>(0, p_.keta), u'8') : QString());
  setShift(shift);
  setZeroMode(zeroMode);
  setFillZero(fillZero);
}

int M_Degit::ShowSetDlg() {
  std::int16_t zeroMode = p_.zeroMode, shift = p_.shift, fillZero = p_.fillZero;
  const int result = Call_dlg100(hwnd(), p_.keta, zeroMode, shift, fillZero);
  p_.zeroMode = zeroMode;
  p_.shift = shift;
  p_.fillZero = fillZero;
  DrawDegit();
  return result;
}

// Worked out afresh on each call, so after a change of FillZero, ZeroMode or Shift it can differ
// from what image_ still shows.
QString M_Degit::shownText() const {
  return degitShownText(
      p_.value, {.keta = p_.keta, .fillZero = p_.fillZero, .shift = p_.shift, .zeroMode = p_.zeroMode});
}

void M_Degit::DrawDegit() {
  image_ = SevenSegmentRenderer::render({.size = size(),
                                         .keta = p_.keta,
                                         .degitSize = p_.degitSize,
                                         .degitStyle = p_.degitStyle,
                                         .bold = bold_,
                                         .characterExtra = characterExtra_,
                                         .backColor = p_.backColor,
                                         .baseForeColor = p_.baseForeColor,
                                         .degitForeColor = p_.degitForeColor,
                                         .shown = shownText()});
  // update() only queues a repaint, so receivers of drawn() find the new image() while the screen
  // may still show the old one.
  update();
  emit drawn();
}

// The width leaves out characterExtra_, which matches the renderer's step from cell to cell only
// while that is 0. A negative Keta from a stored layout counts as no cells.
void M_Degit::resizeToCells() {
  const QSize cell = SevenSegmentRenderer::cellPixels(p_.degitSize);
  resize(std::max<int>(0, p_.keta) * cell.width(), cell.height());
}

void M_Degit::showBackgroundOnly() {
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(toQColor(p_.backColor));
  update();
}

void M_Degit::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

// The element is a window of its own: a press on it never reaches the board.
void M_Degit::mousePressEvent(QMouseEvent *event) { event->accept(); }

// Only the left button's double-click is the element's DblClick.
void M_Degit::mouseDoubleClickEvent(QMouseEvent *event) {
  // Accepted whichever button it was, so the event does not pass on to the parent widget.
  event->accept();
  if (event->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace dez4
