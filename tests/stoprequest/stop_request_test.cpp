// The stop request without windows: a press lights the lamp and sets off the
// chime and the voice once; the next stop puts it out; the voice waits for
// the chime and for any announcement and never cuts one.
#include "stoprequest/stop_request.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "stoprequest/stop_request_voice.h"
#include "tests/sound/tape_fakes.h"

namespace dez4::test {
namespace {

// Checks the request and its voice separately. The request tests count how often the two reactions
// run and watch litChanged, while presses, stop advances and switching off move the lamp. The
// voice tests drive poll() by hand instead of by a timer, changing the chime flag and the fake
// engine's status between calls, and then read the engine's log to see what was spoken.
struct Counts {
  int chimes = 0;
  int announcements = 0;
};

// The reactions hold a reference to counts, so it must outlive the request; the tests declare it
// first.
StopRequest::Reactions counting(Counts &counts) {
  return {[&counts] { ++counts.chimes; }, [&counts] { ++counts.announcements; }};
}

TEST(StopRequestTest, manyPressesWhileLit_chimeAndAnnounceOnce_untilTheNextStop) {
  Counts counts;
  StopRequest request(counting(counts));
  request.setEnabled(true);
  QSignalSpy lit(&request, &StopRequest::litChanged);
  EXPECT_TRUE(request.request());
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(request.request());
  EXPECT_TRUE(request.lit());
  EXPECT_EQ(counts.chimes, 1);
  EXPECT_EQ(counts.announcements, 1);
  request.stopAdvanced();
  EXPECT_FALSE(request.lit());
  // One signal for lighting and one for going out; the 50 refused presses sent none.
  ASSERT_EQ(lit.count(), 2);
  EXPECT_EQ(lit.at(0).at(0).toBool(), true);
  EXPECT_EQ(lit.at(1).at(0).toBool(), false);
  // The next stop's request is a new one.
  EXPECT_TRUE(request.request());
  EXPECT_EQ(counts.chimes, 2);
}

TEST(StopRequestTest, offByDefault_pressesDoNothing_andTurningOffPutsTheLampOut) {
  Counts counts;
  StopRequest request(counting(counts));
  EXPECT_FALSE(request.enabled());
  EXPECT_FALSE(request.request());
  EXPECT_FALSE(request.lit());
  EXPECT_EQ(counts.chimes, 0);
  request.setEnabled(true);
  ASSERT_TRUE(request.request());
  request.setEnabled(false);
  EXPECT_FALSE(request.lit());
  // A stop advance with the lamp out changes nothing.
  QSignalSpy lit(&request, &StopRequest::litChanged);
  request.stopAdvanced();
  EXPECT_EQ(lit.count(), 0);
}

class StopRequestVoiceTest : public ::testing::Test {
 protected:
  StopRequestVoiceTest() { engine.log = &log; }
  QStringList spoken() const { return log.filter(QStringLiteral("speak:")); }

  QStringList log;
  FakeSpeechEngine engine;
  bool chimeSounding = false;
  bool hasEngine = true;
  // Both answers are looked up through this when the voice asks, so a test can change the flags
  // between polls.
  StopRequestVoice voice{[this] { return hasEngine ? &engine : nullptr; }, [this] { return chimeSounding; }};
};

TEST_F(StopRequestVoiceTest, waitsForTheChimeAndAnAnnouncementInProgress_neverCuttingIt) {
  chimeSounding = true;
  engine.statusValue = 1;
  voice.announce(QStringLiteral("次、止まります。"));
  EXPECT_TRUE(voice.waiting());
  // Chime and engine are both busy here. Once the chime ends the engine still reports 1, so the
  // next two polls must not speak either.
  voice.poll();
  chimeSounding = false;
  voice.poll();
  voice.poll();
  EXPECT_TRUE(spoken().isEmpty());
  engine.statusValue = 0;
  voice.poll();
  EXPECT_EQ(spoken(), QStringList{QStringLiteral("speak:次、止まります。")});
  EXPECT_FALSE(log.contains(QStringLiteral("stop")));
  EXPECT_FALSE(voice.waiting());
  // A line already spoken is not repeated by a later poll.
  voice.poll();
  EXPECT_EQ(spoken().size(), 1);
}

TEST_F(StopRequestVoiceTest, silentEngine_speaksAtOnce_emptyLineOrNoEngineSpeaksNothing) {
  voice.announce(QStringLiteral("次、止まります。"));
  EXPECT_EQ(spoken().size(), 1);
  log.clear();
  // A line of nothing but spaces counts as empty and is not left waiting.
  voice.announce(QStringLiteral("  "));
  EXPECT_FALSE(voice.waiting());
  hasEngine = false;
  voice.announce(QStringLiteral("次、止まります。"));
  EXPECT_FALSE(voice.waiting());
  EXPECT_TRUE(spoken().isEmpty());
}

TEST_F(StopRequestVoiceTest, cancelledOrWaitedTooLong_isDropped) {
  engine.statusValue = 1;
  voice.announce(QStringLiteral("次、止まります。"));
  voice.cancel();
  engine.statusValue = 0;
  voice.poll();
  EXPECT_TRUE(spoken().isEmpty());

  engine.statusValue = 1;
  voice.announce(QStringLiteral("次、止まります。"));
  // One poll more than fits into the longest wait: with 1000 ms and 100 ms that would be 11 polls.
  for (int i = 0; i <= StopRequestVoice::kMaxWaitMs / StopRequestVoice::kPollMs; ++i) voice.poll();
  EXPECT_FALSE(voice.waiting());
  // The engine falls silent only after the line was dropped, so nothing may be spoken now.
  engine.statusValue = 0;
  voice.poll();
  EXPECT_TRUE(spoken().isEmpty());
}

}  // namespace
}  // namespace dez4::test
