#include "ride/timetable_plan.h"

namespace dez4 {

namespace {

// A run of stops sharing their last time and the end of the trip have no
// later time to spread up to: the shared minute is the room they get.
constexpr qint64 kSharedMinuteMs = 60'000;

}  // namespace

QString rideTimeText(int seconds) {
  const QString text = QStringLiteral("%1:%2")
                           .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
  return seconds % 60 == 0 ? text : text + QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TimetablePlanResult planTimetable(const std::vector<RideTime> &times) {
  TimetablePlanResult result;
  const std::size_t n = times.size();
  if (n < 2) {
    result.problem = QStringLiteral("この便には停留所が2つ以上ありません。");
    return result;
  }
  // The moment the bus leaves each stop, and arrives at the last one.
  std::vector<qint64> at(n, -1);
  bool anyTime = false;
  for (std::size_t i = 0; i < n; ++i) {
    const RideTime &t = times[i];
    if (t.arrival >= 0 && t.departure >= 0 && t.departure < t.arrival) {
      result.problem = QStringLiteral("停留所 %1 の発車時刻 %2 が到着時刻 %3 より前です。")
                           .arg(i + 1)
                           .arg(rideTimeText(t.departure), rideTimeText(t.arrival));
      return result;
    }
    const int when = i + 1 == n ? (t.arrival >= 0 ? t.arrival : t.departure)
                                : (t.departure >= 0 ? t.departure : t.arrival);
    if (when >= 0) at[i] = qint64(when) * 1000;
    anyTime = anyTime || when >= 0;
  }
  if (!anyTime) {
    result.problem = QStringLiteral("この便には時刻がありません。");
    return result;
  }
  if (at.front() < 0 || at.back() < 0) {
    result.problem = at.front() < 0 ? QStringLiteral("この便には始発停留所の時刻がありません。")
                                    : QStringLiteral("この便には終点の時刻がありません。");
    return result;
  }
  qint64 last = -1;
  for (std::size_t i = 0; i < n; ++i) {
    if (at[i] < 0) continue;
    if (at[i] < last) {
      result.problem = QStringLiteral("時刻の順序が逆です: 停留所 %1 の %2 が前の停留所の %3 より前です。")
                           .arg(i + 1)
                           .arg(rideTimeText(int(at[i] / 1000)), rideTimeText(int(last / 1000)));
      return result;
    }
    last = at[i];
  }

  // Spread each run of stops that share a time (or have none) evenly up to
  // the next later time.
  std::vector<qint64> spread(n);
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i + 1;
    while (j < n && (at[j] < 0 || at[j] == at[i])) ++j;
    const qint64 from = at[i];
    const qint64 to = j < n ? at[j] : from + kSharedMinuteMs;
    const std::size_t run = j < n ? j - i : j - i - 1;  // the last stop of a closing run ends the minute
    for (std::size_t k = i; k < j; ++k)
      spread[k] =
          run == 0 ? from : from + (to - from) * qint64(k - i) / qint64(std::max<std::size_t>(run, 1));
    if (j == n && j - i > 1) spread[n - 1] = to;
    i = j;
  }

  result.plan.firstDeparture = int(at.front() / 1000);
  for (std::size_t k = 0; k + 1 < n; ++k) result.plan.departureMs.push_back(spread[k] - spread.front());
  result.plan.endMs = spread.back() - spread.front();
  return result;
}

}  // namespace dez4
