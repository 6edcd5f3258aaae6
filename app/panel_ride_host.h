#pragma once

// The control panel as the ride driver sees it (RideHost), through its
// commands: its turn, the keypad's route setting, the route state, and the
// actions "送り" and "データ送り" as a driver presses them: an action that is
// not available (display clear, no broadcast data) cannot be pressed by the
// ride either. Presses of the stop buttons by hand (also from the served
// operator page, which presses the same commands) are told as the operator
// taking over. The end of
// an announcement is found by looking at the speech engine every kVoicePollMs
// while the ride waits for it.
//
// The ride's own 送り never holds the program on a synchronous
// pre-announcement sound, as the panel by hand does: the sound is started,
// the board steps at once, and the line is spoken when the sound has ended
// (the ride waits for both), so the board repaints, scrolls and takes fixes
// meanwhile.

#include <QObject>
#include <QTimer>
#include <functional>

#include "ride/ride_host.h"

namespace dez4 {

class PanelCommands;
class TapeGroup;

class PanelRideHost : public QObject, public RideHost {
  Q_OBJECT

 public:
  PanelRideHost(PanelCommands &panel, TapeGroup &tape, QObject *parent = nullptr);

  // Called when the operator presses データ送り, データ戻し, 送り or 戻し.
  void setOperatorPressHandler(std::function<void()> handler) override { operatorPressed_ = std::move(handler); }

  void runInTurn(std::function<void()> action) override;
  QString setRoute(const QString &route) override;
  int currentStop() const override;
  int rowCount() const override;
  bool tapeUsable() const override;
  int tapePos() const override;
  int tapeCount() const override;
  bool tapeEntryLinked(int n) const override;
  bool tapeEntryApproach(int n) const override;
  void pressTapeNext() override;
  void pressStopForward() override;
  void skipTapeNext() override;
  bool announcing() const override;
  void whenAnnouncementEnds(std::function<void()> ended) override;

  static constexpr int kVoicePollMs = 40;
  // One look at the voice (the timer's tick; tests call it).
  void pollVoice();
  // A line of the ride's 送り still waiting for its pre-announcement sound to end.
  bool lineWaiting() const { return bool(afterSound_); }

 private:
  void startSound(const QString &path, const QString &channel, std::function<void()> speak);

  PanelCommands &panel_;
  TapeGroup &tapeGroup_;
  std::function<void()> operatorPressed_;
  std::function<void()> announcementEnded_;
  std::function<void()> afterSound_;
  QString soundChannel_;
  QTimer voicePoll_;
};

}  // namespace dez4
