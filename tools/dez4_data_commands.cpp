#include "tools/dez4_data_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/tool_language.h"
#include "route/data_io.h"
#include "route/fare_file_path.h"
#include "route/fare_csv.h"
#include "route/fare_file_shape.h"
#include "tools/gtfs_import_command.h"
#include "tools/reading_command.h"
#include "tools/sample_settings.h"
#include "tools/ticket_command.h"

namespace dez4 {

namespace {

const char *const kHelp =
    "使い方:\n"
    "  dez4-data dump ファイル.hy3\n"
    "      運賃データを CSV（UTF-8）で標準出力に書きます。1行が1停留所で、\n"
    "      行番号,停留所名,整理券番号,運賃1,…,運賃150 の順です。\n"
    "  dez4-data build ファイル.csv [-o ファイル.hy3] [--strict] [--verbose]\n"
    "      CSV から運賃データを作ります（行番号の列は省略できます）。\n"
    "      CSV は UTF-8（BOM の有無は問いません）か Shift-JIS で読みます。\n"
    "      停留所名は Shift-JIS で書かれます。誤りがあれば行と列を示し、\n"
    "      ファイルは作りません。-o を省くと CSV と同じ名前の .hy3 を作ります。\n"
    "      表示器で表せないデータ（1～40列の運賃が 999 を超える・-1 未満、\n"
    "      深夜料金で桁あふれする運賃、空の整理券番号、Shift-JIS で別の文字に\n"
    "      なる停留所名）は警告します。--strict では警告も誤りとし、\n"
    "      ファイルを作りません。--verbose は読んだ文字コードを示します。\n"
    "  dez4-data check ファイル.hy3 [--section 区間]\n"
    "      その区間（既定は1）で系統設定したときシミュレーターが何と言うかと、\n"
    "      行数を示します。\n"
    "  dez4-data ticket --info プラグイン.4SP\n"
    "      整理券プラグインのプロパティを、オプション画面の一覧と同じ行で示します。\n"
    "  dez4-data ticket プラグイン.4SP [--stop 停留所名] [--date 日付] [--time 時:分:秒]\n"
    "            [--route 系統] [--number 整理券番号] [--row 行] [--company 社名の位置] -o 出力.png\n"
    "      プレビューと同じ描画で整理券を PNG に描きます（社名の位置は0から、-1 で社名なし）。\n"
    "  dez4-data import-gtfs フィード.zip|フォルダー --out フォルダー [--route 路線ID]...\n"
    "      GTFS-JP のフィードから、停留所の並び（route_id と direction_id ごと）1つに\n"
    "      つき系統1つを作ります: N.hy3（運賃データ）, Ntp.csv（放送用データ）,\n"
    "      readings.csv（停留所名の読み）, routes.csv（系統と路線の対応）。\n"
    "      --route で路線を選べます（何度でも）。誤ったフィードでは何も作りません。\n"
    "  dez4-data sample-settings --samples フォルダー --sounds フォルダー -o ファイル.in4 [--keep]\n"
    "      はじめての起動用の設定ファイルを、シミュレーター自身の書き方で書きます\n"
    "      （データのフォルダー、効果音、「次は」表示、整理券プレビューをサンプルに\n"
    "      合わせます）。--keep ではファイルがあれば何もしません。\n"
    "  dez4-data reading [--readings readings.csv] 文字列...\n"
    "      文字列ごとに、案内放送で読み上げる読みをひらがなで1行ずつ示します。\n"
    "      --readings で読み方ファイルを指定すると、辞書より先に当てはめます。\n"
    "  dez4-data --help\n"
    "      この説明を表示します。\n"
    "\n"
    "  シミュレーターは系統番号の先頭の0を除いた名前（系統00012 なら 12.hy3）の\n"
    "  ファイルを運賃データのフォルダーから読みます。\n"
    "  CSV の1行目に見出し行（\"行\" か \"停留所名\" で始まる行）を置けます。\n"
    "  見出しがなければ、1列目が 1, 2, 3, … と数えているとき行番号の列とみなします。\n"
    "  終了コード: 0 成功, 1 データの誤り, 2 使い方の誤り\n"
    "\n"
    "Usage:\n"
    "  dez4-data dump FILE.hy3\n"
    "      Writes the fare data as CSV (UTF-8) to standard output, one line per\n"
    "      stop: row,stop name,ticket number,fare 1,...,fare 150.\n"
    "  dez4-data build FILE.csv [-o FILE.hy3] [--strict] [--verbose]\n"
    "      Makes a fare data file from such a CSV (the row column may be left\n"
    "      out). The CSV is read as UTF-8 (with or without a BOM) or, when it is\n"
    "      not UTF-8, as Shift-JIS. Stop names are written in Shift-JIS. A\n"
    "      mistake is reported with its line and column and no file is written.\n"
    "      Without -o the output is the CSV's name with .hy3. Data the board\n"
    "      cannot show is warned about: a fare in columns 1-40 above 999 or\n"
    "      below -1, a fare that overflows when the late-night tariff doubles\n"
    "      it, an empty ticket number, a stop name that Shift-JIS changes.\n"
    "      --strict makes warnings errors (no file is written); --verbose says\n"
    "      which encoding was read.\n"
    "  dez4-data check FILE.hy3 [--section N]\n"
    "      Says what the simulator would say when the route is set at section N\n"
    "      (default 1), and prints the row count.\n"
    "  dez4-data ticket --info PLUGIN.4SP\n"
    "      Prints a ticket plug-in's properties as the options dialog lists them.\n"
    "  dez4-data ticket PLUGIN.4SP [--stop NAME] [--date TEXT] [--time HH:MM:SS]\n"
    "            [--route N] [--number K] [--row R] [--company P] -o OUT.png\n"
    "      Draws the ticket into a PNG with the preview's own drawing (company\n"
    "      positions count from 0; -1 for none).\n"
    "  dez4-data import-gtfs FEED.zip|FOLDER --out DIR [--route ROUTE_ID]...\n"
    "      Makes one route of the simulator per stop pattern (per route_id and\n"
    "      direction_id) of a GTFS-JP feed: N.hy3 (fare data), Ntp.csv (broadcast\n"
    "      data), readings.csv (readings of the stop names), routes.csv (which\n"
    "      route is which). --route (repeatable) picks routes. A bad feed is\n"
    "      reported with its file and line, and nothing is written.\n"
    "  dez4-data sample-settings --samples DIR --sounds DIR -o FILE.in4 [--keep]\n"
    "      Writes a first run's settings file with the simulator's own writer:\n"
    "      data folders, sounds, the \"次は\" prefix and the ticket preview set to\n"
    "      the samples. With --keep an existing file is left as it is.\n"
    "  dez4-data reading [--readings readings.csv] TEXT...\n"
    "      Prints one line per TEXT: its reading in hiragana, as the announcements\n"
    "      speak it. --readings applies a readings file before the dictionary.\n"
    "  dez4-data --help\n"
    "      Shows this text.\n"
    "\n"
    "  The simulator reads the file named after the route number without its\n"
    "  leading zeros (route 00012 reads 12.hy3) from the fare data folder.\n"
    "  A CSV may start with a header line beginning with \"row\" or \"stop name\".\n"
    "  Without one, the first column is taken as the row column when it counts\n"
    "  1, 2, 3, ...\n"
    "  Exit codes: 0 success, 1 a problem with the data, 2 a usage mistake.\n";

QByteArray readHead(const QString &path) {
  QFile file(path);
  // Enough to tell text from fare data; a fare file is never longer than this matters.
  return file.open(QIODevice::ReadOnly) ? file.read(20 * 1024 * 1024) : QByteArray();
}

// A CSV handed to dump or check: say so, and which subcommand makes fare data of it.
bool pointAtBuildForCsv(const QString &path, QTextStream &err) {
  if (whatFileLooksLike(readHead(path)) != FileLooks::Text) return false;
  err << toolText("%1 looks like CSV text, not fare data (.hy3). Make fare data from it with "
                  "\"dez4-data build %1 -o ROUTE.hy3\".",
                  "%1 は運賃データ（.hy3）ではなく CSV テキストのようです。"
                  "「dez4-data build %1 -o 系統番号.hy3」で運賃データを作れます。")
             .arg(path)
      << '\n';
  return true;
}

// Each diagnostic as FILE:LINE:COLUMN: [LABEL: ]TEXT, the way compilers point at a place.
void printDiagnostics(const QString &input, const std::vector<FareCsvDiagnostic> &list, const QString &label,
                      QTextStream &err) {
  for (const FareCsvDiagnostic &d : list) {
    err << input;
    if (d.line > 0) err << ':' << d.line << ':' << d.column;
    err << ": " << label << d.text << '\n';
  }
}

int dump(const QStringList &args, QTextStream &out, QTextStream &err) {
  if (args.size() != 1)
    return reportUsageError(err, toolText("dump needs one FILE.hy3", "dump には .hy3 ファイルを1つ指定します"));
  const FareFileData data = readFareFile(args[0], 0);
  if (!data.result.ok()) {
    err << args[0] << ": " << data.result.message << '\n';
    pointAtBuildForCsv(args[0], err);
    return kToolDataProblem;
  }
  out << QString::fromUtf8(fareRowsToCsv(data.rows));
  return kToolOk;
}

int build(const QStringList &args, QTextStream &out, QTextStream &err) {
  QString input;
  QString output;
  bool strict = false;
  bool verbose = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o")) {
      if (i + 1 >= args.size())
        return reportUsageError(err, toolText("-o needs a file name", "-o の後にファイル名が必要です"));
      output = args[++i];
    } else if (args[i] == QLatin1String("--strict")) {
      strict = true;
    } else if (args[i] == QLatin1String("--verbose")) {
      verbose = true;
    } else if (input.isEmpty()) {
      input = args[i];
    } else {
      return reportUsageError(err,
                        toolText("unexpected argument \"%1\"", "余分な引数「%1」があります").arg(args[i]));
    }
  }
  if (input.isEmpty())
    return reportUsageError(err, toolText("build needs a FILE.csv", "build には CSV ファイルを指定します"));
  if (output.isEmpty()) {
    const QFileInfo info(input);
    output = info.dir().filePath(info.completeBaseName() + QStringLiteral(".hy3"));
  }

