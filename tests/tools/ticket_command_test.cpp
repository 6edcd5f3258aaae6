// dez4-data ticket, run as the real program.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/barcode_reader.h"
#include "tests/tools/tool_run.h"

namespace dez4 {
namespace {

using test::ToolRun;

// No locale is passed, so runProgram's default "C" applies. The property lines and the plugin
// error are expected in Japanese all the same.
ToolRun runTool(const QStringList &arguments) {
  return test::runProgram(QStringLiteral(DEZ4_DATA_PROGRAM), arguments);
}

const QString kBarcode = QStringLiteral(DEZ4_SAMPLES "/plugins/barcode.4SP");
const QString kPlain = QStringLiteral(DEZ4_SAMPLES "/plugins/plain.4SP");

TEST(Dez4DataTicket, infoPrintsThePropertyLines) {
  const ToolRun run = runTool({QStringLiteral("ticket"), QStringLiteral("--info"), kPlain});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The whole output is compared, so the wording, the order and the uneven punctuation of the last
  // line are all fixed.
  EXPECT_EQ(run.out,
            QStringLiteral("日付の印字 ---> 可能\n時刻の印字 ---> 可能\n系統番号の印字 ---> 不可\n"
                           "停名の印字 ---> 可能\nバーコード印字 ---> 不可\n社名切り替え:---> 不可\n"));
}

TEST(Dez4DataTicket, aFileThatIsNotAPluginIsExitOneWithTheReason) {
  // A fare file stands in for the plugin: it exists and can be read, so the failure concerns its
  // contents. The message must give both the general reason and a line in the file.
  const ToolRun run =
      runTool({QStringLiteral("ticket"), QStringLiteral("--info"), QStringLiteral(DEZ4_SAMPLES "/12.hy3")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.contains(QStringLiteral("指定したファイルはプラグインでないか、内容が不正です")))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("line "))) << run.err.toStdString();
}

TEST(Dez4DataTicket, drawsTheTicketIntoAPictureOfThePreviewSize) {
  const QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("t.png"));
  const ToolRun run = runTool(
      {QStringLiteral("ticket"), kBarcode, QStringLiteral("--stop"), QStringLiteral("市役所前"),
       QStringLiteral("--date"), QStringLiteral("03-25-2009"), QStringLiteral("--time"),
       QStringLiteral("09:41:05"), QStringLiteral("--route"), QStringLiteral("305"),
       QStringLiteral("--number"), QStringLiteral("17"), QStringLiteral("--row"), QStringLiteral("17"),
       QStringLiteral("--company"), QStringLiteral("2"), QStringLiteral("-o"), out});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage image(out);
  // The picture takes its size from the plugin's preview size, with no option to set it here.
  EXPECT_EQ(image.size(), QSize(220, 93));
  // The code is read back from the saved pixels. Route 305 appears as 0305 and 17 as 0017, each
  // padded to four digits. 17 is given here as both the number and the row.
  EXPECT_EQ(test::readBarcodes(image), QStringList(QStringLiteral("CODE-128:03050017")));
}

// A picture is written once: it holds every bar code, not only those the
// preview's budget of one drawing allows.
TEST(Dez4DataTicket, thePictureHoldsEveryBarcodeOfAPluginWithMany) {
  const QTemporaryDir dir;
  // The canvas of 750 by 300 holds a grid of five columns and two rows, with cells of 150 pixels.
  QByteArray toml = "format = \"dez4-ticket 1\"\n[info]\nPrevWidth = 750\nPrevHeight = 300\n";
  for (int i = 0; i < 10; ++i) {
    // Each code starts with its own digit, and the letters are shifted by i, so no two codes hold
    // the same data: code 0 goes on with c, code 1 with d. At 1000 bytes each, they are costly to
    // draw.
    QByteArray data = QByteArray::number(i) + ':';
    while (data.size() < 1000) data += char('a' + (data.size() + i) % 26);
    // Code 7 lands in column 2 of row 1, at x = 300 and y = 150.
    toml += "[[layout]]\nkind = \"barcode\"\nsymbology = \"qr\"\nx = " + QByteArray::number(i % 5 * 150) +
            "\ny = " + QByteArray::number(i / 5 * 150) + "\ndata = \"" + data + "\"\n";
  }
  const QString plugin = dir.filePath(QStringLiteral("many.4SP"));
  QFile file(plugin);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(toml);
  // Closed so that the bytes are on disk before the other process opens the file.
  file.close();
  const QString out = dir.filePath(QStringLiteral("t.png"));
  const ToolRun run = runTool({QStringLiteral("ticket"), plugin, QStringLiteral("-o"), out});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage image(out);
  for (int i = 0; i < 10; ++i) {
    // The area is 10 pixels smaller than the cell on the right and at the bottom, so ink from a
    // neighbouring code is not taken for this one's.
    const QRect area(i % 5 * 150, i / 5 * 150, 140, 140);
    bool inked = false;
    // Both loops stop at the first dark pixel. This shows that something was drawn in the cell,
    // not that the code can be read.
    for (int y = area.top(); y <= area.bottom() && !inked; ++y)
      for (int x = area.left(); x <= area.right() && !inked; ++x) inked = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inked) << "code " << i;
  }
}

TEST(Dez4DataTicket, usageMistakesAreExitTwoAndWriteNothing) {
  const QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("t.png"));
  // Missing plugin, missing output, a time without seconds, a number over the accepted range, a
  // route that is not a number, a negative company, an unknown option, two plugins, and -o without
  // its value. Each faulty value comes with a valid plugin and output, so nothing else can be the
  // cause of the refusal.
  const QStringList cases[] = {
      {QStringLiteral("ticket")},
      {QStringLiteral("ticket"), kBarcode},
      {QStringLiteral("ticket"), kBarcode, QStringLiteral("--time"), QStringLiteral("9:41"),
       QStringLiteral("-o"), out},
      {QStringLiteral("ticket"), kBarcode, QStringLiteral("--number"), QStringLiteral("40000"),
       QStringLiteral("-o"), out},
      {QStringLiteral("ticket"), kBarcode, QStringLiteral("--route"), QStringLiteral("x"),
       QStringLiteral("-o"), out},
      {QStringLiteral("ticket"), kBarcode, QStringLiteral("--company"), QStringLiteral("-2"),
       QStringLiteral("-o"), out},
      {QStringLiteral("ticket"), kBarcode, QStringLiteral("--colour"), QStringLiteral("red"),
       QStringLiteral("-o"), out},
      {QStringLiteral("ticket"), kBarcode, kPlain, QStringLiteral("-o"), out},
      {QStringLiteral("ticket"), kBarcode, QStringLiteral("-o")},
  };
  for (const QStringList &args : cases) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
    EXPECT_FALSE(run.err.isEmpty());
  }
  // One look after the loop is enough, because a picture written by any of the cases would still
  // be there.
  EXPECT_FALSE(QFile::exists(out));
}

TEST(Dez4DataTicket, aBadPluginWritesNoPicture) {
  const QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("t.png"));
  // The folder itself is passed as the plugin. The command line is complete, so this is exit 1 and
  // not 2.
  const ToolRun run = runTool({QStringLiteral("ticket"), dir.path(), QStringLiteral("-o"), out});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace dez4
