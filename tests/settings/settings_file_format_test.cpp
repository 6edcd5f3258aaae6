/*
 * Checks the byte layout of the settings file by building the same contents twice: once as records
 * passed to encodeSettingsFile, once through In4Fixture, which lays the bytes out on its own.
 * fillBoth walks the fixture's field list and uses the name table here to put one value in both
 * places, after which the bytes and the decoded records must agree. The later tests use files that
 * are cut short, too long or hold an odd count, and texts at the limit of their length. A new
 * field in the layout needs an entry in the name table, or fillBoth fails with its name.
 */
#include "settings/settings_file_format.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/failure.h"
#include "tests/support/in4_fixture.h"

namespace dez4 {
namespace {

using test::In4Fixture;

// Each field of the records by its name in the layout's tables, so that a
// test can fill the records and the hand-written file alike by name.
struct RecordField {
  QString name;
  // An entry has just one of the two setters; the other stays empty, and fillBoth tests for that
  // before it calls one.
  std::function<void(SettingsFileRecords &, qint64)> setNumber;
  std::function<void(SettingsFileRecords &, const QString &)> setText;
};

// The field's name serves both as the lookup text and as the member to assign, so it must be
// spelled as in the fixture's list. The cast through decltype narrows the 64-bit value to the
// member's own type.
#define NUMBER(block, field)                                                                     \
  RecordField {                                                                                  \
    QStringLiteral(#field),                                                                      \
        [](SettingsFileRecords &r, qint64 v) { r.block.field = decltype(r.block.field)(v); }, {} \
  }
// Texts are set in the option block only, so this macro takes no block argument.
#define TEXT(field)                                                                                  \
  RecordField {                                                                                      \
    QStringLiteral(#field), {}, [](SettingsFileRecords &r, const QString &t) { r.option.field = t; } \
  }

// The list is built on the first call and kept for the whole run, which is what lets recordField
// hand out pointers into it.
const QList<RecordField> &recordFields() {
  static const QList<RecordField> fields = [] {
    // The order of these entries has no effect on the tests, since they are found by name; the
    // order of the file comes from In4Fixture::fields().
    QList<RecordField> f = {TEXT(FareDataFolder),
                            TEXT(BroadcastDataFolder),
                            NUMBER(option, ShowTicketNumbers),
                            NUMBER(option, TicketNumberColorOff),
                            NUMBER(option, TicketNumberColorOn1),
                            NUMBER(option, TicketNumberColorOn2),
                            NUMBER(option, TicketNumberStyle),
                            NUMBER(option, TicketNumberLeadingZero),
                            NUMBER(option, PanelAuto),
                            NUMBER(option, PanelIndividual),
                            NUMBER(option, PanelOffBuiltIn),
                            NUMBER(option, PanelOffUser),
                            NUMBER(option, PanelOn1BuiltIn),
                            NUMBER(option, PanelOn1User),
                            NUMBER(option, PanelOn2BuiltIn),
                            NUMBER(option, PanelOn2User),
                            TEXT(PanelOffFile),
                            TEXT(PanelOn1File),
                            TEXT(PanelOn2File),
                            NUMBER(option, DigitBackColor),
                            NUMBER(option, DigitUnlitColor),
                            NUMBER(option, DigitLitColor),
                            NUMBER(option, InfoStopOrderOn),
                            NUMBER(option, InfoStopOrderSlot),
                            NUMBER(option, InfoStopOrderFromZero),
                            NUMBER(option, InfoTicketNumberOn),
                            NUMBER(option, InfoTicketNumberSlot),
                            NUMBER(option, InfoRouteNumberOn),
                            NUMBER(option, InfoRouteNumberSlot),
                            NUMBER(option, InfoColumnOn),
                            NUMBER(option, InfoColumnIndex),
                            NUMBER(option, InfoColumnSlot),
                            NUMBER(option, StopNameBackColor),
                            NUMBER(option, StopNameForeColor),
                            NUMBER(option, StopNameFontMode),
                            NUMBER(option, StopNameFontBold),
                            NUMBER(option, StopNameTsugiwaMode),
                            NUMBER(option, StopNameTsugiwaColor),
                            NUMBER(option, StopNameTsugiwaFontMode),
                            NUMBER(option, StopNameTsugiwaBold),
                            TEXT(RouteSetSound),
                            TEXT(ResetSound),
                            NUMBER(option, StepSoundAlways),
                            NUMBER(option, StepSoundByColumn),
                            NUMBER(option, StepSoundSync),
                            NUMBER(option, StepSoundAsync),
                            TEXT(StepSound),
                            NUMBER(option, StepSoundColumn),
                            TEXT(StepSound1),
                            TEXT(StepSound2),
                            TEXT(StepSound3),
                            NUMBER(option, PreBroadcastAlways),
                            NUMBER(option, PreBroadcastByFlag),
                            NUMBER(option, PreBroadcastSync),
                            NUMBER(option, PreBroadcastAsync),
                            TEXT(PreBroadcastSound),
                            TEXT(PreBroadcastSound1),
                            TEXT(PreBroadcastSound2),
                            TEXT(PreBroadcastSound3),
                            NUMBER(option, UseTicketPreview),
                            TEXT(TicketPluginFile),
                            NUMBER(option, TicketDateAtPrint),
                            NUMBER(option, TicketDateAtRouteSet),
                            NUMBER(option, TicketDateFixed),
                            TEXT(TicketFixedDate),
                            NUMBER(controlPanel, EntryPanel),
                            NUMBER(controlPanel, ScrollSpeed),
                            NUMBER(controlPanel, ScrollInterval),
                            NUMBER(controlPanel, LateNightFare),
                            NUMBER(controlPanel, PreviewOpen),
                            NUMBER(controlPanel, CtlLeft),
                            NUMBER(controlPanel, CtlTop),
                            NUMBER(board, BoardLeft),
                            NUMBER(board, BoardTop)};
    // Custom colours are named from 0, CustomColors0 to CustomColors16, and the number is the
    // array index as it stands.
    for (int i = 0; i < 17; ++i) {
      f.append({QStringLiteral("CustomColors%1").arg(i),
                [i](SettingsFileRecords &r, qint64 v) { r.customColors[size_t(i)] = OleColor(v); },
                {}});
    }
    // Slots are named from 1 but stored from 0: Shift1 belongs to digits[0] and FillZero40 to
    // digits[39].
    for (int slot = 1; slot <= 40; ++slot) {
      for (const char *part : {"Shift", "ZeroMode", "FillZero"}) {
        // Held as a QByteArray so that the comparisons in the lambda compare the text; with a
        // plain char pointer, == would compare addresses.
        const QByteArray which(part);
        f.append({QStringLiteral("%1%2").arg(QLatin1String(part)).arg(slot),
                  [slot, which](SettingsFileRecords &r, qint64 v) {
                    DegitInfo &d = r.digits[size_t(slot - 1)];
                    (which == "Shift" ? d.Shift : which == "ZeroMode" ? d.ZeroMode : d.FillZero) = qint16(v);
                  },
                  {}});
      }
    }
    return f;
  }();
  return fields;
}

#undef NUMBER
#undef TEXT

// Returns null for a name that is not in the table, which fillBoth reports as a failure.
const RecordField *recordField(const QString &name) {
  for (const RecordField &f : recordFields())
    if (name == f.name) return &f;
  return nullptr;
}

// A value of its own for every numeric field, negative for every third one,
// so that two fields swapped or one of the wrong width shows.
qint64 distinctValue(int index, In4Fixture::Kind kind) {
  // For a 16-bit field, index 3 gives 303 and index 5 gives -305. Other numbers start at
  // 0x01020000, which needs more than 16 bits, so a field written too narrow loses its upper part
  // and the comparison fails.
  const qint64 magnitude = kind == In4Fixture::Kind::I16 ? 300 + index : 0x01020000 + 7 * index;
  return index % 3 == 2 ? -magnitude : magnitude;
}

// Fills the records and the hand-written file with the same values.
void fillBoth(SettingsFileRecords &records, In4Fixture &fixture, bool withTexts) {
  // It returns void because the ASSERT macros leave the function with a bare return.
  int index = 0;
  for (const In4Fixture::Field &field : In4Fixture::fields()) {
    // Counted for texts and DigitCount too, so a value depends on the field's place in the list.
    // ShowTicketNumbers comes third and gets 303; a field inserted before it would change that
    // number and the hand-written bytes that expect it.
    ++index;
    // The records have no member for the digit count, so there is nothing to set; the fixture
    // keeps its own value for it.
    if (field.name == QLatin1String("DigitCount")) continue;
    const RecordField *f = recordField(field.name);
    ASSERT_NE(f, nullptr) << qPrintable(field.name);
    if (field.kind == In4Fixture::Kind::Str) {
      ASSERT_TRUE(bool(f->setText)) << qPrintable(field.name);
      // The setter is checked even when texts are left out; both sides then keep the empty text.
      if (!withTexts) continue;
      // The Japanese part takes more bytes than characters, so a count taken from the characters
      // would show up as a difference.
      const QString text = QStringLiteral("%1 テキスト%2").arg(field.name).arg(index);
      f->setText(records, text);
      fixture.setText(field.name, text);
    } else {
      ASSERT_TRUE(bool(f->setNumber)) << qPrintable(field.name);
      const qint64 v = distinctValue(index, field.kind);
      f->setNumber(records, v);
      fixture.set(field.name, v);
    }
  }
}

TEST(SettingsFileFormat, emptyTextFileIs488BytesLaidOutAsTheTables) {
  SettingsFileRecords records;
  In4Fixture fixture;
  fillBoth(records, fixture, false);
  const QByteArray expected = fixture.bytes();
  // An empty text still takes its two count bytes. With the digit records starting at 248 and
  // forty of six bytes each, the file ends at 248 + 240 = 488.
  ASSERT_EQ(expected.size(), 488);

  const QByteArray written = encodeSettingsFile(records);
  EXPECT_EQ(written.size(), 488);
  EXPECT_EQ(written.toHex(' '), expected.toHex(' '));
  EXPECT_EQ(decodeSettingsFile(expected), records);

  // A few places counted by hand: block 2 starts after two empty texts, the
  // control panel at 148, the digit count at 246, the first record at 248.
  EXPECT_EQ(written.mid(0, 6).toHex(), QByteArray("00000000"
                                                  "2f01"));  // ShowTicketNumbers: 303
  EXPECT_EQ(written.mid(148, 2).toHex(), fixture.bytes().mid(148, 2).toHex());
  // Numbers are stored low byte first. Going through quint8 keeps a byte above 0x7f from being
  // sign-extended, and the outer qint16 cast brings back a negative value.
  EXPECT_EQ(qint16(quint8(written[148]) | quint8(written[149]) << 8),
            fixture.value(QStringLiteral("EntryPanel")));
  EXPECT_EQ(written.mid(246, 2).toHex(), QByteArray("2800"));
  EXPECT_EQ(qint16(quint8(written[248]) | quint8(written[249]) << 8),
            fixture.value(QStringLiteral("Shift1")));
  // The last number of slot 40 lies at 248 + 39 * 6 + 4 = 486, which ends the file exactly at 488.
  EXPECT_EQ(qint16(quint8(written[486]) | quint8(written[487]) << 8),
            fixture.value(QStringLiteral("FillZero40")));
}

TEST(SettingsFileFormat, everyTextIsItsByteCountAndItsBytesInPlace) {
  SettingsFileRecords records;
  In4Fixture fixture;
  fillBoth(records, fixture, true);
  const QByteArray expected = fixture.bytes();
  EXPECT_EQ(encodeSettingsFile(records).toHex(' '), expected.toHex(' '));
  EXPECT_EQ(decodeSettingsFile(expected), records);
}

TEST(SettingsFileFormat, japaneseFolderIsStoredAsItsCp932BytesWithTheByteCount) {
  SettingsFileRecords records;
  records.option.FareDataFolder = QStringLiteral("運賃バス");
  const QByteArray written = encodeSettingsFile(records);
  // Four characters, eight bytes: the count is the bytes'.
  EXPECT_EQ(written.left(10).toHex(' '), QByteArray("08 00 89 5e 92 c0 83 6f 83 58"));
  // The two count bytes are already among the 488, so only the eight text bytes are added.
  EXPECT_EQ(written.size(), 488 + 8);
  EXPECT_EQ(decodeSettingsFile(written).option.FareDataFolder, QStringLiteral("運賃バス"));
}

TEST(SettingsFileFormat, digitCountIsIgnoredAndFortyRecordsAreRead) {
  In4Fixture fixture;
  for (int slot = 1; slot <= 40; ++slot) fixture.set(QStringLiteral("ZeroMode%1").arg(slot), slot % 4);
  fixture.set(QStringLiteral("Shift40"), 2);
  // A reader that trusted this count would stop after slot 5 and leave the slots after it at zero,
  // which the loop below would catch.
  fixture.set(QStringLiteral("DigitCount"), 5);
  const SettingsFileRecords read = decodeSettingsFile(fixture.bytes());
  // The values 0 to 3 repeat along the slots, so a record read from a neighbouring place gives a
  // wrong value.
  for (int slot = 1; slot <= 40; ++slot) EXPECT_EQ(read.digits[size_t(slot - 1)].ZeroMode, slot % 4) << slot;
  EXPECT_EQ(read.digits[39].Shift, 2);
  // And it is always written as 40.
  EXPECT_EQ(encodeSettingsFile(read).mid(246, 2).toHex(), QByteArray("2800"));
}

TEST(SettingsFileFormat, fileCutInsideTheDigitRecordsReadsTheRestAsZeros) {
  In4Fixture fixture;
  fixture.set(QStringLiteral("BoardTop"), 4500);
  for (int slot = 1; slot <= 40; ++slot) {
    fixture.set(QStringLiteral("Shift%1").arg(slot), 1);
    fixture.set(QStringLiteral("ZeroMode%1").arg(slot), 2);
    fixture.set(QStringLiteral("FillZero%1").arg(slot), 3);
  }
  // Cut after the Shift of slot 11 and one byte of its ZeroMode.
  const QByteArray cut = fixture.bytes().left(248 + 6 * 10 + 3);
  const SettingsFileRecords read = decodeSettingsFile(cut);
  EXPECT_EQ(read.board.BoardTop, 4500);
  for (int slot = 1; slot <= 10; ++slot)
    EXPECT_EQ(read.digits[size_t(slot - 1)], (DegitInfo{1, 2, 3})) << slot;
  // ZeroMode still reads as 2, because its low byte holds the whole value and the absent high byte
  // counts as zero. FillZero has no bytes at all and becomes 0.
  EXPECT_EQ(read.digits[10], (DegitInfo{1, 2, 0}));
  for (int slot = 12; slot <= 40; ++slot) EXPECT_EQ(read.digits[size_t(slot - 1)], DegitInfo{}) << slot;
}

TEST(SettingsFileFormat, shortFilesReadAsZerosAndEmptyTexts) {
  EXPECT_EQ(decodeSettingsFile(QByteArray()), SettingsFileRecords{});
  // A count that promises more bytes than there are takes what is there.
  const SettingsFileRecords partial =
      decodeSettingsFile(QByteArray("\x09\x00"
                                    "abc",
                                    5));
  // The count says 9 but three bytes follow, so the text is "abc" and later fields find nothing
  // left. The length 5 is passed explicitly because the data contains a zero byte, and the literal
  // is split so that "abc" is not taken as part of the hex escape.
  EXPECT_EQ(partial.option.FareDataFolder, QStringLiteral("abc"));
  EXPECT_EQ(partial.option.BroadcastDataFolder, QString());
  EXPECT_EQ(partial.option.ShowTicketNumbers, 0);
  // Half a number: the bytes that are there, zeros for the rest.
  In4Fixture fixture;
  fixture.set(QStringLiteral("TicketNumberColorOff"), 0x00C08040);
  // Two empty texts take 4 bytes and ShowTicketNumbers 2, which leaves the two low bytes of the
  // colour, 40 and 80. They read as 0x8040, and the C0 above them is lost.
  const SettingsFileRecords half = decodeSettingsFile(fixture.bytes().left(4 + 2 + 2));
  EXPECT_EQ(half.option.TicketNumberColorOff, 0x8040);
}

TEST(SettingsFileFormat, bytesAfterTheLastRecordAreIgnored) {
  In4Fixture fixture;
  fixture.set(QStringLiteral("FillZero40"), 3);
  // The extra bytes are not zero, so they would be noticed if they reached a field.
  const SettingsFileRecords read = decodeSettingsFile(fixture.bytes() + QByteArray(100, '\x7f'));
  EXPECT_EQ(read, decodeSettingsFile(fixture.bytes()));
  EXPECT_EQ(read.digits[39].FillZero, 3);
}

TEST(SettingsFileFormat, textTooLongForItsCountIsAnOverflow) {
  SettingsFileRecords records;
  // 32768 characters of two bytes make 65536, one more than a 16-bit count can hold. The limit is
  // on bytes, not characters.
  records.option.StepSound = QString(32768, QChar(0x904B));  // 運, two bytes each
  try {
    encodeSettingsFile(records);
    ADD_FAILURE() << "a 65536-byte text was written";
  } catch (const FailureError &e) {
    EXPECT_EQ(e.number(), FailureCode::Overflow);
  }
  // 65535 is the largest text that fits. It replaces the long one in the same field, so the other
  // texts are still empty and the size is the 488 fixed bytes plus this text.
  records.option.StepSound = QString(65535, QLatin1Char('a'));
  EXPECT_EQ(encodeSettingsFile(records).size(), 488 + 65535);
}

}  // namespace
}  // namespace dez4
