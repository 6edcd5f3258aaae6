// English announcements over a whole ride of an imported feed, driven through
// the real control panel: the sample feed imported with the program's own
// importer, the route set on the keypad, every announcement given with "送り".
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSpinBox>
#include <QTextStream>

#include "app/english_names.h"
#include "app/english_names_dialog.h"
#include "app/tape_group.h"
#include "route/english_announcement.h"
#include "route/stop_names.h"
#include "settings/own_setting_keys.h"
#include "sound/broadcast_data.h"
#include "sound/broadcast_data_writer.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/sound/tape_fakes.h"
#include "tools/dez4_data_commands.h"

namespace dez4::test {
namespace {

QStringList engineLog;
FakeSpeechEngine *lastEngine = nullptr;

mdlM_Tape::EngineFactory recordingEngines() {
  return [] {
    auto engine = std::make_unique<FakeSpeechEngine>();
    engine->log = &engineLog;
    lastEngine = engine.get();
    return std::unique_ptr<SpeechEngine>(std::move(engine));
  };
}

// What one press of "送り" gave: the engine's calls, and the stop-name line
// after it with whether it turned to a second name within a few seconds.
struct Step {
  QStringList calls;
  QString shown;
  QString second;
  bool turned = false;
  QImage board;
};

class EnglishVoiceTest : public ControlPanelTest {
 protected:
  EnglishVoiceTest() : ControlPanelTest(recordingEngines()) {
    engineLog.clear();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    settings.setSelected(QStringLiteral("PreBroadcastByFlag"), true);
    line().setMonotonicClock([this] { return now; });
    waitForEngine();
  }

