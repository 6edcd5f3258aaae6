// An asynchronous Play of each kind of sound file: the time the caller is held
// (loading and decoding), the time until its first sample leaves the mixer and,
// for the long MP3, how much the process grew while it played. A play whose
// sound never reached the mixer within two seconds is reported as not heard.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>

#include "bench/first_sample_watch.h"
#include "bench/process_memory.h"
#include "sound/mdl_snd_api.h"
#include "tests/support/sound_test_files.h"

namespace {

using dez4::bench::Clock;
using dez4::bench::heard;
using dez4::bench::heardAt;
using dez4::bench::watchMix;

QByteArray le(quint32 v, int bytes) {
  QByteArray out;
  for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xFF));
  return out;
}

QByteArray sineWav(double seconds) {
  const int rate = 44100, frames = int(seconds * rate);
  QByteArray pcm;
  for (int i = 0; i < frames; ++i) {
    const auto v = qint16(6000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
    pcm += le(quint16(v), 2) + le(quint16(v), 2);
  }
  return "RIFF" + le(36 + pcm.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(rate, 4) +
         le(rate * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(pcm.size(), 4) + pcm;
}

// Quarter notes at 120 beats a minute, two a second.
QByteArray scaleMidi(int seconds) {
  QByteArray track("\x00\xC0\x00", 3);
  for (int i = 0; i < 2 * seconds; ++i) {
    const char note = char(60 + i % 12);
    track += QByteArray("\x00\x90", 2) + note + char(100);
    track += QByteArray("\x83\x60\x80", 3) + note + char(0);
  }
  track += QByteArray("\x00\xFF\x2F\x00", 4);
  auto be = [](quint32 v, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
    return out;
  };
  return "MThd" + be(6, 4) + be(0, 2) + be(1, 2) + be(480, 2) + "MTrk" + be(track.size(), 4) + track;
}

using dez4::bench::resetPeakMemory;
using dez4::bench::statusMb;

QTemporaryDir &dir() {
  static QTemporaryDir d;
  return d;
}

QString writeFixture(const QString &name, const QByteArray &data) {
  QFile f(dir().filePath(name));
  f.open(QIODevice::WriteOnly);
  f.write(data);
  return f.fileName();
}

struct Options {
  // Also measure how much the process grows while the sound plays this long.
  double memorySeconds = 0;
};

void playAndMeasure(benchmark::State &state, const QString &path, Options options = {}) {
  dez4::mdlSndAPI::Play(path, "S1", 0, 0);  // opens the device and, for MIDI, the SoundFont
  dez4::mdlSndAPI::CloseAll();
  double afterReturnSum = 0, afterCallSum = 0, grownMb = 0, peakMb = 0;
  for (auto _ : state) {
    dez4::mdlSndAPI::CloseAll();
    Mix_SetPostMix(watchMix, nullptr);
    heard = false;
    const double before = statusMb("VmRSS:");
    resetPeakMemory();
    const auto start = Clock::now();
    dez4::mdlSndAPI::Play(path, "S1", 0, 0);
    const auto returned = Clock::now();
    while (!heard && Clock::now() - returned < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.SetIterationTime(std::chrono::duration<double>(returned - start).count());
    if (options.memorySeconds > 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(options.memorySeconds));
      grownMb += statusMb("VmRSS:") - before;
      peakMb += statusMb("VmHWM:") - before;
    }
    if (!heard) {
      // Without a sound in the mix there is no time to report, and no point in playing on.
      state.SkipWithError("NOT HEARD: the sound never reached the mixer within 2 s (no audio device?)");
      break;
    }
    const Clock::duration mixedAt(heardAt.load());
    afterReturnSum +=
        std::chrono::duration<double, std::milli>(mixedAt - returned.time_since_epoch()).count();
    afterCallSum += std::chrono::duration<double, std::milli>(mixedAt - start.time_since_epoch()).count();
  }
  Mix_SetPostMix(nullptr, nullptr);
  dez4::mdlSndAPI::CloseAll();
  const auto plays = double(state.iterations());
  if (options.memorySeconds > 0) {
    state.counters["grown_MB"] = grownMb / plays;
    state.counters["peak_grown_MB"] = peakMb / plays;
  }
  if (!heard) return;
  state.counters["mixed_ms_after_call"] = afterCallSum / plays;
  state.counters["mixed_ms_after_return"] = afterReturnSum / plays;
}

void BM_PlayWav10s(benchmark::State &state) { playAndMeasure(state, writeFixture("t.wav", sineWav(10))); }
BENCHMARK(BM_PlayWav10s)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayMp3(benchmark::State &state) {
  QFile f(QStringLiteral(DEZ4_SOUND_FIXTURES "/tone880.mp3"));
  f.open(QIODevice::ReadOnly);
  playAndMeasure(state, writeFixture("t.mp3", f.readAll()));
}
BENCHMARK(BM_PlayMp3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Four minutes of MP3 (22050 Hz mono, 32 kbit/s): the caller must be held at
// most 20 ms; the process grows by about the sound's length as 16-bit stereo
// at the mixer rate (46 MB at 48 kHz) while it plays.
void BM_PlayMp3_4min(benchmark::State &state) {
  playAndMeasure(state, writeFixture("t4.mp3", dez4::test::repeatedMp3(240)), {.memorySeconds = 1.0});
}
BENCHMARK(BM_PlayMp3_4min)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A WAV file of about 100 MB (ten minutes at 44.1 kHz stereo), written in
// one-second pieces: 440 whole periods a second, so the pieces join smoothly.
QString bigWav() {
  static const QString path = [] {
    const QByteArray second = sineWav(1).mid(44);
    const int seconds = 100 * 1000 * 1000 / int(second.size());
    const quint32 bytes = quint32(second.size()) * quint32(seconds);
    QFile f(dir().filePath("big.wav"));
    f.open(QIODevice::WriteOnly);
    f.write(sineWav(0).left(40) + le(bytes, 4));
    for (int i = 0; i < seconds; ++i) f.write(second);
    QByteArray header = sineWav(0).left(4) + le(36 + bytes, 4);
    f.seek(0);
    f.write(header);
    return f.fileName();
  }();
  return path;
}

void BM_PlayWav100MB(benchmark::State &state) { playAndMeasure(state, bigWav(), {.memorySeconds = 1.0}); }
BENCHMARK(BM_PlayWav100MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 25 minutes of MP3 (6 MB), inside the longest sound played.
void BM_PlayMp3_25min(benchmark::State &state) {
  playAndMeasure(state, writeFixture("t25.mp3", dez4::test::repeatedMp3(25 * 60)), {.memorySeconds = 1.0});
}
BENCHMARK(BM_PlayMp3_25min)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 45 minutes of MP3 (10.8 MB), longer than any sound played: refused, so it is
// never heard; what is measured is the caller's hold and the process's growth.
void BM_PlayMp3_45min_refused(benchmark::State &state) {
  const QString path = writeFixture("t45.mp3", dez4::test::repeatedMp3(45 * 60));
  dez4::mdlSndAPI::Play(path, "S1", 0, 0);
  dez4::mdlSndAPI::CloseAll();
  double grownMb = 0, peakMb = 0, heardCount = 0;
  for (auto _ : state) {
    Mix_SetPostMix(watchMix, nullptr);
    heard = false;
    const double before = statusMb("VmRSS:");
    resetPeakMemory();
    const auto start = Clock::now();
    dez4::mdlSndAPI::Play(path, "S1", 0, 0);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    grownMb += statusMb("VmRSS:") - before;
    peakMb += statusMb("VmHWM:") - before;
    heardCount += heard ? 1 : 0;
    dez4::mdlSndAPI::CloseAll();
  }
  Mix_SetPostMix(nullptr, nullptr);
  const auto plays = double(state.iterations());
  state.counters["grown_MB"] = grownMb / plays;
  state.counters["peak_grown_MB"] = peakMb / plays;
  state.counters["heard"] = heardCount / plays;
}
BENCHMARK(BM_PlayMp3_45min_refused)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlayMidi40s(benchmark::State &state) { playAndMeasure(state, writeFixture("t.mid", scaleMidi(40))); }
BENCHMARK(BM_PlayMidi40s)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayMidi3min(benchmark::State &state) {
  playAndMeasure(state, writeFixture("t3.mid", scaleMidi(180)));
}
BENCHMARK(BM_PlayMidi3min)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
