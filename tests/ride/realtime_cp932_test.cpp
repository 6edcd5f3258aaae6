// A real GTFS-Realtime feed wrote a third of its vehicle ids, labels and
// plates in CP932: they are read as bytes, shown as CP932 where they decode
// so, and a vehicle is followed by its id as the feed gives it.
#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>

#include <QFile>

#include "platform/cp932.h"
#include "ride/live_ride.h"
#include "ride/realtime_feed.h"
#include "tests/ride/realtime_feed_builder.h"

namespace dez4 {
namespace {

using test::FeedBuilder;
using V = realtime::VehiclePosition;

std::string cp932(const char *utf8) { return toCp932(QString::fromUtf8(utf8)).toStdString(); }

// Vehicles: 市営1 in CP932, 市営2 in UTF-8, and two ids of bytes that are
// neither (each shows as replacement characters, yet they are two vehicles).
FeedBuilder cp932Feed() {
  FeedBuilder b(1798200000);
  const std::string ids[] = {cp932("市営1"), "市営2", "\xFF\xFE", "\xFE\xFF"};
  const char *trips[] = {"朝の便-0700", "朝の便-0730", "T3", "T4"};
  for (int i = 0; i < 4; ++i) {
    b.vehicle(ids[i], trips[i], "S1", 0, V::STOPPED_AT);
    auto *d = b.message().mutable_entity(i)->mutable_vehicle()->mutable_vehicle();
    d->set_label(i == 0 ? cp932("みどり号") : std::string("\x82"));  // a lone CP932 lead byte
    if (i == 0) d->set_license_plate(cp932("品川 200 あ 12-34"));
  }
  auto *u = b.tripUpdate("朝の便-0700", cp932("市営1"));
  FeedBuilder::stopTime(u, "S2", 1798200300);
  b.tripUpdate("T9", "\xFF\xFE");
  return b;
}

TEST(RealtimeCp932Test, idsLabelsAndPlatesThatAreNotUtf8AreReadAndShown) {
  static int logged = 0;
  logged = 0;
  google::protobuf::LogHandler *before = google::protobuf::SetLogHandler(
      [](google::protobuf::LogLevel, const char *, int, const std::string &) { ++logged; });
  const RealtimeFeedResult r = decodeRealtimeFeed(cp932Feed().bytes());
  google::protobuf::SetLogHandler(before);
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  EXPECT_EQ(logged, 0);  // the library has no word on the bytes either
  ASSERT_EQ(r.feed.vehicles.size(), 4u);
  const RealtimeVehicle &first = r.feed.vehicles[0];
  EXPECT_EQ(first.vehicleId, QStringLiteral("市営1"));
  EXPECT_EQ(first.vehicleKey, QByteArray::fromStdString(cp932("市営1")));
  EXPECT_EQ(first.label, QStringLiteral("みどり号"));
  EXPECT_EQ(first.plate, QStringLiteral("品川 200 あ 12-34"));
  EXPECT_EQ(first.tripId, QStringLiteral("朝の便-0700"));
  EXPECT_EQ(r.feed.vehicles[1].vehicleId, QStringLiteral("市営2"));
  // Neither UTF-8 nor CP932: the bad bytes replaced, the rest kept.
  EXPECT_EQ(r.feed.vehicles[2].vehicleId, QString(2, QChar::ReplacementCharacter));
  EXPECT_EQ(r.feed.vehicles[1].label, QString(QChar::ReplacementCharacter));
  EXPECT_EQ(r.feed.tripUpdates[0].vehicleId, QStringLiteral("市営1"));
}

TEST(RealtimeCp932Test, aVehicleIsMatchedByItsBytesOrByTheIdTypedInEitherForm) {
  const RealtimeFeedResult r = decodeRealtimeFeed(cp932Feed().bytes());
  ASSERT_TRUE(r.ok());
  const RealtimeFeed &feed = r.feed;
  EXPECT_EQ(feed.vehicle(QStringLiteral("市営1")), &feed.vehicles[0]);
  EXPECT_EQ(feed.vehicle(QStringLiteral("市営2")), &feed.vehicles[1]);
  EXPECT_EQ(feed.vehicle(QStringLiteral("市営3")), nullptr);
  EXPECT_EQ(feed.tripUpdateOfVehicle(QStringLiteral("市営1")), &feed.tripUpdates[0]);
  // Two ids that show alike are told apart by their bytes.
  EXPECT_EQ(feed.vehicleByKey(QByteArray("\xFE\xFF")), &feed.vehicles[3]);
  EXPECT_EQ(feed.vehicleByKey(QByteArray("\xFF\xFE")), &feed.vehicles[2]);
  EXPECT_EQ(feed.tripUpdateOfVehicleKey(QByteArray("\xFF\xFE")), &feed.tripUpdates[1]);
  EXPECT_EQ(feed.vehicleByKey(QByteArray()), nullptr);
  // What the window lists, and what following it finds.
  RideData route;
  for (const char *trip : {"朝の便-0700", "T3", "T4"})
    route.trips.push_back({QString::fromUtf8(trip), {}, {}, {}, 0, {}});
  const std::vector<LiveChoice> choices = liveChoices(feed, route);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].plate, QStringLiteral("品川 200 あ 12-34"));
  EXPECT_EQ(liveVehicle(feed, {choices[2].vehicleId, {}, choices[2].vehicleKey}), &feed.vehicles[3]);
  EXPECT_EQ(liveVehicle(feed, {QStringLiteral("市営1"), {}, {}}), &feed.vehicles[0]);
}

TEST(RealtimeCp932Test, theStopTimesOfAVehicleTypedInUnicodeAreKeptForItsCp932Id) {
  RealtimeStopFilter filter;
  filter.vehicleId = "市営1";
  filter.vehicleIdCp932 = cp932("市営1");
  const RealtimeFeedResult r = decodeRealtimeFeed(cp932Feed().bytes(), &filter);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.feed.tripUpdates[0].stops.size(), 1u);
  EXPECT_FALSE(r.feed.tripUpdates[0].stopsLeftOut);
}

// The fuzzer's seed of such a feed, written byte by byte, decodes as the program's own.
TEST(RealtimeCp932Test, theFuzzSeedOfCp932IdsDecodes) {
  QFile seed(QStringLiteral(DEZ4_FUZZ_CORPUS "/realtime_feed/cp932-vehicle-ids"));
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  const RealtimeFeedResult r = decodeRealtimeFeed(seed.readAll());
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  ASSERT_EQ(r.feed.vehicles.size(), 2u);
  EXPECT_EQ(r.feed.vehicles[0].vehicleId, QStringLiteral("市営1"));
  EXPECT_EQ(r.feed.vehicles[0].plate, QStringLiteral("品川 200 あ 12-34"));
  EXPECT_EQ(r.feed.vehicles[1].vehicleKey, QByteArray("\xFF\xFE"));
  ASSERT_EQ(r.feed.tripUpdates.size(), 1u);
  EXPECT_EQ(r.feed.tripUpdates[0].vehicleId, QStringLiteral("市営1"));
}

}  // namespace
}  // namespace dez4
