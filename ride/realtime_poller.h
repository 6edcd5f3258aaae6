#pragma once

// Polls a GTFS-Realtime feed: fetches it every few seconds with the
// fetcher, decodes each new body on a worker thread and hands the decoded
// feed back in the GUI thread. A fetch is not started while the one before
// is still fetching or decoding, so a slow feed never piles up work. Every
// message names the feed by its URL with the access key masked.

#include <QObject>
#include <QTimer>
#include <memory>

#include "ride/realtime_feed.h"
#include "ride/realtime_fetcher.h"

class QNetworkAccessManager;

namespace dez4 {

class RealtimePoller : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMinPollSeconds = 1;
  static constexpr int kMaxPollSeconds = 120;

  explicit RealtimePoller(QNetworkAccessManager &network, QObject *parent = nullptr);

  void setUrl(const QUrl &url);
  const QUrl &url() const { return fetcher_.url(); }
  QString shownUrl() const { return fetcher_.shownUrl(); }
  void setAccessKey(const FeedAccessKey &key) { fetcher_.setAccessKey(key); }
  void setPollSeconds(int seconds);
  int pollSeconds() const { return pollSeconds_; }
  void setTimeoutMs(int ms) { fetcher_.setTimeoutMs(ms); }
  // Whose stop times the decoded feeds keep (none given: everyone's).
  void setStopFilter(std::shared_ptr<const RealtimeStopFilter> filter) { filter_ = std::move(filter); }

  // Polls now and then every pollSeconds() until stopped.
  void start();
  void stop();
  bool running() const { return timer_.isActive(); }
  // One poll now (the timer's, also for tests); nothing while one is under way.
  void pollNow();
  bool busy() const { return fetcher_.busy() || decoding_; }

  // The last feed decoded, if any.
  const RealtimeFeed *lastFeed() const { return last_.get(); }

 signals:
  void feedDecoded(const dez4::RealtimeFeed &feed);
  // Nothing new since the last fetch (304).
  void unchanged();
  void failed(const QString &message);

 private:
  void decode(const QByteArray &body);

  RealtimeFetcher fetcher_;
  QTimer timer_;
  int pollSeconds_ = 15;
  bool decoding_ = false;
  // Counts starts and stops: a decode that ends after a stop or a new URL
  // is dropped.
  int generation_ = 0;
  int fetchGeneration_ = 0;
  std::shared_ptr<const RealtimeFeed> last_;
  std::shared_ptr<const RealtimeStopFilter> filter_;
};

}  // namespace dez4
