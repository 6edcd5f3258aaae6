// The stop-request voice waits for each thing that sounds on its own: the
// chime with the engine silent, and an announcement with the chime over.
#include <gtest/gtest.h>

#include "stoprequest/stop_request_voice.h"
#include "tests/sound/tape_fakes.h"

namespace dez4::test {
namespace {

TEST(StopRequestVoiceWaitTest, waitsForWhicheverStillSounds_chimeAloneOrAnnouncementAlone) {
  const struct {
    const char *what;
    bool chime;
    bool announcement;
  } cases[] = {
      {"the chime, no announcement", true, false},
      {"an announcement, the chime over", false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QStringList log;
    FakeSpeechEngine engine;
    engine.log = &log;
    bool chimeSounding = c.chime;
    engine.statusValue = c.announcement ? 1 : 0;
    StopRequestVoice voice{[&] { return &engine; }, [&] { return chimeSounding; }};
    voice.announce(QStringLiteral("次、止まります。"));
    voice.poll();
    voice.poll();
    EXPECT_TRUE(voice.waiting());
    EXPECT_TRUE(log.filter(QStringLiteral("speak:")).isEmpty());
    chimeSounding = false;
    engine.statusValue = 0;
    voice.poll();
    EXPECT_EQ(log.filter(QStringLiteral("speak:")), QStringList{QStringLiteral("speak:次、止まります。")});
    EXPECT_FALSE(voice.waiting());
  }
}

}  // namespace
}  // namespace dez4::test
