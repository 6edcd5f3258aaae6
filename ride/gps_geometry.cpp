/*
 * Computes distances on the earth and finds the point of a route nearest to a position. The
 * RouteLine constructor adds up the stretches into along_, one entry per stop, and project
 * interpolates between those entries, so its along can be compared directly with stopAlong.
 */
#include "ride/gps_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dez4 {

namespace {

constexpr double kEarthRadiusMetres = 6371008.8;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

}  // namespace

double distanceMetres(const GeoPoint &a, const GeoPoint &b) {
  const double lat1 = a.latitude * kRadiansPerDegree;
  const double lat2 = b.latitude * kRadiansPerDegree;
  const double dLat = lat2 - lat1;
  const double dLon = (b.longitude - a.longitude) * kRadiansPerDegree;
  // The haversine formula, which stays accurate for points only metres apart.
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push the root just above 1, where asin would give NaN.
  return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

RouteLine::RouteLine(std::vector<GeoPoint> stops) : stops_(std::move(stops)) {
  along_.resize(stops_.size());
  // along_[0] stays 0; stretches of 300 m and 200 m give 0, 300, 500.
  for (std::size_t i = 1; i < stops_.size(); ++i)
    along_[i] = along_[i - 1] + distanceMetres(stops_[i - 1], stops_[i]);
}

// Each line is flattened around its start (metres east and north), which is
// exact enough over the length of a stretch between two stops.
RouteLine::Projection RouteLine::project(const GeoPoint &p, int from, int to) const {
  Projection best;
  best.offLine = std::numeric_limits<double>::infinity();
  // GpsRide asks from stop -1 while it awaits stop 0, so the range is cut to the stops there are.
  from = std::max(0, from);
  to = std::min(int(stops_.size()) - 1, to);
  // With no line to search, the stop itself is the answer. The route must have at least one stop.
  if (from >= to) {
    const int i = std::clamp(from, 0, int(stops_.size()) - 1);
    return {along_[std::size_t(i)], distanceMetres(p, stops_[std::size_t(i)])};
  }
  for (int i = from; i < to; ++i) {
    const GeoPoint &a = stops_[std::size_t(i)];
    const GeoPoint &b = stops_[std::size_t(i + 1)];
    const double metresPerDegreeLat = kEarthRadiusMetres * kRadiansPerDegree;
    // Degrees of longitude shrink towards the poles: about 111 km at the equator, half that at 60
    // degrees.
    const double metresPerDegreeLon = metresPerDegreeLat * std::cos(a.latitude * kRadiansPerDegree);
    const double bx = (b.longitude - a.longitude) * metresPerDegreeLon;
    const double by = (b.latitude - a.latitude) * metresPerDegreeLat;
    const double px = (p.longitude - a.longitude) * metresPerDegreeLon;
    const double py = (p.latitude - a.latitude) * metresPerDegreeLat;
    const double length2 = bx * bx + by * by;
    // The share of the line at which p lies, held to its two ends. Two stops at the same place
    // have length 0 and take t = 0 instead of dividing by zero.
    const double t = length2 > 0 ? std::clamp((px * bx + py * by) / length2, 0.0, 1.0) : 0.0;
    const double off = std::hypot(px - t * bx, py - t * by);
    if (off < best.offLine) {
      best.offLine = off;
      // Between stops at 300 m and 500 m, t = 0.25 gives 350 m.
      best.along = along_[std::size_t(i)] + t * (along_[std::size_t(i + 1)] - along_[std::size_t(i)]);
    }
  }
  return best;
}

}  // namespace dez4
