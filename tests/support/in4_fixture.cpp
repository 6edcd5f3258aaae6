/*
 * Builds settings files byte by byte for tests. A fixed field table gives names, kinds and order;
 * the setters store values by name, and bytes() walks the table, writing integers low byte first
 * and texts after a 2-byte length. Fields that were not set come out as zero or empty, apart from
 * DigitCount. Separate helpers build the keyed block with its own header, put together the
 * expected error texts, and read and write whole files.
 */
#include "tests/support/in4_fixture.h"

#include <QFile>

#include "platform/cp932.h"
#include "platform/failure.h"

namespace dez4::test {

namespace {

using Kind = In4Fixture::Kind;

// The order here is the layout of the file, since bytes() writes the fields as listed. Moving a
// field or changing its kind shifts all that follow it.
QList<In4Fixture::Field> buildFields() {
  QList<In4Fixture::Field> f;
  auto add = [&f](const char *name, Kind kind) { f.append({QString::fromLatin1(name), kind}); };
  const Kind Str = Kind::Str, I16 = Kind::I16, I32 = Kind::I32;
  // Block 1
  add("FareDataFolder", Str);
  add("BroadcastDataFolder", Str);
  // Block 2 (34 fixed bytes, then three texts)
  add("ShowTicketNumbers", I16);
  add("TicketNumberColorOff", I32);
  add("TicketNumberColorOn1", I32);
  add("TicketNumberColorOn2", I32);
  add("TicketNumberStyle", I16);
  add("TicketNumberLeadingZero", I16);
  add("PanelAuto", I16);
  add("PanelIndividual", I16);
  add("PanelOffBuiltIn", I16);
  add("PanelOffUser", I16);
  add("PanelOn1BuiltIn", I16);
  add("PanelOn1User", I16);
  add("PanelOn2BuiltIn", I16);
  add("PanelOn2User", I16);
  add("PanelOffFile", Str);
  add("PanelOn1File", Str);
  add("PanelOn2File", Str);
  // Block 3 (32 bytes)
  add("DigitBackColor", I32);
  add("DigitUnlitColor", I32);
  add("DigitLitColor", I32);
  add("InfoStopOrderOn", I16);
  add("InfoStopOrderSlot", I16);
  add("InfoStopOrderFromZero", I16);
  add("InfoTicketNumberOn", I16);
  add("InfoTicketNumberSlot", I16);
  add("InfoRouteNumberOn", I16);
  add("InfoRouteNumberSlot", I16);
  add("InfoColumnOn", I16);
  add("InfoColumnIndex", I16);
  add("InfoColumnSlot", I16);
  // Block 4 (22 bytes)
  add("StopNameBackColor", I32);
  add("StopNameForeColor", I32);
  add("StopNameFontMode", I16);
  add("StopNameFontBold", I16);
  add("StopNameTsugiwaMode", I16);
  add("StopNameTsugiwaColor", I32);
  add("StopNameTsugiwaFontMode", I16);
  add("StopNameTsugiwaBold", I16);
  // Block 5
  add("RouteSetSound", Str);
  add("ResetSound", Str);
  add("StepSoundAlways", I16);
  add("StepSoundByColumn", I16);
  add("StepSoundSync", I16);
  add("StepSoundAsync", I16);
  add("StepSound", Str);
  add("StepSoundColumn", I16);
  add("StepSound1", Str);
  add("StepSound2", Str);
  add("StepSound3", Str);
  add("PreBroadcastAlways", I16);
  add("PreBroadcastByFlag", I16);
  add("PreBroadcastSync", I16);
  add("PreBroadcastAsync", I16);
  add("PreBroadcastSound", Str);
  add("PreBroadcastSound1", Str);
  add("PreBroadcastSound2", Str);
  add("PreBroadcastSound3", Str);
  // Block 6
  add("UseTicketPreview", I16);
  add("TicketPluginFile", Str);
  add("TicketDateAtPrint", I16);
  add("TicketDateAtRouteSet", I16);
  add("TicketDateFixed", I16);
  add("TicketFixedDate", Str);
  // Block 7 (22 bytes)
  add("EntryPanel", I16);
  add("ScrollSpeed", I32);
  add("ScrollInterval", I32);
  add("LateNightFare", I16);
  add("PreviewOpen", I16);
  add("CtlLeft", I32);
  add("CtlTop", I32);
  // Block 8 (8 bytes)
  add("BoardLeft", I32);
  add("BoardTop", I32);
  // Block 9 (68 bytes)
  for (int i = 0; i < 17; ++i) f.append({QStringLiteral("CustomColors%1").arg(i), I32});
  // Block 10
  add("DigitCount", I16);
  // Block 11 (240 bytes)
  for (int slot = 1; slot <= 40; ++slot) {
    f.append({QStringLiteral("Shift%1").arg(slot), I16});
    f.append({QStringLiteral("ZeroMode%1").arg(slot), I16});
    f.append({QStringLiteral("FillZero%1").arg(slot), I16});
  }
  return f;
}

void appendLittleEndian(QByteArray &out, qint64 value, int width) {
  // The unsigned cast keeps the bit pattern of negative values: -1 in two bytes is FF FF, and 4500
  // in four is 94 11 00 00. Bits beyond the width are dropped.
  for (int i = 0; i < width; ++i) out.append(char((quint64(value) >> (8 * i)) & 0xFF));
}

}  // namespace

const QList<In4Fixture::Field> &In4Fixture::fields() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QList<Field> table = buildFields();
  return table;
}

