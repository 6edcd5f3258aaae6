#pragma once

// The automatic ride in the program: the runner on the control panel, the
// 運行 window (made when first asked for) and its entry "運行..." in the
// control panel's right-button menu, and the start from the command line.

#include <QObject>
#include <memory>

#include "app/ride_option.h"

namespace dez4 {

class PanelRideHost;
class Program;
class RideRunner;
class RideWindow;

class RideFeature : public QObject {
  Q_OBJECT

 public:
  explicit RideFeature(Program &program, QObject *parent = nullptr);
  ~RideFeature() override;

  RideRunner &runner() { return *runner_; }
  RideWindow &window();
  void showWindow();
  // Starts the ride the command line asks for, once the event loop runs.
  void startFromCommandLine(const RideOption &option);

 private:
  Program &program_;
  // The control panel as the ride presses it; it outlives the runner.
  std::unique_ptr<PanelRideHost> host_;
  std::unique_ptr<RideRunner> runner_;
  std::unique_ptr<RideWindow> window_;
  bool placed_ = false;
};

}  // namespace dez4
