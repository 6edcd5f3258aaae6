#include "sound/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "sound/midi_renderer.h"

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
  if (*it >= allocatedChannels_) allocatedChannels_ = Mix_AllocateChannels(*it + kChannelsAtOnce);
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
      if (!midi_) midi_ = std::make_unique<MidiRenderer>();
      QByteArray samples;
      if (!midi_->render(data, sampleRate_, &samples)) return nullptr;
      return chunkFromDeviceSamples(samples);
    }
  }
  return nullptr;
}

bool AudioBackend::attach(const QString &alias, Mix_Chunk *chunk, const QString &path) {
  if (!chunk) return false;
  Sound sound;
  sound.chunk = chunk;
  sound.path = path;
  sound.channel = mixerChannelFor(alias);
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

void AudioBackend::play(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it == sounds_.end()) return;
  Mix_PlayChannel(it->channel, it->chunk, 0);
}

void AudioBackend::playAndWait(const QString &alias) {
  auto it = sounds_.find(alias);
  if (it == sounds_.end()) return;
  const int channel = it->channel;
  if (Mix_PlayChannel(channel, it->chunk, 0) < 0) return;
  const Uint64 lengthMs = Uint64(it->chunk->alen) * 1000 / Uint64(sampleRate_ * kFrameBytes);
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
