// dez4-data readings review: a feed's or an imported folder's stop names with
// the dictionary's reading beside the data's, the doubtful ones first.
#include "tools/readings_review.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

#include "platform/system_services.h"
#include "platform/tool_language.h"
#include "route/data_io.h"
#include "sound/japanese_reader.h"
#include "sound/readings_table.h"
#include "sound/speech_engine.h"
#include "tests/tools/tool_run.h"
#include "tools/dez4_data_commands.h"
#include "tools/readings_review_command.h"

namespace dez4 {
namespace {

// Stops in file order, with the feed's ja-Hrkt readings (by stop_id, or by
// the name for 緑町); the dictionary reads 東町 あずままち, 緑町 みどりちょう and
// 北川 きたがわ, and has no reading for 鵇 (which it keeps) or 𠮷 (which it drops).
// S10 is a second 駅前 without a reading of its own.
const char *const kStops =
    "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
    "S1,駅前,35.0,139.0,Z1\n"
    "S2,東町,35.0,139.0,Z1\n"
    "S3,図書館,35.0,139.0,Z1\n"
    "S4,緑町,35.0,139.0,Z1\n"
    "S5,京橋,35.0,139.0,Z1\n"
    "S6,鵇台,35.0,139.0,Z1\n"
    "S7,中央公園,35.0,139.0,Z1\n"
    "S8,北川,35.0,139.0,Z1\n"
    "S9,𠮷野台,35.0,139.0,Z1\n"
    "S10,駅前,35.0,139.0,Z1\n"
    "S11,本町,35.0,139.0,Z1\n";
// 緑町 is matched through field_value with an empty record_id, while the others go by stop_id. The
// katakana for S7 and the space inside S11's reading are deliberate: both must still count as the
// same reading as the dictionary's.
const char *const kTranslations =
    "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
    "stops,stop_name,ja-Hrkt,えきまえ,S1,,\n"
    "stops,stop_name,ja-Hrkt,ひがしまち,S2,,\n"
    "stops,stop_name,ja-Hrkt,みどりまち,,,緑町\n"
    "stops,stop_name,ja-Hrkt,チュウオウコウエン,S7,,\n"
    "stops,stop_name,ja-Hrkt,きたかわ,S8,,\n"
    "stops,stop_name,ja-Hrkt,ほん まち,S11,,\n";

// Comparing the count that write returns with the size makes a short write fail as well as a
// failed open. Opening with WriteOnly truncates, so a second call on the same path replaces the
// old contents.
bool writeText(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes the feed's text files into a folder that must already exist. Without times, one trip T1
// calls at S1 to S11 a minute apart: i = 3 gives "T1,07:03:00,07:03:00,S3,3". A caller that
// replaces stops must also pass times that name its own stop ids, since the default rows refer to
// S1 to S11. The times argument holds rows only, as the header is added here.
bool writeFeed(const QString &dir, const QByteArray &stops = kStops, const QByteArray &times = {}) {
  QByteArray stopTimes = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  if (times.isEmpty())
    for (int i = 1; i <= 11; ++i)
      stopTimes +=
          QStringLiteral("T1,07:%1:00,07:%1:00,S%2,%2\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
  else
    stopTimes += times;
  const QDir d(dir);
  // The chain stops at the first file that fails, so a false result can leave a partly written
  // feed. The translations are the same for every feed, even where a test's own stops.txt has none
  // of the stops they name.
  return writeText(d.filePath(QStringLiteral("stops.txt")), stops) &&
         writeText(d.filePath(QStringLiteral("routes.txt")),
                   "route_id,agency_id,route_short_name,route_long_name,route_type\nR1,A,1,本線,3\n") &&
         writeText(d.filePath(QStringLiteral("trips.txt")),
                   "route_id,service_id,trip_id,trip_headsign,direction_id\nR1,WD,T1,本町,0\n") &&
         writeText(d.filePath(QStringLiteral("stop_times.txt")), stopTimes) &&
         writeText(d.filePath(QStringLiteral("fare_attributes.txt")),
                   "fare_id,price,currency_type,payment_method,transfers\nF1,200,JPY,0,0\n") &&
         writeText(d.filePath(QStringLiteral("translations.txt")), kTranslations);
}

// The exit code starts at -1, so a result that was not filled in cannot pass for a successful run.
struct InProcessRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the command inside the test process, which lets a test hand in its own voice and system
// hooks. The tests that need the real program's argument handling and locale go through runTool
// instead.
InProcessRun review(const QStringList &arguments, const ReviewVoice &voice = {}) {
  InProcessRun r;
  QTextStream out(&r.out);
  QTextStream err(&r.err);
  r.exitCode = runReadingsCommand(QStringList{QStringLiteral("review")} + arguments, out, err, voice);
  // Both streams point at the strings inside r, so they are flushed before r is handed back.
  out.flush();
  err.flush();
  return r;
}

// The table's lines after its header, each split into its four fields.
std::vector<QStringList> rows(const QString &out) {
  // The final newline would otherwise add an empty last line, and with it a row of one field.
  QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
  std::vector<QStringList> table;
  // Counting starts at 1 to pass over the header. The split at tabs keeps empty fields, so an
  // empty cell does not shift the columns after it, and expectRows can insist on exactly four.
  for (qsizetype i = 1; i < lines.size(); ++i) table.push_back(lines[i].split(u'\t'));
  return table;
}

// The first three members point at string literals and need no owner. The verdict is a QString
// because it is put together at run time from toolText, whose wording depends on the language.
struct ExpectedRow {
  const char *name;
  const char *dictionary;
  const char *given;
  QString verdict;
};

// Eleven stops give ten rows, since the two 駅前 share one. The rows stand in four groups, each in
// stop order: differing (S2, S4, S8), doubtful (S5, S6, S9), the same (S1, S7, S11), and last the
// name with just a dictionary reading (S3). A dash marks a name for which the feed gives no
// reading. Adding a stop to kStops means adding its row to the right group here.
std::vector<ExpectedRow> expectedFeedReview() {
  const QString differs = toolText("differs", "違う");
  const QString same = toolText("same", "同じ");
  const QString unknown = toolText("not in the dictionary", "辞書にない語");
  return {
      {"東町", "あずままち", "ひがしまち", differs},
      {"緑町", "みどりちょう", "みどりまち", differs},
      {"北川", "きたがわ", "きたかわ", differs},
      {"京橋", "きょうばし", "-", toolText("check", "要確認") + QStringLiteral(" 橋 はし/ばし/きょう")},
      {"鵇台", "鵇台", "-", unknown + QStringLiteral(" 鵇台")},
      {"𠮷野台", "のだい", "-", unknown + QStringLiteral(" 𠮷")},
      // A reading the feed confirms is not doubtful, 町 or not; spaces and
      // katakana in the feed's reading do not make it differ.
      {"駅前", "えきまえ", "えきまえ", same},
      {"中央公園", "ちゅうおうこうえん", "チュウオウコウエン", same},
      {"本町", "ほんまち", "ほん まち", same},
      {"図書館", "としょかん", "-", toolText("dictionary", "辞書")},
  };
}

// The size assertions guard the indexing below them. A failed ASSERT leaves this helper alone, and
// the calling test goes on with its next line. The texts are compared as std::string so that a
// failure prints them as readable UTF-8.
void expectRows(const std::vector<QStringList> &actual, const std::vector<ExpectedRow> &expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Names the row in the failure message, because the line number is the same for each pass of
    // the loop.
    SCOPED_TRACE(expected[i].name);
    ASSERT_EQ(actual[i].size(), 4);
    EXPECT_EQ(actual[i][0].toStdString(), expected[i].name);
    EXPECT_EQ(actual[i][1].toStdString(), expected[i].dictionary);
    EXPECT_EQ(actual[i][2].toStdString(), expected[i].given);
    EXPECT_EQ(actual[i][3].toStdString(), expected[i].verdict.toStdString());
  }
}

// Each test gets its own temporary folder with a fresh copy of the feed in it, so a test may
// rewrite the feed or leave files behind without touching the others.
class ReadingsReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected readings come from the dictionary, so without it the test is skipped rather
    // than failed. A skip in SetUp also keeps the test body from running.
    if (!JapaneseReader::create())
      GTEST_SKIP() << "the MeCab dictionary (mecab-ipadic-utf8) is not installed";
    ASSERT_TRUE(dir.isValid());
    feed = dir.filePath(QStringLiteral("feed"));
    ASSERT_TRUE(QDir().mkpath(feed));
    ASSERT_TRUE(writeFeed(feed));
  }
  QTemporaryDir dir;
  QString feed;
};

TEST_F(ReadingsReviewTest, listsTheDifferingNamesFirstThenTheDoubtfulOnesInTheirOrder) {
  const InProcessRun r = review({feed});
  ASSERT_EQ(r.exitCode, kToolOk) << r.err.toStdString();
  expectRows(rows(r.out), expectedFeedReview());
  // Three tabs in the header mean four columns, the number expectRows demands of each row.
  EXPECT_EQ(r.out.section(u'\n', 0, 0).count(u'\t'), 3);
}

TEST_F(ReadingsReviewTest, aFolderOfImportedRoutesIsReviewedWithItsReadingsFile) {
  // Two routes, read by route number (2 before 10: 上野 comes after 京橋), the board's
  // full-width names matching the readings file's entries.
  const QString routes = dir.filePath(QStringLiteral("routes"));
  ASSERT_TRUE(QDir().mkpath(routes));
  // Builds a fare file in which the stop names alone are set. The other fields keep FareRow's
  // defaults.
  const auto route = [](std::initializer_list<const char16_t *> names) {
    std::vector<FareRow> rows;
    for (const char16_t *name : names) {
      FareRow row;
      row.StopName = QString::fromUtf16(name);
      rows.push_back(row);
    }
    return encodeFareFile(rows);
  };
  // Route 10 is written before route 2, and its name also sorts first as text, so the expected
  // order can come only from comparing the route numbers.
  ASSERT_TRUE(
      writeText(QDir(routes).filePath(QStringLiteral("10.hy3")), route({u"上野", u"図書館", u"東町"})));
  ASSERT_TRUE(
      writeText(QDir(routes).filePath(QStringLiteral("2.hy3")), route({u"ＪＲ駅前", u"緑町", u"京橋"})));
  // The readings file lies in the reviewed folder itself and is not named on the command line. Its
  // JR is half-width while the board's ＪＲ is full-width.
  ASSERT_TRUE(writeText(QDir(routes).filePath(QStringLiteral("readings.csv")),
                        "東町,ひがしまち\nJR駅前,じぇいあーるえきまえ\n"));
  const InProcessRun r = review({routes});
  ASSERT_EQ(r.exitCode, kToolOk) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(toolText("stop name", "停留所名") + u'\t'));
  // The third column is headed by where the given readings come from, here the file's name.
  EXPECT_EQ(r.out.section(u'\n', 0, 0).section(u'\t', 2, 2), QStringLiteral("readings.csv"));
  // 東町 comes first although it stands in route 10, because a differing reading outranks the route
  // order. 緑町 has no given reading here, so it falls from differing to doubtful on account of 町.
  // 上野 follows 京橋 since both are doubtful and route 2 is read before route 10.
  expectRows(
      rows(r.out),
      {
          {"東町", "あずままち", "ひがしまち", toolText("differs", "違う")},
          {"緑町", "みどりちょう", "-", toolText("check", "要確認") + QStringLiteral(" 町 まち/ちょう")},
          {"京橋", "きょうばし", "-", toolText("check", "要確認") + QStringLiteral(" 橋 はし/ばし/きょう")},
          {"上野", "うえの", "-", toolText("check", "要確認") + QStringLiteral(" 上 かみ/うえ")},
          {"ＪＲ駅前", "じぇいあーるえきまえ", "じぇいあーるえきまえ", toolText("same", "同じ")},
          {"図書館", "としょかん", "-", toolText("dictionary", "辞書")},
      });
}

