// dez4-sample-sounds FOLDER: writes the sample sounds of the first run as WAV
// files (16-bit mono PCM, 22050 Hz): the route-setting and key sounds, the
// stop-change sounds chosen by the sample routes' step-sound column, and the
// pre-announcement chimes chosen by the broadcast data's sound flag, and the
// stop request's chime. Every
// sound is synthesised here from sine partials, so the project ships no
// recording of anyone's.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// One struck note: a fundamental with two softer partials, a short attack and
// an exponential decay, like a small electronic bell.
struct Note {
  double start;  // seconds
  double frequency;
  double decay;  // seconds to fall to about a third
  double level;
};

std::vector<std::int16_t> render(const std::vector<Note> &notes, double length) {
  std::vector<double> mix(std::size_t(length * kRate), 0.0);
  for (const Note &note : notes) {
    const std::size_t first = std::size_t(note.start * kRate);
    for (std::size_t i = first; i < mix.size(); ++i) {
      const double t = double(i - first) / kRate;
      const double attack = std::min(1.0, t / 0.004);
      const double envelope = attack * std::exp(-t / note.decay);
      if (envelope < 1e-4 && t > 0.01) break;
      const double w = 2 * kPi * note.frequency * t;
      mix[i] += note.level * envelope * (std::sin(w) + 0.3 * std::sin(2 * w) + 0.12 * std::sin(3.01 * w));
    }
  }
  // A 5 ms fade at the end, so no sound stops with a click.
  const std::size_t fade = kRate / 200;
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const double tail = i + fade > mix.size() ? double(mix.size() - i) / fade : 1.0;
    const double v = std::max(-1.0, std::min(1.0, mix[i] * tail));
    samples[i] = std::int16_t(std::lround(v * 32000));
  }
  return samples;
}

void put32(std::FILE *f, std::uint32_t v) {
  const unsigned char b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                              std::uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void put16(std::FILE *f, std::uint16_t v) {
  const unsigned char b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

bool writeWav(const std::string &path, const std::vector<std::int16_t> &samples) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, bytes);
  for (const std::int16_t s : samples) put16(f, std::uint16_t(s));
  return std::fclose(f) == 0;
}

// Equal-tempered pitch: semitones above A4.
double pitch(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

struct Sound {
  const char *file;
  std::vector<Note> notes;
  double length;
};

std::vector<Sound> sounds() {
  const int F5 = -4, G5 = -2, A5 = 0, C6 = 3, D6 = 5, E6 = 7, G6 = 10, C7 = 15;
  return {
      // 系統設定: two quick high beeps.
      {"route-set.wav", {{0.0, pitch(C7), 0.06, 0.5}, {0.12, pitch(C7), 0.06, 0.5}}, 0.4},
      // A key of the keypad: one short tick.
      {"key.wav", {{0.0, pitch(G6), 0.02, 0.5}}, 0.12},
      // Stop change, always the same: one soft bell.
      {"step.wav", {{0.0, pitch(E6), 0.35, 0.5}}, 1.0},
      // Stop change by the step-sound column: 1 a stop, 2 a stop with a change of lines, 3 the terminus.
      {"step1.wav", {{0.0, pitch(E6), 0.35, 0.5}}, 1.0},
      {"step2.wav", {{0.0, pitch(E6), 0.3, 0.45}, {0.28, pitch(C6), 0.45, 0.45}}, 1.4},
      {"step3.wav",
       {{0.0, pitch(G6), 0.3, 0.4}, {0.25, pitch(E6), 0.3, 0.4}, {0.5, pitch(C6), 0.6, 0.45}},
       1.8},
      // Before every announcement.
      {"chime.wav", {{0.0, pitch(G5), 0.5, 0.45}, {0.35, pitch(D6), 0.8, 0.45}}, 1.6},
      // Before an announcement, by its sound flag: 1 "次は", 2 information, 3 the end of the ride.
      {"chime1.wav", {{0.0, pitch(E6), 0.45, 0.45}, {0.3, pitch(C6), 0.8, 0.45}}, 1.5},
      {"chime2.wav",
       {{0.0, pitch(F5), 0.4, 0.4},
        {0.28, pitch(A5), 0.4, 0.4},
        {0.56, pitch(C6), 0.4, 0.4},
        {0.84, pitch(F5 + 12), 0.9, 0.4}},
       2.2},
      {"chime3.wav",
       {{0.0, pitch(F5 + 12), 0.4, 0.4},
        {0.28, pitch(C6), 0.4, 0.4},
        {0.56, pitch(A5), 0.4, 0.4},
        {0.84, pitch(F5), 0.9, 0.4}},
       2.2},
      // The stop request (降車ボタン): a high two-tone ピンポーン.
      {"stop-request.wav", {{0.0, pitch(G6), 0.4, 0.45}, {0.32, pitch(E6), 0.9, 0.45}}, 1.8},
  };
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dez4-sample-sounds FOLDER\n");
    return 2;
  }
  for (const Sound &sound : sounds()) {
    const std::string path = std::string(argv[1]) + "/" + sound.file;
    if (!writeWav(path, render(sound.notes, sound.length))) {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
