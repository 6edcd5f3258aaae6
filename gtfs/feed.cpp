#include "gtfs/feed.h"

#include <algorithm>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>

#include "gtfs/fares_v2.h"
#include "gtfs/feed_archive.h"
#include "gtfs/feed_csv.h"
#include "gtfs/feed_text.h"
#include "platform/tool_language.h"

namespace dez4 {

namespace {

// Thrown inside the reader only; readGtfsFeed turns it into its result.
struct FeedError {
  GtfsProblem problem;
};

// Does not return, so the code after a failed check may rely on the check having passed. A line of
// 0 blames the file as a whole.
[[noreturn]] void fail(const QString &file, int line, const QString &text) {
  throw FeedError{{file, line, text}};
}

QString quoted(const std::string &text) { return QStringLiteral("\"%1\"").arg(QString::fromStdString(text)); }

// Strips spaces and tabs at both ends; text made of nothing else comes back empty, which the
// callers treat like a field left out.
std::string trimmed(const std::string &text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The whole trimmed text must be a number that fits an int: " 12 " gives 12, while "12a", "+5" and
// an empty text are refused. After a refusal value may still have been changed, as "12a" leaves 12
// in it, so it must not be used then.
bool readInt(const std::string &text, int &value) {
  const std::string t = trimmed(text);
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  return error == std::errc() && end == t.data() + t.size() && !t.empty();
}

// "H:MM:SS" or "HH:MM:SS"; hours may pass 24 for trips after midnight.
bool readTime(const std::string &text, int &seconds) {
  const std::string t = trimmed(text);
  const auto first = t.find(':');
  const auto second = first == std::string::npos ? first : t.find(':', first + 1);
  int h = 0, m = 0, s = 0;
  if (second == std::string::npos || !readInt(t.substr(0, first), h) ||
      !readInt(t.substr(first + 1, second - first - 1), m) || !readInt(t.substr(second + 1), s) || h < 0 ||
      m < 0 || m > 59 || s < 0 || s > 59)
    return false;
  // Written only once all three parts have passed, so a failed call leaves the caller's value
  // alone. "25:10:05" gives 90000 + 600 + 5 = 90605.
  seconds = h * 3600 + m * 60 + s;
  return true;
}

// Line breaks, tabs and other control characters of a name become spaces:
// every file the importer writes holds a name on one line.
std::string plainText(std::string text) {
  // Works on UTF-8 bytes. The bytes of a multi-byte character are all 0x80 or above, so the
  // single-byte test cannot hit inside one. The longer controls are matched as whole sequences and
  // shrink to one space at i, so the next step of the loop lands on the byte that followed them.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      text[i] = ' ';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      text.replace(i, 2, " ");  // C1 controls, U+0080 to U+009F
    } else if (c == 0xE2 && text.compare(i, 2, "\xE2\x80") == 0 && i + 2 < text.size() &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      text.replace(i, 3, " ");  // the line and paragraph separators
    }
  }
  return text;
}

// One file of the feed, open and read record by record.
struct Table {
  Table(const QString &name, std::unique_ptr<GtfsMember> opened)
      : file(name), member(std::move(opened)), csv(name, *member) {}
  QString file;
  // Must stay declared before csv: members are initialized in order of declaration, and csv is
  // built from *member.
  std::unique_ptr<GtfsMember> member;
  GtfsCsvReader csv;

  int column(const char *name) const { return csv.column(name); }
};

// Tells a stop_sequence given twice in a trip as its rows are read: among
// the rows of the trip being read (mostly in order, so a set is built only
// for rows that are not), and, for a trip whose rows come back after
// another's, among the rows it had first.
class SequenceWatch {
 public:
  SequenceWatch(const std::deque<GtfsStopTime> &rows, std::size_t trips) : rows_(rows), firstRun_(trips) {}

