/*
 * Checks the sample sounds as finished WAV files. readWav accepts one strict header layout and
 * unpacks the samples, and the test then measures each named file for format, loudness, length and
 * a quiet ending.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <cstdlib>

namespace {

struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<qint16> samples;
};

// Reads the canonical 44-byte header the generator writes, and the samples.
bool readWav(const QString &path, Wav &wav) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray b = file.readAll();
  // The size is tested first, because the fixed offsets read below need all 44 bytes.
  if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data")
    return false;
  const auto u16 = [&b](int at) { return qFromLittleEndian<quint16>(b.constData() + at); };
  const auto u32 = [&b](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
  // Format 1 is PCM. The RIFF size leaves out the first 8 bytes and the data size the whole
  // header, so a truncated file fails here.
  if (u16(20) != 1 || u32(4) != quint32(b.size() - 8) || u32(40) != quint32(b.size() - 44)) return false;
  wav.channels = u16(22), wav.rate = int(u32(24)), wav.bits = u16(34);
  for (int at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(qint16(u16(at)));
  return true;
}

TEST(SampleSoundsTest, everySoundIsAudiblePcmThatNeitherClipsNorEndsWithAClick) {
  const char *names[] = {"route-set", "key",   "step",   "step1",  "step2",
                         "step3",     "chime", "chime1", "chime2", "chime3", "stop-request"};
  for (const char *name : names) {
    Wav wav;
    ASSERT_TRUE(readWav(QStringLiteral(DEZ4_SAMPLE_SOUNDS_DIR "/%1.wav").arg(QLatin1String(name)), wav))
        << name;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.bits, 16);
    int peak = 0;
    for (const qint16 s : wav.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
    // A last sample far from zero would jump to silence, which is heard as a click.
    EXPECT_LT(std::abs(int(wav.samples.back())), 50) << name << " ends with a click";
    // 22050 / 20 is 1102 samples, about 50 ms.
    EXPECT_GT(wav.samples.size(), 22050u / 20) << name;
  }
}

}  // namespace
