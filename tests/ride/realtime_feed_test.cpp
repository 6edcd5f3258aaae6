/*
 * Tests the GTFS-Realtime decoder and its background variant by building protobuf messages,
 * turning them into bytes and comparing the plain structs that come back. FeedBuilder makes most
 * of the input, while raw byte strings stand in for bodies it cannot produce, such as truncated or
 * headerless ones. The decoder tests call decodeRealtimeFeed directly and share no state, apart
 * from protobuf's process-wide log handler, which one test replaces and puts back. The last two
 * tests need a running Qt event loop, since the background answer reaches its receiver through it.
 */
#include "ride/realtime_feed.h"

#include <google/protobuf/stubs/logging.h>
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
  // The builder has no parameter for a trip update's stop sequence, so it is set on the message
  // directly.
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
  // The builder leaves out a sequence of 0, so this vehicle has none in the feed, and the decoder
  // must report that as -1 and not as stop 0.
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
  // The lookups return pointers into the feed's own vectors, so addresses are compared; such a
  // pointer is good only while r.feed lives unchanged.
  EXPECT_EQ(r.feed.vehicle(QStringLiteral("102")), &r.feed.vehicles[1]);
  EXPECT_EQ(r.feed.vehicleOnTrip(QStringLiteral("M1-0700")), &r.feed.vehicles[0]);
  EXPECT_EQ(r.feed.tripUpdateOfVehicle(QStringLiteral("103")), &t);
  // An empty id must match nothing, or a ride with no vehicle chosen would pick up some vehicle.
  EXPECT_EQ(r.feed.vehicle(QString()), nullptr);
}

TEST(RealtimeFeedTest, AVehicleWithoutAStatusIsOnItsWayToTheStop) {
  FeedBuilder b(1);
  b.vehicle("1", "T", "S3", 0, realtime::VehiclePosition::IN_TRANSIT_TO);
  // The builder sets a status on every vehicle, so it is cleared here to make the field absent
  // from the bytes.
  b.message().mutable_entity(0)->mutable_vehicle()->clear_current_status();
  const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.feed.vehicles[0].status, VehicleStopStatus::InTransitTo);
}

// Times no clock can hold (past the year 9999, up to 2^64 - 1 in the feed)
// are as good as none: in milliseconds they would overflow.
TEST(RealtimeFeedTest, TimesPastAnyClockReadAsNotGiven) {
  // The first value is one second past the last one accepted, the last is 2^64 - 1, the largest
  // the unsigned field can carry.
  for (const quint64 when : {quint64(253402300800), quint64(1224979098644774911), ~quint64(0)}) {
    SCOPED_TRACE(when);
    FeedBuilder b(when);
    b.vehicle("1", "T", "S3", 0, realtime::VehiclePosition::IN_TRANSIT_TO);
    b.message().mutable_entity(0)->mutable_vehicle()->set_timestamp(when);
    auto *u = b.tripUpdate("T", "1");
    // A stop's time is signed in the feed, so the top bit is masked off to keep it positive: 2^64
    // - 1 becomes 2^63 - 1, still far past the limit, while the first value is unchanged.
    FeedBuilder::stopTime(u, "S3", qint64(when & 0x7fffffffffffffff));
    const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    EXPECT_EQ(r.feed.timestamp, 0);
    EXPECT_EQ(r.feed.vehicles[0].timestamp, 0);
    EXPECT_FALSE(r.feed.tripUpdates[0].stops[0].departure.hasTime);
  }
  // The other side of the boundary: 23:59:59 UTC on the last day of 9999 is still a time and must
  // come through as it is.
  FeedBuilder b(253402300799);
  const RealtimeFeedResult last = decodeRealtimeFeed(b.bytes());
  EXPECT_EQ(last.feed.timestamp, 253402300799);
}

TEST(RealtimeFeedTest, RefusesWhatIsNoFeedWithAClearMessage) {
  std::string deep;
  // Nested messages beyond protobuf's limit: field 2 (entity) within itself.
  for (int i = 0; i < 200; ++i) deep = std::string("\x12", 1) + char(deep.size()) + deep;
  // Lengths are given explicitly because a body may hold a zero byte, which would end a C string
  // early. The literals are split before "2.0" since a hex escape takes in every hex digit after
  // it. In the truncated case the length byte 0x10 promises 16 bytes and only 5 follow.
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
      {"a header without its version", QByteArray("\x0a\x02\x18\x05", 4)},
      {"an entity without its id", QByteArray("\x0a\x05\x0a\x03"
                                              "2.0\x12\x02\x22\x00",
                                              11)},
  };
  // A hostile feed polled every second must not fill the log: the library
  // says nothing of what it refuses.
  static int logged = 0;
  // The counter is static so that the handler lambda can use it without a capture and still
  // convert to a plain function pointer. A static keeps its value between runs in one process,
  // hence the reset.
  logged = 0;
  google::protobuf::LogHandler *before = google::protobuf::SetLogHandler(
      [](google::protobuf::LogLevel, const char *, int, const std::string &) { ++logged; });
  // The checks in this loop are EXPECTs, which carry on after a failure; an ASSERT would return
  // from the test with the counting handler still installed.
  for (const auto &c : cases) {
    const RealtimeFeedResult r = decodeRealtimeFeed(c.body);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.problem.contains(QStringLiteral("運行情報"))) << c.what;
  }
  google::protobuf::SetLogHandler(before);
  EXPECT_EQ(logged, 0);
}

