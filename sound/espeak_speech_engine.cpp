#include "sound/espeak_speech_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <algorithm>
#include <atomic>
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

QString EspeakSpeechEngine::reading(const QString &text) const { return reader_->reading(text, readings_); }

bool EspeakSpeechEngine::synthesise(const QString &text, std::vector<qint16> *samples) {
  samples->clear();
  const QByteArray utf8 = reading(text).toUtf8();
  if (utf8.isEmpty()) return true;
  const espeak_ng_STATUS status = espeak_ng_Synthesize(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER,
                                                       0, espeakCHARS_UTF8, nullptr, samples);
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
  const QByteArray bytes(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size() * 2));
  if (!audio.openPcm(alias, bytes, rate_, 1)) return false;
  audio.play(alias);
  return true;
}

bool EspeakSpeechEngine::stop() {
  AudioBackend::instance().stop(channelAlias());
  return true;
}

qint32 EspeakSpeechEngine::status() { return AudioBackend::instance().isPlaying(channelAlias()) ? 1 : 0; }

}  // namespace dez4
