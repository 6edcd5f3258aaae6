/*
 * Turns service days and trip times into the trips that begin on one calendar day, and words the
 * time zone and the running days for display. A trip's start is counted from its service day's
 * midnight in the given zone, then checked against the calendar day asked for, since the two days
 * can differ.
 */
#include "ride/timetable_day.h"

#include <algorithm>
#include <cstdlib>

namespace dez4 {

QTimeZone rideTimeZone(const RideData &data) {
  if (!data.timeZone.isEmpty()) {
    const QTimeZone zone(data.timeZone.toLatin1());
    // An unknown zone name falls through to the system's zone, just as an empty one does.
    if (zone.isValid()) return zone;
  }
  return QTimeZone::systemTimeZone();
}

QString rideTimeZoneText(const RideData &data, const QDateTime &at) {
  const QTimeZone zone = rideTimeZone(data);
  // Minutes east of UTC at that moment, so daylight time counts. -12600 seconds gives -210, shown
  // as UTC-03:30; the sign is taken apart so that the division works on a positive number.
  const int offset = zone.offsetFromUtc(at) / 60;
  const QString utc = QStringLiteral("UTC%1%2:%3")
                          .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                          .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                          .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
  // The id differs from the name in the data when rideTimeZone() fell back, which is how the two
  // cases are told apart.
  if (!data.timeZone.isEmpty() && QString::fromLatin1(zone.id()) == data.timeZone)
    return QStringLiteral("%1（%2）").arg(data.timeZone, utc);
  const QString own = QStringLiteral("このパソコンの時間帯（%1）").arg(utc);
  if (data.timeZone.isEmpty()) return own;
  return QStringLiteral("%1: 運行データの時間帯 %2 はこのパソコンで分かりません").arg(own, data.timeZone);
}

std::vector<ScheduledTrip> tripsStartingOn(const RideData &data, const QDate &day, const QTimeZone &zone) {
  std::vector<ScheduledTrip> trips;
  // The day before is needed for departures past 24:00: 25:10 is 90600 seconds, so a trip of the
  // 4th's service starts at 01:10 on the 5th. It is listed for the 5th, with the 4th as its
  // service day.
  for (const QDate &serviceDay : {day.addDays(-1), day}) {
    const QDateTime midnight(serviceDay, QTime(0, 0), zone);
    for (const RideTrip &trip : data.trips) {
      const RideService *service = data.service(trip.service);
      if (!service || !service->runsOn(serviceDay)) continue;
      TimetablePlanResult planned = planTimetable(trip.times);
      // A trip whose times make no plan is left out without a message.
      if (!planned.ok()) continue;
      // Seconds after the service day's midnight, counted on the clock: a
      // day of a clock change is as long as the clock makes it.
      const qint64 startMs = midnight.addSecs(planned.plan.firstDeparture).toMSecsSinceEpoch();
      if (QDateTime::fromMSecsSinceEpoch(startMs, zone).date() != day) continue;
      // Keeps the address of the trip inside data, which must outlive the result. Braces evaluate
      // left to right, so endMs is read before the plan is moved away.
      trips.push_back({&trip, serviceDay, startMs, startMs + planned.plan.endMs, std::move(planned.plan)});
    }
  }
  // Trips starting together keep their order: the earlier service day first, then the order in
  // data.
  std::stable_sort(trips.begin(), trips.end(),
                   [](const ScheduledTrip &a, const ScheduledTrip &b) { return a.startMs < b.startMs; });
  return trips;
}

QString serviceDaysText(const RideData &data, const RideTrip &trip) {
  const RideService *s = data.service(trip.service);
  if (!s) return QStringLiteral("運行日不明");
  // Without a valid start date the weekdays are not looked at and only the added dates count:
  // three of them, the first April 29, give "4/29 ほか 2 日".
  if (!s->start.isValid()) {
    if (s->added.empty()) return QStringLiteral("運行日なし");
    const QString first = s->added.front().toString(QStringLiteral("M/d"));
    return s->added.size() == 1 ? first : QStringLiteral("%1 ほか %2 日").arg(first).arg(s->added.size() - 1);
  }
  static const char *const names[7] = {"月", "火", "水", "木", "金", "土", "日"};
  const auto &w = s->weekdays;
  QString text;
  // Index 0 is Monday. Patterns without a name of their own list their days, so Monday to Saturday
  // gives "月火水木金土".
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
