// The options dialog's ticket-preview page through its own controls: the
// frames' switch, choosing, refusing and clearing a plug-in, the fixed date,
// and SetPlgin as loading the settings runs it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/frm_option.h"
#include "platform/dialogs/support_dialogs.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"
#include "ticket/ticket_preview.h"

namespace dez4::test {
namespace {

// The two samples differ in what the page shows: the barcode plug-in gives ten property lines and
// three companies, the plain one six lines and no company.
const QString kBarcodePlugin = QStringLiteral(DEZ4_SAMPLES "/plugins/barcode.4SP");
const QString kPlainPlugin = QStringLiteral(DEZ4_SAMPLES "/plugins/plain.4SP");

// The file and date dialogs are replaced by hooks that answer from fileAnswer and dateAnswer. A
// test sets the answer, clicks the real button, and reads the result from the page, the settings,
// the company box and the preview.
class TicketPageTest : public ::testing::Test {
 protected:
  TicketPageTest() {
    dialog.setTicketPreview(&companies, &preview);
    // 50 by 20 is unlike the 220 by 93 that the samples bring, so a size taken from a plug-in can
    // be told from one that was never changed.
    preview.setPreviewSize(50, 20);
    // A Qt widget counts as visible only when its window is shown too, so the dialog has to be
    // open before a test can ask whether a frame is visible.
    dialog.show();
    click(dialog.Option1(5));
    SupportDialogHooks hooks;
    // Stands for the file dialog and checks on each call that the page passes itself as owner, no
    // flags and no initial path. The filters and the title are recorded as one text joined by "|".
    // An empty fileAnswer plays the cancelled dialog.
    hooks.fileDlg = [this](QWidget *owner, int flags, const QString &filters, const QString &initial,
                           const QString &title) {
      EXPECT_EQ(owner, &dialog);
      EXPECT_EQ(flags, 0);
      EXPECT_TRUE(initial.isEmpty());
      fileDialogs << filters + u'|' + title;
      return fileAnswer;
    };
    // The date comes in with year 0, meaning none is preset. Returning 0 cancels and leaves it
    // untouched; returning 1 hands back 2009/03/05.
    hooks.dlg111 = [this](QWidget *owner, SystemTime &date) {
      EXPECT_EQ(owner, &dialog);
      EXPECT_EQ(date.wYear, 0);
      if (!dateAnswer) return 0;
      date.wYear = 2009;
      date.wMonth = 3;
      date.wDay = 5;
      return 1;
    };
    setSupportDialogHooks(hooks);
  }
  // The hooks hold a pointer to this fixture, so they must be taken out before it is gone, or a
  // later dialog would call into a destroyed object.
  ~TicketPageTest() override { setSupportDialogHooks({}); }

  // Clicks near the upper left corner, not in the middle: a check box or option button reacts on
  // its mark and text, and the middle of a wide one can lie outside both.
  void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6)); }
  void usePreview() { click(dialog.chkUseSeiriPrev()); }
  QStringList propertyLines() {
    QStringList lines;
    for (int i = 0; i < dialog.List1()->count(); ++i) lines << dialog.List1()->item(i)->text();
    return lines;
  }
  QStringList companyNames() {
    QStringList names;
    for (int i = 0; i < companies.count(); ++i) names << companies.itemText(i);
    return names;
  }
  void choose(const QString &path) {
    fileAnswer = path;
    click(dialog.Command1());
  }

  // Members are built in this order and destroyed in reverse, so the fake clock, the message
  // recorder and the settings exist before the dialog and outlive it. The clock's date,
  // 2010/01/02, is what the date label shows until one is chosen.
  FakeSystem system{QDateTime(QDate(2010, 1, 2), QTime(9, 41, 5))};
  MessageRecorder messages;
  Settings settings;
  frmOption dialog{settings};
  QComboBox companies;
  TicketPreview preview;
  QStringList fileDialogs;
  QString fileAnswer;
  bool dateAnswer = false;
};

// Each click flips the switch, so the second call of usePreview() turns the preview off. At the
// end the setting is changed without a click, and the frames must follow it all the same.
TEST_F(TicketPageTest, previewSwitchShowsAndEnablesBothFramesAndHidesThemAgain) {
  EXPECT_FALSE(dialog.Frame10()->isVisible());
  EXPECT_FALSE(dialog.Frame7()->isEnabled());
  usePreview();
  for (QGroupBox *frame : {dialog.Frame10(), dialog.Frame7()}) {
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isEnabled());
  }
  usePreview();
  EXPECT_FALSE(dialog.Frame10()->isVisible());
  EXPECT_FALSE(dialog.Frame7()->isEnabled());
  // As a settings file sets it.
  settings.setChecked(QStringLiteral("UseTicketPreview"), true);
  EXPECT_TRUE(dialog.Frame7()->isVisible());
}

