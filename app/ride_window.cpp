/*
 * Shows the automatic ride and lets the operator choose, start and steer it, while the RideRunner
 * does the riding. Control goes one way and state the other: the buttons call the runner, and its
 * signals lead back to refresh, the stop list and the list of live targets, with a timer moving
 * the clock and progress between signals. startRide reads the source controls afresh, so the
 * programmatic ways in (showRoute, then showOption) merely set them. The route has to be loaded
 * before an option is shown, because a trip is looked up in the filled list.
 */
#include "app/ride_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "app/ride_from_option.h"
#include "app/ride_window_messages.h"
#include "app/ride_window_stops.h"
#include "platform/screen_area.h"
#include "platform/system_services.h"
#include "ride/realtime_poller.h"
#include "ride/timetable_day.h"
#include "ride/timetable_ride.h"

namespace dez4 {

namespace {

// Five times a second, so the seconds on the clock label change with little visible delay.
constexpr int kClockRefreshMs = 200;

// A label whose text changes during a ride (a long headsign, an address, a
// message) wraps within the window's width instead of widening the window
// past the screen's edge.
void wrapWithinWindow(QLabel *label) {
  label->setWordWrap(true);
  // With Ignored the layout pays no heed to the text's own width; word wrap alone would still let
  // the label ask for more room.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setMinimumWidth(0);
}

QString stateText(const RideDriver &driver) {
  switch (driver.state()) {
    case RideState::Idle:
      return QStringLiteral("停止中");
    case RideState::Starting:
      return QStringLiteral("系統設定中");
    case RideState::Running:
      return QStringLiteral("運行中");
    case RideState::Paused:
      return QStringLiteral("一時停止");
    case RideState::Finished:
      return QStringLiteral("終点");
  }
  return {};
}

}  // namespace

// Keeps a reference to the runner, which must outlive the window. fillLiveTargets and refresh run
// near the end because they write to widgets that have to exist by then.
RideWindow::RideWindow(RideRunner &runner, QWidget *parent) : QWidget(parent, Qt::Window), runner_(runner) {
  setObjectName(QStringLiteral("RideWindow"));
  setWindowTitle(QStringLiteral("運行"));
  auto *layout = new QVBoxLayout(this);

  auto *routeRow = new QHBoxLayout;
  routeRow->addWidget(new QLabel(QStringLiteral("系統"), this));
  route_ = new QLineEdit(this);
  route_->setObjectName(QStringLiteral("rideRoute"));
  route_->setMaxLength(5);
  route_->setInputMask(QString());
  routeRow->addWidget(route_);
  load_ = new QPushButton(QStringLiteral("読込"), this);
  routeRow->addWidget(load_);
  routeRow->addStretch();
  layout->addLayout(routeRow);

  trips_ = new QTreeWidget(this);
  trips_->setObjectName(QStringLiteral("rideTrips"));
  trips_->setHeaderLabels({QStringLiteral("始発"), QStringLiteral("終点着"), QStringLiteral("便"),
                           QStringLiteral("行先"), QStringLiteral("運行日"), QStringLiteral("本日")});
  trips_->setRootIsDecorated(false);
  trips_->setMinimumHeight(160);
  layout->addWidget(trips_);

  auto *sourceRow = new QGridLayout;
  sources_ = new QButtonGroup(this);
  byTrip_ = new QRadioButton(QStringLiteral("選んだ便"), this);
  byClock_ = new QRadioButton(QStringLiteral("時刻表どおり（時計）"), this);
  byGps_ = new QRadioButton(QStringLiteral("GPS"), this);
  byTrip_->setChecked(true);
  byLive_ = new QRadioButton(QStringLiteral("ライブ"), this);
  // The group is exclusive, so startRide can test three of the buttons and take the trip as the
  // case that remains.
  for (QRadioButton *b : {byTrip_, byClock_, byGps_, byLive_}) sources_->addButton(b);
  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("rideSpeed"));
  // The number is stored beside the text, so a speed is looked up with findData and read with
  // currentData without parsing the "×" label.
  for (const int s : TimetableRide::kSpeeds) speed_->addItem(QStringLiteral("%1×").arg(s), s);
  // findData gives -1 for a speed that is not in the list; the first entry is then chosen instead
  // of none.
  speed_->setCurrentIndex(std::max(0, speed_->findData(runner_.speed())));
  loop_ = new QCheckBox(QStringLiteral("毎日くり返す"), this);
  gpsAddress_ = new QLineEdit(this);
  gpsAddress_->setPlaceholderText(QStringLiteral("localhost:2947"));
  sourceRow->addWidget(byTrip_, 0, 0);
  sourceRow->addWidget(new QLabel(QStringLiteral("速度"), this), 0, 1);
  sourceRow->addWidget(speed_, 0, 2);
  sourceRow->addWidget(byClock_, 1, 0);
  sourceRow->addWidget(loop_, 1, 1, 1, 2);
  sourceRow->addWidget(byGps_, 2, 0);
  sourceRow->addWidget(gpsAddress_, 2, 1, 1, 2);
  liveUrl_ = new QLineEdit(this);
  liveUrl_->setObjectName(QStringLiteral("rideLiveUrl"));
  liveUrl_->setPlaceholderText(QStringLiteral("https://…（GTFS-Realtime の URL）"));
  liveUrl_->setAccessibleName(QStringLiteral("運行情報の URL"));
  liveUrl_->setText(runner_.settingsUrl());
  liveList_ = new QPushButton(QStringLiteral("車両一覧"), this);
  liveList_->setToolTip(QStringLiteral("運行情報を読み、この系統を走っている車両と便を一覧にします"));
  liveTarget_ = new QComboBox(this);
  liveTarget_->setObjectName(QStringLiteral("rideLiveTarget"));
  liveTarget_->setAccessibleName(QStringLiteral("追う車両・便"));
  // Long vehicle and trip names are elided in the box rather than widening it.
  liveTarget_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  liveTarget_->setMinimumContentsLength(16);
  livePoll_ = new QSpinBox(this);
  livePoll_->setObjectName(QStringLiteral("rideLivePoll"));
  // The range has to be set before the value: a spin box clamps a value to the range it has at
  // that moment, which is 0 to 99 by default.
  livePoll_->setRange(RealtimePoller::kMinPollSeconds, RealtimePoller::kMaxPollSeconds);
  livePoll_->setSuffix(QStringLiteral(" 秒ごと"));
  livePoll_->setAccessibleName(QStringLiteral("運行情報を読む間隔"));
  livePoll_->setValue(runner_.settingsPoll());
  liveKey_ = new QLabel(this);
  liveKey_->setObjectName(QStringLiteral("rideLiveKey"));
  sourceRow->addWidget(byLive_, 3, 0);
  sourceRow->addWidget(liveUrl_, 3, 1, 1, 2);
  sourceRow->addWidget(liveList_, 3, 3);
  sourceRow->addWidget(new QLabel(QStringLiteral("車両・便"), this), 4, 0, Qt::AlignRight);
  sourceRow->addWidget(liveTarget_, 4, 1, 1, 2);
  sourceRow->addWidget(livePoll_, 4, 3);
  sourceRow->addWidget(liveKey_, 5, 1, 1, 3);
  layout->addLayout(sourceRow);

