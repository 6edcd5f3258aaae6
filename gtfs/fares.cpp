#include "gtfs/fares.h"

#include <algorithm>
#include <tuple>

namespace dez4 {

GtfsFareIndex::GtfsFareIndex(const GtfsFeed &feed) {
  const auto intern = [this](const std::string &zone) {
    return zone.empty() ? -1 : zones_.emplace(zone, int(zones_.size())).first->second;
  };
  stopZone_.reserve(feed.stops.size());
  for (const GtfsStop &stop : feed.stops) stopZone_.push_back(intern(stop.zone));

  if (!feed.hasFareRules || feed.fareRules.empty()) {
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
  if (flatFare_) return flatFare_;
  const int origin = stopZone_[std::size_t(stops[first])];
  const int destination = stopZone_[std::size_t(stops[last])];
  std::vector<int> passed;
  bool passedKnown = false;
  std::optional<int> best;
  // A stop without a zone matches only rules that leave that end open.
  const int origins[] = {origin, -1};
  const int destinations[] = {destination, -1};
  for (int o = origin < 0 ? 1 : 0; o < 2; ++o) {
    for (int d = destination < 0 ? 1 : 0; d < 2; ++d) {
      const auto found = groups_.find({origins[o], destinations[d]});
      if (found == groups_.end()) continue;
      for (const Group &group : found->second) {
        if (!group.route.empty() && group.route != routeId) continue;
        if (best && group.price >= *best) continue;
        if (!group.contains.empty()) {
          if (!passedKnown) {
            for (std::size_t i = first; i <= last; ++i) {
              const int zone = stopZone_[std::size_t(stops[i])];
              if (zone >= 0) passed.push_back(zone);
            }
            std::sort(passed.begin(), passed.end());
            passed.erase(std::unique(passed.begin(), passed.end()), passed.end());
            passedKnown = true;
          }
          if (group.contains != passed) continue;
        }
        best = group.price;
      }
    }
  }
  return best;
}

}  // namespace dez4
