#include "app/panel_ride_host.h"

#include <QGroupBox>
#include <QPushButton>
#include <utility>

#include "app/frm_ctl.h"
#include "app/tape_group.h"
#include "sound/mdl_snd_api.h"

namespace dez4 {

PanelRideHost::PanelRideHost(frmCtl &panel, QObject *parent) : QObject(parent), panel_(panel) {
  for (QPushButton *button :
       {panel_.Command2(0), panel_.Command2(1), panel_.cmdTapeBack(), panel_.cmdTapeNext()})
    connect(button, &QPushButton::clicked, this, [this] {
      // The operator's own announcement comes instead of the ride's line.
      afterSound_ = {};
      if (operatorPressed_) operatorPressed_();
    });
  connect(panel_.cmdTapeStop(), &QPushButton::clicked, this, [this] { afterSound_ = {}; });
  voicePoll_.setInterval(kVoicePollMs);
  connect(&voicePoll_, &QTimer::timeout, this, &PanelRideHost::pollVoice);
}

void PanelRideHost::runInTurn(std::function<void()> action) { panel_.runInTurn(std::move(action)); }

QString PanelRideHost::setRoute(const QString &route) {
  const RouteSettingResult result = panel_.keypadRouteSetting(route, QStringLiteral("1"));
  if (result.routeSet) return {};
  if (result.message.isEmpty()) return QStringLiteral("系統を設定できませんでした");
  // The ride window is ours: it names the file as well.
  return result.detail.isEmpty() ? result.message : result.message + u'\n' + result.detail;
}

int PanelRideHost::currentStop() const { return panel_.routeState().CurrentStop; }
int PanelRideHost::rowCount() const { return panel_.routeState().RowCount; }

bool PanelRideHost::tapeUsable() const {
  return panel_.tapeGroup().tape().TapeAvailable() == -1 && panel_.cmdTapeNext()->isEnabled();
}

int PanelRideHost::tapePos() const { return panel_.tapeGroup().tape().TapePos(); }
int PanelRideHost::tapeCount() const { return panel_.tapeGroup().tape().BroadcastCount(); }

bool PanelRideHost::tapeEntryLinked(int n) const { return panel_.tapeGroup().tape().entry(n).LinkFlag == 1; }
bool PanelRideHost::tapeEntryApproach(int n) const {
  return panel_.tapeGroup().tape().entry(n).LinkFlag == kApproachLinkFlag;
}

void PanelRideHost::pressTapeNext() {
  if (!panel_.cmdTapeNext()->isEnabled()) return;
  // A line still waiting for its sound is out of date once the next is pressed.
  afterSound_ = {};
  mdlM_Tape &tape = panel_.tapeGroup().tape();
  tape.setSynchronousSoundWait(
      [this](const QString &path, const QString &channel, std::function<void()> speak) {
        startSound(path, channel, std::move(speak));
      });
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
  if (panel_.Command2(1)->isEnabled()) panel_.stepStop(1);
}

}  // namespace dez4

namespace dez4 {

void PanelRideHost::skipTapeNext() {
  if (!panel_.cmdTapeNext()->isEnabled()) return;
  afterSound_ = {};  // the line passed unspoken is behind the bus
  panel_.tapeGroup().tape().TapeSkip();
}

bool PanelRideHost::announcing() const {
  if (afterSound_) return true;
  SpeechEngine *engine = panel_.tapeGroup().tape().engine();
  return engine && engine->status() == 1;
}

void PanelRideHost::whenAnnouncementEnds(std::function<void()> ended) {
  announcementEnded_ = std::move(ended);
  if (announcementEnded_ || afterSound_)
    voicePoll_.start();
  else
    voicePoll_.stop();
}

void PanelRideHost::pollVoice() {
  if (afterSound_ && !mdlSndAPI::isPlaying(soundChannel_)) std::exchange(afterSound_, {})();
  if (announcementEnded_ && announcing()) return;
  if (auto ended = std::exchange(announcementEnded_, {})) ended();
  if (!announcementEnded_ && !afterSound_) voicePoll_.stop();
}

}  // namespace dez4
