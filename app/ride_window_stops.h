#pragma once

// The 運行 window's view of one trip: its stops with their timetable times,
// the stop the board shows marked, "停留所 k / N" and the countdown to the
// next departure in the trip's own time (the clock the window shows).

#include <QWidget>
#include <vector>

#include "gtfs/ride_file.h"

class QLabel;
class QTreeWidget;

namespace dez4 {

class RideWindowStops : public QWidget {
  Q_OBJECT

 public:
  explicit RideWindowStops(QWidget *parent = nullptr);

  // The trip listed (null: none); the current stop goes back to the first
  // when the trip changes.
  void showTrip(const RideData *data, const RideTrip *trip);
  const RideTrip *trip() const { return trip_; }
  void setCurrentStop(int stop) { current_ = stop; }
  // Marks the current stop and counts down while the trip rides; a trip
  // only listed shows no mark. tripClockMs < 0: no countdown.
  void showProgress(bool riding, bool finished, qint64 tripClockMs);

  QTreeWidget *list() const { return list_; }
  QLabel *progress() const { return progress_; }

 private:
  QTreeWidget *list_ = nullptr;
  QLabel *progress_ = nullptr;
  const RideTrip *trip_ = nullptr;
  std::vector<qint64> eventMs_;  // its departures, then its end, in ms after midnight
  int current_ = 0;
};

// "07:13:30" (the window's clock, hours past 24 for a trip after midnight)
// in milliseconds; -1 for anything else ("--:--:--").
qint64 clockTextMs(const QString &text);

}  // namespace dez4
