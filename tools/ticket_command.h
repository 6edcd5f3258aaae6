#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// dez4-data ticket: shows what a ticket plug-in says about itself, or draws
// its ticket into a PNG with the preview's own drawing.
//   ticket --info PLUGIN
//   ticket PLUGIN [--stop NAME] [--date TEXT] [--time HH:MM:SS] [--route N]
//          [--number K] [--row R] [--company P] -o OUT.png
int runTicketCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace dez4