  auto *buttons = new QHBoxLayout;
  start_ = new QPushButton(QStringLiteral("開始"), this);
  pause_ = new QPushButton(QStringLiteral("一時停止"), this);
  resume_ = new QPushButton(QStringLiteral("再開"), this);
  stop_ = new QPushButton(QStringLiteral("停止"), this);
  for (QPushButton *b : {start_, pause_, resume_, stop_}) buttons->addWidget(b);
  layout->addLayout(buttons);

  auto *clockRow = new QHBoxLayout;
  clock_ = new QLabel(QStringLiteral("--:--:--"), this);
  clock_->setObjectName(QStringLiteral("rideClock"));
  QFont big = clock_->font();
  big.setPointSizeF(big.pointSizeF() * 2.2);
  big.setBold(true);
  clock_->setFont(big);
  state_ = new QLabel(this);
  clockRow->addWidget(clock_);
  clockRow->addWidget(state_);
  clockRow->addStretch();
  layout->addLayout(clockRow);
  trip_ = new QLabel(this);
  layout->addWidget(trip_);
  stops_ = new RideWindowStops(this);
  layout->addWidget(stops_);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("rideMessage"));
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
  // Room for two lines is held even while there is no message, so a short message does not push
  // the rest of the window about.
  message_->setMinimumHeight(2 * message_->fontMetrics().height());
  layout->addWidget(message_);
  for (QLabel *label : {trip_, message_, liveKey_}) wrapWithinWindow(label);

  connect(load_, &QPushButton::clicked, this, [this] { showRoute(route_->text()); });
  connect(route_, &QLineEdit::returnPressed, this, [this] { showRoute(route_->text()); });
  connect(start_, &QPushButton::clicked, this, &RideWindow::startRide);
  // The source is switched before starting, since startRide goes by the radio buttons. The
  // double-clicked trip is already the current item by then.
  connect(trips_, &QTreeWidget::itemDoubleClicked, this, [this] {
    byTrip_->setChecked(true);
    startRide();
  });
  connect(pause_, &QPushButton::clicked, this, [this] { runner_.pause(); });
  connect(resume_, &QPushButton::clicked, this, [this] { runner_.resume(); });
  connect(stop_, &QPushButton::clicked, this, [this] { runner_.stop(); });
  // activated comes from the user's choice and not from setCurrentIndex, so refresh can set the
  // box to the runner's speed without calling setSpeed again.
  connect(speed_, &QComboBox::activated, this, [this] { runner_.setSpeed(speed_->currentData().toInt()); });
  connect(&runner_, &RideRunner::changed, this, &RideWindow::refresh);
  connect(&runner_, &RideRunner::liveChoicesChanged, this, &RideWindow::fillLiveTargets);
  connect(liveList_, &QPushButton::clicked, this, [this] {
    byLive_->setChecked(true);
    if (!runner_.hasData() || runner_.route() != route_->text()) showRoute(route_->text());
    // The runner gets the URL as typed, and the field is rewritten through withoutKey only
    // afterwards. In the other order a key typed within the URL would be lost before it was used.
    runner_.watchLive(liveUrl_->text(), livePoll_->value());
    liveUrl_->setText(RideRunner::withoutKey(liveUrl_->text()));
  });
  fillLiveTargets();
  clockTimer_.setInterval(kClockRefreshMs);
  connect(&clockTimer_, &QTimer::timeout, this, &RideWindow::tick);
  // The runner's rows are one ahead of the list's indexes: row 1 marks the stop at index 0.
  connect(&runner_, &RideRunner::stepped, this, [this](int row) {
    stops_->setCurrentStop(row - 1);
    showProgress();
  });
  connect(trips_, &QTreeWidget::currentItemChanged, this, &RideWindow::fillStops);
  clockTimer_.start();
  refresh();
}