  QFile csv(input);
  if (!csv.open(QIODevice::ReadOnly)) {
    err << input << ": " << toolText("cannot be read: ", "読めません: ") << csv.errorString() << '\n';
    return kToolDataProblem;
  }
  const QByteArray bytes = csv.readAll();
  csv.close();
  const FileLooks looks = whatFileLooksLike(bytes);
  if (looks != FileLooks::Text) {
    err << input << ": "
        << (looks == FileLooks::FareData
                ? toolText("this looks like a fare data file (.hy3), not CSV. Show it as CSV with "
                           "\"dez4-data dump %1\".",
                           "これは CSV ではなく運賃データ（.hy3）のようです。"
                           "「dez4-data dump %1」で CSV として表示できます。")
                      .arg(input)
                : toolText("this is not a text file; build reads CSV text.",
                           "テキストファイルではありません。build は CSV テキストを読みます。"))
        << '\n'
        << toolText("No file was written.", "ファイルは作っていません。") << '\n';
    return kToolDataProblem;
  }
  const FareCsvResult parsed = fareRowsFromCsv(bytes);
  if (verbose) {
    out << input << ": "
        << (parsed.encoding == CsvEncoding::Utf8 ? toolText("read as UTF-8", "UTF-8 として読みました")
                                                 : toolText("read as Shift-JIS (code page 932)",
                                                            "Shift-JIS（コードページ932）として読みました"))
        << '\n';
  }
  printDiagnostics(input, parsed.notes, toolText("note: ", "注: "), err);
  printDiagnostics(input, parsed.warnings, toolText("warning: ", "警告: "), err);
  if (parsed.ok() && strict && !parsed.warnings.empty()) {
    err << toolText("--strict: warnings count as errors. No file was written.",
                    "--strict のため警告を誤りとしました。ファイルは作っていません。")
        << '\n';
    return kToolDataProblem;
  }
  if (!parsed.ok()) {
    printDiagnostics(input, parsed.errors, QString(), err);
    if (parsed.errorCount > int(parsed.errors.size())) {
      err << toolText("... and %1 more errors", "…ほかに %1 件の誤りがあります")
                 .arg(parsed.errorCount - int(parsed.errors.size()))
          << '\n';
    }
    err << toolText("No file was written.", "ファイルは作っていません。") << '\n';
    return kToolDataProblem;
  }

