/*
 * Turns the newer fare files into the fares, zones and rules that the older files would give, so
 * that the fare search needs only one form. readGtfsFaresV2() runs a FaresV2Reader over the
 * archive; each file is opened as a V2Table and its rows go through a lambda. A fault of a whole
 * file is thrown as V2Error and returned as the problem, a faulty row becomes a warning, and rows
 * set aside or simplified are counted as notes. The feed's stops must have been read before, since
 * areas are attached to them.
 */
#include "gtfs/fares_v2.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "gtfs/feed_csv.h"
#include "platform/tool_language.h"

namespace dez4 {

namespace {

// Carries the fault of a whole file out of the nested readers; readGtfsFaresV2() catches it, so it
// does not leave this unit.
struct V2Error {
  GtfsProblem problem;
};

// Takes off spaces and tabs only. Once begin is found, the search from the end must find a
// character too.
std::string trimmed(const std::string &text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

QString quoted(const std::string &text) { return QStringLiteral("\"%1\"").arg(QString::fromStdString(text)); }

// One file read record by record, with the positions of the columns named.
class V2Table {
 public:
  // An archive problem throws even for an optional file. A file that is merely absent throws when
  // required; otherwise the table stays without a reader, and the caller must test it as a bool
  // before column() or forEach(), which use csv_ unchecked.
  V2Table(GtfsArchive &archive, const char *name, bool required) : file_(QString::fromLatin1(name)) {
    QString problem;
    member_ = archive.open(file_, problem);
    if (!member_) {
      if (!problem.isEmpty()) throw V2Error{{file_, 0, problem}};
      if (required)
        throw V2Error{{file_, 0,
                       toolText("the feed has no such file, though it has fare_leg_rules.txt",
                                "fare_leg_rules.txt はあるのに、フィードにこのファイルがありません")}};
      return;
    }
    csv_ = std::make_unique<GtfsCsvReader>(file_, *member_);
    if (!csv_->readHeader()) throw V2Error{{file_, csv_->problemLine(), csv_->problem()}};
  }

  explicit operator bool() const { return csv_ != nullptr; }
  const QString &file() const { return file_; }

  // An absent optional column gives a negative index, which the readers below hand to r.at() as it
  // is.
  int column(const char *name, bool required = false) const {
    const int index = csv_->column(name);
    if (index < 0 && required)
      throw V2Error{
          {file_, 1, toolText("the column \"%1\" is missing", "列「%1」がありません").arg(QString::fromLatin1(name))}};
    return index;
  }

  // next() returns false both at the end and at a fault, and ok() tells which. Rows before a fault
  // have already been passed to each by then.
  template <typename Each>
  void forEach(Each each) {
    GtfsCsvRecord record;
    while (csv_->next(record)) each(record);
    if (!csv_->ok()) throw V2Error{{file_, csv_->problemLine(), csv_->problem()}};
  }

 private:
  QString file_;
  // Declared before csv_, which reads from it, so that it is destroyed after the reader.
  std::unique_ptr<GtfsMember> member_;
  std::unique_ptr<GtfsCsvReader> csv_;
};

// Whole yen, though some feeds write "200.0".
bool readYen(const std::string &raw, int &yen) {
  const std::string text = trimmed(raw);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text and the floor test fractions: "200.0" gives 200, "200.5"
  // and "200x" fail. "nan" fails too, as it never equals its own floor. On failure yen is left
  // unchanged.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 || value > 32767 ||
      value != std::floor(value))
    return false;
  yen = int(value);
  return true;
}

class FaresV2Reader {
 public:
  FaresV2Reader(GtfsArchive &archive, GtfsFeed &feed) : archive_(archive), feed_(feed) {}

  void read() {
    // Opened first because it decides whether the feed uses these files at all; without it nothing
    // in the feed is touched.
    V2Table legs(archive_, "fare_leg_rules.txt", false);
    if (!legs) return;
    // The order matters: products are filtered by the media and riders found, and the legs look up
    // the products kept.
    readMedia();
    readRiders();
    readProducts();
    readStopAreas();
    readLegs(legs);
    // The map holds each text once with its count, so a thousand rows for one rider category make
    // a single note ending in "(1000)".
    for (const auto &[text, count] : notes_)
      feed_.fareNotes << QStringLiteral("%1 (%2)").arg(text, QString::number(count));
  }