// Brings up to date just what moves with time; the buttons, message and stop list wait for the
// runner's changed signal.
void RideWindow::tick() {
  clock_->setText(runner_.clockText());
  showProgress();
}

// The result of loadRoute is not looked at here: fillTrips asks hasData() itself and leaves the
// list empty without data, and refresh puts up the runner's message.
void RideWindow::showRoute(const QString &route) {
  route_->setText(route);
  // The route's trips are read anew: the stops listed were of the old ones.
  stops_->showTrip(nullptr, nullptr);
  runner_.loadRoute(route);
  fillTrips();
  refresh();
}

// Rebuilds the trip list from the runner's data, in order of first departure. Selecting the first
// trip at the end also fills the stop list, through currentItemChanged.
void RideWindow::fillTrips() {
  trips_->clear();
  if (!runner_.hasData()) return;
  const RideData &data = runner_.data();
  struct Row {
    int first;
    QTreeWidgetItem *item;
  };
  std::vector<Row> rows;
  // Today in the timetable's zone: the trips whose service runs today.
  const QDate today = currentDateTime().toTimeZone(rideTimeZone(data)).date();
  for (const RideTrip &trip : data.trips) {
    const TimetablePlanResult plan = planTimetable(trip.times);
    auto *item = new QTreeWidgetItem;
    const RideService *service = data.service(trip.service);
    // A trip whose service is not found in the data is shown as not running today.
    if (service && service->runsOn(today)) {
      item->setText(5, QStringLiteral("○"));
      item->setToolTip(5, QStringLiteral("本日運行"));
      QFont bold = item->font(0);
      bold.setBold(true);
      for (int c = 0; c < 6; ++c) item->setFont(c, bold);
    } else {
      item->setToolTip(5, QStringLiteral("本日は運休"));
      for (int c = 0; c < 6; ++c) item->setForeground(c, QColor(0x80, 0x80, 0x80));
    }
    // The trip's id is kept as data in column 2; startRide, showOption and fillStops find the trip
    // by it, so all of them must change if the column does.
    item->setData(2, Qt::UserRole, trip.id);
    item->setText(2, trip.id);
    item->setText(3, trip.headsign);
    item->setText(4, serviceDaysText(data, trip));
    if (plan.ok()) {
      item->setText(0, rideTimeText(plan.plan.firstDeparture));
      // firstDeparture is in seconds and endMs in milliseconds from it: 28800 (8:00) with an endMs
      // of 5,400,000 gives 34200, which is 9:30.
      item->setText(1, rideTimeText(int(plan.plan.firstDeparture + plan.plan.endMs / 1000)));
    } else {
      item->setText(0, QStringLiteral("—"));
      item->setToolTip(2, plan.problem);
      item->setForeground(2, QColor(0xb0, 0, 0));
    }
    // -1 marks a trip whose times gave no plan; it stays listed, with the problem as the tooltip
    // on its id.
    rows.push_back({plan.ok() ? plan.plan.firstDeparture : -1, item});
  }
  // Trips without a plan are compared as INT_MAX and so go last: first departures of -1, 30000 and
  // 28800 come out as 28800, 30000, -1. The sort is stable, so trips leaving at the same time keep
  // the order they have in the data.
  std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
    return (a.first < 0 ? INT_MAX : a.first) < (b.first < 0 ? INT_MAX : b.first);
  });
  // The tree takes ownership of the items here. Until then no widget owns them, so an early return
  // added to the loop above would leak them.
  for (const Row &r : rows) trips_->addTopLevelItem(r.item);
  for (int c = 0; c < trips_->columnCount(); ++c) trips_->resizeColumnToContents(c);
  if (trips_->topLevelItemCount() > 0) trips_->setCurrentItem(trips_->topLevelItem(0));
}

