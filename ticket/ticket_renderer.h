#pragma once

// Draws a plug-in's ticket: its layout items in order, texts and bar-code
// data filled from the fields of the drawing. Everything outside the
// plug-in's preview size is cut off. A text wider than its box is narrowed
// to fit, as long stop names are on a printed ticket; a bar code whose data
// its symbology cannot carry is left out.

#include <QImage>
#include <QPainter>

#include "ticket/ticket_placeholders.h"
#include "ticket/ticket_plugin.h"

namespace dez4 {

void paintTicket(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields);

// The ticket on a white picture of the plug-in's preview size.
QImage drawTicketImage(const TicketPlugin &plugin, const TicketFields &fields);

}  // namespace dez4
