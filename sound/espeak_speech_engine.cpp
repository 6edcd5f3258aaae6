#include "sound/espeak_speech_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/app_info.h"
#include "sound/audio_backend.h"

namespace dez4 {

namespace {

// espeak-ng holds one synthesiser for the whole process.
std::atomic<bool> engineExists{false};

// Below this the voice's first samples are no more than noise; skipping them
// lets the line start at once.
constexpr int kLeadingSilence = 16;

// A line longer than this (a real announcement is a few hundred characters at
// most) is spoken only so far, so that a broken file cannot hold the program
// for minutes of synthesis or take gigabytes of samples.
constexpr qsizetype kMaxSpokenCharacters = 1000;

// The synthesiser is set up once for the process and never shut down:
// shutting espeak-ng down waits for a thread of its own that a second set-up
// leaves stuck. Its sample rate, or 0 when it or the voice "ja" is missing.
int synthesiserRate();

int collectSamples(short *wave, int count, espeak_EVENT *events) {
  auto *samples = static_cast<std::vector<qint16> *>(events ? events->user_data : nullptr);
  if (samples && wave && count > 0) samples->insert(samples->end(), wave, wave + count);
  return 0;
}

int synthesiserRate() {
  static const int rate = [] {
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (espeak_ng_Initialize(&context) != ENS_OK) {
      espeak_ng_ClearErrorContext(&context);
      return 0;
    }
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK ||
        espeak_ng_SetVoiceByName("ja") != ENS_OK)
      return 0;
    espeak_SetSynthCallback(collectSamples);
    return espeak_ng_GetSampleRate();
  }();
  return rate;
}

// Mono samples at one rate as interleaved stereo at another, by linear
// interpolation: the voice holds nothing above a few kilohertz, so nothing
// finer is needed.
QByteArray stereoAtRate(const std::vector<qint16> &mono, int fromRate, int toRate) {
  if (mono.empty()) return {};
  const qint64 frames = qint64(mono.size()) * toRate / fromRate;
  QByteArray out(qsizetype(frames * 4), Qt::Uninitialized);
  auto *dst = reinterpret_cast<qint16 *>(out.data());
  const double step = double(fromRate) / toRate;
  const size_t last = mono.size() - 1;
  for (qint64 i = 0; i < frames; ++i) {
    const double at = i * step;
    const auto k = std::min(size_t(at), last);
    const double f = at - double(k);
    const double a = mono[k];
    const double b = mono[std::min(k + 1, last)];
    const auto v = qint16(std::lround(a + (b - a) * f));
    dst[2 * i] = v;
    dst[2 * i + 1] = v;
  }
  return out;
}

}  // namespace

QString EspeakSpeechEngine::channelAlias() { return executableBaseName() + QStringLiteral("Voice"); }

std::unique_ptr<EspeakSpeechEngine> EspeakSpeechEngine::create() {
  bool expected = false;
  if (!engineExists.compare_exchange_strong(expected, true)) return nullptr;
  std::unique_ptr<EspeakSpeechEngine> engine(new EspeakSpeechEngine);
  engine->reader_ = JapaneseReader::create();
  const int rate = engine->reader_ ? synthesiserRate() : 0;
  if (rate <= 0) {
    engine.reset();
    return nullptr;
  }
  engine->rate_ = rate;
  engine->applyAdjustment();
  return engine;
}

EspeakSpeechEngine::~EspeakSpeechEngine() {
  if (rate_ > 0) AudioBackend::instance().close(channelAlias());
  engineExists = false;
}

void EspeakSpeechEngine::applyAdjustment() {
  const int speed = std::clamp(adjustment_.speed, VoiceAdjustment::kMinSpeed, VoiceAdjustment::kMaxSpeed);
  const int wordsPerMinute =
      std::clamp(espeakRATE_NORMAL * speed / 100, int(espeakRATE_MINIMUM), int(espeakRATE_MAXIMUM));
  espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
  espeak_SetParameter(espeakPITCH, std::clamp(adjustment_.pitch, 0, 100), 0);
  espeak_SetParameter(espeakVOLUME, std::clamp(adjustment_.volume, 0, VoiceAdjustment::kMaxVolume), 0);
}

void EspeakSpeechEngine::setAdjustment(const VoiceAdjustment &adjustment) {
  adjustment_ = adjustment;
  applyAdjustment();
}

QString EspeakSpeechEngine::reading(const QString &text) const {
  return reader_->spokenReading(text, readings_);
}

bool EspeakSpeechEngine::synthesise(const QString &text, std::vector<qint16> *samples) {
  samples->clear();
  const QByteArray utf8 = reading(text.left(kMaxSpokenCharacters)).toUtf8();
  if (utf8.isEmpty()) return true;
  const espeak_ng_STATUS status = espeak_ng_Synthesize(utf8.constData(), size_t(utf8.size()) + 1, 0,
                                                       POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, samples);
  if (status != ENS_OK) return false;
  const auto first = std::find_if(samples->begin(), samples->end(),
                                  [](qint16 s) { return std::abs(int(s)) > kLeadingSilence; });
  samples->erase(samples->begin(), first);
  return true;
}

bool EspeakSpeechEngine::speak(const QString &text) {
  std::vector<qint16> samples;
  if (!synthesise(text, &samples)) return false;
  AudioBackend &audio = AudioBackend::instance();
  const QString alias = channelAlias();
  if (samples.empty()) {
    audio.close(alias);
    return true;
  }
  // Made stereo at the mixer's own rate here, which is much quicker than the
  // audio layer's general converter; before the device has opened, the
  // audio layer converts.
  const int mixerRate = audio.sampleRate();
  const bool ready = mixerRate > 0;
  const QByteArray bytes =
      ready ? stereoAtRate(samples, rate_, mixerRate)
            : QByteArray(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size() * 2));
  if (!audio.openPcm(alias, bytes, ready ? mixerRate : rate_, ready ? 2 : 1)) return false;
  audio.play(alias);
  return true;
}

bool EspeakSpeechEngine::stop() {
  AudioBackend::instance().stop(channelAlias());
  return true;
}

qint32 EspeakSpeechEngine::status() { return AudioBackend::instance().isPlaying(channelAlias()) ? 1 : 0; }

}  // namespace dez4
