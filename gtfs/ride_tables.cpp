#include "gtfs/ride_tables.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <set>

#include "gtfs/feed_csv.h"

namespace dez4 {

namespace {

std::string trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "H:MM:SS" or "HH:MM:SS"; -1 when empty or unreadable.
int gtfsTime(const std::string &raw) {
  const std::string text = trimmed(raw);
  int h = 0, m = 0, s = 0;
  char rest = 0;
  if (text.size() < 7 || text.size() > 8) return -1;
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &rest) != 3) return -1;
  if (h < 0 || h > 99 || m < 0 || m > 59 || s < 0 || s > 59) return -1;
  return h * 3600 + m * 60 + s;
}

QDate gtfsDate(const std::string &raw) {
  const std::string text = trimmed(raw);
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  return QDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2)));
}

bool readNumber(const std::string &raw, double limit, double &value) {
  const std::string text = trimmed(raw);
  if (text.empty()) return false;
  char *end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == 0 && std::isfinite(value) && std::fabs(value) <= limit;
}

GtfsCsvTable table(const GtfsArchive &archive, const QString &name) {
  const auto found = archive.files.constFind(name);
  if (found == archive.files.constEnd()) return {};
  GtfsCsvResult read = readGtfsCsv(name, *found);
  return read.ok() ? std::move(read.table) : GtfsCsvTable{};
}

}  // namespace

GtfsRideTables readGtfsRideTables(const QString &feedPath) {
  return readGtfsRideTables(readGtfsArchive(
      feedPath, {QStringLiteral("stops.txt"), QStringLiteral("trips.txt"), QStringLiteral("stop_times.txt"),
                 QStringLiteral("calendar.txt"), QStringLiteral("calendar_dates.txt")}));
}

