#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/dialogs/support_dialogs.h"
#include "platform/system_shell.h"
#include "app/frm_option.h"
#include "settings/settings.h"

namespace dez4 {
namespace {

class OptionsDialogTest : public ::testing::Test {
 protected:
  ~OptionsDialogTest() override {
    setSupportDialogHooks({});
    setFileManagerOpener({});
  }
  Settings settings;
  frmOption dialog{settings};
};

TEST_F(OptionsDialogTest, typedFoldersAreTheSettingsAsTyped) {
  dialog.show();
  QTest::keyClicks(dialog.Text2(0), QStringLiteral("/data/fares"));
  EXPECT_EQ(settings.text(QStringLiteral("FareDataFolder")), QStringLiteral("/data/fares"));
  settings.setText(QStringLiteral("BroadcastDataFolder"), QStringLiteral("tape"));
  EXPECT_EQ(dialog.Text2(1)->text(), QStringLiteral("tape"));
}

TEST_F(OptionsDialogTest, folderChoiceTakesTheFolderAndCancelKeepsTheOld) {
  settings.setText(QStringLiteral("FareDataFolder"), QStringLiteral("old"));
  QString answer;
  QString title;
  SupportDialogHooks hooks;
  hooks.folderDlg = [&](QWidget *, const QString &t) {
    title = t;
    return answer;
  };
  setSupportDialogHooks(hooks);

  QTest::mouseClick(dialog.Command3(0), Qt::LeftButton);
  EXPECT_EQ(title, QStringLiteral("フォルダーを選択してください"));
  EXPECT_EQ(settings.text(QStringLiteral("FareDataFolder")), QStringLiteral("old"));

  answer = QStringLiteral("/srv/fares");
  QTest::mouseClick(dialog.Command3(0), Qt::LeftButton);
  EXPECT_EQ(settings.text(QStringLiteral("FareDataFolder")), QStringLiteral("/srv/fares"));
  EXPECT_EQ(dialog.Text2(0)->text(), QStringLiteral("/srv/fares"));
}

TEST_F(OptionsDialogTest, openButtonHandsTheFolderTextToTheFileManager) {
  QStringList opened;
  setFileManagerOpener([&](const QString &folder) { opened << folder; });
  settings.setText(QStringLiteral("BroadcastDataFolder"), QStringLiteral("/srv/tape"));
  QTest::mouseClick(dialog.Command10(1), Qt::LeftButton);
  EXPECT_EQ(opened, QStringList{QStringLiteral("/srv/tape")});
}

TEST_F(OptionsDialogTest, okHidesTheDialog) {
  dialog.show();
  QTest::mouseClick(dialog.Command4(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("オプション"));
}

}  // namespace
}  // namespace dez4
