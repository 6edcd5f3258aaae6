#include "sound/midi_renderer.h"

#include <fluidsynth.h>
#ifdef _OPENMP
#include <omp.h>
#endif

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "sound/midi_length.h"

namespace dez4 {

namespace {

constexpr int kBlockFrames = MidiRenderer::blockFrames();
constexpr int kMaxSeconds = MidiRenderer::maxSeconds();
// After the last event, released notes and reverb ring out until they fall
// below about -50 dB, for at most this long.
constexpr int kMaxTailMs = MidiRenderer::maxTailMs();
constexpr int kSilentPeak = 100;

void silenceFluidLog() {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
}

int peakOf(const int16_t *block, int count) {
  int peak = 0;
  for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(block[i])));
  return peak;
}

}  // namespace

struct MidiRenderer::Engine {
  fluid_settings_t *settings = nullptr;
  fluid_synth_t *synth = nullptr;
  int sampleRate = 0;
  fluid_player_t *player = nullptr;  // the piece being rendered
  int tailBlocks = 0;
};

MidiRenderer::MidiRenderer() = default;

MidiRenderer::~MidiRenderer() { releaseSynth(); }

QStringList MidiRenderer::soundFontCandidates() {
  // The system's chosen default first, then the larger General MIDI set, then
  // the small one that is always installed with the program.
  return {QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
          QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
          QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
          QStringLiteral("/usr/share/soundfonts/default.sf2")};
}

void MidiRenderer::releaseSynth() {
  if (!engine_) return;
  end();
  if (engine_->synth) delete_fluid_synth(engine_->synth);
  if (engine_->settings) delete_fluid_settings(engine_->settings);
  delete engine_;
  engine_ = nullptr;
}

bool MidiRenderer::ensureSynth(int sampleRate) {
  if (engine_ && engine_->sampleRate == sampleRate) return true;
  releaseSynth();
  silenceFluidLog();

  auto *engine = new Engine;
  engine->sampleRate = sampleRate;
  engine->settings = new_fluid_settings();
  if (!engine->settings) {
    delete engine;
    return false;
  }
  fluid_settings_setnum(engine->settings, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(engine->settings, "synth.gain", 0.5);
  // The player must follow the rendered samples, not the wall clock.
  fluid_settings_setstr(engine->settings, "player.timing-source", "sample");
  fluid_settings_setint(engine->settings, "synth.lock-memory", 0);
  // One core: the render is far faster than the music anyway, and no worker
  // threads of the synth are left idle for the rest of the run.
  fluid_settings_setint(engine->settings, "synth.cpu-cores", 1);
  engine_ = engine;

  engine->synth = new_fluid_synth(engine->settings);
  if (!engine->synth) {
    releaseSynth();
    return false;
  }
#ifdef _OPENMP
  // The SoundFont loader shares its work among the OpenMP threads of the
  // calling thread, which would then stay idle for good: one thread is faster.
  omp_set_num_threads(1);
#endif
  for (const QString &candidate : soundFontCandidates()) {
    if (!QFileInfo(candidate).isFile()) continue;
    if (fluid_synth_sfload(engine->synth, QFile::encodeName(candidate).constData(), 1) != FLUID_FAILED)
      return true;
  }
  releaseSynth();
  return false;
}

bool MidiRenderer::begin(const QByteArray &midiFile, int sampleRate) {
  end();
  // A RIFF-wrapped file is handed over as the standard MIDI data inside it.
  const QByteArray midi = standardMidiData(midiFile);
  if (midi.isEmpty() || sampleRate <= 0 || !ensureSynth(sampleRate)) return false;
  fluid_synth_system_reset(engine_->synth);
  fluid_player_t *player = new_fluid_player(engine_->synth);
  if (!player) return false;
  if (fluid_player_add_mem(player, midi.constData(), size_t(midi.size())) != FLUID_OK ||
      fluid_player_play(player) != FLUID_OK) {
    delete_fluid_player(player);
    return false;
  }
  engine_->player = player;
  engine_->tailBlocks = 0;
  return true;
}

bool MidiRenderer::renderBlock(int16_t *block) {
  if (!engine_ || !engine_->player) return false;
  fluid_player_t *player = engine_->player;
  // The player only reports its end once every voice has died away, which
  // for some instruments takes seconds; the music ends with its last tick.
  const int total = fluid_player_get_total_ticks(player);
  const bool playing = fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
                       (total <= 0 || fluid_player_get_current_tick(player) < total);
  fluid_synth_write_s16(engine_->synth, kBlockFrames, block, 0, 2, block, 1, 2);
  if (playing) return true;
  const int maxTailBlocks = kMaxTailMs * engine_->sampleRate / 1000 / kBlockFrames + 1;
  return peakOf(block, kBlockFrames * 2) > kSilentPeak && ++engine_->tailBlocks < maxTailBlocks;
}

void MidiRenderer::end() {
  if (!engine_ || !engine_->player) return;
  fluid_player_stop(engine_->player);
  delete_fluid_player(engine_->player);
  engine_->player = nullptr;
  fluid_synth_system_reset(engine_->synth);
}

MidiSampleSource::MidiSampleSource(std::unique_ptr<MidiRenderer> renderer,
                                   std::function<void(std::unique_ptr<MidiRenderer>)> giveBack)
    : renderer_(std::move(renderer)), giveBack_(std::move(giveBack)) {}

MidiSampleSource::~MidiSampleSource() {
  renderer_->end();
  giveBack_(std::move(renderer_));
}

int MidiSampleSource::read(int16_t *out, int maxFrames) {
  if (ended_ || maxFrames < kBlockFrames) return 0;
  ended_ = !renderer_->renderBlock(out);
  return kBlockFrames;
}

bool MidiRenderer::render(const QByteArray &midiFile, int sampleRate, QByteArray *samples) {
  samples->clear();
  if (!begin(midiFile, sampleRate)) return false;
  constexpr int kBlockBytes = kBlockFrames * 2 * int(sizeof(int16_t));
  const qsizetype maxBytes = qsizetype(kMaxSeconds) * sampleRate * 2 * qsizetype(sizeof(int16_t));
  bool more = true;
  while (more && samples->size() < maxBytes) {
    samples->resize(samples->size() + kBlockBytes);
    more = renderBlock(reinterpret_cast<int16_t *>(samples->data() + samples->size() - kBlockBytes));
  }
  end();
  return true;
}

}  // namespace dez4
