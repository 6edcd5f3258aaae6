#pragma once

#include <QDate>
#include <QDialog>

#include "platform/dialogs/support_dialogs.h"

class QCalendarWidget;
class QPushButton;

namespace dez4 {

// A calendar for choosing one day. The record is filled only when the
// operator confirms; a cancelled dialog leaves it untouched.
class DateDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DateDialog(SystemTime &date, QWidget *owner = nullptr);

  QCalendarWidget *calendar() const { return calendar_; }
  QPushButton *okButton() const { return okButton_; }
  QPushButton *cancelButton() const { return cancelButton_; }

  // The record of a day: year, month, day of the week (0 = Sunday) and day;
  // the time fields are 0.
  static SystemTime systemTimeFor(const QDate &day);

  void accept() override;

 private:
  SystemTime &date_;
  QCalendarWidget *calendar_;
  QPushButton *okButton_;
  QPushButton *cancelButton_;
};

}  // namespace dez4
