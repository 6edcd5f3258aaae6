#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "sound/sample_source.h"

struct _SDL_AudioStream;
struct mpg123_handle_struct;

namespace dez4 {

// Decodes MPEG audio (an MP3 file held in memory) frame by frame into the
// mixer's 16-bit stereo at its rate, so that a long file can start at once and
// be decoded while it plays. Its length is known before the first sample.
class MpegSource : public SampleSource {
 public:
  // Null when the data is no MPEG audio stream whose length can be read.
  static std::unique_ptr<MpegSource> open(const QByteArray &data, int sampleRate);
  ~MpegSource() override;
  MpegSource(const MpegSource &) = delete;
  MpegSource &operator=(const MpegSource &) = delete;

  // Whether the data begins as an MP3 file does (an ID3 tag or a frame header).
  static bool looksLikeMpeg(const QByteArray &data);

  // The frames the whole sound gives at the mixer's rate.
  qsizetype lengthFrames() const { return lengthFrames_; }
  int read(int16_t *out, int maxFrames) override;

  // The file's bytes as the decoder reads them.
  struct MemoryFile {
    QByteArray data;
    qsizetype pos = 0;
  };

 private:
  MpegSource(const QByteArray &data, int sampleRate);
  bool start();
  void decodeMore();

  MemoryFile file_;
  int sampleRate_;
  mpg123_handle_struct *decoder_ = nullptr;
  _SDL_AudioStream *resampler_ = nullptr;
  long fileRate_ = 0;
  qsizetype lengthFrames_ = 0;
  bool inputEnded_ = false;
  int emptyReads_ = 0;
  std::vector<unsigned char> decoded_;
};

}  // namespace dez4
