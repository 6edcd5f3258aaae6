/*
 * Stands between the announcements in tape_ and the control panel. Button clicks pass through
 * runInTurn_ to tape_, which calls back through the TapeHost overrides to change the group's
 * widgets, play sounds and step the stop. Stored voice values go to tape_ at construction and
 * after matching settings changes; what the adjustment dialog leaves in the engine comes back
 * through keepAdjustment(). Clicking the adjust button does nothing until there is an engine.
 */
#include "app/tape_group.h"

#include <QGroupBox>
#include <QMetaObject>
#include <QPushButton>

#include "app/voice_adjust_dialog.h"
#include "platform/support_library.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"
#include "sound/mdl_snd_api.h"

namespace dez4 {

// The settings and the speech engine declare their limits separately. Changing one side alone
// stops the build here.
static_assert(own::kVoiceSpeed.minimum == VoiceAdjustment::kMinSpeed &&
              own::kVoiceSpeed.maximum == VoiceAdjustment::kMaxSpeed &&
              own::kVoiceVolume.maximum == VoiceAdjustment::kMaxVolume);
static_assert(own::kEnglishVoiceSpeed.minimum == VoiceAdjustment::kMinSpeed &&
              own::kEnglishVoiceSpeed.maximum == VoiceAdjustment::kMaxSpeed);
// Equal defaults mean that settings nobody has touched give the same voice as a plain
// VoiceAdjustment().
static_assert(own::kVoiceSpeed.byDefault == VoiceAdjustment().speed &&
              own::kVoicePitch.byDefault == VoiceAdjustment().pitch &&
              own::kVoiceVolume.byDefault == VoiceAdjustment().volume);

// tape_ is the last member built, so the members its host callbacks use already exist when it
// receives this object.
TapeGroup::TapeGroup(QWidget *owner, Controls controls, Settings &settings, std::function<void(int)> stepStop)
    : owner_(owner), controls_(controls), settings_(settings), stepStop_(std::move(stepStop)), tape_(*this) {
  runAdjustDialog_ = [](QWidget *dialogOwner, SpeechEngine &engine) {
    VoiceAdjustDialog dialog(engine, dialogOwner);
    dialog.exec();
  };
  // runInTurn_ is read at each click, so a runner set after construction applies. It may run the
  // handler later than the click, which is why the handlers capture nothing but this object.
  connect(controls_.next, &QPushButton::clicked, this, [this] { runInTurn_([this] { tape_.TapeNext(); }); });
  connect(controls_.back, &QPushButton::clicked, this, [this] { runInTurn_([this] { tape_.TapeBack(); }); });
  connect(controls_.stop, &QPushButton::clicked, this, [this] { runInTurn_([this] { tape_.TapeStop(); }); });
  connect(controls_.adjust, &QPushButton::clicked, this,
          [this] { runInTurn_([this] { cmdTapeSet_Click(); }); });
  tape_.setVoiceAdjustment(storedAdjustment());
  tape_.setEnglishVoiceAdjustment(storedEnglishAdjustment());
  // Both tests look at the start of the key, so one beginning "english.voice" does not match
  // "voice." and reaches only the English voice. Each match reads the whole set again, not just
  // the changed value.
  connect(&settings_.own(), &OwnSettings::changed, this, [this](const QString &key) {
    if (key.startsWith(QLatin1String("voice."))) tape_.setVoiceAdjustment(storedAdjustment());
    if (key.startsWith(QLatin1String("english.voice")))
      tape_.setEnglishVoiceAdjustment(storedEnglishAdjustment());
  });
}

VoiceAdjustment TapeGroup::storedAdjustment() const {
  const OwnSettings &own = settings_.own();
  return {own.value(own::kVoiceSpeed), own.value(own::kVoicePitch), own.value(own::kVoiceVolume)};
}

// The volume keeps VoiceAdjustment's default, since no English volume is read from the settings.
VoiceAdjustment TapeGroup::storedEnglishAdjustment() const {
  const OwnSettings &own = settings_.own();
  VoiceAdjustment english;
  english.speed = own.value(own::kEnglishVoiceSpeed);
  english.pitch = own.value(own::kEnglishVoicePitch);
  return english;
}

// Writes nothing when the values equal the stored ones, for example after the dialog has put back
// those it found.
void TapeGroup::keepAdjustment(const VoiceAdjustment &adjustment) {
  if (adjustment == storedAdjustment()) return;
  OwnSettings &own = settings_.own();
  own.setValue(own::kVoiceSpeed, adjustment.speed);
  own.setValue(own::kVoicePitch, adjustment.pitch);
  own.setValue(own::kVoiceVolume, adjustment.volume);
}

TapeGroup::~TapeGroup() = default;

void TapeGroup::TapeInit(mdlM_Tape::EngineFactory create) {
  // The worker only posts; the outcome is applied here on the interface
  // thread. This object outlives the worker (tape_ waits for it), and a post
  // still pending when it goes is dropped with it.
  tape_.TapeInit(std::move(create), [this] {
    // A queued call waits for the interface thread's event loop, so finishInit() does not run
    // before that loop does.
    QMetaObject::invokeMethod(
        this, [this] { tape_.finishInit(); }, Qt::QueuedConnection);
  });
}

// Without an engine no dialog opens. The result is read from the engine, not the dialog, so a
// replacement runner only has to leave its values there. The runner must return after the choice
// is made, as exec() does.
void TapeGroup::cmdTapeSet_Click() {
  SpeechEngine *engine = tape_.engine();
  if (!engine) return;
  runAdjustDialog_(owner_, *engine);
  keepAdjustment(engine->adjustment());
}

QString TapeGroup::osName() const { return GetOsInfo(); }
void TapeGroup::setGroupEnabled(bool enabled) { controls_.group->setEnabled(enabled); }
void TapeGroup::setGroupCaption(const QString &caption) {
  controls_.group->setTitle(caption);
  if (captionShown_) captionShown_(caption);
}

// Separate from setGroupEnabled(): Qt keeps a button inside a disabled group box unusable even
// when it is enabled here.
void TapeGroup::setTapeButtonsEnabled(bool enabled) {
  for (QPushButton *b : {controls_.back, controls_.next, controls_.stop, controls_.adjust})
    b->setEnabled(enabled);
}

// Read anew at each call, so a changed option counts from the next call on.
PreBroadcastSettings TapeGroup::preBroadcastSettings() const {
  PreBroadcastSettings s;
  s.always = settings_.isSelected(QStringLiteral("PreBroadcastAlways"));
  s.synchronous = settings_.isSelected(QStringLiteral("PreBroadcastSync"));
  s.sound = settings_.text(QStringLiteral("PreBroadcastSound"));
  s.sound1 = settings_.text(QStringLiteral("PreBroadcastSound1"));
  s.sound2 = settings_.text(QStringLiteral("PreBroadcastSound2"));
  s.sound3 = settings_.text(QStringLiteral("PreBroadcastSound3"));
  return s;
}

void TapeGroup::playSound(const QString &path, const QString &channel, bool synchronous) {
  mdlSndAPI::Play(path, channel, synchronous ? 1 : 0, 0);
}

void TapeGroup::stepStop(int index) { stepStop_(index); }

// With no switch set, English counts as off.
bool TapeGroup::englishSpoken() const { return englishSwitch_ && englishSwitch_(); }

}  // namespace dez4