  // Written under a temporary name and renamed into place, so a failure never
  // leaves a partial file, nor spoils an existing one.
  QSaveFile file(output);
  const QByteArray encoded = encodeFareFile(parsed.rows);
  if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit()) {
    err << output << ": " << toolText("cannot be written: ", "書けません: ") << file.errorString() << '\n';
    return kToolDataProblem;
  }
  const int n = int(parsed.rows.size());
  out << toolText("%1: %2 rows written", "%1: %2 行を書きました").arg(output).arg(n) << '\n';
  if (n == 1) {
    err << toolText("Note: a route of one row can never be set; the section must be below the row count.",
                    "注意: 1行の系統は設定できません（区間は行数より小さくなければなりません）。")
        << '\n';
  }
  return kToolOk;
}

// The row count and, where the file's size does not fit its rows, by how much.
void describeShape(const FareFileShape &shape, QTextStream &out) {
  if (shape.announcedRows < 0) {
    out << toolText("The file announces a negative row count (%1): it is damaged or not fare data.",
                    "ファイルの行数が負の値（%1）です。壊れているか、運賃データではありません。")
               .arg(shape.announcedRows)
        << '\n';
    return;
  }
  out << toolText("rows: %1", "行数: %1").arg(shape.announcedRows) << '\n';
  if (shape.announcedRows > kFareTableRows) return;
  if (shape.missingBytes > 0) {
    out << toolText("The file ends inside row %1 of %2: at least %3 bytes are missing.",
                    "ファイルが %2 行中 %1 行目の途中で終わっています。少なくとも %3 バイト足りません。")
               .arg(shape.completeRows + 1)
               .arg(shape.announcedRows)
               .arg(shape.missingBytes)
        << '\n';
  }
}

