/*
 * Forwards the two windowless entry points to the plug-in library with their arguments unchanged.
 * ZB4_DrawSeiriken leaves the encoding choice at its default, so new bar codes are encoded only
 * within the drawing's budget.
 */
#include "ticket/ticket_entry_points.h"

#include "ticket/ticket_plugin_library.h"

namespace dez4 {

int ZB4_GetPlgInfo(const QString &pluginPath, PlgInfo &info) { return ticketPluginInfo(pluginPath, info); }

void ZB4_DrawSeiriken(const QString &pluginPath, QPaintDevice *surface, const QByteArray &stopName,
                      const QByteArray &dateText, const QByteArray &timeText, std::int32_t routeNo,
                      std::int16_t ticketNo, std::int16_t row, std::int32_t corpPosition) {
  drawTicketOnSurface(pluginPath, surface, stopName, dateText, timeText, routeNo, ticketNo, row,
                      corpPosition);
}

}  // namespace dez4
