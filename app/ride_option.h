#pragma once

// The program's ride options, for exhibitions and kiosks:
//   dez4 --ride ROUTE --trip TRIP_ID [--speed N]
//   dez4 --ride ROUTE --clock [--loop]
//   dez4 --ride ROUTE --gps [HOST:PORT]
//   dez4 --ride ROUTE --live URL [--vehicle ID | --trip TRIP_ID] [--poll SECONDS]
// takeRideOption() removes them from the arguments (a value follows its
// option or is joined to it by '=') and leaves the rest to the program's
// other options. A mistake is told once, naming the option at fault and what
// is wrong, in Japanese and English.

#include <QString>
#include <QStringList>

namespace dez4 {

struct RideOption {
  bool given = false;
  QString route;
  enum class Source { Trip, Clock, Gps, Live } source = Source::Trip;
  QString trip;  // UTF-8, may hold Japanese
  int speed = 1;
  bool loop = false;
  QString gpsAddress;  // empty: the setting's (localhost:2947 at first)
  QString liveUrl;
  QString vehicle;      // with --live: the vehicle followed (else --trip's trip)
  int pollSeconds = 0;  // with --live; 0: the setting's (15 s at first)
  QString usageError;   // "dez4: …"; empty when the options are good
};

RideOption takeRideOption(QStringList &arguments);

// The usage lines of the ride options, in Japanese and English.
QString rideUsage();

}  // namespace dez4
