/*
 * Turns headway rows into separate trips in two steps: one function reads the rows into lists
 * keyed by trip id, the other puts shifted copies in place of each trip that has such a list.
 * Times are plain seconds, from which both the shift and the new id are worked out. A missing file
 * or header line gives an empty map, and the expansion then leaves the trips as they were.
 */
#include "gtfs/frequencies.h"

#include <charconv>

#include "gtfs/feed_csv.h"

namespace dez4 {

namespace {

std::string trimmed(const std::string &text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "60s" is refused, as is a value too large for int. It skips no leading blanks, so callers trim
// first.
bool readNumber(const std::string &text, int &value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "H:MM:SS" or "HH:MM:SS", the hours up to 99 (a service day runs past midnight).
bool readTime(const std::string &raw, int &seconds) {
  const std::string t = trimmed(raw);
  const auto first = t.find(':');
  // Without a first colon this is npos too, so the one test below covers either colon missing.
  const auto second = first == std::string::npos ? first : t.find(':', first + 1);
  int h = 0, m = 0, s = 0;
  if (second == std::string::npos || !readNumber(t.substr(0, first), h) ||
      !readNumber(t.substr(first + 1, second - first - 1), m) || !readNumber(t.substr(second + 1), s) || h < 0 ||
      h > 99 || m < 0 || m > 59 || s < 0 || s > 59)
    return false;
  // 25:10:00 becomes 90600, which is past midnight but still on the same service day.
  seconds = h * 3600 + m * 60 + s;
  return true;
}

QString timeText(int seconds) {
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::unordered_map<std::string, std::vector<GtfsHeadway>> readGtfsFrequencies(GtfsArchive &archive) {
  std::unordered_map<std::string, std::vector<GtfsHeadway>> headways;
  QString problem;
  const std::unique_ptr<GtfsMember> member = archive.open(QStringLiteral("frequencies.txt"), problem);
  if (!member) return headways;
  GtfsCsvReader reader(QStringLiteral("frequencies.txt"), *member);
  if (!reader.readHeader()) return headways;
  const int trip = reader.column("trip_id"), start = reader.column("start_time");
  const int end = reader.column("end_time"), headway = reader.column("headway_secs");
  GtfsCsvRecord r;
  while (reader.next(r)) {
    GtfsHeadway h;
    // A missing column reads as "" and fails here as well. The expansion steps by headway, so a
    // zero would repeat one departure until the cap.
    if (!readTime(r.at(start), h.start) || !readTime(r.at(end), h.end) ||
        !readNumber(trimmed(r.at(headway)), h.headway) || h.headway <= 0 || h.end <= h.start)
      continue;
    headways[trimmed(r.at(trip))].push_back(h);
  }
  return headways;
}

void expandGtfsHeadwayTrips(std::vector<GtfsRideTrip> &trips,
                            const std::unordered_map<std::string, std::vector<GtfsHeadway>> &headways) {
  if (headways.empty()) return;
  std::vector<GtfsRideTrip> out;
  out.reserve(trips.size());
  std::size_t made = 0;
  for (GtfsRideTrip &trip : trips) {
    const auto found = headways.find(trip.id);
    int base = -1;  // the trip's first time, from which the others are counted
    for (std::size_t i = 0; i < trip.stopTimes.size() && base < 0; ++i) {
      const GtfsRideStopTime st = trip.stopTimes[i];
      // A negative arrival counts as not given, and the departure is tried before the next stop.
      base = st.time.arrival >= 0 ? st.time.arrival : st.time.departure;
    }
    if (found == headways.end() || base < 0) {
      out.push_back(std::move(trip));
      continue;
    }
    for (const GtfsHeadway &h : found->second)
      for (int at = h.start; at < h.end && made < std::size_t(kRideMaxTrips); at += h.headway, ++made) {
        GtfsRideTrip departure = trip;
        departure.id = trip.id + '@' + timeText(at).toStdString();
        departure.stopTimes.shiftBy(at - base);
        out.push_back(std::move(departure));
      }
  }
  trips = std::move(out);
}

}  // namespace dez4
