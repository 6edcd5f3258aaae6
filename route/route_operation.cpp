#include "route/route_operation.h"

#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/system_services.h"
#include "route/data_io.h"
#include "route/fare_file_path.h"
#include "settings/settings.h"
#include "sound/mdl_snd_api.h"

namespace dez4 {

namespace {

constexpr int kSlots = 40;
// The lamp test holds the whole board lit for three seconds on purpose.
constexpr int kLampTestMs = 3000;

const QString kFileMissingMessage = QStringLiteral("指定した系統のデータがありません...");

}  // namespace

qint16 clampedSection(const QString &sectionText) {
  // The section is read as the route number is: its leading digits count.
  const qint64 n = routeNumberText(sectionText.left(6)).toLongLong();
  if (n == 0) return 1;
  if (n >= 301) return 300;
  return qint16(n);
}

RouteOperation::RouteOperation(RouteState &state, const Settings &settings, RouteOperationHost &host)
    : state_(state), settings_(settings), host_(host) {}

QString RouteOperation::systemDateText() {
  return currentDateTime().date().toString(QStringLiteral("MM-dd-yyyy"));
}

RouteSettingResult RouteOperation::RouteSetting(const QString &routeText, const QString &sectionText) {
  const QString fareFolder = withFinalSeparator(settings_.text(QStringLiteral("FareDataFolder")));
  const QString broadcastFolder = withFinalSeparator(settings_.text(QStringLiteral("BroadcastDataFolder")));

  mdlSndAPI::Play(settings_.text(QStringLiteral("RouteSetSound")), QStringLiteral("S1"), 0, 0);

  state_.RouteNo = routeText;
  state_.SectionNo = clampedSection(sectionText);
  const QString routeNumber = routeNumberText(state_.RouteNo);

  try {
    host_.loadBroadcastData(broadcastFolder, routeNumber);

    const FareLoadResult load = LoadFareFile(state_.fareTable, fareFolder, routeNumber, state_.SectionNo);
    if (!load.ok()) {
      const bool missing = load.outcome == FareLoadOutcome::FileMissing;
      return {false, load.message, load.detail, missing ? fareFilePath(fareFolder, routeNumber) : QString()};
    }

    state_.RowCount = qint16(load.rowCount);
    state_.CurrentStop = qint16(state_.SectionNo - 1);

    const int prefixStyle = host_.tsugiwaMode();
    host_.setTsugiwaMode(0);
    host_.setChimei(QStringLiteral("系統設定"));
    host_.setTsugiwaMode(prefixStyle);

    for (int slot = 1; slot <= kSlots; ++slot) host_.resetSlot(slot, true);
    processEvents();
    sleepMs(kLampTestMs);
    for (int slot = 1; slot <= kSlots; ++slot) host_.setSlotValue(slot, DegitValue(0));

    host_.enableStopControls();

    if (settings_.isSelected(QStringLiteral("TicketDateAtPrint")) ||
        settings_.isSelected(QStringLiteral("TicketDateAtRouteSet")))
      state_.TicketDate = systemDateText();
    else
      state_.TicketDate = settings_.text(QStringLiteral("TicketFixedDate"));

    host_.setTsugiwaMode(prefixStyle);
    DispData(state_.SectionNo);
    return {true, QString(), QString(), QString()};
  } catch (const FailureError &e) {
    if (e.number() == FailureCode::FileNotFound) return {false, kFileMissingMessage, QString(), QString()};
    return {false, e.failure().description, QString(), QString()};
  }
}

QString RouteOperation::ticketDateText() const {
  if (settings_.isSelected(QStringLiteral("TicketDateAtPrint"))) return systemDateText();
  if (settings_.isSelected(QStringLiteral("TicketDateAtRouteSet"))) return state_.TicketDate;
  return settings_.text(QStringLiteral("TicketFixedDate"));
}

std::vector<BoardSlotValue> RouteOperation::stopValues(int row) const {
  const FareRow &stop = state_.fareTable.row(row);
  BoardRowInput input;
  input.fares = stop.fares();
  input.ticketNumber = stop.TicketNo;
  input.row = row;
  input.section = state_.SectionNo;
  input.lateNight = host_.lateNightFare();
  input.routeNumber = state_.RouteNo;
  input.info = InfoDigits::fromSettings(settings_);
  return boardRowValues(input);
}

void RouteOperation::DispData(int row) {
  const FareRow &stop = state_.fareTable.row(row);
  const unsigned thisUpdate = ++boardUpdates_;

  // Every value of the stop is worked out before the first slot is written:
  // a failure (a doubled fare outside 16 bits, a column setting outside the
  // data) leaves the board showing one stop, never a mix of two.
  for (const BoardSlotValue &v : stopValues(row)) host_.setSlotValue(v.slot, v.value);

  const QString dateText = ticketDateText();

  host_.clearTicketPreview();
  if (settings_.isChecked(QStringLiteral("UseTicketPreview"))) {
    TicketDrawRequest request;
    request.pluginPath = settings_.text(QStringLiteral("TicketPluginFile"));
    request.stopName = toCp932(stop.StopName);
    request.dateText = toCp932(dateText);
    request.timeText = toCp932(currentDateTime().time().toString(QStringLiteral("HH:mm:ss")));
    request.routeNo = std::int32_t(routeNumberText(state_.RouteNo).toLongLong());
    request.ticketNo = stop.TicketNo;
    request.row = std::int16_t(row);
    request.companyPosition = host_.ticketCompanyPosition();
    host_.drawTicket(request);
  }

  processEvents();

  // A handler run by that event pass may have updated or blanked the board
  // itself (a click that waited through a blocking pause); the newest update
  // wins, so this one does not show its older name over it.
  if (boardUpdates_ != thisUpdate) return;

  // The first stop of a route is always shown without the prefix.
  const int prefixStyle = settings_.listIndex(QStringLiteral("StopNameTsugiwaMode"));
  if (row == 1) {
    host_.setTsugiwaMode(0);
    host_.setChimei(stop.StopName);
    host_.setTsugiwaMode(prefixStyle);
  } else {
    host_.setTsugiwaMode(prefixStyle);
    host_.setChimei(stop.StopName);
  }
}

bool RouteOperation::StepStop(int index) {
  if (index == 0) {
    if (state_.CurrentStop <= 0) return false;
    --state_.CurrentStop;
  } else {
    // Also covers a route that was never set (RowCount 0).
    if (state_.CurrentStop >= state_.RowCount - 1) return false;
    ++state_.CurrentStop;
  }
  playStepSound();
  DispData(state_.CurrentStop + 1);
  return true;
}

void RouteOperation::playStepSound() {
  const qint16 sync = settings_.isSelected(QStringLiteral("StepSoundSync")) ? 1 : 0;
  if (settings_.isSelected(QStringLiteral("StepSoundAlways"))) {
    mdlSndAPI::Play(settings_.text(QStringLiteral("StepSound")), QStringLiteral("S2"), sync, 0);
  } else if (settings_.isSelected(QStringLiteral("StepSoundByColumn"))) {
    const FareRow &stop = state_.fareTable.row(state_.CurrentStop + 1);
    const int v = stop.Fare(settings_.listIndex(QStringLiteral("StepSoundColumn")) + 1);
    if (v >= 1 && v <= 3)
      mdlSndAPI::Play(settings_.text(QStringLiteral("StepSound%1").arg(v)), QStringLiteral("S2"), sync, 0);
  }
}

}  // namespace dez4
