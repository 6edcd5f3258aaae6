#include "ride/gpsd_client.h"

#include <gps.h>

#include <pthread.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cmath>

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
  if (data_) {
    streamWithoutSigpipe(data_->gps, WATCH_DISABLE);
    gps_close(&data_->gps);
    data_.reset();
  }
}

void GpsdClient::lose(const QString &why) {
  closeConnection();
  if (!lostTold_) {
    lostTold_ = true;
    emit receiverLost(why);
  }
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
  // Bounded, so a flood of reports never holds the interface thread.
  int n = 0;
  for (; data_ && n < kReportsPerTurn && gps_waiting(&data_->gps, 0); ++n) {
    data_->gps.set = 0;
    const int read = gps_read(&data_->gps, nullptr, 0);
    if (read < 0) {
      lose(QStringLiteral("gpsd (%1:%2) との接続が切れました。一時停止しています。")
               .arg(address_.host)
               .arg(address_.port));
      return;
    }
    // Only part of a line has come. libgps keeps it and counts it as
    // waiting, so asking again would spin: the socket's next bytes wake us.
    if (read == 0) return;
    if (!(data_->gps.set & MODE_SET)) continue;
    const gps_fix_t &f = data_->gps.fix;
    GpsFix fix;
    fix.atMs = rideNowMs();
    fix.valid = f.mode >= MODE_2D && std::isfinite(f.latitude) && std::isfinite(f.longitude) &&
                std::fabs(f.latitude) <= 90 && std::fabs(f.longitude) <= 180;
    if (fix.valid) fix.position = {f.latitude, f.longitude};
    emit fixReceived(fix);
  }
  // Whole lines still waiting after a full turn: the rest in the next one.
  if (data_ && n == kReportsPerTurn && gps_waiting(&data_->gps, 0))
    QTimer::singleShot(0, this, &GpsdClient::readReports);
}

}  // namespace dez4
