#include "sound/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "platform/user_file.h"
#include "sound/decode_ahead_job.h"
#include "sound/midi_length.h"
#include "sound/midi_renderer.h"
#include "sound/mpeg_source.h"
#include "sound/wave_source.h"

namespace dez4 {

namespace {

// 480 frames at 48 kHz: 10 ms from a new sound to its first sample out. A
// whole number of milliseconds, so that drivers that keep time by sleeping
// (the silent and the file-writing ones) keep the pace of a sound card.
constexpr int kDeviceRate = 48000;
constexpr int kDeviceFrames = 480;
constexpr int kDeviceChannels = 2;
constexpr int kFrameBytes = kDeviceChannels * 2;
constexpr int kChannelsAtOnce = 8;
constexpr int kWaitPollMs = 5;
// A synchronous sound is waited for at most its own length and this much more,
// so that a stalled device cannot hold the program.
constexpr int kWaitSlackMs = 2000;
// A sound decoded ahead starts with this much decoded, a head start the worker
// (which decodes far faster than the sound plays) never loses. A sound no
// longer than this is decoded whole at once.
constexpr int kDecodedBeforePlayMs = 1000;
// What a worker keeps decoded ahead of the mixer: memory for a long sound.
constexpr int kRingMs = 4000;
// A sound longer than this is not played at all.
constexpr int kLongestSoundSeconds = 30 * 60;
// Files the mixer library decodes whole (wave encodings other than plain
// samples, and files named .mp3 that hold something else) are read up to this.
constexpr qint64 kWholeDecodeBytes = 4 * 1024 * 1024;
// Far more than any MIDI file of a piece within the longest sound.
constexpr qint64 kMidiFileBytes = 4 * 1024 * 1024;
// The silent loop a decoding job's channel plays: one device buffer and more.
constexpr int kSilentLoopBytes = 4096;
// Room beyond the piece's events and the ring of its last notes for the
// renderer's own rounding of time.
constexpr int kRenderSlackMs = 500;
// Frames asked of a source at a time while the head is decoded.
constexpr int kHeadStepFrames = 4096;

void discardLog(void *, int, SDL_LogPriority, const char *) {}

}  // namespace

AudioBackend &AudioBackend::instance() {
  static AudioBackend backend;
  return backend;
}

AudioBackend::AudioBackend() : silence_(kSilentLoopBytes, 0), silentLoop_(std::make_unique<Mix_Chunk>()) {
  silentLoop_->allocated = 0;
  silentLoop_->abuf = silence_.data();
  silentLoop_->alen = Uint32(silence_.size());
  silentLoop_->volume = MIX_MAX_VOLUME;
}

AudioBackend::~AudioBackend() { closeDevice(); }

int AudioBackend::bufferFrames() const { return kDeviceFrames; }

bool AudioBackend::ensureDevice() {
  if (state_ == DeviceState::Open) return true;
  if (state_ == DeviceState::Unavailable) return false;
  state_ = DeviceState::Unavailable;
  // The program's own signal handling stays as it is, and the audio layer
  // never speaks on its own.
  SDL_LogSetOutputFunction(discardLog, nullptr);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  sampleRate_ = rate;
  std::lock_guard<std::mutex> lock(mixerLock_);
  allocatedChannels_ = Mix_AllocateChannels(std::max<int>(kChannelsAtOnce, int(channels_.size())));
  state_ = DeviceState::Open;
  return true;
}

void AudioBackend::closeDevice() {
  for (const QString &alias : sounds_.keys()) close(alias);
  if (state_ == DeviceState::Open) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  state_ = DeviceState::Closed;
  allocatedChannels_ = 0;
}

int AudioBackend::mixerChannelFor(const QString &alias) {
  auto it = channels_.find(alias);
  if (it == channels_.end()) it = channels_.insert(alias, int(channels_.size()));
  if (*it >= allocatedChannels_) {
    std::lock_guard<std::mutex> lock(mixerLock_);
    allocatedChannels_ = Mix_AllocateChannels(*it + kChannelsAtOnce);
  }
  return *it;
}

Mix_Chunk *AudioBackend::chunkFromDeviceSamples(const QByteArray &samples) const {
  const int usable = int(samples.size() / kFrameBytes * kFrameBytes);
  auto *buffer = static_cast<Uint8 *>(SDL_malloc(size_t(std::max(usable, kFrameBytes))));
  auto *chunk = static_cast<Mix_Chunk *>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!buffer || !chunk) {
    SDL_free(buffer);
    SDL_free(chunk);
    return nullptr;
  }
  std::memcpy(buffer, samples.constData(), size_t(usable));
  // Mix_FreeChunk releases both allocations.
  chunk->allocated = 1;
  chunk->abuf = buffer;
  chunk->alen = Uint32(usable);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

Mix_Chunk *AudioBackend::decode(const QByteArray &data, SoundKind kind) {
  // Only RIFF wave data is wave audio, whatever else the decoder knows.
  if (kind == SoundKind::Wave && (!data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")) return nullptr;
  if (kind == SoundKind::Midi) return nullptr;
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(data.constData(), int(data.size())), 1);
}

std::unique_ptr<MidiRenderer> AudioBackend::takeRenderer() {
  std::lock_guard<std::mutex> lock(mixerLock_);
  if (idleRenderers_.empty()) return std::make_unique<MidiRenderer>();
  std::unique_ptr<MidiRenderer> renderer = std::move(idleRenderers_.back());
  idleRenderers_.pop_back();
  return renderer;
}

void AudioBackend::giveBack(std::unique_ptr<MidiRenderer> renderer) {
  std::lock_guard<std::mutex> lock(mixerLock_);
  idleRenderers_.push_back(std::move(renderer));
}

qint64 AudioBackend::framesOf(double seconds) const { return qint64(seconds * sampleRate_); }

bool AudioBackend::openWave(const QString &alias, const QString &path, std::unique_ptr<QFile> file) {
  if (std::unique_ptr<WaveSource> source = WaveSource::open(std::move(file), sampleRate_)) {
    if (source->seconds() > kLongestSoundSeconds) return false;
    return openAhead(alias, path, SoundKind::Wave, std::move(source), framesOf(kLongestSoundSeconds));
  }
  return openWhole(alias, path, SoundKind::Wave);
}

bool AudioBackend::openMpeg(const QString &alias, const QString &path, std::unique_ptr<QFile> file) {
  if (std::unique_ptr<MpegSource> source = MpegSource::open(std::move(file), sampleRate_)) {
    if (source->estimatedSeconds() > kLongestSoundSeconds) return false;
    return openAhead(alias, path, SoundKind::Mpeg, std::move(source), framesOf(kLongestSoundSeconds));
  }
  // Whatever the MPEG decoder cannot take is left to the general one, as before.
  return openWhole(alias, path, SoundKind::Mpeg);
}

bool AudioBackend::openWhole(const QString &alias, const QString &path, SoundKind kind) {
  const UserFileBytes read = readUserFile(path, kWholeDecodeBytes);
  if (!read.ok()) return false;
  return attach(alias, decode(read.bytes, kind), path, kind);
}

bool AudioBackend::openMidi(const QString &alias, const QString &path) {
  const UserFileBytes read = readUserFile(path, kMidiFileBytes);
  if (!read.ok()) return false;
  const double seconds = midiLengthSeconds(read.bytes);
  if (seconds > kLongestSoundSeconds) return false;
  std::unique_ptr<MidiRenderer> renderer = takeRenderer();
  if (!renderer->begin(read.bytes, sampleRate_)) {
    giveBack(std::move(renderer));
    return false;
  }
  // A piece whose events cannot be followed to their end plays until the
  // renderer ends it or the longest sound has played.
  const double longest =
      seconds < 0 ? kLongestSoundSeconds
                  : std::min<double>(seconds + (MidiRenderer::maxTailMs() + kRenderSlackMs) / 1000.0,
                                     kLongestSoundSeconds);
  auto source = std::make_unique<MidiSampleSource>(
      std::move(renderer), [this](std::unique_ptr<MidiRenderer> r) { giveBack(std::move(r)); });
  return openAhead(alias, path, SoundKind::Midi, std::move(source), framesOf(longest));
}

bool AudioBackend::openAhead(const QString &alias, const QString &path, SoundKind kind,
                             std::unique_ptr<SampleSource> source, qint64 mostFrames,
                             qsizetype mostHeadFrames) {
  // Whole steps, so that a MIDI renderer's blocks always fit.
  qsizetype headFrames =
      (qsizetype(kDecodedBeforePlayMs) * sampleRate_ / 1000 / kHeadStepFrames + 1) * kHeadStepFrames;
  if (mostHeadFrames >= 0) headFrames = std::min(headFrames, std::max<qsizetype>(mostHeadFrames, 1));
  std::vector<int16_t> head(size_t(headFrames) * 2);
  qsizetype decoded = 0;
  int frames = 1;
  while (frames > 0 && decoded < headFrames && decoded < mostFrames) {
    frames = source->read(head.data() + decoded * 2,
                          int(std::min<qsizetype>(headFrames - decoded, kHeadStepFrames)));
    decoded += frames;
  }
  decoded = qsizetype(std::min<qint64>(decoded, mostFrames));
  if (frames <= 0 || decoded >= mostFrames) {
    // Short enough to be whole already.
    source.reset();
    const QByteArray samples(reinterpret_cast<const char *>(head.data()), decoded * kFrameBytes);
    return attach(alias, chunkFromDeviceSamples(samples), path, kind);
  }
  auto job = std::make_shared<DecodeAheadJob>(std::move(source), sampleRate_,
                                              qsizetype(kRingMs) * sampleRate_ / 1000, mostFrames);
  job->start(head.data(), decoded);
  return attach(alias, nullptr, path, kind, job);
}

bool AudioBackend::attach(const QString &alias, Mix_Chunk *chunk, const QString &path, SoundKind kind,
                          std::shared_ptr<DecodeAheadJob> job) {
  if (!chunk && !job) return false;
  Sound sound;
  sound.chunk = chunk;
  sound.path = path;
  sound.kind = kind;
  sound.channel = mixerChannelFor(alias);
  sound.job = std::move(job);
  sounds_.insert(alias, sound);
  ++openCount_;
  return true;
}

bool AudioBackend::openFile(const QString &alias, const QString &path, SoundKind kind) {
  close(alias);
  if (!ensureDevice()) return false;
  // Opened once, as a regular file only: a pipe or a device never holds the caller.
  UserFileError error = UserFileError::None;
  std::unique_ptr<QFile> file = openUserFile(path, &error);
  if (!file) return false;
  switch (kind) {
    case SoundKind::Wave:
      return openWave(alias, path, std::move(file));
    case SoundKind::Mpeg:
      return openMpeg(alias, path, std::move(file));
    case SoundKind::Midi:
      return openMidi(alias, path);
  }
  return false;
}

bool AudioBackend::openPcm(const QString &alias, const QByteArray &samples, int sampleRate, int channels) {
  close(alias);
  if (!ensureDevice() || sampleRate <= 0 || channels <= 0 || channels > 8) return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(channels), sampleRate, AUDIO_S16SYS, kDeviceChannels,
                        sampleRate_) < 0)
    return false;
  const int frameBytes = channels * 2;
  cvt.len = int(samples.size() / frameBytes * frameBytes);
  QByteArray work(qsizetype(cvt.len) * std::max(cvt.len_mult, 1), Qt::Uninitialized);
  std::memcpy(work.data(), samples.constData(), size_t(cvt.len));
  cvt.buf = reinterpret_cast<Uint8 *>(work.data());
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  work.truncate(cvt.needed ? cvt.len_cvt : cvt.len);
  return attach(alias, chunkFromDeviceSamples(work), QString(), SoundKind::Wave);
}

