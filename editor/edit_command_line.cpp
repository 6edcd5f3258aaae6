/*
 * Reads the arguments of dez4-edit in one pass from left to right and supplies its help text. The
 * first help request or mistake ends the pass, so what stands after it is not looked at. No
 * arguments leave the defaults: the edit action with an empty file name.
 */
#include "editor/edit_command_line.h"

namespace dez4 {

EditCommandLine parseEditCommandLine(const QStringList &arguments) {
  EditCommandLine line;
  bool onlyFiles = false;
  for (const QString &a : arguments) {
    // Order decides: "a.hy3 --help" asks for help, while "-x --help" is a usage error because -x
    // is met first.
    if (!onlyFiles && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
      line.action = EditCommandLine::Action::Help;
      return line;
    }
    if (!onlyFiles && a == QLatin1String("--")) {
      onlyFiles = true;
      continue;
    }
    // A lone "-" is taken as a file name. A name that begins with a dash can be given after "--",
    // as in "-- -a.hy3".
    if (!onlyFiles && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      line.action = EditCommandLine::Action::UsageError;
      line.error = QStringLiteral("知らないオプション「%1」です / unknown option \"%1\"").arg(a);
      return line;
    }
    if (!line.file.isEmpty()) {
      line.action = EditCommandLine::Action::UsageError;
      line.error = QStringLiteral("開けるファイルは1つです / only one file can be opened");
      return line;
    }
    line.file = a;
  }
  return line;
}

QString editHelpText() {
  // The exit codes described here are the values of kEditOk, kEditBadData and kEditUsage and must
  // change together with them.
  return QStringLiteral(
      "使い方: dez4-edit [ファイル.hy3|ファイル.csv]\n"
      "  路線データ（運賃データ N.hy3 と放送用データ Ntp.csv）を編集します。\n"
      "  停留所・運賃表（整理券番号×停留所）・案内放送を並べて表示し、\n"
      "  カーソルのある停留所を実際の表示器と同じ描画でプレビューします。\n"
      "  ファイルがなければ、その名前で保存する新しい系統として始めます。\n"
      "  CSV は dez4-data build と同じ形式で読みます。\n"
      "  終了コード: 0 成功, 1 ファイルが読めない・壊れている, 2 使い方の誤り\n"
      "\n"
      "Usage: dez4-edit [FILE.hy3|FILE.csv]\n"
      "  Edits a route's data: its fare data N.hy3 and its broadcast data Ntp.csv.\n"
      "  The stops, the fare table (ticket numbers by stops) and the announcements\n"
      "  are shown side by side, and the stop under the cursor is previewed on the\n"
      "  program's own fare board. A FILE that does not exist starts a new route\n"
      "  to be saved under that name. A CSV is read as dez4-data build reads it.\n"
      "  Exit codes: 0 success, 1 the file cannot be read or is damaged, 2 a usage mistake.\n");
}

}  // namespace dez4
