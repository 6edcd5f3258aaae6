// Measures the stop request: the time from a press on the passengers' page
// (a WebSocket page on loopback, as a phone's) to the とまります lamp lit and
// painted on the board window, and the time from a request to the chime's
// first sample leaving the mixer.
//   bench_stop_request [presses=200]
#include <SDL.h>
#include <SDL_mixer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/frm_ctl.h"
#include "app/program.h"
#include "app/remote_board.h"
#include "app/stop_lamp_view.h"
#include "app/stop_request_feature.h"
#include "bench/first_sample_watch.h"
#include "remote/remote_board_server.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"
#include "sound/mdl_snd_api.h"

namespace {

using dez4::bench::Clock;

// Notes when the lamp has been painted lit.
class PaintWatch : public QObject {
 public:
  bool paintedLit = false;
  dez4::StopLampView *lamp = nullptr;
  // Runs before the lamp handles the event, and returns false so that the paint still goes on to
  // the lamp. A Paint event that arrives while the lamp is out is ignored.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == lamp && event->type() == QEvent::Paint && lamp->lit()) paintedLit = true;
    return false;
  }
};

struct Figures {
  std::vector<double> ms;
  void print(const char *what) {
    // Sorts the samples in place, so the order of the rounds is lost once the figures are printed.
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    double sum = 0;
    for (double m : ms) sum += m;
    // The indices are cut to whole numbers and stay below the size: with 200 samples the median is
    // ms[100] and the p95 is ms[190]; with one sample both are ms[0].
    std::printf("%-44s median %7.2f ms  mean %7.2f ms  p95 %7.2f ms  max %7.2f ms  (n=%zu)\n", what,
                ms[ms.size() / 2], sum / double(ms.size()), ms[ms.size() * 95 / 100], ms.back(), ms.size());
  }
};

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  // Text that is not a number gives 0 from atoi and is raised to 1, so the loop runs at least
  // once.
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  dez4::Program program;
  program.settings().own().setValue(dez4::own::kStopRequestOn, true);
  program.settings().own().setValue(dez4::own::kStopRequestChime,
                                    QStringLiteral(DEZ4_SAMPLE_SOUNDS_DIR "/stop-request.wav"));
  program.settings().own().setValue(dez4::own::kStopRequestVoice, QString());
  program.start();
  dez4::RemoteBoard remote;
  // Port 0 lets the system pick a free port; the socket's address below asks the server which one
  // it got.
  if (!remote.listen(dez4::ServeAddress{QHostAddress(QHostAddress::LocalHost), 0})) return 1;
  remote.attach(program);
  dez4::StopRequestFeature *feature = dez4::stopRequestOf(program.controlPanel());
  dez4::StopRequest &request = feature->request();

  PaintWatch watch;
  watch.lamp = feature->lamp();
  watch.lamp->installEventFilter(&watch);

  QWebSocket phone;
  phone.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/stop?key=%2")
                      .arg(remote.server().port())
                      .arg(QString::fromLatin1(remote.server().passengers().key().hex()))));
  // The wait keeps the event loop running, which the socket needs to finish its handshake.
  if (!QTest::qWaitFor([&] { return phone.state() == QAbstractSocket::ConnectedState; }, 5000)) {
    std::fprintf(stderr, "the passengers' page did not connect\n");
    return 1;
  }

  Figures toLit, toPainted;
  for (int i = 0; i < presses; ++i) {
    // The wait for lit() ends at once if the lamp is still on, so each round has to begin with it
    // out.
    request.stopAdvanced();
    dez4::mdlSndAPI::Play(QString(), QStringLiteral("S5"), 0, 0);
    QCoreApplication::processEvents();
    // Cleared only after the pending events have run, so that a paint left over from the round
    // before is not taken for this one.
    watch.paintedLit = false;
    QElapsedTimer timer;
    // One timer serves both figures, so the second includes the first: lit after 3 ms and painted
    // after 5 ms are stored as 3 and 5. The limit of 2000 ms is shared in the same way.
    timer.start();
    phone.sendTextMessage(QStringLiteral(R"({"press":"stop"})"));
    // Writes the message out now instead of at a later pass of the event loop.
    phone.flush();
    while (!request.lit() && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents);
    toLit.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    while (!watch.paintedLit && timer.elapsed() < 2000)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    toPainted.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  toLit.print("press on the page -> lamp lit");
  toPainted.print("press on the page -> lamp painted on the board");

  // The chime: from the request to its first sample in the mix.
  Figures toChime;
  for (int i = 0; i < std::min(presses, 30); ++i) {
    request.stopAdvanced();
    // Silences what the last round left playing, which could otherwise be heard as this round's
    // first sample.
    dez4::mdlSndAPI::CloseAll();
    Mix_SetPostMix(dez4::bench::watchMix, nullptr);
    dez4::bench::heard = false;
    const auto start = Clock::now();
    // Called directly and not through the page, so the connection has no part in this figure.
    request.request();
    // The mixer calls the watch on its own audio thread, so sleeping here does not hold it up. The
    // sample's moment comes from heardAt, so the 200 µs step of this wait adds nothing to the
    // figure.
    while (!dez4::bench::heard && Clock::now() - start < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    Mix_SetPostMix(nullptr, nullptr);
    if (!dez4::bench::heard) {
      std::printf("chime NOT HEARD: no sample reached the mixer within 2 s (no audio device?)\n");
      break;
    }
    // heardAt holds a bare count of clock ticks, so it is set against the start's own count since
    // the clock's epoch.
    toChime.ms.push_back(std::chrono::duration<double, std::milli>(
                             Clock::duration(dez4::bench::heardAt.load()) - start.time_since_epoch())
                             .count());
    // Let the chime's channel close before the next round.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  toChime.print("request -> chime's first sample in the mix");
  return 0;
}
