// Writes the settings file the AT-SPI board test runs the program under: the
// first-run settings (the sample routes as fare data, no sounds), with the
// board set to say more than the first run does, so that a reader's names are
// checked in every form the board takes:
// - the "次は" prefix drawn by the line itself,
// - label 1 as the word "無 券" (labels 2 to 40 keep their numbers),
// - the route number as an information digit in slot 40.
//
// usage: a11y_write_reader_settings SAMPLES_FOLDER SETTINGS_FILE

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "settings/settings_file_format.h"
#include "settings/settings_file_io.h"
#include "tools/sample_settings.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fputs("usage: a11y_write_reader_settings SAMPLES_FOLDER SETTINGS_FILE\n", stderr);
    return 2;
  }
  // An empty sounds folder: every sound fails silently, as a missing file does.
  dez4::SettingsFileRecords records = dez4::sampleSettingsRecords(args.at(1), QString());
  records.option.UseTicketPreview = 0;
  records.controlPanel.PreviewOpen = 0;
  records.option.StopNameTsugiwaMode = 1;
  records.option.TicketNumberStyle = 5;
  records.option.InfoRouteNumberOn = 1;
  records.option.InfoRouteNumberSlot = 39;
  const std::optional<dez4::Failure> failure =
      dez4::writeSettingsFileBytes(args.at(2), dez4::encodeSettingsFile(records));
  if (failure) {
    QTextStream(stderr) << args.at(2) << ": " << failure->description << '\n';
    return 1;
  }
  return 0;
}
