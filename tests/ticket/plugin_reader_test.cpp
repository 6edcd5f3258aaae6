// Reading plug-in files: the samples, every kind of file that is not a
// plug-in, and files that must not hold the reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "tests/ticket/plugin_files.h"
#include "ticket/ticket_plugin_library.h"
#include "ticket/ticket_plugin_reader.h"

namespace dez4 {
namespace {

using test::minimalPlugin;

TEST(TicketPluginReader, barcodeSampleSaysWhatItCan) {
  const TicketPluginRead read = readTicketPlugin(test::samplePlugin("barcode.4SP"));
  ASSERT_TRUE(read.ok()) << read.reason.toStdString();
  const PlgInfo &i = read.plugin->info;
  EXPECT_EQ(i.PrevWidth, 220);
  EXPECT_EQ(i.PrevHeight, 93);
  EXPECT_EQ(i.CanDate, 1);
  EXPECT_EQ(i.CanTime, 1);
  EXPECT_EQ(i.CanRouteNo, 1);
  EXPECT_EQ(i.CanStopName, 1);
  EXPECT_EQ(i.CanBarcode, 1);
  EXPECT_EQ(i.BarcodeCount, 1);
  EXPECT_EQ(i.RouteMax, 9999);
  EXPECT_EQ(i.BarcodeRouteMode, 1);
  EXPECT_EQ(i.StopRangeMin, 1);
  EXPECT_EQ(i.StopRangeMax, 150);
  // The count has to agree with the three names compared next.
  EXPECT_EQ(i.CorpCount, 3);
  EXPECT_EQ(read.plugin->companies, QStringList({QStringLiteral("西山交通"), QStringLiteral("東浜バス"),
                                                 QStringLiteral("南丘観光バス")}));
  EXPECT_TRUE(read.plugin->notes.contains(QStringLiteral("Code 128")));
}

TEST(TicketPluginReader, plainSampleHasNoBarcodeAndNoCompanies) {
  const TicketPluginRead read = readTicketPlugin(test::samplePlugin("plain.4SP"));
  ASSERT_TRUE(read.ok()) << read.reason.toStdString();
  EXPECT_EQ(read.plugin->info.CanBarcode, 0);
  EXPECT_EQ(read.plugin->info.CanRouteNo, 0);
  EXPECT_EQ(read.plugin->info.CorpCount, 0);
  EXPECT_TRUE(read.plugin->companies.isEmpty());
  // Looks through the layout itself, since CanBarcode alone would not show a bar-code item left in
  // it.
  for (const TicketItem &item : read.plugin->layout) EXPECT_NE(item.kind, TicketItemKind::Barcode);
}

TEST(TicketPluginReader, fieldsLeftOutAreZeroAndCorpCountFollowsTheCompanies) {
  // Written out in full because minimalPlugin would add notes, which must be empty here. The width
  // of 1000 and height of 1 are the two ends of the accepted range, and CorpCount becomes 2
  // without being given.
  const TicketPluginRead read = parseTicketPlugin(
      "format = \"dez4-ticket 1\"\ncompanies = [\"甲\", \"乙\"]\n[info]\nPrevWidth = 1000\nPrevHeight = 1\n");
  ASSERT_TRUE(read.ok()) << read.reason.toStdString();
  EXPECT_EQ(read.plugin->info.PrevWidth, 1000);
  EXPECT_EQ(read.plugin->info.PrevHeight, 1);
  EXPECT_EQ(read.plugin->info.CanDate, 0);
  EXPECT_EQ(read.plugin->info.CorpCount, 2);
  EXPECT_TRUE(read.plugin->notes.isEmpty());
  EXPECT_TRUE(read.plugin->layout.empty());
}

// A text the parser must refuse, with a description printed when it does not.
struct BadPlugin {
  const char *what;
  QByteArray bytes;
};

// Repeats a valid line item. The last item's table stays open, so a key appended to the result
// belongs to that item, as in items(1) + "color = ...".
QByteArray items(int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += "[[layout]]\nkind = \"line\"\nx1 = 0\ny1 = 0\nx2 = 1\ny2 = 1\n";
  return out;
}

TEST(TicketPluginReader, anythingElseIsNotAPlugin) {
  // A valid size, so a case built on it can fail only through what it adds.
  const QByteArray size = "PrevWidth = 100\nPrevHeight = 40\n";
  // The place of an addition decides what is tested: text before minimalPlugin() is at the top
  // level, text after size is inside [info], and the second argument starts the layout. The binary
  // case gives its length because it contains zero bytes. 4294967296 is 2 to the power of 32, one
  // more than even an unsigned 32-bit number holds.
  const BadPlugin cases[] = {
      {"empty file", ""},
      {"binary", QByteArray("MZ\x90\0\3\0\0\0", 8)},
      {"another TOML file", "[package]\nname = \"x\"\n"},
      {"another format", "format = \"dez4-ticket 2\"\n[info]\nPrevWidth = 1\nPrevHeight = 1\n"},
      {"no info", "format = \"dez4-ticket 1\"\n"},
      {"no width", minimalPlugin("PrevHeight = 40\n")},
      {"width 0", minimalPlugin("PrevWidth = 0\nPrevHeight = 40\n")},
      {"width over 1000", minimalPlugin("PrevWidth = 1001\nPrevHeight = 40\n")},
      {"height over 1000", minimalPlugin("PrevWidth = 10\nPrevHeight = 5000\n")},
      {"a fraction", minimalPlugin("PrevWidth = 100.5\nPrevHeight = 40\n")},
      {"a number in quotes", minimalPlugin("PrevWidth = \"100\"\nPrevHeight = 40\n")},
      {"beyond 32 bits", minimalPlugin(size + "RouteMax = 4294967296\n")},
      {"negative count", minimalPlugin(size + "BarcodeCount = -1\n")},
      {"misspelt field", minimalPlugin(size + "CanDte = 1\n")},
      {"CorpCount against companies", minimalPlugin(size + "CorpCount = 3\n")},
      {"unknown top-level key", "program = \"x.dll\"\n" + minimalPlugin()},
      {"companies not texts", "companies = [1, 2]\n" + minimalPlugin()},
      {"501 layout items", minimalPlugin(size, items(501))},
      {"unknown item kind", minimalPlugin(size, "[[layout]]\nkind = \"script\"\n")},
      {"item without kind", minimalPlugin(size, "[[layout]]\nx = 1\n")},
      {"unknown item key", minimalPlugin(size, items(1) + "run = \"x\"\n")},
      {"bad placeholder",
       minimalPlugin(
           size, "[[layout]]\nkind = \"text\"\nx = 0\ny = 0\nwidth = 9\nheight = 9\ntext = \"{fare}\"\n")},
      {"bad colour", minimalPlugin(size, items(1) + "color = \"red\"\n")},
      {"bad alignment", minimalPlugin(size,
                                      "[[layout]]\nkind = \"text\"\nx = 0\ny = 0\nwidth = 9\nheight = "
                                      "9\ntext = \"a\"\nalign = \"middle\"\n")},
      {"bar code without symbology",
       minimalPlugin(size, "[[layout]]\nkind = \"barcode\"\nx = 0\ny = 0\nheight = 9\ndata = \"1\"\n")},
      {"unknown symbology", minimalPlugin(size,
                                          "[[layout]]\nkind = \"barcode\"\nsymbology = \"jan99\"\nx = 0\ny = "
                                          "0\nheight = 9\ndata = \"1\"\n")},
      {"coordinate far out",
       minimalPlugin(size, "[[layout]]\nkind = \"line\"\nx1 = 0\ny1 = 0\nx2 = 99999\ny2 = 1\n")},
      {"broken UTF-8",
       "format = \"dez4-ticket 1\"\nnotes = \"\xff\xfe\"\n[info]\nPrevWidth = 1\nPrevHeight = 1\n"},
      {"Shift-JIS text",
       "format = \"dez4-ticket 1\"\nnotes = \"\x90\xae\x97\x9d\x8c\x94\"\n[info]\nPrevWidth = 1\nPrevHeight "
       "= 1\n"},
      {"over 256 KiB", minimalPlugin() + "# " + QByteArray(256 * 1024, 'x') + "\n"},
  };
  for (const BadPlugin &c : cases) {
    const TicketPluginRead read = parseTicketPlugin(c.bytes);
    EXPECT_FALSE(read.ok()) << c.what;
    // A refusal must also carry a reason, whatever the kind of fault.
    EXPECT_FALSE(read.reason.isEmpty()) << c.what;
  }
}

// Each kind of item checks its own keys: the item as written is taken, and
// the same item with a key misspelt is refused, naming that key.
TEST(TicketPluginReader, aMisspeltKeyIsRefusedInEveryKindOfItem) {
  const QByteArray size = "PrevWidth = 100\nPrevHeight = 40\n";
  struct ItemCase {
    const char *kind;
    QByteArray item;
    const char *misspelt;
  };
  const ItemCase cases[] = {
      {"line", "kind = \"line\"\nx1 = 0\ny1 = 0\nx2 = 9\ny2 = 9\n", "colour = \"#000000\"\n"},
      {"box", "kind = \"box\"\nx = 0\ny = 0\nwidth = 9\nheight = 9\n", "fil = \"#000000\"\n"},
      {"text", "kind = \"text\"\nx = 0\ny = 0\nwidth = 9\nheight = 9\ntext = \"{stop}\"\n", "sise = 12\n"},
      {"barcode", "kind = \"barcode\"\nsymbology = \"qr\"\nx = 0\ny = 0\ndata = \"{number}\"\n",
       "modul = 2\n"},
  };
  for (const ItemCase &c : cases) {
    // The item must pass without the extra key first; otherwise the refusal below could have
    // another cause.
    EXPECT_TRUE(parseTicketPlugin(minimalPlugin(size, "[[layout]]\n" + c.item)).ok()) << c.kind;
    const TicketPluginRead read =
        parseTicketPlugin(minimalPlugin(size, "[[layout]]\n" + c.item + c.misspelt));
    EXPECT_FALSE(read.ok()) << c.kind;
    // Takes the key up to the first space: "modul = 2" gives "modul".
    const QString key = QString::fromUtf8(c.misspelt).section(QLatin1Char(' '), 0, 0);
    // The quotes are part of the search so that the exact key must be named: "fil" would otherwise
    // also be found inside "fill".
    EXPECT_TRUE(read.reason.contains(QLatin1Char('"') + key + QLatin1Char('"')))
        << c.kind << ": " << read.reason.toStdString();
  }
}

TEST(TicketPluginReader, exactlyTheBoundsAreAccepted) {
  const QByteArray size = "PrevWidth = 1000\nPrevHeight = 1000\n";
  // 500 items pass here, while the refused cases above hold 501.
  EXPECT_TRUE(parseTicketPlugin(minimalPlugin(size, items(500))).ok());
  QByteArray full = minimalPlugin(size);
  // Fills the file with a comment, which adds bytes but no content. The 2 subtracted are the "#"
  // and the line end, so the total is exactly 262144 bytes.
  full += "#" + QByteArray(256 * 1024 - full.size() - 2, 'x') + "\n";
  ASSERT_EQ(full.size(), 256 * 1024);
  EXPECT_TRUE(parseTicketPlugin(full).ok());
}

// Gives each test its own temporary folder, removed with the fixture, so names like "t.4SP" cannot
// meet files of another test.
class TicketPluginFileTest : public testing::Test {
 protected:
  QString path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir_;
};

TEST_F(TicketPluginFileTest, whateverLiesAtThePathIsReadInBoundedTime) {
  // A 100 MB file (sparse, so the test writes nothing), a folder, a pipe
  // without a writer, a device and a missing file.
  QFile big(path("big.4SP"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // The file begins with a well-formed plug-in, so its first bytes alone do not show that it must
  // be refused.
  ASSERT_TRUE(big.write(minimalPlugin()) > 0);
  ASSERT_TRUE(big.resize(100 * 1024 * 1024));
  big.close();
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.4SP")));
  // Opening a pipe for reading normally blocks until a writer opens it, and no writer ever comes
  // here.
  ASSERT_EQ(::mkfifo(path("pipe.4SP").toLocal8Bit().constData(), 0600), 0);

  QElapsedTimer clock;
  clock.start();
  for (const QString &p : {path("big.4SP"), path("folder.4SP"), path("pipe.4SP"), QStringLiteral("/dev/zero"),
                           path("missing.4SP"), QString()}) {
    // A fresh, zeroed info for each path, so the width of 0 shows that a refused path left no
    // value behind.
    PlgInfo info{};
    EXPECT_EQ(ticketPluginInfo(p, info), 0) << p.toStdString();
    EXPECT_EQ(info.PrevWidth, 0);
  }
  // Generous: a read that follows the pipe or the 100 MB would never end here.
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(TicketPluginFileTest, aChangedFileIsReadAgainAndAnUnchangedOneIsNot) {
  const QString p = path("t.4SP");
  test::writeFile(p, minimalPlugin("PrevWidth = 100\nPrevHeight = 40\n"));
  const TicketPluginRead first = loadTicketPlugin(p);
  ASSERT_TRUE(first.ok());
  // Compares the pointers, not the contents: the same object shows that the unchanged file was not
  // parsed a second time.
  EXPECT_EQ(loadTicketPlugin(p).plugin, first.plugin);

  // 300 has as many digits as 100, so the file keeps its length and a comparison of sizes alone
  // would miss the change.
  test::writeFile(p, minimalPlugin("PrevWidth = 300\nPrevHeight = 40\n"));
  QFile touched(p);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  // Moves the modification time 5 seconds ahead, because two writes in quick succession can get
  // the same time on a file system with coarse time stamps.
  ASSERT_TRUE(
      touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  touched.close();
  PlgInfo info{};
  ASSERT_EQ(ticketPluginInfo(p, info), 1);
  EXPECT_EQ(info.PrevWidth, 300);

  // The plug-in was loaded just before, so this shows that a removed file is not answered from
  // what was kept.
  QFile::remove(p);
  EXPECT_EQ(ticketPluginInfo(p, info), 0);
}

}  // namespace
}  // namespace dez4
