#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

// A program without windows installs no message box: the text goes to
// standard error and a question is declined, never taken as agreed.
TEST(MessageBoxWithoutWindow, okIsTakenAndAQuestionIsDeclined) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(showMessage(QStringLiteral("ファイルが見つかりません。")), MessageAnswer::Ok);
  EXPECT_EQ(showMessage(QStringLiteral("終了しますか?"), QStringLiteral("確認"), MessageButtons::YesNo),
            MessageAnswer::No);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("ファイルが見つかりません。"), std::string::npos);
  EXPECT_NE(printed.find("確認: 終了しますか?"), std::string::npos);
}

TEST(MessageBoxWithoutWindow, anInstalledWindowAnswersWithItsOwner) {
  QWidget *seenOwner = reinterpret_cast<QWidget *>(1);
  MessageRequest seen;
  setMessageWindow([&](const MessageRequest &request, QWidget *owner) {
    seen = request;
    seenOwner = owner;
    return MessageAnswer::Yes;
  });
  EXPECT_EQ(
      showMessage(QStringLiteral("よろしいですか?"), QString(), MessageButtons::YesNo, MessageIcon::Question),
      MessageAnswer::Yes);
  setMessageWindow({});
  EXPECT_EQ(seen.text, QStringLiteral("よろしいですか?"));
  EXPECT_EQ(seen.caption, QStringLiteral("ミチシルベDez4"));
  EXPECT_EQ(seen.icon, MessageIcon::Question);
  EXPECT_EQ(seenOwner, nullptr);
}

}  // namespace
}  // namespace dez4
