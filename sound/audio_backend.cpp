#include "sound/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "sound/decode_ahead_job.h"
#include "sound/midi_length.h"
#include "sound/midi_renderer.h"
#include "sound/mpeg_source.h"

namespace dez4 {

namespace {

// 512 frames at 48 kHz: about 11 ms from a new sound to its first sample out.
constexpr int kDeviceRate = 48000;
constexpr int kDeviceFrames = 512;
constexpr int kDeviceChannels = 2;
constexpr int kFrameBytes = kDeviceChannels * 2;
constexpr int kChannelsAtOnce = 8;
constexpr int kWaitPollMs = 5;
// A synchronous sound is waited for at most its own length and this much more,
// so that a stalled device cannot hold the program.
constexpr int kWaitSlackMs = 2000;
// A sound decoded ahead starts with this much decoded, a head start the worker
// (which decodes far faster than the sound plays) never loses.
constexpr int kDecodedBeforePlayMs = 1000;
// Room beyond the piece's events and the ring of its last notes for the
// renderer's own rounding of time.
constexpr int kRenderSlackMs = 500;
// Frames asked of a source at a time while the head is decoded.
constexpr int kHeadStepFrames = 4096;
// Room beyond an MP3's length for the resampler's rounding.
constexpr int kResampleSlackMs = 100;
// The mixer counts a sound's bytes in 32 bits.
constexpr qsizetype kMaxChunkBytes = 0xFFFFFFF0;

void discardLog(void *, int, SDL_LogPriority, const char *) {}

}  // namespace

AudioBackend &AudioBackend::instance() {
  static AudioBackend backend;
  return backend;
}

AudioBackend::AudioBackend() = default;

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
  switch (kind) {
    case SoundKind::Wave:
      // Only RIFF wave data is wave audio, whatever else the decoder knows.
      if (!data.startsWith("RIFF") || data.mid(8, 4) != "WAVE") return nullptr;
      [[fallthrough]];
    case SoundKind::Mpeg:
      return Mix_LoadWAV_RW(SDL_RWFromConstMem(data.constData(), int(data.size())), 1);
    case SoundKind::Midi: {
      std::unique_ptr<MidiRenderer> renderer = takeRenderer();
      QByteArray samples;
      const bool rendered = renderer->render(data, sampleRate_, &samples);
      giveBack(std::move(renderer));
      return rendered ? chunkFromDeviceSamples(samples) : nullptr;
    }
  }
  return nullptr;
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

bool AudioBackend::openMidiAhead(const QString &alias, const QString &path, const QByteArray &data) {
  const double seconds = midiLengthSeconds(data);
  if (seconds < 0) return attach(alias, decode(data, SoundKind::Midi), path);
  std::unique_ptr<MidiRenderer> renderer = takeRenderer();
  if (!renderer->begin(data, sampleRate_)) {
    giveBack(std::move(renderer));
    return false;
  }
  const double longest = std::min<double>(seconds + (MidiRenderer::maxTailMs() + kRenderSlackMs) / 1000.0,
                                          MidiRenderer::maxSeconds());
  // Whole blocks, so that the renderer's last block fits.
  const qsizetype capacity =
      (qsizetype(longest * sampleRate_) / MidiRenderer::blockFrames() + 1) * MidiRenderer::blockFrames();
  auto source = std::make_unique<MidiSampleSource>(
      std::move(renderer), [this](std::unique_ptr<MidiRenderer> r) { giveBack(std::move(r)); });
  return openAhead(alias, path, std::move(source), capacity);
}

bool AudioBackend::openMpegAhead(const QString &alias, const QString &path, const QByteArray &data) {
  std::unique_ptr<MpegSource> source = MpegSource::open(data, sampleRate_);
  // Whatever the MPEG decoder cannot take is left to the general one, as before.
  if (!source) return attach(alias, decode(data, SoundKind::Mpeg), path);
  const qsizetype capacity = source->lengthFrames() + sampleRate_ * kResampleSlackMs / 1000;
  return openAhead(alias, path, std::move(source), capacity);
}

bool AudioBackend::openAhead(const QString &alias, const QString &path, std::unique_ptr<SampleSource> source,
                             qsizetype capacityFrames) {
  const qsizetype capacity = capacityFrames * kFrameBytes;
  // Zeroed, so that whatever the worker has not reached is silence.
  auto *buffer = static_cast<Uint8 *>(SDL_calloc(size_t(capacity), 1));
  auto *chunk = static_cast<Mix_Chunk *>(SDL_malloc(sizeof(Mix_Chunk)));
  if (capacity <= 0 || capacity > kMaxChunkBytes || !buffer || !chunk) {
    SDL_free(buffer);
    SDL_free(chunk);
    return false;
  }
  chunk->allocated = 1;
  chunk->abuf = buffer;
  chunk->volume = MIX_MAX_VOLUME;

  const qsizetype head =
      std::min(capacity, qsizetype(kDecodedBeforePlayMs) * sampleRate_ / 1000 * kFrameBytes);
  qsizetype decoded = 0;
  int frames = 1;
  while (frames > 0 && decoded < head) {
    const auto room = int(std::min<qsizetype>((capacity - decoded) / kFrameBytes, kHeadStepFrames));
    frames = source->read(reinterpret_cast<int16_t *>(buffer + decoded), room);
    decoded += qsizetype(frames) * kFrameBytes;
  }
  if (frames <= 0 || decoded >= capacity) {
    // Short enough to be whole already.
    chunk->alen = Uint32(decoded);
    source.reset();
    return attach(alias, chunk, path);
  }
  chunk->alen = Uint32(capacity);
  DecodeAheadJob::Target target;
  target.chunk = chunk;
  target.channel = mixerChannelFor(alias);
  target.sampleRate = sampleRate_;
  target.decoded = decoded;
  target.capacity = capacity;
  auto job = std::make_shared<DecodeAheadJob>(std::move(source), target, &mixerLock_);
  job->start();
  return attach(alias, chunk, path, job);
}

bool AudioBackend::attach(const QString &alias, Mix_Chunk *chunk, const QString &path,
                          std::shared_ptr<DecodeAheadJob> job) {
  if (!chunk) return false;
  Sound sound;
  sound.chunk = chunk;
  sound.path = path;
  sound.channel = mixerChannelFor(alias);
  sound.job = std::move(job);
  sounds_.insert(alias, sound);
  ++openCount_;
  return true;
}

bool AudioBackend::openFile(const QString &alias, const QString &path, SoundKind kind) {
  close(alias);
  if (!ensureDevice()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = file.readAll();
  if (kind == SoundKind::Midi) return openMidiAhead(alias, path, data);
  if (kind == SoundKind::Mpeg) return openMpegAhead(alias, path, data);
  return attach(alias, decode(data, kind), path);
}

bool AudioBackend::openWaveData(const QString &alias, const QByteArray &wavFile) {
  close(alias);
  if (!ensureDevice()) return false;
  return attach(alias, decode(wavFile, SoundKind::Wave), QString());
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
  return attach(alias, chunkFromDeviceSamples(work), QString());
}

bool AudioBackend::start(const Sound &sound, unsigned long long *lengthMs) {
  std::lock_guard<std::mutex> lock(mixerLock_);
  if (Mix_PlayChannel(sound.channel, sound.chunk, 0) < 0) return false;
  if (sound.job) sound.job->startedPlaying(qint64(SDL_GetTicks64()));
  *lengthMs = Uint64(sound.chunk->alen) * 1000 / Uint64(sampleRate_ * kFrameBytes);
  return true;
}

void AudioBackend::play(const QString &alias) {
  auto it = sounds_.find(alias);
  unsigned long long lengthMs = 0;
  if (it != sounds_.end()) start(*it, &lengthMs);
}

void AudioBackend::playAndWait(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it == sounds_.end()) return;
  const int channel = it->channel;
  unsigned long long lengthMs = 0;
  if (!start(*it, &lengthMs)) return;
  const Uint64 deadline = SDL_GetTicks64() + lengthMs + kWaitSlackMs;
  while (Mix_Playing(channel) && SDL_GetTicks64() < deadline) SDL_Delay(kWaitPollMs);
}

void AudioBackend::stop(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it != sounds_.end()) Mix_HaltChannel(it->channel);
}

void AudioBackend::close(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it == sounds_.end()) return;
  // A render still running for the sound ends before its buffer goes.
  if (it->job) it->job->cancel();
  // Halting waits for the mixer to let go of the chunk before it is freed.
  Mix_HaltChannel(it->channel);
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
  return it != sounds_.constEnd() && Mix_Playing(it->channel) != 0;
}

}  // namespace dez4