// Sets the live controls to a request without starting anything.
void RideWindow::showLive(const LiveRequest &request) {
  byLive_->setChecked(true);
  liveUrl_->setText(RideRunner::withoutKey(request.url));
  // 0 means that no interval was asked for, so the box keeps the one from the settings.
  if (request.pollSeconds > 0) livePoll_->setValue(request.pollSeconds);
  // The same three strings, in the same order, as the entries made by fillLiveTargets: vehicle id,
  // trip id, and the vehicle's key with one character per byte. findData compares the whole list,
  // so the layouts have to stay alike.
  QStringList target{request.target.vehicleId, request.target.tripId,
                     QString::fromLatin1(request.target.vehicleKey)};
  // A vehicle typed (--vehicle) is the one of the feed's list that it names.
  if (target[2].isEmpty() && !target[0].isEmpty())
    for (int i = 0; i < liveTarget_->count(); ++i) {
      const QStringList item = liveTarget_->itemData(i).toStringList();
      // Taking over the whole entry brings its key along, so the findData below meets that entry
      // instead of a second one being added for the same vehicle.
      if (item.size() >= 3 && realtimeIdIs(item[2].toLatin1(), target[0])) target = item;
    }
  // A target the list does not hold is added so that it can be chosen. For vehicle "12" with no
  // feed read yet, an entry with "12" and two empty strings is appended. With neither vehicle nor
  // trip, the first entry, which takes the first vehicle found, serves.
  if (liveTarget_->findData(target) < 0 && !(target[0].isEmpty() && target[1].isEmpty()))
    liveTarget_->addItem(target[0].isEmpty() ? QStringLiteral("便 %1").arg(target[1])
                                             : QStringLiteral("車両 %1").arg(target[0]),
                         target);
  liveTarget_->setCurrentIndex(std::max(0, liveTarget_->findData(target)));
}

// Searches the trips already listed, so showRoute has to come first. A trip id that is not among
// them leaves the selection as it was.
void RideWindow::showOption(const RideOption &option) {
  loop_->setChecked(option.loop);
  switch (option.source) {
    case RideOption::Source::Trip: {
      byTrip_->setChecked(true);
      speed_->setCurrentIndex(std::max(0, speed_->findData(TimetableRide::validSpeed(option.speed))));
      for (int i = 0; i < trips_->topLevelItemCount(); ++i)
        if (trips_->topLevelItem(i)->data(2, Qt::UserRole).toString() == option.trip)
          trips_->setCurrentItem(trips_->topLevelItem(i));
      break;
    }
    case RideOption::Source::Clock:
      byClock_->setChecked(true);
      break;
    case RideOption::Source::Gps:
      byGps_->setChecked(true);
      gpsAddress_->setText(option.gpsAddress);
      break;
    case RideOption::Source::Live:
      showLive(liveRequestOf(option));
      break;
  }
}

