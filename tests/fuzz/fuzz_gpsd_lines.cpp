// The GPS client's reading of gpsd's reports. The input is what a gpsd on
// 127.0.0.1 sends: its first byte chooses the pieces it comes in (from one
// byte at a time to whole blocks, so lines arrive whole, split anywhere or
// cut off half way) and whether it is repeated into a flood. However it
// comes: no more fixes than whole lines, every valid fix a place on the
// Earth, the client idle once it has read what came, and the hang-up told.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ride/gpsd_client.h"

namespace {

using dez4::GpsdClient;
using dez4::GpsFix;

int listener() {
  static int fd = [] {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(s, 16) != 0)
      std::abort();
    return s;
  }();
  return fd;
}

quint16 port() {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  ::getsockname(listener(), reinterpret_cast<sockaddr *>(&a), &size);
  return ntohs(a.sin_port);
}

// Handles what is due until nothing is; a client that keeps finding work
// with nothing new come in is spinning.
void drain() {
  for (int round = 0; QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); ++round)
    if (round > 10000) std::abort();
}

bool sendAll(int peer, const char *data, qsizetype size) {
  qsizetype done = 0;
  QElapsedTimer t;
  t.start();
  while (done < size && t.elapsed() < 5000) {
    const ssize_t n = ::send(peer, data + done, size_t(size - done), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0)
      done += n;
    else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      drain();  // the client (in this thread) reads meanwhile
    else
      return false;
  }
  return done == size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_gpsd_lines";
  static char *argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  if (size == 0) return 0;
  const qsizetype piece = 1 + (data[0] & 0x3f) * (data[0] & 0x40 ? 64 : 1);
  QByteArray sent(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  if (data[0] & 0x80) sent = sent.repeated(50);

  GpsdClient client;
  int fixes = 0, lost = 0;
  QObject::connect(&client, &GpsdClient::fixReceived, [&](const GpsFix &f) {
    ++fixes;
    if (f.valid && !(std::isfinite(f.position.latitude) && std::isfinite(f.position.longitude) &&
                     std::fabs(f.position.latitude) <= 90 && std::fabs(f.position.longitude) <= 180))
      std::abort();
  });
  QObject::connect(&client, &GpsdClient::receiverLost, [&] { ++lost; });
  client.start({QStringLiteral("127.0.0.1"), port()});
  if (!client.connected()) std::abort();
  const int peer = ::accept(listener(), nullptr, nullptr);
  if (peer < 0) std::abort();
  for (qsizetype at = 0; at < sent.size() && client.connected(); at += piece) {
    // A client that has given up (a line too long for it) refuses the rest.
    if (!sendAll(peer, sent.constData() + at, std::min(piece, sent.size() - at))) break;
    drain();
  }
  ::close(peer);
  QElapsedTimer t;
  t.start();
  while (lost == 0 && t.elapsed() < 5000) {
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
  }
  if (lost != 1) std::abort();
  // Everything sent came before the hang-up; only whole lines are reports.
  if (fixes > sent.count('\n')) std::abort();
  // Idle until the retry, seconds away.
  drain();
  client.stop();
  return 0;
}
