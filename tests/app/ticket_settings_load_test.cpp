// Loading the settings file at start-up takes the stored ticket plug-in again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "app/program.h"
#include "tests/support/fake_system.h"
#include "tests/support/in4_fixture.h"
#include "tests/support/message_recorder.h"
#include "ticket/ticket_preview.h"

namespace dez4::test {
namespace {

// Members are destroyed in reverse order, so the program goes first, while the temporary folder,
// the message recorder and the fake system it ran with still exist.
class TicketSettingsLoadTest : public ::testing::Test {
 protected:
  // Writes a typical settings file with the given plug-in and starts a new program on it. The path
  // must be set before start(), which reads the file. The returned reference stays valid until the
  // next call replaces the program.
  Program &start(const QString &pluginFile) {
    In4Fixture file = typicalIn4();
    file.setText(QStringLiteral("TicketPluginFile"), pluginFile);
    EXPECT_TRUE(file.writeTo(dir.filePath(QStringLiteral("dez4.in4"))));
    program = std::make_unique<Program>();
    program->settingsFile().setPath(dir.filePath(QStringLiteral("dez4.in4")));
    program->start();
    return *program;
  }

  FakeSystem system;
  MessageRecorder messages;
  QTemporaryDir dir;
  std::unique_ptr<Program> program;
};

// Loading fills the options page and the company box of the control panel together, but chooses no
// company: the index stays -1.
TEST_F(TicketSettingsLoadTest, aStoredPluginFillsItsListsAndThePreviewSize) {
  Program &p = start(QStringLiteral(DEZ4_SAMPLES "/plugins/barcode.4SP"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.options().List1()->count(), 10);
  EXPECT_FALSE(p.options().txtPlginComment()->toPlainText().isEmpty());
  EXPECT_EQ(p.controlPanel().Combo1()->count(), 3);
  EXPECT_EQ(p.controlPanel().Combo1()->currentIndex(), -1);
  EXPECT_EQ(p.controlPanel().picSeirikenPrev()->size(), QSize(220, 93));
}

// The file exists but is a route, not a plug-in. Chosen by hand such a file brings an error
// message; at start-up it must be passed over without one.
TEST_F(TicketSettingsLoadTest, aStoredFileThatIsNotAPluginIsSilentAndLeavesTheListsEmpty) {
  Program &p = start(QStringLiteral(DEZ4_SAMPLES "/12.hy3"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.options().List1()->count(), 0);
  EXPECT_EQ(p.controlPanel().Combo1()->count(), 0);
}

}  // namespace
}  // namespace dez4::test
