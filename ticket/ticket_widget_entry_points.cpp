// The two plug-in entry points that fill a window's controls.
#include <QComboBox>
#include <QPlainTextEdit>

#include "ticket/ticket_entry_points.h"
#include "ticket/ticket_plugin_library.h"

namespace dez4 {

void ZB4_SetPlgComment(const QString &pluginPath, QPlainTextEdit *commentBox) {
  if (commentBox) commentBox->setPlainText(ticketPluginNotes(pluginPath));
}

void ZB4_SetCorpAddList(const QString &pluginPath, QComboBox *list) {
  if (list) list->addItems(ticketPluginCompanies(pluginPath));
}

}  // namespace dez4
