// Page 0 of the options dialog: the fare data and broadcast data folders.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/frm_option.h"
#include "app/option_layout.h"
#include "app/setting_binder.h"
#include "platform/system_shell.h"
#include "settings/settings.h"

namespace dez4 {

using namespace option_layout;

namespace {

// Index 0 is the fare data, 1 the broadcast data; the controls of each row and both click handlers
// use the same index.
const char *const kFolderSettings[2] = {"FareDataFolder", "BroadcastDataFolder"};

}  // namespace

// Lays out two like rows from the tables, one per folder. The text box is bound to its setting, so
// typing a path needs no handler here. The click handlers capture i by value because the loop
// variable is gone when they run.
void frmOption::buildFolderPage(QGroupBox *page) {
  const QString labels[2] = {QStringLiteral("運賃データ(*.hy3)のあるフォルダー："),
                             QStringLiteral("放送用データ(*****Tp.csv)のあるフォルダー：")};
  const QString openCaptions[2] = {QStringLiteral("上記運賃データの場所をエクスプローラで開く"),
                                   QStringLiteral("上記放送用データの場所をエクスプローラで開く")};
  const int labelPlaces[2][2] = {{270, 495}, {285, 1875}};
  const int textPlaces[2][2] = {{465, 795}, {480, 2130}};
  const int choosePlaces[2][2] = {{7140, 780}, {7155, 2115}};
  const int openPlaces[2][2] = {{495, 1200}, {525, 2535}};
  for (int i = 0; i < 2; ++i) {
    label3_[size_t(i)] =
        makeLabel(page, indexed("Label3", i), labels[i], labelPlaces[i][0], labelPlaces[i][1]);
    text2_[size_t(i)] = makeTextBox(page, indexed("Text2", i), textPlaces[i][0], textPlaces[i][1], 6645, 315);
    command3_[size_t(i)] = makeButton(page, indexed("Command3", i), QStringLiteral("..."), choosePlaces[i][0],
                                      choosePlaces[i][1], 735, 360);
    command10_[size_t(i)] = makeButton(page, indexed("Command10", i), openCaptions[i], openPlaces[i][0],
                                       openPlaces[i][1], 4425, 390);
    binder_->bindText(text2_[size_t(i)], QString::fromLatin1(kFolderSettings[i]));
    connect(command3_[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    connect(command10_[size_t(i)], &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
  }
}

// The chosen folder is taken as it comes; a cancelled choice changes nothing.
void frmOption::Command3_Click(int i) {
  // The folder is written to the setting and not to the text box; the binding made in
  // buildFolderPage brings it into view, so typed and chosen paths end up in the same place.
  const QString folder = GetPathString();
  if (!folder.isEmpty()) settings_.setText(QString::fromLatin1(kFolderSettings[i]), folder);
}

// Takes the text as it stands at the click, so a path typed by hand is opened just like a chosen
// one.
void frmOption::Command10_Click(int i) { openInFileManager(text2_[size_t(i)]->text()); }

}  // namespace dez4
