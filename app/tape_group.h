#pragma once

// The control panel's announcement group grpM_Tape as the announcements see
// it: the group's caption and state, its four buttons "戻し", "送り", "■" and
// "調整", the pre-announcement settings, the sound player and the stop
// advance. Owns the announcements (mdlM_Tape) and hands the engine's
// creation over to the interface thread when the worker is done.

#include <QObject>
#include <array>
#include <functional>

#include "sound/mdl_m_tape.h"
#include "sound/tape_host.h"

class QGroupBox;
class QPushButton;
class QWidget;

namespace dez4 {

class Settings;

class TapeGroup : public QObject, private TapeHost {
  Q_OBJECT

 public:
  struct Controls {
    QGroupBox *group = nullptr;
    QPushButton *back = nullptr;
    QPushButton *next = nullptr;
    QPushButton *stop = nullptr;
    QPushButton *adjust = nullptr;
  };

  // The voice's adjustment follows the settings of our own and is kept there
  // when "調整" changes it.
  TapeGroup(QWidget *owner, Controls controls, Settings &settings, std::function<void(int)> stepStop);
  ~TapeGroup() override;

  mdlM_Tape &tape() { return tape_; }

  // Starts the engine's creation; the group changes when it is done.
  void TapeInit(mdlM_Tape::EngineFactory create);

  // Runs the adjustment dialog for the engine; replaceable so that tests
  // answer it instead of opening a real modal window.
  void setAdjustDialogRunner(std::function<void(QWidget *owner, SpeechEngine &engine)> runner) {
    runAdjustDialog_ = std::move(runner);
  }

  // The four buttons' handlers run in the control panel's turn, never inside
  // another handler (a press during the lamp test runs after it).
  using TurnRunner = std::function<void(std::function<void()>)>;
  void setTurnRunner(TurnRunner runner) { runInTurn_ = std::move(runner); }

  // Told the group's caption each time it is set.
  void setCaptionListener(std::function<void(const QString &)> listener) { captionShown_ = std::move(listener); }

  // Whether English is on, asked at each announcement.
  void setEnglishSwitch(std::function<bool()> on) { englishSwitch_ = std::move(on); }

  // "調整": the engine's adjustment dialog titled "音声の調節".
  void cmdTapeSet_Click();

 private:
  // TapeHost
  QString osName() const override;
  void setGroupEnabled(bool enabled) override;
  void setGroupCaption(const QString &caption) override;
  void setTapeButtonsEnabled(bool enabled) override;
  PreBroadcastSettings preBroadcastSettings() const override;
  void playSound(const QString &path, const QString &channel, bool synchronous) override;
  void stepStop(int index) override;
  bool englishSpoken() const override;

  QWidget *owner_;
  Controls controls_;
  VoiceAdjustment storedAdjustment() const;
  VoiceAdjustment storedEnglishAdjustment() const;
  void keepAdjustment(const VoiceAdjustment &adjustment);

  Settings &settings_;
  std::function<void(int)> stepStop_;
  std::function<void(QWidget *, SpeechEngine &)> runAdjustDialog_;
  std::function<bool()> englishSwitch_;
  std::function<void(const QString &)> captionShown_;
  TurnRunner runInTurn_ = [](std::function<void()> handler) { handler(); };
  // Last, so that it goes first: it waits for an engine still being created,
  // whose worker may still post to this object.
  mdlM_Tape tape_;
};

}  // namespace dez4
