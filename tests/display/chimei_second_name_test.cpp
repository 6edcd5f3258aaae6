// The stop-name line showing a second (English) name in turn with the name.
#include <gtest/gtest.h>

#include "display/chimei_ctl_c2.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

const QString kShortName = QStringLiteral("駅前");
const QString kLongName = QStringLiteral("県立中央病院前駅東");  // scrolls behind the prefix
const QString kShortEnglish = QStringLiteral("Station");         // four cells: fits behind "Next"
const QString kLongEnglish = QStringLiteral("Prefectural Central Hospital East");
constexpr OleColor kBack = 0x101010;
constexpr OleColor kPrefixColor = 0x2080FF;

class ChimeiSecondName : public ::testing::Test {
 protected:
  ChimeiSecondName() {
    for (ChimeiCtl_C2 *ctl : {&ctl_, &plain_}) {
      ctl->setMonotonicClock([this] { return now_; });
      ctl->setBackColor(kBack);
      ctl->setSpeed(1);
      ctl->setScrollStartWait(1500);
      ctl->setTsugiwaMode(2);
      ctl->setTsugiwaColor(kPrefixColor);
    }
  }

  // Frames of 16 ms up to the given time, on both lines.
  void runTo(qint64 ms, const std::function<void()> &eachFrame = {}) {
    while (now_ < ms) {
      now_ = std::min(now_ + 16, ms);
      ctl_.advanceScroll();
      plain_.advanceScroll();
      if (eachFrame) eachFrame();
    }
  }

  // The strip as a line without a second name draws the text.
  QImage alone(const QString &text) {
    ChimeiCtl_C2 line;
    line.setBackColor(kBack);
    line.setTsugiwaMode(2);
    line.setTsugiwaColor(kPrefixColor);
    line.SetChimei(text);
    return line.strip();
  }

  test::FakeSystem fake_;
  qint64 now_ = 0;
  ChimeiCtl_C2 ctl_;
  ChimeiCtl_C2 plain_;  // never given a second name
};

TEST_F(ChimeiSecondName, withoutASecondNameTheLineIsAsItAlwaysWas) {
  for (const QString &name : {kShortName, kLongName}) {
    ctl_.setSecondName(QString());
    ctl_.SetChimei(name);
    plain_.SetChimei(name);
    runTo(now_ + 30000, [&] {
      ASSERT_FALSE(ctl_.showingSecondName());
      ASSERT_EQ(ctl_.stripLeft(), plain_.stripLeft());
    });
    EXPECT_EQ(ctl_.strip(), plain_.strip());
    EXPECT_EQ(ctl_.stripChanges(), plain_.stripChanges()) << "nothing redrawn";
  }
}

TEST_F(ChimeiSecondName, aNameThatFitsTurnsAfterTheHoldTimeWithNextForTheName) {
  int turns = 0;
  QObject::connect(&ctl_, &ChimeiCtl_C2::secondNameShown, [&](bool) { ++turns; });
  ctl_.setSecondName(kShortEnglish);
  ctl_.SetChimei(kShortName);
  const QImage japanese = ctl_.strip();
  EXPECT_EQ(japanese, alone(kShortName));
  runTo(3990);
  EXPECT_FALSE(ctl_.showingSecondName());
  runTo(4010);
  ASSERT_TRUE(ctl_.showingSecondName());
  EXPECT_EQ(turns, 1);

  // "Next" stands where "次は" stood, in the prefix's colour; the name follows it.
  QImage expectedPrefix(108, ChimeiCtl_C2::kStripHeight, QImage::Format_RGB32);
  expectedPrefix.fill(toQRgb(kBack));
  DotMatrixRenderer renderer;
  renderer.drawEnglishPrefix(expectedPrefix, 0, false, toQRgb(kPrefixColor));
  const QImage english = ctl_.strip();
  EXPECT_EQ(english.copy(0, 0, 108, english.height()), expectedPrefix);
  EXPECT_NE(english.copy(0, 0, 108, english.height()), japanese.copy(0, 0, 108, japanese.height()));
  EXPECT_EQ(english.copy(108, 0, 324, english.height()),
            alone(kShortEnglish).copy(108, 0, 324, english.height()));

  runTo(8030);
  EXPECT_FALSE(ctl_.showingSecondName());
  EXPECT_EQ(ctl_.strip(), japanese) << "back to 次は and the Japanese name, as drawn at first";
  EXPECT_EQ(turns, 2);
}

TEST_F(ChimeiSecondName, holdTimeIsTheSetting) {
  ctl_.setSecondNameHoldMs(2000);
  ctl_.setSecondName(kShortEnglish);
  ctl_.SetChimei(kShortName);
  runTo(1990);
  EXPECT_FALSE(ctl_.showingSecondName());
  runTo(2010);
  EXPECT_TRUE(ctl_.showingSecondName());
}

TEST_F(ChimeiSecondName, aScrollingNameTurnsOnlyAtTheEndOfAPass) {
  ctl_.setSecondName(kLongEnglish);
  ctl_.SetChimei(kLongName);
  plain_.SetChimei(kLongName);
  int turns = 0;
  int lastLeft = 0, lastWidth = ctl_.stripWidth();
  bool lastSecond = false;
  runTo(60000, [&] {
    if (ctl_.showingSecondName() != lastSecond) {
      ++turns;
      // The frame before the turn showed the strip's end leaving the line.
      EXPECT_LE(lastLeft + lastWidth, -ChimeiCtl_C2::kWidth + 2) << "turned mid-scroll at " << now_;
      EXPECT_EQ(ctl_.stripLeft(), 0);
      EXPECT_TRUE(ctl_.isScrollPausing()) << "each name starts with its own pause";
    }
    // Until the first turn the Japanese scroll is the plain line's, frame by frame.
    if (turns == 0) {
      ASSERT_EQ(ctl_.stripLeft(), plain_.stripLeft());
    }
    lastSecond = ctl_.showingSecondName();
    lastLeft = ctl_.stripLeft();
    lastWidth = ctl_.stripWidth();
  });
  EXPECT_GE(turns, 4);
}

TEST_F(ChimeiSecondName, aNewNameShowsAtOnceInJapanese) {
  ctl_.setSecondName(kShortEnglish);
  ctl_.SetChimei(kShortName);
  runTo(4100);
  ASSERT_TRUE(ctl_.showingSecondName());
  ctl_.setSecondName(QString());
  ctl_.SetChimei(kLongName);
  EXPECT_FALSE(ctl_.showingSecondName());
  EXPECT_EQ(ctl_.strip(), alone(kLongName));
  runTo(40000, [&] { ASSERT_FALSE(ctl_.showingSecondName()); });

  // A blanked line has nothing to turn to.
  ctl_.setSecondName(kShortEnglish);
  ctl_.SetChimei(kShortName);
  ctl_.SetChimei(QString());
  runTo(50000, [&] { ASSERT_FALSE(ctl_.showingSecondName()); });
}

}  // namespace
}  // namespace dez4
