#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "gtfs/feed_archive.h"

namespace dez4 {

// A GTFS-JP feed read into memory: what the importer needs of its stops,
// routes, trips, stop times, fares and readings, with every reference between
// the files checked. Parent stations and other places that are not stops
// (location_type 1 to 4) are left out.

struct GtfsProblem {
  QString file;  // "stops.txt", or the feed itself when empty
  int line = 0;  // 0 for the file as a whole
  QString text;

  bool ok() const { return text.isEmpty(); }
  // "file:line: text", as the tool prints it.
  QString describe() const;
};

// A fault of one row that the reader worked round: what is wrong, and what
// was done about it (the row or the trip left out, the first kept...).
struct GtfsWarning {
  GtfsProblem problem;
  QString done;

  // "file:line: text; done", as the tool lists it.
  QString describe() const;
};

struct GtfsStop {
  std::string id;
  // Line breaks and other control characters already made spaces, blanks at either end removed.
  QString name;
  std::string zone;
  std::string parentStation;  // empty when the stop belongs to no station
  int line = 0;
};

struct GtfsRoute {
  std::string id;
  std::string shortName;
};

struct GtfsTrip {
  std::string id;
  int route = 0;         // index into routes
  int direction = 0;     // direction_id, 0 when the feed leaves it empty
  std::string headsign;  // control characters already made spaces, blanks at either end removed
  // Its times go backwards along stop_sequence: the board still shows its
  // stops, but a timed ride cannot follow it.
  bool timesGoBack = false;
};

struct GtfsStopTime {
  int trip = 0;  // index into trips
  int sequence = 0;
  int stop = 0;  // index into stops
  int line = 0;
  // The two times as given, seconds after midnight of the service day: -1
  // when empty or past 99:59:59.
  int arrivalTime = -1;
  int departureTime = -1;
  // pickup_type 1 and drop_off_type 1: nobody may board, or alight, here on this trip.
  bool noPickup = false;
  bool noDropOff = false;

  // The departure, or else the arrival; -1 when neither is given.
  int departure() const { return departureTime >= 0 ? departureTime : arrivalTime; }
};

struct GtfsFareRule {
  int fare = 0;  // index into fares
  std::string route;
  std::string origin;
  std::string destination;
  std::string contains;
};

struct GtfsFare {
  std::string id;
  int price = 0;  // yen
};

struct GtfsFeed {
  std::vector<GtfsStop> stops;
  std::vector<GtfsRoute> routes;
  std::vector<GtfsTrip> trips;
  // By trip, then stop_sequence (the file's order where those are equal). A
  // deque: no copy of them all as they grow, and no room held beyond them.
  std::deque<GtfsStopTime> stopTimes;
  std::vector<GtfsFare> fares;
  std::vector<GtfsFareRule> fareRules;
  bool hasFareRules = false;  // fare_rules.txt is there (it may be left out for one flat fare)
  bool hasFareFiles = false;  // either fare_attributes.txt or fare_rules.txt is there
  // What of the newer fare files was not used, or used otherwise (each with its count).
  QStringList fareNotes;
  // Faults of single rows, each worked round, in the order met.
  std::vector<GtfsWarning> warnings;
  std::unordered_map<std::string, int> routeIndex;
  // ja-Hrkt readings of stop names from translations.txt, by stop_id or by the name itself.
  std::unordered_map<std::string, QString> readingByStopId;
  QHash<QString, QString> readingByName;
  // Stop names in other languages (all but ja and ja-Hrkt), in file order:
  // language code and text, by stop_id or by the Japanese name itself.
  std::unordered_map<std::string, std::vector<std::pair<QString, QString>>> namesByStopId;
  QHash<QString, std::vector<std::pair<QString, QString>>> namesByName;
};

struct GtfsFeedResult {
  GtfsFeed feed;
  GtfsProblem problem;

  bool ok() const { return problem.ok(); }
};

// The files of a feed the reader reads.
QStringList gtfsFeedFiles();

// No operator's feed comes near: a stop_times.txt of more rows is refused as
// it is read, which bounds what the reader keeps (24 bytes a row).
inline constexpr int kGtfsMaxStopTimes = 8'000'000;

// Reads a feed from a zip archive or from a folder holding its .txt files.
GtfsFeedResult readGtfsFeed(const QString &path, const GtfsReadLimits &limits = {});
// Reads a feed from an archive already open; at most maxStopTimes rows of
// stop_times.txt are kept.
GtfsFeedResult readGtfsFeed(GtfsArchive &archive, int maxStopTimes = kGtfsMaxStopTimes);

}  // namespace dez4
