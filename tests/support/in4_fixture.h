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

// A file of every block with values the windows take, as a correct writer of
// the layout leaves it: the board at 1500, 750 twips, the control panel at
// 3000, 4500 with the sliders at 40 and 1500, the late-night and preview
// switches on, EntryPanel 1; the plug-in "/opt/plugins/city.4SP"; digit colours 0x101010, 0x202020, 0x3030F0;
// slot i with Shift i mod 3, ZeroMode i mod 4, FillZero i mod 2.
In4Fixture typicalIn4();

// The block of our own that follows block 11, written by hand from its
// layout: "DEZ4KEYS", the version, the byte count of the entries, then each
// entry as flags (1 secret), key count and key, value count and value.
struct OwnBlockEntry {
  QByteArray key;
  QByteArray value;
  quint8 flags = 0;
};
QByteArray ownBlockEntryBytes(const OwnBlockEntry &entry);
QByteArray ownBlockBytes(const QList<OwnBlockEntry> &entries, quint16 version = 1);
// The same with the byte count as given and the entries' bytes as they are.
QByteArray ownBlockBytes(const QByteArray &entryBytes, quint32 count, quint16 version = 1);

// The settings file's error box for a failure number, with the description the
// program's failure table gives that number.
QString settingsErrorBox(int number);
// The box of a file read but not wholly applied: the same, and that the file
// was kept under the backup's name ("dez4.in4.bak").
QString settingsErrorBoxWithBackup(int number, const QString &backupName);

// A whole file's bytes (empty when it cannot be read), and writing them.
QByteArray readFileBytes(const QString &path);
bool writeFileBytes(const QString &path, const QByteArray &bytes);

}  // namespace dez4::test