bool AudioBackend::openStream(const QString &alias, std::unique_ptr<SampleSource> source,
                              qsizetype headFrames) {
  close(alias);
  if (!source || !ensureDevice()) return false;
  return openAhead(alias, QString(), SoundKind::Wave, std::move(source), framesOf(kLongestSoundSeconds),
                   headFrames);
}

AudioBackend::Sound *AudioBackend::startable(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it == sounds_.end()) return nullptr;
  if (it->job && it->job->used()) {
    // What was decoded ahead is gone as it played: a restart decodes the file again.
    const QString path = it->path;
    if (!openFile(alias, path, it->kind)) return nullptr;
    it = sounds_.find(alias);
  }
  return &*it;
}

bool AudioBackend::start(Sound &sound, unsigned long long *lengthMs) {
  std::lock_guard<std::mutex> lock(mixerLock_);
  if (!sound.job) {
    if (Mix_PlayChannel(sound.channel, sound.chunk, 0) < 0) return false;
    *lengthMs = Uint64(sound.chunk->alen) * 1000 / Uint64(sampleRate_ * kFrameBytes);
    return true;
  }
  // The effect goes with the channel's end, so it is set on a halted channel
  // just before the silent loop it fills starts.
  Mix_HaltChannel(sound.channel);
  sound.job->markUsed();
  if (Mix_RegisterEffect(sound.channel, DecodeAheadJob::mix, nullptr, sound.job.get()) == 0) return false;
  if (Mix_PlayChannel(sound.channel, silentLoop_.get(), -1) < 0) {
    Mix_UnregisterAllEffects(sound.channel);
    return false;
  }
  *lengthMs = Uint64(kLongestSoundSeconds) * 1000;
  return true;
}

