/*
 * Shows a calendar and, on confirmation, writes the chosen day into the caller's record. The
 * constructor picks the starting day and wires the OK button and the calendar to accept(), which
 * is the one place that writes; the record is held by reference and must outlive the dialog.
 */
#include "platform/dialogs/date_dialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system_services.h"

namespace dez4 {

DateDialog::DateDialog(SystemTime &date, QWidget *owner) : QDialog(owner), date_(date) {
  setWindowTitle(QStringLiteral("日付の選択"));
  setModal(true);

  calendar_ = new QCalendarWidget(this);
  calendar_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  calendar_->setFirstDayOfWeek(Qt::Sunday);
  calendar_->setGridVisible(true);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // Callers pass a zeroed record; one that already holds a day starts there.
  const QDate given(date.wYear, date.wMonth, date.wDay);
  // A zeroed record makes no valid date, so the calendar opens on the current day.
  calendar_->setSelectedDate(given.isValid() ? given : currentDateTime().date());

  auto *buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cancelButton_ = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A day activated in the calendar confirms at once; accept is virtual, so the override below
  // runs.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(calendar_);
  layout->addWidget(buttons);
}

SystemTime DateDialog::systemTimeFor(const QDate &day) {
  SystemTime record;
  record.wYear = std::uint16_t(day.year());
  record.wMonth = std::uint16_t(day.month());
  // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the others.
  record.wDayOfWeek = std::uint16_t(day.dayOfWeek() % 7);
  record.wDay = std::uint16_t(day.day());
  return record;
}

void DateDialog::accept() {
  date_ = systemTimeFor(calendar_->selectedDate());
  QDialog::accept();
}

}  // namespace dez4
