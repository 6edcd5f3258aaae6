#include "sound/mpeg_source.h"

#include <SDL.h>
#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace dez4 {

namespace {

constexpr int kFrameBytes = 4;  // 16-bit stereo
// One read of the decoder: more than one MPEG frame (1152 stereo samples).
constexpr size_t kDecodeBytes = 16384;
constexpr int kMostEmptyReads = 64;

mpg123_ssize_t readFile(void *handle, void *buffer, size_t count) {
  const qint64 n = static_cast<QIODevice *>(handle)->read(static_cast<char *>(buffer), qint64(count));
  return mpg123_ssize_t(n < 0 ? -1 : n);
}

off_t seekFile(void *handle, off_t offset, int whence) {
  auto *file = static_cast<QIODevice *>(handle);
  qint64 base = 0;
  if (whence == SEEK_CUR) base = file->pos();
  if (whence == SEEK_END) base = file->size();
  const qint64 pos = base + qint64(offset);
  if (pos < 0 || pos > file->size() || !file->seek(pos)) return off_t(-1);
  return off_t(pos);
}

}  // namespace

bool MpegSource::looksLikeMpeg(const QByteArray &data) {
  if (data.startsWith("ID3")) return true;
  return data.size() >= 2 && quint8(data[0]) == 0xFF && (quint8(data[1]) & 0xE0) == 0xE0;
}

MpegSource::MpegSource(std::unique_ptr<QIODevice> file, int sampleRate)
    : file_(std::move(file)), sampleRate_(sampleRate) {}

MpegSource::~MpegSource() {
  if (decoder_) {
    mpg123_close(decoder_);
    mpg123_delete(decoder_);
  }
  if (resampler_) SDL_FreeAudioStream(resampler_);
}

std::unique_ptr<MpegSource> MpegSource::open(std::unique_ptr<QIODevice> file, int sampleRate) {
  if (!file || sampleRate <= 0 || !file->seek(0) || !looksLikeMpeg(file->peek(3))) return nullptr;
  std::unique_ptr<MpegSource> source(new MpegSource(std::move(file), sampleRate));
  if (!source->start()) return nullptr;
  return source;
}

bool MpegSource::start() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });
  decoder_ = mpg123_new(nullptr, nullptr);
  if (!decoder_) return false;
  // Always 16-bit stereo at the file's own rate; the mixer's rate comes from the resampler.
  mpg123_param(decoder_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0);
  mpg123_format_none(decoder_);
  const long *rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(decoder_, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(decoder_, readFile, seekFile, nullptr) != MPG123_OK ||
      mpg123_open_handle(decoder_, file_.get()) != MPG123_OK)
    return false;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(decoder_, &fileRate_, &channels, &encoding) != MPG123_OK || fileRate_ <= 0)
    return false;
  // Reading every frame header would give the exact length, but it reads the
  // whole file before the first sample; the estimate bounds the sound's
  // length, and the sound itself plays until its last frame.
  mpg123_set_filesize(decoder_, off_t(file_->size()));
  const off_t fileFrames = mpg123_length(decoder_);
  if (fileFrames <= 0) return false;
  estimatedSeconds_ = double(fileFrames) / double(fileRate_);
  resampler_ = SDL_NewAudioStream(AUDIO_S16SYS, 2, int(fileRate_), AUDIO_S16SYS, 2, sampleRate_);
  decoded_.resize(kDecodeBytes);
  return resampler_ != nullptr;
}

void MpegSource::decodeMore() {
  size_t done = 0;
  const int result = mpg123_read(decoder_, decoded_.data(), decoded_.size(), &done);
  if (done > 0) SDL_AudioStreamPut(resampler_, decoded_.data(), int(done));
  bool ended = result != MPG123_OK && result != MPG123_NEW_FORMAT;
  // A decoder that keeps giving nothing without saying it is done has ended too.
  emptyReads_ = done > 0 ? 0 : emptyReads_ + 1;
  if (emptyReads_ > kMostEmptyReads) ended = true;
  if (result == MPG123_NEW_FORMAT) {
    // A stream that changes its rate midway ends there.
    long rate = 0;
    int channels = 0, encoding = 0;
    ended = mpg123_getformat(decoder_, &rate, &channels, &encoding) != MPG123_OK || rate != fileRate_;
  }
  if (!ended) return;
  inputEnded_ = true;
  SDL_AudioStreamFlush(resampler_);
}

int MpegSource::read(int16_t *out, int maxFrames) {
  const int wanted = maxFrames * kFrameBytes;
  while (!inputEnded_ && SDL_AudioStreamAvailable(resampler_) < wanted) decodeMore();
  const int got = SDL_AudioStreamGet(resampler_, out, wanted);
  return got > 0 ? got / kFrameBytes : 0;
}

}  // namespace dez4
