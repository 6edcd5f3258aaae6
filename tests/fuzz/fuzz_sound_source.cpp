// The wave and MP3 readers that stream a sound file under libFuzzer: any
// bytes are refused or read to their end within the bound the data allows,
// never a crash or a hang.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "sound/mpeg_source.h"
#include "sound/wave_source.h"

namespace {

constexpr int kRate = 48000;
constexpr int kStep = 4096;
// No input of the fuzzer's size gives more than this at the mixer's rate.
constexpr qint64 kMostFrames = qint64(kRate) * 600;

std::unique_ptr<QIODevice> bufferOf(const QByteArray &bytes) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

void readToEnd(dez4::SampleSource &source) {
  std::vector<int16_t> block(size_t(kStep) * 2);
  qint64 total = 0;
  for (int frames = 1; frames > 0;) {
    frames = source.read(block.data(), kStep);
    if (frames < 0 || frames > kStep) std::abort();
    total += frames;
    if (total > kMostFrames) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  if (std::unique_ptr<dez4::WaveSource> wave = dez4::WaveSource::open(bufferOf(bytes), kRate)) {
    if (!(wave->seconds() >= 0)) std::abort();
    readToEnd(*wave);
  }
  if (std::unique_ptr<dez4::MpegSource> mpeg = dez4::MpegSource::open(bufferOf(bytes), kRate)) readToEnd(*mpeg);
  return 0;
}
