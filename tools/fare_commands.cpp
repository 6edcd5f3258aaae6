/*
 * Turns fare data files into CSV, CSV into fare data files, and tells how the simulator would take
 * a fare data file at a given section. Each command checks its arguments first, then reads, then
 * reports, and returns one of the tool's exit codes. Building collects notes, warnings and errors
 * in one FareCsvResult, which the name conversion adds to before it is printed, and touches the
 * output file only after that. When a file does not load, dump and check share a helper that looks
 * at its first bytes for the reason.
 */
#include "tools/fare_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <optional>

#include "platform/cp932.h"
#include "platform/tool_language.h"
#include "platform/user_file.h"
#include "route/board_width_name.h"
#include "route/data_io.h"
#include "route/fare_csv.h"
#include "route/fare_file_path.h"
#include "route/fare_file_shape.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

namespace {

// Why a user's file cannot be read, in the tool's language.
QString unreadableText(UserFileError error, qint64 bound) {
  // None and ReadError leave the switch for the general text at the end. There is no default
  // label, so a compiler can warn when an enumerator is added without a text.
  switch (error) {
    case UserFileError::None:
      break;
    case UserFileError::Missing:
      return toolText("no such file", "ファイルがありません");
    case UserFileError::NotRegularFile:
      return toolText("not a regular file (a folder, a pipe or a device); give the path of a file",
                      "通常のファイルではありません（フォルダー・パイプ・デバイスなど）。ファイルのパスを指定"
                      "してください");
    case UserFileError::PermissionDenied:
      return toolText("permission denied", "読む権限がありません");
    case UserFileError::TooLarge:
      // The bound is in bytes and divided down to whole MiB: 20971520 is shown as 20.
      return toolText("larger than %1 MiB; no such file is that large",
                      "%1 MiB を超えています（この種のファイルとしては大きすぎます）")
          .arg(bound / (1024 * 1024));
    case UserFileError::ReadError:
      break;
  }
  return toolText("cannot be read", "読めません");
}

// Enough of a file to tell text from fare data; a fare file is never longer than this matters.
constexpr qint64 kHeadBytes = 20 * 1024 * 1024;

// A CSV handed to dump or check: say so, and which subcommand makes fare data of it.
bool pointAtBuildForCsv(const QString &path, const QByteArray &head, QTextStream &err) {
  if (whatFileLooksLike(head) != FileLooks::Text) return false;
  // The one arg() call fills every %1, so the path appears both in the sentence and in the command
  // to copy.
  err << toolText(
             "%1 looks like CSV text, not fare data (.hy3). Make fare data from it with "
             "\"dez4-data build %1 -o ROUTE.hy3\".",
             "%1 は運賃データ（.hy3）ではなく CSV テキストのようです。"
             "「dez4-data build %1 -o 系統番号.hy3」で運賃データを作れます。")
             .arg(path)
      << '\n';
  return true;
}

// After the simulator's own message for a file it cannot load: why the file
// cannot be read at all, or that it is CSV. The head read, when it could be.
std::optional<QByteArray> explainUnloadable(const QString &path, QTextStream &err) {
  const UserFileBytes head = readUserFilePrefix(path, kHeadBytes);
  if (!head.ok()) {
    // A missing file adds nothing here, as the loader's message printed by the caller already
    // covers it.
    if (head.error != UserFileError::Missing)
      err << path << ": " << unreadableText(head.error, kHeadBytes) << '\n';
    return std::nullopt;
  }
  pointAtBuildForCsv(path, head.bytes, err);
  // The bytes are handed back so that checkFareFile can judge the file's shape without reading it
  // again.
  return head.bytes;
}

// A control character in a name would be obeyed by the terminal dump writes
// to; it is shown as <U+001B> instead (tab and line break, CSV-quoted, stay).
QString escapedControls(const QString &name, bool &escaped) {
  QString out;
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    // Covers the C0 controls except tab and line feed, then DEL and the C1 range. A carriage
    // return is therefore escaped, as <U+000D>.
    const bool control = (u < 0x20 && u != '\t' && u != '\n') || (u >= 0x7F && u <= 0x9F);
    if (!control) {
      out += c;
      continue;
    }
    // Only ever set, never cleared, so the caller must pass a flag that starts as false for each
    // name.
    escaped = true;
    // 0x1B is padded to "001b" and then put in capitals, giving <U+001B>.
    out += QStringLiteral("<U+%1>").arg(int(u), 4, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

// Each diagnostic as FILE:LINE:COLUMN: [LABEL: ]TEXT, the way compilers point
// at a place, in the order of the file.
void printDiagnostics(const QString &input, const FareCsvResult &parsed, QTextStream &err) {
  // Copied because the result is const. The order of joining matters: with the stable sort below,
  // a note comes before a warning and a warning before an error at the same line and column.
  std::vector<FareCsvDiagnostic> all = parsed.notes;
  all.insert(all.end(), parsed.warnings.begin(), parsed.warnings.end());
  all.insert(all.end(), parsed.errors.begin(), parsed.errors.end());
  std::stable_sort(all.begin(), all.end(), [](const FareCsvDiagnostic &a, const FareCsvDiagnostic &b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  for (const FareCsvDiagnostic &d : all) {
    err << input;
    if (d.line > 0) err << ':' << d.line << ':' << d.column;
    err << ": ";
    if (isFareCsvNote(d.kind))
      err << toolText("note: ", "注: ");
    else if (!d.isError())
      err << toolText("warning: ", "警告: ");
    err << d.text << '\n';
  }
  // errorCount goes on counting after the list is full: 23 counted with 20 listed prints "3 more".
  if (parsed.errorCount > int(parsed.errors.size())) {
    err << toolText("... and %1 more errors", "…ほかに %1 件の誤りがあります")
               .arg(parsed.errorCount - int(parsed.errors.size()))
        << '\n';
  }
}

// The names written, each made full-width for the board unless the user keeps
// them as they are; said once per name, with the line of its first row.
void makeNamesBoardWidth(FareCsvResult &parsed, bool keepHalfWidth) {
  // Holds names as they stood in the CSV, before conversion, so a later row with the same spelling
  // is recognised.
  QSet<QString> told;
  for (std::size_t r = 0; r < parsed.rows.size(); ++r) {
    QString &name = parsed.rows[r].StopName;
    if (!needsBoardWidth(name)) continue;
    const bool first = !told.contains(name);
    told.insert(name);
    // rows and rowLines run in parallel. The line is looked up, not computed from r, since a
    // header line or a quoted line break shifts the two apart.
    const int line = parsed.rowLines[r];
    // The name is the first column unless row numbers stand before it.
    const int column = parsed.hasRowColumn ? 2 : 1;
    if (keepHalfWidth) {
      // This is a warning, so --strict refuses the file; the full-width conversion below is only a
      // note and passes --strict.
      if (first) {
        parsed.warnings.push_back(
            {FareCsvKind::NameKeptHalfWidth, line, int(r) + 1, column,
             toolText(
                 "the stop name \"%1\" keeps its half-width characters (--keep-half-width): the board will "
                 "garble it",
                 "停留所名「%1」の半角文字をそのまま書きます（--keep-half-width）。表示器では文字化けします")
                 .arg(name)});
      }
      continue;
    }
    // The length is tested after conversion because it can double: 40000 half-width letters fit
    // into 65535 bytes, but their 80000 bytes in full width do not.
    const QString wide = toBoardWidth(name);
    // Full-width forms take two bytes where the half-width ones took one.
    if (toCp932(wide).size() > 0xFFFF) {
      // The list stops at its limit while the count below goes on, which is what printDiagnostics
      // needs for its closing line. Unlike the notes, this error is raised for every row
      // concerned, repeated names included.
      if (parsed.errorCount < FareCsvResult::kListedErrors) {
        parsed.errors.push_back(
            {FareCsvKind::NameTooLong, line, int(r) + 1, column,
             toolText("the stop name is longer than 65535 bytes in Shift-JIS once written "
                      "full-width",
                      "停留所名を全角で書くと Shift-JIS で 65535 バイトを超えます")});
      }
      ++parsed.errorCount;
      continue;
    }
    if (first) {
      parsed.notes.push_back(
          {FareCsvKind::NameMadeFullWidth, line, int(r) + 1, column,
           toolText("the stop name \"%1\" is written as \"%2\": the board shows only "
                    "full-width characters whole",
                    "停留所名「%1」は「%2」と書きます（表示器は全角文字しか正しく表示できません）")
               .arg(name, wide)});
    }
    // name refers to the row itself, so this changes what gets written. It comes last because the
    // note above quotes the old spelling.
    name = wide;
  }
  // Also true when the CSV reader had already found errors. Both lists are emptied together so
  // that they stay parallel.
  if (!parsed.ok()) {
    parsed.rows.clear();
    parsed.rowLines.clear();
  }
}

// The row count and, where the file's size does not fit its rows, by how much.
void describeShape(const FareFileShape &shape, QTextStream &out) {
  // A negative count leaves nothing to compare the size with, so the report ends here.
  if (shape.announcedRows < 0) {
    out << toolText("The file announces a negative row count (%1): it is damaged or not fare data.",
                    "ファイルの行数が負の値（%1）です。壊れているか、運賃データではありません。")
               .arg(shape.announcedRows)
        << '\n';
    return;
  }
  out << toolText("rows: %1", "行数: %1").arg(shape.announcedRows) << '\n';
  // For a count beyond the fare table only the number is shown, with no statement about missing
  // bytes.
  if (shape.announcedRows > kFareTableRows) return;
  if (shape.missingBytes > 0) {
    // The row that is cut off follows the complete ones: 4 complete rows of 10 give "inside row 5
    // of 10".
    out << toolText("The file ends inside row %1 of %2: at least %3 bytes are missing.",
                    "ファイルが %2 行中 %1 行目の途中で終わっています。少なくとも %3 バイト足りません。")
               .arg(shape.completeRows + 1)
               .arg(shape.announcedRows)
               .arg(shape.missingBytes)
        << '\n';
  }
}

}  // namespace

int dumpFareFile(const QStringList &args, QTextStream &out, QTextStream &err) {
  if (args.size() != 1)
    return reportUsageError(err,
                            toolText("dump needs one FILE.hy3", "dump には .hy3 ファイルを1つ指定します"));
  FareFileData data = readFareFile(args[0], 0);
  if (!data.result.ok()) {
    err << args[0] << ": " << data.result.message << '\n';
    explainUnloadable(args[0], err);
    return kToolDataProblem;
  }
  // Only the rows in memory are changed, not the file. The CSV then holds the characters <U+001B>
  // as plain text, so building from it does not bring the control character back.
  for (std::size_t r = 0; r < data.rows.size(); ++r) {
    bool escaped = false;
    data.rows[r].StopName = escapedControls(data.rows[r].StopName, escaped);
    if (escaped) {
      err << args[0] << ": "
          << toolText("row %1: the stop name holds control characters, written as <U+....>",
                      "%1 行目: 停留所名に制御文字があります。<U+....> の形で書きます")
                 .arg(r + 1)
          << '\n';
    }
  }
  // The CSV comes as UTF-8 bytes and is decoded because the stream takes text.
  out << QString::fromUtf8(fareRowsToCsv(data.rows));
  return kToolOk;
}

// Works in stages: arguments, reading, a look at the kind of file, parsing, name conversion,
// messages, writing. A failure at any stage returns before the output is replaced.
int buildFareFile(const QStringList &args, QTextStream &out, QTextStream &err) {
  QString input;
  QString output;
  bool strict = false;
  bool verbose = false;
  bool keepHalfWidth = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o")) {
      if (i + 1 >= args.size())
        return reportUsageError(err, toolText("-o needs a file name", "-o の後にファイル名が必要です"));
      // The next argument is taken whatever it looks like, and a second -o overrides the first.
      output = args[++i];
    } else if (args[i] == QLatin1String("--strict")) {
      strict = true;
    } else if (args[i] == QLatin1String("--verbose")) {
      verbose = true;
    } else if (args[i] == QLatin1String("--keep-half-width")) {
      keepHalfWidth = true;
    } else if (input.isEmpty()) {
      input = args[i];
    } else {
      return reportUsageError(
          err, toolText("unexpected argument \"%1\"", "余分な引数「%1」があります").arg(args[i]));
    }
  }
  if (input.isEmpty())
    return reportUsageError(err, toolText("build needs a FILE.csv", "build には CSV ファイルを指定します"));
  if (output.isEmpty()) {
    const QFileInfo info(input);
    // The output lands beside the CSV, not in the current folder, and only the last suffix is
    // replaced: "a.b.csv" becomes "a.b.hy3".
    output = info.dir().filePath(info.completeBaseName() + QStringLiteral(".hy3"));
  }

  const UserFileBytes read = readUserFile(input, kLargestFareCsvBytes);
  if (!read.ok()) {
    err << input << ": " << unreadableText(read.error, kLargestFareCsvBytes) << '\n'
        << toolText("No file was written.", "ファイルは作っていません。") << '\n';
    return kToolDataProblem;
  }
  const QByteArray &bytes = read.bytes;
  // An empty file is left to the reader, which says it is empty.
  const FileLooks looks = bytes.isEmpty() ? FileLooks::Text : whatFileLooksLike(bytes);
  // Tested before parsing, so that a fare data file given by mistake gets one clear hint instead
  // of a list of CSV errors.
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
  FareCsvResult parsed = fareRowsFromCsv(bytes);
  // Must run before printDiagnostics, since it adds notes, warnings and errors of its own.
  makeNamesBoardWidth(parsed, keepHalfWidth);
  if (verbose) {
    out << input << ": "
        << (parsed.encoding == CsvEncoding::Utf8 ? toolText("read as UTF-8", "UTF-8 として読みました")
                                                 : toolText("read as Shift-JIS (code page 932)",
                                                            "Shift-JIS（コードページ932）として読みました"))
        << '\n';
  }
  // Printed ahead of the tests below, so the user sees the reasons even when no file is written.
  printDiagnostics(input, parsed, err);
  // Reached with ok() only, so a CSV with real errors gets the plain message below and not the one
  // about --strict.
  if (parsed.ok() && strict && !parsed.warnings.empty()) {
    err << toolText("--strict: warnings count as errors. No file was written.",
                    "--strict のため警告を誤りとしました。ファイルは作っていません。")
        << '\n';
    return kToolDataProblem;
  }
  if (!parsed.ok()) {
    err << toolText("No file was written.", "ファイルは作っていません。") << '\n';
    return kToolDataProblem;
  }

  // Written under a temporary name and renamed into place, so a failure never
  // leaves a partial file, nor spoils an existing one.
  QSaveFile file(output);
  const QByteArray encoded = encodeFareFile(parsed.rows);
  // The steps stop at the first failure, and errorString() then tells of that one. Without
  // commit() the QSaveFile would throw its temporary file away and leave the old output in place.
  if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit()) {
    err << output << ": " << toolText("cannot be written: ", "書けません: ") << file.errorString() << '\n';
    return kToolDataProblem;
  }
  const int n = int(parsed.rows.size());
  out << toolText("%1: %2 rows written", "%1: %2 行を書きました").arg(output).arg(n) << '\n';
  // Sections run from 1 to one less than the row count, which for one row leaves none. The file is
  // still written and the exit code is success.
  if (n == 1) {
    err << toolText("Note: a route of one row can never be set; the section must be below the row count.",
                    "注意: 1行の系統は設定できません（区間は行数より小さくなければなりません）。")
        << '\n';
  }
  return kToolOk;
}

int checkFareFile(const QStringList &args, QTextStream &out, QTextStream &err) {
  QString path;
  int section = 1;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--section")) {
      bool ok = false;
      // With nothing after --section, ok stays false, so the test below catches it along with text
      // such as "abc" and numbers out of range.
      section = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
      if (!ok || section < 1 || section > 300)
        return reportUsageError(err, toolText("--section needs a number from 1 to 300",
                                              "--section には 1～300 の数を指定します"));
    } else if (path.isEmpty()) {
      path = args[i];
    } else {
      return reportUsageError(
          err, toolText("unexpected argument \"%1\"", "余分な引数「%1」があります").arg(args[i]));
    }
  }
  if (path.isEmpty())
    return reportUsageError(err, toolText("check needs a FILE.hy3", "check には .hy3 ファイルを指定します"));

  const FareFileData data = readFareFile(path, section);
  const int announced = data.result.announcedRows;
  if (!data.result.ok()) {
    // The simulator's message is the answer that was asked for, so it goes to out; explanations of
    // the file go to err. Its CRLF breaks become a line feed and two spaces to keep further lines
    // indented.
    out << toolText("At section %1 the simulator shows:",
                    "区間 %1 では、シミュレーターは次のメッセージを表示します:")
               .arg(section)
        << '\n'
        << "  " << QString(data.result.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n  "))
        << '\n';
    if (data.result.outcome != FareLoadOutcome::FileMissing) {
      const std::optional<QByteArray> head = explainUnloadable(path, err);
      // No head means the file could not be read. For CSV text the shape is skipped, because its
      // first bytes are letters and not a row count.
      if (head && whatFileLooksLike(*head) != FileLooks::Text) describeShape(fareFileShape(*head), out);
    }
    return kToolDataProblem;
  }
  // The last section named is one below the row count, but at most the 300 that --section accepts:
  // 45 rows give 1 to 44, 400 rows give 1 to 300.
  out << toolText("At section %1 the simulator loads the route.", "区間 %1 で系統設定できます。").arg(section)
      << '\n'
      << toolText("rows: %1", "行数: %1").arg(announced) << '\n'
      << toolText("sections that can be set: 1 to %1", "設定できる区間: 1～%1").arg(qMin(announced - 1, 300))
      << '\n';
  const QFileInfo info(path);
  // The file's size less what the loader consumed: 1000 bytes with 940 used leaves 60 to mention.
  const qsizetype unused = QFileInfo(path).size() - data.bytesUsed;
  if (unused > 0) {
    out << toolText("Note: %1 bytes after the last row are never read.",
                    "注意: 最後の行の後の %1 バイトは読まれません。")
               .arg(unused)
        << '\n';
  }
  // Rebuilds the name the simulator would open and compares: "00012.hy3" gives "12.hy3" and earns
  // the note, "12.hy3" matches. The comparison minds case, so "12.HY3" gets it too.
  if (info.fileName() != routeNumberText(info.completeBaseName()) + QStringLiteral(".hy3")) {
    out << toolText(
               "Note: the simulator never opens a file of this name; it reads the route number "
               "without leading zeros, route 00012 from 12.hy3.",
               "注意: この名前のファイルはシミュレーターに読まれません。系統番号から先頭の0を除いた名前"
               "（系統00012 なら 12.hy3）を読みます。")
        << '\n';
  }
  // The notes above do not change the result: a file that loads at this section counts as success.
  return kToolOk;
}

}  // namespace dez4
