/*
 * Prints the reading of each given text, one per line, using the simulator's own reader and an
 * optional table of readings. The arguments, the readings file and the dictionary are checked in
 * that order before the first line is printed, so a failure leaves the output empty.
 */
#include "tools/reading_command.h"

#include <QFileInfo>

#include "platform/tool_language.h"
#include "sound/japanese_reader.h"
#include "sound/readings_table.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

namespace {}  // namespace

int runReadingCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QString readingsPath;
  QStringList texts;
  bool spoken = false;
  // The whole list is read first, so --spoken applies to the texts before it as well. Other words,
  // even with leading dashes, count as texts.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--readings")) {
      if (i + 1 >= arguments.size() || !readingsPath.isEmpty())
        return reportUsageError(
            err, toolText("--readings needs one file name", "--readings の後にファイル名を1つ指定します"));
      readingsPath = arguments[++i];
    } else if (arguments[i] == QLatin1String("--spoken")) {
      spoken = true;
    } else {
      texts.append(arguments[i]);
    }
  }
  if (texts.isEmpty())
    return reportUsageError(err, toolText("reading needs a TEXT", "reading には文字列を指定します"));

  // Without --readings this stays empty and is still passed to the reader.
  ReadingsTable readings;
  if (!readingsPath.isEmpty()) {
    const QFileInfo info(readingsPath);
    if (!info.isFile() || !info.isReadable()) {
      err << readingsPath << ": " << toolText("cannot be read", "読めません") << '\n';
      return kToolDataProblem;
    }
    // The size is checked before loading, so that the user hears of a file the simulator would not
    // use.
    if (info.size() > kMaxReadingsFileBytes) {
      err << readingsPath << ": "
          << toolText("is larger than 1 MiB; the simulator does not use it",
                      "1 MiB を超えるため、シミュレーターは使いません")
          << '\n';
      return kToolDataProblem;
    }
    readings = ReadingsTable::fromFile(readingsPath);
  }
  const std::unique_ptr<JapaneseReader> reader = JapaneseReader::create();
  // A null reader means that the dictionary is not there.
  if (!reader) {
    err << toolText("The MeCab dictionary (mecab-ipadic-utf8) is not installed; the simulator cannot speak.",
                    "MeCab の辞書（mecab-ipadic-utf8）がないため、シミュレーターは読み上げできません。")
        << '\n';
    return kToolDataProblem;
  }
  for (const QString &text : texts)
    out << (spoken ? reader->spokenReading(text, readings) : reader->reading(text, readings)) << '\n';
  return kToolOk;
}

}  // namespace dez4
