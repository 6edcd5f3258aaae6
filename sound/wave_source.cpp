/*
 * Streams a wave file through an SDL audio stream that converts its samples to 16-bit stereo at
 * the wanted rate. open parses the header, refuses layouts the converter can't be given, and
 * leaves the file at the first sample. Each read then pulls blocks through readMore until enough
 * converted bytes wait or the input has ended. Sample widths SDL doesn't take are rewritten as
 * 32-bit ones on the way.
 */
#include "sound/wave_source.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace dez4 {

namespace {

constexpr int kFrameBytes = 4;  // 16-bit stereo
constexpr int kTagPcm = 1;
constexpr int kTagFloat = 3;
constexpr int kTagExtensible = 0xFFFE;
// Chunks looked through for the format and the samples; real files have a few.
constexpr int kMostChunks = 64;
// The file is read this much at a time (whole sample frames of it).
constexpr int kReadBytes = 32768;

// Built byte by byte, so neither the host's byte order nor alignment matters. The quint8 casts
// keep bytes of 0x80 and above from extending their sign.
quint32 le32(const char *p) {
  return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
         quint32(quint8(p[3])) << 24;
}
int le16(const char *p) { return int(quint8(p[0])) | int(quint8(p[1])) << 8; }

// Names the format after readMore's rewriting, not the one in the file: 24-bit integers arrive as
// 32-bit ones and 64-bit floats as 32-bit ones. 0 means the width is refused.
SDL_AudioFormat converterFormat(int tag, int bits) {
  if (tag == kTagFloat) return bits == 32 || bits == 64 ? AUDIO_F32LSB : 0;
  switch (bits) {
    case 8:
      return AUDIO_U8;
    case 16:
      return AUDIO_S16LSB;
    case 24:
    case 32:
      return AUDIO_S32LSB;
    default:
      return 0;
  }
}

}  // namespace

WaveSource::WaveSource(std::unique_ptr<QIODevice> file, const Format &format, qint64 dataBytes)
    : file_(std::move(file)), format_(format), dataLeft_(dataBytes), dataBytes_(dataBytes) {}

WaveSource::~WaveSource() {
  if (converter_) SDL_FreeAudioStream(converter_);
}

// Walks the chunks until the samples begin, and returns with the file positioned on them, where
// readMore goes on. The format chunk has to come before the data chunk.
bool WaveSource::readHeader(QIODevice &file, Format *format, qint64 *dataBytes) {
  char riff[12];
  if (file.read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  for (int i = 0; i < kMostChunks; ++i) {
    char head[8];
    if (file.read(head, 8) != 8) return false;
    // Held in 64 bits, so that adding the largest 32-bit size to the position below cannot
    // overflow.
    const qint64 size = le32(head + 4);
    const qint64 body = file.pos();
    if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) return false;
      // Recorders that stream often leave the size at 0 or all ones: the file's end is the end.
      const qint64 rest = file.size() - body;
      *dataBytes = size == 0 || size > rest ? rest : size;
      return true;
    }
    if (std::memcmp(head, "fmt ", 4) == 0) {
      char fmt[40] = {};
      const qint64 got = file.read(fmt, std::min<qint64>(size, 40));
      if (got < 16) return false;
      format->tag = le16(fmt);
      format->channels = le16(fmt + 2);
      // A rate too large for int turns negative here and then fails the lower bound in open.
      format->rate = int(le32(fmt + 4));
      format->blockAlign = le16(fmt + 12);
      format->bits = le16(fmt + 14);
      // The extensible layout keeps the actual tag in the first two bytes of its sub-format, at
      // offset 24, so at least 26 bytes must have been read.
      if (format->tag == kTagExtensible && got >= 26) format->tag = le16(fmt + 24);
      haveFormat = true;
    }
    // Chunks are padded to an even size.
    if (!file.seek(body + size + (size & 1))) return false;
  }
  return false;
}