void AudioBackend::play(const QString &alias) {
  unsigned long long lengthMs = 0;
  if (Sound *sound = startable(alias)) start(*sound, &lengthMs);
}

void AudioBackend::playAndWait(const QString &alias) {
  Sound *sound = startable(alias);
  if (!sound) return;
  const int channel = sound->channel;
  unsigned long long lengthMs = 0;
  if (!start(*sound, &lengthMs)) return;
  const Uint64 deadline = SDL_GetTicks64() + lengthMs + kWaitSlackMs;
  if (!sound->job) {
    while (Mix_Playing(channel) && SDL_GetTicks64() < deadline) SDL_Delay(kWaitPollMs);
    return;
  }
  // A sound decoded while it plays is waited for while it makes progress:
  // a device or a decoder that stalls holds the caller no longer than the slack.
  const std::shared_ptr<DecodeAheadJob> job = sound->job;
  quint64 played = job->framesPlayed();
  Uint64 movedAt = SDL_GetTicks64();
  while (Mix_Playing(channel) && !job->drained() && SDL_GetTicks64() < deadline) {
    SDL_Delay(kWaitPollMs);
    const quint64 now = job->framesPlayed();
    if (now != played) {
      played = now;
      movedAt = SDL_GetTicks64();
    } else if (SDL_GetTicks64() - movedAt > Uint64(kWaitSlackMs)) {
      return;
    }
  }
}

void AudioBackend::stop(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it != sounds_.end()) Mix_HaltChannel(it->channel);
}

void AudioBackend::close(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it == sounds_.end()) return;
  // Halting waits for the mixer to let go of the chunk, and of the effect that
  // reads a decoding job's ring, before either goes.
  Mix_HaltChannel(it->channel);
  if (it->job) it->job->cancel();
  Mix_FreeChunk(it->chunk);
  sounds_.erase(it);
}

QString AudioBackend::file(const QString &alias) const {
  auto it = sounds_.constFind(alias);
  return it == sounds_.constEnd() ? QString() : it->path;
}

bool AudioBackend::isOpen(const QString &alias) const { return sounds_.contains(alias); }

bool AudioBackend::isPlaying(const QString &alias) const {
  auto it = sounds_.constFind(alias);
  return it != sounds_.constEnd() && Mix_Playing(it->channel) != 0 && !(it->job && it->job->drained());
}

}  // namespace dez4
