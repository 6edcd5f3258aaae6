/*
 * Starts the whole program on a fake system and checks when changes made in the options dialog
 * reach the board. A click on the panel's Command4 calls the runner set in the fixture, which
 * shows the dialog, runs the steps the test stored in operate and clicks the dialog's own
 * Command4. All of this happens inside openOptions, so expectations within its lambda see the
 * state before OK, and those after the call see the state after it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/program.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/font_mapping.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"

namespace dez4::test {
namespace {

// The whole program as it starts; "設定..." shows the dialog, and the test
// works it in place of the operator and leaves it through OK.
class OptionsApplyTest : public ::testing::Test {
 protected:
  OptionsApplyTest() {
    program->start();
    // The runner is set once and reads operate when it is called, so a test can open the dialog
    // again with other steps. Its checks that board and panel are disabled run at every opening.
    program->controlPanel().setOptionsDialogRunner([this] {
      options().show();
      EXPECT_FALSE(board().isEnabled());
      EXPECT_FALSE(panel().isEnabled());
      if (operate) operate();
      click(options().Command4());
    });
  }
  // The hooks are set outside the fixture object, so they are cleared here to keep one test's
  // colour choice out of the next test.
  ~OptionsApplyTest() override { setSupportDialogHooks({}); }

  Form1 &board() { return program->board(); }
  frmCtl &panel() { return program->controlPanel(); }
  frmOption &options() { return program->options(); }
  Settings &settings() { return program->settings(); }
  void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }
  void openOptions(std::function<void()> work) {
    operate = std::move(work);
    click(panel().Command4());
  }
  void chooseColors(OleColor color) {
    SupportDialogHooks hooks;
    hooks.chooseColor = [color](QWidget *, OleColor &c, CustomColors &) {
      c = color;
      return 1;
    };
    setSupportDialogHooks(hooks);
  }
  QString s(const char *name) { return QString::fromLatin1(name); }

  FakeSystem system;
  MessageRecorder messages;
  std::unique_ptr<Program> program = std::make_unique<Program>();
  std::function<void()> operate;
};

TEST_F(OptionsApplyTest, okAppliesTheSettingsAndHidesTheDialog) {
  openOptions([this] {
    click(options().Option1(1));
    click(options().Check2());
    options().Combo2()->setCurrentIndex(5);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it by hand.
    emit options().Combo2()->activated(5);
  });
  EXPECT_FALSE(options().isVisible());
  EXPECT_TRUE(board().isEnabled());
  EXPECT_TRUE(panel().isEnabled());
  EXPECT_EQ(board().lblSeiriNum(1).caption, QStringLiteral("無 券"));
  EXPECT_EQ(board().lblSeiriNum(1).font.family(), installedFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
  EXPECT_EQ(board().lblSeiriNum(2).caption, QString::fromUtf16(u"\uFF10\uFF12"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsApplyTest, aDigitColourReachesThePreviewAtOnceAndTheBoardAtOk) {
  chooseColors(0x0000FF);
  openOptions([this] {
    click(options().Option1(2));
    click(options().Command8(2));
    EXPECT_EQ(options().M_Degit1()->DegitForeColor(), 0x0000FFu);
    // Before OK only the preview has 0x0000FF; Degit and TimeDegit on the board still read
    // 0x72D2F8.
    EXPECT_EQ(board().Degit(1)->DegitForeColor(), 0x72D2F8u);
    EXPECT_EQ(board().TimeDegit(0)->DegitForeColor(), 0x72D2F8u);
  });
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(board().Degit(i)->DegitForeColor(), 0x0000FFu) << i;
  EXPECT_EQ(board().TimeDegit(0)->DegitForeColor(), 0x0000FFu);
  EXPECT_EQ(board().TimeDegit(1)->DegitForeColor(), 0x0000FFu);
}

TEST_F(OptionsApplyTest, okAtOn1ColoursTheLabelsWithTheOn1Colour) {
  click(panel().Option4(1));
  EXPECT_EQ(board().lblSeiriNum(40).color, 0x00C000u);
  chooseColors(0xFF00FF);
  openOptions([this] {
    click(options().Option1(1));
    click(options().Command5(1));
  });
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(board().lblSeiriNum(i).color, 0xFF00FFu) << i;
  // Label 0 is outside the recoloured range of 1 to 40 and keeps 0x008000.
  EXPECT_EQ(board().lblSeiriNum(0).color, 0x008000u);
}

TEST_F(OptionsApplyTest, hiddenLabelsStillTakeTheirNewTexts) {
  openOptions([this] {
    click(options().Option1(1));
    click(options().Check1());
    // The style changes after Check1 has turned the labels off, so label 1 must get its full-width
    // zero while hidden.
    settings().setListIndex(s("TicketNumberStyle"), 1);
  });
  for (int i = 1; i <= 40; ++i) EXPECT_FALSE(board().lblSeiriNum(i).visible) << i;
  EXPECT_EQ(board().lblSeiriNum(1).caption, QString::fromUtf16(u"\uFF10"));
  openOptions([this] { click(options().Check1()); });
  for (int i = 1; i <= 40; ++i) EXPECT_TRUE(board().lblSeiriNum(i).visible) << i;
}

TEST_F(OptionsApplyTest, stopNameLooksReachTheLine) {
  openOptions([this] {
    click(options().Option1(3));
    settings().setColor(s("StopNameBackColor"), 0x203040);
    settings().setListIndex(s("StopNameTsugiwaMode"), 2);
    click(options().Check4());
  });
  ChimeiCtl_C2 &line = *board().ChimeiCtl();
  EXPECT_EQ(line.BackColor(), 0x203040u);
  EXPECT_EQ(line.TsugiwaMode(), 2);
  EXPECT_TRUE(line.FontBold());
}

}  // namespace
}  // namespace dez4::test
