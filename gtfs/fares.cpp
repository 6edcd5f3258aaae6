/*
 * Works out what a ride between two stops costs under a feed's fare rules. The constructor turns
 * zone names into small numbers, links stops of one station that lie in different zones, and files
 * the rules in groups under their origin and destination numbers. match() looks up the zones of
 * the ride's two ends through collect() and falls back on the linked stops when that yields
 * nothing; fare() takes the first price of the result. Stop numbers are indices into the stops of
 * the feed given at construction.
 */
#include "gtfs/fares.h"

#include <algorithm>
#include <tuple>

namespace dez4 {

GtfsFareIndex::GtfsFareIndex(const GtfsFeed &feed) {
  // Numbers run from 0 in order of first sight. size() is read before emplace inserts, so the
  // third new zone gets 2, while a zone seen before gives back the number it has.
  const auto intern = [this](const std::string &zone) {
    return zone.empty() ? -1 : zones_.emplace(zone, int(zones_.size())).first->second;
  };
  stopZone_.reserve(feed.stops.size());
  for (const GtfsStop &stop : feed.stops) stopZone_.push_back(intern(stop.zone));
  sisters_.resize(feed.stops.size());
  std::unordered_map<std::string, std::vector<int>> byStation;
  for (std::size_t s = 0; s < feed.stops.size(); ++s)
    if (!feed.stops[s].parentStation.empty()) byStation[feed.stops[s].parentStation].push_back(int(s));
  for (const auto &[station, members] : byStation)
    for (const int s : members)
      for (const int other : members) {
        const int zone = stopZone_[std::size_t(other)];
        // A sister in the stop's own zone is left out: it would only repeat a lookup that has
        // already failed.
        if (other != s && zone >= 0 && zone != stopZone_[std::size_t(s)])
          sisters_[std::size_t(s)].emplace_back(other, zone);
      }

  if (!feed.hasFareRules || feed.fareRules.empty()) {
    // Without rules, several fares leave nothing to choose by, so flatFare_ stays empty and
    // match() finds no price.
    if (feed.fares.size() == 1) flatFare_ = feed.fares[0].price;
    return;
  }
  // Group the rules first, so that the contains_ids of a group are gathered
  // from wherever they stand in the file.
  std::map<std::tuple<int, std::string, std::string, std::string>, std::vector<int>> gathered;
  for (const GtfsFareRule &rule : feed.fareRules) {
    std::vector<int> &contains = gathered[{rule.fare, rule.route, rule.origin, rule.destination}];
    if (!rule.contains.empty()) contains.push_back(intern(rule.contains));
  }
  for (auto &[key, contains] : gathered) {
    const auto &[fare, route, origin, destination] = key;
    std::sort(contains.begin(), contains.end());
    contains.erase(std::unique(contains.begin(), contains.end()), contains.end());
    // An empty origin or destination is "any" (-1); a zone that no stop has
    // gets a number of its own and so matches no stop.
    groups_[{intern(origin), intern(destination)}].push_back(
        {feed.fares[std::size_t(fare)].price, route, contains});
  }
}

std::optional<int> GtfsFareIndex::fare(const std::string &routeId, const std::vector<int> &stops,
                                       std::size_t first, std::size_t last) const {
  const GtfsFareMatch found = match(routeId, stops, first, last);
  if (found.prices.empty()) return std::nullopt;
  return found.prices.front();
}

GtfsFareMatch GtfsFareIndex::match(const std::string &routeId, const std::vector<int> &stops,
                                   std::size_t first, std::size_t last) const {
  GtfsFareMatch found;
  if (flatFare_) {
    found.prices.push_back(*flatFare_);
    return found;
  }
  const int originStop = stops[first], destinationStop = stops[last];
  collect(routeId, stops, first, last, stopZone_[std::size_t(originStop)],
          stopZone_[std::size_t(destinationStop)], found.prices);
  if (found.prices.empty()) {
    // The stop's own zone first, then those of its sisters, at either end.
    std::vector<std::pair<int, int>> origins{{-1, stopZone_[std::size_t(originStop)]}};
    std::vector<std::pair<int, int>> destinations{{-1, stopZone_[std::size_t(destinationStop)]}};
    origins.insert(origins.end(), sisters_[std::size_t(originStop)].begin(),
                   sisters_[std::size_t(originStop)].end());
    destinations.insert(destinations.end(), sisters_[std::size_t(destinationStop)].begin(),
                        sisters_[std::size_t(destinationStop)].end());
    // Stops at the first pair that yields a price. Pair (0, 0), the stops' own zones, was tried
    // above, so d starts at 1 for o = 0. With one sister at either end the order is (0, 1), (1,
    // 0), (1, 1).
    for (std::size_t o = 0; o < origins.size() && found.prices.empty(); ++o)
      for (std::size_t d = o == 0 ? 1 : 0; d < destinations.size() && found.prices.empty(); ++d) {
        collect(routeId, stops, first, last, origins[o].second, destinations[d].second, found.prices);
        if (!found.prices.empty()) {
          found.originSister = origins[o].first;
          found.destinationSister = destinations[d].first;
        }
      }
  }
  std::sort(found.prices.begin(), found.prices.end());
  found.prices.erase(std::unique(found.prices.begin(), found.prices.end()), found.prices.end());
  return found;
}

void GtfsFareIndex::collect(const std::string &routeId, const std::vector<int> &stops, std::size_t first,
                            std::size_t last, int origin, int destination, std::vector<int> &prices) const {
  std::vector<int> passed;
  bool passedKnown = false;
  // A stop without a zone matches only rules that leave that end open.
  const int origins[] = {origin, -1};
  const int destinations[] = {destination, -1};
  // For an end without a zone both entries are -1, so the loop starts at the second; looking up
  // both would add the same prices twice.
  for (int o = origin < 0 ? 1 : 0; o < 2; ++o) {
    for (int d = destination < 0 ? 1 : 0; d < 2; ++d) {
      const auto found = groups_.find({origins[o], destinations[d]});
      if (found == groups_.end()) continue;
      for (const Group &group : found->second) {
        if (!group.route.empty() && group.route != routeId) continue;
        if (!group.contains.empty()) {
          // The passed zones are worked out at most once per call, when the first group with
          // contains zones gets this far.
          if (!passedKnown) {
            for (std::size_t i = first; i <= last; ++i) {
              const int zone = stopZone_[std::size_t(stops[i])];
              if (zone >= 0) passed.push_back(zone);
            }
            std::sort(passed.begin(), passed.end());
            passed.erase(std::unique(passed.begin(), passed.end()), passed.end());
            passedKnown = true;
          }
          // Both lists are sorted without repeats, so this compares sets for equality, not
          // inclusion: a ride through zones 2, 0, 2, 1 gives {0, 1, 2}, which a group holding {0,
          // 1} does not match.
          if (group.contains != passed) continue;
        }
        prices.push_back(group.price);
      }
    }
  }
}

}  // namespace dez4
