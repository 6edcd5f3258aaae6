#pragma once

// The stop request on the program's windows: the とまります lamp in the
// board window's free area below the stop-name line, requests from the
// control panel's own-features menu (降車ボタン), the Space bar on the board
// and a click on the lamp, the chime on a channel of its own ("S5", so that
// it cuts none of the four sounds) and the voice line after it. The lamp
// goes out at the next stop advance. Everything follows the settings of
// our own; off, the lamp is hidden and the board is as it always was.

#include <QObject>
#include <QPoint>
#include <functional>

#include "stoprequest/stop_request.h"
#include "stoprequest/stop_request_voice.h"

class QAction;

namespace dez4 {

class Form1;
class PanelFeatureHost;
class Settings;
class StopLampView;

class StopRequestFeature : public QObject {
  Q_OBJECT

 public:
  // Where the lamp stands on the board: below the stop-name line, clear of
  // 「次は」, the note beside it and the ticket numbers.
  static constexpr QPoint kLampAt{134, 90};
  static constexpr char kChimeChannel[] = "S5";

  StopRequestFeature(Form1 &board, PanelFeatureHost &panel, Settings &settings);

  StopRequest &request() { return request_; }
  StopRequestVoice &voice() { return voice_; }
  StopLampView *lamp() const { return lamp_; }
  QAction *requestEntry() const { return requestEntry_; }
  QAction *settingsEntry() const { return settingsEntry_; }

  // Runs the settings dialog 降車ボタンの設定; replaceable so that tests answer it.
  void setDialogRunner(std::function<void()> runner) { runDialog_ = std::move(runner); }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void applySettings();
  void playChime();

  Form1 &board_;
  PanelFeatureHost &panel_;
  Settings &settings_;
  StopRequest request_;
  StopRequestVoice voice_;
  StopLampView *lamp_ = nullptr;
  QAction *requestEntry_ = nullptr;
  QAction *settingsEntry_ = nullptr;
  std::function<void()> runDialog_;
};

// Adds the stop request to the program's windows; it lives as long as the panel.
StopRequestFeature *addStopRequest(Form1 &board, PanelFeatureHost &panel, Settings &settings);
// The panel's stop request, or null.
StopRequestFeature *stopRequestOf(PanelFeatureHost &panel);

}  // namespace dez4
