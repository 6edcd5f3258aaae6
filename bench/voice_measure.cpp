// The voice announcements, measured: the time from a press of "送り" to the
// first sample the mixer hands on (engine warm, a 20-character line), the
// reading of a line, the memory the engine adds, and how many stop names of
// a hand-made table the dictionary alone reads right. Prints its figures.
#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/first_sample_watch.h"
#include "bench/process_memory.h"
#include "platform/cp932.h"
#include "sound/audio_backend.h"
#include "sound/espeak_speech_engine.h"
#include "sound/japanese_reader.h"
#include "sound/mdl_m_tape.h"

namespace {

using dez4::bench::Clock;
using dez4::bench::heard;
using dez4::bench::heardAt;
using dez4::bench::watchMix;

// statusMb gives megabytes; times 1024 makes kilobytes, with the fraction cut off: 50.5 becomes
// 51712.
long residentKb() { return long(dez4::bench::statusMb("VmRSS:") * 1024); }

// Stands in for the panel: the tape's calls to its host change no window and play no sound, so the
// times measured below hold no panel work.
class SilentHost : public dez4::TapeHost {
 public:
  QString osName() const override { return QStringLiteral("Linux"); }
  void setGroupEnabled(bool) override {}
  void setGroupCaption(const QString &) override {}
  void setTapeButtonsEnabled(bool) override {}
  dez4::PreBroadcastSettings preBroadcastSettings() const override {
    dez4::PreBroadcastSettings s;
    s.sound.clear();
    return s;
  }
  void playSound(const QString &, const QString &, bool) override {}
  void stepStop(int) override {}
};

// Takes a copy, so the caller's samples keep their order. The list must not be empty; of 30 values
// it returns the 16th smallest.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Compares the reader's answer with the expected reading, character for character, and lists each
// name that differs with what was read and, in brackets, what was expected.
void measureAccuracy(const dez4::JapaneseReader &reader) {
  QFile file(QStringLiteral(DEZ4_SOUND_FIXTURES "/stop_readings.csv"));
  // Without the table this figure is left out and the run still ends normally.
  if (!file.open(QIODevice::ReadOnly)) return;
  int total = 0, right = 0;
  QStringList wrong;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QString written = line.section(QLatin1Char(','), 0, 0);
    // Takes everything after the first comma, so a reading may itself hold commas: "a,b,c" gives
    // "b,c".
    const QString expected = line.section(QLatin1Char(','), 1);
    const QString got = reader.reading(written);
    ++total;
    if (got == expected)
      ++right;
    else
      wrong.append(written + QStringLiteral(" ") + got + QStringLiteral(" (") + expected +
                   QStringLiteral(")"));
  }
  std::printf("dictionary alone: %d of %d stop names read right (%.1f %%)\n", right, total,
              100.0 * right / total);
  for (const QString &w : wrong) std::printf("  %s\n", qPrintable(w));
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");

  // The audio device first, so that its memory is not counted as the engine's.
  dez4::AudioBackend &audio = dez4::AudioBackend::instance();
  audio.openPcm(QStringLiteral("warm"), QByteArray(4, '\0'), 22050, 1);
  audio.close(QStringLiteral("warm"));
  // Every later figure from the mixer needs the device, so the run stops here without one.
  if (!audio.deviceOpen()) {
    std::printf("no audio device\n");
    return 1;
  }

  const long before = residentKb();
  QElapsedTimer loading;
  loading.start();
  std::unique_ptr<dez4::EspeakSpeechEngine> engine = dez4::EspeakSpeechEngine::create();
  const qint64 loadMs = loading.elapsed();
  if (!engine) {
    std::printf("the speech engine cannot be created\n");
    return 1;
  }
  const QString line = QStringLiteral("次は、市役所前です。お降りの方はお知らせ");  // 20 characters
  // Speaking once before the second memory reading counts what the engine takes up on its first
  // line, and leaves it warm for the timings that follow.
  engine->speak(QStringLiteral("ご乗車ありがとうございます。次は県立病院前、桜ヶ丘団地入口です。"));
  engine->stop();
  const long after = residentKb();
  std::printf("engine created in %lld ms (on a worker thread at start-up)\n", static_cast<long long>(loadMs));
  std::printf("engine memory: %.1f MB resident (%ld kB before, %ld kB after creating it and one line)\n",
              (after - before) / 1024.0, before, after);

