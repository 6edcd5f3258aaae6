/*
 * Moves a 1-based position through a route's broadcast entries and turns each step into a
 * pre-announcement sound, speech and a step of the fare board. Sounds, captions and board steps go
 * out through host_, speech through SpeechEngine_. TapeInit comes first, then TapeLoad, which
 * fills the table and sets the position before its first entry; TapeNext, TapeSkip and TapeBack
 * move from there. They call finishInit first, so the engine's outcome is settled before anything
 * is spoken.
 */
#include "sound/mdl_m_tape.h"

#include "sound/readings_table.h"

namespace dez4 {

namespace {

const QString kVista = QStringLiteral("Windows Vista");
const QString kAvailable = QStringLiteral("音合使用可");

// The pre-announcement sound an entry's flag chooses: 1, 2, 3 or none.
QString soundOfFlag(const PreBroadcastSettings &settings, qint16 flag) {
  if (flag == 1) return settings.sound1;
  if (flag == 2) return settings.sound2;
  if (flag == 3) return settings.sound3;
  return {};
}

}  // namespace

mdlM_Tape::mdlM_Tape(TapeHost &host) : host_(host) {}

mdlM_Tape::~mdlM_Tape() {
  if (creating_.valid()) creating_.wait();
}

bool mdlM_Tape::isVista() const { return host_.osName() == kVista; }

void mdlM_Tape::TapeInit(EngineFactory create, std::function<void()> created) {
  if (init_ != InitState::NotStarted) return;
  // finishInit acts only in the Creating state, so this path passes through it too; with no future
  // to collect, the engine stays null and the group is disabled.
  if (isVista() || !create) {
    init_ = InitState::Creating;
    finishInit();
    return;
  }
  init_ = InitState::Creating;
  creating_ = std::async(std::launch::async, [create = std::move(create), created = std::move(created)] {
    std::unique_ptr<SpeechEngine> engine;
    try {
      // An exception counts as no engine; otherwise it would be rethrown by get() in finishInit.
      engine = create();
    } catch (...) {
      engine.reset();
    }
    // Runs before the worker returns, so a finishInit it posts may briefly wait in get() for the
    // result.
    if (created) created();
    return engine;
  });
}

void mdlM_Tape::finishInit() {
  if (init_ != InitState::Creating) return;
  init_ = InitState::Done;
  if (creating_.valid()) SpeechEngine_ = creating_.get();
  if (SpeechEngine_ && voiceAdjustment_) SpeechEngine_->setAdjustment(*voiceAdjustment_);
  if (SpeechEngine_ && englishAdjustment_) SpeechEngine_->setEnglishAdjustment(*englishAdjustment_);
  if (SpeechEngine_) {
    host_.setGroupEnabled(true);
    host_.setGroupCaption(kAvailable);
    TapeAvailable_ = -1;
    return;
  }
  TapeAvailable_ = 0;
  host_.setGroupCaption(QStringLiteral("音合使用不可"));
  host_.setGroupEnabled(false);
}

qint16 mdlM_Tape::TapeAvailable() {
  finishInit();
  return TapeAvailable_;
}

SpeechEngine *mdlM_Tape::engine() {
  finishInit();
  return SpeechEngine_.get();
}

BroadcastEntry mdlM_Tape::entry(qint32 n) const {
  // Bounded by the table itself, not by broadcastCount_, which TapeLoad can renew while the old
  // entries stay.
  return n >= 1 && n <= entries_.size() ? entries_[n - 1] : BroadcastEntry();
}

void mdlM_Tape::TapeLoad(const QString &folder, const QString &route) {
  if (isVista()) return;
  finishInit();
  // How stop names are read comes with the broadcast data, whether or not
  // the route has any.
  if (SpeechEngine_)
    SpeechEngine_->setReadings(ReadingsTable::fromFile(folder + QStringLiteral("readings.csv")));

  // The parts are joined as they are, so folder must end with its separator: "data/" and "12" give
  // "data/12tp.csv".
  const BroadcastFileRead read = readBroadcastFile(folder + route + QStringLiteral("tp.csv"));
  using Outcome = BroadcastFileRead::Outcome;
  if (read.outcome == Outcome::NotCounted) {
    host_.setGroupEnabled(false);
    return;
  }
  broadcastCount_ = read.lineCount;
  if (read.outcome == Outcome::Empty) {
    // The table cannot be made with no entries; the old one stays.
    host_.setGroupEnabled(false);
    return;
  }
  entries_ = read.entries;
  if (read.outcome == Outcome::RecordFailed) {
    tapePos_ = read.failedRecord;
    host_.setGroupEnabled(false);
    return;
  }
  if (TapeAvailable_ == -1) {
    host_.setGroupEnabled(true);
    host_.setTapeButtonsEnabled(true);
  }
  // Zero stands before the first entry, so the next TapeNext speaks entry 1.
  tapePos_ = 0;
  showUsedUp(false);
}

void mdlM_Tape::showUsedUp(bool usedUp) {
  // Without an engine the caption keeps saying that speech is unavailable.
  if (usedUp == usedUp_ || TapeAvailable_ != -1) return;
  usedUp_ = usedUp;
  host_.setGroupCaption(usedUp ? QString::fromUtf8(kUsedUpCaption) : kAvailable);
}

void mdlM_Tape::playPreBroadcastSound(const QString &path, const QString &channel, bool synchronous) {
  if (!path.isEmpty()) host_.playSound(path, channel, synchronous);
}

void mdlM_Tape::TapeSpeak(qint32 n) {
  if (!SpeechEngine_) return;
  if (!SpeechEngine_->stop()) return;
  const BroadcastEntry spoken = entry(n);
  // Without English, or with no English text, the entry is spoken as it always was.
  const bool english = !spoken.English.isEmpty() && host_.englishSpoken();
  if (!(english ? SpeechEngine_->speakThenEnglish(spoken.Text, spoken.English)
                : SpeechEngine_->speak(spoken.Text)))
    return;
  if (SpeechEngine_->status() == -1) SpeechEngine_->stop();
}

void mdlM_Tape::TapeNext() {
  finishInit();
  tapePos_ += 1;
  if (tapePos_ > broadcastCount_) {
    tapePos_ = broadcastCount_;
    // Nothing is spoken: the caption says why, rather than leave silence.
    showUsedUp(true);
  } else {
    const PreBroadcastSettings settings = host_.preBroadcastSettings();
    // With always set the entry's flag is not consulted; otherwise a SoundFlag of 2, say, picks
    // sound2.
    const QString sound = settings.always ? settings.sound : soundOfFlag(settings, entry(tapePos_).SoundFlag);
    if (settings.synchronous && soundWait_ && !sound.isEmpty()) {
      // The number is captured by value because the position may have moved on when the sound
      // ends. The callback also holds this, so it must not run after the object is gone.
      soundWait_(sound, QStringLiteral("S3"), [this, n = tapePos_] { TapeSpeak(n); });
    } else {
      playPreBroadcastSound(sound, QStringLiteral("S3"), settings.synchronous);
      TapeSpeak(tapePos_);
    }
  }
  // With no entries the position is 0 here, which inTable rejects.
  if (inTable(tapePos_) && entry(tapePos_).LinkFlag == 1) host_.stepStop(1);
}

void mdlM_Tape::TapeSkip() {
  finishInit();
  if (tapePos_ >= broadcastCount_) return;
  tapePos_ += 1;
  if (entry(tapePos_).LinkFlag == 1) host_.stepStop(1);
}

void mdlM_Tape::TapeBack() {
  finishInit();
  // After running past a table of five the position is 5, so this speaks entry 4; from 1 or 0 it
  // ends at 1 and speaks nothing.
  tapePos_ -= 1;
  showUsedUp(false);
  if (tapePos_ < 1) {
    tapePos_ = 1;
  } else {
    // The back step chooses by the flag alone, whatever PreBroadcastAlways says.
    const PreBroadcastSettings settings = host_.preBroadcastSettings();
    playPreBroadcastSound(soundOfFlag(settings, entry(tapePos_).SoundFlag), QStringLiteral("S2"),
                          settings.synchronous);
    TapeSpeak(tapePos_);
  }
  if (inTable(tapePos_) && entry(tapePos_).LinkFlag == 1) host_.stepStop(0);
}

void mdlM_Tape::TapeStop() {
  if (SpeechEngine_) SpeechEngine_->stop();
}

void mdlM_Tape::setVoiceAdjustment(const VoiceAdjustment &adjustment) {
  voiceAdjustment_ = adjustment;
  // Tests the pointer directly instead of calling engine(), so a setting made during start-up does
  // not wait for the worker.
  if (SpeechEngine_) SpeechEngine_->setAdjustment(adjustment);
}

void mdlM_Tape::setEnglishVoiceAdjustment(const VoiceAdjustment &adjustment) {
  englishAdjustment_ = adjustment;
  if (SpeechEngine_) SpeechEngine_->setEnglishAdjustment(adjustment);
}

void mdlM_Tape::TapeRelease() {
  // Collects an engine still being created, which a later finishInit would otherwise install after
  // the release. The state stays Done, so TapeInit cannot create another.
  finishInit();
  SpeechEngine_.reset();
}

}  // namespace dez4