  void waitForEngine() {
    for (int i = 0; i < 500 && panel.grpM_Tape()->title() != QStringLiteral("音合使用可"); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(panel.grpM_Tape()->title(), QStringLiteral("音合使用可"));
  }

  // The sample feed with one stop's English name left out, imported into the
  // test's folder by the program's importer.
  void importSample() {
    const QString feed = dir.filePath(QStringLiteral("feed"));
    ASSERT_TRUE(QDir().mkpath(feed));
    const QDir samples(QStringLiteral(DEZ4_SAMPLES "/gtfs"));
    for (const QString &name : samples.entryList(QDir::Files)) {
      QFile in(samples.filePath(name));
      ASSERT_TRUE(in.open(QIODevice::ReadOnly));
      QByteArray bytes = in.readAll();
      if (name == QLatin1String("translations.txt")) {
        ASSERT_TRUE(bytes.contains("stops,stop_name,en,Saginuma,,,鷺沼\n"));
        bytes.replace("stops,stop_name,en,Saginuma,,,鷺沼\n", "");
      }
      QFile out(QDir(feed).filePath(name));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    }
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code =
        runDez4Data({QStringLiteral("import-gtfs"), feed, QStringLiteral("--out"), dir.path()}, o, e);
    e.flush();
    ASSERT_EQ(code, 0) << err.toStdString();
  }

  void runScrollFor(qint64 ms) {
    const qint64 until = now + ms;
    while (now < until) {
      now += 16;
      line().advanceScroll();
    }
  }

  // Sets route 1 and presses "送り" once for every entry of its broadcast data.
  QVector<Step> ride() {
    setRoute(QStringLiteral("1"), QStringLiteral("1"));
    QVector<Step> steps;
    const int entries = panel.tapeGroup().tape().BroadcastCount();
    for (int i = 0; i < entries; ++i) {
      engineLog.clear();
      click(panel.cmdTapeNext());
      Step step;
      step.calls = engineLog;
      step.shown = line().shownText();
      step.second = line().secondName();
      step.board = board.grab().toImage();
      for (int t = 0; t < 60 && !step.turned; ++t) {
        runScrollFor(500);
        step.turned = line().showingSecondName();
      }
      steps << step;
    }
    return steps;
  }

  QVector<BroadcastEntry> tape() const {
    return readBroadcastFile(dir.filePath(QStringLiteral("1tp.csv"))).entries;
  }

  qint64 now = 0;
  EnglishNames english{settings, panel, board};
};

TEST_F(EnglishVoiceTest, aWholeRideShowsAndSpeaksEveryStopInBothLanguagesWhereItHasAnEnglishName) {
  importSample();
  settings.own().setValue(own::kEnglishOn, true);
  const QVector<Step> steps = ride();
  const QVector<BroadcastEntry> entries = tape();
  const StopNames names = StopNames::fromFile(dir.filePath(QStringLiteral("names.csv")));
  ASSERT_EQ(steps.size(), entries.size());
  ASSERT_GE(entries.size(), 6);

  int spokenInBoth = 0, japaneseOnly = 0;
  for (int i = 0; i < steps.size(); ++i) {
    const BroadcastEntry &entry = entries[i];
    const Step &step = steps[i];
    SCOPED_TRACE(entry.Text.toStdString());
    // The voice is asked for the Japanese, then for the English text.
    const QStringList expected =
        entry.English.isEmpty()
            ? QStringList({"stop", "speak:" + entry.Text, "status"})
            : QStringList({"stop", "speak:" + entry.Text, "english:" + entry.English, "status"});
    EXPECT_EQ(step.calls.mid(0, expected.size()), expected);
    if (entry.LinkFlag != 1) continue;
    // A "次は" line steps the board to its stop: the line turns to the English
    // name where the stop has one and stays Japanese where it has none.
    const QString stop = entry.Text.mid(3, entry.Text.size() - 6);  // 次は、{stop}です。
    const QString englishName = names.name(stop, QStringLiteral("en"));
    EXPECT_EQ(step.second, englishBoardName(englishName));
    EXPECT_EQ(step.turned, !englishName.isEmpty());
    if (englishName.isEmpty()) {
      EXPECT_EQ(entry.English, QString()) << "spoken in Japanese only";
      ++japaneseOnly;
    } else {
      EXPECT_EQ(entry.English, englishNextStop(englishName));
      ++spokenInBoth;
    }
  }
  EXPECT_GE(spokenInBoth, 3);
  EXPECT_EQ(japaneseOnly, 1) << "鷺沼 has no English name";
  EXPECT_EQ(entries.front().English, englishBoundFor(QStringLiteral("Yamatedai")));
}

TEST_F(EnglishVoiceTest, englishOff_noEnglishIsAskedForAndTheBoardIsPixelIdenticalToARideWithoutEnglishData) {
  importSample();
  const QVector<Step> withData = ride();
  for (const Step &step : withData) {
    EXPECT_FALSE(step.calls.join(QLatin1Char('\n')).contains(QStringLiteral("english:")));
    EXPECT_FALSE(step.turned);
    EXPECT_EQ(step.second, QString());
  }

  // The same ride as the program made it before it knew English: no names
  // file, three fields a line.
  QVector<BroadcastEntry> entries = tape();
  for (BroadcastEntry &entry : entries) entry.English.clear();
  QFile file(dir.filePath(QStringLiteral("1tp.csv")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(encodeBroadcastData(entries));
  file.close();
  ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("names.csv"))));
  now = 0;
  const QVector<Step> without = ride();
  ASSERT_EQ(without.size(), withData.size());
  for (int i = 0; i < without.size(); ++i) {
    EXPECT_EQ(withData[i].calls, without[i].calls);
    EXPECT_EQ(withData[i].shown, without[i].shown);
    EXPECT_TRUE(withData[i].board == without[i].board) << "board differs after entry " << i + 1;
  }
}

TEST_F(EnglishVoiceTest, theDialogsSpeedAndPitchAreKeptAndPutOnTheEngine) {
  QAction *entry = nullptr;
  for (QAction *action : panel.ownFeaturesMenu()->actions())
    if (action->objectName() == QLatin1String("englishNames")) entry = action;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  auto *dialog = panel.findChild<EnglishNamesDialog *>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->speedBox()->value(), own::kEnglishVoiceSpeed.byDefault);
  EXPECT_EQ(dialog->pitchBox()->value(), own::kEnglishVoicePitch.byDefault);
  EXPECT_EQ(dialog->speedBox()->maximum(), own::kEnglishVoiceSpeed.maximum);
  dialog->speedBox()->setValue(150);
  dialog->pitchBox()->setValue(35);
  dialog->accept();
  EXPECT_EQ(settings.own().value(own::kEnglishVoiceSpeed), 150);
  EXPECT_EQ(settings.own().value(own::kEnglishVoicePitch), 35);
  ASSERT_NE(lastEngine, nullptr);
  panel.tapeGroup().tape().finishInit();
  EXPECT_EQ(lastEngine->englishAdjust.speed, 150);
  EXPECT_EQ(lastEngine->englishAdjust.pitch, 35);
}

TEST_F(EnglishVoiceTest, storedSpeedAndPitchAreOnTheEngineFromStartUp) {
  ASSERT_NE(lastEngine, nullptr);
  EXPECT_EQ(lastEngine->englishAdjust.speed, own::kEnglishVoiceSpeed.byDefault);
  settings.own().setValue(own::kEnglishVoicePitch, 70);
  EXPECT_EQ(lastEngine->englishAdjust.pitch, 70);
}

}  // namespace
}  // namespace dez4::test
