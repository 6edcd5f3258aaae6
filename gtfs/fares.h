#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gtfs/feed.h"

namespace dez4 {

// The fare of a ride by the feed's fare_rules and fare_attributes.
//
// The rules of one fare_id with the same route_id, origin_id and
// destination_id form one group. A group applies to a ride when each of those
// three it names matches (route_id the ride's route, origin_id the boarding
// stop's zone, destination_id the alighting stop's zone; an empty one matches
// anything) and, when the group has contains_id rules, the zones the ride
// passes through (its first and last stop's included) are exactly the group's
// contains_ids. Of the fares that apply the cheapest is taken. A feed without
// fare_rules.txt and with one fare charges that fare for every ride.
//
// When no rule applies to a ride, the rules of the other stops of the same
// station (sharing the parent_station) stand in for its boarding or
// alighting stop: real feeds name one platform of a station in their rules
// while the trips stop at another.
struct GtfsFareMatch {
  std::vector<int> prices;  // every fare that applies, cheapest first, no repeats; empty: none
  // The stops whose rules stood in for the boarding and the alighting stop, -1 where the stop's own served.
  int originSister = -1;
  int destinationSister = -1;
};

class GtfsFareIndex {
 public:
  explicit GtfsFareIndex(const GtfsFeed &feed);

  // A ride over stops[first..last] (indices into the feed's stops) of a route.
  GtfsFareMatch match(const std::string &routeId, const std::vector<int> &stops, std::size_t first,
                      std::size_t last) const;
  // The cheapest fare of match(); none when no rule applies.
  std::optional<int> fare(const std::string &routeId, const std::vector<int> &stops, std::size_t first,
                          std::size_t last) const;

 private:
  // The fares of groups for these zones of the two ends (-1: none).
  void collect(const std::string &routeId, const std::vector<int> &stops, std::size_t first, std::size_t last,
               int origin, int destination, std::vector<int> &prices) const;

  struct Group {
    int price = 0;
    std::string route;
    std::vector<int> contains;  // zone numbers, sorted, no repeats
  };

  std::unordered_map<std::string, int> zones_;
  std::vector<int> stopZone_;  // zone number of each stop, -1 for none
  // Of each stop, the other stops of its station with a zone of their own: (stop, zone).
  std::vector<std::vector<std::pair<int, int>>> sisters_;
  // Groups by (origin, destination) zone number; -1 stands for "any".
  std::map<std::pair<int, int>, std::vector<Group>> groups_;
  std::optional<int> flatFare_;
};

}  // namespace dez4
