#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// dez4-data trips FOLDER ROUTE [--date YYYY-MM-DD]: the trips of a route's
// ride file by first departure, with their times, headsign, service and
// whether the service runs on the day (today in the timetable's zone when no
// date is given), for choosing a trip to ride (dez4 --ride ROUTE --trip ID).
int runTripsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace dez4
