/*
 * Builds the settings for a first run from the folders of sample data, sounds and pictures, and
 * writes them as a settings file. sampleSettings checks the arguments and makes the paths
 * absolute; sampleSettingsRecords fills a Settings object and then gathers it into the records
 * that are encoded. The optional parts, the lit pictures and the ticket plug-in, are switched on
 * only when their files are found, so the result depends on what is on the disk.
 */
#include "tools/sample_settings.h"

#include <QDir>
#include <QFileInfo>

#include "platform/failure.h"
#include "platform/tool_language.h"
#include "platform/twips.h"
#include "settings/option_info.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_io.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

namespace {

// The sample plug-in the ticket preview starts with, when the samples have it.
const char *const kSamplePlugin = "plugins/barcode.4SP";
// The lit panel pictures dez4-sample-pictures writes.
const char *const kOn1Picture = "panel-on1.bmp";
const char *const kOn2Picture = "panel-on2.bmp";

// The board at the screen's top-left corner, as the program places it, and
// the control panel just below it, so that both are in view on any screen.
constexpr int kBoardHeightPixels = 314;
// With the board's 314 pixels this puts the control panel 354 pixels from the top.
constexpr int kGapPixels = 40;

int usage(QTextStream &err) {
  return reportUsageError(
      err,
      toolText("sample-settings needs --samples DIR --sounds DIR [--pictures DIR] -o FILE",
               "sample-settings には --samples フォルダー --sounds フォルダー [--pictures フォルダー] -o "
               "ファイル を指定します"));
}

}  // namespace

// Writes nothing itself. The sound and picture paths are built from the folders as given, so the
// caller passes absolute ones. An empty picturesFolder means that no pictures are to be set.
SettingsFileRecords sampleSettingsRecords(const QString &samplesFolder, const QString &soundsFolder,
                                          const QString &picturesFolder) {
  Settings settings;
  // The ticket-number labels' factory values, which the program applies at
  // every start before it reads the settings file.
  settings.setChecked(QStringLiteral("ShowTicketNumbers"), true);
  settings.setColor(QStringLiteral("TicketNumberColorOff"), 0x008000);
  settings.setColor(QStringLiteral("TicketNumberColorOn1"), 0x00C000);
  settings.setColor(QStringLiteral("TicketNumberColorOn2"), 0x00C000);

  const QDir samples(samplesFolder), sounds(soundsFolder);
  // Only builds the path, with the platform's separators; whether the sound file is there is not
  // checked.
  const auto sound = [&sounds](const char *name) {
    return QDir::toNativeSeparators(sounds.filePath(QString::fromLatin1(name)));
  };
  // The samples keep fare data and broadcast data together, so both settings name the same folder.
  settings.setText(QStringLiteral("FareDataFolder"), QDir::toNativeSeparators(samples.absolutePath()));
  settings.setText(QStringLiteral("BroadcastDataFolder"), QDir::toNativeSeparators(samples.absolutePath()));

  settings.setListIndex(QStringLiteral("StopNameFontMode"), 0);  // ゴシック体
  // The built-in picture prints 「次は」 beside the line; the line adds none.
  settings.setListIndex(QStringLiteral("StopNameTsugiwaMode"), 0);      // 「次は」表示なし
  settings.setListIndex(QStringLiteral("StopNameTsugiwaFontMode"), 0);  // すべてゴシック体

  settings.setText(QStringLiteral("RouteSetSound"), sound("route-set.wav"));
  settings.setText(QStringLiteral("ResetSound"), sound("key.wav"));
  settings.setSelected(QStringLiteral("StepSoundByColumn"), true);
  settings.setSelected(QStringLiteral("StepSoundAsync"), true);
  settings.setText(QStringLiteral("StepSound"), sound("step.wav"));
  // The sample routes keep their step sound in data column 41 (list position 40).
  settings.setListIndex(QStringLiteral("StepSoundColumn"), 40);
  settings.setText(QStringLiteral("StepSound1"), sound("step1.wav"));
  settings.setText(QStringLiteral("StepSound2"), sound("step2.wav"));
  settings.setText(QStringLiteral("StepSound3"), sound("step3.wav"));
  settings.setSelected(QStringLiteral("PreBroadcastByFlag"), true);
  settings.setSelected(QStringLiteral("PreBroadcastSync"), true);
  settings.setText(QStringLiteral("PreBroadcastSound"), sound("chime.wav"));
  settings.setText(QStringLiteral("PreBroadcastSound1"), sound("chime1.wav"));
  settings.setText(QStringLiteral("PreBroadcastSound2"), sound("chime2.wav"));
  settings.setText(QStringLiteral("PreBroadcastSound3"), sound("chime3.wav"));
  // These two go into the separate store behind own(), under its own keys, and are collected apart
  // from the other options below.
  settings.own().setValue(own::kStopRequestOn, true);
  settings.own().setValue(own::kStopRequestChime, sound("stop-request.wav"));

  // OFF keeps the built-in picture; ON1 and ON2 light it.
  const QDir pictures(picturesFolder);
  const QString on1 = pictures.filePath(QString::fromLatin1(kOn1Picture));
  const QString on2 = pictures.filePath(QString::fromLatin1(kOn2Picture));
  // Both pictures must be there, or neither is set. The test for an empty folder is needed because
  // an empty QDir path means the current folder, where files of these names could be picked up by
  // chance.
  if (!picturesFolder.isEmpty() && QFileInfo(on1).isFile() && QFileInfo(on2).isFile()) {
    settings.setSelected(QStringLiteral("PanelIndividual"), true);
    settings.setSelected(QStringLiteral("PanelOn1User"), true);
    settings.setText(QStringLiteral("PanelOn1File"), QDir::toNativeSeparators(on1));
    settings.setSelected(QStringLiteral("PanelOn2User"), true);
    settings.setText(QStringLiteral("PanelOn2File"), QDir::toNativeSeparators(on2));
  }

  const QString plugin = samples.filePath(QString::fromLatin1(kSamplePlugin));
  // The preview is switched on together with its file, so the settings never ask for a plug-in
  // that was absent when they were made.
  if (QFileInfo::exists(plugin)) {
    settings.setChecked(QStringLiteral("UseTicketPreview"), true);
    settings.setText(QStringLiteral("TicketPluginFile"), QDir::toNativeSeparators(plugin));
  }

  SettingsFileRecords records;
  // Collected last, because a setting changed after this point would not reach the records.
  records.option = GetOptionInfo(settings);
  records.own = settings.own().entries();
  // The control panel as it starts: the sliders at speed 1 and no pause, the
  // ticket preview open.
  records.controlPanel.EntryPanel = 0;
  records.controlPanel.ScrollSpeed = 1;
  records.controlPanel.ScrollInterval = 0;
  // Follows the option collected above, so it has to come after that.
  records.controlPanel.PreviewOpen = records.option.UseTicketPreview;
  records.controlPanel.CtlLeft = 0;
  records.controlPanel.CtlTop = pixelsToWholeTwips(kBoardHeightPixels + kGapPixels);
  return records;
}