 private:
  void warn(const QString &file, int line, const QString &text, const QString &done) {
    feed_.warnings.push_back({{file, line, text}, done});
  }

  void readMedia() {
    V2Table t(archive_, "fare_media.txt", false);
    // Without the file no medium counts as cash, so only products that name no medium are kept.
    // readRiders() works the same way for rider categories.
    if (!t) return;
    const int id = t.column("fare_media_id", true), type = t.column("fare_media_type", true);
    t.forEach([&](const GtfsCsvRecord &r) {
      if (trimmed(r.at(type)) == "0") cashMedia_.insert(trimmed(r.at(id)));
    });
  }

  void readRiders() {
    V2Table t(archive_, "rider_categories.txt", false);
    if (!t) return;
    const int id = t.column("rider_category_id", true), isDefault = t.column("is_default_fare_category");
    t.forEach([&](const GtfsCsvRecord &r) {
      if (trimmed(r.at(isDefault)) == "1") adultRiders_.insert(trimmed(r.at(id)));
    });
  }

  void readProducts() {
    V2Table t(archive_, "fare_products.txt", true);
    const int id = t.column("fare_product_id", true), amount = t.column("amount", true);
    const int rider = t.column("rider_category_id"), media = t.column("fare_media_id");
    t.forEach([&](const GtfsCsvRecord &r) {
      const std::string product = trimmed(r.at(id)), riderId = trimmed(r.at(rider));
      const std::string medium = trimmed(r.at(media));
      // The rider is tested before the medium, so a row that fails both is counted once, under its
      // rider. The amount is read only for rows that pass both, and a bad price for another rider
      // gives no warning.
      if (!riderId.empty() && !adultRiders_.count(riderId)) {
        ++notes_[toolText("fares for the rider category %1, not used", "乗客区分 %1 の運賃（使いません）")
                     .arg(quoted(riderId))];
        return;
      }
      if (!medium.empty() && !cashMedia_.count(medium)) {
        ++notes_[toolText("fares for the fare medium %1, not used", "支払い手段 %1 の運賃（使いません）")
                     .arg(quoted(medium))];
        return;
      }
      int yen = 0;
      if (!readYen(r.at(amount), yen))
        return warn(t.file(), r.line,
                    toolText("amount is not a whole number of yen from 0 to 32767",
                             "amount が 0～32767 の整数（円）ではありません"),
                    toolText("the product is left out", "この運賃を使いません"));
      // The index stored is the place the fare takes in the push_back below, so nothing may be
      // added between the two. A row with a bad amount has returned before this and does not claim
      // the id: of the amounts "abc", 200 and 300 for one product, 200 is kept and 300 is reported
      // as the repeat.
      if (!fareOf_.emplace(product, int(feed_.fares.size())).second)
        return warn(t.file(), r.line,
                    toolText("fare_product_id %1 appears twice for the adult paying cash",
                             "fare_product_id %1 が大人・現金で2回あります")
                        .arg(quoted(product)),
                    toolText("the first one is kept", "最初のものを使います"));
      feed_.fares.push_back({product, yen});
    });
  }

  void readStopAreas() {
    V2Table t(archive_, "stop_areas.txt", true);
    const int area = t.column("area_id", true), stop = t.column("stop_id", true);
    std::unordered_map<std::string, int> stopIndex;
    for (std::size_t s = 0; s < feed_.stops.size(); ++s) stopIndex.emplace(feed_.stops[s].id, int(s));
    // Kept apart from the zone because an area_id may be blank: an empty zone would not show that
    // the stop already had its row.
    std::vector<bool> placed(feed_.stops.size());
    // The stops' own zone_ids belong to fare_rules.txt, which this feed lacks.
    for (GtfsStop &s : feed_.stops) s.zone.clear();
    t.forEach([&](const GtfsCsvRecord &r) {
      const auto found = stopIndex.find(r.at(stop));
      if (found == stopIndex.end()) return;  // a station or entrance, or a stop no trip uses
      GtfsStop &s = feed_.stops[std::size_t(found->second)];
      // A stop listed in area A and then in area B keeps A, and the second row is only counted.
      if (placed[std::size_t(found->second)]) {
        ++notes_[toolText("stops in a second area, priced by their first", "2つ目の区域にもある停留所（1つ目で運賃を求めます）")];
        return;
      }
      placed[std::size_t(found->second)] = true;
      // Trimmed like the from and to areas in readLegs(), since zone and rule are compared as
      // whole strings.
      s.zone = trimmed(r.at(area));
    });
  }

