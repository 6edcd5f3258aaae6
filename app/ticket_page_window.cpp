/*
 * Carries out the ticket page's requests on the widgets: notes, property lines and frames go to
 * the options dialog, the plugin path and the fixed date into the settings, companies and the
 * preview's size to the control panel. The panel's two pointers may be null, and calls that need
 * them then do nothing. Such calls are not made up for later, so setControlPanelSide has to come
 * before the page fills the panel.
 */
#include "app/ticket_page_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/frm_option.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/message_box.h"
#include "settings/settings.h"
#include "ticket/ticket_entry_points.h"
#include "ticket/ticket_preview.h"

namespace dez4 {

QString TicketPageWindow::choosePluginFile(const QString &filterList, const QString &title) {
  return Zb3FileDlg(&dialog_, 0, filterList, QString(), title);
}

int TicketPageWindow::chooseDate(SystemTime &date) { return Call_dlg111(&dialog_, date); }

void TicketPageWindow::showLoadError(const QString &caption, const QString &text) {
  // showMessage takes the text before the caption, the reverse of this method's own order.
  showMessage(text, caption, MessageButtons::Ok, MessageIcon::Error, &dialog_);
}

void TicketPageWindow::setPluginFramesShown(bool shown) {
  for (QGroupBox *frame : {dialog_.Frame10(), dialog_.Frame7()}) {
    frame->setEnabled(shown);
    frame->setVisible(shown);
  }
}

void TicketPageWindow::setPluginPath(const QString &path) {
  settings_.setText(QStringLiteral("TicketPluginFile"), path);
}

void TicketPageWindow::setPropertyLines(const QStringList &lines) {
  // addItems appends, so without the clear the previous plugin's lines would stay above the new
  // ones.
  dialog_.List1()->clear();
  dialog_.List1()->addItems(lines);
}

void TicketPageWindow::showPluginNotes(const QString &pluginPath) {
  ZB4_SetPlgComment(pluginPath, dialog_.txtPlginComment());
}

void TicketPageWindow::clearPluginNotes() { dialog_.txtPlginComment()->clear(); }

void TicketPageWindow::setFixedDate(const QString &text) {
  settings_.setText(QStringLiteral("TicketFixedDate"), text);
}

void TicketPageWindow::setPreviewSize(int width, int height) {
  if (preview_) preview_->setPreviewSize(width, height);
}

void TicketPageWindow::clearCompanyList() {
  if (companyList_) companyList_->clear();
}

void TicketPageWindow::addCompanies(const QString &pluginPath) {
  // Nothing is cleared here; a caller that wants a fresh list calls clearCompanyList first.
  if (companyList_) ZB4_SetCorpAddList(pluginPath, companyList_);
}

}  // namespace dez4
