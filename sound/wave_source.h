#pragma once

#include <QIODevice>
#include <memory>
#include <vector>

#include "sound/sample_source.h"

struct _SDL_AudioStream;

namespace dez4 {

// Reads the samples of a RIFF wave file of plain samples (integer PCM of 8,
// 16, 24 or 32 bits, or floating point) from the file as they are needed,
// converted to the mixer's 16-bit stereo at its rate: a wave file of any size
// plays with no more of it in memory than a read's worth. Other encodings are
// not read here.
class WaveSource : public SampleSource {
 public:
  // Null when the file is no wave file of plain samples, or it cannot be converted.
  static std::unique_ptr<WaveSource> open(std::unique_ptr<QIODevice> file, int sampleRate);
  ~WaveSource() override;
  WaveSource(const WaveSource &) = delete;
  WaveSource &operator=(const WaveSource &) = delete;

  // The sound's length as its header and the file's size give it.
  double seconds() const;
  int read(int16_t *out, int maxFrames) override;

 private:
  struct Format {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
  };
  WaveSource(std::unique_ptr<QIODevice> file, const Format &format, qint64 dataBytes);
  static bool readHeader(QIODevice &file, Format *format, qint64 *dataBytes);
  bool start(int sampleRate);
  void readMore();

  std::unique_ptr<QIODevice> file_;
  Format format_;
  qint64 dataLeft_ = 0;
  qint64 dataBytes_ = 0;
  _SDL_AudioStream *converter_ = nullptr;
  bool inputEnded_ = false;
  std::vector<char> raw_;
  std::vector<char> widened_;  // 24-bit and 64-bit samples as the converter takes them
};

}  // namespace dez4
