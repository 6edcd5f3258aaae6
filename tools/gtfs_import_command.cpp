/*
 * Turns the command line of import-gtfs into a GtfsImportOptions and hands it to importGtfsFeed,
 * which does the import. Arguments are read from left to right, and the first usage mistake ends
 * the command before the importer runs. The importer's success or failure then becomes the tool's
 * exit code.
 */
#include "tools/gtfs_import_command.h"

#include "gtfs/import.h"
#include "platform/tool_language.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

int importGtfs(const QStringList &args, QTextStream &out, QTextStream &err) {
  GtfsImportOptions options;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--out") || args[i] == QLatin1String("--route")) {
      if (i + 1 >= args.size())
        return reportUsageError(err, toolText("%1 needs a value", "%1 の後に値が必要です").arg(args[i]));
      if (args[i] == QLatin1String("--out"))
        options.outDir = args[++i];
      else
        options.routeIds << args[++i];
    } else if (args[i] == QLatin1String("--flat-fare")) {
      bool ok = false;
      // A missing value leaves ok false, so it is refused by the same test as "abc" or 40000.
      const int yen = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
      if (!ok || yen < 0 || yen > 32767)
        return reportUsageError(err, toolText("--flat-fare needs a whole number of yen from 0 to 32767",
                                              "--flat-fare の後に 0～32767 の整数（円）が必要です"));
      options.flatFare = yen;
      ++i;
    } else if (args[i] == QLatin1String("--strict")) {
      options.strict = true;
    } else if (args[i] == QLatin1String("--quiet")) {
      options.quiet = true;
    } else if (args[i] == QLatin1String("--keep-half-width")) {
      options.keepHalfWidth = true;
    } else if (args[i] == QLatin1String("--replace")) {
      options.replace = true;
    } else if (options.feedPath.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
      // Only the first bare word becomes the feed; a second one, or an unknown word starting with
      // --, falls through to the error below.
      options.feedPath = args[i];
    } else {
      return reportUsageError(
          err, toolText("unexpected argument \"%1\"", "余分な引数「%1」があります").arg(args[i]));
    }
  }
  if (options.feedPath.isEmpty() || options.outDir.isEmpty())
    return reportUsageError(err, toolText("import-gtfs needs a FEED and --out DIR",
                                          "import-gtfs にはフィードと --out フォルダーを指定します"));
  return importGtfsFeed(options, out, err) ? kToolOk : kToolDataProblem;
}

}  // namespace dez4