  // Whether the row's sequence is one its trip already has; the row is to be
  // added to the rows after this.
  bool seenBefore(const GtfsStopTime &time) {
    if (time.trip != trip_) {
      if (trip_ >= 0 && firstRun_[std::size_t(trip_)].second == 0)
        firstRun_[std::size_t(trip_)] = {runStart_, rows_.size() - runStart_};
      trip_ = time.trip;
      runStart_ = rows_.size();
      ordered_ = true;
      set_.clear();
    }
    const auto &[start, count] = firstRun_[std::size_t(time.trip)];
    for (std::size_t i = start; i < start + count; ++i)
      if (rows_[i].sequence == time.sequence) return true;
    if (rows_.size() == runStart_ || (ordered_ && time.sequence > rows_.back().sequence)) return false;
    if (ordered_) {
      ordered_ = false;
      for (std::size_t i = runStart_; i < rows_.size(); ++i) set_.insert(rows_[i].sequence);
    }
    return !set_.insert(time.sequence).second;
  }

 private:
  const std::deque<GtfsStopTime> &rows_;
  std::vector<std::pair<std::size_t, std::size_t>> firstRun_;  // per trip: its first rows, where and how many
  int trip_ = -1;
  std::size_t runStart_ = 0;
  bool ordered_ = true;  // the run's sequences so far rise
  std::unordered_set<int> set_;
};

class FeedReader {
 public:
  FeedReader(GtfsArchive &archive, int maxStopTimes) : archive_(archive), maxStopTimes_(maxStopTimes) {}

  GtfsFeed read() {
    readStops();
    readRoutes();
    readTrips();
    readStopTimes();
    readFares();
    if (const GtfsProblem problem = readGtfsFaresV2(archive_, feed_); !problem.ok()) throw FeedError{problem};
    readTranslations();
    leaveOutTrips();
    return std::move(feed_);
  }

 private:
  // Opens a table and reads its header, so that columns can be looked up at once. A member that is
  // there but cannot be opened ends the read even when the table is optional; null comes back only
  // for an optional table that the archive does not have.
  std::unique_ptr<Table> table(const char *name, bool required) {
    const QString file = QString::fromLatin1(name);
    QString problem;
    std::unique_ptr<GtfsMember> member = archive_.open(file, problem);
    if (!member) {
      if (!problem.isEmpty()) fail(file, 0, problem);
      if (required)
        fail(file, 0, toolText("the feed has no such file", "フィードにこのファイルがありません"));
      return nullptr;
    }
    auto t = std::make_unique<Table>(file, std::move(member));
    if (!t->csv.readHeader()) fail(file, t->csv.problemLine(), t->csv.problem());
    return t;
  }

  // Calls each(record) for every record of the table, in the file's order.
  template <typename Each>
  static void forEach(Table &t, Each each) {
    // The same record object is filled again for each row, so a callback must copy what it keeps.
    // next() also returns false on an error, which is why ok() is asked after the loop: otherwise
    // a damaged file would pass for a short one.
    GtfsCsvRecord record;
    while (t.csv.next(record)) each(record);
    if (!t.csv.ok()) fail(t.file, t.csv.problemLine(), t.csv.problem());
  }

  // A fault of one row: listed, and the import goes on without that row (or trip).
  void warn(const QString &file, int line, const QString &text, const QString &done) {
    feed_.warnings.push_back({{file, line, text}, done});
  }

  static QString rowLeftOut() { return toolText("the row is left out", "この行を使いません"); }
  static QString firstKept() { return toolText("the first one is kept", "最初のものを使います"); }
  static QString tripLeftOut() { return toolText("the trip is left out", "この便を使いません"); }

  static int need(const Table &table, const char *column) {
    const int index = table.column(column);
    if (index < 0)
      fail(table.file, 1,
           toolText("the column \"%1\" is missing", "列「%1」がありません").arg(QString::fromLatin1(column)));
    return index;
  }

  void readStops() {
    const auto t = table("stops.txt", true);
    const int id = need(*t, "stop_id"), name = need(*t, "stop_name");
    const int zone = t->column("zone_id"), type = t->column("location_type");
    const int parent = t->column("parent_station");
    forEach(*t, [&](const GtfsCsvRecord &r) {
      const std::string &stopId = r.at(id);
      if (stopId.empty()) return warn(t->file, r.line, toolText("stop_id is empty", "stop_id が空です"), rowLeftOut());
      int locationType = 0;
      if (!trimmed(r.at(type)).empty() && !readInt(r.at(type), locationType)) {
        warn(t->file, r.line, toolText("location_type is not a number", "location_type が数ではありません"),
             toolText("taken as a stop (0)", "停留所（0）とみなします"));
        locationType = 0;
      }
      if (locationType != 0) {
        // Stations, entrances and the like are places, never stops of a trip.
        places_.emplace(stopId, locationType);
        return;
      }
      if (!stopIndex_.emplace(stopId, int(feed_.stops.size())).second)
        return warn(t->file, r.line,
                    toolText("stop_id %1 appears twice", "stop_id %1 が2回あります").arg(quoted(stopId)),
                    firstKept());
      feed_.stops.push_back({stopId, trimmedName(QString::fromStdString(plainText(r.at(name)))), r.at(zone),
                             trimmed(r.at(parent)), r.line});
    });
  }

