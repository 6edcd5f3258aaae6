// The automatic ride, measured on the real board and control panel
// (offscreen, the real clock, nothing faked):
//  - a two-hour trip with a stop every minute played at 60x: how late each
//    stop advance lands against its scheduled moment, worst, typical and at
//    the last stops (any drift would grow towards the end); once with the
//    voice, once more with a synchronous 1.5 s pre-announcement chime before
//    every line, longer than the second between two stops;
//  - a GPS ride: from the fix that takes the bus out of a stop's radius to the
//    first sample of the announcement out of the mixer, with the real voice.
// Prints its figures.
#include <SDL.h>
#include <SDL_mixer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/panel_ride_host.h"
#include "app/tape_group.h"
#include "bench/first_sample_watch.h"
#include "gtfs/ride_file.h"
#include "platform/cp932.h"
#include "ride/gps_ride.h"
#include "ride/ride_runner.h"
#include "route/data_io.h"
#include "settings/settings.h"
#include "sound/espeak_speech_engine.h"
#include "sound/mdl_snd_api.h"

namespace {

using dez4::bench::Clock;
using dez4::bench::heard;
using dez4::bench::heardAt;
using dez4::bench::watchMix;

constexpr int kStops = 121;  // two hours, a stop a minute
constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

// A 16-bit mono wave file of a 660 Hz tone.
QByteArray chimeWav(double seconds) {
  const int rate = 22050;
  const int frames = int(seconds * rate);
  QByteArray samples;
  for (int i = 0; i < frames; ++i) {
    const qint16 v = qint16(6000 * std::sin(2 * 3.14159265358979323846 * 660 * i / rate));
    samples.append(char(v & 0xff));
    samples.append(char((v >> 8) & 0xff));
  }
  QByteArray wav("RIFF");
  const auto u32 = [&wav](quint32 x) {
    for (int b = 0; b < 4; ++b) wav.append(char((x >> (8 * b)) & 0xff));
  };
  const auto u16 = [&wav](quint16 x) {
    wav.append(char(x & 0xff));
    wav.append(char(x >> 8));
  };
  u32(quint32(36 + samples.size()));
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(quint32(samples.size()));
  return wav + samples;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void writeRoute(const QString &folder, int stops, bool withTape) {
  std::vector<dez4::FareRow> rows(static_cast<std::size_t>(stops));
  for (int r = 1; r <= stops; ++r) {
    rows[std::size_t(r - 1)].StopName = QStringLiteral("停留所%1").arg(r);
    rows[std::size_t(r - 1)].TicketNo = qint16(std::min(r, 40));
  }
  QFile fare(folder + QStringLiteral("/1.hy3"));
  fare.open(QIODevice::WriteOnly);
  fare.write(dez4::encodeFareFile(rows));
  if (withTape) {
    QFile tape(folder + QStringLiteral("/1tp.csv"));
    tape.open(QIODevice::WriteOnly);
    for (int r = 2; r <= stops; ++r)
      tape.write(dez4::toCp932(QStringLiteral("次は、停留所%1です。お降りの方はお知らせください。").arg(r)) +
                 ",1,0\r\n");
  }
  dez4::RideData ride;
  dez4::RideTrip trip{QStringLiteral("長距離便"), QStringLiteral("毎日"), QString(), {}, 0, {}};
  for (int r = 0; r < stops; ++r) {
    ride.stops.push_back({QStringLiteral("S%1").arg(r + 1), QStringLiteral("停留所%1").arg(r + 1), true,
                          35.0 + 300.0 * r / kMetresPerDegree, 139.0});
    const int at = 6 * 3600 + 60 * r;
    trip.times.push_back({at, at});
  }
  ride.trips.push_back(trip);
  QFile file(folder + QStringLiteral("/1ride.csv"));
  file.open(QIODevice::WriteOnly);
  file.write(dez4::writeRideFile(ride));
}

// `what` names the announcements the trip is played with, for the figures.
void measureTimetable(dez4::frmCtl &panel, dez4::Settings &settings, const char *what) {
  dez4::PanelRideHost host(panel.commands(), panel.tapeGroup());
  dez4::RideRunner runner(host, settings);
  runner.loadRoute(QStringLiteral("1"));
  std::vector<Clock::time_point> steps;
  QTimer watch;
  watch.setTimerType(Qt::PreciseTimer);
  watch.setInterval(1);
  int seen = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (panel.routeState().CurrentStop != seen) {
      seen = panel.routeState().CurrentStop;
      steps.push_back(Clock::now());
    }
  });
  watch.start();
  // Route setting (with its three-second lamp test) runs inside playTrip;
  // the first departure is the moment it ends.
  runner.playTrip(QStringLiteral("長距離便"), 60);
  const Clock::time_point start = Clock::now();
  while (runner.driver().state() != dez4::RideState::Finished &&
         Clock::now() - start < std::chrono::seconds(2 * kStops + 10))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  watch.stop();
  if (steps.size() < 2) {
    std::printf("timetable at 60x: the ride did not run (%s)\n", qPrintable(runner.message()));
    return;
  }
  // Step k (from 0) is due k seconds after the trip's clock started (a
  // minute of the timetable is a second at 60x), as playTrip returned: the
  // route has no opening to wait for.
  std::vector<double> late;
  for (std::size_t k = 0; k < steps.size(); ++k) late.push_back(ms(steps[k] - start) - 1000.0 * double(k));
  double lastTen = 0;
  for (std::size_t k = late.size() > 10 ? late.size() - 10 : 0; k < late.size(); ++k)
    lastTen = std::max(lastTen, std::fabs(late[k]));
  std::vector<double> absLate;
  for (const double l : late) absLate.push_back(std::fabs(l));
  std::printf(
      "timetable, a 2-hour trip (%d stops, a stop a minute) at 60x, %s: %zu stop advances; off their "
      "scheduled moment by %.1f ms at most, %.1f ms at the median, %.1f ms at the 99th percentile; the last "
      "ten stops %.1f ms at most (goal: 50 ms; with a chime, 1 s)\n",
      kStops, what, steps.size(), *std::max_element(absLate.begin(), absLate.end()), percentile(absLate, 0.5),
      percentile(absLate, 0.99), lastTen);
}