TEST(RealtimeFeedTest, UnknownFieldsOfAFullFeedAreSkipped) {
  // A position (field 2) and an alert entity (field 5) that we do not read.
  FeedBuilder b(5);
  b.vehicle("1", "T", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
  // Serialized protobuf messages can be joined end to end: a repeated field in the added bytes
  // appends to the list. The extra entity carries no vehicle, so the count stays at 1.
  const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes() + QByteArray("\x12\x05\x0a\x01z\x2a\x00", 7));
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  EXPECT_EQ(r.feed.vehicles.size(), 1u);
}

// The stop times of trips nobody follows are skipped as bytes; the rest of
// each trip update is read as before.
TEST(RealtimeFeedTest, AFilterKeepsTheStopTimesOfTheTripsAndVehicleFollowedOnly) {
  FeedBuilder b(1798200000);
  for (const char *trip : {"M1-0700", "M1-0900", "X-1"}) {
    auto *u = b.tripUpdate(trip, std::string("car-") + trip);
    u->set_timestamp(1798199990);
    FeedBuilder::stopTime(u, "S1", 1798200300);
    FeedBuilder::stopTime(u, "S2", 1798200600);
  }
  // A damaged stop time in a trip left out does not matter; in one kept it does.
  auto *odd = b.tripUpdate("Z-9");
  odd->add_stop_time_update()->set_stop_id(std::string("\xff\xfe", 2));
  QByteArray bytes = b.bytes();
  RealtimeStopFilter filter;
  // A trip keeps its stop times when either its trip id or its vehicle id matches. M1-0700 is kept
  // by the first, X-1 by the second through its vehicle car-X-1, and M1-0900 by neither.
  filter.tripIds = {"M1-0700"};
  filter.vehicleId = "car-X-1";
  const RealtimeFeedResult r = decodeRealtimeFeed(bytes, &filter);
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  // Filtering drops stop times, not trip updates, so all four are still listed, in feed order.
  ASSERT_EQ(r.feed.tripUpdates.size(), 4u);
  const auto &kept = r.feed.tripUpdates[0], &left = r.feed.tripUpdates[1], &byVehicle = r.feed.tripUpdates[2];
  EXPECT_EQ(kept.stops.size(), 2u);
  EXPECT_FALSE(kept.stopsLeftOut);
  EXPECT_EQ(kept.stops[1].departure.time, 1798200600);
  EXPECT_EQ(left.tripId, QStringLiteral("M1-0900"));
  EXPECT_EQ(left.vehicleId, QStringLiteral("car-M1-0900"));
  EXPECT_EQ(left.timestamp, 1798199990);
  EXPECT_TRUE(left.stops.empty());
  // The flag tells a trip whose stops were filtered out from one that had none in the feed.
  EXPECT_TRUE(left.stopsLeftOut);
  EXPECT_EQ(byVehicle.stops.size(), 2u);
  // Without a filter every trip keeps its stop times.
  const RealtimeFeedResult all = decodeRealtimeFeed(bytes);
  ASSERT_TRUE(all.ok()) << all.problem.toStdString();
  EXPECT_EQ(all.feed.tripUpdates[1].stops.size(), 2u);
  EXPECT_EQ(all.feed.tripUpdates[1].timestamp, 1798199990);
}

