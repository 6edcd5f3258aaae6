/*
 * Groups a feed's trips into stop patterns and works out the fare table of each. findGtfsPatterns
 * makes one pass over the stop times, merges trips of the same route, direction and stops, and
 * sorts the result. makeGtfsRouteRows then takes one pattern, looks up the fare of each permitted
 * ride, shares out ticket numbers so that they fit the board, and fills the rows from both. A
 * pattern that cannot be made comes back with skipped set and no rows.
 */
#include "gtfs/patterns.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>

#include "platform/tool_language.h"

namespace dez4 {

namespace {

constexpr int kBoardSlots = 40;

// "2" before "10": runs of digits compare by their value.
bool naturalLess(const std::string &a, const std::string &b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
    if (da && db) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
      while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
      std::size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      if (ei - si != ej - sj) return ei - si < ej - sj;
      const int c = a.compare(si, ei - si, b, sj, ej - sj);
      if (c != 0) return c < 0;
      i = ei, j = ej;
    } else {
      if (a[i] != b[j]) return (unsigned char)a[i] < (unsigned char)b[j];
      ++i, ++j;
    }
  }
  // One name has run out: the shorter rest comes first, "10" before "10A".
  return a.size() - i < b.size() - j;
}

}  // namespace

GtfsPatternsResult findGtfsPatterns(const GtfsFeed &feed, const std::vector<int> &routes) {
  GtfsPatternsResult result;
  // An empty list of routes chooses them all.
  std::vector<bool> chosen(feed.routes.size(), routes.empty());
  for (const int r : routes) chosen[std::size_t(r)] = true;

  // The feed keeps each trip's stop times together in stop_sequence order.
  const std::deque<GtfsStopTime> &times = feed.stopTimes;
  // Route, direction and the exact stops in order make the key; the value is the pattern's index
  // in result.patterns.
  std::map<std::tuple<int, int, std::vector<int>>, std::size_t> byKey;
  for (std::size_t i = 0; i < times.size();) {
    const int trip = times[i].trip;
    std::vector<int> stops;
    std::vector<bool> noPickup, noDropOff;
    int departure = -1;
    std::size_t j = i;
    for (; j < times.size() && times[j].trip == trip; ++j) {
      const GtfsStopTime &time = times[j];
      // In sorted order a repeated number stands next to its twin. This is tested before the
      // choice of routes, so a trip of a route not asked for also ends the search.
      if (j > i && times[j - 1].sequence == time.sequence) {
        result.problem = {QStringLiteral("stop_times.txt"), time.line,
                          toolText("trip_id \"%1\" has stop_sequence %2 twice",
                                   "trip_id「%1」に stop_sequence %2 が2回あります")
                              .arg(QString::fromStdString(feed.trips[std::size_t(trip)].id),
                                   QString::number(time.sequence))};
        return result;
      }
      if (j == i) departure = time.departure();
      stops.push_back(time.stop);
      noPickup.push_back(time.noPickup);
      noDropOff.push_back(time.noDropOff);
    }
    i = j;
    const GtfsTrip &t = feed.trips[std::size_t(trip)];
    if (!chosen[std::size_t(t.route)]) continue;
    // When the key is already there, emplace changes nothing and found gives the earlier pattern's
    // index.
    const auto [found, added] =
        byKey.emplace(std::make_tuple(t.route, t.direction, stops), result.patterns.size());
    if (added)
      result.patterns.push_back({t.route, t.direction, stops, 0, departure, t.headsign, noPickup, noDropOff});
    GtfsPattern &pattern = result.patterns[found->second];
    // A rule holds for the pattern only when every one of its trips keeps it.
    for (std::size_t k = 0; k < stops.size(); ++k) {
      pattern.noBoarding[k] = pattern.noBoarding[k] && noPickup[k];
      pattern.noAlighting[k] = pattern.noAlighting[k] && noDropOff[k];
    }
    ++pattern.trips;
    // The headsign follows the earliest trip: after one at 28800 (8:00), one at 27000 (7:30)
    // replaces both time and headsign. A negative departure means no time.
    if (departure >= 0 && (pattern.firstDeparture < 0 || departure < pattern.firstDeparture)) {
      pattern.firstDeparture = departure;
      pattern.headsign = t.headsign;
    }
  }

  std::sort(result.patterns.begin(), result.patterns.end(), [&](const GtfsPattern &a, const GtfsPattern &b) {
    const GtfsRoute &ra = feed.routes[std::size_t(a.route)], &rb = feed.routes[std::size_t(b.route)];
    if (ra.shortName != rb.shortName) return naturalLess(ra.shortName, rb.shortName);
    if (ra.id != rb.id) return naturalLess(ra.id, rb.id);
    if (a.direction != b.direction) return a.direction < b.direction;
    // A pattern whose trips give no time comes after those that do.
    const unsigned da = unsigned(a.firstDeparture), db = unsigned(b.firstDeparture);
    if (da != db) return da < db;
    return a.stops < b.stops;
  });
  return result;
}

