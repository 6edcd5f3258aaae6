/*
 * Turns the arguments of the ticket command into either a listing of a plug-in's properties or a
 * PNG of its ticket. The --info form is settled first; anything else passes through one option
 * loop that fills a DrawOptions. Drawing starts only once the whole command line has been
 * accepted, so a usage error never touches the output file. A plug-in that fails to load and a
 * picture that can't be written both end in kToolDataProblem.
 */
#include "tools/ticket_command.h"

#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <limits>
#include <optional>

#include "platform/cp932.h"
#include "platform/tool_language.h"
#include "ticket/plugin_property_list.h"
#include "ticket/ticket_plugin_library.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

namespace {

// An option left out keeps the value given here; -1 for company is also the lowest value --company
// accepts.
struct DrawOptions {
  QString plugin;
  QString output;
  QString stop;
  QString date;
  QString time;
  std::int32_t route = 0;
  std::int16_t number = 0;
  std::int16_t row = 1;
  std::int32_t company = -1;
};

int notAPlugin(QTextStream &err, const QString &path, const QString &reason) {
  err << path << ": " << QStringLiteral("指定したファイルはプラグインでないか、内容が不正です") << '\n'
      << "  " << reason << '\n';
  return kToolDataProblem;
}

// Parses in 64 bits and checks the inclusive range before the caller narrows the result, so
// nothing wraps: for --number, 40000 parses but exceeds 32767 and gives nullopt.
std::optional<qint64> number(const QString &text, qint64 low, qint64 high) {
  bool ok = false;
  const qint64 n = text.toLongLong(&ok);
  if (!ok || n < low || n > high) return std::nullopt;
  return n;
}

int info(const QString &path, QTextStream &out, QTextStream &err) {
  const TicketPluginRead read = loadTicketPlugin(path);
  if (!read.ok()) return notAPlugin(err, path, read.reason);
  for (const QString &line : pluginPropertyLines(read.plugin->info)) out << line << '\n';
  return kToolOk;
}

int draw(const DrawOptions &o, QTextStream &err) {
  const TicketPluginRead read = loadTicketPlugin(o.plugin);
  if (!read.ok()) return notAPlugin(err, o.plugin, read.reason);

  QImage image(read.plugin->info.PrevWidth, read.plugin->info.PrevHeight, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so parts the ticket doesn't cover would show garbage
  // without this.
  image.fill(Qt::white);
  drawTicketOnSurface(o.plugin, &image, toCp932(o.stop), toCp932(o.date), toCp932(o.time), o.route, o.number,
                      o.row, o.company, BarcodeEncoding::Every);

  QSaveFile file(o.output);
  // QSaveFile replaces the target only on commit, so a failed encode leaves an existing picture as
  // it was.
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
    err << o.output << ": " << toolText("cannot write the picture", "画像を書けません") << '\n';
    return kToolDataProblem;
  }
  return kToolOk;
}

}  // namespace

int runTicketCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  // Needs exactly two arguments; in any other count --info reaches the loop, which has no such
  // option and rejects it.
  if (args.size() == 2 && args[0] == u"--info") return info(args[1], out, err);

  DrawOptions o;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    if (!a.startsWith(u'-') || a == u"-") {
      if (!o.plugin.isEmpty())
        return reportUsageError(err, toolText("one PLUGIN only", "プラグインは1つだけ指定します"));
      o.plugin = a;
      continue;
    }
    if (i + 1 >= args.size())
      return reportUsageError(err, toolText("%1 needs a value", "%1 には値が要ります").arg(a));
    // Taken whatever it starts with, so "--company -1" works; the increment keeps the loop from
    // reading the value as an option. A repeated option overwrites the earlier value.
    const QString value = args[++i];
    auto bad = [&] {
      return reportUsageError(
          err, toolText("bad value for %1: \"%2\"", "%1 の値「%2」が正しくありません").arg(a, value));
    };
    if (a == u"-o") {
      o.output = value;
    } else if (a == u"--stop") {
      o.stop = value;
    } else if (a == u"--date") {
      o.date = value;
    } else if (a == u"--time") {
      // Hours need two digits: 09:05:00 passes, 9:05:00 and 24:00:00 don't.
      static const QRegularExpression hhmmss(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
      if (!hhmmss.match(value).hasMatch()) return bad();
      o.time = value;
    } else if (a == u"--route") {
      const auto n = number(value, 0, std::numeric_limits<std::int32_t>::max());
      if (!n) return bad();
      o.route = std::int32_t(*n);
    } else if (a == u"--number") {
      const auto n =
          number(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
      if (!n) return bad();
      o.number = std::int16_t(*n);
    } else if (a == u"--row") {
      const auto n = number(value, 1, 301);
      if (!n) return bad();
      o.row = std::int16_t(*n);
    } else if (a == u"--company") {
      const auto n = number(value, -1, std::numeric_limits<std::int32_t>::max());
      if (!n) return bad();
      o.company = std::int32_t(*n);
    } else {
      return reportUsageError(err, toolText("unknown option \"%1\"", "不明なオプション「%1」です").arg(a));
    }
  }
  if (o.plugin.isEmpty())
    return reportUsageError(err, toolText("ticket needs a PLUGIN", "ticket にはプラグインを指定します"));
  if (o.output.isEmpty())
    return reportUsageError(err, toolText("ticket needs -o OUT.png", "ticket には -o 出力.png を指定します"));
  return draw(o, err);
}

}  // namespace dez4
