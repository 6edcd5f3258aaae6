/*
 * Lists the stop names of a feed or of a folder of imported routes, with the dictionary's reading
 * beside the data's and a verdict on each. The arguments are checked first, then feedNames or
 * folderNames gathers the names, and reviewReadings merges and sorts them for the table. On
 * request the same reviewed list is then written as a readings file and its doubtful names are
 * spoken. The helpers report their own problem on err and return nullopt or false, which the
 * command turns into kToolDataProblem.
 */
#include "tools/readings_review_command.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "gtfs/feed.h"
#include "platform/system_services.h"
#include "platform/tool_language.h"
#include "route/data_io.h"
#include "sound/espeak_speech_engine.h"
#include "sound/japanese_reader.h"
#include "sound/readings_table.h"
#include "tools/dez4_data_commands.h"
#include "tools/readings_review.h"

namespace dez4 {

namespace {

// An empty source or write means the argument has not been given; the parsing relies on this to
// refuse a second one.
struct ReviewOptions {
  QString source;
  QString write;
  bool replace = false;
  bool speak = false;
};

// Stop names with the data's readings, in the data's order.
using NamedReadings = std::vector<std::pair<QString, QString>>;

// The longest a name may take to be spoken before the next one starts.
constexpr int kMaxSpeakingMs = 30000;
constexpr int kSpeakingPollMs = 50;

// Returns nullopt when the feed cannot be used, which differs from an empty list: a feed without
// stops still gets a table with no rows.
std::optional<NamedReadings> feedNames(const QString &path, QTextStream &err) {
  const GtfsFeedResult read = readGtfsFeed(path);
  if (!read.ok()) {
    err << path << ": " << read.problem.describe() << '\n';
    return std::nullopt;
  }
  // The review stays as strict as it was: a feed with a faulty row is named, not reviewed.
  if (!read.feed.warnings.empty()) {
    err << path << ": " << read.feed.warnings.front().problem.describe() << '\n';
    return std::nullopt;
  }
  NamedReadings names;
  for (const GtfsStop &stop : read.feed.stops) {
    // A reading filed under the stop's own id wins over the one its name has; with neither,
    // value() gives an empty string, which the review takes as no reading given.
    const auto byId = read.feed.readingByStopId.find(stop.id);
    names.emplace_back(stop.name, byId != read.feed.readingByStopId.end()
                                      ? byId->second
                                      : read.feed.readingByName.value(stop.name));
  }
  return names;
}

// What the folder's readings file makes of a name, where any of its entries
// applies; empty where none does.
QString folderReading(const QString &name, const ReadingsTable &table, const JapaneseReader &reader) {
  const QString normal = ReadingsTable::normalise(name);
  // An entry may apply in the middle of a name, so each position is tried, and one match is enough
  // because the reader then reads the whole name with the table. Without this test, the
  // dictionary's own reading would pass for one the data gave, and the name would no longer be
  // marked for checking.
  for (qsizetype pos = 0; pos < normal.size(); ++pos)
    if (table.match(normal, pos, nullptr) > 0) return reader.reading(name, table);
  return QString();
}

std::optional<NamedReadings> folderNames(const QString &folder, const JapaneseReader &reader,
                                         QTextStream &err) {
  const QDir dir(folder);
  const QString readingsPath = dir.filePath(QStringLiteral("readings.csv"));
  const QFileInfo readingsInfo(readingsPath);
  // A folder without readings.csv passes this test; only a file that is there and over the limit
  // ends the review.
  if (readingsInfo.exists() && readingsInfo.size() > kMaxReadingsFileBytes) {
    err << readingsPath << ": "
        << toolText("is larger than 1 MiB; the simulator does not use it",
                    "1 MiB を超えるため、シミュレーターは使いません")
        << '\n';
    return std::nullopt;
  }
  const ReadingsTable table = ReadingsTable::fromFile(readingsPath);
  QStringList files = dir.entryList({QStringLiteral("*.hy3")}, QDir::Files | QDir::Readable);
  // By route number (2.hy3 before 10.hy3), whatever the locale's collation.
  const auto number = [](const QString &file) { return QFileInfo(file).completeBaseName().toLongLong(); };
  // A file name that is not a number counts as 0, and equal numbers fall back to the text, so
  // 02.hy3 comes before 2.hy3. The order matters later: the first reading given for a name wins,
  // and names of equal doubt stay in this order.
  std::sort(files.begin(), files.end(), [&number](const QString &a, const QString &b) {
    return number(a) != number(b) ? number(a) < number(b) : a < b;
  });
  NamedReadings names;
  for (const QString &file : files) {
    // One unreadable fare file ends the whole review rather than leaving its stops out of the
    // table unnoticed.
    const FareFileData data = readFareFile(dir.filePath(file), 0);
    if (!data.result.ok()) {
      err << dir.filePath(file) << ": "
          << QString(data.result.message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << '\n';
      return std::nullopt;
    }
    // A stop served by several routes is added once for each row here; reviewReadings merges the
    // repeats.
    for (const FareRow &row : data.rows)
      if (!row.StopName.trimmed().isEmpty())
        names.emplace_back(row.StopName, folderReading(row.StopName, table, reader));
  }
  return names;
}

// The text of the verdict column, with what caused the doubt: a name holding 東 and 町 gives "check
// 東 あずま/ひがし 町 まち/ちょう".
QString verdict(const ReviewedName &r) {
  switch (r.doubt) {
    case ReviewDoubt::Differs:
      return toolText("differs", "違う");
    case ReviewDoubt::SeveralReadings: {
      QString text = toolText("check", "要確認");
      for (const QChar c : r.characters)
        text += u' ' + QString(c) + u' ' + readings_review::commonReadings(c);
      return text;
    }
    case ReviewDoubt::UnknownWord:
      return toolText("not in the dictionary", "辞書にない語") + u' ' + r.unknownWords.join(u' ');
    case ReviewDoubt::Agrees:
      return toolText("same", "同じ");
    case ReviewDoubt::DictionaryOnly:
      break;
  }
  return toolText("dictionary", "辞書");
}

// One field of a tab-separated line: no tab or line break of a name may split it.
QString field(QString text) {
  for (QChar &c : text)
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
  // An empty field is shown as "-", so that a name without a reading in the data still has
  // something visible in each column.
  return text.isEmpty() ? QStringLiteral("-") : text;
}

bool writeReadings(const ReviewOptions &o, const std::vector<ReviewedName> &reviewed, QTextStream &err) {
  const QFileInfo target(o.write);
  // A folder is refused even with --replace, which covers plain files only.
  if (target.isDir() || (target.exists() && !o.replace)) {
    err << o.write << ": "
        << (target.isDir() ? toolText("is a folder", "フォルダーです")
                           : toolText("already exists; --replace replaces it",
                                      "すでにあります。置き換えるには --replace を付けます"))
        << '\n';
    return false;
  }
  QStringList skipped;
  const QByteArray bytes = reviewedReadingsFile(reviewed, &skipped);
  // Names left out are reported but do not make the command fail; the other entries are still
  // written.
  for (const QString &name : skipped)
    err << o.write << ": "
        << toolText("\"%1\" is left out: a readings file cannot hold a name with a comma or a leading #",
                    "「%1」は書けません（コンマを含む名前と # で始まる名前は読み方ファイルに書けません）")
               .arg(name)
        << '\n';
  // QSaveFile collects the bytes in a temporary file and puts it in place at commit(), so a failed
  // or short write leaves an existing file as it was.
  QSaveFile file(o.write);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    err << o.write << ": " << toolText("cannot be written", "書けません") << '\n';
    return false;
  }
  return true;
}

// Plays each doubtful name as the voice says it with the dictionary alone,
// then the data's reading where that differs, each to its end.
bool speakDoubtful(const std::vector<ReviewedName> &reviewed, const ReviewVoice &voice, QTextStream &out,
                   QTextStream &err) {
  // The caller's voice is used when one is passed in; otherwise the espeak engine is created here,
  // and either may turn out null.
  std::unique_ptr<SpeechEngine> engine =
      voice ? voice() : std::unique_ptr<SpeechEngine>(EspeakSpeechEngine::create());
  if (!engine) {
    err << toolText("The voice cannot be loaded (espeak-ng or the MeCab dictionary is missing).",
                    "音声を読み込めません（espeak-ng か MeCab の辞書がありません）。")
        << '\n';
    return false;
  }
  const auto say = [&](const QString &text) {
    if (!engine->speak(text)) {
      err << toolText("The voice cannot play \"%1\".", "「%1」を再生できません。").arg(text) << '\n';
      return false;
    }
    // Waits while status() is 1, for at most 600 polls of 50 ms. The stop() after the loop also
    // cuts off a name that has used up its time, so the next one does not start over it.
    for (int waited = 0; engine->status() == 1 && waited < kMaxSpeakingMs; waited += kSpeakingPollMs)
      sleepMs(kSpeakingPollMs);
    engine->stop();
    return true;
  };
  for (const ReviewedName &r : reviewed) {
    if (!r.doubtful()) continue;
    out << toolText("speaking", "再生") << ": " << r.name << ' ' << r.dictionary;
    if (r.doubt == ReviewDoubt::Differs) out << " → " << r.given;
    out << '\n';
    // The stream is buffered; without the flush the name could appear only after it has been
    // heard.
    out.flush();
    if (!say(r.name)) return false;
    if (r.doubt == ReviewDoubt::Differs && !say(r.given)) return false;
  }
  return true;
}

}  // namespace

// Usage mistakes return before the source is looked at, and problems with the data return
// kToolDataProblem. Doubtful names are a normal result and still end in kToolOk.
int runReadingsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err,
                       const ReviewVoice &voice) {
  if (arguments.isEmpty() || arguments[0] != QLatin1String("review"))
    return reportUsageError(err, toolText("readings needs \"review FEED|FOLDER\"",
                                          "readings の後には「review フィード|フォルダー」を指定します"));
  ReviewOptions o;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a == QLatin1String("--write")) {
      if (i + 1 >= arguments.size() || !o.write.isEmpty())
        return reportUsageError(
            err, toolText("--write needs one file name", "--write の後にファイル名を1つ指定します"));
      o.write = arguments[++i];
    } else if (a == QLatin1String("--replace")) {
      o.replace = true;
    } else if (a == QLatin1String("--speak")) {
      o.speak = true;
    } else if (a.startsWith(u'-') && a != u"-") {
      // A lone "-" is let through as a source name, while anything else that starts with a dash
      // and is not known above is refused.
      return reportUsageError(err, toolText("unknown option \"%1\"", "不明なオプション「%1」です").arg(a));
    } else if (!o.source.isEmpty()) {
      return reportUsageError(err,
                              toolText("one FEED or FOLDER only", "フィードかフォルダーは1つだけ指定します"));
    } else {
      o.source = a;
    }
  }
  if (o.source.isEmpty())
    return reportUsageError(err, toolText("readings review needs a FEED or FOLDER",
                                          "readings review にはフィードかフォルダーを指定します"));
  // Tested after the loop, so --replace may come before or after --write.
  if (o.replace && o.write.isEmpty())
    return reportUsageError(err, toolText("--replace goes with --write", "--replace は --write と使います"));

  const QFileInfo source(o.source);
  if (!source.exists()) {
    err << o.source << ": " << toolText("does not exist", "ありません") << '\n';
    return kToolDataProblem;
  }
  const QDir dir(o.source);
  // A plain file is always taken for a feed. A folder is one when it holds stops.txt, even if .hy3
  // files lie beside it.
  const bool isFeed = source.isFile() || dir.exists(QStringLiteral("stops.txt"));
  if (!isFeed && dir.entryList({QStringLiteral("*.hy3")}, QDir::Files).isEmpty()) {
    err << o.source << ": "
        << toolText("is neither a GTFS-JP feed (stops.txt) nor a folder of imported routes (.hy3)",
                    "GTFS-JP のフィード（stops.txt）でも、取り込んだ系統のフォルダー（.hy3）でもありません")
        << '\n';
    return kToolDataProblem;
  }
  // Created before the names are gathered, because folderNames already needs it to read names with
  // the folder's table.
  const std::unique_ptr<JapaneseReader> reader = JapaneseReader::create();
  if (!reader) {
    err << toolText("The MeCab dictionary (mecab-ipadic-utf8) is not installed; the simulator cannot speak.",
                    "MeCab の辞書（mecab-ipadic-utf8）がないため、シミュレーターは読み上げできません。")
        << '\n';
    return kToolDataProblem;
  }
  const std::optional<NamedReadings> names =
      isFeed ? feedNames(o.source, err) : folderNames(o.source, *reader, err);
  if (!names) return kToolDataProblem;

  const std::vector<ReviewedName> reviewed = reviewReadings(*names, *reader);
  const QString given = isFeed ? toolText("feed", "フィードの読み") : QStringLiteral("readings.csv");
  out << toolText("stop name", "停留所名") << '\t' << toolText("dictionary", "辞書の読み") << '\t' << given
      << '\t' << toolText("verdict", "判定") << '\n';
  int differ = 0, check = 0, unknown = 0;
  for (const ReviewedName &r : reviewed) {
    out << field(r.name) << '\t' << field(r.dictionary) << '\t' << field(r.given) << '\t' << verdict(r)
        << '\n';
    // Each comparison adds 0 or 1. Names that agree or have nothing doubtful count only in the
    // total, so the three numbers need not add up to it.
    differ += r.doubt == ReviewDoubt::Differs;
    check += r.doubt == ReviewDoubt::SeveralReadings;
    unknown += r.doubt == ReviewDoubt::UnknownWord;
  }
  // Sends the table out before the summary goes to err, which keeps them in order when both reach
  // the same terminal.
  out.flush();
  err << toolText("%1 stop names: %2 differ, %3 to check, %4 not in the dictionary",
                  "停留所名 %1: 違う %2, 要確認 %3, 辞書にない語 %4")
             .arg(reviewed.size())
             .arg(differ)
             .arg(check)
             .arg(unknown)
      << '\n';

  // The file is written before anything is spoken, so it is already in place if the voice fails; a
  // failed write ends the command without speaking.
  if (!o.write.isEmpty() && !writeReadings(o, reviewed, err)) return kToolDataProblem;
  if (o.speak && !speakDoubtful(reviewed, voice, out, err)) return kToolDataProblem;
  return kToolOk;
}

}  // namespace dez4
