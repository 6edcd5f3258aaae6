#pragma once

// The ticket-preview page's rules (TicketPluginPage) on the real windows: the
// options dialog's page 5 and the control panel's company list and preview
// picture, with the support library's dialogs owned by the options dialog.

#include "ticket/ticket_plugin_page_host.h"

class QComboBox;

namespace dez4 {

class frmOption;
class Settings;
class TicketPreview;

class TicketPageWindow : public TicketPluginPageHost {
 public:
  TicketPageWindow(frmOption &dialog, Settings &settings) : dialog_(dialog), settings_(settings) {}

  // The control panel's side; until it is given, SetPlgin fills only the page.
  void setControlPanelSide(QComboBox *companyList, TicketPreview *preview) {
    companyList_ = companyList;
    preview_ = preview;
  }

  QString choosePluginFile(const QString &filterList, const QString &title) override;
  int chooseDate(SystemTime &date) override;
  void showLoadError(const QString &caption, const QString &text) override;
  void setPluginFramesShown(bool shown) override;
  void setPluginPath(const QString &path) override;
  void setPropertyLines(const QStringList &lines) override;
  void showPluginNotes(const QString &pluginPath) override;
  void clearPluginNotes() override;
  void setFixedDate(const QString &text) override;
  void setPreviewSize(int width, int height) override;
  void clearCompanyList() override;
  void addCompanies(const QString &pluginPath) override;

 private:
  frmOption &dialog_;
  Settings &settings_;
  QComboBox *companyList_ = nullptr;
  TicketPreview *preview_ = nullptr;
};

}  // namespace dez4
