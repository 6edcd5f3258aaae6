#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// dez4-data reading [--readings FILE] TEXT...: one line per text, its reading
// in hiragana as the announcements speak it.
int runReadingCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace dez4