  // Reading a line, averaged.
  {
    const int runs = 2000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i) (void)engine->reading(line);
    // Nanoseconds to milliseconds, then per run: 500,000,000 ns over 2000 runs is 0.250 ms.
    std::printf("reading of a 20-character line: %.3f ms\n", t.nsecsElapsed() / 1e6 / runs);
  }
  {
    // Numbers with counters and a destination take the counter rules too.
    const QString counted = QStringLiteral("10時30分発、4月1日から運賃1,250円、3番のりば市役所前行きです。");
    const int runs = 2000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i) (void)engine->reading(counted);
    std::printf("reading of a %lld-character line with numbers and counters: %.3f ms (%s)\n",
                static_cast<long long>(counted.size()), t.nsecsElapsed() / 1e6 / runs,
                qPrintable(engine->reading(counted)));
  }
  {
    const QString longLine = QStringLiteral(
        "ご乗車ありがとうございます。このバスは、市役所前、県立病院前、桜ヶ丘団地経由、緑町車庫行きです。"
        "お降りの方はお近くのボタンでお知らせください。");
    std::vector<qint16> samples;
    QElapsedTimer t;
    t.start();
    // Fills a buffer and plays nothing, so the time is that of the synthesis alone. The length of
    // the voice is samples over rate: 44100 samples at 22050 Hz are 2.00 s.
    engine->synthesise(longLine, &samples);
    std::printf("synthesis of a %lld-character line: %.1f ms for %.2f s of voice\n",
                static_cast<long long>(longLine.size()), t.nsecsElapsed() / 1e6,
                double(samples.size()) / engine->synthesisRate());
  }

  // Press of "送り" to the first sample out of the mixer.
  QTemporaryDir dir;
  // The "1" in the name has to match the route number given to TapeLoad below.
  QFile data(dir.filePath(QStringLiteral("1tp.csv")));
  data.open(QIODevice::WriteOnly);
  QByteArray lines;
  // Forty lines, more than the 30 presses below, each the same text so that the rounds can be
  // compared.
  for (int i = 0; i < 40; ++i) lines += dez4::toCp932(line) + ",0,0\r\n";
  data.write(lines);
  // Closing writes out what is still buffered, before TapeLoad reads the file.
  data.close();
  SilentHost host;
  dez4::mdlM_Tape tape(host);
  // Hands the warm engine over to the tape. The factory wraps the same pointer at each call, so it
  // may be called only once; a second call would give the engine two owners. From here on the
  // engine variable is null.
  dez4::SpeechEngine *raw = engine.release();
  tape.TapeInit([raw] { return std::unique_ptr<dez4::SpeechEngine>(raw); });
  tape.finishInit();
  tape.TapeLoad(dir.path() + QLatin1Char('/'), QStringLiteral("1"));
  std::vector<double> held, toMix;
  for (int i = 0; i < 30; ++i) {
    tape.TapeStop();
    // Gives the stopped line time to leave the mixer, so that its tail does not count as the next
    // line's first sample.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // The flag is cleared and the watch set before the press, so that not even a very early sample
    // is missed.
    heard = false;
    Mix_SetPostMix(watchMix, nullptr);
    const auto pressed = Clock::now();
    tape.TapeNext();
    // Taken as soon as TapeNext returns: up to here is how long the caller was held, while the
    // other figure runs on to the sample itself.
    const auto returned = Clock::now();
    while (!heard && Clock::now() - pressed < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    Mix_SetPostMix(nullptr, nullptr);
    held.push_back(std::chrono::duration<double, std::milli>(returned - pressed).count());
    // A round in which nothing was heard within two seconds adds to held but not to toMix, so the
    // count printed may be below 30.
    if (heard)
      toMix.push_back(std::chrono::duration<double, std::milli>(
                          Clock::time_point(Clock::duration(heardAt.load())) - pressed)
                          .count());
  }
  tape.TapeStop();
  if (toMix.empty()) {
    std::printf("press of 送り: no sample reached the mixer\n");
  } else {
    std::printf(
        "press of 送り, 20-character line: caller held %.1f ms (median), first sample out of the mixer "
        "after %.1f ms (median of %zu, worst %.1f ms); mixer buffer %d frames at %d Hz\n",
        median(held), median(toMix), toMix.size(), *std::max_element(toMix.begin(), toMix.end()),
        audio.bufferFrames(), audio.sampleRate());
  }
  tape.TapeRelease();

  // A reader made on its own, apart from the engine given to the tape, which is released by now.
  if (std::unique_ptr<dez4::JapaneseReader> reader = dez4::JapaneseReader::create()) measureAccuracy(*reader);
  // Comes last, after the tape that played through the device has been released.
  audio.closeDevice();
  return 0;
}
