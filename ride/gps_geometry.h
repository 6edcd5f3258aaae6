#pragma once

// The plain geometry of a GPS ride: distances on the earth and where a
// position lies along the route drawn through its stops.

#include <vector>

namespace dez4 {

struct GeoPoint {
  double latitude = 0;  // degrees, WGS 84
  double longitude = 0;
};

// Great-circle distance in metres.
double distanceMetres(const GeoPoint &a, const GeoPoint &b);

// The route as straight lines from stop to stop, measured from the first.
class RouteLine {
 public:
  explicit RouteLine(std::vector<GeoPoint> stops);

  int stopCount() const { return int(stops_.size()); }
  const GeoPoint &stop(int i) const { return stops_[std::size_t(i)]; }
  // Metres along the route from the first stop to stop i.
  double stopAlong(int i) const { return along_[std::size_t(i)]; }

  struct Projection {
    double along = 0;    // metres from the first stop
    double offLine = 0;  // metres from the nearest point of the route
  };
  // Where p lies along the lines from stop `from` to stop `to`, only: a loop
  // route passes near its own earlier stops, so the search keeps to the
  // stretch around the bus.
  Projection project(const GeoPoint &p, int from, int to) const;

 private:
  std::vector<GeoPoint> stops_;
  std::vector<double> along_;
};

}  // namespace dez4