// The feed read field by field gives what protobuf's own parse of the whole
// message gives, for a feed whose entities hold both kinds and fields come
// in any order.
TEST(RealtimeFeedTest, ReadsWhatTheWholeMessageParseReads) {
  FeedBuilder b(1798200000);
  // The remainders vary which fields are present: every third vehicle has no stop id, every fourth
  // no sequence, and every second trip update no timestamp. Entity 10 gets 10 % 7 = 3 stops: S0
  // and S2 with a time, S1 with only a delay of 1.
  for (int i = 0; i < 30; ++i) {
    const std::string id = std::to_string(i);
    b.vehicle(id, "T" + id, i % 3 ? "S" + id : "", i % 4, RtStatus(i % 3));
    // vehicle() has just appended its entity, so the last one is taken and given a trip update
    // too.
    auto *u = b.message().mutable_entity(b.message().entity_size() - 1)->mutable_trip_update();
    u->mutable_trip()->set_trip_id("T" + id);
    u->mutable_trip()->set_route_id("R" + std::to_string(i % 5));
    if (i % 2) u->set_timestamp(quint64(1798199000 + i));
    for (int s = 0; s < i % 7; ++s)
      FeedBuilder::stopTime(u, "S" + std::to_string(s), 1798200000 + s * 60, s, s % 2);
  }
  // Fields in the reverse of their numbers' order, as a feed may send them:
  // each entity's position, then its trip update, then its id; the header last.
  const auto field = [](int number, const std::string &bytes) {
    // The tag byte is the field number shifted by three, plus wire type 2 for length-delimited
    // data; field 4 gives 0x22. One byte is enough only for numbers up to 15.
    std::string out(1, char(number << 3 | 2));
    // Writes the length as a varint, low seven bits first, with the high bit set while more
    // follow: 300 becomes 0xac 0x02. The exit test comes after the write, so an empty field still
    // gets its single zero byte.
    for (quint32 n = quint32(bytes.size());; n >>= 7) {
      out += char((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
      if (n <= 0x7f) break;
    }
    return out + bytes;
  };
  std::string reversed;
  for (const auto &e : b.message().entity()) {
    const std::string entity = field(4, e.vehicle().SerializePartialAsString()) +
                               field(3, e.trip_update().SerializePartialAsString()) + field(1, e.id());
    reversed += field(2, entity);
  }
  // With the header last, the decoder has to take in entities before it has seen a version or
  // timestamp.
  reversed += field(1, b.message().header().SerializeAsString());
  realtime::FeedMessage whole;
  // The reference is parsed from the normal field order, so both sides hold the same data and
  // differ only in how the bytes were arranged.
  ASSERT_TRUE(whole.ParseFromString(b.message().SerializeAsString()));
  const RealtimeFeedResult r = decodeRealtimeFeed(QByteArray(reversed.data(), qsizetype(reversed.size())));
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  EXPECT_EQ(r.feed.timestamp, 1798200000);
  ASSERT_EQ(r.feed.vehicles.size(), size_t(whole.entity_size()));
  ASSERT_EQ(r.feed.tripUpdates.size(), size_t(whole.entity_size()));
  for (int i = 0; i < whole.entity_size(); ++i) {
    const auto &e = whole.entity(i);
    const RealtimeVehicle &v = r.feed.vehicles[size_t(i)];
    EXPECT_EQ(v.entityId.toStdString(), e.id());
    EXPECT_EQ(v.stopId.toStdString(), e.vehicle().stop_id());
    // Protobuf's getter returns 0 for an absent sequence, so presence is asked first to expect the
    // decoder's -1.
    EXPECT_EQ(v.stopSequence,
              e.vehicle().has_current_stop_sequence() ? int(e.vehicle().current_stop_sequence()) : -1);
    EXPECT_EQ(int(v.status), int(e.vehicle().current_status()));
    const RealtimeTripUpdate &u = r.feed.tripUpdates[size_t(i)];
    EXPECT_EQ(u.routeId.toStdString(), e.trip_update().trip().route_id());
    EXPECT_EQ(u.timestamp, qint64(e.trip_update().timestamp()));
    // The sizes must agree before the loop below indexes into u.stops, so a mismatch ends the test
    // here.
    ASSERT_EQ(u.stops.size(), size_t(e.trip_update().stop_time_update_size()));
    for (int s = 0; s < e.trip_update().stop_time_update_size(); ++s) {
      const auto &st = e.trip_update().stop_time_update(s);
      EXPECT_EQ(u.stops[size_t(s)].stopId.toStdString(), st.stop_id());
      EXPECT_EQ(u.stops[size_t(s)].departure.hasDelay, st.departure().has_delay());
      // For a stop with only a delay protobuf's getter gives 0, so the decoder must leave its time
      // at 0 as well.
      EXPECT_EQ(u.stops[size_t(s)].departure.time, st.departure().time());
    }
  }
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
  // The answer waits for this thread's event loop, which has not run yet, so the flag is still
  // false however fast the decoding was.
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
    // The receiver dies at the end of this block, right after the call and before any event is
    // processed.
    QObject receiver;
    decodeRealtimeFeedInBackground(QByteArray("junk"), &receiver,
                                   [&](RealtimeFeedResult) { answered = true; });
  }
  // Work in the global pool is given up to 5 s to finish and then pending events are delivered;
  // checking the flag sooner could pass merely because the answer had not yet arrived.
  QThreadPool::globalInstance()->waitForDone(5000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace dez4
