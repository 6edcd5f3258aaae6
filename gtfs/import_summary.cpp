/*
 * Prints the text report of a GTFS import to a stream, each text given in English and Japanese.
 * One pass over the made routes writes a line per route and, on the way, gathers missing fares,
 * loop choices, borrowed rules and amounts too long for the display into local lists and counters.
 * The sections after that pass print what was gathered, mixed with the import notes, and several
 * are left out when they have nothing to tell. Each route's pattern pointer is dereferenced, so
 * the patterns have to outlive the call.
 */
#include "gtfs/import_summary.h"

#include <map>
#include <set>

#include "platform/tool_language.h"

namespace dez4 {

namespace {

QString stopName(const GtfsFeed &feed, int stop) { return feed.stops[std::size_t(stop)].name; }

// Hours are not wrapped at 24, so a trip after midnight keeps its service-day time: 90300 seconds
// give 25:05. A negative value marks a missing time and gives an empty string.
QString timeText(int seconds) {
  if (seconds < 0) return {};
  return QStringLiteral("%1:%2")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

// A negative limit prints the whole list. Otherwise the dots follow only when lines were really
// left out.
void printList(QTextStream &out, const QStringList &lines, qsizetype most = -1) {
  for (qsizetype i = 0; i < lines.size() && (most < 0 || i < most); ++i) out << "  " << lines[i] << '\n';
  if (most >= 0 && lines.size() > most) out << "  ...\n";
}

QString yenList(const std::vector<int> &fares) {
  QStringList texts;
  for (const int fare : fares) texts << QString::number(fare);
  return texts.join(QLatin1Char('/'));
}

}  // namespace

void printGtfsImportSummary(const GtfsFeed &feed, const std::vector<GtfsMadeRoute> &made,
                            const GtfsImportNotes &notes, const QString &outDir, QTextStream &out) {
  // One arg call fills every %1, so the count lands in both places. The directory goes in last, so
  // a percent sign in its name is not taken for a marker.
  out << toolText("%1 routes made in %2 (1.hy3 to %1.hy3; routes.csv tells which is which)",
                  "%2 に %1 系統を作りました（1.hy3～%1.hy3。対応は routes.csv）")
             .arg(made.size())
             .arg(outDir)
      << '\n';
  // The count takes in every ride without a fare, while the list beside it stops at ten lines.
  int withoutFare = 0, overThreeDigits = 0;
  QStringList withoutFareLines, loopLines, sisterLines;
  // Many rides and routes touch the same stop; this set keeps its report to one line per pair.
  std::set<std::pair<int, int>> sistersTold;       // (stop, sister)
  // The map lists the fares from low to high, and the set names a route once however many slots
  // hold the fare.
  std::map<int, std::set<int>> lateNightOverflow;  // fare → route numbers
  for (const GtfsMadeRoute &route : made) {
    const GtfsPattern &p = *route.pattern;
    const QString routeId = QString::fromStdString(feed.routes[std::size_t(p.route)].id);
    // A single arg call with all texts replaces the markers in one go, so a stop name holding
    // something like %2 stays intact. front and back need a pattern with at least one stop.
    out << toolText("  %1: %2 → %3, %4 stops, %5 ticket numbers, first %6\n",
                    "  %1: %2 → %3、停留所 %4、整理券番号 %5、始発 %6\n")
               .arg(QString::number(route.number), stopName(feed, p.stops.front()),
                    stopName(feed, p.stops.back()), QString::number(p.stops.size()),
                    QString::number(route.rows.ticketNumbers), timeText(p.firstDeparture));
    // A ride holds positions within the pattern, which have to go through p.stops to become stop
    // indices of the feed.
    const auto ends = [&](const GtfsRide &ride) {
      return QStringLiteral("%1 → %2").arg(stopName(feed, p.stops[std::size_t(ride.boarding)]),
                                           stopName(feed, p.stops[std::size_t(ride.alighting)]));
    };
    withoutFare += int(route.rows.withoutFare.size());
    // The limit of ten runs over all routes together, not per route.
    for (const GtfsRide &ride : route.rows.withoutFare)
      if (withoutFareLines.size() < 10)
        withoutFareLines << ends(ride) + QStringLiteral(" (route_id %1)").arg(routeId);
    // Rows are counted from 1, so a ride alighting at position 4 is reported as row 5.
    for (const GtfsLoopFare &loop : route.rows.loopFares)
      loopLines << toolText("%1 (route %2, row %3): %4 yen of %5",
                            "%1（系統 %2、%3 行目）: %5 円のうち %4 円")
                       .arg(ends(loop.ride), QString::number(route.number),
                            QString::number(loop.ride.alighting + 1), QString::number(loop.chosen),
                            yenList(loop.fares));
    for (const GtfsSisterFare &sister : route.rows.sisterFares) {
      // Either end of a ride, or both, may have borrowed rules, so each is judged by itself.
      const std::pair<int, int> ends[] = {
          {p.stops[std::size_t(sister.ride.boarding)], sister.originSister},
          {p.stops[std::size_t(sister.ride.alighting)], sister.destinationSister}};
      for (const auto &[stop, by] : ends) {
        // A negative index means the stop's own rules served. A failed insert means the pair was
        // already told.
        if (by < 0 || !sistersTold.insert({stop, by}).second) continue;
        const GtfsStop &s = feed.stops[std::size_t(stop)];
        sisterLines << toolText("%1 (stop_id %2) by the rules of stop_id %3 (parent_station %4)",
                                "%1（stop_id %2）は stop_id %3 の規則で（parent_station %4）")
                           .arg(s.name, QString::fromStdString(s.id),
                                QString::fromStdString(feed.stops[std::size_t(by)].id),
                                QString::fromStdString(s.parentStation));
      }
    }
    // The slots of tickets 1 to 40 have three digits: a dearer fare, or its
    // late-night double, shows only its last three.
    for (const FareRow &row : route.rows.rows)
      for (int t = 1; t <= std::min(route.rows.ticketNumbers, 40); ++t) {
        // This counts filled slots, not distinct amounts: a fare of 1200 yen standing in three
        // slots adds 3.
        const int fare = row.Fare(t);
        overThreeDigits += fare > 999 ? 1 : 0;
        // 500 is the lowest fare kept here, as it doubles to 1000; 499 doubles to 998 and still
        // fits.
        if (fare * 2 > 999) lateNightOverflow[fare].insert(route.number);
      }
  }
  out << toolText("patterns skipped: %1", "作らなかった並び: %1").arg(notes.skipped.size()) << '\n';
  printList(out, notes.skipped);
  out << toolText("fare pairs without a rule (their slots are left blank on the board): %1",
                  "運賃の規則がない区間（表示器では空欄になります）: %1")
             .arg(withoutFare)
      << '\n';
  printList(out, withoutFareLines);
  // The list was already cut while it was gathered, so printList cannot know of the rest. With 14
  // rides, ten lines and these dots appear.
  if (withoutFare > withoutFareLines.size()) out << "  ...\n";
  if (!sisterLines.isEmpty()) {
    out << toolText(
               "stops without fare rules of their own, given those of another stop of the same station: %1",
               "運賃の規則がなく、同じ駅（parent_station）の別の停留所の規則を使った停留所: %1")
               .arg(sisterLines.size())
        << '\n';
    printList(out, sisterLines);
  }
  if (!loopLines.isEmpty()) {
    out << toolText(
               "rides to or from a stop passed twice, with two fares: the fare chosen never falls along the "
               "ride: %1",
               "2回通る停留所への区間で運賃が2つあるもの（乗車中に運賃が下がらないほうを選びました）: %1")
               .arg(loopLines.size())
        << '\n';
    printList(out, loopLines);
  }
  if (!notes.madeFullWidth.isEmpty()) {
    out << toolText("stop names written full-width (the board shows only full-width characters whole): %1",
                    "全角で書いた停留所名（表示器は全角文字しか正しく表示できません）: %1")
               .arg(notes.madeFullWidth.size())
        << '\n';
    printList(out, notes.madeFullWidth);
  }
  if (!notes.notCp932.isEmpty()) {
    out << toolText("stop names with characters Shift-JIS cannot hold, written with ?:",
                    "Shift-JIS で書けない文字を含む停留所名（? で書きました）:")
        << '\n';
    printList(out, notes.notCp932);
  }
  if (overThreeDigits > 0)
    out << toolText("fares above 999 yen, of which the board's three digits show only the last three: %1",
                    "999 円を超える運賃（表示器の3桁には下3桁だけが出ます）: %1")
               .arg(overThreeDigits)
        << '\n';
  if (!lateNightOverflow.empty()) {
    out << toolText("fares of tickets 1 to 40 whose late-night (深夜料金) double passes 999:",
                    "深夜料金（2倍）で 999 円を超える、整理券 1～40 の運賃:")
        << '\n';
    for (const auto &[fare, routes] : lateNightOverflow) {
      QStringList numbers;
      for (const int number : routes) numbers << QString::number(number);
      // The last three digits are what the board shows: 620 doubles to 1240 and appears as 240.
      const QString doubled = QString::number(fare * 2);
      out << "  "
          << toolText("%1 yen: 深夜料金では %2 円となり、表示は %3 (routes %4)",
                      "%1 円: 深夜料金では %2 円となり、表示は %3（系統 %4）")
                 .arg(QString::number(fare), doubled, doubled.right(3), numbers.join(QStringLiteral(", ")))
          << '\n';
    }
  }
  out << toolText("stop names with a reading: %1", "読みのある停留所名: %1").arg(notes.namesRead) << '\n';
  if (!notes.backedUp.isEmpty()) {
    out << toolText("files replaced (--replace), the old ones kept as .bak:",
                    "置き換えたファイル（--replace。元のものは .bak に残しました）:")
        << '\n';
    printList(out, notes.backedUp);
  }
}

}  // namespace dez4