// The entries of a readings file as its lines give them: written form,
// reading and spoken form; comment lines left out.
struct FileEntry {
  // The spoken form is the optional third field, and stays empty for a line of two fields.
  QString written, reading, spoken;
};
// A small parser of the test's own, so that ReadingsTable is checked against the file's text and
// not against itself. QStringList::value gives an empty string for a field that is not there,
// which makes a two-field line legal.
std::vector<FileEntry> entriesOf(const QString &text) {
  std::vector<FileEntry> entries;
  for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
    if (line.startsWith(u'#')) continue;
    const QStringList fields = line.split(u',');
    entries.push_back({fields.value(0), fields.value(1), fields.value(2)});
  }
  return entries;
}

// Follows the written file three ways: its text, the table loaded from it, and what the reader
// says with that table.
TEST_F(ReadingsReviewTest, writtenReadingsFileReadsBackAsWritten) {
  const QString path = dir.filePath(QStringLiteral("readings.csv"));
  const InProcessRun r = review({feed, QStringLiteral("--write"), path});
  ASSERT_EQ(r.exitCode, kToolOk) << r.err.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  const std::vector<FileEntry> entries = entriesOf(text);

  // The feed's readings as the feed gives them, then the dictionary's, each
  // of those under its mark; the two words it cannot read wait as comments.
  std::vector<QString> written;
  for (const FileEntry &e : entries) written.push_back(e.written);
  // These are the review's rows in their order, without 鵇台 and 𠮷野台. Those two are written as
  // comment lines, which entriesOf leaves out.
  const std::vector<QString> expected = {
      QStringLiteral("東町"), QStringLiteral("緑町"),     QStringLiteral("北川"), QStringLiteral("京橋"),
      QStringLiteral("駅前"), QStringLiteral("中央公園"), QStringLiteral("本町"), QStringLiteral("図書館")};
  EXPECT_EQ(written, expected);
  // The mark line repeats the reason from the verdict column. An entry whose reading the feed does
  // not give, but which is not doubtful, such as 図書館, gets the mark without a reason.
  EXPECT_TRUE(text.contains(QStringLiteral("\n# 要確認 / check 橋 はし/ばし/きょう\n京橋,きょうばし\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\n# 要確認 / check\n図書館,としょかん\n")));
  // The entry behind the comment sign keeps the written,reading form of a live one.
  EXPECT_TRUE(text.contains(QStringLiteral("\n#鵇台,鵇台\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("東町,ひがしまち\n")));
  // The feed's katakana is kept as the feed has it, although the review counts it as the same as
  // the dictionary's hiragana.
  EXPECT_TRUE(text.contains(QStringLiteral("中央公園,チュウオウコウエン\n")));

  const ReadingsTable table = ReadingsTable::fromFile(path);
  // Equal counts show that no line was rejected on loading and that no two entries fell together
  // under one name.
  EXPECT_EQ(table.size(), int(entries.size()));
  for (const FileEntry &e : entries) {
    SCOPED_TRACE(e.written.toStdString());
    // The lookup is made with the normalised name, so the length match returns is compared with
    // the normalised length too, not with that of the text in the file.
    const QString name = ReadingsTable::normalise(e.written);
    QString reading, spoken;
    // A result equal to the whole length means that the entry covers the full name and not just
    // its beginning.
    EXPECT_EQ(table.match(name, 0, &reading, &spoken), name.size());
    EXPECT_EQ(reading, e.reading);
    EXPECT_EQ(spoken, e.spoken);
  }
  QString unused;
  // Zero means that no entry matches at this position: the commented line was not loaded.
  EXPECT_EQ(table.match(QStringLiteral("鵇台"), 0, &unused), 0);

  // The dictionary's entries change nothing the voice says; the feed's do.
  const std::unique_ptr<JapaneseReader> reader = JapaneseReader::create();
  // These two entries hold the dictionary's own readings, so speaking with the table and without
  // it must give the same text. 東町 below is the opposite case, where the feed's ひがしまち replaces
  // あずままち.
  for (const QString &name : {QStringLiteral("京橋"), QStringLiteral("図書館")})
    EXPECT_EQ(reader->spokenReading(name, table), reader->spokenReading(name)) << name.toStdString();
  EXPECT_EQ(reader->reading(QStringLiteral("東町"), table), QStringLiteral("ひがしまち"));
}

// Covers an entry whose spoken form cannot be worked out from its reading, so it has to survive
// the trip through the file.
TEST_F(ReadingsReviewTest, dictionaryEntryCarriesTheSpokenFormTheRuleWouldMiss) {
  // 瀬戸内: the dictionary says せとうち, the long-vowel rule would make せとーち.
  ASSERT_TRUE(writeFeed(feed, "stop_id,stop_name,stop_lat,stop_lon,zone_id\nX1,瀬戸内,35.0,139.0,Z1\n",
                        "T1,07:00:00,07:00:00,X1,1\n"));
  const QString path = dir.filePath(QStringLiteral("readings.csv"));
  ASSERT_EQ(review({feed, QStringLiteral("--write"), path}).exitCode, kToolOk);
  const std::unique_ptr<JapaneseReader> reader = JapaneseReader::create();
  const ReadingsTable table = ReadingsTable::fromFile(path);
  // One stop gives one entry. This also shows that the feed from SetUp was replaced, since that
  // one would give eight.
  EXPECT_EQ(table.size(), 1);
  // Compared with the reader's own answer without a table, so the test holds the two paths
  // together rather than a fixed spelling.
  EXPECT_EQ(reader->spokenReading(QStringLiteral("瀬戸内"), table).toStdString(),
            reader->spokenReading(QStringLiteral("瀬戸内")).toStdString());
}

// The old file must survive a refusal byte for byte, and the message must name both the path and
// the option that would allow the overwrite.
TEST_F(ReadingsReviewTest, writeRefusesAnExistingFileUnlessReplace) {
  const QString path = dir.filePath(QStringLiteral("readings.csv"));
  ASSERT_TRUE(writeText(path, "連雀町,れんじゃくちょう\n"));
  const InProcessRun refused = review({feed, QStringLiteral("--write"), path});
  EXPECT_EQ(refused.exitCode, kToolDataProblem);
  EXPECT_TRUE(refused.err.contains(path));
  EXPECT_TRUE(refused.err.contains(QStringLiteral("--replace")));
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("連雀町,れんじゃくちょう\n"));
  // Closed before the next run, which replaces this same path.
  kept.close();

  const InProcessRun replaced = review({feed, QStringLiteral("--write"), path, QStringLiteral("--replace")});
  EXPECT_EQ(replaced.exitCode, kToolOk) << replaced.err.toStdString();
  // Eight are the feed's entries alone. Had the old 連雀町 line been merged in, there would be nine.
  EXPECT_EQ(ReadingsTable::fromFile(path).size(), 8);
  // A folder as the target is a data problem, not a usage mistake, since the arguments themselves
  // are well formed.
  EXPECT_EQ(review({feed, QStringLiteral("--write"), dir.path()}).exitCode, kToolDataProblem);
}

// A voice that plays each text for a few polls and keeps what it was given.
class RecordingVoice : public SpeechEngine {
 public:
  // The list belongs to the test, because the review is given the voice as a unique_ptr and the
  // voice may be gone by the time the test looks. The list must outlive the voice.
  explicit RecordingVoice(std::vector<QString> *spoken) : spoken_(spoken) {}
  bool speak(const QString &text) override {
    // A new text while one still plays would cut it off.
    if (playing_ > 0) spoken_->push_back(QStringLiteral("(cut off)"));
    spoken_->push_back(text);
    // Stands for the length of the playback, counted in calls of status rather than in time.
    playing_ = 3;
    return true;
  }
  bool stop() override { return true; }
  // Returns 1 while playing and counts down by one on each call. After speak, three calls return 1
  // and the fourth returns 0, so a caller that waits until 0 pauses three times for each text.
  qint32 status() override { return playing_ > 0 ? (--playing_, 1) : 0; }
  VoiceAdjustment adjustment() const override { return {}; }
  void setAdjustment(const VoiceAdjustment &) override {}
  void setReadings(ReadingsTable) override {}

 private:
  std::vector<QString> *spoken_;
  int playing_ = 0;
};

TEST_F(ReadingsReviewTest, speakPlaysEachDoubtfulNameToItsEndAndTheFeedsReadingAfterADifferingOne) {
  std::vector<QString> spoken;
  int pauses = 0;
  // The hooks are shared by the whole process, so the current ones are kept to be put back after
  // the run.
  const SystemHooks saved = systemHooks();
  // The first hook replaces the wait between polls with a counter, so the test takes no real time
  // and can tell how often the command waited.
  setSystemHooks({[&pauses](int) { ++pauses; }, {}, {}});
  const InProcessRun r = review({feed, QStringLiteral("--speak")},
                                [&spoken] { return std::make_unique<RecordingVoice>(&spoken); });
  // Restored before the first assertion. A failing ASSERT leaves the test at once, and the hook
  // would then still refer to the local counter.
  setSystemHooks(saved);
  ASSERT_EQ(r.exitCode, kToolOk) << r.err.toStdString();
  // The three differing names are each followed by the feed's reading, the three doubtful ones are
  // spoken alone, which makes nine texts. Names with the same reading or just a dictionary reading
  // are not played. A text started too early would show up here as "(cut off)".
  const std::vector<QString> expected = {
      QStringLiteral("東町"),       QStringLiteral("ひがしまち"), QStringLiteral("緑町"),
      QStringLiteral("みどりまち"), QStringLiteral("北川"),       QStringLiteral("きたかわ"),
      QStringLiteral("京橋"),       QStringLiteral("鵇台"),       QStringLiteral("𠮷野台")};
  EXPECT_EQ(spoken, expected);
  // Nine texts with three busy polls each make 27 pauses. Fewer would mean that a text was not
  // waited for, the last one included.
  EXPECT_EQ(pauses, 3 * int(expected.size()));

  // A factory that returns no voice must end in an error message and exit code, not in a silent
  // review.
  const InProcessRun noVoice = review({feed, QStringLiteral("--speak")}, [] { return nullptr; });
  EXPECT_EQ(noVoice.exitCode, kToolDataProblem);
  EXPECT_FALSE(noVoice.err.isEmpty());
}

TEST(ReadingsReviewRules, severalReadingCharactersAndSameReading) {
  using namespace readings_review;
  // 東 occurs twice in the name but is listed once, the characters keep the order of the name, and
  // 口 is not counted among those with several readings.
  EXPECT_EQ(severalReadingCharacters(QStringLiteral("東新町東口")), QStringLiteral("東新町"));
  EXPECT_EQ(severalReadingCharacters(QStringLiteral("図書館前")), QString());
  EXPECT_EQ(commonReadings(u'町'), QStringLiteral("まち/ちょう"));
  // Script and the way of writing a long vowel do not matter: とう and トー are equal. Punctuation is
  // ignored too, as the next line shows, but a voiced sound is not, so が against か differs.
  EXPECT_TRUE(sameReading(QStringLiteral("とうきょう"), QStringLiteral("トーキョー")));
  EXPECT_TRUE(sameReading(QStringLiteral("ちゅうおう、こうえん"), QStringLiteral("ちゅうおう・こうえん")));
  EXPECT_FALSE(sameReading(QStringLiteral("きたがわ"), QStringLiteral("きたかわ")));
}

// Through the real program: the command's name, its usage mistakes and its data problems.
test::ToolRun runTool(const QStringList &arguments) {
  // Under this locale the program answers in English, which the literal "differs" in a test below
  // relies on.
  return test::runProgram(QStringLiteral(DEZ4_DATA_PROGRAM), arguments, QStringLiteral("C.UTF-8"));
}

TEST_F(ReadingsReviewTest, usageMistakesExitTwo) {
  const QString r = QStringLiteral("readings");
  const QString v = QStringLiteral("review");
  // In order: no subcommand, an unknown one, no source, two sources, --write without its file,
  // --replace without --write, an unknown option, and --write given twice.
  const std::vector<QStringList> mistakes = {
      {r},
      {r, QStringLiteral("check"), feed},
      {r, v},
      {r, v, feed, feed},
      {r, v, feed, QStringLiteral("--write")},
      {r, v, feed, QStringLiteral("--replace")},
      {r, v, feed, QStringLiteral("--quiet")},
      {r, v, feed, QStringLiteral("--write"), QStringLiteral("a.csv"), QStringLiteral("--write"),
       QStringLiteral("b.csv")},
  };
  for (const QStringList &arguments : mistakes) {
    SCOPED_TRACE(arguments.join(u' ').toStdString());
    const test::ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, kToolUsageError);
    // Each mistake must point the user to the help, and stdout stays empty so that a script
    // reading the table gets nothing.
    EXPECT_TRUE(run.err.contains(QStringLiteral("dez4-data --help")));
    EXPECT_TRUE(run.out.isEmpty());
  }
}

TEST_F(ReadingsReviewTest, aMissingOrBadFeedExitsOneAndPrintsNothing) {
  const QString empty = dir.filePath(QStringLiteral("empty"));
  ASSERT_TRUE(QDir().mkpath(empty));
  const QString bad = dir.filePath(QStringLiteral("bad"));
  ASSERT_TRUE(QDir().mkpath(bad));
  // The stop time names S99, which stops.txt does not have. The files are all there, so this tests
  // the feed's contents, while the empty folder tests for its files.
  ASSERT_TRUE(writeFeed(bad, kStops, "T1,07:00:00,07:00:00,S99,1\n"));
  const QString missing = dir.filePath(QStringLiteral("missing.zip"));
  for (const QString &source : {missing, empty, bad}) {
    SCOPED_TRACE(source.toStdString());
    const test::ToolRun run = runTool({QStringLiteral("readings"), QStringLiteral("review"), source});
    EXPECT_EQ(run.exitCode, kToolDataProblem);
    EXPECT_TRUE(run.err.contains(source)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
  // The control run: the same command succeeds on the intact feed, so the failures above come from
  // the sources.
  const test::ToolRun good = runTool({QStringLiteral("readings"), QStringLiteral("review"), feed});
  EXPECT_EQ(good.exitCode, kToolOk);
  EXPECT_TRUE(good.out.contains(QStringLiteral("東町\tあずままち\tひがしまち\tdiffers\n")));
}

}  // namespace
}  // namespace dez4
