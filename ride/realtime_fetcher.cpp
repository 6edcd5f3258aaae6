/*
 * Runs one HTTP request at a time, held in reply_, and reports its end by signal. fetch() checks
 * the address and hands it to start(), which onFinished() calls again for a redirect. Bytes gather
 * in body_ as they come; the timer, the size checks and an unexpected status end in fail().
 * finish() lets go of the reply before the outcome is emitted, so a slot may start the next fetch
 * at once.
 */
#include "ride/realtime_fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace dez4 {

QString maskedKey(const QString &key) {
  if (key.isEmpty()) return {};
  // A key of 11 characters shows none of them, one of 12 shows two. The eight bullets are fixed,
  // so the mask does not tell the key's length.
  const int shown = key.size() >= 12 ? 2 : 0;
  return key.left(shown) + QString(8, QChar(0x2022));
}

RealtimeFetcher::RealtimeFetcher(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent), network_(network) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    fail(QStringLiteral("運行情報の取得が %1 秒で終わりませんでした。").arg(timeoutMs_ / 1000.0));
  });
}

RealtimeFetcher::~RealtimeFetcher() {
  if (reply_) {
    // Disconnected first: abort() emits finished, which would run onFinished() on an object being
    // destroyed.
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

void RealtimeFetcher::setUrl(const QUrl &url) {
  if (url == url_) return;
  url_ = url;
  // The validators belong to the old address; sent to a new one they could bring a 304 for a body
  // never fetched.
  etag_.clear();
  lastModified_.clear();
}

bool RealtimeFetcher::keyGoesTo(const QUrl &url) const {
  if (key_.value.isEmpty()) return false;
  // With no host named, the key follows url_, not the address asked about, so a redirect cannot
  // make its own host the key's. A subdomain counts as another host.
  const QString host = key_.host.isEmpty() ? url_.host() : key_.host;
  return !host.isEmpty() && url.host().compare(host, Qt::CaseInsensitive) == 0;
}

QString RealtimeFetcher::masked(QString text) const {
  // Replacing an empty string would insert the mask between all characters.
  if (key_.value.isEmpty()) return text;
  const QString mask = maskedKey(key_.value);
  text.replace(key_.value, mask);
  // In an address the key stands percent-encoded: "a+b" appears as "a%2Bb", which the first
  // replacement misses.
  text.replace(QString::fromLatin1(QUrl::toPercentEncoding(key_.value)), mask);
  return text;
}

QString RealtimeFetcher::shownUrl() const { return masked(url_.toDisplayString()); }

void RealtimeFetcher::fetch() {
  if (reply_) return;
  const QString scheme = url_.scheme().toLower();
  if (!url_.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
    emit failed(QStringLiteral("運行情報の URL が正しくありません (https:// か http:// で始めてください): %1")
                    .arg(shownUrl()));
    return;
  }
  redirects_ = 0;
  start(url_);
}

void RealtimeFetcher::start(const QUrl &target) {
  QUrl url = target;
  QNetworkRequest request;
  if (keyGoesTo(url)) {
    if (key_.place == FeedAccessKey::Place::Query) {
      QUrlQuery query(url);
      query.removeAllQueryItems(key_.name);
      // Encoded beforehand, since QUrlQuery leaves a "+" as it is and many servers read that as a
      // space.
      query.addQueryItem(key_.name, QString::fromLatin1(QUrl::toPercentEncoding(key_.value)));
      url.setQuery(query);
    } else {
      request.setRawHeader(key_.name.toUtf8(), key_.value.toUtf8());
    }
  }
  request.setUrl(url);
  // Redirects are followed here, so that the key never goes to another host.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // Compares target, not url, which may carry the key by now. A redirect's address gets no
  // validators.
  if (target == url_) {
    if (!etag_.isEmpty()) request.setRawHeader("If-None-Match", etag_);
    if (!lastModified_.isEmpty()) request.setRawHeader("If-Modified-Since", lastModified_);
  }
  request.setRawHeader("Accept", "application/x-protobuf, application/octet-stream");
  body_.clear();
  reply_ = network_.get(request);
  // Qt keeps no more than this much before it is read: the bound is kept
  // as the bytes come.
  reply_->setReadBufferSize(256 * 1024);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &RealtimeFetcher::onMetaData);
  connect(reply_, &QNetworkReply::readyRead, this, &RealtimeFetcher::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &RealtimeFetcher::onFinished);
  timer_.start(timeoutMs_);
}

void RealtimeFetcher::finish() {
  timer_.stop();
  if (!reply_) return;
  QNetworkReply *reply = reply_;
  // Cleared and disconnected before abort(), whose finished signal would otherwise come back into
  // onFinished(). deleteLater() is needed because this can run inside one of the reply's own
  // signals.
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

void RealtimeFetcher::fail(const QString &message) {
  finish();
  body_.clear();
  emit failed(masked(message));
}

static QString tooLarge(qint64 max) {
  return QStringLiteral("運行情報が大きすぎます (%1 MiB を超えています)。").arg(max / (1024 * 1024));
}

void RealtimeFetcher::onMetaData() {
  if (!reply_) return;
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  // Refuses a body by its declared length before it is read; without that header onReadyRead()
  // alone keeps the bound.
  if (length.isValid() && length.toLongLong() > maxBytes_) fail(tooLarge(maxBytes_));
}

void RealtimeFetcher::onReadyRead() {
  if (!reply_) return;
  const qint64 room = maxBytes_ - body_.size();
  // Checked before reading, so body_ never passes maxBytes_: with a bound of 100 and 90 held, 10
  // more bytes are taken and 11 fail.
  if (reply_->bytesAvailable() > room) {
    fail(tooLarge(maxBytes_));
    return;
  }
  body_ += reply_->readAll();
}

void RealtimeFetcher::onFinished() {
  if (!reply_) return;
  onReadyRead();
  // The last read may have failed on size and released the reply.
  if (!reply_) return;
  QNetworkReply *reply = reply_;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status >= 300 && status < 400 && status != 304) {
    const QUrl next =
        reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    const QString scheme = next.scheme().toLower();
    // Five redirects are followed; the sixth fails.
    if (++redirects_ > kMaxRedirects ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
      fail(QStringLiteral("運行情報の転送先をたどれませんでした。"));
      return;
    }
    finish();
    start(next);
    return;
  }
  // Status 0 means no HTTP answer came. A 404 also sets error(), but has a status and is reported
  // further down.
  if (reply->error() != QNetworkReply::NoError && status == 0) {
    fail(QStringLiteral("運行情報を取得できませんでした (%1): %2").arg(shownUrl(), reply->errorString()));
    return;
  }
  if (status == 304) {
    finish();
    emit notModified();
    return;
  }
  if (status != 200) {
    fail(QStringLiteral("運行情報のサーバーが %1 を返しました (%2)。").arg(status).arg(reply->errorString()));
    return;
  }
  // The query is left out because start() may have added the key to it.
  if (reply->url().adjusted(QUrl::RemoveQuery) == url_.adjusted(QUrl::RemoveQuery)) {
    etag_ = reply->rawHeader("ETag");
    lastModified_ = reply->rawHeader("Last-Modified");
  }
  // Taken out of body_ first, since a slot that calls fetch() clears it.
  QByteArray body = std::move(body_);
  body_.clear();
  finish();
  emit fetched(body);
}

}  // namespace dez4
