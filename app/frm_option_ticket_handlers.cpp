// The handlers of the options dialog's ticket-preview page; their rules are
// TicketPluginPage's, working on the windows through TicketPageWindow.

#include <QCheckBox>
#include <QPushButton>

#include "app/frm_option.h"
#include "app/setting_binder.h"
#include "app/ticket_page_window.h"
#include "settings/settings.h"
#include "ticket/ticket_plugin_page.h"

namespace dez4 {

void frmOption::connectTicketPage() {
  ticketWindow_ = std::make_unique<TicketPageWindow>(*this, settings_);
  ticketPage_ = std::make_unique<TicketPluginPage>(*ticketWindow_);
  // The frames follow the check box also when a settings file sets it.
  binder_->follow({QStringLiteral("UseTicketPreview")}, [this] {
    ticketPage_->chkUseSeiriPrev_Click(settings_.isChecked(QStringLiteral("UseTicketPreview")));
  });
  connect(command1_, &QPushButton::clicked, this, [this] { ticketPage_->Command1_Click(); });
  connect(command11_, &QPushButton::clicked, this, [this] { ticketPage_->Command11_Click(); });
  connect(command7_, &QPushButton::clicked, this, [this] { ticketPage_->Command7_Click(); });
}

int frmOption::SetPlgin(const QString &path) { return ticketPage_->SetPlgin(path); }

void frmOption::setTicketPreview(QComboBox *companyList, TicketPreview *preview) {
  ticketWindow_->setControlPanelSide(companyList, preview);
}

}  // namespace dez4
