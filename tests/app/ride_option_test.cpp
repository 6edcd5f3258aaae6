// The ride's options on the command line as a user meets them: a mistake is
// answered with exit code 2 and a message naming the argument at fault and
// what is wrong with it, never another option that was right.
#include "app/ride_option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"

namespace dez4::test {
namespace {

// What one command line led to. An empty code means the command line was left to the program to
// run; a value is the exit code it was answered with.
struct Answer {
  std::optional<int> code;
  QString firstLine;  // the message; the usage follows it
};

// Runs answerWithoutWindows in this process on an argv built from the list, with "dez4" in front
// as the program name. Standard error is captured just around the call, so the message can be
// compared as text.
Answer answer(const QStringList &arguments) {
  std::vector<std::string> words{"dez4"};
  for (const QString &a : arguments) words.push_back(a.toStdString());
  // The pointers are taken only once words is complete: a later push_back could move the strings
  // and leave argv dangling. words must also outlive the call.
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  testing::internal::CaptureStderr();
  const std::optional<int> code = answerWithoutWindows(int(argv.size()), argv.data());
  const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
  // Section 0 to 0 is the text before the first newline, or all of it if there is none; with
  // nothing printed it is empty.
  return {code, err.section(u'\n', 0, 0)};
}

TEST(RideOptionUsage, EachMistakeNamesTheArgumentAtFaultAndWhatIsWrong) {
  // Each message is the whole first line, Japanese then English. A value given as --speed=x is
  // reported as "--speed x", like the two-word form, and a word that is itself an option, as in
  // --trip --speed 60, does not count as the value of --trip.
  struct Case {
    QStringList arguments;
    QString message;
  } cases[] = {
      {{"--ride", "1", "--trip", "T", "--speed", "7"},
       "dez4: --speed 7 は使えません（1, 2, 5, 10, 30, 60 のどれか） / --speed 7: the speed is one of 1, 2, "
       "5, 10, 30, 60"},
      {{"--ride", "1", "--trip", "T", "--speed=x"},
       "dez4: --speed x は使えません（1, 2, 5, 10, 30, 60 のどれか） / --speed x: the speed is one of 1, 2, "
       "5, 10, 30, 60"},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--poll", "0"},
       "dez4: --poll 0 は使えません（1 から 120 までの秒数） / --poll 0: the poll is 1 to 120 seconds"},
      {{"--ride", "1", "--trip"}, "dez4: --trip の後に値が要ります / --trip needs a value"},
      {{"--ride", "1", "--trip", "--speed", "60"}, "dez4: --trip の後に値が要ります / --trip needs a value"},
      {{"--ride", "--clock"}, "dez4: --ride の後に値が要ります / --ride needs a value"},
      {{"--ride", "1", "--clock", "--clock"}, "dez4: --clock が二度あります / --clock given twice"},
      {{"--ride", "1", "--clock=yes"}, "dez4: --clock は値を取りません / --clock takes no value"},
      {{"--ride", "abc", "--clock"},
       "dez4: --ride abc: 系統は 5 桁までの数字です / --ride abc: ROUTE is up to five digits"},
      {{"--clock"}, "dez4: --clock には --ride 系統 が要ります / --clock needs --ride ROUTE"},
      {{"--ride", "1"},
       "dez4: --ride には --trip, --clock, --gps, --live のどれかが要ります / --ride needs one of --trip, "
       "--clock, --gps, --live"},
      {{"--ride", "1", "--trip", "T", "--clock"},
       "dez4: --trip, --clock, --gps, --live は一つだけ選びます / choose only one of --trip, --clock, --gps, "
       "--live"},
      {{"--ride", "1", "--clock", "--poll", "5"},
       "dez4: --poll は --live と使います / --poll goes with --live"},
      {{"--ride", "1", "--clock", "--speed", "60"},
       "dez4: --speed は --trip と使います / --speed goes with --trip"},
      {{"--ride", "1", "--trip", "T", "--loop"}, "dez4: --loop は --clock と使います / --loop goes with --clock"},
      // A mistake among the program's other options is still theirs.
      {{"--ride", "1", "--clock", "--verbose"}, "dez4: 知らない引数です: --verbose / unknown argument: --verbose"},
  };
  for (const Case &c : cases) {
    const Answer a = answer(c.arguments);
    const std::string what = c.arguments.join(u' ').toStdString();
    // EXPECT rather than ASSERT, so one failing case does not hide those after it; the joined
    // arguments say which case it was.
    EXPECT_EQ(a.code, std::optional<int>(2)) << what;
    EXPECT_EQ(a.firstLine.toStdString(), c.message.toStdString()) << what;
  }
}

TEST(RideOptionUsage, GoodRideOptionsAreLeftToTheProgram) {
  for (const QStringList &arguments :
       {QStringList{"--ride", "1", "--trip", "T", "--speed", "60"}, QStringList{"--ride=1", "--clock", "--loop"},
        QStringList{"--ride", "1", "--gps", "127.0.0.1:2948", "--serve", "8080"},
        QStringList{"--ride", "1", "--live", "https://example.jp/vp.pb", "--poll=30"}}) {
    // No exit code is the pass here. The first line is printed only on failure, to show which
    // complaint was made.
    const Answer a = answer(arguments);
    EXPECT_FALSE(a.code.has_value()) << arguments.join(u' ').toStdString() << ": " << a.firstLine.toStdString();
  }
  // Not const, because takeRideOption removes the ride's own words from the list it is given. Here
  // three go, and --languages ja stays behind in its order.
  QStringList arguments{"--speed=30", "--ride=1", "--trip=平日-0700", "--languages", "ja"};
  const RideOption option = takeRideOption(arguments);
  EXPECT_TRUE(option.usageError.isEmpty()) << option.usageError.toStdString();
  EXPECT_EQ(option.trip, QStringLiteral("平日-0700"));
  EXPECT_EQ(option.speed, 30);
  EXPECT_EQ(arguments, (QStringList{"--languages", "ja"}));
}

}  // namespace
}  // namespace dez4::test
