#pragma once

#include <QStringList>
#include <QTextStream>

#include "settings/settings_file_records.h"

namespace dez4 {

// dez4-data sample-settings --samples DIR --sounds DIR -o FILE [--keep]
//
// Writes the settings file of the first run with the program's own settings
// writer: the data folders at the samples, the sample sounds for route
// setting, keys, stop changes (chosen by the sample routes' step-sound
// column) and announcements (chosen by the broadcast data's sound flag), the
// "次は" prefix, and the ticket preview with the sample plug-in. Everything
// else keeps its start-up value. With --keep an existing file is left alone.
int sampleSettings(const QStringList &args, QTextStream &out, QTextStream &err);

// The records of that file, for folders given as absolute paths.
SettingsFileRecords sampleSettingsRecords(const QString &samplesFolder, const QString &soundsFolder);

}  // namespace dez4
