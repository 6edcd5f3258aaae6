#pragma once

// Writes broadcast data in the form its reader reads: code page 932, three
// fields a line (text, link flag, sound flag) and a fourth, the English text,
// on the lines that have one; lines ended by CR LF.

#include <QByteArray>
#include <QVector>

#include "sound/broadcast_data.h"

namespace dez4 {

// One line without its line end. The text is quoted when it holds a comma or
// has blanks at either end (which an unquoted text would lose) or starts with
// a quote. A quoted text cannot hold a quote: such a quote becomes the
// full-width "”". Characters code page 932 cannot hold become "?".
QByteArray encodeBroadcastLine(const BroadcastEntry &entry);

// True when the line reads back as exactly this entry.
bool broadcastLineKeepsEntry(const BroadcastEntry &entry);

// The whole file: every entry a line, each ended by CR LF.
QByteArray encodeBroadcastData(const QVector<BroadcastEntry> &entries);

}  // namespace dez4