TEST_F(TicketPageTest, choosingAPlugin_fillsPathPropertiesNotesCompaniesAndPreviewSize) {
  usePreview();
  // This entry stands for the list of an earlier plug-in. The final comparison holds three names
  // without it, so loading must replace the list and not add to it.
  companies.addItem(QStringLiteral("前のプラグインの社名"));
  choose(kBarcodePlugin);
  // The filter is a list of texts each ended by a zero character, with one more zero closing the
  // list. QStringLiteral pieces are joined with nul because the zeros are part of the expected
  // text.
  const QChar nul(0);
  EXPECT_EQ(fileDialogs,
            QStringList(QStringLiteral("整理券プラグイン(*.4SP)") + nul + QStringLiteral("*.4SP") + nul +
                        nul + QStringLiteral("|プラグインの選択")));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dialog.txtSeiriPlgDir()->text(), kBarcodePlugin);
  EXPECT_EQ(settings.text(QStringLiteral("TicketPluginFile")), kBarcodePlugin);
  EXPECT_EQ(propertyLines().size(), 10);
  EXPECT_EQ(propertyLines().last(), QStringLiteral("社名切り替え:---> 可能"));
  EXPECT_TRUE(dialog.txtPlginComment()->toPlainText().contains(QStringLiteral("00120005")));
  EXPECT_EQ(companyNames(), QStringList({QStringLiteral("西山交通"), QStringLiteral("東浜バス"),
                                         QStringLiteral("南丘観光バス")}));
  EXPECT_EQ(preview.size(), QSize(220, 93));
}

// A good plug-in is loaded first, so there is something to keep. The refused file has the right
// extension but not the content, and then only the company list loses its entries, from three to
// none.
TEST_F(TicketPageTest, choosingANonPlugin_showsTheErrorEmptiesTheCompaniesAndKeepsTheRest) {
  usePreview();
  choose(kBarcodePlugin);
  const QStringList lines = propertyLines();
  const QString notes = dialog.txtPlginComment()->toPlainText();
  const QTemporaryDir dir;
  const QString notAPlugin = dir.filePath(QStringLiteral("readme.4SP"));
  QFile file(notAPlugin);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("hello");
  file.close();

  choose(notAPlugin);
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
  EXPECT_EQ(messages.last().caption, QStringLiteral("プラグインロードエラー"));
  EXPECT_EQ(messages.last().icon, MessageIcon::Error);
  EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
  EXPECT_EQ(dialog.txtSeiriPlgDir()->text(), kBarcodePlugin);
  EXPECT_EQ(propertyLines(), lines);
  EXPECT_EQ(dialog.txtPlginComment()->toPlainText(), notes);
  EXPECT_EQ(companies.count(), 0);
  EXPECT_EQ(preview.size(), QSize(220, 93));
}

// One company is the smallest number for which switching is offered: the property line still says
// it is possible, and the box holds that single name.
TEST_F(TicketPageTest, choosingAPluginWithExactlyOneCompany_fillsTheCompanyListWithIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("one.4SP"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "format = \"dez4-ticket 1\"\ncompanies = [\"東浜バス\"]\n[info]\nPrevWidth = 120\nPrevHeight = 50\n");
  file.close();
  usePreview();
  choose(path);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(propertyLines().last(), QStringLiteral("社名切り替え:---> 可能"));
  EXPECT_EQ(companyNames(), QStringList(QStringLiteral("東浜バス")));
}

TEST_F(TicketPageTest, cancellingTheFileDialogChangesNothing) {
  usePreview();
  choose(kBarcodePlugin);
  choose(QString());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dialog.txtSeiriPlgDir()->text(), kBarcodePlugin);
  EXPECT_EQ(companies.count(), 3);
  EXPECT_EQ(propertyLines().size(), 10);
}

// Clearing empties what describes the plug-in, both on the page and in the settings. The three
// company names and the preview's 220 by 93 stay until another plug-in is taken.
TEST_F(TicketPageTest, clearingThePlugin_emptiesPathListAndNotesButNotCompaniesOrPreview) {
  usePreview();
  choose(kBarcodePlugin);
  click(dialog.Command11());
  EXPECT_TRUE(dialog.txtSeiriPlgDir()->text().isEmpty());
  EXPECT_TRUE(settings.text(QStringLiteral("TicketPluginFile")).isEmpty());
  EXPECT_EQ(dialog.List1()->count(), 0);
  EXPECT_TRUE(dialog.txtPlginComment()->toPlainText().isEmpty());
  EXPECT_EQ(companies.count(), 3);
  EXPECT_EQ(preview.size(), QSize(220, 93));
}

// The first click is answered with a cancel, since dateAnswer starts as false, and the label keeps
// the system's date. The second fixes 2009/03/05, with month and day padded to two digits in the
// label and the setting alike.
TEST_F(TicketPageTest, dateChooserFixesTheDateAndCancelKeepsIt) {
  usePreview();
  EXPECT_EQ(dialog.Label10()->text(), QStringLiteral("2010/01/02"));
  click(dialog.Command7());
  EXPECT_EQ(dialog.Label10()->text(), QStringLiteral("2010/01/02"));
  dateAnswer = true;
  click(dialog.Command7());
  EXPECT_EQ(dialog.Label10()->text(), QStringLiteral("2009/03/05"));
  EXPECT_EQ(settings.text(QStringLiteral("TicketFixedDate")), QStringLiteral("2009/03/05"));
}

// Called directly, SetPlgin returns 2 for the plain plug-in and 0 for a missing file or an empty
// path. A failed call shows no message and leaves the six lines of the last good load in place,
// unlike choosing a bad file by hand, which reports an error.
TEST_F(TicketPageTest, SetPlginAtLoading_fillsThePageSilentlyOrLeavesItEmpty) {
  EXPECT_EQ(dialog.SetPlgin(kPlainPlugin), 2);
  EXPECT_EQ(propertyLines().size(), 6);
  EXPECT_EQ(companies.count(), 0);
  EXPECT_EQ(preview.size(), QSize(220, 93));
  EXPECT_EQ(dialog.SetPlgin(QStringLiteral("/no/such/plug-in.4SP")), 0);
  EXPECT_EQ(dialog.SetPlgin(QString()), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(propertyLines().size(), 6);
}

}  // namespace
}  // namespace dez4::test