GtfsRideTables readGtfsRideTables(const GtfsArchive &archive) {
  GtfsRideTables tables;
  {
    const GtfsCsvTable t = table(archive, QStringLiteral("stops.txt"));
    const int id = t.column("stop_id"), name = t.column("stop_name"), lat = t.column("stop_lat"),
              lon = t.column("stop_lon");
    for (const GtfsCsvRecord &r : t.records) {
      RideStop stop;
      stop.id = QString::fromStdString(trimmed(r.at(id)));
      stop.name = QString::fromStdString(r.at(name));
      stop.hasPosition =
          readNumber(r.at(lat), 90, stop.latitude) && readNumber(r.at(lon), 180, stop.longitude);
      tables.stops[trimmed(r.at(id))] = stop;
    }
  }
  std::unordered_map<std::string, std::size_t> tripIndex;
  {
    const GtfsCsvTable t = table(archive, QStringLiteral("trips.txt"));
    const int id = t.column("trip_id"), route = t.column("route_id"), service = t.column("service_id"),
              direction = t.column("direction_id"), headsign = t.column("trip_headsign");
    for (const GtfsCsvRecord &r : t.records) {
      GtfsRideTrip trip;
      trip.id = trimmed(r.at(id));
      trip.route = trimmed(r.at(route));
      trip.service = trimmed(r.at(service));
      trip.direction = trimmed(r.at(direction)) == "1" ? 1 : 0;
      trip.headsign = r.at(headsign);
      if (tripIndex.count(trip.id)) continue;
      tripIndex[trip.id] = tables.trips.size();
      tables.trips.push_back(std::move(trip));
    }
  }
  {
    const GtfsCsvTable t = table(archive, QStringLiteral("stop_times.txt"));
    const int trip = t.column("trip_id"), stop = t.column("stop_id"), sequence = t.column("stop_sequence"),
              arrival = t.column("arrival_time"), departure = t.column("departure_time");
    for (const GtfsCsvRecord &r : t.records) {
      const auto found = tripIndex.find(trimmed(r.at(trip)));
      if (found == tripIndex.end()) continue;
      GtfsRideStopTime st;
      st.sequence = std::atoi(trimmed(r.at(sequence)).c_str());
      st.stop = trimmed(r.at(stop));
      st.time = {gtfsTime(r.at(arrival)), gtfsTime(r.at(departure))};
      tables.trips[found->second].stopTimes.push_back(std::move(st));
    }
    for (GtfsRideTrip &t : tables.trips)
      std::stable_sort(
          t.stopTimes.begin(), t.stopTimes.end(),
          [](const GtfsRideStopTime &a, const GtfsRideStopTime &b) { return a.sequence < b.sequence; });
  }
  QHash<QString, std::size_t> serviceIndex;
  const auto service = [&](const std::string &raw) -> RideService & {
    const QString id = QString::fromStdString(trimmed(raw));
    auto found = serviceIndex.constFind(id);
    if (found != serviceIndex.constEnd()) return tables.services[*found];
    serviceIndex.insert(id, tables.services.size());
    tables.services.push_back({});
    tables.services.back().id = id;
    return tables.services.back();
  };
  {
    const GtfsCsvTable t = table(archive, QStringLiteral("calendar.txt"));
    static const char *const days[7] = {"monday", "tuesday",  "wednesday", "thursday",
                                        "friday", "saturday", "sunday"};
    int dayColumn[7];
    for (int d = 0; d < 7; ++d) dayColumn[d] = t.column(days[d]);
    const int id = t.column("service_id"), start = t.column("start_date"), end = t.column("end_date");
    for (const GtfsCsvRecord &r : t.records) {
      const QDate from = gtfsDate(r.at(start)), to = gtfsDate(r.at(end));
      if (!from.isValid() || !to.isValid() || to < from) continue;
      RideService &s = service(r.at(id));
      s.start = from;
      s.end = to;
      for (int d = 0; d < 7; ++d) s.weekdays[std::size_t(d)] = trimmed(r.at(dayColumn[d])) == "1";
    }
  }
  {
    const GtfsCsvTable t = table(archive, QStringLiteral("calendar_dates.txt"));
    const int id = t.column("service_id"), date = t.column("date"), kind = t.column("exception_type");
    for (const GtfsCsvRecord &r : t.records) {
      const QDate day = gtfsDate(r.at(date));
      const std::string type = trimmed(r.at(kind));
      if (!day.isValid() || (type != "1" && type != "2")) continue;
      RideService &s = service(r.at(id));
      if (int(s.added.size() + s.removed.size()) >= kRideMaxServiceDates) continue;
      (type == "1" ? s.added : s.removed).push_back(day);
    }
  }
  return tables;
}

RideData gtfsRideData(const GtfsRideTables &tables, const GtfsFeed &feed, const GtfsPattern &pattern) {
  RideData data;
  std::vector<std::string> stopIds;
  for (const int index : pattern.stops) {
    const GtfsStop &s = feed.stops[std::size_t(index)];
    stopIds.push_back(s.id);
    const auto found = tables.stops.find(s.id);
    RideStop stop = found != tables.stops.end() ? found->second : RideStop{};
    stop.id = QString::fromStdString(s.id);
    stop.name = s.name;
    data.stops.push_back(stop);
  }
  const std::string &routeId = feed.routes[std::size_t(pattern.route)].id;
  std::set<QString> servicesUsed;
  for (const GtfsRideTrip &trip : tables.trips) {
    if (trip.route != routeId || trip.direction != pattern.direction) continue;
    if (trip.stopTimes.size() != stopIds.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < stopIds.size(); ++i) same = trip.stopTimes[i].stop == stopIds[i];
    if (!same || int(data.trips.size()) >= kRideMaxTrips) continue;
    RideTrip t;
    t.id = QString::fromStdString(trip.id);
    t.service = QString::fromStdString(trip.service);
    t.headsign = QString::fromStdString(trip.headsign);
    for (const GtfsRideStopTime &st : trip.stopTimes) t.times.push_back(st.time);
    servicesUsed.insert(t.service);
    data.trips.push_back(std::move(t));
  }
  for (const RideService &s : tables.services)
    if (servicesUsed.count(s.id)) data.services.push_back(s);
  return data;
}

}  // namespace dez4