  void readLegs(V2Table &t) {
    const int product = t.column("fare_product_id", true);
    const int from = t.column("from_area_id"), to = t.column("to_area_id");
    const int network = t.column("network_id");
    const int fromTime = t.column("from_timeframe_group_id"), toTime = t.column("to_timeframe_group_id");
    std::unordered_set<std::string> knownProducts;
    {
      // A second pass over the products collects every id, whatever its rider, medium or amount.
      // fareOf_ has only those kept, so it cannot tell a mistyped id, which deserves a warning,
      // from a product left out on purpose.
      V2Table all(archive_, "fare_products.txt", true);
      const int id = all.column("fare_product_id", true);
      all.forEach([&](const GtfsCsvRecord &r) { knownProducts.insert(trimmed(r.at(id))); });
    }
    t.forEach([&](const GtfsCsvRecord &r) {
      const std::string id = trimmed(r.at(product));
      const auto found = fareOf_.find(id);
      if (found == fareOf_.end()) {
        if (!knownProducts.count(id))
          warn(t.file(), r.line,
               toolText("fare_product_id %1 is not in fare_products.txt",
                        "fare_product_id %1 が fare_products.txt にありません")
                   .arg(quoted(id)),
               toolText("the row is left out", "この行を使いません"));
        return;  // a product only for other riders or media, counted already
      }
      // The rule is still used; the note only tells that its condition was dropped. A row with
      // both a timeframe and a network counts in both notes.
      if (!trimmed(r.at(fromTime)).empty() || !trimmed(r.at(toTime)).empty())
        ++notes_[toolText("leg rules for times of day, used at every time",
                          "時間帯の運賃規則（時間帯によらず使いました）")];
      if (!trimmed(r.at(network)).empty())
        ++notes_[toolText("leg rules of a network, used on every route", "ネットワークの運賃規則（全路線に使いました）")];
      // The blanks are the route and the contained zone, so the rule holds on every route and
      // whatever zones are passed. From "A" with an empty destination it prices any ride that
      // starts in A.
      feed_.fareRules.push_back({found->second, {}, trimmed(r.at(from)), trimmed(r.at(to)), {}});
    });
    // Set after all rows are read, even if none gave a rule; readGtfsFaresV2() takes it as the
    // sign that the newer files were used.
    feed_.hasFareRules = true;
    feed_.hasFareFiles = true;
  }

  GtfsArchive &archive_;
  GtfsFeed &feed_;
  std::unordered_set<std::string> cashMedia_;
  std::unordered_set<std::string> adultRiders_;
  std::unordered_map<std::string, int> fareOf_;  // adult cash product → index into fares
  std::map<QString, int> notes_;
};

}  // namespace

// gtfsFeedFiles() adds these names to the list the archive is opened with, so a file newly read
// above needs its name here.
QStringList gtfsFaresV2Files() {
  return {QStringLiteral("fare_leg_rules.txt"),   QStringLiteral("fare_products.txt"),
          QStringLiteral("areas.txt"),            QStringLiteral("stop_areas.txt"),
          QStringLiteral("rider_categories.txt"), QStringLiteral("fare_media.txt")};
}

GtfsProblem readGtfsFaresV2(GtfsArchive &archive, GtfsFeed &feed) {
  if (feed.hasFareRules) return {};
  try {
    // The older files' fares have no rules here; the products price the legs.
    std::vector<GtfsFare> older = std::move(feed.fares);
    // A vector moved from may hold anything, and the reader's fare indices must start from an
    // empty list.
    feed.fares.clear();
    FaresV2Reader reader(archive, feed);
    reader.read();
    // Without fare_leg_rules.txt the fares set aside are put back. After an error they are not,
    // and the feed is left partly filled, so the caller must give it up when a problem is
    // returned.
    if (!feed.hasFareRules) feed.fares = std::move(older);
  } catch (const V2Error &error) {
    return error.problem;
  }
  return {};
}

}  // namespace dez4