void measureGps(dez4::frmCtl &panel) {
  const auto north = [](double m) { return dez4::GeoPoint{35.0 + m / kMetresPerDegree, 139.0}; };
  std::vector<dez4::GeoPoint> stops;
  for (int r = 0; r < kStops; ++r) stops.push_back(north(300.0 * r));
  dez4::PanelRideHost host(panel.commands(), panel.tapeGroup());
  dez4::RideDriver driver(host);
  dez4::GpsRide gps(driver, dez4::RouteLine(stops), 40);
  driver.setSource(&gps);
  driver.start(QStringLiteral("1"));
  if (!host.tapeUsable()) {
    std::printf("GPS to announcement: the voice is not available\n");
    return;
  }
  std::vector<double> toSample;
  const auto settle = [](int msWait) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(msWait);
    while (Clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  for (int r = 0; r < 30; ++r) {
    gps.fix({true, north(300.0 * r), dez4::rideNowMs()});
    settle(150);
    panel.tapeGroup().tape().TapeStop();
    settle(80);
    heard = false;
    Mix_SetPostMix(watchMix, nullptr);
    const Clock::time_point fix = Clock::now();
    gps.fix({true, north(300.0 * r + 45), dez4::rideNowMs()});  // out of the radius
    while (!heard && Clock::now() - fix < std::chrono::seconds(2))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    Mix_SetPostMix(nullptr, nullptr);
    if (heard) toSample.push_back(ms(Clock::time_point(Clock::duration(heardAt.load())) - fix));
  }
  if (toSample.empty()) {
    std::printf("GPS to announcement: no sample reached the mixer\n");
    return;
  }
  std::printf(
      "GPS, fix out of the radius to the announcement's first sample out of the mixer: %.1f ms at the "
      "median, "
      "%.1f ms at worst, over %zu stops (goal: 100 ms)\n",
      percentile(toSample, 0.5), *std::max_element(toSample.begin(), toSample.end()), toSample.size());
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  writeRoute(dir.path(), kStops, true);
  dez4::Settings settings;
  settings.setText(QStringLiteral("FareDataFolder"), dir.path());
  settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
  dez4::Form1 board;
  dez4::frmCtl panel(board, settings);
  board.setControlPanel(&panel);
  board.BlankAllSlots();
  panel.setSpeechEngineFactory(
      [] { return std::unique_ptr<dez4::SpeechEngine>(dez4::EspeakSpeechEngine::create()); });
  panel.show();
  panel.startUp();
  board.show();
  QElapsedTimer wait;
  wait.start();
  while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && wait.elapsed() < 20'000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  // With the voice and the route's broadcast data, as a ride is played:
  // each departure is a press of 送り, its announcement and its linked step.
  measureTimetable(panel, settings, "with the voice");
  // The same with a synchronous 1.5 s pre-announcement chime before every
  // line, longer than the second between two stops: the ride must not wait on it.
  QFile chime(dir.filePath(QStringLiteral("chime.wav")));
  chime.open(QIODevice::WriteOnly);
  chime.write(chimeWav(1.5));
  chime.close();
  settings.setText(QStringLiteral("PreBroadcastSound"), chime.fileName());
  settings.setSelected(QStringLiteral("PreBroadcastAlways"), true);
  settings.setSelected(QStringLiteral("PreBroadcastSync"), true);
  measureTimetable(panel, settings, "with the voice and a synchronous 1.5 s chime");
  settings.setSelected(QStringLiteral("PreBroadcastAsync"), true);
  measureGps(panel);
  dez4::mdlSndAPI::CloseAll();
  return 0;
}
