/*
 * Turns the program's arguments into one CommandLine and builds the usage text from the same
 * option table. The parser splits an argument at its first '=', finds the name in the table and
 * hands the value to that entry's reader, which writes its own member. The first mistake ends the
 * reading, and the result then carries only the error text. The usage walks the table once for
 * each language, so an entry's help lines stay beside its reader. Nothing here prints or starts a
 * server; that is left to the caller.
 */
#include "app/command_line.h"

#include <functional>

#include "app/languages_option.h"
#include "platform/app_info.h"

namespace dez4 {

namespace {

// One entry of the table. For an option without a value the reader gets an empty string, because
// the parser refuses a joined value before it calls the reader.
struct Option {
  QString name;
  bool takesValue;
  // Reads the option; false when its value is not one it takes.
  std::function<bool(CommandLine &, const QString &value)> read;
  QString usageJa;
  QString usageEn;
};

const QList<Option> &options() {
  // Built on the first call and then kept, so the iterators taken from separate options() calls
  // belong to one list and may be compared.
  static const QList<Option> table = {
      {QStringLiteral("--serve"), true,
       [](CommandLine &line, const QString &value) {
         // A value that does not parse leaves the optional empty, and the false returned here
         // becomes the "bad value" message.
         line.serve = parseServeAddress(value);
         return line.serve.has_value();
       },
       QStringLiteral("  --serve [アドレス:]ポート  盤面と操作盤をブラウザーに表示するサーバーを開きます"
                      "（アドレスの既定は 127.0.0.1、ポート 0 は空きポート）"),
       QStringLiteral("  --serve [ADDRESS:]PORT  serves the board and the operator page to a browser "
                      "(ADDRESS defaults to 127.0.0.1; PORT 0 takes a free port)")},
      {QStringLiteral("--new-key"), false,
       [](CommandLine &line, const QString &) {
         line.newKey = true;
         return true;
       },
       QStringLiteral("  --new-key                "
                      "操作盤のページに新しい鍵を作ります（開いているページは使えなくなります）"),
       QStringLiteral(
           "  --new-key                makes a new key for the operator page (open pages stop working)")},
      {QStringLiteral("--languages"), true,
       [](CommandLine &line, const QString &value) {
         line.english = englishFromLanguages(value);
         return line.english.has_value();
       },
       QStringLiteral(
           "  --languages ja,en        この実行だけ、停留所名の表示と放送を英語でも（ja なら日本語だけ）"),
       QStringLiteral("  --languages ja,en        this run shows and speaks stop names in English too (ja: "
                      "Japanese only)")},
      {QStringLiteral("--version"), false,
       [](CommandLine &line, const QString &) {
         line.version = true;
         return true;
       },
       QStringLiteral("  --version                バージョンを表示します"),
       QStringLiteral("  --version                prints the version")},
      {QStringLiteral("--help"), false,
       [](CommandLine &line, const QString &) {
         line.help = true;
         return true;
       },
       QStringLiteral("  --help                   この説明を表示します"),
       QStringLiteral("  --help                   prints this usage")},
  };
  return table;
}

QString mistake(const QString &ja, const QString &en) {
  return QStringLiteral("dez4: ") + ja + QStringLiteral(" / ") + en;
}

}  // namespace

CommandLine parseCommandLine(const QStringList &arguments) {
  CommandLine line;
  QStringList seen;
  // The error text is also the stop flag: once it is set, no further argument is read, so the
  // first mistake is the one reported.
  for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
    const QString &argument = arguments.at(i);
    const qsizetype equals = argument.indexOf(u'=');
    // "--serve=8080" has its '=' at index 7, which gives the name "--serve" and the value "8080".
    // A second '=' would stay in the value.
    const QString name = equals < 0 ? argument : argument.left(equals);
    const auto option =
        std::find_if(options().cbegin(), options().cend(), [&](const Option &o) { return o.name == name; });
    if (option == options().cend()) {
      line.error = mistake(QStringLiteral("知らない引数です: %1").arg(argument),
                           QStringLiteral("unknown argument: %1").arg(argument));
      break;
    }
    // Compares the name without its value, so "--serve 8080 --serve=9090" counts as given twice
    // although the two are written differently.
    if (seen.contains(name)) {
      line.error =
          mistake(QStringLiteral("%1 が二度あります").arg(name), QStringLiteral("%1 given twice").arg(name));
      break;
    }
    seen << name;
    QString value;
    if (option->takesValue) {
      if (equals >= 0) {
        value = argument.mid(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // Steps over the value so that the loop does not read it as an option. Whatever comes next
        // is taken: "--serve --help" makes "--help" the value of --serve.
        value = arguments.at(++i);
      } else {
        line.error = mistake(QStringLiteral("%1 には値が要ります").arg(name),
                             QStringLiteral("%1 needs a value").arg(name));
        break;
      }
    } else if (equals >= 0) {
      line.error = mistake(QStringLiteral("%1 は値を取りません").arg(name),
                           QStringLiteral("%1 takes no value").arg(name));
      break;
    }
    if (!option->read(line, value))
      line.error = mistake(QStringLiteral("%1 の値が正しくありません: %2").arg(name, value),
                           QStringLiteral("bad value for %1: %2").arg(name, value));
  }
  // Checked after the loop because --new-key may stand before --serve.
  if (line.error.isEmpty() && line.newKey && !line.serve)
    line.error = mistake(QStringLiteral("--new-key は --serve と一緒に使います"),
                         QStringLiteral("--new-key goes with --serve"));
  // Options read before the mistake are dropped, so "--help --serve" returns the error with help
  // still false.
  if (!line.error.isEmpty()) {
    CommandLine refused;
    refused.error = line.error;
    return refused;
  }
  return line;
}

// The option lines follow the table's order, but the synopsis lines and the closing notes are
// fixed text: a new option has to be added to both synopses by hand.
QString commandLineUsage() {
  QString usage = QStringLiteral(
      "使い方: dez4 [--serve [アドレス:]ポート] [--new-key] [--languages ja,en] [--version] [--help]\n");
  for (const Option &option : options()) usage += option.usageJa + u'\n';
  usage += QStringLiteral(
      "  --serve は盤面（board:）と操作盤（panel:）のページのアドレスを、降車ボタンが有効なら"
      "乗客の降車ボタンのページ（stop:）のアドレスも表示します。\n"
      "  操作盤の鍵は設定ファイルの隣のファイル（dez4.operator-key）に、降車ボタンのページの鍵は"
      "（dez4.stop-key）に、本人だけが読めるように保存されます。\n");
  usage += QStringLiteral(
      "usage: dez4 [--serve [ADDRESS:]PORT] [--new-key] [--languages ja,en] [--version] [--help]\n");
  for (const Option &option : options()) usage += option.usageEn + u'\n';
  usage += QStringLiteral(
      "  --serve prints the addresses of the board's page (board:), the operator page (panel:) and, while "
      "the stop request (降車ボタン) is on, the passengers' stop page (stop:).\n"
      "  The operator page's key is kept beside the settings file (dez4.operator-key), the stop page's in "
      "dez4.stop-key, readable by the user only.\n");
  return usage;
}

QString versionLine() {
  const ProgramVersion v = programVersion();
  return QStringLiteral("dez4 %1.%2.%3\n").arg(v.major).arg(v.minor).arg(v.revision);
}

}  // namespace dez4