// Puts the window in the area's top-right corner and remembers the area for later resizes. An
// invalid area leaves the window where it is and turns keepWithinArea off.
void RideWindow::placeWithin(const QRect &area) {
  area_ = area;
  if (!area_.isValid()) return;
  setMaximumWidth(area_.width());
  adjustSize();
  // adjustSize has to come first, as the position depends on the final width. QRect::right() is
  // the last pixel inside, hence the + 1: in an area 1920 wide starting at 0, a frame of 600 goes
  // to x = 1320.
  move(area_.right() + 1 - frameGeometry().width(), area_.top());
  keepWithinArea();
}

// The window can grow after it was placed, for instance when text wraps onto more lines, so its
// position is checked again at each resize.
void RideWindow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  keepWithinArea();
}

void RideWindow::keepWithinArea() {
  if (!area_.isValid()) return;
  // The area of the screen the window is on now: one moved to another
  // screen stays there.
  const QRect area = availableScreenArea(screen());
  if (area.isValid()) area_ = area;
  // The frame's right and bottom edges stay inside the area, its top-left too
  // when the window is larger than the area.
  const QRect frame = frameGeometry();
  // Right and bottom are corrected first, left and top last, so that the top-left corner wins when
  // the window is too large. In an area from 0 to 1919, a frame 2000 wide at x = 100 is first
  // moved to -80 and then back to 0.
  QPoint to = frame.topLeft();
  if (frame.right() > area_.right()) to.setX(area_.right() + 1 - frame.width());
  if (frame.bottom() > area_.bottom()) to.setY(area_.bottom() + 1 - frame.height());
  to.setX(std::max(to.x(), area_.left()));
  to.setY(std::max(to.y(), area_.top()));
  if (to != frame.topLeft()) move(to);
}

// Rebuilds the box from the runner's latest choices without losing the user's. The chosen data is
// saved before clear(); on the first call the box is empty, the saved value is invalid, and the
// first entry becomes the current one.
void RideWindow::fillLiveTargets() {
  const QVariant chosen = liveTarget_->currentData();
  liveTarget_->clear();
  liveTarget_->addItem(QStringLiteral("（最初に見つかった車両）"), QStringList{QString(), QString(), QString()});
  for (const LiveChoice &c : runner_.liveChoices()) {
    QString text = c.vehicleId.isEmpty() ? QStringLiteral("便 %1").arg(c.tripId)
                                         : QStringLiteral("車両 %1").arg(c.vehicleId);
    // The label is added only when it says more than the id already shown.
    if (!c.label.isEmpty() && c.label != c.vehicleId) text += QStringLiteral("「%1」").arg(c.label);
    if (!c.plate.isEmpty()) text += QStringLiteral("（%1）").arg(c.plate);
    if (!c.vehicleId.isEmpty()) text += QStringLiteral("  便 %1").arg(c.tripId);
    // The id's bytes go with the choice (one character per byte): two ids
    // that are not UTF-8 may show alike, yet are two vehicles.
    const bool byVehicle = !c.vehicleKey.isEmpty();
    // The trip id is left empty for a choice that has a vehicle key. Since findData compares the
    // whole list, the vehicle would otherwise no longer be found once it went on to another trip.
    liveTarget_->addItem(text, QStringList{c.vehicleId, byVehicle ? QString() : c.tripId,
                                           QString::fromLatin1(c.vehicleKey)});
  }
  const int again = chosen.isValid() ? liveTarget_->findData(chosen) : -1;
  if (again >= 0) {
    liveTarget_->setCurrentIndex(again);
  } else if (chosen.isValid() && !chosen.toStringList().join(QString()).isEmpty()) {
    // The vehicle chosen is not in this snapshot: it stays chosen.
    const QStringList t = chosen.toStringList();
    liveTarget_->addItem(t[0].isEmpty() ? QStringLiteral("便 %1（運行情報にありません）").arg(t[1])
                                        : QStringLiteral("車両 %1（運行情報にありません）").arg(t[0]),
                         chosen);
    liveTarget_->setCurrentIndex(liveTarget_->count() - 1);
  }
}

