#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace dez4::test {

// A settings file written field by field from the layout's tables, by hand
// and independently of the program's own writer. Every field is named as in
// the tables; the control panel's, the board's and the later blocks' fields
// are "EntryPanel" ... "CtlTop", "BoardLeft", "BoardTop", "CustomColors0" to
// "CustomColors16", "DigitCount", and "Shift1", "ZeroMode1", "FillZero1" to
// "FillZero40". Fields not given are 0 or an empty text; DigitCount is 40.
class In4Fixture {
 public:
  enum class Kind { Str, I16, I32 };
  struct Field {
    QString name;
    Kind kind;
  };

  // Every field of the eleven blocks in file order.
  static const QList<Field> &fields();

  void set(const QString &name, qint64 value);
  // A text given as the bytes to store (code page 932).
  void setBytes(const QString &name, const QByteArray &bytes);
  // A text given as Unicode, stored as its code page 932 bytes.
  void setText(const QString &name, const QString &text);

  qint64 value(const QString &name) const;

  QByteArray bytes() const;
  // Writes bytes() to the path; false when it could not.
  bool writeTo(const QString &path) const;

 private:
  QHash<QString, qint64> values_;
  QHash<QString, QByteArray> texts_;
};

}  // namespace dez4::test
