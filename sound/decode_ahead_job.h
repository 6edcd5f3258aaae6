#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct Mix_Chunk;

namespace dez4 {

class SampleSource;

// Decodes the rest of a sound (a MIDI piece being rendered, an MP3 being
// decoded) on a thread of its own into the sound's buffer, which already holds
// the first part and may already be playing, so that the caller never waits
// for the whole sound. The buffer is sized for the longest the sound can last;
// once it is decoded the sound is cut to its real length. Everything the job
// shares with the mixer's owner is touched under mixerLock, which the owner
// holds while it starts or reallocates channels and while it cancels a job.
class DecodeAheadJob {
 public:
  struct Target {
    Mix_Chunk *chunk = nullptr;
    int channel = -1;
    int sampleRate = 0;
    qsizetype decoded = 0;   // bytes already in the chunk's buffer
    qsizetype capacity = 0;  // bytes the buffer holds
  };
  DecodeAheadJob(std::unique_ptr<SampleSource> source, const Target &target, std::mutex *mixerLock);
  ~DecodeAheadJob();
  DecodeAheadJob(const DecodeAheadJob &) = delete;
  DecodeAheadJob &operator=(const DecodeAheadJob &) = delete;

  void start();
  // With mixerLock held: the sound has just been started on its channel.
  void startedPlaying(qint64 ticksMs) { startedAtMs_ = ticksMs; }
  // Without mixerLock held: stops the decoding and waits for the thread, after
  // which the job no longer touches the sound or its channel.
  void cancel();

 private:
  void run();

  std::unique_ptr<SampleSource> source_;
  Target target_;
  std::mutex *mixerLock_;
  std::atomic<bool> cancelled_{false};
  qint64 startedAtMs_ = -1;  // under mixerLock; -1 until first played
  std::thread thread_;
};

}  // namespace dez4
