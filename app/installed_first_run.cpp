/*
 * Locates the installed samples and encodes settings records pointing at them into a settings
 * file; the writer does not check the sounds folder itself, so an empty result from the lookup
 * must not be passed on.
 */
#include "app/installed_first_run.h"

#include <QDir>
#include <QFileInfo>

#include "settings/settings_file_format.h"
#include "settings/settings_file_io.h"
#include "tools/sample_settings.h"

namespace dez4 {

QString installedSamplesFolder(const QString &executableFolder) {
  // The ".." is resolved in the text alone: "/usr/bin" gives "/usr/share/dez4/samples".
  const QString samples = QDir::cleanPath(executableFolder + QStringLiteral("/../share/dez4/samples"));
  return QFileInfo(samples + QStringLiteral("/sounds")).isDir() ? samples : QString();
}

bool writeFirstRunSettings(const QString &samplesFolder, const QString &settingsFile) {
  const QDir samples(samplesFolder);
  const QString pictures = samples.filePath(QStringLiteral("pictures"));
  // A first run may have no settings folder yet, and the write needs one.
  QDir().mkpath(QFileInfo(settingsFile).absolutePath());
  try {
    // Pictures are optional: without their folder an empty path is passed.
    const QByteArray bytes = encodeSettingsFile(
        sampleSettingsRecords(samples.absolutePath(), samples.filePath(QStringLiteral("sounds")),
                              QFileInfo(pictures).isDir() ? pictures : QString()));
    return !writeSettingsFileBytes(settingsFile, bytes);
  } catch (const FailureError &) {
    return false;
  }
}

}  // namespace dez4
