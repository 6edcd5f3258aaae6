/*
 * Drives the fetcher from a repeating timer and passes each new body to a background decode, whose
 * result comes back to a callback here. setUrl() and stop() raise generation_ instead of aborting
 * work, and an outcome whose number no longer matches is dropped. A failure leaves the timer
 * running, so the next tick tries again.
 */
#include "ride/realtime_poller.h"

#include <algorithm>

#include "ride/realtime_decode_job.h"

namespace dez4 {

RealtimePoller::RealtimePoller(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent), fetcher_(network, this) {
  timer_.setInterval(pollSeconds_ * 1000);
  connect(&timer_, &QTimer::timeout, this, &RealtimePoller::pollNow);
  connect(&fetcher_, &RealtimeFetcher::fetched, this, &RealtimePoller::decode);
  connect(&fetcher_, &RealtimeFetcher::notModified, this, [this] {
    if (fetchGeneration_ == generation_) emit unchanged();
  });
  connect(&fetcher_, &RealtimeFetcher::failed, this, [this](const QString &message) {
    if (fetchGeneration_ != generation_) return;
    // Some of the fetcher's messages already name the address; it is added only to the others.
    emit failed(message.contains(fetcher_.shownUrl())
                    ? message
                    : QStringLiteral("%1 (%2)").arg(message, fetcher_.shownUrl()));
  });
}

void RealtimePoller::setUrl(const QUrl &url) {
  if (url == fetcher_.url()) return;
  ++generation_;
  decoding_ = false;
  last_.reset();
  fetcher_.setUrl(url);
}

void RealtimePoller::setPollSeconds(int seconds) {
  pollSeconds_ = std::clamp(seconds, kMinPollSeconds, kMaxPollSeconds);
  // Setting the interval of a running timer also restarts its current wait.
  timer_.setInterval(pollSeconds_ * 1000);
}

void RealtimePoller::start() {
  timer_.start();
  pollNow();
}

void RealtimePoller::stop() {
  timer_.stop();
  ++generation_;
  decoding_ = false;
}

void RealtimePoller::pollNow() {
  if (busy()) return;
  // Stamped before fetch(), which emits failed at once for a bad address.
  fetchGeneration_ = generation_;
  fetcher_.fetch();
}

void RealtimePoller::decode(const QByteArray &body) {
  if (fetchGeneration_ != generation_) return;
  decoding_ = true;
  const int generation = generation_;
  decodeRealtimeFeedInBackground(
      body, this,
      [this, generation](RealtimeFeedResult result) {
        // Tested before decoding_ is cleared: an outdated result must not clear the flag of a
        // newer decode.
        if (generation != generation_) return;
        decoding_ = false;
        if (!result.ok()) {
          emit failed(QStringLiteral("%1 (%2)").arg(result.problem, fetcher_.shownUrl()));
          return;
        }
        last_ = std::make_shared<const RealtimeFeed>(std::move(result.feed));
        emit feedDecoded(*last_);
      },
      filter_);
}

}  // namespace dez4
