// The English part of an announcement, measured through the real engine and
// the mixer (SDL's dummy driver unless SDL_AUDIODRIVER says otherwise):
//  1. the time from the end of the Japanese part to the English part's first
//     sample, as the mixer hands them on (1 ms resolution);
//  2. how long the interface thread is held by a press with and without the
//     English part, and what synthesising the English part costs the worker;
//  3. the frame times of a scrolling stop name while an announcement with its
//     English part is made, beside the same without English, without any
//     speech, and with the English part synthesised on the interface thread
//     (which the engine does not do) for comparison.
//   bench_english_voice [runs=5]
#include <SDL.h>
#include <SDL_mixer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "display/chimei_ctl_c2.h"
#include "sound/audio_backend.h"
#include "sound/espeak_speech_engine.h"

namespace {

const QString kJapanese = QStringLiteral("次は、市役所前です。お降りの方はお知らせください。");
const QString kEnglish = QStringLiteral("The next stop is City Hall.");

// The loudest sample of every millisecond the mixer hands on.
std::vector<int> peaks;
std::atomic<size_t> peakCount{0};
int framesPerMs = 48;
int partial = 0;
int partialPeak = 0;

void recordMix(void *, Uint8 *stream, int len) {
  const auto *s = reinterpret_cast<const Sint16 *>(stream);
  const int frames = len / 4;
  for (int i = 0; i < frames; ++i) {
    partialPeak = std::max({partialPeak, std::abs(int(s[2 * i])), std::abs(int(s[2 * i + 1]))});
    if (++partial == framesPerMs) {
      const size_t n = peakCount.load(std::memory_order_relaxed);
      if (n < peaks.size()) {
        peaks[n] = partialPeak;
        peakCount.store(n + 1, std::memory_order_release);
      }
      partial = 0;
      partialPeak = 0;
    }
  }
}

void pump(QApplication &app, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) app.processEvents(QEventLoop::AllEvents, 5);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds from the last sound of the Japanese part to the first of the
// English part: the longest quiet stretch between the first and last sound.
int pauseMs(size_t count) {
  constexpr int kQuiet = 16;
  size_t first = 0, last = 0;
  bool any = false;
  for (size_t i = 0; i < count; ++i)
    if (peaks[i] > kQuiet) {
      if (!any) first = i;
      any = true;
      last = i;
    }
  if (!any) return -1;
  int longest = 0;
  for (size_t i = first; i <= last;) {
    size_t j = i;
    while (j <= last && peaks[j] <= kQuiet) ++j;
    longest = std::max(longest, int(j - i));
    i = j + 1;
  }
  return longest;
}

class FrameTimes : public QObject {
 public:
  std::vector<qint64> at;  // ns since the timer's start
  QElapsedTimer clock;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) at.push_back(clock.nsecsElapsed());
    return false;
  }
};

struct FrameFigures {
  int frames = 0;
  double medianMs = 0;
  double worstMs = 0;
  int late = 0;  // frames later than 1.5 frame times
};

