/*
 * Gathers from a GTFS archive what a timed ride needs and cuts it down to one stop pattern.
 * readGtfsRideTables reads zone, stops, trips and calendars, and joins the trips by id with the
 * stop times of the feed already in memory; the result serves any pattern of that feed.
 * gtfsRideData then picks the trips whose stops match the pattern exactly, along with the services
 * they use. Rows that cannot be used are mostly skipped rather than reported, and the limits of
 * the ride file are applied here so that its parser accepts the outcome.
 */
#include "gtfs/ride_tables.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "gtfs/feed_csv.h"
#include "gtfs/feed_text.h"
#include "gtfs/frequencies.h"

namespace dez4 {

namespace {

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::string trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Gives an invalid date for anything but eight digits. That check also keeps std::stoi from
// throwing on text that is no number.
QDate gtfsDate(const std::string &raw) {
  const std::string text = trimmed(raw);
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  return QDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2)));
}

bool readNumber(const std::string &raw, double limit, double &value) {
  const std::string text = trimmed(raw);
  // Without this, strtod would turn empty text into 0 with the end pointer on the terminator, and
  // a missing coordinate would pass as a real one.
  if (text.empty()) return false;
  char *end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The end pointer must have reached the terminator, so "35.6x" is refused instead of being read
  // as 35.6.
  return end && *end == 0 && std::isfinite(value) && std::fabs(value) <= limit;
}

// Calls each(reader, record) for every record of a member; a member that is
// missing or cannot be read gives none.
// Calls each(columns, record) for every record of a member, with the
// positions of the named columns (-1 for one the header lacks); a member that
// is missing or cannot be read gives none.
template <typename Each>
void forEachRecord(GtfsArchive &archive, const QString &name, std::initializer_list<std::string_view> names,
                   Each each) {
  QString problem;
  const std::unique_ptr<GtfsMember> member = archive.open(name, problem);
  if (!member) return;
  GtfsCsvReader reader(name, *member);
  if (!reader.readHeader()) return;
  std::vector<int> columns;
  // The positions follow the order of the names given, so a callback's c[0] belongs to the first
  // name in its list.
  for (const std::string_view n : names) columns.push_back(reader.column(n));
  GtfsCsvRecord record;
  while (reader.next(record)) each(columns, record);
}

}  // namespace

GtfsRideTables readGtfsRideTables(const QString &feedPath, const GtfsFeed &feed) {
  QString problem;
  const std::unique_ptr<GtfsArchive> archive =
      openGtfsArchive(feedPath,
                      {QStringLiteral("agency.txt"), QStringLiteral("stops.txt"), QStringLiteral("trips.txt"),
                       QStringLiteral("calendar.txt"), QStringLiteral("calendar_dates.txt"),
                       QStringLiteral("frequencies.txt")},
                      problem);
  // An archive that cannot be opened gives empty tables; the problem text is not passed on.
  return archive ? readGtfsRideTables(*archive, feed) : GtfsRideTables{};
}

