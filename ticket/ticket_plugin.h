#pragma once

// A ticket plug-in (".4SP") as the program holds it once read: what it says
// about itself (the PlgInfo record), its notes, its company names and the
// drawing of its ticket as a list of items painted in order. The file is a
// declarative text; nothing in it is ever loaded or run as code.

#include <QColor>
#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "ticket/plg_info.h"

namespace dez4 {

enum class TicketItemKind { Box, Line, Text, Barcode };

enum class TicketFont { Gothic, Mincho };

enum class BarcodeSymbology { Code128, Nw7, Itf, Code39, Qr };

struct TicketItem {
  TicketItemKind kind = TicketItemKind::Box;
  // Box, text and bar code: the place. A bar code's width is its modules'.
  QRect rect;
  // Line: from one end to the other.
  QLine line;
  // Outline of a box (0: none) and thickness of a line, pixels.
  int lineWidth = 1;
  QColor color = Qt::black;
  std::optional<QColor> fill;
  // Text: what is written, with placeholders. Bar code: the data it carries.
  QString text;
  int fontPixels = 12;
  bool bold = false;
  Qt::Alignment align = Qt::AlignLeft;
  TicketFont font = TicketFont::Gothic;
  BarcodeSymbology symbology = BarcodeSymbology::Code128;
  int module = 1;  // pixels per bar-code module
};

struct TicketPlugin {
  PlgInfo info;
  QString notes;
  QStringList companies;
  std::vector<TicketItem> layout;
};

}  // namespace dez4
