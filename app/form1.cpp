/*
 * Builds and paints the fare board window and keeps a record of what it shows. The constructor
 * places the labels, digit elements and stop-name line by fixed twips, then connects their
 * signals, so that each redraw of a slot or change of the line is copied into the board state for
 * readers other than the window. Labels are painted by the window itself, while the digits and the
 * line are child widgets over it. A confirmed double-click on one slot spreads its digit settings
 * to all forty, and a press on the bare background moves the window.
 */
#include "app/form1.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/board_round_region.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/failure.h"
#include "platform/font_mapping.h"
#include "platform/system_services.h"
#include "platform/twips.h"

namespace dez4 {

namespace {

// Behind the picture, and the whole background while there is none.
const QColor kBoardGrey(0xC8, 0xC8, 0xC8);

// Tops of the four rows of ten, in twips: the digit elements here, their labels below.
constexpr int kDegitTops[] = {1995, 2670, 3345, 4035};
constexpr int kLabelTops[] = {1740, 2400, 3060, 3750};

// "１" ... "４０": the number in full-width digits.
QString fullWidthNumber(int n) {
  QString text = QString::number(n);
  for (QChar &c : text) c = QChar(c.unicode() - u'0' + 0xFF10);
  // Shifts each digit from '0' to U+FF10, the full-width zero. This holds for digits only, so n
  // must not be negative.
  return text;
}

// Bounds-checked access behind the public accessors. The check comes before the cast to size_t,
// which would turn a negative index into a huge one.
template <typename Array>
auto &element(Array &array, int index) {
  if (index < 0 || index >= int(array.size())) raiseFailure(FailureCode::SubscriptOutOfRange);
  return array[std::size_t(index)];
}

}  // namespace

Form1::Form1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setFixedSize(twipsSize(9330, 4710));

  const QFont labelFont = systemFont(QStringLiteral("コハク数字平体"), 12.75, true);
  for (int n = 0; n <= kSlotCount; ++n) {
    BoardLabel &label = labels_[std::size_t(n)];
    label.font = labelFont;
    label.color = 0x008000;
    if (n == 0) {
      label.visible = false;
      label.geometry = twipsRect(60, 75, 780, 240);
      continue;
    }
    // Slot 23 gives row 2 and column 2, so its label lies at left 1050 + 795 * 2 = 2640, top 3060,
    // and its digits at left 2655, top 3345.
    const int row = (n - 1) / 10, column = (n - 1) % 10;
    label.caption = fullWidthNumber(n);
    label.geometry = twipsRect((row == 0 ? 1057 : 1050) + 795 * column, kLabelTops[row], 780, 240);
  }

  // The board's layout stores only the stop-name line's dot colour.
  chimeiCtl_ = ChimeiCtl_C2::fromStoredLayout({{QStringLiteral("ForeColor"), 0x80C0FF}}, this);
  chimeiCtl_->setObjectName(QStringLiteral("ChimeiCtl"));
  chimeiCtl_->setGeometry(twipsRect(1965, 435, 6480, 840));

  degit_[0] = new M_Degit(QVariantMap(), this);
  degit_[0]->setGeometry(twipsRect(975, 60, 780, 300));
  degit_[0]->hide();
  const QVariantMap slotLayout{{QStringLiteral("Keta"), 3}, {QStringLiteral("DegitSize"), 1}};
  for (int n = 1; n <= kSlotCount; ++n) {
    const int row = (n - 1) / 10, column = (n - 1) % 10;
    M_Degit *slot = new M_Degit(slotLayout, this);
    slot->setGeometry(twipsRect(1065 + 795 * column, kDegitTops[row], 765, 390));
    degit_[std::size_t(n)] = slot;
  }
  // Runs after every element exists. The direct call records the state each slot starts with,
  // since the signal reports only later drawings.
  for (int n = 0; n <= kSlotCount; ++n) {
    connect(degit_[std::size_t(n)], &M_Degit::drawn, this, [this, n] { noteSlotDrawn(n); });
    noteSlotDrawn(n);
  }
  connect(chimeiCtl_, &ChimeiCtl_C2::chimeiSet, this, &Form1::noteLineSet);
  noteLineSet();
  for (int n = 0; n <= kSlotCount; ++n)
    connect(degit_[std::size_t(n)], &M_Degit::DblClick, this, [this, n] {
      // Tested at the time of the click, so a runner set after construction is used too.
      if (runInTurn_)
        runInTurn_([this, n] { Degit_DblClick(n); });
      else
        Degit_DblClick(n);
    });

  const QVariantMap clockLayout{{QStringLiteral("Keta"), 2}, {QStringLiteral("DegitSize"), 0}};
  for (int i = 0; i < 2; ++i) {
    timeDegit_[std::size_t(i)] = new M_Degit(clockLayout, this);
    timeDegit_[std::size_t(i)]->setGeometry(twipsRect(i == 0 ? 4320 : 4725, 60, 390, 300));
    timeDegit_[std::size_t(i)]->hide();
  }

