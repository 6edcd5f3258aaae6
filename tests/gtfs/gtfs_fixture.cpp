/*
 * Builds the small feed the tests start from, as a map from file name to bytes, and puts such a
 * map on disk as a folder or as a zip archive. The map is returned by value, so a test can edit,
 * replace or drop single files before it writes them out. The trips go through one helper that
 * derives times and stop_sequence from a stop's position in its list, which keeps the two in step.
 * Both writers report a failure by returning false.
 */
#include "tests/gtfs/gtfs_fixture.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <list>

namespace dez4 {

QMap<QString, QByteArray> gtfsFixtureFeed() {
  // The BOM's last escape ends at \xBF because the s of stop_id is no hex digit; a first column
  // beginning with a to f would be drawn into the escape.
  QMap<QString, QByteArray> feed;
  // A BOM and CRLF line ends, as feeds made on Windows have them.
  feed[QStringLiteral("stops.txt")] =
      "\xEF\xBB\xBFstop_id,stop_name,stop_lat,stop_lon,zone_id,location_type,parent_station\r\n"
      "ST1,駅前,35.0,139.0,,1,\r\n"
      "S1,駅前,35.0,139.0,Z1,0,ST1\r\n"
      "S2,市役所前,35.01,139.0,Z1,0,\r\n"
      "S3,\"中央公園,東口\",35.02,139.0,Z2,,\r\n"
      "S4,県立病院,35.03,139.0,Z3,0,\r\n"
      "S5,緑町車庫,35.04,139.0,Z3,0,\r\n"
      "S6,𠮷野台,35.05,139.0,Z9,0,\r\n";
  feed[QStringLiteral("routes.txt")] =
      "route_id,agency_id,route_short_name,route_long_name,route_type\n"
      "R10,A,10,駅前線,3\n"
      "R2,A,2,病院線,3\n";
  feed[QStringLiteral("trips.txt")] =
      "route_id,service_id,trip_id,trip_headsign,direction_id\n"
      "R10,WD,T1,緑町車庫,0\n"
      "R10,WD,T2,緑町車庫,0\n"
      "R10,WD,T3,駅前,1\n"
      "R10,WD,T4,中央公園,0\n"
      "R2,WD,T5,県立病院,0\n";
  QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  // The nth stop gets minute 5n and stop_sequence 10n: the third stop of T1 is at 07:15:00 with
  // sequence 30. A twelfth stop would get minute 60, so lists must stay shorter. Calls append to
  // times and must come before it is stored in the feed.
  const auto trip = [&times](const char *id, const char *hour, std::initializer_list<const char *> stops,
                             bool backwards = false) {
    QByteArrayList lines;
    int sequence = 1;
    for (const char *stop : stops) {
      const QByteArray at =
          QByteArray(hour) + ':' + QByteArray::number(sequence * 5).rightJustified(2, '0') + ":00";
      lines << QByteArray(id) + ',' + at + ',' + at + ',' + stop + ',' + QByteArray::number(sequence * 10) +
                   '\n';
      ++sequence;
    }
    if (backwards) std::reverse(lines.begin(), lines.end());
    times += lines.join();
  };
  // T2 is listed backwards: stop_sequence decides the order, not the file.
  trip("T2", "08", {"S1", "S2", "S3", "S4", "S5"}, true);
  trip("T1", "07", {"S1", "S2", "S3", "S4", "S5"});
  trip("T3", "07", {"S5", "S4", "S3", "S2", "S1"});
  trip("T4", "06", {"S1", "S2", "S3"});
  trip("T5", "09", {"S3", "S6", "S4"});
  feed[QStringLiteral("stop_times.txt")] = times;
  // F3 is written 300.0 so that a whole amount with a decimal part is read too.
  feed[QStringLiteral("fare_attributes.txt")] =
      "fare_id,price,currency_type,payment_method,transfers\n"
      "F1,200,JPY,0,0\n"
      "F2,250,JPY,0,0\n"
      "F3,300.0,JPY,0,0\n"
      "F4,240,JPY,0,0\n"
      "F5,150,JPY,0,0\n"
      "F6,320,JPY,0,0\n";
  // The three contains_id rows of F4 are not adjacent: a reader has to gather them by fare_id.
  feed[QStringLiteral("fare_rules.txt")] =
      "fare_id,route_id,origin_id,destination_id,contains_id\n"
      "F1,,Z1,Z1,\n"
      "F1,,Z2,Z2,\n"
      "F1,,Z3,Z3,\n"
      "F2,,Z1,Z2,\n"
      "F2,,Z2,Z1,\n"
      "F2,,Z2,Z3,\n"
      "F2,,Z3,Z2,\n"
      "F3,,Z1,Z3,\n"
      "F4,R10,,,Z1\n"
      "F3,,Z3,Z1,\n"
      "F4,R10,,,Z2\n"
      "F4,R10,,,Z3\n"
      "F5,R2,Z2,Z3,\n"
      "F6,R10,Z1,,\n";
  feed[QStringLiteral("translations.txt")] =
      "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
      "stops,stop_name,ja-Hrkt,えきまえ,,,駅前\n"
      "stops,stop_name,ja-Hrkt,しやくしょまえ,S2,,\n"
      "stops,stop_name,en,City Hall,S2,,\n"
      "stops,stop_name,ja-Hrkt,ちゅうおうこうえんひがしぐち,S3,,\n"
      "routes,route_long_name,ja-Hrkt,えきまえせん,R10,,\n";
  return feed;
}

QByteArray gtfsFixtureOldTranslations() {
  return "trans_id,lang,translation\n"
         "駅前,ja-Hrkt,えきまえ\n"
         "市役所前,ja-Hrkt,しやくしょまえ\n"
         "市役所前,en,City Hall\n";
}

// Files already in the folder but absent from the map stay there.
bool writeGtfsFolder(const QString &dir, const QMap<QString, QByteArray> &files) {
  if (!QDir().mkpath(dir)) return false;
  for (auto it = files.begin(); it != files.end(); ++it) {
    QFile file(QDir(dir).filePath(it.key()));
    if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size()) return false;
  }
  return true;
}

bool writeGtfsZip(const QString &path, const QMap<QString, QByteArray> &files, const QString &inner) {
  int error = 0;
  zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  std::list<QByteArray> kept;  // libzip reads the buffers when the archive is closed
  for (auto it = files.begin(); it != files.end(); ++it) {
    kept.push_back(it.value());
    // The last argument, 0, leaves the bytes with kept, which outlives zip_close.
    zip_source_t *source =
        zip_source_buffer(zip, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
    const QString name = inner.isEmpty() ? it.key() : inner + QLatin1Char('/') + it.key();
    if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // The archive takes over the source only when adding succeeds, so after a failure it is
      // freed here; a null source is accepted.
      zip_source_free(source);
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;
}

}  // namespace dez4
