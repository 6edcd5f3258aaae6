#pragma once

// A RideHost that plays a small control panel: a route of rowCount rows,
// the announcements' link flags, and the panel's turn (an action asked for
// while another runs waits until it has ended). Every action is written
// down, in order, with the board's row after it.

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "ride/ride_host.h"

namespace dez4::test {

class RecordingRideHost : public RideHost {
 public:
  QStringList calls;
  int rows = 10;
  int stop = 0;
  bool speech = true;
  std::vector<bool> linked;    // entry n is linked[n - 1]
  std::vector<bool> approach;  // entry n is an approach line (link flag 2)
  int pos = 0;
  QString routeProblem;
  int turnsRun = 0;
  // Run inside setRoute, as the lamp test's event pass lets other input in.
  std::function<void()> duringLampTest;
  // When set, an entry spoken by 送り sounds until endAnnouncement().
  bool announcementsLast = false;
  bool speaking = false;

  void runInTurn(std::function<void()> action) override {
    waiting_.push_back(std::move(action));
    if (running_) return;
    running_ = true;
    while (!waiting_.empty()) {
      auto next = std::move(waiting_.front());
      waiting_.erase(waiting_.begin());
      ++turnsRun;
      next();
    }
    running_ = false;
  }
  QString setRoute(const QString &route) override {
    calls << QStringLiteral("route %1 section 1").arg(route);
    if (duringLampTest) duringLampTest();
    if (!routeProblem.isEmpty()) return routeProblem;
    stop = 0;
    pos = 0;
    return {};
  }
  int currentStop() const override { return stop; }
  int rowCount() const override { return rows; }
  bool tapeUsable() const override { return speech && !linked.empty(); }
  int tapePos() const override { return pos; }
  int tapeCount() const override { return int(linked.size()); }
  bool tapeEntryLinked(int n) const override {
    return n >= 1 && n <= int(linked.size()) && linked[size_t(n - 1)];
  }
  bool tapeEntryApproach(int n) const override {
    return n >= 1 && n <= int(approach.size()) && approach[size_t(n - 1)];
  }
  void pressTapeNext() override {
    if (pos < int(linked.size())) ++pos;
    const bool steps = linked[size_t(pos - 1)];
    if (steps && stop < rows - 1) ++stop;
    calls << QStringLiteral("送り %1 -> row %2").arg(pos).arg(stop + 1);
    speaking = announcementsLast;
  }
  void skipTapeNext() override {
    if (pos < int(linked.size())) ++pos;
    if (linked[size_t(pos - 1)] && stop < rows - 1) ++stop;
    calls << QStringLiteral("skip %1 -> row %2").arg(pos).arg(stop + 1);
  }
  bool announcing() const override { return speaking; }
  void whenAnnouncementEnds(std::function<void()> ended) override {
    ended_ = std::move(ended);
    if (!speaking) endAnnouncement();
  }
  // The voice falls silent; the call asked for, if any, runs.
  void endAnnouncement() {
    if (speaking) calls << QStringLiteral("ended %1").arg(pos);
    speaking = false;
    if (auto ended = std::exchange(ended_, {})) ended();
  }
  bool waitingForTheEnd() const { return bool(ended_); }
  void pressStopForward() override {
    if (stop < rows - 1) ++stop;
    calls << QStringLiteral("データ送り -> row %1").arg(stop + 1);
  }
  // The operator's own press, in its turn.
  void operatorStepsForward() {
    runInTurn([this] {
      if (stop < rows - 1) ++stop;
      calls << QStringLiteral("operator データ送り -> row %1").arg(stop + 1);
    });
  }

 private:
  std::vector<std::function<void()>> waiting_;
  bool running_ = false;
  std::function<void()> ended_;
};

}  // namespace dez4::test
