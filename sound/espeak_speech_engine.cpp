#include "sound/espeak_speech_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/app_info.h"
#include "sound/audio_backend.h"
#include "sound/sample_source.h"
#include "sound/speakable_text.h"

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

// The English part of an announcement is synthesised on the audio worker
// while the Japanese plays, so every use of the synthesiser's one state (its
// voice, its parameters, a synthesis) holds this lock.
std::mutex synthesiserLock;
enum class Voice { Japanese, English };
Voice currentVoice = Voice::Japanese;  // under synthesiserLock
std::atomic<int> voiceChangeCount{0};

// The pause between the end of the Japanese and the English part.
constexpr int kPauseBeforeEnglishMs = 600;

struct Collecting {
  std::vector<qint16> *samples = nullptr;
  const std::atomic<bool> *cancelled = nullptr;
};

int collectSamples(short *wave, int count, espeak_EVENT *events) {
  auto *collecting = static_cast<Collecting *>(events ? events->user_data : nullptr);
  if (!collecting) return 0;
  if (collecting->cancelled && collecting->cancelled->load(std::memory_order_acquire)) return 1;  // abort
  if (wave && count > 0) collecting->samples->insert(collecting->samples->end(), wave, wave + count);
  return 0;
}

void applyParameters(const VoiceAdjustment &adjustment) {
  const int speed = std::clamp(adjustment.speed, VoiceAdjustment::kMinSpeed, VoiceAdjustment::kMaxSpeed);
  const int wordsPerMinute =
      std::clamp(espeakRATE_NORMAL * speed / 100, int(espeakRATE_MINIMUM), int(espeakRATE_MAXIMUM));
  espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
  espeak_SetParameter(espeakPITCH, std::clamp(adjustment.pitch, 0, 100), 0);
  espeak_SetParameter(espeakVOLUME, std::clamp(adjustment.volume, 0, VoiceAdjustment::kMaxVolume), 0);
}

// The English voice's name ("en-us", else "en"), or empty when neither loads.
// Looked for once, under synthesiserLock, after the synthesiser is set up.
const QByteArray &englishVoiceName() {
  static const QByteArray name = [] {
    QByteArray found;
    for (const char *candidate : {"en-us", "en"})
      if (espeak_ng_SetVoiceByName(candidate) == ENS_OK) {
        found = candidate;
        break;
      }
    espeak_ng_SetVoiceByName("ja");
    currentVoice = Voice::Japanese;
    return found;
  }();
  return name;
}

// Under synthesiserLock: the voice set and its parameters applied when it changes.
bool useVoice(Voice voice, const VoiceAdjustment &adjustment) {
  if (voice == Voice::Japanese && currentVoice == Voice::Japanese) return true;
  if (voice != currentVoice) {
    const QByteArray name = voice == Voice::Japanese ? QByteArray("ja") : englishVoiceName();
    if (name.isEmpty() || espeak_ng_SetVoiceByName(name.constData()) != ENS_OK) return false;
    currentVoice = voice;
    ++voiceChangeCount;
  }
  // The English adjustment comes with each announcement.
  applyParameters(adjustment);
  return true;
}

