#include "sound/decode_ahead_job.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>

#include "sound/sample_source.h"

namespace dez4 {

namespace {

constexpr int kFrameBytes = 4;
// Frames decoded between two looks at the cancel flag.
constexpr int kStepFrames = 4096;

}  // namespace

DecodeAheadJob::DecodeAheadJob(std::unique_ptr<SampleSource> source, const Target &target,
                               std::mutex *mixerLock)
    : source_(std::move(source)), target_(target), mixerLock_(mixerLock) {}

DecodeAheadJob::~DecodeAheadJob() { cancel(); }

void DecodeAheadJob::start() {
  thread_ = std::thread([this] { run(); });
}

void DecodeAheadJob::cancel() {
  {
    std::lock_guard<std::mutex> lock(*mixerLock_);
    cancelled_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

void DecodeAheadJob::run() {
  Uint8 *buffer = target_.chunk->abuf;
  while (!cancelled_.load(std::memory_order_relaxed)) {
    const auto room =
        int(std::min<qsizetype>((target_.capacity - target_.decoded) / kFrameBytes, kStepFrames));
    const int frames =
        room > 0 ? source_->read(reinterpret_cast<int16_t *>(buffer + target_.decoded), room) : 0;
    if (frames <= 0) break;
    target_.decoded += qsizetype(frames) * kFrameBytes;
  }
  // The source may hand back what it holds (a MIDI renderer goes back to the
  // idle ones), which takes mixerLock itself.
  source_.reset();

  std::lock_guard<std::mutex> lock(*mixerLock_);
  if (cancelled_) return;
  // The next start plays the real length; a sound already playing is cut where
  // it ends, one device buffer late so that nothing of it is lost.
  target_.chunk->alen = Uint32(target_.decoded);
  if (startedAtMs_ < 0 || !Mix_Playing(target_.channel)) return;
  const qint64 lengthMs = qint64(target_.decoded) * 1000 / (qint64(target_.sampleRate) * kFrameBytes);
  const qint64 remainingMs = lengthMs - (qint64(SDL_GetTicks64()) - startedAtMs_) + 20;
  Mix_ExpireChannel(target_.channel, int(std::max<qint64>(remainingMs, 1)));
}

}  // namespace dez4