  void readRoutes() {
    const auto t = table("routes.txt", true);
    const int id = need(*t, "route_id"), shortName = t->column("route_short_name");
    forEach(*t, [&](const GtfsCsvRecord &r) {
      if (!feed_.routeIndex.emplace(r.at(id), int(feed_.routes.size())).second)
        return warn(t->file, r.line,
                    toolText("route_id %1 appears twice", "route_id %1 が2回あります").arg(quoted(r.at(id))),
                    firstKept());
      feed_.routes.push_back({r.at(id), r.at(shortName)});
    });
  }

  void readTrips() {
    const auto t = table("trips.txt", true);
    const int id = need(*t, "trip_id"), route = need(*t, "route_id");
    const int direction = t->column("direction_id"), headsign = t->column("trip_headsign");
    forEach(*t, [&](const GtfsCsvRecord &r) {
      const auto found = feed_.routeIndex.find(r.at(route));
      if (found == feed_.routeIndex.end()) {
        tripsLeftOut_.insert(r.at(id));  // its stop times go with it, unlisted
        return warn(t->file, r.line,
                    toolText("route_id %1 is not in routes.txt", "route_id %1 が routes.txt にありません")
                        .arg(quoted(r.at(route))),
                    tripLeftOut());
      }
      int dir = 0;
      if (!trimmed(r.at(direction)).empty() && !readInt(r.at(direction), dir)) {
        tripsLeftOut_.insert(r.at(id));
        return warn(t->file, r.line,
                    toolText("direction_id is not a number", "direction_id が数ではありません"), tripLeftOut());
      }
      // The stop times of a repeated trip_id cannot be told apart: all go to the first.
      if (!tripIndex_.emplace(r.at(id), int(feed_.trips.size())).second)
        return warn(t->file, r.line,
                    toolText("trip_id %1 appears twice", "trip_id %1 が2回あります").arg(quoted(r.at(id))),
                    firstKept());
      feed_.trips.push_back({r.at(id), found->second, dir, trimmedName(plainText(r.at(headsign)))});
    });
  }