// Under synthesiserLock. Samples with the voice's first noise left out.
bool synthesiseText(const QByteArray &utf8, std::vector<qint16> *samples,
                    const std::atomic<bool> *cancelled = nullptr) {
  samples->clear();
  if (utf8.isEmpty()) return true;
  Collecting collecting{samples, cancelled};
  const espeak_ng_STATUS status = espeak_ng_Synthesize(
      utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collecting);
  if (status != ENS_OK) return false;
  const auto first = std::find_if(samples->begin(), samples->end(),
                                  [](qint16 s) { return std::abs(int(s)) > kLeadingSilence; });
  samples->erase(samples->begin(), first);
  return true;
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

QByteArray silenceFrames(qint64 frames) { return QByteArray(qsizetype(frames * 4), '\0'); }

// The samples of an announcement with its English part: the Japanese part
// and the pause, made by the caller, then the English part, which is
// synthesised when the worker first reads past the pause, off the caller's
// thread, and given up at once when the sound is closed.
class JapaneseThenEnglish : public SampleSource {
 public:
  JapaneseThenEnglish(QByteArray first, QString english, VoiceAdjustment adjustment, int synthesisRate,
                      int mixerRate)
      : first_(std::move(first)),
        english_(speakableEnglish(english)),
        adjustment_(adjustment),
        synthesisRate_(synthesisRate),
        mixerRate_(mixerRate) {}

  void watchCancel(const std::atomic<bool> *cancelled) override { cancelled_ = cancelled; }

  int read(int16_t *out, int maxFrames) override {
    if (!firstDone_) {
      const int frames = copyFrom(first_, out, maxFrames);
      if (frames > 0) return frames;
      firstDone_ = true;
      pos_ = 0;
      makeEnglish();
    }
    return copyFrom(second_, out, maxFrames);
  }

 private:
  int copyFrom(const QByteArray &from, int16_t *out, int maxFrames) {
    const qsizetype left = from.size() / 4 - pos_;
    const int frames = int(std::min<qsizetype>(left, maxFrames));
    if (frames <= 0) return 0;
    std::memcpy(out, from.constData() + pos_ * 4, size_t(frames) * 4);
    pos_ += frames;
    return frames;
  }

  void makeEnglish() {
    std::vector<qint16> mono;
    {
      std::lock_guard<std::mutex> lock(synthesiserLock);
      if (!useVoice(Voice::English, adjustment_)) return;
      if (!synthesiseText(english_.left(kMaxSpokenCharacters).toUtf8(), &mono, cancelled_)) return;
    }
    if (cancelled_ && cancelled_->load(std::memory_order_acquire)) return;
    second_ = stereoAtRate(mono, synthesisRate_, mixerRate_);
  }

  QByteArray first_;
  QString english_;
  VoiceAdjustment adjustment_;
  int synthesisRate_;
  int mixerRate_;
  const std::atomic<bool> *cancelled_ = nullptr;
  bool firstDone_ = false;
  qsizetype pos_ = 0;
  QByteArray second_;
};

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
  {
    std::lock_guard<std::mutex> lock(synthesiserLock);
    engine->hasEnglish_ = !englishVoiceName().isEmpty();
  }
  engine->applyAdjustment();
  return engine;
}

EspeakSpeechEngine::~EspeakSpeechEngine() {
  if (rate_ > 0) AudioBackend::instance().close(channelAlias());
  engineExists = false;
}

void EspeakSpeechEngine::applyAdjustment() {
  std::lock_guard<std::mutex> lock(synthesiserLock);
  // While the English voice is set, the Japanese parameters are applied when
  // the Japanese voice comes back.
  if (currentVoice == Voice::Japanese) applyParameters(adjustment_);
}

void EspeakSpeechEngine::setEnglishAdjustment(const VoiceAdjustment &adjustment) {
  englishAdjustment_.speed = adjustment.speed;
  englishAdjustment_.pitch = adjustment.pitch;
}

VoiceAdjustment EspeakSpeechEngine::englishVoiceAdjustment() const {
  VoiceAdjustment english = englishAdjustment_;
  english.volume = adjustment_.volume;
  return english;
}

void EspeakSpeechEngine::setAdjustment(const VoiceAdjustment &adjustment) {
  adjustment_ = adjustment;
  applyAdjustment();
}

QString EspeakSpeechEngine::reading(const QString &text) const {
  return reader_->spokenReading(text, readings_);
}

bool EspeakSpeechEngine::synthesise(const QString &text, std::vector<qint16> *samples) {
  const QByteArray utf8 = reading(text.left(kMaxSpokenCharacters)).toUtf8();
  std::lock_guard<std::mutex> lock(synthesiserLock);
  if (!useVoice(Voice::Japanese, adjustment_)) return false;
  return synthesiseText(utf8, samples);
}

