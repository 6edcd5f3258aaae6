#pragma once

// The stop request of a passenger (降車ボタン): a press lights the とまります
// lamp, sounds the chime once and has 「次、止まります。」 announced; further
// presses while the lamp is lit do nothing more. The next stop advance puts
// the lamp out. Off, a press does nothing at all.

#include <QObject>
#include <functional>

namespace dez4 {

class StopRequest : public QObject {
  Q_OBJECT

 public:
  // What a press that lights the lamp sets off: the chime and the voice.
  struct Reactions {
    std::function<void()> chime;
    std::function<void()> announce;
  };

  explicit StopRequest(Reactions reactions = {}, QObject *parent = nullptr);

  // Off puts a lit lamp out.
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  bool lit() const { return lit_; }

  // A press from any place; true when it lit the lamp.
  bool request();
  // The bus has moved on to the next stop: the lamp goes out.
  void stopAdvanced();

 signals:
  void litChanged(bool lit);
  void enabledChanged(bool enabled);

 private:
  void setLit(bool lit);

  Reactions reactions_;
  bool enabled_ = false;
  bool lit_ = false;
};

}  // namespace dez4
