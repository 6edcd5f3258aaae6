#pragma once

// The lines that describe a plug-in in the options dialog's property list,
// from what the plug-in reports about itself.

#include <QStringList>

#include "ticket/plg_info.h"

namespace dez4 {

QStringList pluginPropertyLines(const PlgInfo &info);

}  // namespace dez4
