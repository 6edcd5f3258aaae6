#include "editor/board_preview.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "app/built_in_panel_picture.h"
#include "app/form1.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "editor/preview_settings_host.h"
#include "editor/route_document.h"
#include "platform/failure.h"
#include "platform/twips.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace dez4 {

BoardPreview::BoardPreview(RouteDocument *document, QWidget *parent) : QWidget(parent), document_(document) {
  board_ = new Form1(this);
  // The board window made a child of the preview: same elements, same pixels.
  board_->setWindowFlags(Qt::Widget);
  board_->setObjectName(QStringLiteral("previewBoard"));
  const QImage picture = BuiltInPanelPicture::image();
  board_->setPicture(picture);
  // The pictures the backlight handler takes when the settings name no file of the user's.
  for (int i = 0; i < 3; ++i) board_->imgRes(i) = picture;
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
  const bool sameName = row == shownRow_ && board_->ChimeiCtl()->shownText() == stop.StopName;
  BoardRowInput input;
  input.fares = stop.fares();
  input.ticketNumber = stop.TicketNo;
  input.row = row + 1;
  input.lateNight = lateNight_;
  // The board shows the route number as entered; the preview's is its file's.
  input.routeNumber = QFileInfo(document_->farePath()).completeBaseName();
  input.info = info_;
  // The board's values for the row, each slot's last; one that fails on the
  // board (a doubled fare outside 16 bits) leaves the slots as they were, as there.
  std::array<std::optional<DegitValue>, Form1::kSlotCount + 1> values;
  try {
    for (const BoardSlotValue &v : boardRowValues(input)) values[std::size_t(v.slot)] = v.value;
  } catch (const FailureError &) {
    // Nothing was taken: the values come all at once or not at all.
  }
  for (int slot = 0; slot <= Form1::kSlotCount; ++slot) {
    if (!values[std::size_t(slot)]) continue;
    M_Degit *digit = board_->Degit(slot);
    if (!(digit->Value() == *values[std::size_t(slot)])) digit->setValue(*values[std::size_t(slot)]);
  }
  shownRow_ = row;
  // A name set again would restart its scroll at every keystroke elsewhere.
  if (!sameName) {
    ChimeiCtl_C2 *line = board_->ChimeiCtl();
    line->setTsugiwaMode(std::int16_t(row == 0 ? 0 : prefixStyle_));
    line->SetChimei(stop.StopName);
  }
  emit rowShown(row);
}

QString BoardPreview::applySimulatorSettings(const QString &path) {
  Settings settings;
  PreviewSettingsHost host(*board_, settings);
  SettingsFile file(settings, host);
  file.setPath(path);
  file.setKeepsNoBackup(true);
  file.LoadSettings();
  // Applying the settings set the line's prefix; the board takes it again from them at each stop.
  prefixStyle_ = settings.listIndex(QStringLiteral("StopNameTsugiwaMode"));
  info_ = InfoDigits::fromSettings(settings);
  boardAt_.reset();
  panelAt_.reset();
  panelPreviewOpen_ = false;
  if (const auto &board = host.boardInfo())
    boardAt_ = QPoint(twipsToPixels(board->BoardLeft), twipsToPixels(board->BoardTop));
  if (const auto &panel = host.panelInfo()) {
    panelAt_ = QPoint(twipsToPixels(panel->CtlLeft), twipsToPixels(panel->CtlTop));
    panelPreviewOpen_ = panel->PreviewOpen != 0;
  }
  board_->BlankAllSlots();
  const int row = shownRow_;
  shownRow_ = -1;
  showRow(row);
  return host.problem();
}

QList<QRect> BoardPreview::simulatorWindows(const QRect &area) const {
  // The control panel's fixed size, wider with its ticket preview open.
  const QSize panel = twipsSize((panelPreviewOpen_ ? 9000 : 5385) - 90, 2595);
  const QRect board(boardAt_.value_or(QPoint(0, 0)), board_->size());
  const QPoint corner(area.right() + 1 - panel.width(), area.bottom() + 1 - panel.height());
  return {board, QRect(panelAt_.value_or(corner), panel)};
}

void BoardPreview::setLateNight(bool on) {
  if (lateNight_ == on) return;
  lateNight_ = on;
  showRow(shownRow_);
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
