#pragma once

// The rules of the options dialog's ticket-preview page: taking a plug-in
// (SetPlgin) with its property list, notes, preview size and company names;
// choosing and clearing the plug-in file; the fixed ticket date; and the
// switch that shows the plug-in and date frames.

#include <QString>

#include "ticket/ticket_plugin_page_host.h"

namespace dez4 {

// "yyyy/mm/dd" of a chosen date (2009/03/05).
QString fixedDateText(const SystemTime &date);

class TicketPluginPage {
 public:
  explicit TicketPluginPage(TicketPluginPageHost &host) : host_(host) {}

  // 0 when the path is empty or not a plug-in (nothing changes then), 2 when
  // the plug-in was taken.
  int SetPlgin(const QString &path);

  void chkUseSeiriPrev_Click(bool checked);
  void Command1_Click();   // "..."
  void Command11_Click();  // the cross: no plug-in
  void Command7_Click();   // "日付選択..."

 private:
  TicketPluginPageHost &host_;
};

}  // namespace dez4
