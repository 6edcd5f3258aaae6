/*
 * Shows one row of the route on a real Form1 board and can step through the rows on a timer.
 * Outside callers, the document's signals and runStep() all lead to showRow(), the one place that
 * changes shownRow_. The board is a child of the preview, while the document is only pointed to,
 * not owned.
 */
#include "editor/board_preview.h"

#include <QVBoxLayout>

#include "app/built_in_panel_picture.h"
#include "app/form1.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "editor/route_document.h"

namespace dez4 {

namespace {
// The board's own "次は" with the small "は".
constexpr int kPrefixStyle = 1;
}  // namespace

BoardPreview::BoardPreview(RouteDocument *document, QWidget *parent) : QWidget(parent), document_(document) {
  board_ = new Form1(this);
  // The board window made a child of the preview: same elements, same pixels.
  board_->setWindowFlags(Qt::Widget);
  board_->setObjectName(QStringLiteral("previewBoard"));
  board_->setPicture(BuiltInPanelPicture::image());
  board_->BlankAllSlots();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(board_, 0, Qt::AlignLeft | Qt::AlignTop);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  runTimer_.setInterval(kRunStepMs);
  connect(&runTimer_, &QTimer::timeout, this, &BoardPreview::runStep);
  // An edit of the row shown shows at once.
  connect(document_, &RouteDocument::rowsEdited, this, [this](int first, int last) {
    if (shownRow_ >= first && shownRow_ <= last) showRow(shownRow_);
  });
  // After a reset the old row number may lie past the new end; showRow() then blanks the board and
  // puts shownRow_ back to -1.
  connect(document_, &RouteDocument::rowsReset, this, [this] { showRow(shownRow_); });
}

void BoardPreview::showRow(int row) {
  if (row < 0 || row >= document_->rowCount()) {
    board_->BlankAllSlots();
    board_->ChimeiCtl()->SetChimei(QString());
    shownRow_ = -1;
    return;
  }
  const FareRow &stop = document_->row(row);
  // The row is compared as well as the name, because row 0 uses another mode than the rest: going
  // from row 0 to a stop of the same name must still set the line again.
  const bool sameName = row == shownRow_ && board_->ChimeiCtl()->shownText() == stop.StopName;
  for (int slot = 1; slot <= Form1::kSlotCount; ++slot) {
    const DegitValue value(int(stop.Fare(slot)));
    M_Degit *digit = board_->Degit(slot);
    if (!(digit->Value() == value)) digit->setValue(value);
  }
  shownRow_ = row;
  // A name set again would restart its scroll at every keystroke elsewhere.
  if (!sameName) {
    ChimeiCtl_C2 *line = board_->ChimeiCtl();
    line->setTsugiwaMode(row == 0 ? 0 : kPrefixStyle);
    line->SetChimei(stop.StopName);
  }
  emit rowShown(row);
}

void BoardPreview::startRun() {
  if (document_->rowCount() == 0) return;
  // With 10 rows, a run from row 4 goes on from there, while row 9 or no row starts again at row
  // 0.
  if (shownRow_ < 0 || shownRow_ >= document_->rowCount() - 1) showRow(0);
  runTimer_.start();
  emit runningChanged(true);
}

void BoardPreview::stopRun() {
  if (!runTimer_.isActive()) return;
  runTimer_.stop();
  emit runningChanged(false);
}

void BoardPreview::runStep() {
  if (shownRow_ + 1 >= document_->rowCount()) {
    stopRun();
    return;
  }
  showRow(shownRow_ + 1);
  // Ends the run as soon as the last stop is shown, not one interval later.
  if (shownRow_ + 1 >= document_->rowCount()) stopRun();
}

}  // namespace dez4
