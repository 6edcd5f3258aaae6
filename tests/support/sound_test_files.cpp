/*
 * Builds sound data in memory and measures decoded samples. The WAV and MIDI builders write their
 * header numbers byte by byte through two small helpers, so the result does not depend on the
 * host's byte order, while bare samples stay in native order for code that takes them directly.
 * The measuring functions work on one channel of 16-bit samples, so stereo has to be split first;
 * they then give the peak or the strength of a single frequency.
 */
#include "tests/support/sound_test_files.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

namespace dez4::test {

namespace {

void appendLe(QByteArray *out, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->append(char((value >> (8 * i)) & 0xFF));
}

void appendBe(QByteArray *out, quint32 value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->append(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

// Each channel gets the same value, interleaved. Half a second at 48000 Hz in stereo is 24000
// frames, or 96000 bytes.
QByteArray sineSamples(double frequency, double seconds, int amplitude, int sampleRate, int channels) {
  const int frames = int(seconds * sampleRate);
  QByteArray out;
  out.reserve(frames * channels * 2);
  for (int i = 0; i < frames; ++i) {
    const auto value =
        qint16(std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate)));
    for (int c = 0; c < channels; ++c) {
      const qint16 native = value;
      out.append(reinterpret_cast<const char *>(&native), 2);
    }
  }
  return out;
}

QByteArray sineWav(double frequency, double seconds, int amplitude) {
  constexpr int kRate = 48000;
  QByteArray pcm = sineSamples(frequency, seconds, amplitude, kRate, 1);
  // WAV data is little-endian, so native samples need swapping on a big-endian host.
  if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
    auto *s = reinterpret_cast<qint16 *>(pcm.data());
    for (qsizetype i = 0; i < pcm.size() / 2; ++i) s[i] = qToLittleEndian(s[i]);
  }
  QByteArray wav("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36.
  appendLe(&wav, quint32(36 + pcm.size()), 4);
  wav.append("WAVEfmt ");
  appendLe(&wav, 16, 4);
  appendLe(&wav, 1, 2);  // PCM
  appendLe(&wav, 1, 2);  // mono
  appendLe(&wav, kRate, 4);
  appendLe(&wav, kRate * 2, 4);
  appendLe(&wav, 2, 2);
  appendLe(&wav, 16, 2);
  wav.append("data");
  appendLe(&wav, quint32(pcm.size()), 4);
  return wav + pcm;
}

// Only the header is made; the caller appends the data. For 24-bit stereo a block is 2 * 24 / 8 =
// 6 bytes.
QByteArray waveHeader(int tag, int channels, int sampleRate, int bits, quint32 dataBytes) {
  const int blockAlign = channels * bits / 8;
  QByteArray wav("RIFF");
  appendLe(&wav, 36 + dataBytes, 4);
  wav.append("WAVEfmt ");
  appendLe(&wav, 16, 4);
  appendLe(&wav, quint32(tag), 2);
  appendLe(&wav, quint32(channels), 2);
  appendLe(&wav, quint32(sampleRate), 4);
  appendLe(&wav, quint32(sampleRate * blockAlign), 4);
  appendLe(&wav, quint32(blockAlign), 2);
  appendLe(&wav, quint32(bits), 2);
  wav.append("data");
  appendLe(&wav, dataBytes, 4);
  return wav;
}

QByteArray encodedSineWav(double frequency, double seconds, int sampleRate, int channels, int bits,
                          bool floating) {
  const int frames = int(seconds * sampleRate);
  QByteArray data;
  for (int i = 0; i < frames; ++i) {
    const double value = 0.25 * std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
    for (int c = 0; c < channels; ++c) {
      if (floating && bits == 32) {
        const float f = float(value);
        quint32 word = 0;
        std::memcpy(&word, &f, 4);
        appendLe(&data, word, 4);
      } else if (floating) {
        quint64 word = 0;
        std::memcpy(&word, &value, 8);
        appendLe(&data, quint32(word), 4);
        appendLe(&data, quint32(word >> 32), 4);
      } else if (bits == 8) {
        // 8-bit WAV samples are unsigned around 128, so the peak of 0.25 is stored as 160.
        appendLe(&data, quint32(std::lround(128 + value * 127)), 1);
      } else {
        // At 16 bits the peak is 0.25 * 32767, rounded to 8192. The cast keeps a negative value's
        // two's complement, of which the low bytes are stored.
        const auto scaled = qint64(std::llround(value * double((qint64(1) << (bits - 1)) - 1)));
        appendLe(&data, quint32(scaled), bits / 8);
      }
    }
  }
  return waveHeader(floating ? 3 : 1, channels, sampleRate, bits, quint32(data.size())) + data;
}

QByteArray oneNoteMidi(double seconds) {
  // 480 ticks per quarter note at the default 120 beats a minute: 960 ticks a second.
  const auto ticks = quint32(seconds * 960);
  QByteArray track;
  // The lengths are given because these strings contain zero bytes, where a plain C string would
  // end.
  track.append("\x00\xC0\x13", 3);  // church organ: it holds its level while the key is down
  track.append("\x00\x90\x45\x64", 4);
  // MIDI writes a delay in groups of 7 bits, highest first, with the top bit set on all but the
  // last. One second is 960 ticks, stored as 87 40 in hex; leading empty groups are left out.
  for (int shift = 21; shift > 0; shift -= 7)
    if (ticks >> shift) appendBe(&track, 0x80 | ((ticks >> shift) & 0x7F), 1);
  appendBe(&track, ticks & 0x7F, 1);
  track.append("\x80\x45\x00", 3);
  track.append("\x00\xFF\x2F\x00", 4);

  QByteArray midi("MThd");
  appendBe(&midi, 6, 4);
  appendBe(&midi, 0, 2);
  appendBe(&midi, 1, 2);
  appendBe(&midi, 480, 2);
  midi.append("MTrk");
  appendBe(&midi, quint32(track.size()), 4);
  return midi + track;
}

QByteArray riffMidi(const QByteArray &midi) {
  QByteArray riff("RIFF");
  // RIFF chunks are padded to an even length. The pad byte counts in the outer size but not in the
  // data chunk's: 35 bytes of MIDI give 48 and 35.
  appendLe(&riff, quint32(4 + 8 + midi.size() + (midi.size() & 1)), 4);
  riff.append("RMIDdata");
  appendLe(&riff, quint32(midi.size()), 4);
  riff.append(midi);
  if (midi.size() & 1) riff.append('\0');
  return riff;
}

QByteArray repeatedMp3(double seconds) {
  // The fixture is bare MPEG audio frames (no tags, no info frame), so copies
  // of it in a row are one longer stream.
  const QByteArray tone = fixture(QStringLiteral("tone880.mp3"));
  QByteArray mp3;
  // Only whole copies are added, so the stream is at least as long as asked.
  for (double length = 0; length < seconds; length += kToneMp3Seconds) mp3.append(tone);
  return mp3;
}

QByteArray fixture(const QString &name) {
  QFile file(QStringLiteral(DEZ4_SOUND_FIXTURES "/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// gtest allows only letters, digits and underscores in a case name. The index keeps names distinct
// when the stripped file names are equal.
std::string caseName(size_t index, const char *fileName) {
  std::string name = std::to_string(index) + "_";
  // isalnum is undefined for negative values, hence the cast.
  for (const char *c = fileName; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

bool writeFile(const QString &path, const QByteArray &data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QVector<int16_t> leftChannel(const QByteArray &stereo) {
  const auto *s = reinterpret_cast<const int16_t *>(stereo.constData());
  // A stereo frame is 4 bytes, two samples with the left one first.
  QVector<int16_t> left(stereo.size() / 4);
  for (qsizetype i = 0; i < left.size(); ++i) left[i] = s[2 * i];
  return left;
}

int peakOf(const QVector<int16_t> &samples, qsizetype from, qsizetype count) {
  // A negative count means up to the end. The loop then clamps the range to the samples there are.
  if (count < 0) count = samples.size() - from;
  int peak = 0;
  for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(samples.size(), from + count); ++i)
    peak = std::max(peak, std::abs(int(samples[i])));
  return peak;
}

// A Goertzel filter, which measures one frequency without a full transform. The range is not
// clamped here, so it must lie within the samples and count must be above zero.
double toneAmplitude(const QVector<int16_t> &samples, int sampleRate, double frequency, qsizetype from,
                     qsizetype count) {
  const double coeff = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
  double previous = 0, beforePrevious = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const double s = samples[i] + coeff * previous - beforePrevious;
    beforePrevious = previous;
    previous = s;
  }
  const double power =
      previous * previous + beforePrevious * beforePrevious - coeff * previous * beforePrevious;
  // A sine of amplitude A leaves a magnitude of about A * count / 2, so this scales it back to A.
  // Rounding can push the power slightly below zero, and the max keeps the root from becoming NaN.
  return 2 * std::sqrt(std::max(power, 0.0)) / double(count);
}

}  // namespace dez4::test