  // The largest file of a feed: read record by record, keeping only what the importer needs.
  void readStopTimes() {
    const auto t = table("stop_times.txt", true);
    const int trip = need(*t, "trip_id"), stop = need(*t, "stop_id"), sequence = need(*t, "stop_sequence");
    const int departure = t->column("departure_time"), arrival = t->column("arrival_time");
    // A trip's rows usually stand together: a stop_sequence repeated among
    // them, or in a trip's rows that come back after others, is told at once
    // (a file of one block repeated, as a zip of a few MB that unpacks to a
    // GB is, stops there and then). The sort at the end finds any other.
    SequenceWatch watch(feed_.stopTimes, feed_.trips.size());
    const int pickup = t->column("pickup_type"), dropOff = t->column("drop_off_type");
    dropped_.assign(feed_.trips.size(), false);
    // A trip found faulty is listed once, at its first faulty row, and left out whole.
    const auto dropTrip = [&](int index, int line, const QString &text) {
      if (dropped_[std::size_t(index)]) return;
      dropped_[std::size_t(index)] = true;
      warn(t->file, line, text, tripLeftOut());
    };
    forEach(*t, [&](const GtfsCsvRecord &r) {
      if (feed_.stopTimes.size() >= std::size_t(maxStopTimes_))
        fail(t->file, r.line,
             toolText("more than %1 stop times, more than any feed holds",
                      "停車時刻が %1 を超え、フィードとして多すぎます")
                 .arg(maxStopTimes_));
      const auto tripFound = tripIndex_.find(r.at(trip));
      if (tripFound == tripIndex_.end()) {
        if (tripsLeftOut_.insert(r.at(trip)).second)
          warn(t->file, r.line,
               toolText("trip_id %1 is not in trips.txt", "trip_id %1 が trips.txt にありません")
                   .arg(quoted(r.at(trip))),
               toolText("its stop times are left out", "その停車時刻を使いません"));
        return;
      }
      const auto stopFound = stopIndex_.find(r.at(stop));
      if (stopFound == stopIndex_.end()) {
        if (places_.count(r.at(stop)))
          return dropTrip(tripFound->second, r.line,
                          toolText("stop_id %1 is a station (location_type %2), not a stop",
                                   "stop_id %1 は停留所ではなく駅などです（location_type %2）")
                              .arg(quoted(r.at(stop)), QString::number(places_.at(r.at(stop)))));
        return dropTrip(tripFound->second, r.line,
                        toolText("stop_id %1 is not in stops.txt", "stop_id %1 が stops.txt にありません")
                            .arg(quoted(r.at(stop))));
      }
      GtfsStopTime time{tripFound->second, 0, stopFound->second, r.line, -1, -1,
                        trimmed(r.at(pickup)) == "1", trimmed(r.at(dropOff)) == "1"};
      for (const auto &[column, value] :
           {std::pair{arrival, &time.arrivalTime}, {departure, &time.departureTime}})
        if (column >= 0 && (!readTime(r.at(column), *value) || *value >= 100 * 3600)) *value = -1;
      if (!readInt(r.at(sequence), time.sequence) || time.sequence < 0)
        return dropTrip(tripFound->second, r.line,
                        toolText("stop_sequence is not a whole number",
                                 "stop_sequence が0以上の整数ではありません"));
      const std::string &when = trimmed(r.at(departure)).empty() ? r.at(arrival) : r.at(departure);
      int seconds = 0;
      if (!trimmed(when).empty() && !readTime(when, seconds))
        return dropTrip(tripFound->second, r.line,
                        toolText("a time is not of the form HH:MM:SS", "時刻が HH:MM:SS の形ではありません"));
      if (watch.seenBefore(time)) twiceSequence(r.line, time.trip, time.sequence);
      feed_.stopTimes.push_back(time);
    });
    // Each trip's rows together, in stop_sequence order; a sequence twice in
    // a trip whose rows stood apart shows here.
    std::sort(feed_.stopTimes.begin(), feed_.stopTimes.end(),
              [](const GtfsStopTime &a, const GtfsStopTime &b) {
                return std::tie(a.trip, a.sequence, a.line) < std::tie(b.trip, b.sequence, b.line);
              });
    for (std::size_t i = 1; i < feed_.stopTimes.size(); ++i) {
      const GtfsStopTime &before = feed_.stopTimes[i - 1], &time = feed_.stopTimes[i];
      if (before.trip == time.trip && before.sequence == time.sequence)
        twiceSequence(time.line, time.trip, time.sequence);
    }
  }

  [[noreturn]] void twiceSequence(int line, int trip, int sequence) {
    fail(QStringLiteral("stop_times.txt"), line,
         toolText("trip_id \"%1\" has stop_sequence %2 twice",
                  "trip_id「%1」に stop_sequence %2 が2回あります")
             .arg(QString::fromStdString(feed_.trips[std::size_t(trip)].id), QString::number(sequence)));
  }

  void readFares() {
    const auto attributes = table("fare_attributes.txt", false);
    const auto rules = table("fare_rules.txt", false);
    feed_.hasFareRules = rules != nullptr;
    feed_.hasFareFiles = attributes || rules;
    if (!attributes && rules)
      fail(QStringLiteral("fare_attributes.txt"), 0,
           toolText("the feed has no such file, though it has fare_rules.txt",
                    "fare_rules.txt はあるのに、フィードにこのファイルがありません"));
    if (!attributes) return;
    const int id = need(*attributes, "fare_id"), price = need(*attributes, "price");
    std::unordered_map<std::string, int> fareIndex;
    forEach(*attributes, [&](const GtfsCsvRecord &r) {
      // Prices are whole yen, though some feeds write them as "200.0".
      const std::string text = trimmed(r.at(price));
      double value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 ||
          value > 32767 || value != std::floor(value)) {
        badFares_.insert(r.at(id));  // its rules go with it, unlisted
        return warn(attributes->file, r.line,
                    toolText("price is not a whole number of yen from 0 to 32767",
                             "price が 0～32767 の整数（円）ではありません"),
                    toolText("the fare is left out", "この運賃を使いません"));
      }
      if (!fareIndex.emplace(r.at(id), int(feed_.fares.size())).second)
        return warn(attributes->file, r.line,
                    toolText("fare_id %1 appears twice", "fare_id %1 が2回あります").arg(quoted(r.at(id))),
                    firstKept());
      feed_.fares.push_back({r.at(id), int(value)});
    });

