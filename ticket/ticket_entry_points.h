#pragma once

// The support library's ticket plug-in entry points. Each call names the
// plug-in file; the file is a declarative ticket description (see
// docs/ticket-plugin.md), never code. Texts of the draw call are code page
// 932. ZB4_GetPlgInfo and ZB4_DrawSeiriken need no window; the other two fill
// a window's text box and list (dez4_ticket_widgets).

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "ticket/plg_info.h"

class QComboBox;
class QPaintDevice;
class QPlainTextEdit;

namespace dez4 {

// 0 when the file is not a plug-in (the record is then untouched); else 1.
int ZB4_GetPlgInfo(const QString &pluginPath, PlgInfo &info);
// The box shows the plug-in's notes (nothing for a file that is not one).
void ZB4_SetPlgComment(const QString &pluginPath, QPlainTextEdit *commentBox);
// The list receives the plug-in's company names after what it holds.
void ZB4_SetCorpAddList(const QString &pluginPath, QComboBox *list);
// The ticket is drawn on the surface, over what is there.
void ZB4_DrawSeiriken(const QString &pluginPath, QPaintDevice *surface, const QByteArray &stopName,
                      const QByteArray &dateText, const QByteArray &timeText, std::int32_t routeNo,
                      std::int16_t ticketNo, std::int16_t row, std::int32_t corpPosition);

}  // namespace dez4
