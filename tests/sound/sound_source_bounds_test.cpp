// How much of a sound is read: a wave file's data as long as it really is,
// whatever its header says of its size, and a source that never ends only up
// to the frames the player allows it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "sound/decode_ahead_job.h"
#include "sound/sample_source.h"
#include "sound/wave_source.h"
#include "tests/support/sound_test_files.h"

namespace dez4::test {
namespace {

constexpr int kRate = 48000;

// The header's data size, patched to what a recorder left there.
QByteArray waveWithDataSize(const QByteArray &wav, quint32 size) {
  QByteArray patched = wav;
  const qsizetype at = patched.indexOf("data") + 4;
  for (int i = 0; i < 4; ++i) patched[at + i] = char((size >> (8 * i)) & 0xFF);
  return patched;
}

TEST(WaveSourceLength, aStreamedWaveIsAsLongAsItsSamples_whateverItsHeaderSaysOfTheirSize) {
  // Half a second of 16-bit mono at 48 kHz: 48000 bytes, 24000 frames.
  const QByteArray wav = sineWav(440, 0.5);
  const QByteArray trailer = QByteArray("LIST") + QByteArray("\x20\x00\x00\x00", 4) + QByteArray(32, 'x');
  const struct {
    const char *what;
    QByteArray file;
  } cases[] = {
      {"the size as written, a chunk after the data", wav + trailer},
      {"size 0", waveWithDataSize(wav, 0)},
      {"size all ones", waveWithDataSize(wav, 0xFFFFFFFFu)},
      {"size beyond the file", waveWithDataSize(wav, 96000)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(c.file);
    ASSERT_TRUE(buffer->open(QIODevice::ReadOnly));
    std::unique_ptr<WaveSource> source = WaveSource::open(std::move(buffer), kRate);
    ASSERT_NE(source, nullptr);
    EXPECT_DOUBLE_EQ(source->seconds(), 0.5);
    std::vector<int16_t> block(4096 * 2);
    qint64 frames = 0;
    for (int reads = 0; reads < 1000; ++reads) {
      const int got = source->read(block.data(), 4096);
      if (got <= 0) break;
      frames += got;
    }
    EXPECT_NEAR(double(frames), 24000.0, 64.0);
  }
}

// A source that gives frames for as long as it is asked, counting them.
class EndlessSource : public SampleSource {
 public:
  explicit EndlessSource(std::atomic<qint64> *given) : given_(given) {}
  int read(int16_t *out, int maxFrames) override {
    std::fill(out, out + qsizetype(maxFrames) * 2, int16_t(1000));
    given_->fetch_add(maxFrames);
    return maxFrames;
  }

 private:
  std::atomic<qint64> *given_;
};

constexpr int kNoChannel = 1 << 30;

TEST(DecodeAheadBound, aSourceThatNeverEndsIsReadOnlyToItsBound) {
  const struct {
    const char *what;
    qsizetype headFrames;
    qint64 mostFrames;
  } cases[] = {
      {"the bound beyond the first part", 1000, 10000},
      {"the bound within the first part", 3000, 2000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<qint64> given{0};
    // A ring that holds the whole bound, so that the worker never waits for room.
    DecodeAheadJob job(std::make_unique<EndlessSource>(&given), kRate, 1 << 16, c.mostFrames);
    const std::vector<int16_t> head(size_t(c.headFrames) * 2, int16_t(1000));
    job.start(head.data(), c.headFrames);
    // The mixer's side, pass after pass, until the job says all is played.
    std::vector<int16_t> stream(1024 * 2);
    QElapsedTimer t;
    t.start();
    while (!job.drained() && t.elapsed() < 5000) {
      // A channel the mixer does not have: the job's end expires nothing (-1
      // would expire every channel a test before this one left allocated).
      DecodeAheadJob::mix(kNoChannel, stream.data(), int(stream.size() * sizeof(int16_t)), &job);
      std::this_thread::yield();
    }
    EXPECT_TRUE(job.drained());
    EXPECT_EQ(qint64(job.framesPlayed()), c.mostFrames);
    EXPECT_EQ(given.load(), c.mostFrames - std::min<qint64>(c.headFrames, c.mostFrames));
    job.cancel();
  }
}

}  // namespace
}  // namespace dez4::test
