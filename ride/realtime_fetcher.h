#pragma once

// Fetches a GTFS-Realtime feed over HTTP(S) on a connection of its own, one
// per fetch, in the thread it lives in. HTTPS checks the system's
// certificates. The answer's ETag and Last-Modified are sent back as
// If-None-Match / If-Modified-Since, so an unchanged feed answers 304 and
// costs nothing.
//
// The fetcher reads the answer itself, so that every part of it has a
// bound: the head (status line and fields) at 64 KiB, the feed (after
// gzip or deflate) at 16 MiB, and the whole fetch, redirects included, at
// its deadline (10 s), whatever still trickles in. A fetch past any bound
// is closed at once and a later one starts afresh.
//
// An access key, when the feed needs one, is sent only to the scheme, host
// and port it was given for, as a header or a query parameter, and never
// shown: every message masks it.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace dez4 {

class FetchedBody;
struct FetchedHead;

struct FeedAccessKey {
  enum class Place { Header, Query };
  QString value;  // empty: no key
  QString host;   // the only host it is sent to; empty: the feed URL's host
  Place place = Place::Header;
  QString name = QStringLiteral("x-api-key");  // the header or parameter name
};

// "ab••••••" : the first two characters of a long key, none of a short one.
QString maskedKey(const QString &key);

// Whether the key given for the feed at feedUrl goes with a request to url:
// only on the feed's scheme, to its host (or the host named with the key, on
// that scheme's usual port) and port.
bool accessKeyGoesTo(const FeedAccessKey &key, const QUrl &feedUrl, const QUrl &url);

// Why a fetch does not follow a redirect from one address to the next, or
// nothing when it does (http or https only, never from https to http).
QString redirectRefusal(const QUrl &from, const QUrl &to);

class RealtimeFetcher : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTimeoutMs = 10000;
  static constexpr int kMaxRedirects = 5;
  static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

  // The manager gives the proxy the connections go through (its own
  // setting, the application's by default).
  explicit RealtimeFetcher(QNetworkAccessManager &network, QObject *parent = nullptr);
  ~RealtimeFetcher() override;

  void setUrl(const QUrl &url);
  const QUrl &url() const { return url_; }
  void setAccessKey(const FeedAccessKey &key) { key_ = key; }
  // The whole fetch's deadline, redirects included.
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }

  // Starts a fetch unless one is running.
  void fetch();
  bool busy() const { return socket_ != nullptr; }
  // The feed's URL as it may be shown (the key masked).
  QString shownUrl() const;

 signals:
  void fetched(const QByteArray &body);
  void notModified();
  void failed(const QString &message);

 private:
  void start(const QUrl &url);
  QByteArray request(const QUrl &url, QString *problem) const;
  void send();
  void onReadyRead();
  void onClosed();
  void onSocketError();
  void onHead(const FetchedHead &head);
  void redirect(const FetchedHead &head);
  void onBodyState();
  void fail(const QString &message);
  void finish();
  QString masked(QString text) const;
  bool keyGoesTo(const QUrl &url) const;

  QNetworkAccessManager &network_;
  QUrl url_;
  FeedAccessKey key_;
  int timeoutMs_ = kTimeoutMs;
  qint64 maxBytes_ = kMaxBytes;
  QTimer deadline_;
  // This hop of the fetch.
  QPointer<QTcpSocket> socket_;
  QUrl hop_;
  QByteArray requestBytes_;
  QByteArray headBytes_;
  qsizetype headSearched_ = 0;
  bool headRead_ = false;
  std::unique_ptr<FetchedBody> body_;
  int redirects_ = 0;
  QByteArray etag_;
  QByteArray lastModified_;
};

}  // namespace dez4