bool EspeakSpeechEngine::synthesiseEnglish(const QString &text, std::vector<qint16> *samples) {
  std::lock_guard<std::mutex> lock(synthesiserLock);
  if (!hasEnglish_ || !useVoice(Voice::English, englishVoiceAdjustment())) return false;
  return synthesiseText(speakableEnglish(text.left(kMaxSpokenCharacters)).toUtf8(), samples);
}

namespace {

// Under synthesiserLock: the voice's phonemes for text, clause by clause.
QString phonemesOf(const QByteArray &utf8) {
  QString out;
  const void *next = utf8.constData();
  while (next) {
    const char *clause = espeak_TextToPhonemes(&next, espeakCHARS_UTF8, 0);
    if (!clause) break;
    if (!out.isEmpty()) out += u' ';
    out += QString::fromUtf8(clause);
  }
  return out;
}

}  // namespace

QString EspeakSpeechEngine::phonemes(const QString &text) {
  const QByteArray utf8 = reading(text.left(kMaxSpokenCharacters)).toUtf8();
  std::lock_guard<std::mutex> lock(synthesiserLock);
  if (!useVoice(Voice::Japanese, adjustment_)) return {};
  return phonemesOf(utf8);
}

QString EspeakSpeechEngine::englishPhonemes(const QString &english) {
  const QByteArray utf8 = speakableEnglish(english.left(kMaxSpokenCharacters)).toUtf8();
  std::lock_guard<std::mutex> lock(synthesiserLock);
  if (!hasEnglish_ || !useVoice(Voice::English, englishVoiceAdjustment())) return {};
  return phonemesOf(utf8);
}

std::unique_ptr<SampleSource> EspeakSpeechEngine::announcementSource(const QString &text,
                                                                     const QString &english, int mixerRate,
                                                                     qsizetype *headFrames) {
  std::vector<qint16> samples;
  if (!synthesise(text, &samples)) return nullptr;
  // The pause is counted from the last sound of the Japanese part.
  const auto last = std::find_if(samples.rbegin(), samples.rend(),
                                 [](qint16 s) { return std::abs(int(s)) > kLeadingSilence; });
  samples.erase(last.base(), samples.end());
  QByteArray first = stereoAtRate(samples, rate_, mixerRate);
  if (!first.isEmpty() && !english.trimmed().isEmpty())
    first += silenceFrames(qint64(kPauseBeforeEnglishMs) * mixerRate / 1000);
  *headFrames = first.size() / 4;
  return std::make_unique<JapaneseThenEnglish>(std::move(first), english, englishVoiceAdjustment(), rate_,
                                               mixerRate);
}

bool EspeakSpeechEngine::announcementSamples(const QString &text, const QString &english, int mixerRate,
                                             QByteArray *stereo) {
  stereo->clear();
  qsizetype headFrames = 0;
  const std::unique_ptr<SampleSource> source = announcementSource(text, english, mixerRate, &headFrames);
  if (!source) return false;
  std::vector<int16_t> block(4096 * 2);
  for (int frames; (frames = source->read(block.data(), 4096)) > 0;)
    stereo->append(reinterpret_cast<const char *>(block.data()), qsizetype(frames) * 4);
  return true;
}

bool EspeakSpeechEngine::speakThenEnglish(const QString &text, const QString &english) {
  if (english.trimmed().isEmpty() || !hasEnglish_) return speak(text);
  AudioBackend &audio = AudioBackend::instance();
  const QString alias = channelAlias();
  // Ends the English part of an earlier announcement still being made.
  audio.close(alias);
  if (!audio.openDevice()) return false;
  qsizetype headFrames = 0;
  std::unique_ptr<SampleSource> source = announcementSource(text, english, audio.sampleRate(), &headFrames);
  if (!source || !audio.openStream(alias, std::move(source), headFrames)) return false;
  audio.play(alias);
  return true;
}

int EspeakSpeechEngine::pauseBeforeEnglishMs() { return kPauseBeforeEnglishMs; }

int EspeakSpeechEngine::voiceChanges() { return voiceChangeCount.load(); }

bool EspeakSpeechEngine::speak(const QString &text) {
  // An English part still being made lets go of the synthesiser at once.
  AudioBackend::instance().close(channelAlias());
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
