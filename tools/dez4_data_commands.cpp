/*
 * Picks the command of the dez4-data tool from the first argument and hands the remaining
 * arguments to the function that does the work. runDez4Data() settles an empty list first, then a
 * request for help, then compares the command with the known names, and reports a name that
 * matches none. Help goes to out, while usage mistakes found here go through reportUsageError() to
 * err. Each command function receives both streams, and what it returns becomes the tool's result
 * unchanged.
 */
#include "tools/dez4_data_commands.h"

#include "platform/tool_language.h"
#include "tools/fare_commands.h"
#include "tools/gtfs_import_command.h"
#include "tools/names_command.h"
#include "tools/reading_command.h"
#include "tools/sample_settings.h"
#include "tools/ticket_command.h"
#include "tools/trips_command.h"

namespace dez4 {

namespace {

// The whole help, first in Japanese and then in English, printed in full instead of choosing one
// language through toolText() as the messages do. A change to a command therefore has to be made
// in both halves. Adjacent literals join without a separator, so each line needs its own \n, and a
// quote inside needs a backslash. The exit codes near the end are a promise to scripts: kToolOk
// and kToolUsageError have to agree with the 0 and 2 given there.
const char *const kHelp =
    "使い方:\n"
    "  dez4-data dump ファイル.hy3\n"
    "      運賃データを CSV（UTF-8）で標準出力に書きます。1行が1停留所で、\n"
    "      行番号,停留所名,整理券番号,運賃1,…,運賃150 の順です。\n"
    "  dez4-data build ファイル.csv [-o ファイル.hy3] [--strict] [--verbose]\n"
    "            [--keep-half-width]\n"
    "      CSV から運賃データを作ります（行番号の列は省略できます）。\n"
    "      CSV は UTF-8（BOM の有無は問いません）か Shift-JIS で読みます。\n"
    "      停留所名は Shift-JIS で書かれます。誤りがあればそのすべて（20件まで）\n"
    "      を行と列つきで示し、ファイルは作りません。-o を省くと CSV と同じ名前の\n"
    "      .hy3 を作ります。数値の欄の全角数字は数として読みます。\n"
    "      表示器で表せないデータ（1～40列の運賃が 999 を超える・-1 未満、\n"
    "      深夜料金の2倍で 999 を超える運賃（「深夜料金では 1320 円となり、\n"
    "      表示は 320」）、桁あふれする運賃、空の整理券番号、Shift-JIS で別の\n"
    "      文字になる停留所名）は警告します。--strict では警告も誤りとし、\n"
    "      ファイルを作りません。--verbose は読んだ文字コードを示します。\n"
    "      停留所名の半角文字（英数字・記号・空白・半角カナ）は表示器で文字化け\n"
    "      するため全角で書き、名前ごとに1度知らせます。--keep-half-width では\n"
    "      半角のまま書き、文字化けする旨を警告します。\n"
    "  dez4-data check ファイル.hy3 [--section 区間]\n"
    "      その区間（既定は1）で系統設定したときシミュレーターが何と言うかと、\n"
    "      行数を示します。\n"
    "  dez4-data ticket --info プラグイン.4SP\n"
    "      整理券プラグインのプロパティを、オプション画面の一覧と同じ行で示します。\n"
    "  dez4-data ticket プラグイン.4SP [--stop 停留所名] [--date 日付] [--time 時:分:秒]\n"
    "            [--route 系統] [--number 整理券番号] [--row 行] [--company 社名の位置] -o 出力.png\n"
    "      プレビューと同じ描画で整理券を PNG に描きます（社名の位置は0から、-1 で社名なし）。\n"
    "  dez4-data import-gtfs フィード.zip|フォルダー --out フォルダー [--route 路線ID]...\n"
    "            [--keep-half-width] [--replace]\n"
    "      GTFS-JP のフィードから、停留所の並び（route_id と direction_id ごと）1つに\n"
    "      つき系統1つを作ります: N.hy3（運賃データ）, Ntp.csv（放送用データ）,\n"
    "      readings.csv（停留所名の読み）, names.csv（停留所名の英語など）,\n"
    "      routes.csv（系統と路線の対応）。\n"
    "      --route で路線を選べます（何度でも）。誤ったフィードでは何も作りません。\n"
    "      停留所名の半角文字は build と同じく全角で書きます（--keep-half-width）。\n"
    "      深夜料金の2倍で 999 を超える運賃は警告します。書き込めるのは新しいか空の\n"
    "      フォルダー、または以前の取り込みが書いたフォルダー（import-gtfs-files.txt）\n"
    "      だけで、ほかのファイルを置き換えるには --replace（元は .bak に残します）。\n"
    "  dez4-data sample-settings --samples フォルダー --sounds フォルダー\n"
    "            [--pictures フォルダー] -o ファイル.in4 [--keep]\n"
    "      はじめての起動用の設定ファイルを、シミュレーター自身の書き方で書きます\n"
    "      （データのフォルダー、効果音、整理券プレビューをサンプルに合わせ、\n"
    "      --pictures があれば ON1・ON2 のパネル画像をそこから取ります）。\n"
    "      --keep ではファイルがあれば何もしません。\n"
    "  dez4-data reading [--readings readings.csv] [--spoken] 文字列...\n"
    "      文字列ごとに、案内放送で読み上げる読みをひらがなで1行ずつ示します。\n"
    "      --readings で読み方ファイルを指定すると、辞書より先に当てはめます。\n"
    "      --spoken では、音声にそのまま渡す発音（長音は「ー」）を示します。\n"
    "  dez4-data names [--names names.csv] 停留所名...\n"
    "      英語を表示・放送するとき、停留所ごとに表示器が示す名前と英語の放送を\n"
    "      示します（英語名のない停留所は日本語だけ）。--names がなければ\n"
    "      今のフォルダーの names.csv を読みます。\n"
    "  dez4-data trips フォルダー 系統 [--date YYYY-MM-DD]\n"
    "      フォルダーの運行データ（系統ride.csv）の便を始発の時刻順に、始発と\n"
    "      終点着の時刻、便ID、行先、運行日、その日（既定は運行データの時間帯の\n"
    "      今日）に走るかどうかとともに示します。走れない便はその理由を示します。\n"
    "      便IDは dez4 --ride 系統 --trip 便ID で走らせられます。\n"
    "  dez4-data --help\n"
    "      この説明を表示します。\n"
    "\n"
    "  シミュレーターは系統番号の先頭の0を除いた名前（系統00012 なら 12.hy3）の\n"
    "  ファイルを運賃データのフォルダーから読みます。\n"
    "  CSV の1行目に見出し行を置けます（数値のない1行目は見出しとみなし、そう\n"
    "  知らせます。\"行\" で始まれば行番号の列あり、\"停留所名\" で始まればなし）。\n"
    "  見出しがなければ、1列目がどの行でも整数のとき行番号の列とみなし、\n"
    "  1, 2, 3, … と数えていなければ知らせます。\n"
    "  終了コード: 0 成功, 1 データの誤り, 2 使い方の誤り\n"
    "\n"
    "Usage:\n"
    "  dez4-data dump FILE.hy3\n"
    "      Writes the fare data as CSV (UTF-8) to standard output, one line per\n"
    "      stop: row,stop name,ticket number,fare 1,...,fare 150.\n"
    "  dez4-data build FILE.csv [-o FILE.hy3] [--strict] [--verbose]\n"
    "            [--keep-half-width]\n"
    "      Makes a fare data file from such a CSV (the row column may be left\n"
    "      out). The CSV is read as UTF-8 (with or without a BOM) or, when it is\n"
    "      not UTF-8, as Shift-JIS. Stop names are written in Shift-JIS. Every\n"
    "      mistake (up to 20) is reported with its line and column and no file\n"
    "      is written. Without -o the output is the CSV's name with .hy3.\n"
    "      Full-width digits in number fields are read as numbers. Data the\n"
    "      board cannot show is warned about: a fare in columns 1-40 above 999\n"
    "      or below -1, or whose late-night (深夜料金) double is above 999\n"
    "      (660 becomes 1320, shown as 320), a fare that overflows when doubled,\n"
    "      an empty ticket number, a stop name that Shift-JIS changes.\n"
    "      --strict makes warnings errors (no file is written); --verbose says\n"
    "      which encoding was read. Half-width characters in stop names (ASCII,\n"
    "      spaces, half-width katakana) are garbled by the board, so they are\n"
    "      written full-width, said once per name; --keep-half-width keeps them,\n"
    "      with a warning.\n"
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
    "            [--keep-half-width] [--replace]\n"
    "      Makes one route of the simulator per stop pattern (per route_id and\n"
    "      direction_id) of a GTFS-JP feed: N.hy3 (fare data), Ntp.csv (broadcast\n"
    "      data), readings.csv (readings of the stop names), names.csv (the stop\n"
    "      names in English and other languages), routes.csv (which route is\n"
    "      which). --route (repeatable) picks routes. A bad feed is\n"
    "      reported with its file and line, and nothing is written. Half-width\n"
    "      characters of stop names go full-width as with build\n"
    "      (--keep-half-width); fares whose late-night double passes 999 are\n"
    "      warned about. It writes only into a new or empty folder or one an\n"
    "      earlier import made (import-gtfs-files.txt); --replace replaces other\n"
    "      files, keeping each as NAME.bak.\n"
    "  dez4-data sample-settings --samples DIR --sounds DIR [--pictures DIR]\n"
    "            -o FILE.in4 [--keep]\n"
    "      Writes a first run's settings file with the simulator's own writer:\n"
    "      data folders, sounds and the ticket preview set to the samples, and\n"
    "      with --pictures the ON1 and ON2 panel pictures found there. With\n"
    "      --keep an existing file is left as it is.\n"
    "  dez4-data reading [--readings readings.csv] [--spoken] TEXT...\n"
    "      Prints one line per TEXT: its reading in hiragana, as the announcements\n"
    "      speak it. --readings applies a readings file before the dictionary.\n"
    "      --spoken prints exactly the kana handed to the voice (long vowels as ー).\n"
    "  dez4-data names [--names names.csv] NAME...\n"
    "      For each stop name, what the board shows and the English announcement\n"
    "      speaks when English is on (a stop without an English name stays\n"
    "      Japanese only). Without --names, names.csv of the current folder.\n"
    "  dez4-data trips FOLDER ROUTE [--date YYYY-MM-DD]\n"
    "      Lists the trips of the route's ride file (ROUTEride.csv) in FOLDER by\n"
    "      first departure: the first departure and the arrival at the last stop,\n"
    "      the trip id, the headsign, the service and its days, and whether it\n"
    "      runs on the day (default: today in the ride file's zone). A trip that\n"
    "      cannot play is listed with the reason. A trip id rides with\n"
    "      dez4 --ride ROUTE --trip TRIP_ID.\n"
    "  dez4-data --help\n"
    "      Shows this text.\n"
    "\n"
    "  The simulator reads the file named after the route number without its\n"
    "  leading zeros (route 00012 reads 12.hy3) from the fare data folder.\n"
    "  A CSV may start with a header line: a first line without numbers is taken\n"
    "  as one, and said so (beginning with \"row\", the row column is there; with\n"
    "  \"stop name\", it is not). Without one, the first column is the row column\n"
    "  when it is a whole number on every line; row numbers that do not count\n"
    "  1, 2, 3, ... are named.\n"
    "  Exit codes: 0 success, 1 a problem with the data, 2 a usage mistake.\n";

}  // namespace

// Writes two lines, the mistake after the tool's name and then a hint at --help, and returns the
// usage exit code, so a caller can report and leave in one return statement. The text should come
// already chosen for the language and without a line end, since both the prefix and the newline
// are added here.
int reportUsageError(QTextStream &err, const QString &text) {
  err << "dez4-data: " << text << '\n'
      << toolText("Try \"dez4-data --help\".", "「dez4-data --help」で使い方を表示します。") << '\n';
  // The same code for every usage mistake lets a script tell a wrong call from a problem in the
  // data, which the help lists under a different number.
  return kToolUsageError;
}

// The list must begin with the command, not with the program's path, which Qt puts first in
// QCoreApplication::arguments(); a path left there would be reported as an unknown command. The
// streams are passed in rather than opened here, so a caller can direct the output to strings as
// well as to the console.
int runDez4Data(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  // This has to come before arguments[0], which needs a list that is not empty. A call without
  // arguments counts as a usage mistake and gets the short hint, not the full help.
  if (arguments.isEmpty()) return reportUsageError(err, toolText("no command given", "コマンドがありません"));
  const QString command = arguments[0];
  // For "build a.csv -o b.hy3" this is a.csv, -o, b.hy3, so a command function finds its own first
  // argument at index 0. With a command alone mid(1) gives an empty list, and the function called
  // has to deal with that itself.
  const QStringList rest = arguments.mid(1);
  // Help is tested before the command is looked up, so "build a.csv --help" prints the help and
  // builds nothing, and an unknown command followed by --help succeeds too. --help counts at any
  // position, even where an option's value would stand. The short forms -h and help count only in
  // first place; after a command they are passed on to it as ordinary arguments.
  if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
      command == QLatin1String("help") || rest.contains(QStringLiteral("--help"))) {
    // The help was asked for, so it goes to out, where it can be piped or saved, and the call
    // counts as a success. The literal holds Japanese text, so its bytes are decoded explicitly as
    // UTF-8.
    out << QString::fromUtf8(kHelp);
    return kToolOk;
  }
  // Names are compared whole and with case, so "Dump" or "dum" falls through to the error at the
  // end. The names are all different, so the order of these tests does not matter, but a new
  // command has to be tested before the final return, and it needs an entry in both halves of the
  // help.
  if (command == QLatin1String("dump")) return dumpFareFile(rest, out, err);
  if (command == QLatin1String("build")) return buildFareFile(rest, out, err);
  if (command == QLatin1String("check")) return checkFareFile(rest, out, err);
  if (command == QLatin1String("import-gtfs")) return importGtfs(rest, out, err);
  if (command == QLatin1String("sample-settings")) return sampleSettings(rest, out, err);
  // Both forms in the help, the property list and the drawing, come through here; --info stays in
  // the remaining arguments for the ticket command to find.
  if (command == QLatin1String("ticket")) return runTicketCommand(rest, out, err);
  if (command == QLatin1String("reading")) return runReadingCommand(rest, out, err);
  if (command == QLatin1String("names")) return runNamesCommand(rest, out, err);
  if (command == QLatin1String("trips")) return runTripsCommand(rest, out, err);
  // Reached by whatever matched no name, including an option or a file name put first: "fares.hy3"
  // alone is reported as an unknown command. The name is filled in after toolText() returns, so
  // both languages need the %1 in their text.
  return reportUsageError(err, toolText("unknown command \"%1\"", "不明なコマンド「%1」です").arg(command));
}

}  // namespace dez4