  // Only set up here, not started: the clock digits get no tick until the timer is started through
  // Timer1().
  timer1_ = new QTimer(this);
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

M_Degit *Form1::Degit(int index) { return element(degit_, index); }
M_Degit *Form1::TimeDegit(int index) { return element(timeDegit_, index); }
BoardLabel &Form1::lblSeiriNum(int index) { return element(labels_, index); }
QImage &Form1::imgRes(int index) { return element(imgRes_, index); }

void Form1::setPicture(const QImage &picture) {
  picture_ = picture;
  // Looked up anew for each picture, so that a patch of the previous one is never painted over
  // this one.
  printedNext_ = PrintedNext::forPicture(picture);
  update();
}

void Form1::setPrintedNextShown(bool shown) {
  if (shown == printedNextShown_) return;
  // Kept even when the picture has no patch, so a later picture that has one is painted with the
  // right word. Only the patch's own area needs repainting.
  printedNextShown_ = shown;
  if (!printedNext_.patch.isNull()) update(QRect(printedNext_.at, printedNext_.patch.size()));
}

void Form1::closeEvent(QCloseEvent *event) { event->ignore(); }

void Form1::BlankAllSlots() {
  for (int n = 1; n <= kSlotCount; ++n) Degit(n)->ResetDegit(false);
}

void Form1::applyRoundedRegion() { setMask(roundRectRegion(width(), height(), 12, 12)); }

void Form1::GetFormInfo() {
  formInfo_.BoardLeft = pixelsToWholeTwips(x());
  formInfo_.BoardTop = pixelsToWholeTwips(y());
}

void Form1::SetFormInfo() { move(twipsToPixels(formInfo_.BoardLeft), twipsToPixels(formInfo_.BoardTop)); }

void Form1::Degit_DblClick(int index) {
  M_Degit *clicked = Degit(index);
  if (!clicked->UserSet()) return;
  // The panel comes back even if a slot's update fails on the way.
  struct PanelLock {
    // A guarded pointer, because the panel may be destroyed while the dialog is open; the
    // destructor then leaves it alone.
    QPointer<QWidget> panel;
    explicit PanelLock(QPointer<QWidget> p) : panel(std::move(p)) {
      if (panel) panel->setEnabled(false);
    }
    ~PanelLock() {
      if (panel) panel->setEnabled(true);
    }
  } lock(controlPanel_);
  if (clicked->ShowSetDlg() != 1) return;
  const std::int16_t zeroMode = clicked->ZeroMode(), shift = clicked->Shift(), fillZero = clicked->FillZero();
  for (int k = 1; k <= kSlotCount; ++k) {
    M_Degit *slot = Degit(k);
    // A copy taken before the three settings change and set again after them, so the slot's value
    // is applied under the new settings.
    const DegitValue value = slot->Value();
    slot->setShift(shift);
    slot->setFillZero(fillZero);
    slot->setZeroMode(zeroMode);
    slot->setValue(value);
  }
}

void Form1::Timer1_Timer() {
  // Read once for both digits, so hour and minute belong to the same moment. "09:05:30" gives 9
  // and 5, as numbers without the leading zero.
  const QString now = currentDateTime().toString(QStringLiteral("HH:mm:ss"));
  TimeDegit(0)->setValue(now.mid(0, 2).toDouble());
  TimeDegit(1)->setValue(now.mid(3, 2).toDouble());
}

void Form1::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // Painted from back to front: grey, picture, the "Next" patch over the printed word, then the
  // labels.
  painter.fillRect(rect(), kBoardGrey);
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
  if (printedNextShown_ && !printedNext_.patch.isNull())
    painter.drawImage(printedNext_.at, printedNext_.patch);
  for (const BoardLabel &label : labels_) {
    if (!label.visible || label.caption.isEmpty()) continue;
    painter.save();
    // Cuts a caption too wide for its label; the restore below lifts the clip again for the next
    // label.
    painter.setClipRect(label.geometry);
    painter.setFont(label.font);
    painter.setPen(toQColor(label.color));
    painter.drawText(label.geometry, Qt::AlignHCenter | Qt::AlignTop, label.caption);
    painter.restore();
  }
}

void Form1::noteSlotDrawn(int slot) {
  const M_Degit *digit = degit_[std::size_t(slot)];
  // Starts from the recorded slot, so that whatever is not set here keeps its value.
  BoardState::Slot shows = state_.slot(slot);
  shows.value = digit->Value();
  shows.text = digit->shownText();
  // The lamp test lights an "8" in every cell, the blanking an empty text.
  if (digit->Value().isEmptyText())
    shows.mode = BoardState::SlotMode::Blank;
  else if (digit->Value() == DegitValue(QString(std::max<int>(0, digit->Keta()), u'8')))
    shows.mode = BoardState::SlotMode::LampTest;
  else
    shows.mode = BoardState::SlotMode::Value;
  state_.setSlot(slot, shows);
}

void Form1::noteLineSet() {
  state_.setLine({chimeiCtl_->shownText(), chimeiCtl_->shownWithTsugiwa(), chimeiCtl_->secondName()});
}

// Labels are painted, not widgets, so childAt() cannot find them and their rectangles are searched
// instead.
bool Form1::onLabel(const QPoint &point) const {
  for (const BoardLabel &label : labels_)
    if (label.visible && label.geometry.contains(point)) return true;
  return false;
}

void Form1::mousePressEvent(QMouseEvent *event) {
  const QPoint point = event->position().toPoint();
  // Only the left button alone, and only on the bare background: the digit
  // elements and the stop-name line are windows of their own, and a press on
  // a label belongs to the label.
  if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) return;
  if (childAt(point) || onLabel(point)) return;
  // Stored before the move starts, because mouseMoveEvent() needs it when the system does not take
  // the move over.
  grabOffset_ = point;
  startMove();
}

void Form1::startMove() {
  QWindow *window = windowHandle();
  // True when there is no native window yet or the platform refuses a system move.
  followingMouse_ = !(window && window->startSystemMove());
}

void Form1::mouseMoveEvent(QMouseEvent *event) {
  // Keeps the grabbed point under the cursor: grabbed at (30, 20), with the mouse at (500, 300) on
  // the screen, the window moves to (470, 280).
  if (followingMouse_ && (event->buttons() & Qt::LeftButton))
    move(event->globalPosition().toPoint() - grabOffset_);
}

void Form1::mouseReleaseEvent(QMouseEvent *) { followingMouse_ = false; }

}  // namespace dez4
