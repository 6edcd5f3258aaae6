#pragma once

#include <QByteArray>
#include <QIODevice>
#include <memory>
#include <vector>

#include "sound/sample_source.h"

struct _SDL_AudioStream;
struct mpg123_handle_struct;

namespace dez4 {

// Decodes MPEG audio (an MP3 file, read from the file as it is needed) frame
// by frame into the mixer's 16-bit stereo at its rate, so that a long file can
// start at once and be decoded while it plays. Its length is estimated from its
// first frames and the file's size, without reading the file through first.
class MpegSource : public SampleSource {
 public:
  // Null when the file is no MPEG audio stream whose length can be estimated.
  static std::unique_ptr<MpegSource> open(std::unique_ptr<QIODevice> file, int sampleRate);
  ~MpegSource() override;
  MpegSource(const MpegSource &) = delete;
  MpegSource &operator=(const MpegSource &) = delete;

  // Whether the data begins as an MP3 file does (an ID3 tag or a frame header).
  static bool looksLikeMpeg(const QByteArray &data);

  // The sound's length as the stream's own length header, or else its frame
  // size and the file's size, give it; a file whose bit rate changes without
  // such a header may run longer or shorter.
  double estimatedSeconds() const { return estimatedSeconds_; }
  int read(int16_t *out, int maxFrames) override;

 private:
  MpegSource(std::unique_ptr<QIODevice> file, int sampleRate);
  bool start();
  void decodeMore();

  std::unique_ptr<QIODevice> file_;
  int sampleRate_;
  mpg123_handle_struct *decoder_ = nullptr;
  _SDL_AudioStream *resampler_ = nullptr;
  long fileRate_ = 0;
  double estimatedSeconds_ = 0;
  bool inputEnded_ = false;
  int emptyReads_ = 0;
  std::vector<unsigned char> decoded_;
};

}  // namespace dez4