GtfsRouteRows makeGtfsRouteRows(const GtfsFeed &feed, const GtfsFareIndex &fares,
                                const GtfsPattern &pattern) {
  GtfsRouteRows out;
  const int n = int(pattern.stops.size());
  if (n < 2) {
    out.skipped = toolText("its trips have a single stop", "停留所が1つしかありません");
    return out;
  }
  if (n > kFareTableRows) {
    out.skipped = toolText("%1 stops, more than the 301 rows of a fare data file",
                           "停留所が %1 あり、運賃データの 301 行を超えます")
                      .arg(n);
    return out;
  }
  const std::string &routeId = feed.routes[std::size_t(pattern.route)].id;
  // fare[k][r]: from the k-th to the r-th stop, k < r.
  const std::size_t count = pattern.stops.size();
  // Empty where a ride is not allowed or has no fare, which keeps both apart from a fare of 0.
  std::vector<std::vector<std::optional<int>>> fare(count, std::vector<std::optional<int>>(count));
  std::map<int, int> passings;
  for (const int stop : pattern.stops) ++passings[stop];
  const auto noBoarding = [&](int k) {
    return std::size_t(k) < pattern.noBoarding.size() && pattern.noBoarding[std::size_t(k)];
  };
  const auto noAlighting = [&](int r) {
    return std::size_t(r) < pattern.noAlighting.size() && pattern.noAlighting[std::size_t(r)];
  };
  for (int k = 0; k < n; ++k) {
    if (noBoarding(k)) continue;
    std::optional<int> before;  // the fare of the ride to the stop before
    for (int r = k + 1; r < n; ++r) {
      if (noAlighting(r)) continue;
      const GtfsFareMatch found = fares.match(routeId, pattern.stops, std::size_t(k), std::size_t(r));
      // before is left alone here, so the next loop fare is measured against the last ride that
      // had one.
      if (found.prices.empty()) {
        out.withoutFare.push_back({k, r});
        continue;
      }
      int chosen = found.prices.front();
      const bool loop =
          passings[pattern.stops[std::size_t(k)]] > 1 || passings[pattern.stops[std::size_t(r)]] > 1;
      if (loop && found.prices.size() > 1) {
        // A ride should not get cheaper as it goes on. With prices 200 and 300 and 220 before, 300
        // is chosen; if none is high enough, the last is taken. lower_bound needs the prices in
        // ascending order.
        if (before) {
          const auto notBelow = std::lower_bound(found.prices.begin(), found.prices.end(), *before);
          chosen = notBelow == found.prices.end() ? found.prices.back() : *notBelow;
        }
        out.loopFares.push_back({{k, r}, chosen, found.prices});
      }
      if (found.originSister >= 0 || found.destinationSister >= 0)
        out.sisterFares.push_back({{k, r}, found.originSister, found.destinationSister});
      fare[std::size_t(k)][std::size_t(r)] = chosen;
      before = chosen;
    }
  }

  // ticket[k]: the number (0-based) of the ticket issued at stop k, -1 for
  // none; first[t]: the first stop issuing ticket t.
  std::vector<int> ticket(count, -1);
  std::vector<int> first;
  // With no more stops than slots, each stop where boarding is allowed gets a ticket of its own.
  if (n <= kBoardSlots) {
    for (int k = 0; k < n; ++k) {
      if (noBoarding(k)) continue;
      ticket[std::size_t(k)] = int(first.size());
      first.push_back(k);
    }
  } else {
    for (int k = 0; k < n - 1; ++k) {
      if (noBoarding(k)) continue;
      bool same = !first.empty();
      // A stop shares the current ticket when its fares to all later stops equal those from the
      // ticket's first stop. Comparing with that first stop is enough, because the rows below read
      // fares from it alone. Two missing fares count as equal.
      for (int s = k + 1; s < n && same; ++s)
        same = fare[std::size_t(first.back())][std::size_t(s)] == fare[std::size_t(k)][std::size_t(s)];
      if (!same) first.push_back(k);
      ticket[std::size_t(k)] = int(first.size()) - 1;
    }
    // Nobody boards at the terminus; it keeps the number of the stop before it.
    if (!noBoarding(n - 1)) ticket[std::size_t(n - 1)] = int(first.size()) - 1;
  }
  out.ticketNumbers = int(first.size());
  if (out.ticketNumbers > kBoardSlots) {
    out.skipped = toolText("%1 stops need %2 ticket numbers, more than the board's 40",
                           "停留所 %1 に整理券番号が %2 必要で、表示器の 40 を超えます")
                      .arg(n)
                      .arg(out.ticketNumbers);
    // A pattern that is not made must not add its rides to the summary.
    out.withoutFare.clear();
    out.loopFares.clear();
    out.sisterFares.clear();
    return out;
  }

  out.rows.resize(std::size_t(n));
  for (int r = 0; r < n; ++r) {
    FareRow &row = out.rows[std::size_t(r)];
    row.StopName = feed.stops[std::size_t(pattern.stops[std::size_t(r)])].name;
    row.TicketNo = qint16(ticket[std::size_t(r)] + 1);  // 0: no ticket is issued here
    for (int t = 0; t < out.ticketNumbers; ++t) {
      const int k = first[std::size_t(t)];
      // A ticket has a fare only on rows after its first stop. A missing fare is written as 0.
      if (k < r) row.setFare(t + 1, qint16(fare[std::size_t(k)][std::size_t(r)].value_or(0)));
    }
  }
  return out;
}

}  // namespace dez4
