/*
 * Lets the ride work the control panel and holds a spoken line back until its pre-announcement
 * sound has ended. A tape press starts the sound in startSound, which parks the line in
 * afterSound_; pollVoice later speaks it and then tells the ride that the announcement is over.
 * afterSound_ and announcementEnded_ share one timer, which has to run while either is set. A new
 * tape press, a skip or an operator's press drops the parked line.
 */
#include "app/panel_ride_host.h"

#include <utility>

#include "app/tape_group.h"
#include "panel/panel_commands.h"
#include "sound/mdl_snd_api.h"

namespace dez4 {

PanelRideHost::PanelRideHost(PanelCommands &panel, TapeGroup &tape, QObject *parent)
    : QObject(parent), panel_(panel), tapeGroup_(tape) {
  connect(&panel_, &PanelCommands::pressed, this, [this](PanelAction action) {
    switch (action) {
      case PanelAction::StopBack:
      case PanelAction::StopForward:
      case PanelAction::TapeBack:
      case PanelAction::TapeNext:
        // The operator's own announcement comes instead of the ride's line.
        afterSound_ = {};
        if (operatorPressed_) operatorPressed_();
        break;
      // Stopping the tape drops the waiting line too, but is not told to the ride as the operator
      // taking over.
      case PanelAction::TapeStop:
        afterSound_ = {};
        break;
      default:
        break;
    }
  });
  voicePoll_.setInterval(kVoicePollMs);
  connect(&voicePoll_, &QTimer::timeout, this, &PanelRideHost::pollVoice);
}

void PanelRideHost::runInTurn(std::function<void()> action) { panel_.runInTurn(std::move(action)); }

QString PanelRideHost::setRoute(const QString &route) {
  const PanelRouteResult result = panel_.setRoute(route, QStringLiteral("1"));
  if (result.routeSet) return {};
  // An empty result means success to the caller, so a failure without a message needs a text of
  // its own.
  if (result.message.isEmpty()) return QStringLiteral("系統を設定できませんでした");
  // The ride window is ours: it names the file as well.
  return result.detail.isEmpty() ? result.message : result.message + u'\n' + result.detail;
}

int PanelRideHost::currentStop() const { return panel_.route().currentStop; }
int PanelRideHost::rowCount() const { return panel_.route().rowCount; }

bool PanelRideHost::tapeUsable() const {
  // TapeAvailable() must be exactly -1; another non-zero value does not count as usable.
  return tapeGroup_.tape().TapeAvailable() == -1 && panel_.available(PanelAction::TapeNext);
}

int PanelRideHost::tapePos() const { return tapeGroup_.tape().TapePos(); }
int PanelRideHost::tapeCount() const { return tapeGroup_.tape().BroadcastCount(); }

bool PanelRideHost::tapeEntryLinked(int n) const { return tapeGroup_.tape().entry(n).LinkFlag == 1; }
bool PanelRideHost::tapeEntryApproach(int n) const {
  return tapeGroup_.tape().entry(n).LinkFlag == kApproachLinkFlag;
}

void PanelRideHost::pressTapeNext() {
  if (!panel_.available(PanelAction::TapeNext)) return;
  // A line still waiting for its sound is out of date once the next is pressed.
  afterSound_ = {};
  mdlM_Tape &tape = tapeGroup_.tape();
  tape.setSynchronousSoundWait(
      [this](const QString &path, const QString &channel, std::function<void()> speak) {
        startSound(path, channel, std::move(speak));
      });
  // The wait handler is in place for this one call only, so a later press by hand does not go
  // through startSound.
  tape.TapeNext();
  tape.setSynchronousSoundWait({});
}

void PanelRideHost::startSound(const QString &path, const QString &channel, std::function<void()> speak) {
  mdlSndAPI::Play(path, channel, 0, 0);
  // A sound that cannot be heard (missing, no device) holds nothing back.
  if (!mdlSndAPI::isPlaying(channel)) {
    speak();
    return;
  }
  soundChannel_ = channel;
  afterSound_ = std::move(speak);
  voicePoll_.start();
}

void PanelRideHost::pressStopForward() {
  panel_.stepStop(1);
}

}  // namespace dez4

namespace dez4 {

void PanelRideHost::skipTapeNext() {
  if (!panel_.available(PanelAction::TapeNext)) return;
  afterSound_ = {};  // the line passed unspoken is behind the bus
  tapeGroup_.tape().TapeSkip();
}

bool PanelRideHost::announcing() const {
  if (afterSound_) return true;
  SpeechEngine *engine = tapeGroup_.tape().engine();
  return engine && engine->status() == 1;
}

void PanelRideHost::whenAnnouncementEnds(std::function<void()> ended) {
  // An empty function cancels the ride's wait, yet the timer goes on while a line is parked, or
  // that line would never be spoken.
  announcementEnded_ = std::move(ended);
  if (announcementEnded_ || afterSound_)
    voicePoll_.start();
  else
    voicePoll_.stop();
}

void PanelRideHost::pollVoice() {
  // The exchange empties afterSound_ before the line is spoken, so whatever the call parks there
  // is kept.
  if (afterSound_ && !mdlSndAPI::isPlaying(soundChannel_)) std::exchange(afterSound_, {})();
  if (announcementEnded_ && announcing()) return;
  if (auto ended = std::exchange(announcementEnded_, {})) ended();
  // Tested last, because ended() may have asked for the next wait.
  if (!announcementEnded_ && !afterSound_) voicePoll_.stop();
}

}  // namespace dez4
