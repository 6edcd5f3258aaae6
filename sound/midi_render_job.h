#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace dez4 {

class MidiRenderer;

// Renders the rest of a MIDI piece on a thread of its own into the sound's
// buffer, which already holds the first part and may already be playing, so
// that the caller never waits for the whole piece. The buffer is sized for the
// longest the piece can last; once the piece is rendered the sound is cut to
// its real length. Everything the job shares with the mixer's owner is touched
// under mixerLock, which the owner holds while it starts or reallocates
// channels and while it cancels a job.
class MidiRenderJob {
 public:
  struct Target {
    Mix_Chunk *chunk = nullptr;
    int channel = -1;
    int sampleRate = 0;
    qsizetype rendered = 0;  // bytes already in the chunk's buffer
    qsizetype capacity = 0;  // bytes the buffer holds
  };
  // idleRenderers receives the renderer back when the piece is done.
  MidiRenderJob(std::unique_ptr<MidiRenderer> renderer, const Target &target, std::mutex *mixerLock,
                std::vector<std::unique_ptr<MidiRenderer>> *idleRenderers);
  ~MidiRenderJob();
  MidiRenderJob(const MidiRenderJob &) = delete;
  MidiRenderJob &operator=(const MidiRenderJob &) = delete;

  void start();
  // With mixerLock held: the sound has just been started on its channel.
  void startedPlaying(qint64 ticksMs) { startedAtMs_ = ticksMs; }
  // Without mixerLock held: stops the rendering and waits for the thread, after
  // which the job no longer touches the sound or its channel.
  void cancel();

 private:
  void run();

  std::unique_ptr<MidiRenderer> renderer_;
  Target target_;
  std::mutex *mixerLock_;
  std::vector<std::unique_ptr<MidiRenderer>> *idleRenderers_;
  std::atomic<bool> cancelled_{false};
  qint64 startedAtMs_ = -1;  // under mixerLock; -1 until first played
  std::thread thread_;
};

}  // namespace dez4
