#include "ride/realtime_decode_job.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <memory>

namespace dez4 {

void decodeRealtimeFeedInBackground(QByteArray body, QObject *receiver,
                                    std::function<void(RealtimeFeedResult)> done,
                                    std::shared_ptr<const RealtimeStopFilter> keepStopsOf) {
  QPointer<QObject> guard(receiver);
  QThreadPool::globalInstance()->start(
      [body = std::move(body), guard, done = std::move(done), keepStopsOf = std::move(keepStopsOf)] {
        auto result = std::make_shared<RealtimeFeedResult>(decodeRealtimeFeed(body, keepStopsOf.get()));
        // Sent to the application object, which outlives any receiver: the
        // receiver may go while this is on its way, and is checked on arrival.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, result] {
              if (guard) done(std::move(*result));
            },
            Qt::QueuedConnection);
      });
}

}  // namespace dez4
