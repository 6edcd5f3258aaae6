#include "sound/decode_ahead_job.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/sample_source.h"

namespace dez4 {

namespace {

constexpr int kFrameBytes = 4;
// Frames decoded at a time; the worker waits until the ring has room for them.
constexpr int kStepFrames = 4096;
constexpr int kShortestWaitMs = 5;
constexpr int kLongestWaitMs = 50;

}  // namespace

DecodeAheadJob::DecodeAheadJob(std::unique_ptr<SampleSource> source, int sampleRate, qsizetype ringFrames,
                               qint64 mostFrames)
    : source_(std::move(source)),
      sampleRate_(std::max(sampleRate, 1)),
      mostFrames_(mostFrames),
      ring_(std::max<qsizetype>(ringFrames, kStepFrames)) {
  if (source_) source_->watchCancel(&cancelSeen_);
}

DecodeAheadJob::~DecodeAheadJob() { cancel(); }

void DecodeAheadJob::start(const int16_t *head, qsizetype headFrames) {
  decodedFrames_ = ring_.write(head, std::min<qint64>(headFrames, mostFrames_));
  thread_ = std::thread([this] { run(); });
}

void DecodeAheadJob::cancel() {
  cancelSeen_.store(true, std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(wakeLock_);
    cancelled_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DecodeAheadJob::run() {
  std::vector<int16_t> block(size_t(kStepFrames) * 2);
  for (;;) {
    {
      // The mixer is never asked to wake the worker (its thread takes no
      // lock), so the worker sleeps about as long as the mixer takes to make
      // room for a step.
      std::unique_lock<std::mutex> lock(wakeLock_);
      const qsizetype missing = kStepFrames - ring_.freeFrames();
      if (missing > 0) {
        const auto ms =
            std::clamp<qint64>(qint64(missing) * 1000 / sampleRate_, kShortestWaitMs, kLongestWaitMs);
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return cancelled_; });
      }
      if (cancelled_) break;
      if (missing > 0) continue;
    }
    const qint64 room = std::min<qint64>(kStepFrames, mostFrames_ - decodedFrames_);
    const int frames = room > 0 ? source_->read(block.data(), int(room)) : 0;
    if (frames <= 0) break;
    decodedFrames_ += ring_.write(block.data(), frames);
  }
  // The source may hand back what it holds (a MIDI renderer goes back to the
  // idle ones); that happens here, off the caller's thread.
  source_.reset();
  sourceEnded_.store(true, std::memory_order_release);
}

void DecodeAheadJob::mix(int channel, void *stream, int len, void *udata) {
  auto *job = static_cast<DecodeAheadJob *>(udata);
  const qsizetype wanted = len / kFrameBytes;
  // Read before the ring: once the source has ended, every frame it gave is in the ring.
  const bool ended = job->sourceEnded_.load(std::memory_order_acquire);
  auto *out = static_cast<int16_t *>(stream);
  const qsizetype got = job->ring_.read(out, wanted);
  std::memset(out + got * 2, 0, size_t(len - got * kFrameBytes));
  job->played_.fetch_add(quint64(got), std::memory_order_relaxed);
  if (ended && got < wanted && !job->drained_.exchange(true, std::memory_order_acq_rel))
    // Called on the mixer's own thread, which the mixer's lock lets through.
    Mix_ExpireChannel(channel, 1);
}

}  // namespace dez4
