#include "app/ride_feature.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "app/panel_ride_host.h"
#include "app/program.h"
#include "app/ride_from_option.h"
#include "app/ride_window.h"
#include "platform/screen_area.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"

namespace dez4 {

RideFeature::RideFeature(Program &program, QObject *parent)
    : QObject(parent),
      program_(program),
      host_(std::make_unique<PanelRideHost>(program.controlPanel().commands(), program.controlPanel().tapeGroup())),
      runner_(std::make_unique<RideRunner>(*host_, program.settings())) {
  QAction *open = program_.controlPanel().ownFeaturesMenu()->addAction(QStringLiteral("運行..."));
  open->setObjectName(QStringLiteral("rideMenuEntry"));
  connect(open, &QAction::triggered, this, &RideFeature::showWindow);
}

// The window goes first: it watches the runner.
RideFeature::~RideFeature() { window_.reset(); }

RideWindow &RideFeature::window() {
  if (!window_) {
    window_ = std::make_unique<RideWindow>(*runner_);
    const QString route = program_.controlPanel().routeState().RouteNo;
    if (!route.isEmpty()) window_->routeEdit()->setText(route);
    // The address a GPS ride uses when none is typed.
    window_->gpsAddressEdit()->setPlaceholderText(program_.settings().own().value(own::kRideGpsAddress));
  }
  return *window_;
}

void RideFeature::showWindow() {
  RideWindow &w = window();
  if (!w.isVisible() && !placed_) {
    // The board stands at the top-left and the panel at the bottom-right:
    // the window goes to the top-right, covering neither.
    placed_ = true;
    w.placeWithin(availableScreenArea());
  }
  w.show();
  w.raise();
  w.activateWindow();
}

void RideFeature::startFromCommandLine(const RideOption &option) {
  if (!option.given) return;
  // After the windows have been shown and painted: route setting holds the
  // board for its lamp test.
  QTimer::singleShot(0, this, [this, option] {
    showWindow();
    window().showRoute(option.route);
    // The window shows what the command line chose (a live ride's URL and
    // target too), even when the route cannot ride.
    window().showOption(option);
    if (!runner_->hasData()) return;
    startRideFromOption(*runner_, option);
  });
}

}  // namespace dez4
