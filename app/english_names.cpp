/*
 * Connects the English stop names to the panel, the board and the settings. The panel asks for a
 * name through a callback and reports a new broadcast folder through another, which reloads the
 * names file. Changes to the settings arrive by signal and are passed on to the stop-name line,
 * whether they come from the dialog or elsewhere.
 */
#include "app/english_names.h"

#include <QAction>
#include <QMenu>

#include "app/english_names_dialog.h"
#include "app/form1.h"
#include "app/panel_feature_host.h"
#include "app/tape_group.h"
#include "display/chimei_ctl_c2.h"
#include "route/english_announcement.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"

namespace dez4 {

EnglishNames::EnglishNames(Settings &settings, PanelFeatureHost &panel, Form1 &board)
    : settings_(settings), panel_(panel), board_(board) {
  // These callbacks hold a plain pointer to this object, so it must live as long as the panel can
  // call them.
  panel.setSecondNameSource([this](const QString &name) { return boardName(name); });
  panel.setBroadcastFolderListener([this](const QString &folder) { loadFolder(folder); });
  panel.tapeGroup().setEnglishSwitch([this] { return isOn(); });
  connect(board.ChimeiCtl(), &ChimeiCtl_C2::secondNameShown, &board, &Form1::setPrintedNextShown);
  connect(&settings.own(), &OwnSettings::changed, this, [this](const QString &key) {
    if (key == QLatin1String(own::kEnglishNameSeconds.key)) applyHoldTime();
    if (key == QLatin1String(own::kEnglishOn.key)) applySwitch();
  });
  // The change signal tells only of later changes, so the stored hold time is applied once here.
  applyHoldTime();
  QAction *entry = panel.ownFeaturesMenu()->addAction(QStringLiteral("英語の表示・放送… / English…"));
  entry->setObjectName(QStringLiteral("englishNames"));
  connect(entry, &QAction::triggered, this, &EnglishNames::openDialog);
}

bool EnglishNames::isOn() const {
  return runOverride_ ? *runOverride_ : settings_.own().value(own::kEnglishOn);
}

void EnglishNames::loadFolder(const QString &folder) {
  // No separator is added: the folder must already end with one.
  names_ = StopNames::fromFile(folder + QStringLiteral("names.csv"));
}

QString EnglishNames::boardName(const QString &japanese) const {
  if (!isOn()) return QString();
  return englishBoardName(names_.name(japanese, QStringLiteral("en")));
}

// Off, the line is Japanese again at once, not from the next stop on.
void EnglishNames::applySwitch() {
  if (!isOn()) board_.ChimeiCtl()->dropSecondName();
}

void EnglishNames::applyHoldTime() {
  board_.ChimeiCtl()->setSecondNameHoldMs(settings_.own().value(own::kEnglishNameSeconds) * 1000);
}

void EnglishNames::openDialog() {
  const OwnSettings &own = settings_.own();
  auto *dialog = new EnglishNamesDialog(
      isOn(), own.value(own::kEnglishNameSeconds),
      {own.value(own::kEnglishVoiceSpeed), own.value(own::kEnglishVoicePitch)}, &panel_.panelWindow());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    // With an override in force and the switch untouched, both stay as they are: a run started
    // with "--languages ja,en" over a saved "off" can change the seconds without saving "on".
    if (dialog->englishOn() != isOn() || !runOverride_) {
      // Cleared before the write, so that a change signal handled during it finds isOn() following
      // the setting.
      runOverride_.reset();
      settings_.own().setValue(own::kEnglishOn, dialog->englishOn());
    }
    settings_.own().setValue(own::kEnglishNameSeconds, dialog->nameSeconds());
    // Put on the engine at once through the settings' change signal.
    settings_.own().setValue(own::kEnglishVoiceSpeed, dialog->voice().speed);
    settings_.own().setValue(own::kEnglishVoicePitch, dialog->voice().pitch);
    // Also when only this run's override has ended.
    applySwitch();
  });
  dialog->open();
}

}  // namespace dez4
