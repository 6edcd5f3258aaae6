/*
 * Answers queries about a plug-in path and draws its ticket, all from one static cache of read
 * results. The query and drawing functions go through loadTicketPlugin, which compares the file's
 * time and size on each call, and then copy out or paint what it returns. The cache has no lock,
 * so calls must not overlap on different threads.
 */
#include "ticket/ticket_plugin_library.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <limits>

#include "platform/cp932.h"
#include "ticket/barcode_cache.h"
#include "ticket/ticket_renderer.h"

namespace dez4 {

namespace {

struct CachedPlugin {
  QDateTime modified;
  qint64 size = 0;
  TicketPluginRead read;
};

// A handful of plug-ins is all an operator switches between.
constexpr int kCachedPlugins = 16;

QHash<QString, CachedPlugin> &cache() {
  static QHash<QString, CachedPlugin> plugins;
  return plugins;
}

}  // namespace

TicketPluginRead loadTicketPlugin(const QString &path) {
  if (path.isEmpty()) return {nullptr, QStringLiteral("no plug-in named")};
  const QFileInfo info(path);
  // Time and size are taken before the read: if the file changes in between, the older stamp is
  // stored and the next call reads again.
  const QDateTime modified = info.lastModified();
  const qint64 size = info.size();
  auto &plugins = cache();
  const auto it = plugins.constFind(path);
  // A missing file shows the same invalid time and zero size each time and would match its own
  // cached failure; exists() makes it be tried again.
  if (it != plugins.constEnd() && it->modified == modified && it->size == size && info.exists())
    return it->read;

  TicketPluginRead read = readTicketPlugin(path);
  // At 16 entries the whole cache goes, not just the oldest. Results handed out earlier stay
  // valid, as they share ownership of their plug-in.
  if (plugins.size() >= kCachedPlugins) plugins.clear();
  // Failed reads are stored too, so a bad file is not parsed again until it changes.
  plugins.insert(path, CachedPlugin{modified, size, read});
  return read;
}

int ticketPluginInfo(const QString &path, PlgInfo &info) {
  const TicketPluginRead read = loadTicketPlugin(path);
  if (!read.ok()) return 0;
  info = read.plugin->info;
  return 1;
}

QString ticketPluginNotes(const QString &path) {
  const TicketPluginRead read = loadTicketPlugin(path);
  return read.ok() ? read.plugin->notes : QString();
}

QStringList ticketPluginCompanies(const QString &path) {
  const TicketPluginRead read = loadTicketPlugin(path);
  return read.ok() ? read.plugin->companies : QStringList();
}

void drawTicketOnSurface(const QString &path, QPaintDevice *surface, const QByteArray &stopName,
                         const QByteArray &dateText, const QByteArray &timeText, std::int32_t routeNo,
                         std::int16_t ticketNo, std::int16_t row, std::int32_t companyPosition,
                         BarcodeEncoding encoding) {
  if (!surface || surface->width() <= 0 || surface->height() <= 0) return;
  const TicketPluginRead read = loadTicketPlugin(path);
  if (!read.ok()) return;
  TicketFields fields;
  fields.stopName = fromCp932(stopName);
  fields.dateText = fromCp932(dateText);
  fields.timeText = fromCp932(timeText);
  fields.routeNo = routeNo;
  fields.ticketNo = ticketNo;
  fields.row = row;
  fields.companyPosition = companyPosition;
  QPainter painter(surface);
  BarcodeBudget budget;
  if (encoding == BarcodeEncoding::Every) budget.bytesLeft = std::numeric_limits<qsizetype>::max();
  paintTicket(painter, *read.plugin, fields, BarcodeCache::shared(), budget);
}

}  // namespace dez4
