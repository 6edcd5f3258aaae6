#pragma once

// Draws a plug-in's ticket: its layout items in order, texts and bar-code
// data filled from the fields of the drawing. Everything outside the
// plug-in's preview size is cut off. A text wider than its box is narrowed
// to fit, as long stop names are on a printed ticket; a bar code whose data
// its symbology cannot carry is left out. Bar codes come from a cache kept
// by their data, within a budget of new codes a drawing (barcode_cache.h).

#include <QImage>
#include <QPainter>

#include "ticket/ticket_placeholders.h"
#include "ticket/ticket_plugin.h"

namespace dez4 {

class BarcodeCache;
struct BarcodeBudget;

void paintTicket(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields);
// The same with a cache of its own (the other uses the program's one), and
// a budget of new codes other than one drawing's.
void paintTicket(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields,
                 BarcodeCache &codes);
void paintTicket(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields,
                 BarcodeCache &codes, BarcodeBudget &budget);

// The ticket on a white picture of the plug-in's preview size.
QImage drawTicketImage(const TicketPlugin &plugin, const TicketFields &fields);

}  // namespace dez4
