#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;

namespace dez4 {

// Shows a text of the program (its version) under the application title.
// Line breaks may be CR LF as the callers build them.
class InformationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InformationDialog(const QString &text, QWidget *owner = nullptr, const QImage &picture = QImage());

  QLabel *textLabel() const { return text_; }
  // The picture under the text; null when none was given.
  QLabel *pictureLabel() const { return picture_; }
  QPushButton *okButton() const { return okButton_; }

  // The text with CR LF and lone CR turned into line breaks, trailing empty
  // lines dropped so that the dialog ends at its last line.
  static QString displayText(const QString &text);

 private:
  QLabel *text_;
  QLabel *picture_ = nullptr;
  QPushButton *okButton_;
};

}  // namespace dez4
