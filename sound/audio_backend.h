#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

struct Mix_Chunk;

namespace dez4 {

class MidiRenderer;
class DecodeAheadJob;
class SampleSource;

// The decoder a sound file is opened with.
enum class SoundKind { Wave, Mpeg, Midi };

// The multimedia layer below the sound player: sounds are opened, played,
// stopped and closed under an alias, each alias on a mixer channel of its own,
// so that sounds under different aliases mix and a new sound under an alias
// replaces the old one only after it has been closed. The audio device opens at
// the first sound; without a device every call does nothing and says nothing.
// Whatever produces audio (sound files, synthesised speech) can use its own
// alias beside the player's channels. Called from the user-interface thread
// only; the workers that decode ahead belong to the backend.
class AudioBackend {
 public:
  static AudioBackend &instance();
  ~AudioBackend();
  AudioBackend(const AudioBackend &) = delete;
  AudioBackend &operator=(const AudioBackend &) = delete;

  // Loads a file under alias, replacing what the alias held. False, with the
  // alias closed, when the device is missing or the decoder rejects the file.
  // A sound longer than a second returns once its first second is decoded; a
  // worker thread decodes the rest while it plays, a few seconds ahead of the
  // mixer, so memory does not grow with the sound. A sound longer than half
  // an hour is refused. The file is opened as a regular file only.
  bool openFile(const QString &alias, const QString &path, SoundKind kind);
  // The same for interleaved native-endian 16-bit samples in memory at any
  // rate and channel count (for example speech from a synthesiser).
  bool openPcm(const QString &alias, const QByteArray &samples, int sampleRate, int channels);
  // A sound made while it plays (speech whose later part is synthesised on
  // the worker): at most headFrames frames are taken from the source on the
  // caller's thread, the rest on the worker. The source gives samples at
  // sampleRate(), so the device must be open (openDevice).
  bool openStream(const QString &alias, std::unique_ptr<SampleSource> source, qsizetype headFrames);
  // Opens the device if it is not open; false without one.
  bool openDevice() { return ensureDevice(); }

  // Starts the alias's sound from its beginning and returns at once.
  void play(const QString &alias);
  // Starts it from its beginning and returns when it has played to its end.
  void playAndWait(const QString &alias);
  void stop(const QString &alias);
  void close(const QString &alias);

  // The file an alias holds ("" when closed, or when it holds samples only).
  QString file(const QString &alias) const;
  bool isOpen(const QString &alias) const;
  bool isPlaying(const QString &alias) const;
  // How many opens have succeeded since the program started.
  int openCount() const { return openCount_; }

  bool deviceOpen() const { return state_ == DeviceState::Open; }
  int sampleRate() const { return sampleRate_; }
  int bufferFrames() const;
  // Closes every alias and the device; the next open opens the device again,
  // with whatever audio driver is chosen then.
  void closeDevice();

 private:
  AudioBackend();
  struct Sound;
  bool ensureDevice();
  // The alias's sound, ready to start from its beginning; null when closed.
  Sound *startable(const QString &alias);
  // Starts a sound from its beginning; the longest it can last as the mixer plays it.
  bool start(Sound &sound, unsigned long long *lengthMs);
  int mixerChannelFor(const QString &alias);
  bool attach(const QString &alias, Mix_Chunk *chunk, const QString &path, SoundKind kind,
              std::shared_ptr<DecodeAheadJob> job = nullptr);
  Mix_Chunk *chunkFromDeviceSamples(const QByteArray &samples) const;
  // Whole by the mixer library, for what no source of ours reads.
  Mix_Chunk *decode(const QByteArray &data, SoundKind kind);
  bool openWave(const QString &alias, const QString &path, std::unique_ptr<QFile> file);
  bool openMpeg(const QString &alias, const QString &path, std::unique_ptr<QFile> file);
  bool openMidi(const QString &alias, const QString &path);
  bool openWhole(const QString &alias, const QString &path, SoundKind kind);
  // Decodes the first second on the calling thread and leaves the rest, up to
  // mostFrames in all, to a worker.
  bool openAhead(const QString &alias, const QString &path, SoundKind kind,
                 std::unique_ptr<SampleSource> source, qint64 mostFrames, qsizetype mostHeadFrames = -1);
  qint64 framesOf(double seconds) const;
  std::unique_ptr<MidiRenderer> takeRenderer();
  void giveBack(std::unique_ptr<MidiRenderer> renderer);

  struct Sound {
    Mix_Chunk *chunk = nullptr;  // the whole sound, or null while a job decodes it
    QString path;
    SoundKind kind = SoundKind::Wave;
    int channel = -1;
    std::shared_ptr<DecodeAheadJob> job;
  };
  enum class DeviceState { Closed, Open, Unavailable };

  QHash<QString, Sound> sounds_;
  QHash<QString, int> channels_;  // each alias keeps its mixer channel for the run
  int allocatedChannels_ = 0;
  DeviceState state_ = DeviceState::Closed;
  int sampleRate_ = 0;
  int openCount_ = 0;
  // Around starting sounds, reallocating channels and the idle renderers
  // (which the decoding workers give back).
  std::mutex mixerLock_;
  // What the channel of a sound decoded while it plays loops; its effect puts
  // the sound in its place.
  std::vector<unsigned char> silence_;
  std::unique_ptr<Mix_Chunk> silentLoop_;
  // Renderers keep their SoundFont between pieces; each one is used by one
  // thread at a time.
  std::vector<std::unique_ptr<MidiRenderer>> idleRenderers_;
};

}  // namespace dez4
