#pragma once

// Reads a ticket plug-in file: TOML text in UTF-8 whose key `format` says
// "dez4-ticket 1". Anything else at the path (another kind of file, a file
// too large, a number out of its range, an unknown key) is "not a plug-in",
// and the reason says where. The read never takes more than the largest
// plug-in from the path, so a huge file or a device cannot hold the program.

#include <QByteArray>
#include <QString>
#include <memory>

#include "ticket/ticket_plugin.h"

namespace dez4 {

constexpr qint64 kMaxTicketPluginBytes = 256 * 1024;
constexpr int kMaxTicketPreviewSide = 1000;
constexpr int kMaxTicketLayoutItems = 500;
constexpr int kMaxTicketCompanies = 100;
constexpr int kMaxTicketTextLength = 1000;

struct TicketPluginRead {
  std::shared_ptr<const TicketPlugin> plugin;  // null when not a plug-in
  QString reason;                              // why not, for plug-in authors

  bool ok() const { return plugin != nullptr; }
};

// The plug-in in these bytes (the whole file).
TicketPluginRead parseTicketPlugin(const QByteArray &bytes);

// The plug-in in the file at the path.
TicketPluginRead readTicketPlugin(const QString &path);

}  // namespace dez4
