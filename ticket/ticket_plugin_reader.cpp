/*
 * Turns the bytes of a TOML ticket description into a checked TicketPlugin, or into a reason why
 * it is not one. readTicketPlugin fetches the bytes and parseTicketPlugin parses them, then
 * readRoot goes through the sections. Small typed getters fetch single keys and check type and
 * range, so the section readers only combine values. A failed check calls reject, which throws up
 * to parseTicketPlugin; there it becomes a result with a null plug-in. One bad key thus refuses
 * the whole file, and no half-filled plug-in gets out.
 */
#include "ticket/ticket_plugin_reader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "platform/user_file.h"
#include "ticket/ticket_placeholders.h"

namespace dez4 {

namespace {

constexpr std::string_view kFormat = "dez4-ticket 1";
// Bounds positions in both directions and sizes from above, which keeps the later casts to int
// lossless.
constexpr qint64 kMaxCoordinate = 10000;
constexpr qint64 kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr qint64 kInt32Max = std::numeric_limits<std::int32_t>::max();

// Thrown by reject and caught in parseTicketPlugin, so the helpers here must run inside its try
// block.
struct NotAPlugin {
  QString reason;
};

// Being noreturn, it lets callers use a pointer or optional straight after the check, and lets
// choice end without a return.
[[noreturn]] void reject(const QString &reason) { throw NotAPlugin{reason}; }

// The view need not end in a NUL, so its size is passed along; TOML text is UTF-8.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Every key of the table must be one of the allowed, so that a misspelt key
// is found instead of silently ignored.
void onlyKeys(const toml::table &table, std::initializer_list<std::string_view> allowed,
              const QString &where) {
  for (auto &&[key, value] : table) {
    bool known = false;
    for (std::string_view name : allowed) known = known || key.str() == name;
    if (!known) reject(QStringLiteral("%1: unknown key \"%2\"").arg(where, qs(key.str())));
  }
}

// A missing key gives nullopt, so the caller picks the default; a key that is there but wrong is
// refused, never replaced by the default. Both bounds are inclusive.
std::optional<qint64> integer(const toml::table &table, std::string_view key, qint64 low, qint64 high,
                              const QString &where) {
  const toml::node *node = table.get(key);
  if (!node) return std::nullopt;
  // Gives null for any other TOML type, so 12.0 or "12" is refused where 12 is accepted.
  const auto *value = node->as_integer();
  if (!value) reject(QStringLiteral("%1: \"%2\" must be a whole number").arg(where, qs(key)));
  const qint64 n = value->get();
  if (n < low || n > high)
    reject(QStringLiteral("%1: \"%2\" = %3 lies outside %4 to %5")
               .arg(where, qs(key))
               .arg(n)
               .arg(low)
               .arg(high));
  return n;
}

// For keys without a default: absence is an error here, while type and range are checked by
// integer.
qint64 requiredInteger(const toml::table &table, std::string_view key, qint64 low, qint64 high,
                       const QString &where) {
  const auto n = integer(table, key, low, high, where);
  if (!n) reject(QStringLiteral("%1: \"%2\" is missing").arg(where, qs(key)));
  return *n;
}

// Missing gives nullopt, but an empty text in quotes counts as given and is returned as it is.
std::optional<QString> text(const toml::table &table, std::string_view key, const QString &where) {
  const toml::node *node = table.get(key);
  if (!node) return std::nullopt;
  const auto *value = node->as_string();
  if (!value) reject(QStringLiteral("%1: \"%2\" must be a text in quotes").arg(where, qs(key)));
  return qs(value->get());
}

QString requiredText(const toml::table &table, std::string_view key, const QString &where) {
  const auto t = text(table, key, where);
  if (!t) reject(QStringLiteral("%1: \"%2\" is missing").arg(where, qs(key)));
  return *t;
}

// A missing key means false; 0 and 1 are not taken as booleans.
bool flag(const toml::table &table, std::string_view key, const QString &where) {
  const toml::node *node = table.get(key);
  if (!node) return false;
  const auto *value = node->as_boolean();
  if (!value) reject(QStringLiteral("%1: \"%2\" must be true or false").arg(where, qs(key)));
  return value->get();
}

// A choice among named values; the first is the default.
template <typename T>
T choice(const toml::table &table, std::string_view key,
         std::initializer_list<std::pair<const char *, T>> values, const QString &where) {
  // The order of the values matters: with left, center, right, a missing "align" gives left.
  // "Center" matches nothing, as case counts, and the reason then lists the three names in that
  // order.
  const auto t = text(table, key, where);
  if (!t) return values.begin()->second;
  QStringList names;
  for (const auto &[name, value] : values) {
    if (*t == QLatin1String(name)) return value;
    names << QLatin1String(name);
  }
  reject(
      QStringLiteral("%1: \"%2\" must be one of %3").arg(where, qs(key), names.join(QStringLiteral(", "))));
}

std::optional<QColor> color(const toml::table &table, std::string_view key, const QString &where) {
  const auto t = text(table, key, where);
  if (!t) return std::nullopt;
  // The form is checked before QColor sees the text, because QColor also takes colour names and
  // other lengths after the "#". Only "#" and six digits pass, seven characters in all.
  const bool hex = t->size() == 7 && t->front() == u'#' &&
                   std::all_of(t->begin() + 1, t->end(), [](QChar c) { return isxdigit(c.unicode()) != 0; });
  if (!hex) reject(QStringLiteral("%1: \"%2\" must be a colour like \"#c00000\"").arg(where, qs(key)));
  return QColor(*t);
}

// Placeholders are checked while loading, so a faulty template is reported with its item and key,
// and expandPlaceholders later meets only texts that walk accepts to the end.
QString templateText(const toml::table &table, std::string_view key, const QString &where) {
  const QString t = requiredText(table, key, where);
  const QString problem = placeholderProblem(t);
  if (!problem.isEmpty()) reject(QStringLiteral("%1: \"%2\": %3").arg(where, qs(key), problem));
  return t;
}

// Negative values are allowed, so an item may start left of or above the ticket's origin.
qint64 coordinate(const toml::table &table, std::string_view key, const QString &where) {
  return requiredInteger(table, key, -kMaxCoordinate, kMaxCoordinate, where);
}

// Zero is allowed, a negative size is not.
qint64 extent(const toml::table &table, std::string_view key, const QString &where) {
  return requiredInteger(table, key, 0, kMaxCoordinate, where);
}

// The company count comes from the list already read, not from the table; the table's own
// CorpCount can only confirm it.
PlgInfo readInfo(const toml::table &info, int companyCount) {
  const QString where = QStringLiteral("[info]");
  onlyKeys(info,
           {"PrevWidth", "PrevHeight", "CanDate", "CanTime", "CanRouteNo", "CanStopName", "CanBarcode",
            "BarcodeCount", "RouteMax", "BarcodeRouteMode", "StopRangeMin", "StopRangeMax", "CorpCount"},
           where);
  // Optional record fields: missing gives 0. The range never exceeds 32 bits, so the cast loses
  // nothing. Callers pass 0 as the low bound where a negative value would make no sense, as for
  // BarcodeCount.
  auto field = [&](std::string_view key, qint64 low = kInt32Min) {
    return std::int32_t(integer(info, key, low, kInt32Max, where).value_or(0));
  };

  PlgInfo p;
  p.Reserved = 1;  // the format's version
  // The preview size is the only part of the record that must be given: each side from 1 to
  // kMaxTicketPreviewSide.
  p.PrevWidth = std::int32_t(requiredInteger(info, "PrevWidth", 1, kMaxTicketPreviewSide, where));
  p.PrevHeight = std::int32_t(requiredInteger(info, "PrevHeight", 1, kMaxTicketPreviewSide, where));
  p.CanDate = field("CanDate");
  p.CanTime = field("CanTime");
  p.CanRouteNo = field("CanRouteNo");
  p.CanStopName = field("CanStopName");
  p.CanBarcode = field("CanBarcode");
  p.BarcodeCount = field("BarcodeCount", 0);
  p.RouteMax = field("RouteMax", 0);
  p.BarcodeRouteMode = field("BarcodeRouteMode");
  p.StopRangeMin = field("StopRangeMin");
  p.StopRangeMax = field("StopRangeMax");
  p.CorpCount = companyCount;
  // With three names in "companies", CorpCount = 3 or no CorpCount passes and CorpCount = 2 is
  // refused, so the record and the list cannot disagree.
  if (const auto given = integer(info, "CorpCount", 0, kInt32Max, where); given && *given != companyCount)
    reject(QStringLiteral("[info]: \"CorpCount\" = %1 but \"companies\" holds %2 names")
               .arg(*given)
               .arg(companyCount));
  return p;
}

// Order, duplicates and empty names are kept, because the company position given when drawing is
// an index into this list. No key at all means no companies.
QStringList readCompanies(const toml::table &root) {
  const toml::node *node = root.get("companies");
  if (!node) return {};
  const auto *array = node->as_array();
  if (!array) reject(QStringLiteral("\"companies\" must be a list of texts"));
  QStringList names;
  for (const toml::node &entry : *array) {
    const auto *name = entry.as_string();
    if (!name) reject(QStringLiteral("\"companies\" must be a list of texts"));
    names << qs(name->get());
  }
  return names;
}

TicketItem readBox(const toml::table &t, const QString &where) {
  onlyKeys(t, {"kind", "x", "y", "width", "height", "line_width", "color", "fill"}, where);
  TicketItem item;
  item.kind = TicketItemKind::Box;
  item.rect = QRect(int(coordinate(t, "x", where)), int(coordinate(t, "y", where)),
                    int(extent(t, "width", where)), int(extent(t, "height", where)));
  // Zero is accepted here, unlike for a line, because a box without an outline can still have a
  // fill.
  item.lineWidth = int(integer(t, "line_width", 0, 100, where).value_or(1));
  item.color = color(t, "color", where).value_or(Qt::black);
  // Stays empty when the key is missing, which is how a box without a fill is told from one filled
  // with black.
  item.fill = color(t, "fill", where);
  return item;
}

TicketItem readLine(const toml::table &t, const QString &where) {
  onlyKeys(t, {"kind", "x1", "y1", "x2", "y2", "line_width", "color"}, where);
  TicketItem item;
  item.kind = TicketItemKind::Line;
  item.line = QLine(int(coordinate(t, "x1", where)), int(coordinate(t, "y1", where)),
                    int(coordinate(t, "x2", where)), int(coordinate(t, "y2", where)));
  // At least 1, as a line has nothing but its stroke to show.
  item.lineWidth = int(integer(t, "line_width", 1, 100, where).value_or(1));
  item.color = color(t, "color", where).value_or(Qt::black);
  return item;
}

TicketItem readText(const toml::table &t, const QString &where) {
  onlyKeys(t, {"kind", "x", "y", "width", "height", "text", "size", "bold", "align", "font", "color"}, where);
  TicketItem item;
  item.kind = TicketItemKind::Text;
  item.rect = QRect(int(coordinate(t, "x", where)), int(coordinate(t, "y", where)),
                    int(extent(t, "width", where)), int(extent(t, "height", where)));
  item.text = templateText(t, "text", where);
  // Size is in pixels, 1 to 500, and 12 when not given.
  item.fontPixels = int(integer(t, "size", 1, 500, where).value_or(12));
  item.bold = flag(t, "bold", where);
  item.align = choice<Qt::Alignment>(
      t, "align", {{"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}}, where);
  item.font =
      choice<TicketFont>(t, "font", {{"gothic", TicketFont::Gothic}, {"mincho", TicketFont::Mincho}}, where);
  item.color = color(t, "color", where).value_or(Qt::black);
  return item;
}

TicketItem readBarcode(const toml::table &t, const QString &where) {
  onlyKeys(t, {"kind", "x", "y", "height", "module", "symbology", "data", "color"}, where);
  TicketItem item;
  item.kind = TicketItemKind::Barcode;
  // The allowed names and their enum values stand side by side here, so a new symbology needs an
  // entry in this list to be usable in a file.
  item.symbology = choice<BarcodeSymbology>(t, "symbology",
                                            {{"code128", BarcodeSymbology::Code128},
                                             {"nw7", BarcodeSymbology::Nw7},
                                             {"itf", BarcodeSymbology::Itf},
                                             {"code39", BarcodeSymbology::Code39},
                                             {"qr", BarcodeSymbology::Qr}},
                                            where);
  // choice falls back to its first value, Code128, when the key is missing; this check makes the
  // key required all the same.
  if (!t.get("symbology")) reject(QStringLiteral("%1: \"symbology\" is missing").arg(where));
  const bool square = item.symbology == BarcodeSymbology::Qr;
  // A QR code may leave out its height and then gets 0; the other symbologies need one of at least
  // 1.
  const int height = square ? int(integer(t, "height", 0, kMaxCoordinate, where).value_or(0))
                            : int(requiredInteger(t, "height", 1, kMaxCoordinate, where));
  // The width stays 0, since the file cannot give one: "width" is not among the allowed keys.
  item.rect = QRect(int(coordinate(t, "x", where)), int(coordinate(t, "y", where)), 0, height);
  item.module = int(integer(t, "module", 1, 20, where).value_or(1));
  item.text = templateText(t, "data", where);
  item.color = color(t, "color", where).value_or(Qt::black);
  return item;
}

// Items keep the order of the file, which is the order they are painted in. A missing "layout"
// gives an empty list, not an error.
std::vector<TicketItem> readLayout(const toml::table &root) {
  const toml::node *node = root.get("layout");
  if (!node) return {};
  const auto *array = node->as_array();
  if (!array) reject(QStringLiteral("\"layout\" must be a list of [[layout]] items"));
  // Checked before reserve and before any item is read, so an oversized list costs no further
  // work.
  if (array->size() > size_t(kMaxTicketLayoutItems))
    reject(
        QStringLiteral("\"layout\" has %1 items; at most %2").arg(array->size()).arg(kMaxTicketLayoutItems));
  std::vector<TicketItem> items;
  items.reserve(array->size());
  int index = 0;
  for (const toml::node &entry : *array) {
    // Counted from 1, so the first item is reported as "[[layout]] item 1".
    ++index;
    const QString where = QStringLiteral("[[layout]] item %1").arg(index);
    const auto *table = entry.as_table();
    if (!table) reject(QStringLiteral("%1 must be a table").arg(where));
    // The kind is read first because it decides which keys are allowed; each item reader therefore
    // lists "kind" among its own keys.
    const QString kind = requiredText(*table, "kind", where);
    if (kind == u"box")
      items.push_back(readBox(*table, where));
    else if (kind == u"line")
      items.push_back(readLine(*table, where));
    else if (kind == u"text")
      items.push_back(readText(*table, where));
    else if (kind == u"barcode")
      items.push_back(readBarcode(*table, where));
    else
      reject(QStringLiteral("%1: \"kind\" must be box, line, text or barcode").arg(where));
  }
  return items;
}

TicketPlugin readRoot(const toml::table &root) {
  // The format comes before the key check, so some other TOML file is told that it is not a ticket
  // plug-in rather than that one of its keys is unknown. The text must match kFormat exactly.
  const toml::node *format = root.get("format");
  if (!format || !format->as_string() || format->as_string()->get() != kFormat)
    reject(QStringLiteral("format = \"%1\" is missing: not a ticket plug-in").arg(qs(kFormat)));
  onlyKeys(root, {"format", "info", "notes", "companies", "layout"}, QStringLiteral("the file"));

  const toml::node *info = root.get("info");
  if (!info || !info->as_table()) reject(QStringLiteral("the table [info] is missing"));

  TicketPlugin plugin;
  // Companies must be read before the info table, which takes their count.
  plugin.companies = readCompanies(root);
  plugin.info = readInfo(*info->as_table(), int(plugin.companies.size()));
  plugin.notes = text(root, "notes", QStringLiteral("the file")).value_or(QString());
  plugin.layout = readLayout(root);
  return plugin;
}

}  // namespace

TicketPluginRead parseTicketPlugin(const QByteArray &bytes) {
  // Tested here as well as in readTicketPlugin, since this function can be called with bytes from
  // elsewhere.
  if (bytes.size() > kMaxTicketPluginBytes)
    return {nullptr, QStringLiteral("the file is larger than %1 bytes").arg(kMaxTicketPluginBytes)};
  // Covers both the TOML syntax and the content checks: a syntax error is reported with line and
  // column, a refused value with the reason given to reject.
  try {
    const toml::table root = toml::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    // The plug-in is shared and const, so copies of the result point to the same object and none
    // of them can change it.
    return {std::make_shared<const TicketPlugin>(readRoot(root)), QString()};
  } catch (const toml::parse_error &e) {
    const auto &where = e.source().begin;
    return {
        nullptr,
        QStringLiteral("line %1, column %2: %3").arg(where.line).arg(where.column).arg(qs(e.description()))};
  } catch (const NotAPlugin &e) {
    return {nullptr, e.reason};
  }
}

TicketPluginRead readTicketPlugin(const QString &path) {
  // Only a plain file is opened (a pipe or a device at the path could keep
  // the open or the read waiting for ever), and no more than the bound is read.
  const UserFileBytes read = readUserFile(path, kMaxTicketPluginBytes);
  // Only a complete read goes on to the parser; the other outcomes become a reason with a null
  // plug-in.
  switch (read.error) {
    case UserFileError::None:
      return parseTicketPlugin(read.bytes);
    case UserFileError::Missing:
      return {nullptr, QStringLiteral("no file at this path")};
    case UserFileError::NotRegularFile:
      return {nullptr, QStringLiteral("not a plain file")};
    case UserFileError::TooLarge:
      return {nullptr, QStringLiteral("the file is larger than %1 bytes").arg(kMaxTicketPluginBytes)};
    default:
      return {nullptr, userFileErrorText(read.error)};
  }
}

}  // namespace dez4
