#include "app/panel_ride_host.h"

#include <QGroupBox>
#include <QPushButton>
#include <utility>

#include "app/frm_ctl.h"
#include "app/tape_group.h"

namespace dez4 {

PanelRideHost::PanelRideHost(frmCtl &panel, QObject *parent) : QObject(parent), panel_(panel) {
  for (QPushButton *button :
       {panel_.Command2(0), panel_.Command2(1), panel_.cmdTapeBack(), panel_.cmdTapeNext()})
    connect(button, &QPushButton::clicked, this, [this] {
      if (operatorPressed_) operatorPressed_();
    });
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

void PanelRideHost::pressTapeNext() {
  if (panel_.cmdTapeNext()->isEnabled()) panel_.tapeGroup().tape().TapeNext();
}

void PanelRideHost::pressStopForward() {
  if (panel_.Command2(1)->isEnabled()) panel_.stepStop(1);
}

}  // namespace dez4

namespace dez4 {

void PanelRideHost::skipTapeNext() {
  if (panel_.cmdTapeNext()->isEnabled()) panel_.tapeGroup().tape().TapeSkip();
}

bool PanelRideHost::announcing() const {
  SpeechEngine *engine = panel_.tapeGroup().tape().engine();
  return engine && engine->status() == 1;
}

void PanelRideHost::whenAnnouncementEnds(std::function<void()> ended) {
  announcementEnded_ = std::move(ended);
  if (announcementEnded_)
    voicePoll_.start();
  else
    voicePoll_.stop();
}

void PanelRideHost::pollVoice() {
  if (announcementEnded_ && announcing()) return;
  voicePoll_.stop();
  if (auto ended = std::exchange(announcementEnded_, {})) ended();
}

}  // namespace dez4
