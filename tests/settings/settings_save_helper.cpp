// Saves the settings file at the path given, with a new fare data folder.
// With --killed it kills itself once every byte is written and the old file
// is still in place, as a power cut or a killed process would.
#include <QCoreApplication>
#include <csignal>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "tests/settings/recording_settings_host.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) return 2;
  dez4::Settings settings;
  dez4::test::RecordingSettingsHost host;
  dez4::SettingsFile file(settings, host);
  file.setPath(args[1]);
  settings.setText(QStringLiteral("FareDataFolder"), QStringLiteral("新しい運賃"));
  if (args.contains(QStringLiteral("--killed"))) file.setBeforeReplace([] { std::raise(SIGKILL); });
  file.SaveSettings();
  return host.errors.isEmpty() ? 0 : 1;
}
