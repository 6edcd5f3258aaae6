/*
 * Renders MIDI blocks into a sound's buffer on a worker thread, then shortens the sound to what
 * was rendered. Rendering runs without the lock; run takes mixerLock_ only to give the renderer
 * back and to touch the chunk's length and the channel.
 */
#include "sound/midi_render_job.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>

#include "sound/midi_renderer.h"

namespace dez4 {

namespace {

// One stereo frame of two 16-bit samples.
constexpr int kFrameBytes = 4;
constexpr qsizetype kBlockBytes = qsizetype(MidiRenderer::blockFrames()) * kFrameBytes;

}  // namespace

MidiRenderJob::MidiRenderJob(std::unique_ptr<MidiRenderer> renderer, const Target &target,
                             std::mutex *mixerLock, std::vector<std::unique_ptr<MidiRenderer>> *idleRenderers)
    : renderer_(std::move(renderer)), target_(target), mixerLock_(mixerLock), idleRenderers_(idleRenderers) {}

MidiRenderJob::~MidiRenderJob() { cancel(); }

void MidiRenderJob::start() {
  thread_ = std::thread([this] { run(); });
}

void MidiRenderJob::cancel() {
  {
    std::lock_guard<std::mutex> lock(*mixerLock_);
    cancelled_ = true;
  }
  // Joined after the lock is released: run needs it to finish, so holding it here would deadlock.
  if (thread_.joinable()) thread_.join();
}

void MidiRenderJob::run() {
  Uint8 *buffer = target_.chunk->abuf;
  while (!cancelled_.load(std::memory_order_relaxed) && target_.rendered + kBlockBytes <= target_.capacity) {
    const bool more = renderer_->renderBlock(reinterpret_cast<int16_t *>(buffer + target_.rendered));
    target_.rendered += kBlockBytes;
    if (!more) break;
  }
  renderer_->end();

  std::lock_guard<std::mutex> lock(*mixerLock_);
  idleRenderers_->push_back(std::move(renderer_));
  // Read under the lock cancel sets it with, so a cancelled job leaves chunk and channel alone.
  if (cancelled_) return;
  // The next start plays the real length; a sound already playing is cut where
  // the piece ends, one device buffer late so that nothing of it is lost.
  target_.chunk->alen = Uint32(target_.rendered);
  if (startedAtMs_ < 0 || !Mix_Playing(target_.channel)) return;
  const qint64 lengthMs = qint64(target_.rendered) * 1000 / (qint64(target_.sampleRate) * kFrameBytes);
  // A piece of 10000 ms begun 4000 ms ago expires in 6020 ms. The floor of 1 matters because
  // SDL_mixer takes zero or less as no expiry.
  const qint64 remainingMs = lengthMs - (qint64(SDL_GetTicks64()) - startedAtMs_) + 20;
  Mix_ExpireChannel(target_.channel, int(std::max<qint64>(remainingMs, 1)));
}

}  // namespace dez4
