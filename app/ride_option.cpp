/*
 * Picks the ride options out of the program's arguments and checks that they make sense together.
 * takeRideOption first walks the arguments once, storing values and noting which options were
 * seen, then judges the combination from that list of names. Both stages report through the same
 * fail lambda, which keeps the first mistake, so a fault in a single value is told before a fault
 * in the combination. The caller has to look at usageError before using the other fields, since
 * they are filled in even when something is wrong.
 */
#include "app/ride_option.h"

#include <algorithm>

#include "ride/timetable_ride.h"

namespace dez4 {

namespace {

QString mistake(const QString &ja, const QString &en) {
  return QStringLiteral("dez4: ") + ja + QStringLiteral(" / ") + en;
}

// A new option has to be added to this list first; a name not found here is left among the
// arguments for the program's other options.
bool isRideOption(const QString &name) {
  static const QStringList names{"--ride", "--trip",    "--speed", "--live", "--vehicle",
                                 "--poll", "--clock",   "--loop",  "--gps"};
  return names.contains(name);
}

// Every ride option but these needs a value; --gps may be given one.
bool needsValue(const QString &name) {
  return name != QLatin1String("--clock") && name != QLatin1String("--loop") && name != QLatin1String("--gps");
}

// For --gps the value is optional: it is picked up when there is one, and its absence is no
// mistake.
bool takesValue(const QString &name) { return needsValue(name) || name == QLatin1String("--gps"); }

// Built from kSpeeds, so the error message follows the table when a speed is added or removed.
QString speedsText() {
  QStringList speeds;
  for (const int s : TimetableRide::kSpeeds) speeds << QString::number(s);
  return speeds.join(QStringLiteral(", "));
}

}  // namespace

RideOption takeRideOption(QStringList &arguments) {
  RideOption option;
  QStringList rest;
  QStringList seen;
  // The first mistake is the one told; the rest of the ride's options are
  // still taken out, so that none of them is read as an unknown argument.
  const auto fail = [&option](const QString &ja, const QString &en) {
    if (option.usageError.isEmpty()) option.usageError = mistake(ja, en);
  };
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &argument = arguments[i];
    // The split is at the first '=', so --live=URL keeps any further '=' inside the URL. An
    // argument that does not start with "--" is not split at all.
    const qsizetype equals = argument.startsWith(QLatin1String("--")) ? argument.indexOf(u'=') : -1;
    const QString name = equals < 0 ? argument : argument.left(equals);
    if (!isRideOption(name)) {
      rest << argument;
      continue;
    }
    // A repeated option is still read to its end, so its value does not stay behind as a stray
    // argument; the later value overwrites the earlier one.
    if (seen.contains(name))
      fail(QStringLiteral("%1 が二度あります").arg(name), QStringLiteral("%1 given twice").arg(name));
    seen << name;
    QString value;
    bool hasValue = false;
    if (equals >= 0) {
      if (!takesValue(name)) {
        fail(QStringLiteral("%1 は値を取りません").arg(name), QStringLiteral("%1 takes no value").arg(name));
        continue;
      }
      value = argument.mid(equals + 1);
      // "--gps=" arrives here with an empty value and is accepted, with the same result as a bare
      // --gps.
      hasValue = true;
    } else if (takesValue(name) && i + 1 < arguments.size() &&
               !arguments[i + 1].startsWith(QLatin1String("--"))) {
      // The value is consumed here by moving the index on. A next argument starting with "--" is
      // not taken: in "--trip --speed 5", --trip is reported as lacking its value and --speed is
      // still read as an option. A value that does start with "--" has to be joined with '='.
      value = arguments[++i];
      hasValue = true;
    }
    if (needsValue(name) && (!hasValue || value.isEmpty())) {
      fail(QStringLiteral("%1 の後に値が要ります").arg(name), QStringLiteral("%1 needs a value").arg(name));
      // The ride was asked for even though its route is missing, so the check for a missing --ride
      // further down does not apply.
      if (name == QLatin1String("--ride")) option.given = true;
      continue;
    }
    if (name == QLatin1String("--ride")) {
      option.given = true;
      option.route = value;
    } else if (name == QLatin1String("--trip")) {
      option.trip = value;
    } else if (name == QLatin1String("--speed")) {
      bool ok = false;
      option.speed = value.toInt(&ok);
      // A failed toInt leaves 0 in speed, so ok is tested too. A speed counts as good when
      // validSpeed gives it back unchanged.
      if (!ok || TimetableRide::validSpeed(option.speed) != option.speed)
        fail(QStringLiteral("--speed %1 は使えません（%2 のどれか）").arg(value, speedsText()),
             QStringLiteral("--speed %1: the speed is one of %2").arg(value, speedsText()));
    } else if (name == QLatin1String("--live")) {
      option.liveUrl = value;
    } else if (name == QLatin1String("--vehicle")) {
      option.vehicle = value;
    } else if (name == QLatin1String("--poll")) {
      bool ok = false;
      option.pollSeconds = value.toInt(&ok);
      // 0 is refused here because pollSeconds 0 already means that no --poll was given and the
      // setting's interval applies.
      if (!ok || option.pollSeconds < 1 || option.pollSeconds > 120)
        fail(QStringLiteral("--poll %1 は使えません（1 から 120 までの秒数）").arg(value),
             QStringLiteral("--poll %1: the poll is 1 to 120 seconds").arg(value));
    } else if (name == QLatin1String("--gps")) {
      option.gpsAddress = value;
    }
  }
  arguments = rest;
  // Goes by the names seen, not by the stored values, so a bare --gps counts as a source although
  // its address is empty.
  const auto given = [&seen](const char *name) { return seen.contains(QLatin1String(name)); };
  const bool trip = given("--trip"), clock = given("--clock"), gps = given("--gps"), live = given("--live"),
             vehicle = given("--vehicle"), poll = given("--poll"), speed = given("--speed"),
             loop = given("--loop");
  // Without any ride option the result is the default one: not given, and no error.
  if (seen.isEmpty()) return option;
  // With --live, --trip names the trip followed, not a source of its own.
  const int sources = int(trip && !live) + int(clock) + int(gps) + int(live);
  // The order of these checks matters, as the first that applies gives the message. "--trip T
  // --clock" counts 2 sources and is refused, while "--live URL --trip T" counts 1 and passes.
  // From the --vehicle checks on, exactly one source is known to be chosen.
  if (!option.given)
    fail(QStringLiteral("%1 には --ride 系統 が要ります").arg(seen.front()),
         QStringLiteral("%1 needs --ride ROUTE").arg(seen.front()));
  else if (option.route.size() > 5 ||
           !std::all_of(option.route.begin(), option.route.end(),
                        [](QChar c) { return c >= u'0' && c <= u'9'; }))
    fail(QStringLiteral("--ride %1: 系統は 5 桁までの数字です").arg(option.route),
         QStringLiteral("--ride %1: ROUTE is up to five digits").arg(option.route));
  else if (sources == 0)
    fail(QStringLiteral("--ride には --trip, --clock, --gps, --live のどれかが要ります"),
         QStringLiteral("--ride needs one of --trip, --clock, --gps, --live"));
  else if (sources > 1)
    fail(QStringLiteral("--trip, --clock, --gps, --live は一つだけ選びます"),
         QStringLiteral("choose only one of --trip, --clock, --gps, --live"));
  else if (live && trip && vehicle)
    fail(QStringLiteral("--vehicle と --trip は一緒に使えません"),
         QStringLiteral("--vehicle and --trip cannot be used together"));
  else if (vehicle && !live)
    fail(QStringLiteral("--vehicle は --live と使います"), QStringLiteral("--vehicle goes with --live"));
  else if (poll && !live)
    fail(QStringLiteral("--poll は --live と使います"), QStringLiteral("--poll goes with --live"));
  else if (speed && (!trip || live))
    fail(QStringLiteral("--speed は --trip と使います"), QStringLiteral("--speed goes with --trip"));
  else if (loop && !clock)
    fail(QStringLiteral("--loop は --clock と使います"), QStringLiteral("--loop goes with --clock"));
  // Live is asked before Trip, because --trip beside --live names the trip to follow. The last
  // branch is also reached when no source was given, but usageError is set by then.
  option.source = live    ? RideOption::Source::Live
                  : trip  ? RideOption::Source::Trip
                  : clock ? RideOption::Source::Clock
                          : RideOption::Source::Gps;
  option.loop = loop;
  return option;
}
// The speeds and the poll range are written out by hand in both languages; a change to kSpeeds or
// to the limits in takeRideOption has to be repeated here.
QString rideUsage() {
  return QStringLiteral(
      "自動運行: dez4 --ride 系統 --trip 便ID [--speed 1|2|5|10|30|60]\n"
      "          dez4 --ride 系統 --clock [--loop]\n"
      "          dez4 --ride 系統 --gps [ホスト:ポート]\n"
      "          dez4 --ride 系統 --live URL [--vehicle 車両ID | --trip 便ID] [--poll 秒]\n"
      "  運行データ（系統ride.csv）で表示器を自動で進めます: 便を一つその速さで、時刻表を時計どおりに"
      "（--loop で毎日）、GPS（gpsd、既定 localhost:2947）で、または事業者の GTFS-Realtime 運行情報で"
      "実際のバスを追って（--poll 1〜120 秒ごと、既定 15 "
      "秒。車両も便も指定しないときは系統で最初に見つかった車両。"
      "アクセスキーは設定か環境変数 DEZ4_FEED_KEY）\n"
      "automatic ride: dez4 --ride ROUTE --trip TRIP_ID [--speed 1|2|5|10|30|60]\n"
      "                dez4 --ride ROUTE --clock [--loop]\n"
      "                dez4 --ride ROUTE --gps [HOST:PORT]\n"
      "                dez4 --ride ROUTE --live URL [--vehicle ID | --trip TRIP_ID] [--poll SECONDS]\n"
      "  drives the board from the route's ride file (ROUTEride.csv): one trip at a speed, the timetable at "
      "the clock's time (--loop: day after day), a GPS receiver through gpsd (default localhost:2947), or a "
      "real bus followed through its operator's GTFS-Realtime feed (--poll 1-120 seconds, default 15; with "
      "neither --vehicle nor --trip, the first vehicle the feed shows on the route; an access key comes from "
      "the settings or DEZ4_FEED_KEY)\n");
}

}  // namespace dez4