GtfsRideTables readGtfsRideTables(GtfsArchive &archive, const GtfsFeed &feed) {
  GtfsRideTables tables;
  using Columns = std::vector<int>;
  // Every agency of a feed shares one zone; the first readable one is taken.
  forEachRecord(archive, QStringLiteral("agency.txt"), {"agency_timezone"},
                [&](const Columns &c, const GtfsCsvRecord &r) {
                  const QString zone = QString::fromStdString(trimmed(r.at(c[0])));
                  if (tables.timeZone.isEmpty() && isRideZoneName(zone)) tables.timeZone = zone;
                });
  forEachRecord(archive, QStringLiteral("stops.txt"), {"stop_id", "stop_name", "stop_lat", "stop_lon"},
                [&](const Columns &c, const GtfsCsvRecord &r) {
                  RideStop stop;
                  stop.id = QString::fromStdString(trimmed(r.at(c[0])));
                  stop.name = QString::fromStdString(r.at(c[1]));
                  // The latitude may already be filled in when the longitude fails, so the
                  // coordinates mean something only while hasPosition is set.
                  stop.hasPosition = readNumber(r.at(c[2]), 90, stop.latitude) &&
                                     readNumber(r.at(c[3]), 180, stop.longitude);
                  // A repeated stop_id overwrites the earlier row, whereas for trips below the
                  // first row wins.
                  tables.stops[trimmed(r.at(c[0]))] = stop;
                });
  std::unordered_map<std::string, std::size_t> tripIndex;
  forEachRecord(archive, QStringLiteral("trips.txt"),
                {"trip_id", "route_id", "service_id", "direction_id", "trip_headsign"},
                [&](const Columns &c, const GtfsCsvRecord &r) {
                  GtfsRideTrip trip;
                  trip.id = trimmed(r.at(c[0]));
                  trip.route = trimmed(r.at(c[1]));
                  trip.service = trimmed(r.at(c[2]));
                  // Anything but "1" counts as direction 0, an empty field included.
                  trip.direction = trimmed(r.at(c[3])) == "1" ? 1 : 0;
                  trip.headsign = trimmedName(r.at(c[4]));
                  if (tripIndex.count(trip.id)) return;
                  // Taken before the push_back, so it is the position the trip is about to get.
                  tripIndex[trip.id] = tables.trips.size();
                  tables.trips.push_back(std::move(trip));
                });
  std::vector<int> rideTripOf;  // by the feed's trip index
  rideTripOf.reserve(feed.trips.size());
  for (const GtfsTrip &t : feed.trips) {
    // -1 marks a trip whose stop times are to be skipped. Its entry in tables.trips, if there is
    // one, stays without stop times and so matches no pattern that has stops.
    const auto found = tripIndex.find(t.id);
    // A trip whose times go backwards stays on the board but cannot be ridden to the clock.
    rideTripOf.push_back(found == tripIndex.end() || t.timesGoBack ? -1 : int(found->second));
  }
  // The feed keeps each trip's stop times together, in stop_sequence order.
  for (std::size_t i = 0; i < feed.stopTimes.size(); ++i) {
    const GtfsStopTime &st = feed.stopTimes[i];
    if (st.trip < 0 || std::size_t(st.trip) >= rideTripOf.size() || rideTripOf[std::size_t(st.trip)] < 0)
      continue;
    GtfsRideStopTimes &times = tables.trips[std::size_t(rideTripOf[std::size_t(st.trip)])].stopTimes;
    // The first stop time of a trip fixes the starting position i; the ones after it only call
    // grow(). This works because a trip's stop times are adjacent in the feed.
    if (times.size() == 0) times = GtfsRideStopTimes(feed.stopTimes, i);
    times.grow();
  }
  // Must come after the loop above, which relies on the positions in tables.trips that rideTripOf
  // holds.
  expandGtfsHeadwayTrips(tables.trips, readGtfsFrequencies(archive));

  QHash<QString, std::size_t> serviceIndex;
  // Finds or creates the service, so one listed in calendar_dates.txt alone gets an entry too. The
  // reference lasts until the next service is created.
  const auto service = [&](const std::string &raw) -> RideService & {
    const QString id = QString::fromStdString(trimmed(raw));
    auto found = serviceIndex.constFind(id);
    if (found != serviceIndex.constEnd()) return tables.services[*found];
    serviceIndex.insert(id, tables.services.size());
    tables.services.push_back({});
    tables.services.back().id = id;
    return tables.services.back();
  };
  forEachRecord(archive, QStringLiteral("calendar.txt"),
                {"service_id", "start_date", "end_date", "monday", "tuesday", "wednesday", "thursday",
                 "friday", "saturday", "sunday"},
                [&](const Columns &c, const GtfsCsvRecord &r) {
                  const QDate from = gtfsDate(r.at(c[1])), to = gtfsDate(r.at(c[2]));
                  // Rejected before service() is called, so a row with bad dates creates no entry.
                  if (!from.isValid() || !to.isValid() || to < from) return;
                  RideService &s = service(r.at(c[0]));
                  s.start = from;
                  s.end = to;
                  // The weekdays follow the three leading columns: Monday is c[3], Sunday c[9].
                  for (int d = 0; d < 7; ++d) s.weekdays[std::size_t(d)] = trimmed(r.at(c[3 + d])) == "1";
                });
  forEachRecord(archive, QStringLiteral("calendar_dates.txt"), {"service_id", "date", "exception_type"},
                [&](const Columns &c, const GtfsCsvRecord &r) {
                  const QDate day = gtfsDate(r.at(c[1]));
                  const std::string type = trimmed(r.at(c[2]));
                  if (!day.isValid() || (type != "1" && type != "2")) return;
                  RideService &s = service(r.at(c[0]));
                  // The parser refuses a service with more exceptions than this, so the surplus is
                  // dropped.
                  if (int(s.added.size() + s.removed.size()) >= kRideMaxServiceDates) return;
                  (type == "1" ? s.added : s.removed).push_back(day);
                });
  return tables;
}

