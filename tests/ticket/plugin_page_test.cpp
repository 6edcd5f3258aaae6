// The rules of the options dialog's ticket-preview page, on a recording host.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/ticket/plugin_files.h"
#include "ticket/ticket_plugin_library.h"
#include "ticket/ticket_plugin_page.h"

namespace dez4 {
namespace {

// Writes each call with its arguments into one list, so a test can compare the calls and their
// order in a single step. What the two dialogs answer is set beforehand through fileAnswer,
// dateAnswer and dateResult.
class RecordingPageHost : public TicketPluginPageHost {
 public:
  QStringList calls;
  QString fileAnswer;
  SystemTime dateAnswer{};
  int dateResult = 0;
  QString filterSeen;
  QString titleSeen;

  QString choosePluginFile(const QString &filterList, const QString &title) override {
    // The filter and title are kept apart from calls, which holds only the bare name for this
    // dialog.
    filterSeen = filterList;
    titleSeen = title;
    calls << QStringLiteral("choosePluginFile");
    return fileAnswer;
  }
  int chooseDate(SystemTime &date) override {
    // Recorded before the date is overwritten, so the entry shows the year the page passed in.
    calls << QStringLiteral("chooseDate(%1)").arg(date.wYear);
    // With a result of 0 the page's date stays untouched, as when the user cancels.
    if (dateResult) date = dateAnswer;
    return dateResult;
  }
  void showLoadError(const QString &caption, const QString &text) override {
    calls << QStringLiteral("showLoadError(%1|%2)").arg(caption, text);
  }
  void setPluginFramesShown(bool shown) override {
    calls << QStringLiteral("setPluginFramesShown(%1)").arg(shown);
  }
  void setPluginPath(const QString &path) override { calls << QStringLiteral("setPluginPath(%1)").arg(path); }
  void setPropertyLines(const QStringList &lines) override {
    // Joined with "|" so the whole list fits into one entry; an empty list leaves nothing between
    // the parentheses.
    calls << QStringLiteral("setPropertyLines(%1)").arg(lines.join(u'|'));
  }
  void showPluginNotes(const QString &path) override {
    calls << QStringLiteral("showPluginNotes(%1)").arg(path);
  }
  void clearPluginNotes() override { calls << QStringLiteral("clearPluginNotes"); }
  void setFixedDate(const QString &text) override { calls << QStringLiteral("setFixedDate(%1)").arg(text); }
  void setPreviewSize(int width, int height) override {
    calls << QStringLiteral("setPreviewSize(%1x%2)").arg(width).arg(height);
  }
  void clearCompanyList() override { calls << QStringLiteral("clearCompanyList"); }
  void addCompanies(const QString &path) override { calls << QStringLiteral("addCompanies(%1)").arg(path); }
};

class TicketPluginPageTest : public testing::Test {
 protected:
  QString write(const char *name, const QByteArray &bytes) {
    const QString path = dir_.filePath(QString::fromUtf8(name));
    test::writeFile(path, bytes);
    return path;
  }

