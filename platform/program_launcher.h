#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dez4 {

// Starts another program of the package (dez4-edit) on its own, not waiting
// for it: looked up beside the running program, then in the build tree's
// folder of its own name, then on PATH. Returns false when it is not found
// or does not start.
bool startCompanionProgram(const QString &name, const QStringList &arguments);

// Replaces the start, for tests; an empty function puts it back.
void setCompanionProgramStarter(std::function<bool(const QString &, const QStringList &)> starter);

}  // namespace dez4
