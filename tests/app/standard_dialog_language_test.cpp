/*
 * Compares texts of Qt's own widgets before and after the Japanese translation is installed on the
 * running application. Each text comes from a newly built widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "app/standard_dialog_language.h"

namespace dez4::test {
namespace {

QString cancelText() {
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  return box.button(QDialogButtonBox::Cancel)->text();
}

TEST(StandardDialogLanguage, qtsOwnDialogsSpeakJapanese) {
  // Has to come before the install: only a text that was English first shows that the call changed
  // it.
  ASSERT_EQ(cancelText(), QStringLiteral("Cancel"));
  ASSERT_TRUE(installJapaneseStandardDialogs(*qApp)) << "qt6-translations-l10n is not installed";
  EXPECT_EQ(cancelText(), QStringLiteral("キャンセル"));

  // Qt's own folder picker, as the data-folder buttons open it.
  QFileDialog dialog(nullptr, QString(), QString());
  // A native dialog has no Qt labels to find, and the check for "Look in:" would pass on an empty
  // list.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  QStringList labels;
  for (const QLabel *label : dialog.findChildren<QLabel *>()) labels << label->text();
  EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(QLatin1Char('|')).toStdString();
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

}  // namespace
}  // namespace dez4::test
