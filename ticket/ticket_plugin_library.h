#pragma once

// What the plug-in entry points do, without windows. Every call names the
// plug-in file again; a file is read once and kept until its modification
// time or size changes, so a stop change does not read it again.

#include <QByteArray>
#include <QPaintDevice>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "ticket/plg_info.h"
#include "ticket/ticket_plugin_reader.h"

namespace dez4 {

// The plug-in at the path, from the cache when the file is unchanged.
TicketPluginRead loadTicketPlugin(const QString &path);

// 0 when the file is not a plug-in; otherwise 1, with the record filled.
int ticketPluginInfo(const QString &path, PlgInfo &info);

// The plug-in's notes and company names; empty for a file that is not one.
QString ticketPluginNotes(const QString &path);
QStringList ticketPluginCompanies(const QString &path);

// How many new bar codes one drawing may encode: the preview's budget, so
// that a stop change stays short, or every code (a picture written once).
enum class BarcodeEncoding { WithinBudget, Every };

// Draws the ticket on the surface; the four texts are code page 932. A file
// that is not a plug-in draws nothing.
void drawTicketOnSurface(const QString &path, QPaintDevice *surface, const QByteArray &stopName,
                         const QByteArray &dateText, const QByteArray &timeText, std::int32_t routeNo,
                         std::int16_t ticketNo, std::int16_t row, std::int32_t companyPosition,
                         BarcodeEncoding encoding = BarcodeEncoding::WithinBudget);

}  // namespace dez4
