#include "ride/realtime_feed.h"

#include <gtest/gtest.h>

#include "tests/ride/realtime_feed_builder.h"

namespace dez4 {
namespace {

using test::FeedBuilder;
using test::RtStatus;

TEST(RealtimeFeedTest, ReadsVehiclesAndTripUpdatesWithTheirOfficialFields) {
  FeedBuilder b(1798200000);
  b.vehicle("101", "M1-0700", "S2", 2, realtime::VehiclePosition::STOPPED_AT);
  b.vehicle("102", "M1-0900", "", 0, realtime::VehiclePosition::INCOMING_AT);
  auto *u = b.tripUpdate("M1-0730", "103");
  FeedBuilder::stopTime(u, "S5", 1798200300);
  FeedBuilder::stopTime(u, "S4", 0, 90, true);
  u->mutable_stop_time_update(0)->set_stop_sequence(2);
  const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  EXPECT_EQ(r.feed.version, QStringLiteral("2.0"));
  EXPECT_EQ(r.feed.timestamp, 1798200000);
  ASSERT_EQ(r.feed.vehicles.size(), 2u);
  const RealtimeVehicle &v = r.feed.vehicles[0];
  EXPECT_EQ(v.vehicleId, QStringLiteral("101"));
  EXPECT_EQ(v.label, QStringLiteral("号車 101"));
  EXPECT_EQ(v.tripId, QStringLiteral("M1-0700"));
  EXPECT_EQ(v.stopId, QStringLiteral("S2"));
  EXPECT_EQ(v.stopSequence, 2);
  EXPECT_EQ(v.status, VehicleStopStatus::StoppedAt);
  EXPECT_EQ(r.feed.vehicles[1].stopSequence, -1);
  EXPECT_EQ(r.feed.vehicles[1].status, VehicleStopStatus::IncomingAt);
  ASSERT_EQ(r.feed.tripUpdates.size(), 1u);
  const RealtimeTripUpdate &t = r.feed.tripUpdates[0];
  EXPECT_EQ(t.vehicleId, QStringLiteral("103"));
  ASSERT_EQ(t.stops.size(), 2u);
  EXPECT_EQ(t.stops[0].stopSequence, 2);
  EXPECT_TRUE(t.stops[0].departure.hasTime);
  EXPECT_EQ(t.stops[0].departure.time, 1798200300);
  EXPECT_FALSE(t.stops[0].arrival.hasTime);
  EXPECT_FALSE(t.stops[1].departure.hasTime);
  EXPECT_TRUE(t.stops[1].departure.hasDelay);
  EXPECT_EQ(t.stops[1].departure.delay, 90);
  EXPECT_EQ(r.feed.vehicle(QStringLiteral("102")), &r.feed.vehicles[1]);
  EXPECT_EQ(r.feed.vehicleOnTrip(QStringLiteral("M1-0700")), &r.feed.vehicles[0]);
  EXPECT_EQ(r.feed.tripUpdateOfVehicle(QStringLiteral("103")), &t);
  EXPECT_EQ(r.feed.vehicle(QString()), nullptr);
}

TEST(RealtimeFeedTest, AVehicleWithoutAStatusIsOnItsWayToTheStop) {
  FeedBuilder b(1);
  b.vehicle("1", "T", "S3", 0, realtime::VehiclePosition::IN_TRANSIT_TO);
  b.message().mutable_entity(0)->mutable_vehicle()->clear_current_status();
  const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.feed.vehicles[0].status, VehicleStopStatus::InTransitTo);
}

TEST(RealtimeFeedTest, RefusesWhatIsNoFeedWithAClearMessage) {
  std::string deep;
  // Nested messages beyond protobuf's limit: field 2 (entity) within itself.
  for (int i = 0; i < 200; ++i) deep = std::string("\x12", 1) + char(deep.size()) + deep;
  const struct {
    const char *what;
    QByteArray body;
  } cases[] = {
      {"empty", QByteArray()},
      {"an HTML page", QByteArrayLiteral("<html><body>503 Service Unavailable</body></html>")},
      {"no header", QByteArray("\x12\x03\x0a\x01x", 5)},
      {"a truncated field", QByteArray("\x0a\x10\x0a\x03"
                                       "2.0",
                                       7)},
      {"too deep", QByteArray(deep.data(), qsizetype(deep.size()))},
      {"over the bound", QByteArray(int(kRealtimeFeedMaxBytes + 1), '\0')},
  };
  for (const auto &c : cases) {
    const RealtimeFeedResult r = decodeRealtimeFeed(c.body);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.problem.contains(QStringLiteral("運行情報"))) << c.what;
  }
}

TEST(RealtimeFeedTest, UnknownFieldsOfAFullFeedAreSkipped) {
  // A position (field 2) and an alert entity (field 5) that we do not read.
  FeedBuilder b(5);
  b.vehicle("1", "T", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
  const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes() + QByteArray("\x12\x05\x0a\x01z\x2a\x00", 7));
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  EXPECT_EQ(r.feed.vehicles.size(), 1u);
}

}  // namespace
}  // namespace dez4

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include "ride/realtime_decode_job.h"

namespace dez4 {
namespace {

TEST(RealtimeDecodeJobTest, DecodesOffThisThreadAndAnswersInIt) {
  test::FeedBuilder b(7);
  b.vehicle("1", "T", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
  QObject receiver;
  bool answered = false;
  QThread *answeredIn = nullptr;
  decodeRealtimeFeedInBackground(b.bytes(), &receiver, [&](RealtimeFeedResult r) {
    answered = true;
    answeredIn = QThread::currentThread();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.feed.vehicles.size(), 1u);
  });
  EXPECT_FALSE(answered);  // never within the call
  QElapsedTimer t;
  t.start();
  while (!answered && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(answered);
  EXPECT_EQ(answeredIn, QThread::currentThread());
}

TEST(RealtimeDecodeJobTest, NothingComesOnceTheReceiverIsGone) {
  bool answered = false;
  {
    QObject receiver;
    decodeRealtimeFeedInBackground(QByteArray("junk"), &receiver,
                                   [&](RealtimeFeedResult) { answered = true; });
  }
  QThreadPool::globalInstance()->waitForDone(5000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace dez4