// Starts whichever source is checked, with the controls as they stand. A route typed but not yet
// loaded is loaded first, which also selects its first trip.
void RideWindow::startRide() {
  if (!runner_.hasData() || runner_.route() != route_->text()) showRoute(route_->text());
  // Loading failed; showRoute has already put up the runner's message.
  if (!runner_.hasData()) return;
  if (byLive_->isChecked()) {
    LiveRequest request;
    request.url = liveUrl_->text();
    const QStringList target = liveTarget_->currentData().toStringList();
    // The sizes are checked because a box without a current entry gives an empty list; the request
    // then keeps its default target.
    if (target.size() >= 2) request.target = {target[0], target[1], {}};
    // Undoes the fromLatin1 of fillLiveTargets, which gives back the key's bytes unchanged.
    if (target.size() >= 3) request.target.vehicleKey = target[2].toLatin1();
    request.pollSeconds = livePoll_->value();
    // Set for a start from the window; liveRequestOf, used for the command line, leaves it at its
    // default.
    request.remember = true;
    runner_.followLive(request);
    liveUrl_->setText(RideRunner::withoutKey(request.url));
  } else if (byGps_->isChecked()) {
    runner_.followGps(gpsAddress_->text());
  } else if (byClock_->isChecked()) {
    runner_.followClock(loop_->isChecked());
  } else {
    const QTreeWidgetItem *item = trips_->currentItem();
    // With an empty list there is no current trip, and nothing is started.
    if (!item) return;
    runner_.playTrip(item->data(2, Qt::UserRole).toString(), speed_->currentData().toInt());
  }
}

// Takes the whole display from the runner's present state rather than from what changed, so it can
// be called at any time once the widgets exist.
void RideWindow::refresh() {
  const RideDriver &d = runner_.driver();
  // A source may be set while the driver is still idle, so the state text and the stop button ask
  // for both.
  const bool riding = runner_.mode() != RideRunner::Mode::None;
  state_->setText(riding || d.state() != RideState::Idle ? stateText(d) : QString());
  trip_->setText(runner_.tripText());
  message_->setText(rideMessageInJapanese(runner_.message()));
  clock_->setText(runner_.clockText());
  pause_->setEnabled(d.state() == RideState::Running);
  // A pause that the source itself made cannot be lifted with this button.
  resume_->setEnabled(d.state() == RideState::Paused && d.pauseReason() != RidePause::Source);
  stop_->setEnabled(riding || d.state() != RideState::Idle);
  const QString key = runner_.liveKeyText();
  liveKey_->setText(key.isEmpty() ? QStringLiteral("アクセスキー: なし")
                                  : QStringLiteral("アクセスキー: %1").arg(key));
  const int speedIndex = speed_->findData(runner_.speed());
  // A speed that is not in the box leaves the choice as it is.
  if (speedIndex >= 0) speed_->setCurrentIndex(speedIndex);
  // No row has been stepped to yet while the route is being set, so the first stop is marked.
  if (d.state() == RideState::Starting) stops_->setCurrentStop(0);
  fillStops();
}

QTreeWidget *RideWindow::stopList() const { return stops_->list(); }
QLabel *RideWindow::progressLabel() const { return stops_->progress(); }

// Called both by refresh and by a new selection in the list. While the runner has a trip, that one
// wins, so clicking on other trips during a ride does not change the stops shown.
void RideWindow::fillStops() {
  // The trip being played, else the one chosen in the list.
  const RideTrip *trip = runner_.trip();
  if (!trip && runner_.hasData() && trips_->currentItem())
    trip = runner_.data().trip(trips_->currentItem()->data(2, Qt::UserRole).toString());
  stops_->showTrip(runner_.hasData() ? &runner_.data() : nullptr, trip);
  showProgress();
}

void RideWindow::showProgress() {
  const RideDriver &d = runner_.driver();
  // Compares the trips by address: progress belongs to the stops shown only when they are those of
  // the very trip being ridden, not of one merely selected in the list.
  const bool riding = stops_->trip() && stops_->trip() == runner_.trip() && d.state() != RideState::Idle;
  // The time is read back from the clock's text, so the progress agrees with the clock label and
  // depends on the format of clockText().
  stops_->showProgress(riding, d.state() == RideState::Finished, clockTextMs(runner_.clockText()));
}

}  // namespace dez4
