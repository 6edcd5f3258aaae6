#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <string>

namespace dez4::test {

// Interleaved 16-bit samples of a sine tone, the same in every channel.
QByteArray sineSamples(double frequency, double seconds, int amplitude, int sampleRate, int channels);

// A RIFF wave file of a mono sine tone at 48 kHz.
QByteArray sineWav(double frequency, double seconds, int amplitude = 6000);

// A RIFF wave header for dataBytes of samples (which the caller appends):
// format tag 1 (integer PCM) or 3 (floating point).
QByteArray waveHeader(int tag, int channels, int sampleRate, int bits, quint32 dataBytes);

// A wave file of a sine tone at a quarter of full scale, the same in every
// channel, in the given encoding: integer PCM of 8, 16, 24 or 32 bits, or
// floating point of 32 or 64 bits.
QByteArray encodedSineWav(double frequency, double seconds, int sampleRate, int channels, int bits,
                          bool floating);

// A standard MIDI file with one organ note of the given length.
QByteArray oneNoteMidi(double seconds);

// The standard MIDI file wrapped in a RIFF "RMID" file, as some programs save MIDI.
QByteArray riffMidi(const QByteArray &midi);

// An MP3 of at least the given length: the frames of the 0.47 s fixture
// tone880.mp3 (22050 Hz mono) over and over.
QByteArray repeatedMp3(double seconds);
// The length of one copy of that fixture, in seconds.
constexpr double kToneMp3Seconds = 0.470204;

// A file of tests/sound/fixtures.
QByteArray fixture(const QString &name);

// A test name made of a case's number and the letters and digits of its file name.
std::string caseName(size_t index, const char *fileName);

bool writeFile(const QString &path, const QByteArray &data);

// The left channel of interleaved 16-bit stereo samples.
QVector<int16_t> leftChannel(const QByteArray &stereo);

int peakOf(const QVector<int16_t> &samples, qsizetype from = 0, qsizetype count = -1);

// The amplitude of one frequency in samples [from, from + count).
double toneAmplitude(const QVector<int16_t> &samples, int sampleRate, double frequency, qsizetype from,
                     qsizetype count);

}  // namespace dez4::test
