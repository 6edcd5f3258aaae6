#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// dez4-data names [--names FILE] NAME...: for each stop name, what the board
// shows and the voice speaks when English is on.
int runNamesCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace dez4
