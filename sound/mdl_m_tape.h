#pragma once

// The voice announcements (the tape): the broadcast data of the set route,
// the position in them, and the speech engine. "送り" speaks the next line,
// "戻し" the previous one, each after its pre-announcement sound, and a line
// marked with link flag 1 also steps the fare board. Everything fails
// silently; a route whose data do not load only disables the group. A "送り"
// past the last line speaks nothing and captions the group "放送終了" until
// "戻し" or the next load, so the silence has a sign. With English on, a line
// that has an English text is followed by it in the English voice.
//
// The engine is created once at start-up on a worker thread (loading the
// dictionary takes longer than the rest of the start-up); its outcome is
// applied on the user-interface thread by finishInit(), which the first use
// also calls, waiting for the worker if it has not finished yet.

#include <QString>
#include <QVector>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "sound/broadcast_data.h"
#include "sound/speech_engine.h"
#include "sound/tape_host.h"

namespace dez4 {

// The group's caption after a "送り" past the last entry.
inline constexpr char kUsedUpCaption[] = "放送終了";

class mdlM_Tape {
 public:
  using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

  explicit mdlM_Tape(TapeHost &host);
  // Waits for an engine still being created.
  ~mdlM_Tape();
  mdlM_Tape(const mdlM_Tape &) = delete;
  mdlM_Tape &operator=(const mdlM_Tape &) = delete;

  // Starts creating the engine on a worker thread; created runs on that
  // thread when it is done (to post finishInit() to the interface thread).
  // On "Windows Vista" no engine is created and speech is unavailable at once.
  void TapeInit(EngineFactory create, std::function<void()> created = {});
  // Applies the outcome of the creation once: the group's caption and state
  // and TapeAvailable. Does nothing before TapeInit or after the first time.
  void finishInit();

  void TapeLoad(const QString &folder, const QString &route);
  void TapeNext();
  // The position one entry on without speaking it or its pre-announcement
  // sound; a linked entry steps the board as TapeNext does. Nothing past
  // the last entry.
  void TapeSkip();
  void TapeBack();
  // "■": the engine's stop.
  void TapeStop();
  void TapeRelease();

  // -1 when the engine was created, else 0.
  qint16 TapeAvailable();
  qint32 BroadcastCount() const { return broadcastCount_; }
  qint32 TapePos() const { return tapePos_; }
  // Entry n, 1-based; an empty entry outside the table.
  BroadcastEntry entry(qint32 n) const;
  // The engine, for "調整"; null without one.
  SpeechEngine *engine();
  // The voice's speed, pitch and volume: set on the engine, or kept for one
  // still being created and set on it when it is done.
  void setVoiceAdjustment(const VoiceAdjustment &adjustment);
  // The same for the English voice's speed and pitch.
  void setEnglishVoiceAdjustment(const VoiceAdjustment &adjustment);

  // Who waits for a synchronous pre-announcement sound of "送り". Without
  // one the sound player holds the program until the sound has ended, as the
  // panel by hand always does. The automatic ride sets one for its own
  // presses: it starts the sound and runs `speak` once the sound has ended,
  // and the board steps at once, so the program goes on meanwhile.
  using SoundWait =
      std::function<void(const QString &path, const QString &channel, std::function<void()> speak)>;
  void setSynchronousSoundWait(SoundWait wait) { soundWait_ = std::move(wait); }

 private:
  enum class InitState { NotStarted, Creating, Done };

  bool isVista() const;
  void TapeSpeak(qint32 n);
  void playPreBroadcastSound(const QString &path, const QString &channel, bool synchronous);
  bool inTable(qint32 n) const { return n >= 1 && n <= broadcastCount_; }
  void showUsedUp(bool usedUp);

  TapeHost &host_;
  InitState init_ = InitState::NotStarted;
  std::future<std::unique_ptr<SpeechEngine>> creating_;
  std::unique_ptr<SpeechEngine> SpeechEngine_;
  std::optional<VoiceAdjustment> voiceAdjustment_;
  std::optional<VoiceAdjustment> englishAdjustment_;
  qint16 TapeAvailable_ = 0;
  qint32 broadcastCount_ = 0;
  QVector<BroadcastEntry> entries_;
  qint32 tapePos_ = 0;
  bool usedUp_ = false;
  SoundWait soundWait_;
};

}  // namespace dez4
