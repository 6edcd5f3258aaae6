// Feeds arbitrary bytes to the ticket plug-in reader; every outcome must be a
// clean result within the format's bounds, and a plug-in that reads is drawn.
#include <sanitizer/lsan_interface.h>

#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ticket/ticket_plugin_reader.h"
#include "ticket/ticket_renderer.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  // Texts are drawn with the system's fonts, which need a GUI application.
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const dez4::TicketPluginRead read = dez4::parseTicketPlugin(bytes);
  if (!read.ok()) {
    if (read.reason.isEmpty()) std::abort();
    return 0;
  }
  const dez4::TicketPlugin &p = *read.plugin;
  if (p.info.PrevWidth < 1 || p.info.PrevWidth > dez4::kMaxTicketPreviewSide) std::abort();
  if (p.info.PrevHeight < 1 || p.info.PrevHeight > dez4::kMaxTicketPreviewSide) std::abort();
  if (p.layout.size() > std::size_t(dez4::kMaxTicketLayoutItems)) std::abort();
  if (p.info.CorpCount != p.companies.size()) std::abort();

  dez4::TicketFields fields;
  fields.stopName = QStringLiteral("市役所前");
  fields.dateText = QStringLiteral("03-25-2009");
  fields.timeText = QStringLiteral("09:41:05");
  fields.routeNo = 12;
  fields.ticketNo = 5;
  fields.row = 5;
  fields.companyPosition = 1;
  // The font library keeps what it allocated for each new font size and
  // weight past the drawing, which the leak check would take for a leak; the
  // drawing's memory errors are still caught.
  __lsan::ScopedDisabler fontsKeepTheirCaches;
  const QImage ticket = dez4::drawTicketImage(p, fields);
  if (ticket.width() != p.info.PrevWidth || ticket.height() != p.info.PrevHeight) std::abort();
  return 0;
}
