#pragma once

// A GPS receiver reached through gpsd (libgps): connects to HOST:PORT,
// watches its reports without blocking the interface thread, and hands each
// position report on as a GpsFix (valid only for a 2D or 3D fix with a
// position). libgps connects and asks for the reports; their lines are
// framed and read here (half a line waits on the socket). A gpsd
// that cannot be reached or goes away is told once and tried again every
// few seconds.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "ride/gps_ride.h"

class QSocketNotifier;

namespace dez4 {

struct GpsdAddress {
  QString host = QStringLiteral("localhost");
  quint16 port = 2947;
};

// "HOST", "HOST:PORT", "[IPv6]:PORT" or "" (localhost:2947); nullopt for a
// text that is none of these.
std::optional<GpsdAddress> parseGpsdAddress(const QString &text);

class GpsdClient : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRetryMs = 3000;
  // Reports read in one turn of the event loop before the rest wait for the next.
  static constexpr int kReportsPerTurn = 64;
  // No report of gpsd's is longer; a longer line ends the connection.
  static constexpr int kLongestLine = 16384;

  explicit GpsdClient(QObject *parent = nullptr);
  ~GpsdClient() override;

  void start(const GpsdAddress &address);
  void stop();
  bool connected() const { return data_ != nullptr; }

 signals:
  void fixReceived(const dez4::GpsFix &fix);
  void receiverLost(const QString &why);
  void receiverFound();

 private:
  void tryConnect();
  void readReports();
  void readLine(const QByteArray &line);
  void closeConnection();
  void lose(const QString &why);

  struct Data;
  GpsdAddress address_;
  std::unique_ptr<Data> data_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QByteArray pending_;  // what came after the last whole line
  QTimer retry_;
  bool running_ = false;
  bool lostTold_ = false;
};

}  // namespace dez4
