#pragma once

// What the ticket-preview page of the options dialog works on: its own
// controls, the control panel's company list and preview, and the dialogs it
// opens. The options dialog implements it over the real windows; the page's
// rules only see this interface.

#include <QString>
#include <QStringList>

#include "platform/support_library.h"

namespace dez4 {

class TicketPluginPageHost {
 public:
  virtual ~TicketPluginPageHost() = default;

  // The support library's file and date dialogs, with the options dialog as owner.
  virtual QString choosePluginFile(const QString &filterList, const QString &title) = 0;
  virtual int chooseDate(SystemTime &date) = 0;
  virtual void showLoadError(const QString &caption, const QString &text) = 0;

  // Frame10 and Frame7, enabled and shown together.
  virtual void setPluginFramesShown(bool shown) = 0;

  virtual void setPluginPath(const QString &path) = 0;          // txtSeiriPlgDir
  virtual void setPropertyLines(const QStringList &lines) = 0;  // List1
  virtual void showPluginNotes(const QString &pluginPath) = 0;  // ZB4_SetPlgComment into txtPlginComment
  virtual void clearPluginNotes() = 0;
  virtual void setFixedDate(const QString &text) = 0;  // Label10

  // The control panel's preview picture and company list Combo1.
  virtual void setPreviewSize(int width, int height) = 0;
  virtual void clearCompanyList() = 0;
  virtual void addCompanies(const QString &pluginPath) = 0;  // ZB4_SetCorpAddList into Combo1
};

}  // namespace dez4
