/*
 * Lists the trips of one route's ride file as text, one line per trip in order of first departure,
 * under a heading that counts the trips running on the chosen day. Arguments are checked first,
 * then the file is read, and the date is settled last, because the default day depends on the time
 * zone in the data. Each trip is planned to get its times and matched with its service to get its
 * days. The lines are held as rows until all trips are done, since both the sorting and the
 * heading's count need the whole set.
 */
#include "tools/trips_command.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <climits>

#include "gtfs/ride_file.h"
#include "platform/system_services.h"
#include "platform/tool_language.h"
#include "ride/timetable_day.h"
#include "ride/timetable_plan.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

namespace {

// The service's days in English, as serviceDaysText() says them in Japanese.
QString serviceDaysEnglish(const RideData &data, const RideTrip &trip) {
  const RideService *s = data.service(trip.service);
  if (!s) return QStringLiteral("days unknown");
  // Without a valid start date the weekday pattern is not used: the service is described by its
  // added dates alone. Three added dates with 1 April in front give "4/1 and 2 more".
  if (!s->start.isValid()) {
    if (s->added.empty()) return QStringLiteral("no days");
    const QString first = s->added.front().toString(QStringLiteral("M/d"));
    return s->added.size() == 1 ? first : QStringLiteral("%1 and %2 more").arg(first).arg(s->added.size() - 1);
  }
  static const char *const names[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  const auto &w = s->weekdays;
  QStringList days;
  for (int d = 0; d < 7; ++d)
    if (w[std::size_t(d)]) days << QString::fromLatin1(names[d]);
  // The list was filled from Monday to Sunday, so comparing it with these fixed lists needs no
  // sorting. Monday and Wednesday alone fall through to "Mon Wed".
  QString text = days.size() == 7                                                   ? QStringLiteral("daily")
                 : days == QStringList{"Mon", "Tue", "Wed", "Thu", "Fri"}           ? QStringLiteral("weekdays")
                 : days == QStringList{"Sat", "Sun"}                                ? QStringLiteral("weekends")
                 : days.isEmpty() ? QStringLiteral("no weekdays")
                                  : days.join(u' ');
  // Added and removed dates are summed, so two added and one removed read "(3 exceptions)".
  if (!s->added.empty() || !s->removed.empty())
    text += QStringLiteral(" (%1 exceptions)").arg(s->added.size() + s->removed.size());
  return text;
}

struct Row {
  int first = INT_MAX;  // seconds; INT_MAX for a trip that cannot play
  QString line;
};

}  // namespace

int runTripsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QStringList positional;
  QString dateText;
  bool dateGiven = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a == QLatin1String("--date") || a.startsWith(QLatin1String("--date="))) {
      if (dateGiven)
        return reportUsageError(err, toolText("--date given twice", "--date が二度あります"));
      dateGiven = true;
      // "--date" has 6 characters, so a longer match is the "--date=" form and its value starts at
      // index 7. A bare "--date=" leaves an empty text, which the date check below rejects.
      if (a.size() > 6) {
        dateText = a.mid(7);
      } else if (i + 1 < arguments.size()) {
        // Moving the index on consumes the value, so it is not taken for the folder or the route.
        dateText = arguments[++i];
      } else {
        return reportUsageError(err, toolText("--date needs a date (YYYY-MM-DD)",
                                              "--date の後に日付（YYYY-MM-DD）を指定します"));
      }
    } else if (a.startsWith(QLatin1String("--"))) {
      return reportUsageError(err, toolText("trips: unknown option \"%1\"", "trips: 不明なオプション「%1」です")
                                       .arg(a));
    } else {
      positional << a;
    }
  }
  if (positional.size() != 2)
    return reportUsageError(err, toolText("trips needs a FOLDER and a ROUTE",
                                          "trips にはフォルダーと系統番号を指定します"));
  const QString &folder = positional[0];
  const QString &route = positional[1];
  static const QRegularExpression routeDigits(QStringLiteral("^[0-9]{1,5}$"));
  // Five digits at most keep the number within an int for the heading, where 007 is shown as 7.
  if (!routeDigits.match(route).hasMatch())
    return reportUsageError(err, toolText("trips: the ROUTE \"%1\" is not a number of up to five digits",
                                          "trips: 系統番号「%1」は 5 桁までの数字ではありません")
                                     .arg(route));
  QDate date;
  static const QRegularExpression isoDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  if (dateGiven) {
    date = QDate::fromString(dateText, Qt::ISODate);
    // Both tests are needed: 2025-02-30 fits the pattern but is no real day.
    if (!isoDate.match(dateText).hasMatch() || !date.isValid())
      return reportUsageError(err, toolText("--date \"%1\" is not a date YYYY-MM-DD",
                                            "--date「%1」は YYYY-MM-DD の日付ではありません")
                                       .arg(dateText));
  }

  const QString path = QDir(folder).filePath(rideFileName(route));
  if (!QFileInfo::exists(path)) {
    err << QDir::toNativeSeparators(path) << ": "
        << toolText("no ride file (dez4-data import-gtfs writes one)",
                    "運行データがありません（dez4-data import-gtfs が書きます）")
        << '\n';
    return kToolDataProblem;
  }
  // The reader's reasons are the 運行 window's, in Japanese.
  const RideFileResult read = readRideFile(path);
  if (!read.ok()) {
    // The path and line are put in front only when the reader's message does not name the file
    // already.
    if (!read.problem.contains(path)) {
      err << QDir::toNativeSeparators(path);
      if (read.line > 0) err << ':' << read.line;
      err << ": ";
    }
    err << read.problem << '\n';
    return kToolDataProblem;
  }
  const RideData &data = read.data;
  if (!dateGiven) date = currentDateTime().toTimeZone(rideTimeZone(data)).date();

  std::vector<Row> rows;
  int running = 0;
  for (const RideTrip &trip : data.trips) {
    const TimetablePlanResult plan = planTimetable(trip.times);
    const RideService *service = data.service(trip.service);
    const bool runs = service && service->runsOn(date);
    // A trip counts only if its service runs that day and its plan succeeded. A trip whose service
    // is not found counts as not running.
    running += int(runs && plan.ok());
    Row row;
    QString times;
    if (plan.ok()) {
      row.first = plan.plan.firstDeparture;
      // The plan's end is in milliseconds after the first departure: 28800 s with an end of
      // 1500000 ms gives 30300 s, so 8:00 to 8:25.
      times = rideTimeText(plan.plan.firstDeparture) + QStringLiteral(" - ") +
              rideTimeText(int(plan.plan.firstDeparture + plan.plan.endMs / 1000));
    } else {
      times = QStringLiteral("--:-- - --:--");
    }
    const QString headsign =
        trip.headsign.isEmpty() ? QString() : toolText("to %1", "%1行").arg(trip.headsign);
    const QString days = toolSpeaksJapanese() ? serviceDaysText(data, trip) : serviceDaysEnglish(data, trip);
    // A failed plan takes precedence over the day, so such a trip shows its problem even when its
    // service runs.
    QString state = !plan.ok() ? toolText("cannot play: %1", "走れません: %1").arg(plan.problem)
                    : runs     ? toolText("runs", "運行")
                               : toolText("does not run", "運休");
    QStringList columns{times, trip.id, headsign, QStringLiteral("%1 %2").arg(trip.service, days), state};
    // Drops empty columns, such as a missing headsign, so the join leaves no doubled gap.
    columns.removeAll(QString());
    row.line = columns.join(QStringLiteral("  "));
    rows.push_back(std::move(row));
  }
  // Trips that cannot play keep INT_MAX and sort to the end. Stable sorting leaves trips with
  // equal departures in file order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.first < b.first; });

  const QString weekday = toolSpeaksJapanese()
                              ? QString::fromUtf8(
                                    std::array{"月", "火", "水", "木", "金", "土", "日"}[date.dayOfWeek() - 1])
                              : QLocale(QLocale::English).dayName(date.dayOfWeek(), QLocale::ShortFormat);
  out << (rows.size() == 1 ? toolText("route %1 (%2), %3 (%4): %5 trip, %6 running on the day",
                                      "系統 %1（%2）%3（%4）: 便 %5 本、この日に走る便 %6 本")
                           : toolText("route %1 (%2), %3 (%4): %5 trips, %6 running on the day",
                                      "系統 %1（%2）%3（%4）: 便 %5 本、この日に走る便 %6 本"))
             .arg(QString::number(route.toInt()), rideFileName(route), date.toString(Qt::ISODate), weekday)
             .arg(rows.size())
             .arg(running)
      << '\n';
  for (const Row &row : rows) out << row.line << '\n';
  return kToolOk;
}

}  // namespace dez4