// Returns the usage error for bad arguments, a data problem for a missing folder or a failed
// write, and success otherwise, including when --keep finds the file already there.
int sampleSettings(const QStringList &args, QTextStream &out, QTextStream &err) {
  QString samples, sounds, pictures, output;
  bool keep = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    // Picks the variable the next argument goes into. It stays null for --keep, which takes no
    // value, and for an unknown word, which ends in the usage message, as does an option at the
    // very end without its value.
    QString *target = args[i] == QLatin1String("--samples")    ? &samples
                      : args[i] == QLatin1String("--sounds")   ? &sounds
                      : args[i] == QLatin1String("--pictures") ? &pictures
                      : args[i] == QLatin1String("-o")         ? &output
                                                               : nullptr;
    if (args[i] == QLatin1String("--keep")) {
      keep = true;
    } else if (target && i + 1 < args.size()) {
      *target = args[++i];
    } else {
      return usage(err);
    }
  }
  if (samples.isEmpty() || sounds.isEmpty() || output.isEmpty()) return usage(err);
  // Comes before the folder checks, so with --keep an existing file is enough for success even if
  // the sample folders are gone.
  if (keep && QFileInfo::exists(output)) {
    out << toolText("%1 is there already; left as it is", "%1 はすでにあるので、そのままにしました")
               .arg(output)
        << '\n';
    return kToolOk;
  }
  for (const QString &folder : {samples, sounds, pictures}) {
    // Only the pictures folder can be empty here; the other two were required above.
    if (folder.isEmpty()) continue;
    if (!QFileInfo(folder).isDir()) {
      err << folder << ": " << toolText("no such folder", "フォルダーがありません") << '\n';
      return kToolDataProblem;
    }
  }
  QByteArray bytes;
  // A failure can arrive in two ways, thrown as an exception or returned by the writer. Both end
  // up here and share one message.
  std::optional<Failure> failure;
  try {
    // The paths are stored in the file, so a relative one would change its meaning with the folder
    // the program is started from. An empty folder stays empty, because sampleSettingsRecords
    // reads that as no pictures.
    const auto absolute = [](const QString &folder) {
      return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    };
    // The bytes are complete before the writer is called, so an exception while building or
    // encoding them leaves the output file as it was.
    bytes =
        encodeSettingsFile(sampleSettingsRecords(absolute(samples), absolute(sounds), absolute(pictures)));
    failure = writeSettingsFileBytes(output, bytes);
  } catch (const FailureError &error) {
    failure = error.failure();
  }
  if (failure) {
    err << output << ": " << toolText("cannot be written: ", "書けません: ") << failure->description << '\n';
    return kToolDataProblem;
  }
  out << toolText("%1: first-run settings written", "%1: はじめての起動用の設定を書きました").arg(output)
      << '\n';
  return kToolOk;
}

}  // namespace dez4
