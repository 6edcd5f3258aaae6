#pragma once

#include <QImage>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>

#include "display/values/degit_value.h"
#include "platform/ole_color.h"

namespace dez4 {

// A row of seven-segment digit cells: every cell drawn as an unlit "8", the
// value's characters lit on top, right-aligned. Setters validate and redraw
// as each property requires; the drawing is kept in an image that painting
// only shows again.
class M_Degit : public QWidget {
  Q_OBJECT

 public:
  // A new element with the default properties. It is not drawn yet and shows
  // its background.
  explicit M_Degit(QWidget *parent = nullptr);

  // An element placed by a stored layout (stored name -> value; missing names
  // keep their defaults). The values are taken as stored, without validation
  // and without drawing: it shows only its background until the first
  // redrawing property change.
  M_Degit(const QVariantMap &storedLayout, QWidget *parent);

  // The stored layout: every property whose value differs from its default.
  QVariantMap storedLayout() const;
  // True once a setter has marked a property changed for the layout.
  bool layoutChanged() const { return layoutChanged_; }

  OleColor BackColor() const { return p_.backColor; }
  OleColor BaseForeColor() const { return p_.baseForeColor; }
  OleColor DegitForeColor() const { return p_.degitForeColor; }
  std::int16_t Keta() const { return p_.keta; }
  std::int16_t DegitSize() const { return p_.degitSize; }
  std::int16_t DegitStyle() const { return p_.degitStyle; }
  std::int16_t FillZero() const { return p_.fillZero; }
  std::int16_t ZeroMode() const { return p_.zeroMode; }
  std::int16_t Shift() const { return p_.shift; }
  const DegitValue &Value() const { return p_.value; }
  bool UserSet() const { return p_.userSet; }
  // The element's own window: owner of its settings dialog.
  QWidget *hwnd() { return this; }

  void setBackColor(OleColor color);
  void setBaseForeColor(OleColor color);
  void setDegitForeColor(OleColor color);
  void setKeta(std::int16_t keta);            // outside 1..15 becomes 4; resizes, redraws
  void setDegitSize(std::int16_t degitSize);  // other than 1, 2, 3 becomes 0; resizes, redraws
  void setDegitStyle(std::int16_t degitStyle);
  void setFillZero(std::int16_t fillZero);  // above Keta becomes Keta; no redraw
  void setZeroMode(std::int16_t zeroMode);  // 4 or more becomes 0; no redraw
  void setShift(std::int16_t shift);        // clamped to 0..Keta-1; no redraw
  void setValue(const DegitValue &value);
  void setUserSet(bool userSet);

  // Lamp test (true: every cell a lit "8") or blanking (false: the empty
  // text); the three digit settings are kept.
  void ResetDegit(bool nMode);

  // The digit settings dialog. Whatever it answers, the ZeroMode, Shift and
  // FillZero it returns are stored as they are; the element redraws and the
  // dialog's result (1 = confirmed) is returned.
  int ShowSetDlg();

  // The text the cells light at the next drawing.
  QString shownText() const;
  // The drawing kept for painting.
  const QImage &image() const { return image_; }
  // Bold segments without extra spacing: fixed when the element is made.
  bool boldSegments() const { return bold_; }
  int characterExtra() const { return characterExtra_; }

 signals:
  void DblClick();
  // The element was drawn again: what it shows may have changed.
  void drawn();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  void DrawDegit();
  void resizeToCells();
  void markChanged() { layoutChanged_ = true; }
  void showBackgroundOnly();

  // The layout's properties at their defaults.
  struct Properties {
    OleColor backColor = 0x808080;
    OleColor baseForeColor = 0x969696;
    OleColor degitForeColor = 0x72D2F8;
    std::int16_t keta = 4;
    std::int16_t degitSize = 0;
    std::int16_t degitStyle = 0;
    std::int16_t fillZero = 0;
    std::int16_t zeroMode = 0;
    std::int16_t shift = 0;
    DegitValue value;
    bool userSet = true;
  };
  Properties p_;

  bool bold_ = true;
  int characterExtra_ = 0;
  bool layoutChanged_ = false;
  QImage image_;
};

}  // namespace dez4
