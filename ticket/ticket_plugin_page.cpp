/*
 * Carries out the clicks of the ticket-preview page through the host interface, keeping no state
 * but the host reference. Command1_Click asks for a file and gives it to SetPlgin, which reads its
 * record and updates the controls. The path itself is set only after SetPlgin has succeeded.
 */
#include "ticket/ticket_plugin_page.h"

#include "ticket/plugin_property_list.h"
#include "ticket/ticket_plugin_library.h"

namespace dez4 {

QString fixedDateText(const SystemTime &date) {
  return QStringLiteral("%1/%2/%3")
      .arg(date.wYear)
      .arg(date.wMonth, 2, 10, QLatin1Char('0'))
      .arg(date.wDay, 2, 10, QLatin1Char('0'));
}

int TicketPluginPage::SetPlgin(const QString &path) {
  if (path.isEmpty()) return 0;
  PlgInfo info{};
  if (ticketPluginInfo(path, info) == 0) return 0;
  host_.showPluginNotes(path);
  host_.setPropertyLines(pluginPropertyLines(info));
  host_.setPreviewSize(info.PrevWidth, info.PrevHeight);
  if (info.CorpCount >= 1) host_.addCompanies(path);
  return 2;
}

void TicketPluginPage::chkUseSeiriPrev_Click(bool checked) { host_.setPluginFramesShown(checked); }

void TicketPluginPage::Command1_Click() {
  // Pairs of label and pattern, each ended by a NUL, with one more NUL closing the list, as
  // Windows file dialogs expect.
  const QString filterList =
      QStringLiteral("整理券プラグイン(*.4SP)") + QChar(0) + QStringLiteral("*.4SP") + QChar(0) + QChar(0);
  const QString path = host_.choosePluginFile(filterList, QStringLiteral("プラグインの選択"));
  if (path.isEmpty()) return;
  // SetPlgin adds company names but does not empty the list, so that happens first; after a
  // refused file the list stays empty.
  host_.clearCompanyList();
  if (SetPlgin(path) != 0) {
    host_.setPluginPath(path);
    return;
  }
  host_.showLoadError(QStringLiteral("プラグインロードエラー"),
                      QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
}

void TicketPluginPage::Command11_Click() {
  host_.setPluginPath(QString());
  host_.setPropertyLines({});
  host_.clearPluginNotes();
}

void TicketPluginPage::Command7_Click() {
  SystemTime date{};
  // A result of 0 leaves the fixed date as it was.
  if (host_.chooseDate(date) == 0) return;
  host_.setFixedDate(fixedDateText(date));
}

}  // namespace dez4
