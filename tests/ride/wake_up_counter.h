#pragma once

// Counts the event loop's wake-ups that are the program's own doing (timer
// events, queued calls, socket notifications) over a stretch of real
// event-loop time, for the tests that a ride with nothing to do stays idle.
// Only what reaches objects of the calling thread is counted; the timer that
// ends the stretch is not.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace dez4::test {

class WakeUpCounter : public QObject {
 public:
  // Which receivers count (all when not given): in a process where other
  // parts keep their own timers, say a test's ride, only the ride's.
  std::function<bool(QObject *)> counts;

  // Runs the event loop for `ms` and returns the wake-ups seen meanwhile.
  int over(int ms) {
    count_ = 0;
    QEventLoop loop;
    end_.setSingleShot(true);
    end_.setInterval(ms);
    QObject::connect(&end_, &QTimer::timeout, &loop, &QEventLoop::quit);
    QCoreApplication::instance()->installEventFilter(this);
    end_.start();
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(this);
    return count_;
  }

 protected:
  bool eventFilter(QObject *receiver, QEvent *event) override {
    const QEvent::Type t = event->type();
    if (receiver != &end_ && (!counts || counts(receiver)) &&
        (t == QEvent::Timer || t == QEvent::MetaCall || t == QEvent::SockAct || t == QEvent::ZeroTimerEvent))
      ++count_;
    return false;
  }

 private:
  QTimer end_;
  int count_ = 0;
};

}  // namespace dez4::test
