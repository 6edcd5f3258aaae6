#pragma once

#include <QStringList>
#include <QTextStream>

#include "settings/settings_file_records.h"

namespace dez4 {

// dez4-data sample-settings --samples DIR --sounds DIR [--pictures DIR] -o FILE [--keep]
//
// Writes the settings file of the first run with the program's own settings
// writer: the data folders at the samples, the sample sounds for route
// setting, keys, stop changes (chosen by the sample routes' step-sound
// column) and announcements (chosen by the broadcast data's sound flag), and
// the ticket preview with the sample plug-in. The "次は" prefix is off: the
// built-in panel picture prints 「次は」 beside the stop-name line. When the
// pictures folder holds the lit panel pictures the build makes, ON1 and ON2
// show them, so each backlight button has a look of its own. Everything else
// keeps its start-up value. With --keep an existing file is left alone.
int sampleSettings(const QStringList &args, QTextStream &out, QTextStream &err);

// The records of that file, for folders given as absolute paths (no
// pictures folder: an empty text).
SettingsFileRecords sampleSettingsRecords(const QString &samplesFolder, const QString &soundsFolder,
                                          const QString &picturesFolder = QString());

}  // namespace dez4
