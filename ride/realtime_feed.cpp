/*
 * Turns the bytes of a GTFS-Realtime body into a RealtimeFeed and finds vehicles and trip updates
 * in it. decodeRealtimeFeed() checks the size, then FeedReader walks the header and the entities,
 * parsing the parts it keeps and noting stop times as byte ranges until it knows whether they are
 * wanted. One malformed part that is read fails the whole feed. The lookups return the first match
 * as a pointer into the feed's own lists, or null, so the feed must stay alive and unchanged while
 * the pointer is used.
 */
#include "ride/realtime_feed.h"

#include <QStringDecoder>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <cstdint>
#include <limits>
#include <unordered_map>

#include "gtfs_realtime.pb.h"
#include "platform/cp932.h"

namespace dez4 {
namespace {

// Bytes that are not UTF-8 become replacement characters here; realtimeText() is for fields that
// may be in CP932.
QString text(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Sequence numbers past what a route can hold are as good as none.
int sequence(bool has, quint32 value) { return has && value <= 1000000 ? int(value) : -1; }

// A time past the year 9999 is as good as none: in milliseconds it would
// not fit the clock's type.
constexpr qint64 kLatestSeconds = 253402300799;

// Compared while still unsigned, so a huge value cannot turn negative in the cast. 0 stands for no
// time.
qint64 seconds(quint64 value) { return value > quint64(kLatestSeconds) ? 0 : qint64(value); }

// The getter for an absent event gives an empty message, so its presence comes separately in has.
// An event with time 0 and delay 120 comes out with hasTime false, hasDelay true and delay 120.
RealtimeStopEvent stopEvent(bool has, const realtime::TripUpdate::StopTimeEvent &e) {
  RealtimeStopEvent out;
  if (!has) return out;
  out.hasTime = e.has_time() && e.time() > 0 && e.time() <= kLatestSeconds;
  out.time = out.hasTime ? e.time() : 0;
  out.hasDelay = e.has_delay();
  out.delay = e.delay();
  return out;
}

RealtimeVehicle vehicleOf(QString entityId, const realtime::VehiclePosition &v) {
  RealtimeVehicle out;
  out.entityId = std::move(entityId);
  // The raw bytes are kept beside the text because decoding may lose some of them; ids are matched
  // by these bytes.
  out.vehicleKey = QByteArray::fromStdString(v.vehicle().id());
  out.vehicleId = realtimeText(v.vehicle().id());
  out.label = realtimeText(v.vehicle().label());
  out.plate = realtimeText(v.vehicle().license_plate());
  out.tripId = text(v.trip().trip_id());
  out.routeId = text(v.trip().route_id());
  out.stopSequence = sequence(v.has_current_stop_sequence(), v.current_stop_sequence());
  // Keeps the number as sent, even one that sequence() drops: 2000000 gives stopSequence -1 but
  // givenStopSequence 2000000.
  out.givenStopSequence = v.has_current_stop_sequence() ? qint64(v.current_stop_sequence()) : -1;
  out.stopId = text(v.stop_id());
  // A position without a status ends in the default branch, as GTFS-Realtime's default is
  // IN_TRANSIT_TO.
  switch (v.current_status()) {
    case realtime::VehiclePosition::INCOMING_AT:
      out.status = VehicleStopStatus::IncomingAt;
      break;
    case realtime::VehiclePosition::STOPPED_AT:
      out.status = VehicleStopStatus::StoppedAt;
      break;
    default:
      out.status = VehicleStopStatus::InTransitTo;
      break;
  }
  out.timestamp = seconds(v.timestamp());
  return out;
}

using google::protobuf::io::CodedInputStream;
using Wire = google::protobuf::internal::WireFormatLite;

// The bytes of a length-delimited field, inside the message being read.
struct Bytes {
  // Points into the body being decoded without a copy, so it is valid only as long as that body.
  const quint8 *data = nullptr;
  int size = 0;
};

// base must be the start of the data the stream was made on, since CurrentPosition() counts from
// there. A length byte of 5 at offset 10 gives offsets 11 to 15 and leaves the stream at 16.
// Skip() fails when fewer bytes remain, so a range never reaches past the message.
bool readBytes(CodedInputStream &in, const quint8 *base, Bytes &out) {
  quint32 length = 0;
  if (!in.ReadVarint32(&length) || length > quint32(std::numeric_limits<int>::max())) return false;
  out = {base + in.CurrentPosition(), int(length)};
  return in.Skip(int(length));
}

// Parsed with its required fields checked, without the library's log line
// for a message that lacks one (a hostile feed would fill the log).
bool parsed(google::protobuf::MessageLite &message, const quint8 *data, int size) {
  return message.ParsePartialFromArray(data, size) && message.IsInitialized();
}

// Checked together with the field number: a known number with another wire type is skipped like an
// unknown field.
bool isBytes(quint32 tag) { return Wire::GetTagWireType(tag) == Wire::WIRETYPE_LENGTH_DELIMITED; }

// The feed is read field by field here, not as one message, so that the
// stop times of trips nobody follows are skipped over as bytes; each part
// that is kept is parsed by the generated code (with its checks). The
// messages are reused from entity to entity.
class FeedReader {
 public:
  FeedReader(RealtimeFeed &feed, const RealtimeStopFilter *keep) : feed_(feed), keep_(keep) {}

  bool read(const QByteArray &body) {
    const auto *base = reinterpret_cast<const quint8 *>(body.constData());
    CodedInputStream in(base, int(body.size()));
    bool hasHeader = false;
    while (const quint32 tag = in.ReadTag()) {
      const int field = Wire::GetTagFieldNumber(tag);
      if ((field == 1 || field == 2) && isBytes(tag)) {
        Bytes b;
        if (!readBytes(in, base, b)) return false;
        if (field == 1) {
          if (!parsed(header_, b.data, b.size)) return false;
          hasHeader = true;
        } else if (!entity(b)) {
          return false;
        }
      } else if (!Wire::SkipField(&in, tag)) {
        return false;
      }
    }
    // ReadTag() returns 0 both at the end and on a bad tag; ConsumedEntireMessage() tells the two
    // apart. A feed without a header is refused as well.
    if (!in.ConsumedEntireMessage() || !hasHeader) return false;
    feed_.version = text(header_.gtfs_realtime_version());
    feed_.timestamp = seconds(header_.timestamp());
    return true;
  }

 private:
  // The parts are only noted in the loop and used after it, because fields may come in any order
  // and the id is needed for both. When a field is repeated, the last one counts. An entity with
  // neither a trip update nor a vehicle, such as an alert, adds nothing.
  bool entity(const Bytes &e) {
    CodedInputStream in(e.data, e.size);
    Bytes id, trip, vehicle;
    bool hasId = false, hasTrip = false, hasVehicle = false;
    while (const quint32 tag = in.ReadTag()) {
      const int field = Wire::GetTagFieldNumber(tag);
      if ((field == 1 || field == 3 || field == 4) && isBytes(tag)) {
        Bytes b;
        if (!readBytes(in, e.data, b)) return false;
        (field == 1 ? id : field == 3 ? trip : vehicle) = b;
        (field == 1 ? hasId : field == 3 ? hasTrip : hasVehicle) = true;
      } else if (!Wire::SkipField(&in, tag)) {
        return false;
      }
    }
    if (!in.ConsumedEntireMessage() || !hasId) return false;
    const QString entityId = QString::fromUtf8(reinterpret_cast<const char *>(id.data), id.size);
    if (hasVehicle) {
      if (!parsed(vehicle_, vehicle.data, vehicle.size)) return false;
      feed_.vehicles.push_back(vehicleOf(entityId, vehicle_));
    }
    return !hasTrip || tripUpdate(entityId, trip);
  }

  bool tripUpdate(const QString &entityId, const Bytes &u) {
    CodedInputStream in(u.data, u.size);
    // The members still hold the previous update. Without clearing, an update that names no
    // vehicle would take over the last one's vehicle id.
    stopTimes_.clear();
    trip_.Clear();
    vehicle_id_.Clear();
    bool hasTrip = false;
    std::uint64_t timestamp = 0;
    while (const quint32 tag = in.ReadTag()) {
      const int field = Wire::GetTagFieldNumber(tag);
      if ((field == 1 || field == 2 || field == 3) && isBytes(tag)) {
        Bytes b;
        if (!readBytes(in, u.data, b)) return false;
        if (field == 1) {
          if (!parsed(trip_, b.data, b.size)) return false;
          hasTrip = true;
        } else if (field == 3) {
          if (!parsed(vehicle_id_, b.data, b.size)) return false;
        } else {
          // Only noted for now: the vehicle, which may decide whether the stop times are kept, has
          // a higher field number and usually comes after them.
          stopTimes_.push_back(b);
        }
      } else if (field == 4 && Wire::GetTagWireType(tag) == Wire::WIRETYPE_VARINT) {
        if (!in.ReadVarint64(&timestamp)) return false;
      } else if (!Wire::SkipField(&in, tag)) {
        return false;
      }
    }
    if (!in.ConsumedEntireMessage() || !hasTrip) return false;
    RealtimeTripUpdate out;
    out.entityId = entityId;
    out.tripId = text(trip_.trip_id());
    out.routeId = text(trip_.route_id());
    out.vehicleKey = QByteArray::fromStdString(vehicle_id_.id());
    out.vehicleId = realtimeText(vehicle_id_.id());
    out.timestamp = seconds(timestamp);
    // Without a filter everything is kept. Ids are compared as raw bytes, and an empty filter id
    // is passed over, or it would match every update that names no vehicle.
    const bool keep = !keep_ || keep_->tripIds.count(trip_.trip_id()) > 0 ||
                      (!keep_->vehicleId.empty() && vehicle_id_.id() == keep_->vehicleId) ||
                      (!keep_->vehicleIdCp932.empty() && vehicle_id_.id() == keep_->vehicleIdCp932);
    if (keep) {
      out.stops.reserve(stopTimes_.size());
      for (const Bytes &b : stopTimes_) {
        // Only stop times that are kept are parsed, so a malformed one fails the feed here, while
        // those of other trips are not looked into.
        if (!parsed(stop_, b.data, b.size)) return false;
        RealtimeStopTime st;
        st.stopSequence = sequence(stop_.has_stop_sequence(), stop_.stop_sequence());
        st.stopId = stopIdText(stop_.stop_id());
        st.arrival = stopEvent(stop_.has_arrival(), stop_.arrival());
        st.departure = stopEvent(stop_.has_departure(), stop_.departure());
        out.stops.push_back(std::move(st));
      }
    } else {
      // Lets a reader tell stop times that were not decoded from an update that had none.
      out.stopsLeftOut = !stopTimes_.empty();
    }
    feed_.tripUpdates.push_back(std::move(out));
    return true;
  }

  // Stop ids repeat from trip to trip: each is converted once and its text
  // shared, which saves both the conversions and the memory.
  const QString &stopIdText(const std::string &id) {
    // Keyed by the raw bytes. The reference returned stays good when the map grows, since an
    // unordered_map does not move its elements.
    auto it = stopIds_.find(id);
    if (it == stopIds_.end()) it = stopIds_.emplace(id, text(id)).first;
    return it->second;
  }

  RealtimeFeed &feed_;
  const RealtimeStopFilter *keep_;
  std::unordered_map<std::string, QString> stopIds_;
  realtime::FeedHeader header_;
  realtime::VehiclePosition vehicle_;
  realtime::TripDescriptor trip_;
  realtime::VehicleDescriptor vehicle_id_;
  realtime::TripUpdate::StopTimeUpdate stop_;
  std::vector<Bytes> stopTimes_;
};

}  // namespace

// Tries UTF-8 first, then CP932, and falls back to the UTF-8 reading with its replacement
// characters. The bytes 82 A0 are not valid UTF-8 but are あ in CP932 and encode back to the same
// two bytes, so they give あ.
QString realtimeText(const std::string &bytes) {
  const QByteArray raw = QByteArray::fromStdString(bytes);
  // Stateless makes a character cut off at the end an error, instead of holding it back for a next
  // call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoding happens on conversion to QString, so hasError() must be asked after this line.
  const QString text = utf8(raw);
  if (!utf8.hasError()) return text;
  // CP932 when every byte belongs to one of its characters: they come back the same.
  const QString cp932 = fromCp932(raw);
  return toCp932(cp932) == raw && !cp932.contains(QChar::ReplacementCharacter) ? cp932 : text;
}

// The typed id is encoded and compared with the feed's bytes, not the other way round, so an
// undecodable id cannot match by its replacement characters. A typed あ1 matches E3 81 82 31 or 82
// A0 31. An empty id matches nothing, or it would find vehicles without an id.
bool realtimeIdIs(const QByteArray &feedId, const QString &typed) {
  if (typed.isEmpty()) return false;
  return feedId == typed.toUtf8() || (fitsCp932(typed) && feedId == toCp932(typed));
}

const RealtimeVehicle *RealtimeFeed::vehicle(const QString &vehicleId) const {
  for (const auto &v : vehicles)
    if (realtimeIdIs(v.vehicleKey, vehicleId)) return &v;
  return nullptr;
}

const RealtimeVehicle *RealtimeFeed::vehicleByKey(const QByteArray &vehicleKey) const {
  for (const auto &v : vehicles)
    if (!vehicleKey.isEmpty() && v.vehicleKey == vehicleKey) return &v;
  return nullptr;
}

// An empty trip id finds nothing; otherwise it would match the first vehicle that is on no trip.
const RealtimeVehicle *RealtimeFeed::vehicleOnTrip(const QString &tripId) const {
  for (const auto &v : vehicles)
    if (!tripId.isEmpty() && v.tripId == tripId) return &v;
  return nullptr;
}

const RealtimeTripUpdate *RealtimeFeed::tripUpdate(const QString &tripId) const {
  for (const auto &u : tripUpdates)
    if (!tripId.isEmpty() && u.tripId == tripId) return &u;
  return nullptr;
}

// Goes by the vehicle named in the update itself. An update that names none is not found here,
// even when a vehicle's position gives the same trip.
const RealtimeTripUpdate *RealtimeFeed::tripUpdateOfVehicle(const QString &vehicleId) const {
  for (const auto &u : tripUpdates)
    if (realtimeIdIs(u.vehicleKey, vehicleId)) return &u;
  return nullptr;
}

const RealtimeTripUpdate *RealtimeFeed::tripUpdateOfVehicleKey(const QByteArray &vehicleKey) const {
  for (const auto &u : tripUpdates)
    if (!vehicleKey.isEmpty() && u.vehicleKey == vehicleKey) return &u;
  return nullptr;
}

// On failure problem holds the message for the user and the feed is empty; on success problem is
// left as it was made.
RealtimeFeedResult decodeRealtimeFeed(const QByteArray &body, const RealtimeStopFilter *keepStopsOf) {
  RealtimeFeedResult result;
  if (body.size() > kRealtimeFeedMaxBytes) {
    result.problem = QStringLiteral("運行情報が大きすぎます (%1 MiB を超えています)。")
                         .arg(kRealtimeFeedMaxBytes / (1024 * 1024));
    return result;
  }
  if (body.isEmpty()) {
    result.problem = QStringLiteral("運行情報が空でした。");
    return result;
  }
  // A body that is not a feed (an HTML error page, a truncated transfer)
  // fails here; every part parsed keeps protobuf's nesting limit.
  if (!FeedReader(result.feed, keepStopsOf).read(body)) {
    // The reader fills the feed as it goes, so entities read before the failure are already in it.
    // They are dropped so that half a feed is not taken for a whole one.
    result.feed = {};
    result.problem = QStringLiteral("運行情報を読めませんでした (GTFS-Realtime の形式ではありません)。");
    return result;
  }
  return result;
}

}  // namespace dez4
