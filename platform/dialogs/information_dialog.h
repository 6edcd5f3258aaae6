#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace dez4 {

// Shows a text of the program (its version) under the application title.
// Line breaks may be CR LF as the callers build them.
class InformationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InformationDialog(const QString &text, QWidget *owner = nullptr);

  QLabel *textLabel() const { return text_; }
  QPushButton *okButton() const { return okButton_; }

  // The text with CR LF and lone CR turned into line breaks, trailing empty
  // lines dropped so that the dialog ends at its last line.
  static QString displayText(const QString &text);

 private:
  QLabel *text_;
  QPushButton *okButton_;
};

}  // namespace dez4