    if (!rules) return;
    const int fare = need(*rules, "fare_id"), route = rules->column("route_id");
    const int origin = rules->column("origin_id"), destination = rules->column("destination_id");
    const int contains = rules->column("contains_id");
    forEach(*rules, [&](const GtfsCsvRecord &r) {
      const auto found = fareIndex.find(r.at(fare));
      if (found == fareIndex.end()) {
        if (badFares_.count(r.at(fare))) return;
        return warn(rules->file, r.line,
                    toolText("fare_id %1 is not in fare_attributes.txt",
                             "fare_id %1 が fare_attributes.txt にありません")
                        .arg(quoted(r.at(fare))),
                    rowLeftOut());
      }
      feed_.fareRules.push_back(
          {found->second, r.at(route), r.at(origin), r.at(destination), r.at(contains)});
    });
  }

  // Two layouts: the current one (table_name, field_name, language,
  // translation, record_id or field_value) and the older GTFS-JP one
  // (trans_id, lang, translation), keyed by the Japanese text itself.
  void readTranslations() {
    const auto t = table("translations.txt", false);
    if (!t) return;
    const auto isReading = [](const std::string &language) {
      return QString::fromStdString(trimmed(language))
                 .compare(QLatin1String("ja-Hrkt"), Qt::CaseInsensitive) == 0;
    };
    // Readings are looked up by the name as the stops file gives it, so they
    // are keyed by the same plain form.
    const auto key = [](const std::string &name) {
      return trimmedName(QString::fromStdString(plainText(name)));
    };
    const auto isOtherName = [](const std::string &language) {
      const QString code = QString::fromStdString(trimmed(language));
      return !code.isEmpty() && code.compare(QLatin1String("ja"), Qt::CaseInsensitive) != 0 &&
             code.compare(QLatin1String("ja-Hrkt"), Qt::CaseInsensitive) != 0;
    };
    const auto otherName = [](const std::string &language, const std::string &text) {
      return std::pair(QString::fromStdString(trimmed(language)), QString::fromStdString(text));
    };
    if (t->column("table_name") >= 0) {
      const int table = t->column("table_name"), field = need(*t, "field_name");
      const int language = need(*t, "language"), translation = need(*t, "translation");
      const int recordId = t->column("record_id"), fieldValue = t->column("field_value");
      forEach(*t, [&](const GtfsCsvRecord &r) {
        // A headsign's translation is keyed by its text, as the older layout keys every name.
        if (r.at(table) == "trips" && r.at(field) == "trip_headsign") {
          if (isOtherName(r.at(language)) && !r.at(fieldValue).empty())
            feed_.namesByName[key(r.at(fieldValue))].push_back(otherName(r.at(language), r.at(translation)));
          return;
        }
        if (r.at(table) != "stops" || r.at(field) != "stop_name") return;
        if (isOtherName(r.at(language))) {
          if (!r.at(recordId).empty())
            feed_.namesByStopId[r.at(recordId)].push_back(otherName(r.at(language), r.at(translation)));
          else if (!r.at(fieldValue).empty())
            feed_.namesByName[key(r.at(fieldValue))].push_back(otherName(r.at(language), r.at(translation)));
          return;
        }
        if (!isReading(r.at(language))) return;
        const QString reading = QString::fromStdString(r.at(translation));
        if (!r.at(recordId).empty())
          feed_.readingByStopId.emplace(r.at(recordId), reading);
        else if (!r.at(fieldValue).empty())
          feed_.readingByName.insert(key(r.at(fieldValue)), reading);
      });
      return;
    }
    if (t->column("trans_id") < 0)
      fail(t->file, 1,
           toolText("the columns are neither table_name,field_name,... nor trans_id,lang,translation",
                    "列が table_name,field_name,… でも trans_id,lang,translation でもありません"));
    const int id = need(*t, "trans_id"), language = need(*t, "lang"), translation = need(*t, "translation");
    forEach(*t, [&](const GtfsCsvRecord &r) {
      if (isReading(r.at(language)))
        feed_.readingByName.insert(key(r.at(id)), QString::fromStdString(r.at(translation)));
      else if (isOtherName(r.at(language)))
        feed_.namesByName[key(r.at(id))].push_back(otherName(r.at(language), r.at(translation)));
    });
  }

