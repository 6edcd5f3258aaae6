#pragma once

// NMEA sentences for a drive that gpsfake replays: places given in metres
// north and east of a base point, one GGA and one RMC sentence a second.

#include <QByteArray>
#include <QString>
#include <cmath>

namespace dez4::test::nmea {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 6371008.8 * kPi / 180.0;
constexpr double kBaseLat = 35.0, kBaseLon = 139.0;

struct Place {
  double lat;
  double lon;
};

inline Place at(double north, double east = 0) {
  return {kBaseLat + north / kMetresPerDegree,
          kBaseLon + east / (kMetresPerDegree * std::cos(kBaseLat * kPi / 180.0))};
}

// Metres north of the base point.
inline double northOf(double latitude) { return (latitude - kBaseLat) * kMetresPerDegree; }

inline QByteArray withChecksum(const QByteArray &body) {
  unsigned char sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

inline QByteArray angle(double degrees, int width) {
  const double a = std::fabs(degrees);
  const int whole = int(a);
  const double minutes = (a - whole) * 60;
  return QByteArray::number(whole).rightJustified(width, '0') +
         QByteArray::number(minutes, 'f', 5).rightJustified(8, '0');
}

// One second of the receiver with a fix at p.
inline QByteArray epoch(int second, const Place &p) {
  const QByteArray time = QStringLiteral("%1%2%3.00")
                              .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                              .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(second % 60, 2, 10, QLatin1Char('0'))
                              .toLatin1();
  const QByteArray lat = angle(p.lat, 2) + ",N", lon = angle(p.lon, 3) + ",E";
  return withChecksum("GPGGA," + time + ',' + lat + ',' + lon + ",1,08,0.9,10.0,M,39.0,M,,") +
         withChecksum("GPRMC," + time + ",A," + lat + ',' + lon + ",020.0,000.0,211226,,,A");
}

}  // namespace dez4::test::nmea
