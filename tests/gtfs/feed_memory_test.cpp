// What the feed reader keeps of stop_times.txt: each trip's rows together in
// stop_sequence order wherever they stand in the file, a repeated
// stop_sequence refused as soon as it is read (a zip bomb is one block of rows
// repeated), and no more rows than the bound.
#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>
#include <memory>

#include "gtfs/feed.h"
#include "tests/gtfs/gtfs_fixture.h"

namespace dez4 {
namespace {

// A member that serves a header and then one block of rows again and again,
// up to a limit, counting what it served.
class RepeatingMember final : public GtfsMember {
 public:
  RepeatingMember(QByteArray head, QByteArray block, qint64 limit, qint64 &served)
      : head_(std::move(head)), block_(std::move(block)), limit_(limit), served_(served) {}
  qint64 read(char *data, qint64 max) override {
    qint64 n = 0;
    while (n < max && served_ < limit_) {
      const QByteArray &from = served_ < head_.size() ? head_ : block_;
      const qint64 at = served_ < head_.size() ? served_ : (served_ - head_.size()) % block_.size();
      const qint64 take = std::min({max - n, qint64(from.size()) - at, limit_ - served_});
      std::copy_n(from.constData() + at, take, data + n);
      n += take;
      served_ += take;
    }
    return n;
  }
  QString problem() const override { return {}; }

 private:
  QByteArray head_, block_;
  qint64 limit_;
  qint64 &served_;
};

// The fixture's files in memory, its stop_times.txt given by the test.
class FixtureArchive final : public GtfsArchive {
 public:
  explicit FixtureArchive(std::function<std::unique_ptr<GtfsMember>()> stopTimes)
      : stopTimes_(std::move(stopTimes)) {
    QHash<QString, QByteArray> files;
    const QMap<QString, QByteArray> feed = gtfsFixtureFeed();
    for (auto it = feed.begin(); it != feed.end(); ++it) files.insert(it.key(), it.value());
    others_ = gtfsArchiveInMemory(files);
  }
  std::unique_ptr<GtfsMember> open(const QString &name, QString &problem) override {
    return name == QStringLiteral("stop_times.txt") ? stopTimes_() : others_->open(name, problem);
  }

 private:
  std::function<std::unique_ptr<GtfsMember>()> stopTimes_;
  std::unique_ptr<GtfsArchive> others_;
};

QByteArray fixtureStopTimes() { return gtfsFixtureFeed().value(QStringLiteral("stop_times.txt")); }
QByteArray headOf(const QByteArray &file) { return file.left(file.indexOf('\n') + 1); }
QList<QByteArray> rowsOfTrip(const QList<QByteArray> &rows, const QByteArray &trip) {
  QList<QByteArray> out;
  for (const QByteArray &r : rows)
    if (r.startsWith(trip + ',')) out << r;
  return out;
}
QList<QByteArray> rowsOf(const QByteArray &file) {
  QList<QByteArray> rows = file.mid(file.indexOf('\n') + 1).split('\n');
  rows.removeAll(QByteArray());
  return rows;
}

GtfsFeedResult readWith(const QByteArray &stopTimes, int maxStopTimes = kGtfsMaxStopTimes) {
  QHash<QString, QByteArray> files;
  const QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  for (auto it = feed.begin(); it != feed.end(); ++it) files.insert(it.key(), it.value());
  files.insert(QStringLiteral("stop_times.txt"), stopTimes);
  return readGtfsFeed(*gtfsArchiveInMemory(files), maxStopTimes);
}

TEST(GtfsFeedMemory, aBlockOfRowsRepeatedWithoutEndIsRefusedAtItsFirstRepeat) {
  const QByteArray file = fixtureStopTimes();
  const QList<QByteArray> rows = rowsOf(file);
  const QByteArray oneTrip = rowsOfTrip(rows, "T1").join('\n') + '\n';
  const struct {
    const char *what;
    QByteArray block;
  } cases[] = {{"all the trips", rows.join('\n') + '\n'}, {"one trip", oneTrip}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    qint64 served = 0;
    constexpr qint64 kBomb = 64 * 1024 * 1024;  // as much as a zip of a few MB unpacks to
    FixtureArchive archive(
        [&] { return std::make_unique<RepeatingMember>(headOf(file), c.block, kBomb, served); });
    const GtfsFeedResult read = readGtfsFeed(archive);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.problem.file, QStringLiteral("stop_times.txt"));
    EXPECT_TRUE(read.problem.text.contains(QStringLiteral("twice"))) << read.problem.text.toStdString();
    // The first row of the block's second time: the header, the block, then it.
    EXPECT_EQ(read.problem.line, 2 + int(c.block.count('\n')));
    // Refused after the reader's first piece or so, not at the end of 64 MB.
    EXPECT_LT(served, 1024 * 1024);
  }
}

TEST(GtfsFeedMemory, rowsPastTheBoundAreRefusedNamingTheLine) {
  const QByteArray file = fixtureStopTimes();
  const int count = int(rowsOf(file).size());
  const GtfsFeedResult within = readWith(file, count);
  ASSERT_TRUE(within.ok()) << within.problem.describe().toStdString();
  EXPECT_EQ(int(within.feed.stopTimes.size()), count);
  const GtfsFeedResult past = readWith(file, count - 1);
  ASSERT_FALSE(past.ok());
  EXPECT_EQ(past.problem.line, count + 1);  // the header is line 1
  EXPECT_TRUE(past.problem.text.contains(QString::number(count - 1))) << past.problem.text.toStdString();
}

TEST(GtfsFeedMemory, aTripsRowsAreKeptTogetherInSequenceOrderWhereverTheyStand) {
  const QByteArray file = fixtureStopTimes();
  QList<QByteArray> rows = rowsOf(file);
  const GtfsFeedResult grouped = readWith(file);
  ASSERT_TRUE(grouped.ok()) << grouped.problem.describe().toStdString();
  // Every row of the file in turn, a trip's rows far apart.
  std::reverse(rows.begin(), rows.end());
  std::stable_partition(rows.begin(), rows.end(),
                        [i = 0](const QByteArray &) mutable { return i++ % 2 == 0; });
  const GtfsFeedResult scattered = readWith(headOf(file) + rows.join('\n') + '\n');
  ASSERT_TRUE(scattered.ok()) << scattered.problem.describe().toStdString();
  ASSERT_EQ(scattered.feed.stopTimes.size(), grouped.feed.stopTimes.size());
  for (std::size_t i = 0; i < grouped.feed.stopTimes.size(); ++i) {
    const GtfsStopTime &a = grouped.feed.stopTimes[i], &b = scattered.feed.stopTimes[i];
    EXPECT_EQ(std::tie(a.trip, a.sequence, a.stop, a.arrivalTime, a.departureTime),
              std::tie(b.trip, b.sequence, b.stop, b.arrivalTime, b.departureTime))
        << i;
    if (i > 0) {
      const GtfsStopTime &before = grouped.feed.stopTimes[i - 1];
      EXPECT_TRUE(before.trip < a.trip || (before.trip == a.trip && before.sequence < a.sequence)) << i;
    }
  }
  // A sequence given twice in a trip whose rows stand apart: the later row is named.
  const QByteArray again = file + rowsOfTrip(rows, "T1").value(0) + '\n';
  const GtfsFeedResult twice = readWith(again);
  ASSERT_FALSE(twice.ok());
  EXPECT_EQ(twice.problem.line, int(rowsOf(file).size()) + 2);
  EXPECT_TRUE(twice.problem.text.contains(QStringLiteral("\"T1\""))) << twice.problem.text.toStdString();
}

}  // namespace
}  // namespace dez4