  // The stop times of the trips found faulty go; then each trip whose times
  // go backwards along stop_sequence is marked (and listed) for the ride file.
  void leaveOutTrips() {
    std::erase_if(feed_.stopTimes, [&](const GtfsStopTime &time) { return dropped_[std::size_t(time.trip)]; });
    std::vector<int> order(feed_.stopTimes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const GtfsStopTime &x = feed_.stopTimes[std::size_t(a)], &y = feed_.stopTimes[std::size_t(b)];
      return x.trip != y.trip ? x.trip < y.trip : x.sequence < y.sequence;
    });
    int trip = -1, latest = -1;
    for (const int i : order) {
      const GtfsStopTime &time = feed_.stopTimes[std::size_t(i)];
      if (time.trip != trip) trip = time.trip, latest = -1;
      GtfsTrip &t = feed_.trips[std::size_t(trip)];
      for (const int at : {time.arrivalTime, time.departureTime}) {
        if (at < 0) continue;
        if (at < latest && !t.timesGoBack) {
          t.timesGoBack = true;
          warn(QStringLiteral("stop_times.txt"), time.line,
               toolText("the times of trip_id %1 go backwards", "trip_id %1 の時刻が戻っています")
                   .arg(quoted(t.id)),
               toolText("the board shows the trip; the ride file leaves it out",
                        "表示器には使い、乗車ファイルには入れません"));
        }
        latest = std::max(latest, at);
      }
    }
  }

  GtfsArchive &archive_;
  int maxStopTimes_;
  GtfsFeed feed_;
  std::vector<bool> dropped_;  // by trip index: a stop time named something the feed lacks
  std::unordered_set<std::string> tripsLeftOut_;
  std::unordered_set<std::string> badFares_;
  std::unordered_map<std::string, int> stopIndex_;
  std::unordered_map<std::string, int> tripIndex_;
  std::unordered_map<std::string, int> places_;  // stop_id of a station and the like → location_type
};

}  // namespace

QString GtfsProblem::describe() const {
  QString where = file;
  if (line > 0) where += QLatin1Char(':') + QString::number(line);
  return where.isEmpty() ? text : where + QStringLiteral(": ") + text;
}

QString GtfsWarning::describe() const { return problem.describe() + QStringLiteral("; ") + done; }

QStringList gtfsFeedFiles() {
  return QStringList{QStringLiteral("stops.txt"),           QStringLiteral("routes.txt"),
                     QStringLiteral("trips.txt"),           QStringLiteral("stop_times.txt"),
                     QStringLiteral("fare_attributes.txt"), QStringLiteral("fare_rules.txt"),
                     QStringLiteral("translations.txt")} +
         gtfsFaresV2Files();
}

GtfsFeedResult readGtfsFeed(const QString &path, const GtfsReadLimits &limits) {
  GtfsFeedResult result;
  QString problem;
  const std::unique_ptr<GtfsArchive> archive = openGtfsArchive(path, gtfsFeedFiles(), problem, limits);
  if (!archive) {
    result.problem = {QString(), 0, problem};  // the caller names the feed
    return result;
  }
  return readGtfsFeed(*archive);
}

GtfsFeedResult readGtfsFeed(GtfsArchive &archive, int maxStopTimes) {
  GtfsFeedResult result;
  try {
    result.feed = FeedReader(archive, maxStopTimes).read();
  } catch (const FeedError &error) {
    result.problem = error.problem;
  }
  return result;
}

}  // namespace dez4
