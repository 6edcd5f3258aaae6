#pragma once

// Fetches a GTFS-Realtime feed over HTTP(S) with the network access manager
// it is given (tests give one and serve the feed on loopback). HTTPS checks
// the system's certificates. The answer's ETag and Last-Modified are sent
// back as If-None-Match / If-Modified-Since, so an unchanged feed answers
// 304 and costs nothing. A fetch is given up after the timeout (10 s) and as
// soon as the body passes the bound (16 MiB), without keeping more.
//
// An access key, when the feed needs one, is sent only to its host, as a
// header or a query parameter, and never shown: every message masks it.

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

namespace dez4 {

struct FeedAccessKey {
  enum class Place { Header, Query };
  QString value;  // empty: no key
  QString host;   // the only host it is sent to; empty: the feed URL's host
  Place place = Place::Header;
  QString name = QStringLiteral("x-api-key");  // the header or parameter name
};

// "ab••••••" : the first two characters of a long key, none of a short one.
QString maskedKey(const QString &key);

class RealtimeFetcher : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTimeoutMs = 10000;
  static constexpr int kMaxRedirects = 5;

  explicit RealtimeFetcher(QNetworkAccessManager &network, QObject *parent = nullptr);
  ~RealtimeFetcher() override;

  void setUrl(const QUrl &url);
  const QUrl &url() const { return url_; }
  void setAccessKey(const FeedAccessKey &key) { key_ = key; }
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }

  // Starts a fetch unless one is running.
  void fetch();
  bool busy() const { return reply_ != nullptr; }
  // The feed's URL as it may be shown (the key masked).
  QString shownUrl() const;

 signals:
  void fetched(const QByteArray &body);
  void notModified();
  void failed(const QString &message);

 private:
  void start(const QUrl &url);
  void onMetaData();
  void onReadyRead();
  void onFinished();
  void fail(const QString &message);
  void finish();
  QString masked(QString text) const;
  bool keyGoesTo(const QUrl &url) const;

  QNetworkAccessManager &network_;
  QUrl url_;
  FeedAccessKey key_;
  int timeoutMs_ = kTimeoutMs;
  qint64 maxBytes_ = 16 * 1024 * 1024;
  QPointer<QNetworkReply> reply_;
  QTimer timer_;
  QByteArray body_;
  int redirects_ = 0;
  QByteArray etag_;
  QByteArray lastModified_;
};

}  // namespace dez4
