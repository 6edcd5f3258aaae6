#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// dez4-data's fare data subcommands; each reads its arguments (without the
// subcommand's name) and returns the exit code.
int dumpFareFile(const QStringList &args, QTextStream &out, QTextStream &err);   // dump FILE.hy3
int buildFareFile(const QStringList &args, QTextStream &out, QTextStream &err);  // build FILE.csv ...
int checkFareFile(const QStringList &args, QTextStream &out, QTextStream &err);  // check FILE.hy3 ...

}  // namespace dez4
