/*
 * Turns the findings of an import into text for the screen and for the report file.
 * summariseGtfsImport gathers everything once into sections, each with a count, route numbers and
 * full items; printGtfsImportSummary then shows the counts with a short line or two, while
 * gtfsImportReport writes out each item. Both leave out a section by the same test, so their
 * headings and counts agree. printGtfsImportWarnings works from the notes alone and needs no
 * summary. Nothing here writes a file: the report is returned as bytes.
 */
#include "gtfs/import_summary.h"

#include <QDir>
#include <algorithm>
#include <map>

#include "platform/tool_language.h"

namespace dez4 {

namespace {

// The stop is an index into feed.stops, not a stop_id, and is not checked.
QString stopName(const GtfsFeed &feed, int stop) { return feed.stops[std::size_t(stop)].name; }

// Hours are not wrapped at midnight: 90600 seconds gives 25:10, as GTFS writes a trip that runs
// past the end of its service day. A negative time means none and gives empty text.
QString timeText(int seconds) {
  if (seconds < 0) return {};
  return QStringLiteral("%1:%2")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

QString yenList(const std::vector<int> &fares) {
  QStringList texts;
  for (const int fare : fares) texts << QString::number(fare);
  return texts.join(QLatin1Char('/'));
}

// "1-3, 5": a feed of a hundred routes still fits on a line when most are touched.
QString routeRanges(const std::set<int> &routes) {
  QStringList parts;
  // The loop has no step of its own, since the inner while leaves it on the first number outside
  // the run. For 1, 2, 3, 5 it stops at 5 with last at 3, adds "1-3", and the next round adds "5".
  for (auto it = routes.begin(); it != routes.end();) {
    const int first = *it;
    int last = first;
    while (++it != routes.end() && *it == last + 1) last = *it;
    parts << (last == first ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
  }
  return parts.join(QStringLiteral(", "));
}

GtfsSummarySection section(const QString &heading, const QStringList &items, bool shownWhenNone = false) {
  GtfsSummarySection s;
  s.heading = heading;
  // Right only for items handed in here; a section filled afterwards has to be counted again
  // before it is shown.
  s.count = items.size();
  s.items = items;
  s.shownWhenNone = shownWhenNone;
  return s;
}

}  // namespace

// Each route's pattern must be set and have at least one stop, as its first and last are read
// without a check. The pattern's stops and the route's rows run in parallel, so one index serves
// both.
GtfsImportSummary summariseGtfsImport(const GtfsFeed &feed, const std::vector<GtfsMadeRoute> &made,
                                      const GtfsImportNotes &notes, const QString &outDir) {
  GtfsImportSummary summary;
  // The folder is put in last, so a percent sign in its name is not taken for a place marker.
  summary.made = toolText("%1 routes made in %2 (1.hy3 to %1.hy3; routes.csv tells which is which)",
                          "%2 に %1 系統を作りました（1.hy3～%1.hy3。対応は routes.csv）")
                     .arg(made.size())
                     .arg(outDir);
  // Shown even at zero, so that the reader sees that no fare is missing.
  GtfsSummarySection withoutFare =
      section(toolText("fare pairs without a rule (their slots are left blank on the board)",
                       "運賃の規則がない区間（表示器では空欄になります）"),
              {}, true);
  GtfsSummarySection sisters = section(
      toolText("stops without fare rules of their own, given those of another stop of the same station",
               "運賃の規則がなく、同じ駅（parent_station）の別の停留所の規則を使った停留所"),
      {});
  GtfsSummarySection loops = section(
      toolText(
          "rides to or from a stop passed twice, with two fares: the fare chosen never falls along the ride",
          "2回通る停留所への区間で運賃が2つあるもの（乗車中に運賃が下がらないほうを選びました）"),
      {});
  GtfsSummarySection overThreeDigits =
      section(toolText("fares above 999 yen, of which the board's three digits show only the last three",
                       "999 円を超える運賃（表示器の3桁には下3桁だけが出ます）"),
              {});
  GtfsSummarySection lateNight =
      section(toolText("fares of tickets 1 to 40 whose late-night (深夜料金) double passes 999",
                       "深夜料金（2倍）で 999 円を超える、整理券 1～40 の運賃"),
              {});
  // Many rides can lean on the same sister stop; this keeps it to one line for each pair, over all
  // routes.
  std::map<std::pair<int, int>, std::size_t> sisterItems;  // (stop, sister) → item
  std::map<int, std::set<int>> lateNightOverflow;          // fare → route numbers
  for (const GtfsMadeRoute &route : made) {
    const GtfsPattern &p = *route.pattern;
    const QString number = QString::number(route.number);
    // The texts go in with a single arg() call, which does not look for markers in what it has
    // just inserted, so a stop name holding "%2" stays whole.
    summary.routeLines << toolText("%1: %2 → %3, %4 stops, %5 ticket numbers, first %6",
                                   "%1: %2 → %3、停留所 %4、整理券番号 %5、始発 %6")
                              .arg(number, stopName(feed, p.stops.front()), stopName(feed, p.stops.back()),
                                   QString::number(p.stops.size()), QString::number(route.rows.ticketNumbers),
                                   timeText(p.firstDeparture));
    // A stop passed twice has two rows: the rows, not only the names, say which ride is meant.
    const auto ride = [&](const GtfsRide &r) {
      // Rows count from 1 and indexes from 0: boarding 0 is row 1.
      return toolText("route %1: %2 (row %3) → %4 (row %5)", "系統 %1: %2（%3 行目）→ %4（%5 行目）")
          .arg(number, stopName(feed, p.stops[std::size_t(r.boarding)]), QString::number(r.boarding + 1),
               stopName(feed, p.stops[std::size_t(r.alighting)]), QString::number(r.alighting + 1));
    };
    for (const GtfsRide &r : route.rows.withoutFare) {
      withoutFare.items << ride(r);
      withoutFare.routes.insert(route.number);
    }
    for (const GtfsLoopFare &loop : route.rows.loopFares) {
      loops.items << ride(loop.ride) + toolText(": %1 yen of %2", ": %2 円のうち %1 円")
                                           .arg(QString::number(loop.chosen), yenList(loop.fares));
      loops.routes.insert(route.number);
    }
    for (const GtfsSisterFare &sister : route.rows.sisterFares) {
      // Either end of a ride, or both, may have borrowed its rules; each is paired with the stop
      // it borrowed from, negative when it used its own.
      const std::pair<int, int> ends[] = {
          {p.stops[std::size_t(sister.ride.boarding)], sister.originSister},
          {p.stops[std::size_t(sister.ride.alighting)], sister.destinationSister}};
      for (const auto &[stop, by] : ends) {
        if (by < 0) continue;
        // Recorded before the test for a repeat, so a second route using a pair already listed
        // still appears among the route numbers.
        sisters.routes.insert(route.number);
        if (sisterItems.count({stop, by})) continue;
        sisterItems[{stop, by}] = std::size_t(sisters.items.size());
        const GtfsStop &s = feed.stops[std::size_t(stop)];
        sisters.items << toolText("%1 (stop_id %2) by the rules of stop_id %3 (parent_station %4)",
                                  "%1（stop_id %2）は stop_id %3 の規則で（parent_station %4）")
                             .arg(s.name, QString::fromStdString(s.id),
                                  QString::fromStdString(feed.stops[std::size_t(by)].id),
                                  QString::fromStdString(s.parentStation));
      }
    }
    // The slots of tickets 1 to 40 have three digits: a dearer fare, or its
    // late-night double, shows only its last three.
    for (std::size_t r = 0; r < route.rows.rows.size(); ++r) {
      const FareRow &row = route.rows.rows[r];
      for (int t = 1; t <= std::min(route.rows.ticketNumbers, 40); ++t) {
        const int fare = row.Fare(t);
        if (fare > 999) {
          overThreeDigits.items << toolText("route %1: ticket %2 at row %3 (%4): %5 yen",
                                            "系統 %1: 整理券 %2、%3 行目（%4）: %5 円")
                                       .arg(number, QString::number(t), QString::number(r + 1), row.StopName,
                                            QString::number(fare));
          overThreeDigits.routes.insert(route.number);
        }
        // Tested apart from the fare itself, so 1200 yen lands in both lists. 499 doubles to 998
        // and still fits; 500 doubles to 1000 and does not.
        if (fare * 2 > 999) {
          lateNightOverflow[fare].insert(route.number);
          lateNight.routes.insert(route.number);
        }
      }
    }
  }
  // On the screen, one line per set of routes: the fares it shares and how many routes.
  std::map<std::set<int>, std::vector<int>> faresByRoutes;
  // Turns the map round so that fares touching the same routes share a line. If 500 and 520 both
  // occur on routes 1 and 2, the line reads "500/520 yen: 2 routes (1-2)". The fares come out
  // ascending because the outer map is ordered by fare.
  for (const auto &[fare, routes] : lateNightOverflow) faresByRoutes[routes].push_back(fare);
  for (const auto &[routes, fareValues] : faresByRoutes)
    lateNight.screenLines << (routes.size() == 1 ? toolText("%1 yen: 1 route (%3)", "%1 円: 1 系統（%3）")
                                                 : toolText("%1 yen: %2 routes (%3)", "%1 円: %2 系統（%3）"))
                                 .arg(yenList(fareValues), QString::number(routes.size()), routeRanges(routes));
  // The report gets one item for each fare instead, with its routes written singly. For 612 yen
  // the double is 1224 and the board shows 224.
  for (const auto &[fare, routes] : lateNightOverflow) {
    QStringList numbers;
    for (const int number : routes) numbers << QString::number(number);
    const QString doubled = QString::number(fare * 2);
    lateNight.items << toolText("%1 yen: 深夜料金では %2 円となり、表示は %3 (routes %4)",
                                "%1 円: 深夜料金では %2 円となり、表示は %3（系統 %4）")
                           .arg(QString::number(fare), doubled, doubled.right(3),
                                numbers.join(QStringLiteral(", ")));
  }
  // This counts slots, so one fare on three rows counts three times. The late-night count below is
  // of distinct fares, however many slots hold them.
  overThreeDigits.count = overThreeDigits.items.size();
  // These sections were made empty and filled in the loops, so the counts set by section() are
  // still zero. This must come before they are copied into summary.sections.
  for (GtfsSummarySection *s : {&withoutFare, &sisters, &loops, &lateNight}) s->count = s->items.size();

  summary.noFares = notes.noFares;
  // Why patterns were skipped is read at a glance: the first few, then how many more.
  constexpr qsizetype kSkippedShown = 5;
  GtfsSummarySection skipped = section(toolText("patterns skipped", "作らなかった並び"), notes.skipped, true);
  // Only the screen is cut short: with 8 skipped it shows 5 and "... and 3 more", while count and
  // items keep all 8.
  skipped.screenLines = notes.skipped.mid(0, kSkippedShown);
  if (notes.skipped.size() > kSkippedShown)
    skipped.screenLines << toolText("... and %1 more", "…ほか %1").arg(notes.skipped.size() - kSkippedShown);
  GtfsSummarySection readings =
      section(toolText("stop names with a reading", "読みのある停留所名"), {}, true);
  // Only the number is known, so this section has a count without items and must stay out of the
  // recount above.
  readings.count = notes.namesRead;
  // The order here is the order on the screen and in the report. The sections are copied, so a
  // later change to the local ones would not show.
  summary.sections = {
      section(toolText("rows of the feed with a fault, worked round", "不備があり、補って読んだフィードの行"),
              notes.warnings, true),
      skipped,
      section(toolText("parts of fare_leg_rules.txt and fare_products.txt not used, or used otherwise",
                       "fare_leg_rules.txt・fare_products.txt のうち使わなかったもの、別の形で使ったもの"),
              feed.fareNotes),
      withoutFare,
      sisters,
      loops,
      section(toolText("stop names written full-width (the board shows only full-width characters whole)",
                       "全角で書いた停留所名（表示器は全角文字しか正しく表示できません）"),
              notes.madeFullWidth),
      section(toolText("stop names with characters Shift-JIS cannot hold, written with ?",
                       "Shift-JIS で書けない文字を含む停留所名（? で書きました）"),
              notes.notCp932),
      overThreeDigits,
      lateNight,
      readings,
      section(toolText("files replaced (--replace), the old ones kept as .bak",
                       "置き換えたファイル（--replace。元のものは .bak に残しました）"),
              notes.backedUp),
      section(toolText("files of an earlier import not written this time, removed",
                       "以前の取り込みで書き、今回は書かなかったので消したファイル"),
              notes.removed),
  };
  return summary;
}

void printGtfsImportSummary(const GtfsImportSummary &summary, const QString &outDir, QTextStream &out) {
  out << summary.made << '\n';
  if (!summary.noFares.isEmpty()) out << summary.noFares << '\n';
  for (const GtfsSummarySection &s : summary.sections) {
    // The same test as in gtfsImportReport; change both together.
    if (s.count == 0 && !s.shownWhenNone) continue;
    // The count ends its line, so a script can read it; the route numbers follow on their own.
    out << s.heading << ": " << s.count << '\n';
    // Lines made for the screen take the place of the route numbers. The late-night section has
    // both, and its lines already name the routes.
    if (!s.screenLines.isEmpty()) {
      for (const QString &line : s.screenLines) out << "  " << line << '\n';
    } else if (!s.routes.empty()) {
      out << "  " << toolText("routes %1", "系統 %1").arg(routeRanges(s.routes)) << '\n';
    }
  }
  out << toolText("the full lists (each route, every item): %1", "全部の一覧（各系統、各項目）: %1")
             .arg(QDir(outDir).filePath(QLatin1String(kImportReport)))
      << '\n';
}

void printGtfsImportWarnings(const GtfsImportNotes &notes, const QString &outDir, QTextStream &err) {
  // A broken feed can have a fault on every other row: the screen gets the first few.
  constexpr qsizetype kShown = 10;
  // Both sides of std::min must be of one type, hence qsizetype for kShown.
  for (qsizetype i = 0; i < std::min(kShown, notes.warnings.size()); ++i)
    err << notes.warnings[i] << '\n';
  // With exactly ten warnings all have been printed, and no closing line follows.
  if (notes.warnings.size() <= kShown) return;
  const QString more = QString::number(notes.warnings.size() - kShown);
  // An empty outDir means there is no report to point to, so only the number left is told.
  if (outDir.isEmpty())
    err << toolText("... and %1 more", "…ほか %1 件").arg(more) << '\n';
  else
    err << toolText("... and %1 more, listed in %2", "…ほか %1 件（%2 に一覧）")
               .arg(more, QDir(outDir).filePath(QLatin1String(kImportReport)))
        << '\n';
}

QByteArray gtfsImportReport(const GtfsImportSummary &summary) {
  QString text = summary.made + QLatin1Char('\n');
  if (!summary.noFares.isEmpty()) text += summary.noFares + QLatin1Char('\n');
  // Routes and items are written in full here; the shortened screenLines are not used.
  for (const QString &line : summary.routeLines) text += QStringLiteral("  ") + line + QLatin1Char('\n');
  for (const GtfsSummarySection &s : summary.sections) {
    if (s.count == 0 && !s.shownWhenNone) continue;
    text += s.heading + QStringLiteral(": ") + QString::number(s.count) + QLatin1Char('\n');
    for (const QString &item : s.items) text += QStringLiteral("  ") + item + QLatin1Char('\n');
  }
  return text.toUtf8();
}

}  // namespace dez4
