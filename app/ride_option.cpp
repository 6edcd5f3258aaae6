/*
 * Takes the ride options out of the command line's arguments and turns them into one RideOption. A
 * single pass over the list fills in the values, notes which options were seen and sets the other
 * arguments aside. The options are then checked against one another, because which of them go
 * together is known only at the end. A problem comes back as a text in usageError, so the caller
 * has to look there before using the other fields.
 */
#include "app/ride_option.h"

#include <algorithm>

#include "ride/timetable_ride.h"

namespace dez4 {

// A missing or unusable value returns from inside the loop and leaves arguments as they were. A
// wrong combination is found after the loop, and by then the ride options are taken out even
// though usageError is set.
RideOption takeRideOption(QStringList &arguments) {
  RideOption option;
  QStringList rest;
  // Presence is kept apart from the values: --speed 1 leaves option.speed at its default, and only
  // the flag lets --speed 1 with --clock be refused.
  bool trip = false, clock = false, gps = false, speed = false, loop = false, live = false, vehicle = false,
       poll = false;
  // Moves i on to the value, so the loop does not meet it again as an argument. A next word
  // beginning with -- counts as no value: --trip --speed 5 reports --trip, with i and into
  // unchanged.
  const auto value = [&](qsizetype &i, QString &into) {
    if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
      option.usageError = QStringLiteral("%1 の後に値が要ります / %1 needs a value").arg(arguments[i]);
      return false;
    }
    into = arguments[++i];
    return true;
  };
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    QString text;
    if (a == QLatin1String("--ride")) {
      if (!value(i, option.route)) return option;
      option.given = true;
    } else if (a == QLatin1String("--trip")) {
      if (!value(i, option.trip)) return option;
      trip = true;
    } else if (a == QLatin1String("--speed")) {
      if (!value(i, text)) return option;
      bool ok = false;
      option.speed = text.toInt(&ok);
      // A speed that validSpeed() would change is refused here instead of being quietly replaced.
      if (!ok || TimetableRide::validSpeed(option.speed) != option.speed) {
        option.usageError = QStringLiteral(
            "--speed は 1, 2, 5, 10, 30, 60 のどれかです / --speed is one of 1, 2, 5, 10, 30, 60");
        return option;
      }
      speed = true;
    } else if (a == QLatin1String("--live")) {
      if (!value(i, option.liveUrl)) return option;
      live = true;
    } else if (a == QLatin1String("--vehicle")) {
      if (!value(i, option.vehicle)) return option;
      vehicle = true;
    } else if (a == QLatin1String("--poll")) {
      if (!value(i, text)) return option;
      bool ok = false;
      option.pollSeconds = text.toInt(&ok);
      // 0 is refused too, because pollSeconds 0 stands for the setting's interval.
      if (!ok || option.pollSeconds < 1 || option.pollSeconds > 120) {
        option.usageError =
            QStringLiteral("--poll は 1 から 120 までの秒数です / --poll is 1 to 120 seconds");
        return option;
      }
      poll = true;
    } else if (a == QLatin1String("--clock")) {
      clock = true;
    } else if (a == QLatin1String("--loop")) {
      loop = true;
    } else if (a == QLatin1String("--gps")) {
      gps = true;
      // The address is optional: in --gps --ride 12 it stays empty, while a following word without
      // -- is taken as the address.
      if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
        option.gpsAddress = arguments[++i];
    } else {
      rest << a;
    }
  }
  const bool any = option.given || trip || clock || gps || speed || loop || live || vehicle || poll;
  if (any) {
    // With --live, --trip names the trip followed, not a source of its own.
    const int sources = int(trip && !live) + int(clock) + int(gps) + int(live);
    // Only the first problem is reported. --live U --trip T --speed 5 counts as one source
    // (0+0+0+1) and passes that check, then fails at --speed because live is set.
    if (!option.given)
      option.usageError = QStringLiteral("--ride ROUTE が要ります / --ride ROUTE is needed");
    else if (option.route.isEmpty() || option.route.size() > 5 ||
             !std::all_of(option.route.begin(), option.route.end(),
                          [](QChar c) { return c >= u'0' && c <= u'9'; }))
      option.usageError = QStringLiteral("系統は 5 桁までの数字です / ROUTE is up to five digits");
    else if (sources != 1)
      option.usageError = QStringLiteral(
          "--trip, --clock, --gps, --live のどれか一つを選びます / choose one of --trip, --clock, --gps, "
          "--live");
    else if (live && trip && vehicle)
      option.usageError = QStringLiteral(
          "--vehicle と --trip は一緒に使えません / --vehicle and --trip cannot be used together");
    else if ((vehicle || poll) && !live)
      option.usageError =
          QStringLiteral("--vehicle と --poll は --live と使います / --vehicle and --poll go with --live");
    else if (speed && (!trip || live))
      option.usageError = QStringLiteral("--speed は --trip と使います / --speed goes with --trip");
    else if (loop && !clock)
      option.usageError = QStringLiteral("--loop は --clock と使います / --loop goes with --clock");
    // Live is tested before Trip because --trip may accompany --live.
    option.source = live    ? RideOption::Source::Live
                    : trip  ? RideOption::Source::Trip
                    : clock ? RideOption::Source::Clock
                            : RideOption::Source::Gps;
    option.loop = loop;
  }
  arguments = rest;
  return option;
}

// The speeds and the 1 to 120 seconds given here repeat the limits checked in takeRideOption(), so
// change both together.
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