  QTemporaryDir dir_;
  // The host must be declared before the page, which is constructed from it.
  RecordingPageHost host;
  TicketPluginPage page{host};
};

// The property lines in the form setPropertyLines records them, for a plug-in with CanDate and
// CanTime set and several companies: date, time and company switching possible, the other four
// not.
const char *kDateAndTimeLines =
    "日付の印字 ---> 可能|時刻の印字 ---> 可能|系統番号の印字 ---> 不可|停名の印字 ---> 不可|"
    "バーコード印字 ---> 不可|社名切り替え:---> 可能";

TEST_F(TicketPluginPageTest, SetPlgin_takesNotesThenPropertiesThenPreviewSizeThenCompanies) {
  // The companies go in front of the minimal text because after [info] the key would belong to
  // that table.
  const QString path =
      write("a.4SP", "companies = [\"甲\", \"乙\", \"丙\"]\n" +
                         test::minimalPlugin("PrevWidth = 120\nPrevHeight = 50\nCanDate = 1\nCanTime = 1\n"));
  EXPECT_EQ(page.SetPlgin(path), 2);
  // Comparing the complete list checks the order and also that nothing else is called, such as
  // setPluginPath, which is left to the caller.
  EXPECT_EQ(
      host.calls,
      QStringList({QStringLiteral("showPluginNotes(%1)").arg(path),
                   QStringLiteral("setPropertyLines(%1)").arg(QString::fromUtf8(kDateAndTimeLines)),
                   QStringLiteral("setPreviewSize(120x50)"), QStringLiteral("addCompanies(%1)").arg(path)}));
}

// A single company already counts as switchable: the last property line says possible and the list
// is filled.
TEST_F(TicketPluginPageTest, SetPlgin_withExactlyOneCompanyFillsTheCompanyList) {
  const QString path = write(
      "one.4SP", "companies = [\"東浜バス\"]\n" + test::minimalPlugin("PrevWidth = 120\nPrevHeight = 50\n"));
  EXPECT_EQ(page.SetPlgin(path), 2);
  // An ASSERT, because the indexing below needs the entries to exist.
  ASSERT_EQ(host.calls.size(), 4);
  EXPECT_EQ(host.calls[1], QStringLiteral("setPropertyLines(日付の印字 ---> 不可|時刻の印字 ---> 不可|"
                                          "系統番号の印字 ---> 不可|停名の印字 ---> 不可|"
                                          "バーコード印字 ---> 不可|社名切り替え:---> 可能)"));
  EXPECT_EQ(host.calls[3], QStringLiteral("addCompanies(%1)").arg(path));
  EXPECT_EQ(ticketPluginCompanies(path), QStringList(QStringLiteral("東浜バス")));
}

TEST_F(TicketPluginPageTest, SetPlgin_withoutCompaniesLeavesTheListAlone) {
  EXPECT_EQ(page.SetPlgin(test::samplePlugin("plain.4SP")), 2);
  // Three calls end with the preview size, so the company list is neither filled nor cleared here.
  ASSERT_EQ(host.calls.size(), 3);
  EXPECT_EQ(host.calls[2], QStringLiteral("setPreviewSize(220x93)"));
}

// An empty path, a file with other content and a missing file all give 0 and reach the host with
// no call, not even an error box; that box belongs to Command1_Click.
TEST_F(TicketPluginPageTest, SetPlgin_ofNothingOrANonPluginChangesNothing) {
  EXPECT_EQ(page.SetPlgin(QString()), 0);
  EXPECT_EQ(page.SetPlgin(write("x.4SP", "MZ")), 0);
  EXPECT_EQ(page.SetPlgin(dir_.filePath(QStringLiteral("missing.4SP"))), 0);
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(TicketPluginPageTest, choosingAPlugin_opensTheDialogAndTakesThePath) {
  host.fileAnswer = test::samplePlugin("barcode.4SP");
  page.Command1_Click();
  EXPECT_EQ(host.titleSeen, QStringLiteral("プラグインの選択"));
  // The filter is a description and a pattern, each ended by a zero character, with one more zero
  // closing the list. The zeros are added as QChar because they would end an ordinary text
  // literal.
  EXPECT_EQ(host.filterSeen, QStringLiteral("整理券プラグイン(*.4SP)") + QChar(0) + QStringLiteral("*.4SP") +
                                 QChar(0) + QChar(0));
  ASSERT_GE(host.calls.size(), 3);
  // The company list is emptied straight after the dialog, before the new plug-in fills it. The
  // path is set last, once the plug-in has been taken.
  EXPECT_EQ(host.calls[1], QStringLiteral("clearCompanyList"));
  EXPECT_EQ(host.calls.last(), QStringLiteral("setPluginPath(%1)").arg(host.fileAnswer));
  EXPECT_TRUE(host.calls.contains(QStringLiteral("addCompanies(%1)").arg(host.fileAnswer)));
}

TEST_F(TicketPluginPageTest, choosingANonPlugin_emptiesTheCompaniesAndKeepsTheOldPath) {
  host.fileAnswer = write("notes.4SP", "これはプラグインではありません");
  page.Command1_Click();
  // The companies are cleared before the file proves unusable, so they are gone although the old
  // path stays. No setPluginPath may appear in the list.
  EXPECT_EQ(host.calls,
            QStringList({QStringLiteral("choosePluginFile"), QStringLiteral("clearCompanyList"),
                         QStringLiteral("showLoadError(プラグインロードエラー|"
                                        "指定したファイルはプラグインでないか、内容が不正です)")}));
}

TEST_F(TicketPluginPageTest, cancellingTheFileDialogChangesNothing) {
  // fileAnswer is still empty, which stands for a cancelled dialog; the company list must not be
  // cleared then.
  page.Command1_Click();
  EXPECT_EQ(host.calls, QStringList(QStringLiteral("choosePluginFile")));
}

TEST_F(TicketPluginPageTest, clearingThePlugin_emptiesPathListAndNotesOnly) {
  page.Command11_Click();
  // The property lines are set to an empty list. The company list and the preview size get no
  // call.
  EXPECT_EQ(host.calls, QStringList({QStringLiteral("setPluginPath()"), QStringLiteral("setPropertyLines()"),
                                     QStringLiteral("clearPluginNotes")}));
}

TEST_F(TicketPluginPageTest, fixedDate_isTheChosenDayWithTwoDigitMonthAndDay) {
  host.dateResult = 1;
  host.dateAnswer.wYear = 2009;
  host.dateAnswer.wMonth = 3;
  host.dateAnswer.wDay = 5;
  page.Command7_Click();
  // The page hands over a date with year 0, and month 3 and day 5 come back padded as "03/05".
  EXPECT_EQ(host.calls,
            QStringList({QStringLiteral("chooseDate(0)"), QStringLiteral("setFixedDate(2009/03/05)")}));

  host.calls.clear();
  // dateAnswer still holds the earlier day, so only the result of 0 can keep the page from setting
  // it again.
  host.dateResult = 0;
  page.Command7_Click();
  EXPECT_EQ(host.calls, QStringList(QStringLiteral("chooseDate(0)")));
}

TEST_F(TicketPluginPageTest, previewSwitchShowsAndHidesBothFrames) {
  page.chkUseSeiriPrev_Click(true);
  page.chkUseSeiriPrev_Click(false);
  // The switch is recorded as 1 or 0 because QString::arg formats a bool as a number.
  EXPECT_EQ(host.calls, QStringList({QStringLiteral("setPluginFramesShown(1)"),
                                     QStringLiteral("setPluginFramesShown(0)")}));
}

}  // namespace
}  // namespace dez4
