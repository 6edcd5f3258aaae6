/*
 * Places a route's trips on the real clock, in the timetable's own zone, and words the outcome for
 * the window. Each trip is planned and counted from its service day's midnight, so one timed past
 * 24:00 belongs to the next date. The lists built here point into the RideData they came from,
 * which must stay unchanged while they are used. The last service day decides whether an empty
 * list is reported as an expired timetable.
 */
#include "ride/timetable_day.h"

#include <algorithm>
#include <cstdlib>

namespace dez4 {

QTimeZone rideTimeZone(const RideData &data) {
  if (!data.timeZone.isEmpty()) {
    const QTimeZone zone(data.timeZone.toLatin1());
    if (zone.isValid()) return zone;
  }
  return QTimeZone::systemTimeZone();
}

QString rideTimeZoneText(const RideData &data, const QDateTime &at) {
  const QTimeZone zone = rideTimeZone(data);
  const int offset = zone.offsetFromUtc(at) / 60;
  // The sign is written apart from the digits, so -210 minutes gives UTC-03:30 and an offset under
  // an hour keeps its minus.
  const QString utc = QStringLiteral("UTC%1%2:%3")
                          .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                          .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                          .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
  // Equal ids show that the file's zone was found, not replaced by the computer's own.
  if (!data.timeZone.isEmpty() && QString::fromLatin1(zone.id()) == data.timeZone)
    return QStringLiteral("%1（%2）").arg(data.timeZone, utc);
  const QString own = QStringLiteral("このパソコンの時間帯（%1）").arg(utc);
  if (data.timeZone.isEmpty()) return own;
  return QStringLiteral("%1: 運行データの時間帯 %2 はこのパソコンで分かりません").arg(own, data.timeZone);
}

std::vector<ScheduledTrip> tripsStartingOn(const RideData &data, const QDate &day, const QTimeZone &zone) {
  std::vector<ScheduledTrip> trips;
  // A departure at 25:10 of yesterday's service is 01:10 today, so the day before is searched too.
  for (const QDate &serviceDay : {day.addDays(-1), day}) {
    const QDateTime midnight(serviceDay, QTime(0, 0), zone);
    for (const RideTrip &trip : data.trips) {
      const RideService *service = data.service(trip.service);
      if (!service || !service->runsOn(serviceDay)) continue;
      TimetablePlanResult planned = planTimetable(trip.times);
      if (!planned.ok()) continue;
      // Seconds after the service day's midnight, counted on the clock: a
      // day of a clock change is as long as the clock makes it.
      const qint64 startMs = midnight.addSecs(planned.plan.firstDeparture).toMSecsSinceEpoch();
      // Today's own 25:10 is dropped here and turns up when the next day is asked for.
      if (QDateTime::fromMSecsSinceEpoch(startMs, zone).date() != day) continue;
      trips.push_back({&trip, serviceDay, startMs, startMs + planned.plan.endMs, std::move(planned.plan)});
    }
  }
  std::stable_sort(trips.begin(), trips.end(),
                   [](const ScheduledTrip &a, const ScheduledTrip &b) { return a.startMs < b.startMs; });
  return trips;
}

std::vector<ScheduledTrip> tripsToFollow(const RideData &data, const QDate &day, const QTimeZone &zone,
                                         qint64 nowMs) {
  std::vector<ScheduledTrip> trips;
  // Both lists are sorted and this one holds only the earlier date, so joining them needs no
  // second sort. A trip ending exactly at nowMs counts as over.
  for (ScheduledTrip &t : tripsStartingOn(data, day.addDays(-1), zone))
    if (t.endMs > nowMs) trips.push_back(std::move(t));
  for (ScheduledTrip &t : tripsStartingOn(data, day, zone))
    if (t.endMs > nowMs) trips.push_back(std::move(t));
  return trips;
}

QDate lastServiceDay(const RideData &data) {
  QDate last;
  for (const RideService &s : data.services) {
    if (std::none_of(data.trips.begin(), data.trips.end(), [&s](const RideTrip &t) { return t.service == s.id; }))
      continue;
    // Without a valid start there is no calendar end to begin from, and only the added dates
    // count.
    QDate end = s.start.isValid() ? s.end : QDate();
    for (const QDate &d : s.added)
      if (!end.isValid() || d > end) end = d;
    // The calendar's last date may fall on a day its week leaves out, or be
    // taken away: the last day it runs is at most a week and the removed
    // days before it.
    const qint64 lookBack = 7 + qint64(s.removed.size());
    // For a weekday service whose calendar ends on a Sunday, two steps back reach Friday. The
    // bound stops the search when no day is found.
    for (qint64 back = 0; end.isValid() && back <= lookBack && !s.runsOn(end); ++back) end = end.addDays(-1);
    if (end.isValid() && s.runsOn(end) && (!last.isValid() || end > last)) last = end;
  }
  return last;
}

QString noTripLeftText(const RideData &data, const QDate &today, bool loop) {
  const QDate last = lastServiceDay(data);
  // On the last service day itself only a looping ride calls the timetable expired; otherwise the
  // day's service is just over.
  if (last.isValid() && (last < today || (loop && last == today)))
    return QStringLiteral("時刻表の期限が切れています（最後の運行日 %1）。新しい運行データを取り込んでください。")
        .arg(last.toString(QStringLiteral("yyyy/MM/dd")));
  return loop ? QStringLiteral("この一週間に時刻表どおりに走れる便がありません。")
              : QStringLiteral("本日の運行は終わりました。");
}

QString serviceDaysText(const RideData &data, const RideTrip &trip) {
  const RideService *s = data.service(trip.service);
  if (!s) return QStringLiteral("運行日不明");
  if (!s->start.isValid()) {
    if (s->added.empty()) return QStringLiteral("運行日なし");
    const QString first = s->added.front().toString(QStringLiteral("M/d"));
    return s->added.size() == 1 ? first : QStringLiteral("%1 ほか %2 日").arg(first).arg(s->added.size() - 1);
  }
  static const char *const names[7] = {"月", "火", "水", "木", "金", "土", "日"};
  const auto &w = s->weekdays;
  QString text;
  if (std::all_of(w.begin(), w.end(), [](bool d) { return d; }))
    text = QStringLiteral("毎日");
  else if (w[0] && w[1] && w[2] && w[3] && w[4] && !w[5] && !w[6])
    text = QStringLiteral("平日");
  else if (!w[0] && !w[1] && !w[2] && !w[3] && !w[4] && w[5] && w[6])
    text = QStringLiteral("土日");
  else
    for (int d = 0; d < 7; ++d)
      if (w[std::size_t(d)]) text += QString::fromUtf8(names[d]);
  if (text.isEmpty()) text = QStringLiteral("曜日なし");
  // Added and removed dates are counted together: two added and one removed show as 3.
  if (!s->added.empty() || !s->removed.empty())
    text += QStringLiteral("（例外 %1 日）").arg(s->added.size() + s->removed.size());
  return text;
}

}  // namespace dez4