std::unique_ptr<WaveSource> WaveSource::open(std::unique_ptr<QIODevice> file, int sampleRate) {
  if (!file || sampleRate <= 0) return nullptr;
  Format format;
  qint64 dataBytes = 0;
  if (!readHeader(*file, &format, &dataBytes)) return nullptr;
  // The block size must be exactly one packed frame: 2 channels of 24 bits need 6. As widths of 0
  // are refused too, the later divisions by blockAlign never meet zero.
  if ((format.tag != kTagPcm && format.tag != kTagFloat) || format.channels < 1 || format.channels > 8 ||
      format.rate < 1000 || format.rate > 384000 || format.bits % 8 != 0 ||
      format.blockAlign != format.channels * format.bits / 8 || !converterFormat(format.tag, format.bits))
    return nullptr;
  std::unique_ptr<WaveSource> source(new WaveSource(std::move(file), format, dataBytes));
  if (!source->start(sampleRate)) return nullptr;
  return source;
}

bool WaveSource::start(int sampleRate) {
  converter_ = SDL_NewAudioStream(converterFormat(format_.tag, format_.bits), Uint8(format_.channels),
                                  format_.rate, AUDIO_S16SYS, 2, sampleRate);
  // Rounded down to whole frames: with 6-byte frames the buffer is 5461 * 6 = 32766 bytes.
  raw_.resize(size_t(std::max(kReadBytes / format_.blockAlign, 1) * format_.blockAlign));
  return converter_ != nullptr;
}

// The integer division leaves out an incomplete frame at the end.
double WaveSource::seconds() const { return double(dataBytes_ / format_.blockAlign) / format_.rate; }

void WaveSource::readMore() {
  // Less than one frame left makes this 0, which ends the input below.
  const qint64 want =
      std::min<qint64>(qint64(raw_.size()), dataLeft_ / format_.blockAlign * format_.blockAlign);
  const qint64 got = want > 0 ? file_->read(raw_.data(), want) : 0;
  const qint64 whole = got > 0 ? got / format_.blockAlign * format_.blockAlign : 0;
  // A failed read ends the sound just as the end of the data does. The flush releases what the
  // converter still holds back for resampling; without it the last samples would be missing.
  if (whole <= 0) {
    inputEnded_ = true;
    SDL_AudioStreamFlush(converter_);
    return;
  }
  dataLeft_ -= whole;
  const char *in = raw_.data();
  qint64 bytes = whole;
  const qint64 samples = whole / (format_.bits / 8);
  if (format_.bits == 24) {
    // Each 3-byte sample becomes the top three bytes of a 32-bit one.
    widened_.resize(size_t(samples) * 4);
    for (qint64 i = 0; i < samples; ++i) {
      // The lowest byte comes first, so 56 34 12 becomes 00 56 34 12: the value is scaled up by
      // 256 and keeps its sign.
      widened_[size_t(i) * 4] = 0;
      std::memcpy(&widened_[size_t(i) * 4 + 1], in + i * 3, 3);
    }
    in = widened_.data();
    bytes = samples * 4;
  } else if (format_.tag == kTagFloat && format_.bits == 64) {
    widened_.resize(size_t(samples) * 4);
    for (qint64 i = 0; i < samples; ++i) {
      quint64 word = 0;
      for (int b = 7; b >= 0; --b) word = word << 8 | quint8(in[i * 8 + b]);
      double value = 0;
      std::memcpy(&value, &word, 8);
      // Only a NaN differs from itself, and it becomes silence. The rest is limited before
      // narrowing, so 1.5 gives 1.0.
      const float narrowed = value != value ? 0.0f : float(std::clamp(value, -1.0, 1.0));
      quint32 bitsOf = 0;
      std::memcpy(&bitsOf, &narrowed, 4);
      // Written lowest byte first on every host, as AUDIO_F32LSB expects.
      for (int b = 0; b < 4; ++b) widened_[size_t(i) * 4 + size_t(b)] = char((bitsOf >> (8 * b)) & 0xFF);
    }
    in = widened_.data();
    bytes = samples * 4;
  }
  SDL_AudioStreamPut(converter_, in, int(bytes));
}

// Returns fewer than maxFrames frames only once the input has ended or the converter fails, and 0
// when nothing is left.
int WaveSource::read(int16_t *out, int maxFrames) {
  const int wanted = maxFrames * kFrameBytes;
  while (!inputEnded_ && SDL_AudioStreamAvailable(converter_) < wanted) readMore();
  const int got = SDL_AudioStreamGet(converter_, out, wanted);
  return got > 0 ? got / kFrameBytes : 0;
}

}  // namespace dez4
