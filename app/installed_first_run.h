#pragma once

// The installed program's first run. With no settings file anywhere, the
// program writes the settings that dez4-start writes from the installed
// samples before it reads them, so that "dez4" started from a terminal (or
// by any other command) starts with the sample routes, their sounds and the
// ticket preview, and the file saved at exit keeps them.

#include <QString>

namespace dez4 {

// The installed samples beside the program (PREFIX/bin → PREFIX/share/dez4/
// samples), when that folder holds them with their sounds; empty otherwise,
// as for a program run from its build folder.
QString installedSamplesFolder(const QString &executableFolder);

// Writes the first run's settings for the samples to the file; false when it
// could not be written.
bool writeFirstRunSettings(const QString &samplesFolder, const QString &settingsFile);

}  // namespace dez4