FrameFigures framesBetween(const std::vector<qint64> &at, qint64 from, qint64 to) {
  std::vector<double> gaps;
  for (size_t i = 1; i < at.size(); ++i)
    if (at[i] >= from && at[i] <= to) gaps.push_back((at[i] - at[i - 1]) / 1e6);
  FrameFigures f;
  f.frames = int(gaps.size());
  f.medianMs = median(gaps);
  for (double g : gaps) {
    f.worstMs = std::max(f.worstMs, g);
    if (g > 1.5 * 1000.0 / 60) ++f.late;
  }
  return f;
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  dez4::AudioBackend &audio = dez4::AudioBackend::instance();
  if (!audio.openDevice()) {
    std::printf("no audio device\n");
    return 1;
  }
  std::unique_ptr<dez4::EspeakSpeechEngine> engine = dez4::EspeakSpeechEngine::create();
  if (!engine || !engine->hasEnglishVoice()) {
    std::printf("the speech engine or its English voice cannot be created\n");
    return 1;
  }
  framesPerMs = audio.sampleRate() / 1000;
  peaks.assign(20000, 0);
  std::printf("driver %s, %d Hz; designed pause %d ms\n", SDL_GetCurrentAudioDriver(), audio.sampleRate(),
              dez4::EspeakSpeechEngine::pauseBeforeEnglishMs());

  // 1. The pause as the mixer hands it on.
  Mix_SetPostMix(recordMix, nullptr);
  std::vector<double> pauses;
  for (int r = 0; r < runs; ++r) {
    engine->stop();
    pump(app, 100);
    peakCount = 0;
    engine->speakThenEnglish(kJapanese, kEnglish);
    pump(app, 200);
    while (engine->status() == 1) pump(app, 50);
    pump(app, 100);
    const int ms = pauseMs(peakCount.load(std::memory_order_acquire));
    std::printf("  run %d: end of the Japanese part to the English part's first sample: %d ms\n", r + 1, ms);
    pauses.push_back(ms);
  }
  Mix_SetPostMix(nullptr, nullptr);
  std::printf("end of Japanese to first English sample: median %.0f ms (designed %d ms, so %.0f ms late)\n",
              median(pauses), dez4::EspeakSpeechEngine::pauseBeforeEnglishMs(),
              median(pauses) - dez4::EspeakSpeechEngine::pauseBeforeEnglishMs());

  // 2. The interface thread's share of a press, and the worker's.
  {
    std::vector<double> alone, both, englishSynthesis;
    std::vector<qint16> samples;
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      engine->speak(kJapanese);
      alone.push_back(t.nsecsElapsed() / 1e6);
      engine->stop();
      pump(app, 50);
      t.restart();
      engine->speakThenEnglish(kJapanese, kEnglish);
      both.push_back(t.nsecsElapsed() / 1e6);
      pump(app, 300);
      engine->stop();
      t.restart();
      engine->synthesiseEnglish(kEnglish, &samples);
      englishSynthesis.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("interface thread held by a press: %.1f ms Japanese alone, %.1f ms with the English part\n",
                median(alone), median(both));
    std::printf("English part synthesised (on the worker): %.1f ms for %.2f s of voice\n",
                median(englishSynthesis), double(samples.size()) / engine->synthesisRate());
  }

  // 3. Frames of a scrolling name around a press.
  std::unique_ptr<dez4::ChimeiCtl_C2> line(dez4::ChimeiCtl_C2::fromStoredLayout({{"ForeColor", 0x80C0FF}}));
  line->setBackColor(0x101010);
  line->setSpeed(1);
  line->setScrollStartWait(0);
  line->show();
  FrameTimes frames;
  line->installEventFilter(&frames);
  pump(app, 200);
  line->SetChimei(QStringLiteral("県立中央病院前東口バスターミナル北側乗場"));
  pump(app, 500);

  struct Case {
    const char *name;
    std::function<void()> press;
  };
  std::vector<qint16> scratch;
  const std::vector<Case> cases = {
      {"no speech", [] {}},
      {"Japanese alone (speak)", [&] { engine->speak(kJapanese); }},
      {"Japanese + English (speakThenEnglish)", [&] { engine->speakThenEnglish(kJapanese, kEnglish); }},
      {"for comparison: English synthesised on the interface thread",
       [&] {
         engine->speak(kJapanese);
         engine->synthesiseEnglish(kEnglish, &scratch);
       }},
  };
  std::printf("frames of a scrolling name from a press to 2.5 s after it (%d runs each, 60 fps = 16.7 ms):\n",
              runs);
  for (const Case &c : cases) {
    int framesSeen = 0, late = 0;
    double worst = 0;
    std::vector<double> medians;
    for (int r = 0; r < runs; ++r) {
      engine->stop();
      pump(app, 300);
      frames.at.clear();
      frames.clock.start();
      pump(app, 200);
      const qint64 pressAt = frames.clock.nsecsElapsed();
      c.press();
      pump(app, 2500);
      const FrameFigures f = framesBetween(frames.at, pressAt, pressAt + 2'500'000'000LL);
      framesSeen += f.frames;
      late += f.late;
      worst = std::max(worst, f.worstMs);
      medians.push_back(f.medianMs);
    }
    std::printf("  %-60s %5d frames, median %.1f ms, worst %.1f ms, %d late (> 25 ms)\n", c.name, framesSeen,
                median(medians), worst, late);
  }
  engine->stop();
  return 0;
}
