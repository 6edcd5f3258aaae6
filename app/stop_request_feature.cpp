/*
 * Turns a click on the lamp, a menu entry and the Space bar into the same call,
 * request_.request(), and connects what follows from it. The lamp and the board listen to
 * litChanged, while request_'s two callbacks play the chime and hand the stored line to voice_. A
 * stop advance is passed to request_ and also cancels voice_. applySettings() brings the parts in
 * line with the on/off setting, once at construction and again when that key changes.
 */
#include "app/stop_request_feature.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include "app/form1.h"
#include "app/panel_feature_host.h"
#include "panel/panel_commands.h"
#include "app/stop_lamp_view.h"
#include "app/stop_request_dialog.h"
#include "app/tape_group.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"
#include "sound/mdl_snd_api.h"

namespace dez4 {

// The panel window is the QObject parent and deletes this object. The callbacks look up chime,
// line and engine when they run, so later changes need no rewiring.
StopRequestFeature::StopRequestFeature(Form1 &board, PanelFeatureHost &panel, Settings &settings)
    : QObject(&panel.panelWindow()),
      board_(board),
      panel_(panel),
      settings_(settings),
      request_({[this] { playChime(); },
                [this] { voice_.announce(settings_.own().value(own::kStopRequestVoice)); }}),
      voice_([this] { return panel_.tapeGroup().tape().engine(); },
             [] { return mdlSndAPI::isPlaying(QLatin1String(kChimeChannel)); }) {
  // stopRequestOf() searches for exactly this name; change both together.
  setObjectName(QStringLiteral("stopRequest"));
  lamp_ = new StopLampView(&board);
  lamp_->move(kLampAt);
  lamp_->hide();
  connect(lamp_, &StopLampView::pressed, this, [this] { request_.request(); });
  connect(&request_, &StopRequest::litChanged, lamp_, &StopLampView::setLit);
  connect(&request_, &StopRequest::litChanged, &board, &Form1::noteStopRequestLamp);
  connect(&panel.commands(), &PanelCommands::stopAdvanced, this, [this] {
    request_.stopAdvanced();
    voice_.cancel();
  });

  requestEntry_ = panel.ownFeaturesMenu()->addAction(QStringLiteral("降車ボタン"));
  requestEntry_->setObjectName(QStringLiteral("stopRequestPress"));
  connect(requestEntry_, &QAction::triggered, this, [this] { request_.request(); });
  settingsEntry_ = panel.ownFeaturesMenu()->addAction(QStringLiteral("降車ボタンの設定…"));
  settingsEntry_->setObjectName(QStringLiteral("stopRequestSettings"));
  runDialog_ = [this] {
    StopRequestDialog dialog(settings_.own(), &panel_.panelWindow());
    dialog.exec();
  };
  // Goes through the member at click time, so a runner given later to setDialogRunner() is the one
  // used.
  connect(settingsEntry_, &QAction::triggered, this, [this] { runDialog_(); });

  board.installEventFilter(this);
  connect(&settings.own(), &OwnSettings::changed, this, [this](const QString &key) {
    if (key == QLatin1String(own::kStopRequestOn.key)) applySettings();
  });
  applySettings();
}

void StopRequestFeature::applySettings() {
  const bool on = settings_.own().value(own::kStopRequestOn);
  request_.setEnabled(on);
  if (!on) voice_.cancel();
  lamp_->setVisible(on);
  // Only the press entry is greyed; the settings entry stays usable, so the request can be turned
  // on again.
  requestEntry_->setEnabled(on);
}

// Must use the channel that voice_'s second callback asks about. The first 0 means not
// synchronous, as in TapeGroup::playSound().
void StopRequestFeature::playChime() {
  mdlSndAPI::Play(settings_.own().value(own::kStopRequestChime), QLatin1String(kChimeChannel), 0, 0);
}

bool StopRequestFeature::eventFilter(QObject *watched, QEvent *event) {
  if (watched == &board_ && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && request_.enabled()) {
      // Holding Space makes one request: the first press counts, and its repeats are swallowed
      // without another.
      if (!key->isAutoRepeat()) request_.request();
      return true;
    }
  }
  return false;
}

StopRequestFeature *addStopRequest(Form1 &board, PanelFeatureHost &panel, Settings &settings) {
  return new StopRequestFeature(board, panel, settings);
}

StopRequestFeature *stopRequestOf(PanelFeatureHost &panel) {
  return panel.panelWindow().findChild<StopRequestFeature *>(QStringLiteral("stopRequest"), Qt::FindDirectChildrenOnly);
}

}  // namespace dez4
