#include "platform/support_library.h"

#include <QSysInfo>

#include "platform/cp932.h"

namespace dez4 {

namespace {
SupportDialogHooks &hooks() {
  static SupportDialogHooks h;
  return h;
}
}  // namespace

void setSupportDialogHooks(SupportDialogHooks h) { hooks() = std::move(h); }

int Call_dlg100(QWidget *owner, std::int16_t Keta, std::int16_t &ZeroMode, std::int16_t &Shift,
                std::int16_t &FillZero) {
  if (hooks().dlg100) return hooks().dlg100(owner, Keta, ZeroMode, Shift, FillZero);
  return support_dialogs::digitSettings(owner, Keta, ZeroMode, Shift, FillZero);
}

void Call_dlg110(QWidget *owner, int kind, const QString &text) {
  if (hooks().dlg110) return hooks().dlg110(owner, kind, text);
  support_dialogs::information(owner, kind, text);
}

int Call_dlg111(QWidget *owner, SystemTime &date) {
  if (hooks().dlg111) return hooks().dlg111(owner, date);
  return support_dialogs::chooseDate(owner, date);
}

QString GetOsInfo() {
  const QString name = QSysInfo::prettyProductName();
  return name.isEmpty() ? QSysInfo::productType() : name;
}

int LenB_ASCII(const QString &text) { return int(toCp932(text).size()); }

QString MidB_ASCII(const QString &text, int firstByte, int byteCount) {
  if (firstByte < 1 || byteCount <= 0) return QString();
  return fromCp932(toCp932(text).mid(firstByte - 1, byteCount));
}

int Zb3ChooseColor(QWidget *owner, OleColor &color, CustomColors &customColors) {
  if (hooks().chooseColor) return hooks().chooseColor(owner, color, customColors);
  return support_dialogs::chooseColor(owner, color, customColors);
}

QStringList parseFilterList(const QString &filterList) {
  const QStringList parts = filterList.split(QChar(u'\0'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString &description = parts[i];
    const QString pattern = parts[i + 1];
    if (description.isEmpty() && pattern.isEmpty()) break;
    // A pattern list such as "*.bmp;*.dib" becomes Qt's space-separated list.
    QString qtPattern = pattern;
    qtPattern.replace(u';', u' ');
    filters << QStringLiteral("%1 (%2)").arg(description, qtPattern.trimmed());
  }
  return filters;
}

QString Zb3FileDlg(QWidget *owner, int flags, const QString &filterList, const QString &initial,
                   const QString &title) {
  if (hooks().fileDlg) return hooks().fileDlg(owner, flags, filterList, initial, title);
  return support_dialogs::chooseFile(owner, parseFilterList(filterList), initial, title);
}

QString Zb3FolderDlg(QWidget *owner, const QString &title) {
  if (hooks().folderDlg) return hooks().folderDlg(owner, title);
  return support_dialogs::chooseFolder(owner, title);
}

// The plug-in entry points take their plug-in format with the ticket preview;
// until then no file is a plug-in.
int ZB4_GetPlgInfo(const QString &, PlgInfo &) { return 0; }
void ZB4_SetPlgComment(const QString &, QPlainTextEdit *) {}
void ZB4_SetCorpAddList(const QString &, QComboBox *) {}
void ZB4_DrawSeiriken(const QString &, QPaintDevice *, const QByteArray &, const QByteArray &,
                      const QByteArray &, std::int32_t, std::int16_t, std::int16_t, std::int32_t) {}

}  // namespace dez4
