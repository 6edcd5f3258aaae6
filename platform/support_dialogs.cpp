// The support library's real dialogs.
#include <QColorDialog>
#include <QFileDialog>

#include "platform/support_library.h"

namespace dez4::support_dialogs {

int digitSettings(QWidget *, std::int16_t, std::int16_t &, std::int16_t &, std::int16_t &) { return 0; }
void information(QWidget *, int, const QString &) {}
int chooseDate(QWidget *, SystemTime &) { return 0; }
int chooseColor(QWidget *, OleColor &, CustomColors &) { return 0; }
QString chooseFile(QWidget *owner, const QStringList &filters, const QString &initial, const QString &title) {
  // Qt expects several filters in one string with ";;" between them; an empty list gives an empty
  // string, which sets no filter.
  return QFileDialog::getOpenFileName(owner, title, initial, filters.join(QStringLiteral(";;")));
}
QString chooseFolder(QWidget *owner, const QString &title) {
  // A cancelled dialog returns a null string, which goes to the caller unchanged and tests as
  // empty.
  return QFileDialog::getExistingDirectory(owner, title);
}

}  // namespace dez4::support_dialogs