RideData gtfsRideData(const GtfsRideTables &tables, const GtfsFeed &feed, const GtfsPattern &pattern) {
  RideData data;
  data.timeZone = tables.timeZone;
  for (const int index : pattern.stops) {
    const GtfsStop &s = feed.stops[std::size_t(index)];
    const auto found = tables.stops.find(s.id);
    // A stop not found in the table is still kept, without a position, so that data.stops lines up
    // with the pattern's positions.
    RideStop stop = found != tables.stops.end() ? found->second : RideStop{};
    stop.id = QString::fromStdString(s.id);
    stop.name = s.name;
    data.stops.push_back(stop);
  }
  const std::string &routeId = feed.routes[std::size_t(pattern.route)].id;
  std::set<QString> servicesUsed;
  for (const GtfsRideTrip &trip : tables.trips) {
    if (trip.route != routeId || trip.direction != pattern.direction) continue;
    // Equal length is checked first, which lets the loop below index both lists with i.
    if (trip.stopTimes.size() != pattern.stops.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < pattern.stops.size(); ++i)
      same = trip.stopTimes[i].stop == pattern.stops[i];
    // Trips beyond the limit are left out, since parseRideFile would refuse the whole file.
    if (!same || int(data.trips.size()) >= kRideMaxTrips) continue;
    RideTrip t;
    t.id = QString::fromStdString(trip.id);
    t.service = QString::fromStdString(trip.service);
    t.headsign = QString::fromStdString(trip.headsign);
    for (std::size_t i = 0; i < trip.stopTimes.size(); ++i) {
      const GtfsRideStopTime st = trip.stopTimes[i];
      t.times.push_back(st.time);
      // Numbers too large for the ride file's nine digits are stored as unknown.
      t.sequences.push_back(st.sequence <= kRideMaxSequence ? st.sequence : -1);
    }
    servicesUsed.insert(t.service);
    data.trips.push_back(std::move(t));
  }
  // The stops carry the numbering most trips share; a trip numbered
  // otherwise keeps its own.
  std::map<std::vector<int>, int> numberings;
  // Points at a key of the map, which stays in place while further numberings are inserted.
  const std::vector<int> *common = nullptr;
  int most = 0;
  for (const RideTrip &t : data.trips) {
    const auto it = numberings.emplace(t.sequences, 0).first;
    // On a tie the numbering that reached the count first stays: with trips numbered A, B, B, A, B
    // gets to 2 first and A's second trip does not replace it.
    if (++it->second > most) {
      most = it->second;
      common = &it->first;
    }
  }
  // With no matching trip there is no common numbering, and the stops keep -1. Otherwise the list
  // has one number per stop, as the length check above ensured.
  if (common)
    for (std::size_t i = 0; i < data.stops.size(); ++i) data.stops[i].sequence = (*common)[i];
  // An empty list tells the reader that the stops' numbers hold. The comparison is with the map's
  // own copy, so clearing a trip's list does not disturb it.
  for (RideTrip &t : data.trips)
    if (common && t.sequences == *common) t.sequences.clear();
  // A trip whose service appears in neither calendar file keeps its service id but brings no
  // service along.
  for (const RideService &s : tables.services)
    if (servicesUsed.count(s.id)) data.services.push_back(s);
  return data;
}

}  // namespace dez4
