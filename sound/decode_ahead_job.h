#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "sound/sample_ring.h"

namespace dez4 {

class SampleSource;

// Decodes a long sound (a wave file, an MP3, a MIDI piece being rendered) on
// a thread of its own while it plays, so that neither the caller nor memory
// pays for the whole sound: the worker keeps a ring of a few seconds filled and
// the mixer drains it. The mixer's side is an effect on the sound's channel,
// which plays a silent loop that the effect replaces with the ring's frames;
// once the source has ended and the ring is drained, the effect lets the
// channel expire. The ring is the only thing the two threads share.
class DecodeAheadJob {
 public:
  // At most mostFrames frames are played, whatever the source would give.
  DecodeAheadJob(std::unique_ptr<SampleSource> source, int sampleRate, qsizetype ringFrames,
                 qint64 mostFrames);
  ~DecodeAheadJob();
  DecodeAheadJob(const DecodeAheadJob &) = delete;
  DecodeAheadJob &operator=(const DecodeAheadJob &) = delete;

  // Puts the first frames, decoded by the caller, into the ring and starts the
  // worker on the rest.
  void start(const int16_t *head, qsizetype headFrames);
  // Stops the decoding and waits for the worker. Only once the channel no
  // longer runs the effect may the job go.
  void cancel();

  // The mixer's effect (Mix_EffectFunc_t); udata is the job.
  static void mix(int channel, void *stream, int len, void *udata);
  // Whether everything decoded has been played.
  bool drained() const { return drained_.load(std::memory_order_acquire); }
  // Frames the mixer has taken from the ring: a playing sound's progress.
  quint64 framesPlayed() const { return played_.load(std::memory_order_relaxed); }
  // Whether the job's sound has been started on its channel (a second start
  // needs a new job, from the sound's beginning).
  bool used() const { return used_; }
  void markUsed() { used_ = true; }

 private:
  void run();

  std::unique_ptr<SampleSource> source_;
  int sampleRate_;
  qint64 mostFrames_;
  qint64 decodedFrames_ = 0;
  SampleRing ring_;
  std::atomic<bool> sourceEnded_{false};
  std::atomic<bool> drained_{false};
  std::atomic<quint64> played_{0};
  bool used_ = false;
  std::mutex wakeLock_;
  std::condition_variable wake_;
  bool cancelled_ = false;               // under wakeLock
  std::atomic<bool> cancelSeen_{false};  // the same, for the source to watch without the lock
  std::thread thread_;
};

}  // namespace dez4
