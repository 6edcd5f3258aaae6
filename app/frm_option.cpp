#include "app/frm_option.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/font_mapping.h"
#include "platform/ole_color.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/system_shell.h"
#include "platform/twips.h"
#include "settings/settings.h"

namespace dez4 {

namespace {

const char *const kFolderSettings[2] = {"FareDataFolder", "BroadcastDataFolder"};

template <typename W>
W *placed(W *widget, int left, int top, int width, int height) {
  widget->setGeometry(twipsRect(left, top, width, height));
  return widget;
}

}  // namespace

frmOption::frmOption(Settings &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), settings_(settings) {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("オプション"));
  setFixedSize(twipsSize(9570, 5610));
  setFont(systemFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, toQColor(0xC0C0C0));
  setPalette(palette);
  setAutoFillBackground(true);

  // The page button of the data folders; the further pages join it later.
  auto *pageButton = placed(new QPushButton(QStringLiteral("運賃データと\n放送用データ"), this), 90, 45, 1250, 833);
  pageButton->setObjectName(QStringLiteral("Option1_0"));
  pageButton->setCheckable(true);
  pageButton->setChecked(true);

  auto *page = placed(new QGroupBox(QStringLiteral("運賃データと放送用データ"), this), 1455, 75, 8000, 5000);
  page->setObjectName(QStringLiteral("Frame1_0"));

  const QString labels[2] = {QStringLiteral("運賃データ(*.hy3)のあるフォルダー："),
                             QStringLiteral("放送用データ(*****Tp.csv)のあるフォルダー：")};
  const QString openCaptions[2] = {QStringLiteral("上記運賃データの場所をエクスプローラで開く"),
                                   QStringLiteral("上記放送用データの場所をエクスプローラで開く")};
  const int labelPlaces[2][2] = {{270, 495}, {285, 1875}};
  const int textPlaces[2][2] = {{465, 795}, {480, 2130}};
  const int choosePlaces[2][2] = {{7140, 780}, {7155, 2115}};
  const int openPlaces[2][2] = {{495, 1200}, {525, 2535}};
  for (int i = 0; i < 2; ++i) {
    auto *label = new QLabel(labels[i], page);
    label->move(twipsToPixels(labelPlaces[i][0]), twipsToPixels(labelPlaces[i][1]));
    text2_[size_t(i)] = placed(new QLineEdit(page), textPlaces[i][0], textPlaces[i][1], 6645, 315);
    text2_[size_t(i)]->setObjectName(QStringLiteral("Text2_%1").arg(i));
    command3_[size_t(i)] =
        placed(new QPushButton(QStringLiteral("..."), page), choosePlaces[i][0], choosePlaces[i][1], 735, 360);
    command10_[size_t(i)] =
        placed(new QPushButton(openCaptions[i], page), openPlaces[i][0], openPlaces[i][1], 4425, 390);

    const QString name = QString::fromLatin1(kFolderSettings[i]);
    text2_[size_t(i)]->setText(settings_.text(name));
    connect(text2_[size_t(i)], &QLineEdit::textEdited, this,
            [this, name](const QString &text) { settings_.setText(name, text); });
    connect(&settings_, &Settings::changed, this, [this, i, name](const QString &changed) {
      if (changed == name && text2_[size_t(i)]->text() != settings_.text(name))
        text2_[size_t(i)]->setText(settings_.text(name));
    });
    connect(command3_[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    connect(command10_[size_t(i)], &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
  }

  command4_ = placed(new QPushButton(QStringLiteral("OK"), this), 7995, 5145, 1380, 375);
  command4_->setObjectName(QStringLiteral("Command4"));
  connect(command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

QString frmOption::GetPathString() { return Zb3FolderDlg(this, QStringLiteral("フォルダーを選択してください")); }

void frmOption::Command3_Click(int i) {
  const QString folder = GetPathString();
  if (!folder.isEmpty()) settings_.setText(QString::fromLatin1(kFolderSettings[i]), folder);
}

void frmOption::Command10_Click(int i) { openInFileManager(text2_[size_t(i)]->text()); }

void frmOption::Command4_Click() { hide(); }

}  // namespace dez4