int check(const QStringList &args, QTextStream &out, QTextStream &err) {
  QString path;
  int section = 1;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--section")) {
      bool ok = false;
      section = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
      if (!ok || section < 1 || section > 300)
        return reportUsageError(err, toolText("--section needs a number from 1 to 300",
                                        "--section には 1～300 の数を指定します"));
    } else if (path.isEmpty()) {
      path = args[i];
    } else {
      return reportUsageError(err,
                        toolText("unexpected argument \"%1\"", "余分な引数「%1」があります").arg(args[i]));
    }
  }
  if (path.isEmpty())
    return reportUsageError(err, toolText("check needs a FILE.hy3", "check には .hy3 ファイルを指定します"));

  const FareFileData data = readFareFile(path, section);
  const int announced = data.result.announcedRows;
  if (!data.result.ok()) {
    out << toolText("At section %1 the simulator shows:",
                    "区間 %1 では、シミュレーターは次のメッセージを表示します:")
               .arg(section)
        << '\n'
        << "  " << QString(data.result.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n  "))
        << '\n';
    if (data.result.outcome != FareLoadOutcome::FileMissing && !pointAtBuildForCsv(path, err))
      describeShape(fareFileShape(readHead(path)), out);
    return kToolDataProblem;
  }
  out << toolText("At section %1 the simulator loads the route.", "区間 %1 で系統設定できます。").arg(section)
      << '\n'
      << toolText("rows: %1", "行数: %1").arg(announced) << '\n'
      << toolText("sections that can be set: 1 to %1", "設定できる区間: 1～%1").arg(qMin(announced - 1, 300))
      << '\n';
  const QFileInfo info(path);
  const qsizetype unused = QFileInfo(path).size() - data.bytesUsed;
  if (unused > 0) {
    out << toolText("Note: %1 bytes after the last row are never read.",
                    "注意: 最後の行の後の %1 バイトは読まれません。")
               .arg(unused)
        << '\n';
  }
  if (info.fileName() != routeNumberText(info.completeBaseName()) + QStringLiteral(".hy3")) {
    out << toolText(
               "Note: the simulator never opens a file of this name; it reads the route number "
               "without leading zeros, route 00012 from 12.hy3.",
               "注意: この名前のファイルはシミュレーターに読まれません。系統番号から先頭の0を除いた名前"
               "（系統00012 なら 12.hy3）を読みます。")
        << '\n';
  }
  return kToolOk;
}

}  // namespace

int reportUsageError(QTextStream &err, const QString &text) {
  err << "dez4-data: " << text << '\n'
      << toolText("Try \"dez4-data --help\".", "「dez4-data --help」で使い方を表示します。") << '\n';
  return kToolUsageError;
}

int runDez4Data(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  if (arguments.isEmpty()) return reportUsageError(err, toolText("no command given", "コマンドがありません"));
  const QString command = arguments[0];
  const QStringList rest = arguments.mid(1);
  if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
      command == QLatin1String("help") || rest.contains(QStringLiteral("--help"))) {
    out << QString::fromUtf8(kHelp);
    return kToolOk;
  }
  if (command == QLatin1String("dump")) return dump(rest, out, err);
  if (command == QLatin1String("build")) return build(rest, out, err);
  if (command == QLatin1String("check")) return check(rest, out, err);
  if (command == QLatin1String("import-gtfs")) return importGtfs(rest, out, err);
  if (command == QLatin1String("sample-settings")) return sampleSettings(rest, out, err);
  if (command == QLatin1String("ticket")) return runTicketCommand(rest, out, err);
  if (command == QLatin1String("reading")) return runReadingCommand(rest, out, err);
  return reportUsageError(err, toolText("unknown command \"%1\"", "不明なコマンド「%1」です").arg(command));
}

}  // namespace dez4
