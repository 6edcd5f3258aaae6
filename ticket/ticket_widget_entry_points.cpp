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
  if (!list) return;
  // Adding to an empty list would select its first entry; the selection stays
  // the operator's (none until chosen).
  const int selected = list->currentIndex();
  list->addItems(ticketPluginCompanies(pluginPath));
  list->setCurrentIndex(selected);
}

}  // namespace dez4