// The name is not checked against the table: a misspelt one is stored but never written.
void In4Fixture::set(const QString &name, qint64 value) { values_[name] = value; }
// Takes the bytes as they are, so a test can store text that is not valid CP932. It shares its
// store with setText, and the later call wins.
void In4Fixture::setBytes(const QString &name, const QByteArray &bytes) { texts_[name] = bytes; }
void In4Fixture::setText(const QString &name, const QString &text) { texts_[name] = toCp932(text); }

qint64 In4Fixture::value(const QString &name) const {
  // The default of 40 matches the forty slots of the last block. A DigitCount set to 0 stays 0,
  // because the default applies only to a missing name.
  return values_.value(name, name == QLatin1String("DigitCount") ? 40 : 0);
}

QByteArray In4Fixture::bytes() const {
  QByteArray out;
  for (const Field &field : fields()) {
    switch (field.kind) {
      case Kind::Str: {
        const QByteArray text = texts_.value(field.name);
        // The length counts CP932 bytes, not characters: /home/運転士/運賃 has 12 characters but 17
        // bytes, so 11 00 comes first. Two bytes hold at most 65535.
        appendLittleEndian(out, text.size(), 2);
        out.append(text);
        break;
      }
      case Kind::I16:
        appendLittleEndian(out, value(field.name), 2);
        break;
      case Kind::I32:
        appendLittleEndian(out, value(field.name), 4);
        break;
    }
  }
  return out;
}

bool In4Fixture::writeTo(const QString &path) const { return writeFileBytes(path, bytes()); }

namespace {

QByteArray littleEndian(quint32 value, int width) {
  QByteArray out;
  for (int i = 0; i < width; ++i) out.append(char((value >> (8 * i)) & 0xFF));
  return out;
}

}  // namespace

QByteArray ownBlockEntryBytes(const OwnBlockEntry &entry) {
  // Flags 1, key "ab" and value "xyz" give 01, 02 00, 61 62, 03 00 00 00, 78 79 7A: 12 bytes. The
  // key's length takes two bytes, the value's four.
  return QByteArray(1, char(entry.flags)) + littleEndian(quint32(entry.key.size()), 2) + entry.key +
         littleEndian(quint32(entry.value.size()), 4) + entry.value;
}

QByteArray ownBlockBytes(const QByteArray &entryBytes, quint32 count, quint16 version) {
  // The header is 14 bytes: the 8-byte mark, the version and the count. count is written as given
  // and not compared with entryBytes.
  return QByteArray("DEZ4KEYS") + littleEndian(version, 2) + littleEndian(count, 4) + entryBytes;
}

QByteArray ownBlockBytes(const QList<OwnBlockEntry> &entries, quint16 version) {
  QByteArray body;
  for (const OwnBlockEntry &entry : entries) body += ownBlockEntryBytes(entry);
  // The number passed as count is the length of the joined entries in bytes, not how many there
  // are: a single 12-byte entry gives 12.
  return ownBlockBytes(body, quint32(body.size()), version);
}

QString settingsErrorBox(int number) {
  return QStringLiteral("エラー Code:%1\r\n内容:").arg(number) + failureDescription(number);
}

