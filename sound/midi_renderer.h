#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "sound/sample_source.h"

namespace dez4 {

// Turns a standard MIDI file into 16-bit stereo samples with a General MIDI
// SoundFont, so that a MIDI sound plays on its channel like any other sound and
// several MIDI sounds can mix. The SoundFont is loaded once and kept.
class MidiRenderer {
 public:
  MidiRenderer();
  ~MidiRenderer();
  MidiRenderer(const MidiRenderer &) = delete;
  MidiRenderer &operator=(const MidiRenderer &) = delete;

  // Renders the whole piece, including the release of its last notes, at the
  // given rate into interleaved native-endian 16-bit stereo. False when the data
  // is no MIDI file or no SoundFont can be loaded.
  bool render(const QByteArray &midiFile, int sampleRate, QByteArray *samples);

  // The same piece by piece, so that a piece can be rendered while it plays:
  // begin() starts the piece, each renderBlock() writes blockFrames() frames and
  // says whether the piece goes on after them, end() lets the piece go. One
  // thread at a time may use a renderer.
  bool begin(const QByteArray &midiFile, int sampleRate);
  bool renderBlock(int16_t *block);
  void end();
  static constexpr int blockFrames() { return 512; }
  // Longest piece rendered; a longer file is cut there rather than filling memory.
  static constexpr int maxSeconds() { return 600; }
  // The longest the last notes ring on after the piece's last event.
  static constexpr int maxTailMs() { return 1000; }

  // The SoundFonts looked for, best first; the first that exists is used.
  static QStringList soundFontCandidates();

 private:
  bool ensureSynth(int sampleRate);
  void releaseSynth();

  struct Engine;
  Engine *engine_ = nullptr;
};

// A piece begun on a renderer, read block by block; the renderer is handed
// back through giveBack when the source goes.
class MidiSampleSource : public SampleSource {
 public:
  MidiSampleSource(std::unique_ptr<MidiRenderer> renderer,
                   std::function<void(std::unique_ptr<MidiRenderer>)> giveBack);
  ~MidiSampleSource() override;
  // Whole blocks only: less room than a block ends the piece.
  int read(int16_t *out, int maxFrames) override;

 private:
  std::unique_ptr<MidiRenderer> renderer_;
  std::function<void(std::unique_ptr<MidiRenderer>)> giveBack_;
  bool ended_ = false;
};

}  // namespace dez4
