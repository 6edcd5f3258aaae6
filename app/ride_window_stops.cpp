/*
 * Lists a trip's stops with their times and, while it rides, marks the current stop and counts
 * down to the next event. Choosing a trip fills the list and a parallel table of event times in
 * milliseconds after midnight. Each progress update then sets the current stop's index against
 * that table and the trip clock it is given. The clock has to be on the same scale, which is what
 * the text parser here produces.
 */
#include "app/ride_window_stops.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ride/timetable_plan.h"

namespace dez4 {

namespace {

// Hours appear only from 3600 seconds on: 65 gives "1:05" and 3725 gives "1:02:05".
QString waitText(qint64 seconds) {
  if (seconds >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Hours have no upper limit, so a trip past midnight keeps counting: "25:10:00" is 90600 seconds,
// returned as 90600000. "--:--:--" also splits into three parts and is turned down by the number
// check.
qint64 clockTextMs(const QString &text) {
  const QStringList parts = text.split(u':');
  if (parts.size() != 3) return -1;
  qint64 seconds = 0;
  for (const QString &part : parts) {
    bool ok = false;
    const int value = part.toInt(&ok);
    if (!ok || value < 0) return -1;
    seconds = seconds * 60 + value;
  }
  return seconds * 1000;
}

RideWindowStops::RideWindowStops(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("rideProgress"));
  layout->addWidget(progress_);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("rideStops"));
  list_->setHeaderLabels({QString(), QStringLiteral("停留所"), QStringLiteral("時刻")});
  list_->setAccessibleName(QStringLiteral("便の停留所と時刻"));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setMinimumHeight(120);
  layout->addWidget(list_);
}

void RideWindowStops::showTrip(const RideData *data, const RideTrip *trip) {
  if (!data) trip = nullptr;
  // The same trip again, compared by address, keeps its list and current stop, so repeated calls
  // don't throw the progress away.
  if (trip == trip_) return;
  trip_ = trip;
  current_ = 0;
  list_->clear();
  eventMs_.clear();
  if (!trip) return;
  const std::vector<RideStop> &stops = data->stops;
  for (std::size_t i = 0; i < stops.size() && i < trip->times.size(); ++i) {
    // The time a passenger reads: the departure, the arrival at the last stop.
    const RideTime &t = trip->times[i];
    // A negative time means there is none: the other one of the pair stands in, and with neither
    // the cell stays blank.
    const int at = i + 1 == stops.size() ? (t.arrival >= 0 ? t.arrival : t.departure)
                                          : (t.departure >= 0 ? t.departure : t.arrival);
    list_->addTopLevelItem(
        new QTreeWidgetItem({QString(), stops[i].name, at >= 0 ? rideTimeText(at) : QString()}));
  }
  // Without a usable plan the stops are still listed, but the event table stays empty and no
  // countdown is shown.
  const TimetablePlanResult planned = planTimetable(trip->times);
  if (planned.ok()) {
    // The plan counts from the first departure: a start at 25200 seconds and a departure 90000 ms
    // later give 25290000.
    const qint64 first = qint64(planned.plan.firstDeparture) * 1000;
    for (const qint64 ms : planned.plan.departureMs) eventMs_.push_back(first + ms);
    eventMs_.push_back(first + planned.plan.endMs);
  }
  for (int c = 0; c < list_->columnCount(); ++c) list_->resizeColumnToContents(c);
}

void RideWindowStops::showProgress(bool riding, bool finished, qint64 tripClockMs) {
  const int count = list_->topLevelItemCount();
  // The stop set from outside isn't checked there, so it is held within the list here; the inner
  // max keeps the range valid for an empty list.
  const int current = std::clamp(current_, 0, std::max(0, count - 1));
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem *item = list_->topLevelItem(i);
    const bool here = riding && i == current;
    item->setText(0, here ? QStringLiteral("▶") : QString());
    QFont font = item->font(1);
    // Column 1 stands for the whole row, so fonts are set only where the mark moves.
    if (font.bold() != here) {
      font.setBold(here);
      for (int c = 0; c < 3; ++c) item->setFont(c, font);
    }
  }
  if (!riding || count == 0) {
    progress_->setText(QString());
    return;
  }
  list_->scrollToItem(list_->topLevelItem(current));
  QString text = QStringLiteral("停留所 %1 / %2").arg(current + 1).arg(count);
  // The board shows the stop the bus heads for: the next event is the
  // departure from it, or the arrival at the last stop.
  const std::size_t next = std::size_t(current);
  if (!finished && tripClockMs >= 0 && next < eventMs_.size()) {
    // A late bus holds the countdown at 0:00 instead of going negative; part seconds are dropped,
    // so 90500 ms reads "1:30".
    const QString wait = waitText(std::max<qint64>(0, eventMs_[next] - tripClockMs) / 1000);
    text += next + 1 < eventMs_.size() ? QStringLiteral("  次の発車まで %1").arg(wait)
                                       : QStringLiteral("  終点着まで %1").arg(wait);
  }
  progress_->setText(text);
}

}  // namespace dez4
