#pragma once

#include <QDateTime>
#include <QList>

#include "platform/system_services.h"

namespace dez4::test {

// Replaces sleeps, event passes and the clock while it lives: sleeps return at
// once and are recorded, the clock reads a fixed time (moved on by the sleeps),
// event passes are counted and still handled.
class FakeSystem {
 public:
  explicit FakeSystem(QDateTime now = QDateTime(QDate(2009, 3, 25), QTime(9, 41, 5)));
  ~FakeSystem();
  FakeSystem(const FakeSystem &) = delete;
  FakeSystem &operator=(const FakeSystem &) = delete;

  void setNow(const QDateTime &now) { now_ = now; }
  const QList<int> &sleeps() const { return sleeps_; }
  int eventPasses() const { return eventPasses_; }

 private:
  QDateTime now_;
  QList<int> sleeps_;
  int eventPasses_ = 0;
  SystemHooks previous_;
};

}  // namespace dez4::test
