/*
 * Converts a route's ride data to comma-separated text and back, one record per line, with the
 * kind of record in the first field. writeRideFile emits the header, zone, stops, services and
 * trips in that order; parseRideFile walks the bytes once and needs the stops before the trips,
 * because the number of stops fixes the width of a trip line. The field writers and parsers mirror
 * one another: empty text stands for an unknown value (-1 in numbers), and -2 from a number parser
 * means unreadable text. The first problem ends the parse and discards what was read so far.
 */
#include "gtfs/ride_file.h"

#include <QHash>
#include <cmath>
#include <deque>

#include "platform/user_file.h"

namespace dez4 {

namespace {

const QByteArray kMagic = "dez4-ride";
constexpr int kVersion = 1;

// Line breaks become spaces even in text that gets quoted, because parseRideFile cuts the file at
// '\n' before it looks at quotes.
QByteArray field(const QString &text) {
  QString clean = text;
  clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  QByteArray bytes = clean.toUtf8();
  if (!bytes.contains(',') && !bytes.contains('"') && !bytes.startsWith(' ') && !bytes.startsWith('#'))
    return bytes;
  // Quotes inside are doubled, which splitFields undoes: a"b is written as "a""b".
  return '"' + bytes.replace("\"", "\"\"") + '"';
}

// Hours run on past 24 for trips after midnight: 90605 seconds gives 25:10:05. A negative time
// gives the empty field that parseTime reads back as -1.
QByteArray timeField(int seconds) {
  if (seconds < 0) return {};
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'))
      .toLatin1();
}

QByteArray dateField(const QDate &date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
}

QByteArray coordinate(double value) { return QByteArray::number(value, 'f', 6); }

QByteArray sequenceField(int sequence) { return sequence >= 0 ? QByteArray::number(sequence) : QByteArray(); }

// A stop_sequence: a whole number from 0 to kRideMaxSequence; "" is -1; -2 for
// anything else.
int parseSequence(QByteArrayView text) {
  if (text.isEmpty()) return -1;
  // Nine digits at most keeps the value within kRideMaxSequence, so toInt below cannot overflow.
  if (text.size() > 9) return -2;
  // Checked by hand because toInt alone would also take a sign.
  for (const char c : text)
    if (c < '0' || c > '9') return -2;
  return text.toInt();
}

// An IANA zone name: letters, digits and "/_+-", as agency_timezone gives it.
bool isZoneName(QByteArrayView text) {
  if (text.isEmpty() || text.size() > 64) return false;
  for (const char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
          c == '_' || c == '+' || c == '-'))
      return false;
  return true;
}

// One line's fields: split at commas, a field in double quotes may hold
// commas and doubled quotes. False for a quote left open or text after a
// closing quote. The fields look into the line; a quoted field with a
// doubled quote is unescaped into the store (a file's largest lines, the
// trips', hold thousands of fields and no quotes, so nothing is copied).
bool splitFields(QByteArrayView line, std::vector<QByteArrayView> &fields, std::deque<QByteArray> &store) {
  // Both outputs are reused from line to line, so the views of one line die at the next call. On
  // success there is at least one field, even for an empty line.
  fields.clear();
  store.clear();
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (true) {
    if (i < n && line[i] == '"') {
      const qsizetype start = ++i;
      bool doubled = false;
      while (true) {
        if (i >= n) return false;
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            doubled = true;
            // A doubled quote is content, so the scan steps over both characters; a single one
            // ends the field and leaves i on it.
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      const QByteArrayView inside = line.sliced(start, i - start);
      ++i;  // the closing quote
      if (i < n && line[i] != ',') return false;
      if (doubled) {
        // The view points into the stored copy. A deque does not move its elements on push_back,
        // so views taken earlier on the line stay valid.
        store.push_back(inside.toByteArray().replace("\"\"", "\""));
        fields.push_back(store.back());
      } else {
        fields.push_back(inside);
      }
    } else {
      qsizetype end = i;
      while (end < n && line[end] != ',') ++end;
      const QByteArrayView value = line.sliced(i, end - i);
      // A quote counts as such only at the very start of a field; a"b without outer quotes is
      // refused.
      if (value.contains('"')) return false;
      fields.push_back(value);
      i = end;
    }
    if (i >= n) return true;
    ++i;  // the comma
    if (i == n) {
      fields.emplace_back();
      return true;
    }
  }
}

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// "HH:MM:SS" (or H:MM:SS), hours up to 99; "" is -1; -2 for anything else.
int parseTime(QByteArrayView t) {
  if (t.isEmpty()) return -1;
  // ":MM:SS" takes six characters, so "8:05:00" gives h = 1. Shorter text gives zero or less and
  // is refused before any character is indexed.
  const qsizetype h = t.size() - 6;  // the hours' digits
  if ((h != 1 && h != 2) || t[h] != ':' || t[h + 3] != ':') return -2;
  int hours = 0;
  for (qsizetype k = 0; k < h; ++k) {
    if (digit(t[k]) < 0) return -2;
    hours = hours * 10 + digit(t[k]);
  }
  const int m1 = digit(t[h + 1]), m2 = digit(t[h + 2]), s1 = digit(t[h + 4]), s2 = digit(t[h + 5]);
  if (m1 < 0 || m2 < 0 || s1 < 0 || s2 < 0 || m1 > 5 || s1 > 5) return -2;
  // "25:10:05" gives 25 * 3600 + 10 * 60 + 5 = 90605.
  return hours * 3600 + (m1 * 10 + m2) * 60 + s1 * 10 + s2;
}

bool parseDate(QByteArrayView text, QDate &date) {
  if (text.size() != 8) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  // The digits alone prove little: 20230230 passes the loop above and is refused by isValid. The
  // output date is overwritten even then.
  date = QDate(text.first(4).toInt(), text.sliced(4, 2).toInt(), text.sliced(6, 2).toInt());
  return date.isValid();
}

// The limit applies to both signs. The value is overwritten even on failure, so callers must go by
// the result.
bool parseCoordinate(QByteArrayView text, double limit, double &value) {
  bool ok = false;
  value = text.toDouble(&ok);
  return ok && std::isfinite(value) && std::fabs(value) <= limit;
}

}  // namespace

// Exceptions outrank the weekly pattern, and a removal outranks an addition: a date in both lists
// does not run. The period includes its first and last day.
bool RideService::runsOn(const QDate &date) const {
  for (const QDate &d : removed)
    if (d == date) return false;
  for (const QDate &d : added)
    if (d == date) return true;
  // A service without a weekly pattern gets here for dates outside both lists, and does not run on
  // them.
  if (!start.isValid() || date < start || date > end) return false;
  // QDate counts Monday as 1, the array as 0.
  return weekdays[std::size_t(date.dayOfWeek() - 1)];
}

// Returns nullptr for an unknown id, which can happen for a trip's service since the parser does
// not match the two. The pointer lasts until the services vector changes.
const RideService *RideData::service(const QString &id) const {
  for (const RideService &s : services)
    if (s.id == id) return &s;
  return nullptr;
}

const RideTrip *RideData::trip(const QString &id) const {
  for (const RideTrip &t : trips)
    if (t.id == id) return &t;
  return nullptr;
}

bool isRideZoneName(const QString &name) {
  // The Latin-1 and UTF-8 forms agree only for ASCII text, so a character that toLatin1 had to
  // replace cannot slip through.
  return isZoneName(name.toLatin1()) && name.toLatin1() == name.toUtf8();
}

int RideData::stopSequence(const RideTrip &trip, std::size_t index) const {
  // A trip's own list replaces the stops' numbers as a whole: a -1 in it is returned as it is,
  // without a look at the stop.
  if (index < trip.sequences.size()) return trip.sequences[index];
  return index < stops.size() ? stops[index].sequence : -1;
}

QString rideFileName(int route) { return QStringLiteral("%1ride.csv").arg(route); }
// The text goes through its number, so "007" gives 7ride.csv.
QString rideFileName(const QString &route) { return rideFileName(route.toInt()); }

// The order of the blocks matters to parseRideFile: stops before trips, and a trip_sequence line
// directly behind its trip. Trips must carry one time per stop, or the parser refuses their line.
QByteArray writeRideFile(const RideData &data) {
  QByteArray out = kMagic + ',' + QByteArray::number(kVersion) + '\n';
  if (!data.timeZone.isEmpty()) out += "timezone," + field(data.timeZone) + '\n';
  for (const RideStop &s : data.stops) {
    // A stop without a position keeps its two coordinate fields, empty, so that the name stays in
    // the fifth field.
    out += "stop," + field(s.id) + ',' + (s.hasPosition ? coordinate(s.latitude) : QByteArray()) + ',' +
           (s.hasPosition ? coordinate(s.longitude) : QByteArray()) + ',' + field(s.name);
    if (s.sequence >= 0) out += ',' + sequenceField(s.sequence);
    out += '\n';
  }
  for (const RideService &s : data.services) {
    QByteArray days;
    for (const bool d : s.weekdays) days += d ? '1' : '0';
    // A service without a weekly pattern gets no service line; its service_date lines alone bring
    // it back on reading.
    if (s.start.isValid())
      out += "service," + field(s.id) + ',' + days + ',' + dateField(s.start) + ',' + dateField(s.end) + '\n';
    for (const QDate &d : s.added) out += "service_date," + field(s.id) + ',' + dateField(d) + ",added\n";
    for (const QDate &d : s.removed) out += "service_date," + field(s.id) + ',' + dateField(d) + ",removed\n";
  }
  for (const RideTrip &t : data.trips) {
    out += "trip," + field(t.id) + ',' + field(t.service) + ',' + field(t.headsign);
    for (const RideTime &time : t.times)
      out += ',' + timeField(time.arrival) + ',' + timeField(time.departure);
    out += '\n';
    // A trip_sequence line is written only when some number differs from the stop's. An empty list
    // never differs, so trips that share the stops' numbering cost no extra line.
    bool own = false;
    for (std::size_t i = 0; i < t.sequences.size() && i < data.stops.size(); ++i)
      own = own || t.sequences[i] != data.stops[i].sequence;
    if (!own) continue;
    out += "trip_sequence," + field(t.id);
    // The list is written in full, unknown numbers as empty fields, since the parser wants one
    // field per stop.
    for (std::size_t i = 0; i < data.stops.size(); ++i) out += ',' + sequenceField(data.stopSequence(t, i));
    out += '\n';
  }
  return out;
}

RideFileResult parseRideFile(const QByteArray &bytes) {
  RideFileResult result;
  RideData &data = result.data;
  QHash<QString, std::size_t> serviceIndex;
  // Finds or creates the service, so service and service_date lines may come in either order. The
  // hash holds positions because the vector may reallocate; for the same reason the returned
  // reference must not be kept past the next call.
  const auto serviceFor = [&](const QString &id) -> RideService & {
    auto found = serviceIndex.constFind(id);
    if (found != serviceIndex.constEnd()) return data.services[*found];
    serviceIndex.insert(id, data.services.size());
    data.services.push_back({});
    data.services.back().id = id;
    return data.services.back();
  };
  // Clears the data, so a caller never sees half a file next to a problem.
  const auto fail = [&](int line, const QString &problem) {
    result.data = {};
    result.line = line;
    result.problem = problem;
    return result;
  };

  std::vector<QByteArrayView> f;
  std::deque<QByteArray> unquoted;
  QHash<QString, bool> tripIds;
  int lineNo = 0;
  bool headerSeen = false;
  // Skips a UTF-8 byte order mark, which would otherwise become part of the header's first field.
  qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (at < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) end = bytes.size();
    QByteArrayView line = QByteArrayView(bytes).sliced(at, end - at);
    at = end + 1;
    // Counted before blank lines and '#' lines are skipped, so that reported numbers match the
    // file as an editor shows it.
    ++lineNo;
    if (line.endsWith('\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    if (!splitFields(line, f, unquoted))
      return fail(lineNo, QStringLiteral("引用符の閉じていない欄があります"));
    const QByteArrayView kind = f[0];
    if (!headerSeen) {
      if (kind != kMagic || f.size() != 2)
        return fail(lineNo, QStringLiteral("運行データの見出し行 \"dez4-ride,1\" がありません"));
      if (f[1] != QByteArray::number(kVersion))
        return fail(lineNo,
                    QStringLiteral("この版の運行データ (%1) は読めません").arg(QString::fromUtf8(f[1])));
      headerSeen = true;
      continue;
    }
    if (kind == "stop") {
      if (f.size() != 5 && f.size() != 6)
        return fail(lineNo, QStringLiteral("stop の行には 4 つ (か 5 つ) の欄が要ります"));
      // A stop added after a trip would leave that trip with fewer times than the route has stops.
      if (!data.trips.empty()) return fail(lineNo, QStringLiteral("stop の行は trip の行より前に置きます"));
      if (int(data.stops.size()) >= kRideMaxStops)
        return fail(lineNo, QStringLiteral("停留所が %1 を超えています").arg(kRideMaxStops));
      RideStop stop;
      stop.id = QString::fromUtf8(f[1]);
      stop.name = QString::fromUtf8(f[4]);
      // Both fields empty means no position. With just one filled, the empty one fails to parse
      // and the line is refused.
      if (!f[2].isEmpty() || !f[3].isEmpty()) {
        if (!parseCoordinate(f[2], 90, stop.latitude) || !parseCoordinate(f[3], 180, stop.longitude))
          return fail(lineNo, QStringLiteral("緯度・経度が読めません"));
        stop.hasPosition = true;
      }
      if (f.size() == 6) {
        stop.sequence = parseSequence(f[5]);
        if (stop.sequence == -2) return fail(lineNo, QStringLiteral("stop_sequence が読めません"));
      }
      data.stops.push_back(stop);
    } else if (kind == "timezone") {
      if (f.size() != 2 || !isZoneName(f[1]))
        return fail(lineNo, QStringLiteral("timezone の行には時間帯の名前 (Asia/Tokyo など) を1つ書きます"));
      if (!data.timeZone.isEmpty()) return fail(lineNo, QStringLiteral("timezone の行が2つあります"));
      data.timeZone = QString::fromLatin1(f[1]);
    } else if (kind == "trip_sequence") {
      // Compared with the last trip read, so the trip must already exist and the id must be
      // repeated exactly.
      if (data.trips.empty() || f.size() < 2 || QString::fromUtf8(f[1]) != data.trips.back().id)
        return fail(lineNo, QStringLiteral("trip_sequence の行はその便の trip の行のすぐ後に置きます"));
      RideTrip &trip = data.trips.back();
      if (!trip.sequences.empty()) return fail(lineNo, QStringLiteral("trip_sequence の行が2つあります"));
      if (f.size() != 2 + data.stops.size())
        return fail(lineNo, QStringLiteral("trip_sequence の行には停留所 %1 か所の stop_sequence が要ります")
                                .arg(data.stops.size()));
      for (std::size_t s = 0; s < data.stops.size(); ++s) {
        const int sequence = parseSequence(f[2 + s]);
        if (sequence == -2)
          return fail(lineNo, QStringLiteral("停留所 %1 の stop_sequence が読めません").arg(s + 1));
        trip.sequences.push_back(sequence);
      }
    } else if (kind == "service") {
      if (f.size() != 5) return fail(lineNo, QStringLiteral("service の行には 4 つの欄が要ります"));
      RideService &s = serviceFor(QString::fromUtf8(f[1]));
      if (f[2].size() != 7) return fail(lineNo, QStringLiteral("曜日は月曜から7桁の 0/1 で書きます"));
      for (int d = 0; d < 7; ++d) {
        if (f[2][d] != '0' && f[2][d] != '1')
          return fail(lineNo, QStringLiteral("曜日は月曜から7桁の 0/1 で書きます"));
        s.weekdays[std::size_t(d)] = f[2][d] == '1';
      }
      if (!parseDate(f[3], s.start) || !parseDate(f[4], s.end) || s.end < s.start)
        return fail(lineNo, QStringLiteral("運行期間の日付が読めません"));
    } else if (kind == "service_date") {
      if (f.size() != 4) return fail(lineNo, QStringLiteral("service_date の行には 3 つの欄が要ります"));
      RideService &s = serviceFor(QString::fromUtf8(f[1]));
      QDate date;
      if (!parseDate(f[2], date)) return fail(lineNo, QStringLiteral("日付が読めません"));
      // The bound covers additions and removals of a service together.
      if (int(s.added.size() + s.removed.size()) >= kRideMaxServiceDates)
        return fail(lineNo, QStringLiteral("運行日の例外が多すぎます"));
      if (f[3] == "added")
        s.added.push_back(date);
      else if (f[3] == "removed")
        s.removed.push_back(date);
      else
        return fail(lineNo, QStringLiteral("service_date の種類は added か removed です"));
    } else if (kind == "trip") {
      if (data.stops.empty()) return fail(lineNo, QStringLiteral("trip の行より前に stop の行が要ります"));
      if (int(data.trips.size()) >= kRideMaxTrips)
        return fail(lineNo, QStringLiteral("便が %1 を超えています").arg(kRideMaxTrips));
      // Kind, id, service and headsign, then two times per stop: a route of 3 stops needs 4 + 6 =
      // 10 fields.
      if (f.size() != 4 + 2 * data.stops.size())
        return fail(
            lineNo,
            QStringLiteral("trip の行には停留所 %1 か所の到着・発車時刻が要ります").arg(data.stops.size()));
      RideTrip trip;
      trip.id = QString::fromUtf8(f[1]);
      if (trip.id.isEmpty() || tripIds.contains(trip.id))
        return fail(lineNo, QStringLiteral("便の ID が空か、重なっています"));
      tripIds.insert(trip.id, true);
      trip.service = QString::fromUtf8(f[2]);
      trip.headsign = QString::fromUtf8(f[3]);
      trip.line = lineNo;
      for (std::size_t s = 0; s < data.stops.size(); ++s) {
        // Stop s has its arrival in field 4 + 2s and its departure in the next one: fields 6 and 7
        // for the second stop.
        RideTime time{parseTime(f[4 + 2 * s]), parseTime(f[5 + 2 * s])};
        if (time.arrival == -2 || time.departure == -2)
          return fail(lineNo, QStringLiteral("停留所 %1 の時刻が読めません").arg(s + 1));
        trip.times.push_back(time);
      }
      data.trips.push_back(std::move(trip));
    } else {
      // The kind is cut to 40 bytes to keep the message short whatever the line holds.
      return fail(lineNo, QStringLiteral("知らない行の種類 \"%1\" です")
                              .arg(QString::fromUtf8(kind.first(std::min<qsizetype>(40, kind.size())))));
    }
  }
  if (!headerSeen) return fail(0, QStringLiteral("運行データが空です"));
  // Trips are not required: a file with two stops and no trip is accepted.
  if (data.stops.size() < 2) return fail(0, QStringLiteral("停留所が2つ以上ありません"));
  return result;
}

// A failure to read leaves line at 0, meaning the file as a whole, and puts the path in the
// message; a missing file has its own wording.
RideFileResult readRideFile(const QString &path) {
  const UserFileBytes read = readUserFile(path, kRideFileMaxBytes);
  if (!read.ok()) {
    RideFileResult result;
    result.problem =
        read.error == UserFileError::Missing
            ? QStringLiteral("運行データ %1 がありません").arg(path)
            : QStringLiteral("運行データ %1 が読めません (%2)").arg(path, userFileErrorText(read.error));
    return result;
  }
  return parseRideFile(read.bytes);
}

}  // namespace dez4
