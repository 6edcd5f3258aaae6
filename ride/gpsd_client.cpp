#include "ride/gpsd_client.h"

#include <gps.h>
#include <pthread.h>
#include <sys/socket.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSocketNotifier>
#include <cerrno>
#include <cmath>
#include <csignal>

namespace dez4 {

struct GpsdClient::Data {
  gps_data_t gps{};
};

namespace {

// libgps writes its commands with write(): to a gpsd that has gone away
// that raises SIGPIPE, which would end the program. The signal is held
// back in this thread for the write, and one it raised is taken off.
int streamWithoutSigpipe(gps_data_t &gps, unsigned int flags) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  const int result = gps_stream(&gps, flags, nullptr);
  sigpending(&pending);
  if (!alreadyPending && sigismember(&pending, SIGPIPE) == 1) {
    const timespec none{0, 0};
    while (sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

}  // namespace

std::optional<GpsdAddress> parseGpsdAddress(const QString &text) {
  GpsdAddress address;
  const QString t = text.trimmed();
  if (t.isEmpty()) return address;
  QString host = t;
  QString port;
  if (t.startsWith(QLatin1Char('['))) {
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return std::nullopt;
    host = t.mid(1, close - 1);
    const QString rest = t.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
      port = rest.mid(1);
    }
  } else if (t.count(QLatin1Char(':')) == 1) {
    // Just one colon parts host from port. Text with more, such as ::1, is taken whole as an IPv6
    // host with the default port.
    host = t.section(QLatin1Char(':'), 0, 0);
    port = t.section(QLatin1Char(':'), 1);
  }
  if (host.isEmpty() || host.contains(QLatin1Char(' '))) return std::nullopt;
  address.host = host;
  if (!port.isNull()) {
    bool ok = false;
    const uint value = port.toUInt(&ok);
    if (!ok || value == 0 || value > 65535) return std::nullopt;
    address.port = quint16(value);
  }
  return address;
}

GpsdClient::GpsdClient(QObject *parent) : QObject(parent) {
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &GpsdClient::tryConnect);
}

GpsdClient::~GpsdClient() { closeConnection(); }

void GpsdClient::start(const GpsdAddress &address) {
  // Ends an earlier connection and a pending retry, so start may be called again with another
  // address.
  stop();
  address_ = address;
  running_ = true;
  lostTold_ = false;
  tryConnect();
}

void GpsdClient::stop() {
  running_ = false;
  retry_.stop();
  closeConnection();
}

void GpsdClient::closeConnection() {
  notifier_.reset();
  pending_.clear();
  if (data_) {
    streamWithoutSigpipe(data_->gps, WATCH_DISABLE);
    gps_close(&data_->gps);
    data_.reset();
  }
}

void GpsdClient::lose(const QString &why) {
  closeConnection();
  // Only a successful connect clears lostTold_, so one outage is reported once however many
  // retries fail.
  if (!lostTold_) {
    lostTold_ = true;
    emit receiverLost(why);
  }
  // Asked after the emit, because a slot of receiverLost may have called stop.
  if (running_) retry_.start();
}

void GpsdClient::tryConnect() {
  if (!running_) return;
  auto data = std::make_unique<Data>();
  const QByteArray host = address_.host.toUtf8();
  const QByteArray port = QByteArray::number(address_.port);
  if (gps_open(host.constData(), port.constData(), &data->gps) != 0) {
    lose(QStringLiteral("gpsd (%1:%2) に接続できません: %3。一時停止しています。")
             .arg(address_.host)
             .arg(address_.port)
             .arg(QString::fromLocal8Bit(gps_errstr(errno))));
    return;
  }
  if (streamWithoutSigpipe(data->gps, WATCH_ENABLE | WATCH_JSON) != 0) {
    gps_close(&data->gps);
    lose(QStringLiteral("gpsd (%1:%2) が位置を送りません。").arg(address_.host).arg(address_.port));
    return;
  }
  data_ = std::move(data);
  notifier_ = std::make_unique<QSocketNotifier>(qintptr(data_->gps.gps_fd), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &GpsdClient::readReports);
  lostTold_ = false;
  emit receiverFound();
}

void GpsdClient::readReports() {
  if (!data_) return;
  // The lines are framed and read here, not by libgps: its reader counts
  // half a line as waiting (asking again would spin), and its parser never
  // returns from some lines (a NUL inside one, objects run together).
  char chunk[16384];
  const ssize_t got = ::recv(data_->gps.gps_fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    lose(QStringLiteral("gpsd (%1:%2) との接続が切れました。一時停止しています。")
             .arg(address_.host)
             .arg(address_.port));
    return;
  }
  if (got > 0) pending_.append(chunk, qsizetype(got));
  // Bounded, so a flood of reports never holds the interface thread.
  int n = 0;
  qsizetype from = 0;
  for (; n < kReportsPerTurn; ++n) {
    const qsizetype end = pending_.indexOf('\n', from);
    if (end < 0) break;
    const QByteArray line = pending_.mid(from, end - from);
    from = end + 1;
    readLine(line);
  }
  pending_.remove(0, from);
  if (pending_.size() > kLongestLine && !pending_.contains('\n')) {
    lose(QStringLiteral("gpsd (%1:%2) が %3 バイトを超える行を送ってきました。一時停止しています。")
             .arg(address_.host)
             .arg(address_.port)
             .arg(kLongestLine));
    return;
  }
  // Whole lines still waiting after a full turn: the rest in the next one.
  // Half a line waits for the socket's next bytes.
  if (n == kReportsPerTurn && pending_.contains('\n')) QTimer::singleShot(0, this, &GpsdClient::readReports);
}

void GpsdClient::readLine(const QByteArray &line) {
  // A position report: {"class":"TPV","mode":2 or 3,"lat":..,"lon":..}.
  // Read with Qt's JSON reader: libgps's own never returns from some lines.
  if (line.size() > kLongestLine) return;
  const QJsonDocument report = QJsonDocument::fromJson(line);
  const QJsonObject o = report.object();
  if (o.value(QLatin1String("class")).toString() != QLatin1String("TPV")) return;
  const QJsonValue mode = o.value(QLatin1String("mode"));
  if (!mode.isDouble()) return;
  const double lat = o.value(QLatin1String("lat")).toDouble(qQNaN());
  const double lon = o.value(QLatin1String("lon")).toDouble(qQNaN());
  GpsFix fix;
  fix.atMs = rideNowMs();
  fix.valid = mode.toDouble() >= MODE_2D && std::isfinite(lat) && std::isfinite(lon) &&
              std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
  if (fix.valid) fix.position = {lat, lon};
  emit fixReceived(fix);
}

}  // namespace dez4
