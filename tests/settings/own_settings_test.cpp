// The settings of our own features: typed keys with defaults and bounds, the
// block of our own after the eleven blocks, and the texts it keeps in full.
#include "settings/own_settings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>

#include "platform/cp932.h"
#include "platform/failure.h"
#include "settings/own_setting_keys.h"
#include "settings/own_settings_block.h"
#include "settings/settings_file_format.h"
#include "tests/support/in4_fixture.h"

namespace dez4 {
namespace {

using test::In4Fixture;
using test::ownBlockBytes;
using test::OwnBlockEntry;
using test::ownBlockEntryBytes;

// Covers three layers, from the inside out: typed reading and writing over raw stored entries, the
// bytes those entries are encoded to, and the place of those bytes behind the original settings
// file. Raw entries come from entriesOf, which goes round the checks of setValue and so can plant
// bad values. Block bytes come from ownBlockBytes, which one test ties to a literal hex dump
// before others compare against it. The file tests then rely on an encoder that adds nothing when
// there are no entries, so the fixture's own bytes serve as the expected prefix.
constexpr OwnFlag kFlag{"test.flag", true};
// Default first, then the lowest and highest value allowed: 20, within 5 to 300. The cases below
// sit right at these bounds (4, 300, 301), so changing them means changing those too.
constexpr OwnNumber kNumber{"test.number", 20, 5, 300};
// The limit of 8 counts UTF-16 units, not characters or bytes: an emoji takes two of them.
constexpr OwnText kText{"test.text", "既定", 8};
// A secret has no default of its own and reads as empty when nothing usable is stored.
constexpr OwnSecret kSecret{"test.secret", 16};

// Builds entries as if they had been loaded, with no clamping, cutting or checking of form.
OwnEntries entriesOf(std::initializer_list<std::pair<const char *, QByteArray>> values) {
  OwnEntries entries;
  // The false is the secret mark. Even test.secret goes in unmarked here and is still read through
  // its OwnSecret key, so reading does not depend on the mark.
  for (const auto &[key, value] : values) entries.insert(QByteArray(key), {value, false});
  return entries;
}

TEST(OwnSettings, keysNotStoredReadAsTheirDefaults) {
  const OwnSettings own;
  EXPECT_TRUE(own.value(kFlag));
  EXPECT_EQ(own.value(kNumber), 20);
  EXPECT_EQ(own.value(kText), QStringLiteral("既定"));
  EXPECT_EQ(own.value(kSecret), QString());
  // A real key among the test ones: a change to its default has to be made here as well.
  EXPECT_EQ(own.value(own::kVoiceSpeed), 83);
  // Asked after the reads, so it also shows that reading a default does not store it.
  EXPECT_FALSE(own.contains(kNumber.key));
}

// setValue brings a number to the nearest bound, while the same number loaded through setEntries
// reads as the default: 301 gives 300 here but 20 in the test of bad stored values.
TEST(OwnSettings, valuesSetReadBackAndValuesOutOfBoundsAreBroughtIn) {
  OwnSettings own;
  own.setValue(kFlag, false);
  own.setValue(kNumber, 300);
  own.setValue(kText, QStringLiteral("한글😀"));
  own.setValue(kSecret, QStringLiteral("s3cr3t"));
  EXPECT_FALSE(own.value(kFlag));
  EXPECT_EQ(own.value(kNumber), 300);
  EXPECT_EQ(own.value(kText), QStringLiteral("한글😀"));
  EXPECT_EQ(own.value(kSecret), QStringLiteral("s3cr3t"));
  // The stored forms are part of the file format: a flag is the single character 0 or 1, a text
  // its UTF-8 bytes.
  EXPECT_EQ(own.entries().value("test.flag").value, QByteArray("0"));
  EXPECT_EQ(own.entries().value("test.text").value, QStringLiteral("한글😀").toUtf8());

  own.setValue(kNumber, 301);
  EXPECT_EQ(own.value(kNumber), 300);
  // Below the range the result is the lower bound 5, not the default 20.
  own.setValue(kNumber, -7);
  EXPECT_EQ(own.value(kNumber), 5);
  own.setValue(kText, QStringLiteral("123456789"));
  EXPECT_EQ(own.value(kText), QStringLiteral("12345678"));
  // Never cut inside a character of two UTF-16 units: the text stays UTF-8.
  own.setValue(kText, QStringLiteral("1234567😀"));
  // The text is nine units long and a plain cut at eight would keep half of the emoji, so the
  // whole emoji goes and seven units stay.
  EXPECT_EQ(own.value(kText), QStringLiteral("1234567"));

  // Resetting takes the entry away rather than storing 20, so the key follows its default from
  // then on.
  own.reset(kNumber.key);
  EXPECT_FALSE(own.contains(kNumber.key));
  EXPECT_EQ(own.value(kNumber), 20);
}

// Each bad value reads as its own key's default; the good key beside it keeps
// its value, and the bad value stays stored as it was.
TEST(OwnSettings, aBadStoredValueReadsAsTheDefaultOfThatKeyOnly) {
  struct Case {
    const char *what;
    const char *key;
    QByteArray stored;
  };
  // The bounds are missed by the least possible step where there is one: 301 and 4 against 5 to
  // 300, nine letters against 8, 17 bytes against 16. The value 99999999999 does not fit a 32-bit
  // int, so the parse itself has to fail.
  const Case cases[] = {
      {"not a number", "test.number", "twenty"},
      {"empty number", "test.number", ""},
      {"number above the bounds", "test.number", "301"},
      {"number below the bounds", "test.number", "4"},
      {"number too large for int", "test.number", "99999999999"},
      {"flag neither 0 nor 1", "test.flag", "2"},
      {"flag as a word", "test.flag", "true"},
      {"text that is not UTF-8", "test.text", "\xff\xfe"},
      {"text longer than allowed", "test.text", "abcdefghi"},
      {"secret longer than allowed", "test.secret", QByteArray(17, 'k')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    OwnSettings own;
    // Each good value differs from its key's default (0 against true, 250 against 20, and so on).
    // If they were equal, a key wrongly thrown back to its default would go unnoticed.
    OwnEntries entries = entriesOf(
        {{"test.flag", "0"}, {"test.number", "250"}, {"test.text", "よし"}, {"test.secret", "key"}});
    entries[QByteArray(c.key)].value = c.stored;
    own.setEntries(entries);
    const QByteArray key(c.key);
    EXPECT_EQ(own.value(kFlag), key == "test.flag" ? true : false);
    EXPECT_EQ(own.value(kNumber), key == "test.number" ? 20 : 250);
    EXPECT_EQ(own.value(kText), key == "test.text" ? QStringLiteral("既定") : QStringLiteral("よし"));
    EXPECT_EQ(own.value(kSecret), key == "test.secret" ? QString() : QStringLiteral("key"));
    EXPECT_EQ(own.entries().value(key).value, c.stored);
  }
}

// An empty text passes, since none_of holds for an empty range. QChar::isDigit also takes decimal
// digits of other scripts, such as full-width ones.
bool noDigits(QStringView text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}
// The form is a check together with the words that describe it, and the refusal quotes those
// words. A plain function is used because its address is a constant, which constexpr needs.
constexpr OwnText kFormed{"test.formed", "none", 64, {noDigits, "数字のない文字列"}};
constexpr OwnSecret kFormedSecret{"test.formedSecret", 64, {noDigits, "数字のない文字列"}};

// A text that becomes protocol text is read only when it passes its form;
// otherwise it reads as the default and the refusal names the key (never a
// secret's value). It stays stored as it was.
TEST(OwnSettings, aTextThatFailsItsFormReadsAsTheDefaultAndItsRefusalNamesTheKey) {
  OwnSettings own;
  own.setEntries(entriesOf({{"test.formed", "abc"}, {"test.formedSecret", "xyz"}}));
  EXPECT_EQ(own.value(kFormed), QStringLiteral("abc"));
  EXPECT_EQ(own.value(kFormedSecret), QStringLiteral("xyz"));
  EXPECT_TRUE(own.refusal(kFormed).isEmpty());
  EXPECT_TRUE(own.refusal(kFormedSecret).isEmpty());
  // One digit in each text is enough to fail noDigits: the 1 in abc1 and the 3 in s3cret.
  own.setEntries(entriesOf({{"test.formed", "abc1"}, {"test.formedSecret", "s3cret"}}));
  EXPECT_EQ(own.value(kFormed), QStringLiteral("none"));
  EXPECT_EQ(own.value(kFormedSecret), QString());
  EXPECT_TRUE(own.refusal(kFormed).contains(QStringLiteral("test.formed"))) << own.refusal(kFormed).toStdString();
  EXPECT_TRUE(own.refusal(kFormed).contains(QStringLiteral("数字のない文字列")));
  EXPECT_TRUE(own.refusal(kFormedSecret).contains(QStringLiteral("test.formedSecret")));
  EXPECT_FALSE(own.refusal(kFormedSecret).contains(QStringLiteral("s3cret")));
  EXPECT_EQ(own.entries().value("test.formed").value, QByteArray("abc1"));
  // A text of no form takes anything; nothing stored is nothing refused.
  EXPECT_TRUE(own.refusal(kText).isEmpty());
  EXPECT_TRUE(OwnSettings().refusal(kFormed).isEmpty());
}

TEST(OwnSettings, changedTellsEveryKeyThatChangedOnceAndNoOther) {
  OwnSettings own;
  QSignalSpy spy(&own, &OwnSettings::changed);
  own.setValue(kNumber, 30);
  // Storing the value already held must stay silent, so the count below is one and not two.
  own.setValue(kNumber, 30);
  ASSERT_EQ(spy.count(), 1);
  // takeFirst also removes the call from the spy.
  EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("test.number"));

  // True is the default of this flag, but setting it still stores an entry, and the next step
  // needs one that can disappear.
  own.setValue(kFlag, true);
  spy.clear();
  // test.number changes, test.flag goes, future.key comes; test.text stays away.
  own.setEntries(entriesOf({{"test.number", "31"}, {"future.key", "x"}}));
  QStringList keys;
  for (const QList<QVariant> &call : spy) keys.append(call.at(0).toString());
  // Sorted because the order in which the signals come is not part of what is promised here.
  keys.sort();
  // test.flag is reported although it reads true before and after: the signal follows the stored
  // entries, not the values read from them.
  EXPECT_EQ(keys, (QStringList{"future.key", "test.flag", "test.number"}));
}

TEST(OwnSettings, onlyANonEmptySecretCountsAsHeld) {
  OwnSettings own;
  // A filled text that is not a secret must not count.
  own.setValue(kText, QStringLiteral("open"));
  EXPECT_FALSE(own.holdsSecret());
  own.setValue(kSecret, QString());
  EXPECT_FALSE(own.holdsSecret());
  own.setValue(kSecret, QStringLiteral("k"));
  EXPECT_TRUE(own.holdsSecret());
  // The mark comes from the type of key: setValue with an OwnSecret sets it, and the block carries
  // it on as its flag byte.
  EXPECT_TRUE(own.entries().value("test.secret").secret);
}

// --- the block's bytes --------------------------------------------------

TEST(OwnSettingsBlock, isWrittenAsItsLayoutSaysInKeyOrder) {
  OwnEntries entries = entriesOf({{"b.key", "1"}});
  // Put in after b.key but expected before it in the bytes.
  entries.insert("a.k", {"xy", true});
  // After the marker and version comes the body length, then for each entry a flag byte, a
  // two-byte key length, the key, a four-byte value length and the value, numbers with the low
  // byte first. a.k takes 1+2+3+4+2 = 12 bytes and b.key 1+2+5+4+1 = 13, which makes the 25 (0x19)
  // in the header.
  const QByteArray expected = QByteArray::fromHex(
      "44455a344b455953"  // DEZ4KEYS
      "0100"              // version 1
      "19000000"          // 25 bytes of entries
      "01"
      "0300"
      "612e6b"
      "02000000"
      "7879"  // a.k = xy, secret
      "00"
      "0500"
      "622e6b6579"
      "01000000"
      "31");  // b.key = 1
  EXPECT_EQ(encodeOwnBlock(entries).toHex(' '), expected.toHex(' '));
  EXPECT_EQ(ownBlockBytes({{"a.k", "xy", 1}, {"b.key", "1"}}), expected);
  // No entries means no bytes at all, not even a header, so a file without settings of our own
  // keeps its original length.
  EXPECT_TRUE(encodeOwnBlock({}).isEmpty());
}

TEST(OwnSettingsBlock, readsWhatIsWholeOfDamagedOrLaterBlocks) {
  // Nine bytes by the layout above; the entry b takes ten. The cuts and counts in the cases are
  // measured against these.
  const QByteArray a = ownBlockEntryBytes({"a", "1"});
  const QByteArray b = ownBlockEntryBytes({"b", "22"});
  struct Case {
    const char *what;
    QByteArray bytes;
    OwnEntries expected;
  };
  // Reading stops at the first entry that is not whole and keeps those before it. The end is
  // whichever comes first, the count in the header or the end of the bytes: a count of 9+3 stops
  // inside b although all of b is there, and 0xFFFFFFFF must not lead past the data. Of a key
  // stored twice the later one wins. Without a whole header of 14 bytes or the exact marker
  // nothing is read.
  const Case cases[] = {
      {"whole", ownBlockBytes(a + b, quint32(a.size() + b.size())), entriesOf({{"a", "1"}, {"b", "22"}})},
      {"a later version", ownBlockBytes(a + b, quint32(a.size() + b.size()), 7),
       entriesOf({{"a", "1"}, {"b", "22"}})},
      {"cut in the second entry", ownBlockBytes(a + b.left(5), quint32(a.size() + b.size())),
       entriesOf({{"a", "1"}})},
      {"count past the end", ownBlockBytes(a, 0xFFFFFFFF), entriesOf({{"a", "1"}})},
      {"count shorter than the entries", ownBlockBytes(a + b, quint32(a.size() + 3)),
       entriesOf({{"a", "1"}})},
      {"value count past the end",
       ownBlockBytes(a + QByteArray::fromHex("000100"
                                             "63"
                                             "ffffff7f"),
                     100),
       entriesOf({{"a", "1"}})},
      {"a key twice", ownBlockBytes({{"a", "1"}, {"a", "2"}}), entriesOf({{"a", "2"}})},
      {"cut in the header", ownBlockBytes(a, quint32(a.size())).left(11), {}},
      {"no marker", QByteArray("DEZ4KEYZ") + ownBlockBytes(a, quint32(a.size())).mid(8), {}},
      {"nothing", QByteArray(), {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodeOwnBlock(c.bytes), c.expected);
  }
}

// --- the block in the settings file -------------------------------------

TEST(OwnSettingsInTheFile, theOriginalBlocksStayAsTheyWereAndTheBlockFollowsThem) {
  const In4Fixture fixture = test::typicalIn4();
  SettingsFileRecords records = decodeSettingsFile(fixture.bytes());
  ASSERT_EQ(encodeSettingsFile(records), fixture.bytes()) << "nothing of ours: the original layout only";

  // No feature here knows future.key; it must survive loading and saving unchanged.
  records.own = entriesOf({{"voice.speed", "150"}, {"future.key", "as a newer version wrote it"}});
  const QByteArray bytes = encodeSettingsFile(records);
  EXPECT_EQ(bytes.left(fixture.bytes().size()), fixture.bytes());
  EXPECT_EQ(bytes.mid(fixture.bytes().size()),
            ownBlockBytes({{"future.key", "as a newer version wrote it"}, {"voice.speed", "150"}}));

  // The original layout's reader stops after the digit records.
  SettingsFileRecords original = decodeSettingsFile(bytes);
  EXPECT_EQ(original.own, records.own);
  // With our entries taken out, the rest must equal what the file gives without the block.
  original.own.clear();
  EXPECT_EQ(original, decodeSettingsFile(fixture.bytes()));
}

TEST(OwnSettingsInTheFile, aBlockWrittenByHandIsReadAfterAFileOfAnyTexts) {
  In4Fixture fixture = test::typicalIn4();
  // A text of 600 bytes in code page 932 comes before the block, so the block has to be found by
  // reading up to the end of the digit records.
  fixture.setText(QStringLiteral("StepSound3"), QString(300, QChar(0x904B)));
  const QByteArray bytes = fixture.bytes() + ownBlockBytes({{"voice.pitch", "70"}});
  const SettingsFileRecords read = decodeSettingsFile(bytes);
  EXPECT_EQ(read.own, entriesOf({{"voice.pitch", "70"}}));
  EXPECT_EQ(read.option.StepSound3, QString(300, QChar(0x904B)));
  // Bytes after the digit records that are not our block are ignored as before.
  EXPECT_TRUE(decodeSettingsFile(fixture.bytes() + QByteArray(100, '\x7f')).own.isEmpty());
}

TEST(OwnSettingsInTheFile, textsTheCodePageCannotHoldAreKeptInFullAndWinOnLoad) {
  SettingsFileRecords records;
  records.option.TicketPluginFile = QStringLiteral("/home/u/pl한글😀/city.4SP");
  records.option.FareDataFolder = QStringLiteral("/data/Café");
  records.option.StepSound = QStringLiteral("/音/送り.wav");  // fits: kept by the original block
  const QByteArray bytes = encodeSettingsFile(records);

  // The original block holds the code page's lossy form, as it always did.
  In4Fixture lossy;
  // The expected bytes are the converted, lossy ones, set directly.
  lossy.setBytes(QStringLiteral("TicketPluginFile"), toCp932(records.option.TicketPluginFile));
  lossy.setBytes(QStringLiteral("FareDataFolder"), toCp932(records.option.FareDataFolder));
  lossy.setText(QStringLiteral("StepSound"), records.option.StepSound);
  ASSERT_EQ(bytes.left(lossy.bytes().size()), lossy.bytes());
  // Only the two texts that lose something in code page 932 are kept, under "text." and the
  // field's name; StepSound fits and gets no entry.
  EXPECT_EQ(bytes.mid(lossy.bytes().size()),
            ownBlockBytes({{"text.FareDataFolder", QByteArray("/data/Café")},
                           {"text.TicketPluginFile", QStringLiteral("/home/u/pl한글😀/city.4SP").toUtf8()}}));

  const SettingsFileRecords read = decodeSettingsFile(bytes);
  EXPECT_EQ(read, records);
  EXPECT_TRUE(read.own.isEmpty()) << "the kept texts are the option's, not settings of our own";
}

TEST(OwnSettingsInTheFile, aTextChangedSinceInTheOriginalBlockWinsOverTheKeptOne) {
  In4Fixture fixture;
  // Saved since by a program that knows nothing of the block, which kept it.
  fixture.setText(QStringLiteral("TicketPluginFile"), QStringLiteral("/opt/other.4SP"));
  // The original block holds exactly the lossy form of the text kept below, so nobody has changed
  // it since and the full text may replace it.
  fixture.setBytes(QStringLiteral("PanelOn1File"), toCp932(QStringLiteral("/p/Café.bmp")));
  const QByteArray bytes =
      fixture.bytes() + ownBlockBytes({{"text.TicketPluginFile", "/home/u/pl\xed\x95\x9c/city.4SP"},
                                       {"text.PanelOn1File", "/p/Caf\xc3\xa9.bmp"},
                                       {"text.NoSuchField", "x"},
                                       {"text.PanelOn2File", "\xff not UTF-8"}});
  const SettingsFileRecords read = decodeSettingsFile(bytes);
  // The lossy form of the kept path is not /opt/other.4SP, so the kept path is out of date and
  // gives way.
  EXPECT_EQ(read.option.TicketPluginFile, QStringLiteral("/opt/other.4SP"));
  EXPECT_EQ(read.option.PanelOn1File, QStringLiteral("/p/Café.bmp"));
  EXPECT_EQ(read.option.PanelOn2File, QString());
  // Entries under "text." are used up on load even when they are refused or name no field.
  EXPECT_TRUE(read.own.isEmpty());
}

TEST(OwnSettingsInTheFile, anOverlongBlockIsAnOverflow) {
  SettingsFileRecords records;
  // The value alone fills the bound, and the 10 bytes of flag, lengths and key around it push the
  // body over.
  records.own.insert("big", {QByteArray(kLargestOwnBlockBody, 'x'), false});
  // Caught by hand rather than with EXPECT_THROW, because the failure's number is checked too.
  try {
    encodeSettingsFile(records);
    ADD_FAILURE() << "a block past its bound was written";
  } catch (const FailureError &e) {
    EXPECT_EQ(e.number(), FailureCode::Overflow);
  }
}

}  // namespace
}  // namespace dez4
