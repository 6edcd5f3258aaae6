/*
 * Shows how stop names will appear on the board and be spoken, using a table of English names. The
 * arguments are sorted into a names file and stops, the table is loaded and checked, and only then
 * is each stop looked up and printed, so a bad file yields an error and no partial listing.
 */
#include "tools/names_command.h"

#include <QFileInfo>

#include "platform/tool_language.h"
#include "route/board_width_name.h"
#include "route/english_announcement.h"
#include "route/stop_names.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

int runNamesCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QString namesPath;
  QStringList stops;
  // Whatever is not --names or its value is taken as a stop name, in the order given.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--names")) {
      if (i + 1 >= arguments.size() || !namesPath.isEmpty())
        return reportUsageError(
            err, toolText("--names needs one file name", "--names の後にファイル名を1つ指定します"));
      namesPath = arguments[++i];
    } else {
      stops.append(arguments[i]);
    }
  }
  if (stops.isEmpty())
    return reportUsageError(err, toolText("names needs a NAME", "names には停留所名を指定します"));

  // Without --names, the file the simulator reads from the current folder.
  const bool given = !namesPath.isEmpty();
  // The default is filled in only after given is set; from here on the path alone no longer tells
  // whether the user named it.
  if (!given) namesPath = QStringLiteral("names.csv");
  UserFileError error = UserFileError::None;
  const StopNames names = StopNames::fromFile(namesPath, &error);
  if (error != UserFileError::None) {
    err << namesPath << ": "
        << (error == UserFileError::TooLarge
                ? toolText("is larger than 1 MiB or 20,000 lines; the simulator does not use it",
                           "1 MiB か 20,000 行を超えるため、シミュレーターは使いません")
                : userFileErrorText(error))
        << '\n';
    return kToolDataProblem;
  }
  // A file the user named must exist. The default names.csv is not held to this test.
  if (given && !QFileInfo::exists(namesPath)) {
    err << namesPath << ": " << userFileErrorText(UserFileError::Missing) << '\n';
    return kToolDataProblem;
  }

  for (const QString &stop : stops) {
    const QString english = names.name(stop, QStringLiteral("en"));
    out << stop << '\n';
    out << "  " << toolText("board", "表示") << ": 次は " << toBoardWidth(stop);
    if (english.isEmpty()) {
      out << '\n'
          << "  "
          << toolText("no English name: shown and spoken in Japanese only",
                      "英語名なし: 日本語だけで表示・放送します")
          << '\n';
      // Without an English name there is no second half of the board line and no voice line to
      // print.
      continue;
    }
    out << " / Next " << englishBoardName(english) << '\n';
    out << "  " << toolText("voice", "放送") << ": " << englishNextStop(english) << '\n';
  }
  return kToolOk;
}

}  // namespace dez4