QString settingsErrorBoxWithBackup(int number, const QString &backupName) {
  return settingsErrorBox(number) + QStringLiteral("\r\n元の設定ファイルを ") + backupName +
         QStringLiteral(" として残しました。");
}

QByteArray readFileBytes(const QString &path) {
  QFile file(path);
  // A file that cannot be opened gives the same empty result as an empty file, so callers cannot
  // tell them apart.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // Replaces any earlier content. Succeeds only if the file opens and write() accepts the full
  // length; for empty bytes that is 0.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Fields not named here keep their defaults, so StepSound, for example, is written as an empty
// text.
In4Fixture typicalIn4() {
  In4Fixture f;
  f.setText(QStringLiteral("FareDataFolder"), QStringLiteral("/home/運転士/運賃"));
  f.set(QStringLiteral("ShowTicketNumbers"), 1);
  f.set(QStringLiteral("TicketNumberColorOff"), 0x0000FF);
  f.set(QStringLiteral("TicketNumberColorOn1"), 0x00FF00);
  f.set(QStringLiteral("TicketNumberColorOn2"), 0xFF0000);
  f.set(QStringLiteral("TicketNumberStyle"), 3);
  // As a 16-bit field, -1 becomes FF FF, while the flags set to 1 become 01 00.
  f.set(QStringLiteral("PanelAuto"), -1);
  f.set(QStringLiteral("PanelOffBuiltIn"), -1);
  f.set(QStringLiteral("PanelOn1BuiltIn"), -1);
  f.set(QStringLiteral("PanelOn2User"), -1);
  f.set(QStringLiteral("DigitBackColor"), 0x101010);
  f.set(QStringLiteral("DigitUnlitColor"), 0x202020);
  f.set(QStringLiteral("DigitLitColor"), 0x3030F0);
  f.set(QStringLiteral("StopNameBackColor"), 0x404040);
  f.set(QStringLiteral("StopNameForeColor"), 0x50F050);
  f.set(QStringLiteral("StopNameFontMode"), 2);
  f.set(QStringLiteral("StopNameTsugiwaMode"), 1);
  f.set(QStringLiteral("StopNameTsugiwaColor"), 0x606060);
  f.set(QStringLiteral("StopNameTsugiwaFontMode"), 3);
  f.set(QStringLiteral("StopNameTsugiwaBold"), 1);
  f.set(QStringLiteral("StepSoundAlways"), -1);
  f.set(QStringLiteral("StepSoundSync"), -1);
  f.set(QStringLiteral("PreBroadcastByFlag"), -1);
  f.set(QStringLiteral("PreBroadcastAsync"), -1);
  f.setText(QStringLiteral("TicketPluginFile"), QStringLiteral("/opt/plugins/city.4SP"));
  f.set(QStringLiteral("TicketDateFixed"), -1);
  f.setText(QStringLiteral("TicketFixedDate"), QStringLiteral("2011/04/01"));
  f.set(QStringLiteral("EntryPanel"), 1);
  f.set(QStringLiteral("ScrollSpeed"), 40);
  f.set(QStringLiteral("ScrollInterval"), 1500);
  f.set(QStringLiteral("LateNightFare"), 1);
  f.set(QStringLiteral("PreviewOpen"), 1);
  f.set(QStringLiteral("CtlLeft"), 3000);
  f.set(QStringLiteral("CtlTop"), 4500);
  f.set(QStringLiteral("BoardLeft"), 1500);
  f.set(QStringLiteral("BoardTop"), 750);
  // Each entry gets its own value, from 0x010101 for the first to 0x111111 for the last, so a
  // swapped or shifted entry shows.
  for (int i = 0; i < 17; ++i) f.set(QStringLiteral("CustomColors%1").arg(i), 0x010101 * (i + 1));
  // Slot 5 gets 2, 1 and 1. The combination repeats only after 12 slots, so reading from a
  // neighbouring slot gives different values.
  for (int slot = 1; slot <= 40; ++slot) {
    f.set(QStringLiteral("Shift%1").arg(slot), slot % 3);
    f.set(QStringLiteral("ZeroMode%1").arg(slot), slot % 4);
    f.set(QStringLiteral("FillZero%1").arg(slot), slot % 2);
  }
  return f;
}

}  // namespace dez4::test
