/*
 * Presses the control panel's backlight buttons and checks the board's label colours, its picture
 * and the error messages, then loads picture files on their own to check the failure numbers
 * behind those messages. In the panel tests the settings come first, a press applies them, and the
 * board and the caught messages are read afterwards. State 0 goes with the PanelOff settings, 1
 * with PanelOn1 and 2 with PanelOn2. Files are written into a temporary folder that goes with each
 * test, several of them cut short, locked or no regular file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <QFile>
#include <QTemporaryDir>

#include "app/built_in_panel_picture.h"
#include "app/panel_backlight.h"
#include "app/panel_picture_file.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/app/panel_picture_fixtures.h"

namespace dez4::test {
namespace {

// The tail of the message for failure 481, shared by the panel test and the table of failure
// texts. Its leading full-width space belongs to the text.
const QString kNotAPicture = QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");

// The board and control panel with the built-in picture in the board and
// its three holders, as the program's start leaves them.
class BacklightTest : public ControlPanelTest {
 protected:
  BacklightTest() {
    const QImage builtIn = BuiltInPanelPicture::image();
    board.setPicture(builtIn);
    for (int i = 0; i < 3; ++i) board.imgRes(i) = builtIn;
  }
  QString s(const char *name) { return QString::fromLatin1(name); }
  QString picturePath(const char *name) { return pictures.filePath(QString::fromLatin1(name)); }
  // Without this the user's files are ignored, as the automatic test shows, so a test that expects
  // one to be read calls this before the press.
  void chooseIndividually() { settings.setSelected(s("PanelIndividual"), true); }
  void press(int state) { click(panel.Option4(state)); }
  // Label 0, the spare one, is left out: it keeps its colour whatever is pressed.
  bool labelsAre(OleColor color) {
    for (int i = 1; i <= 40; ++i)
      if (board.lblSeiriNum(i).color != color) return false;
    return true;
  }

  QTemporaryDir pictures;
};

TEST_F(BacklightTest, buttonsRecolourTheLabelsAtOnce) {
  EXPECT_TRUE(labelsAre(0x008000));
  press(1);
  EXPECT_TRUE(labelsAre(0x00C000));
  settings.setColor(s("TicketNumberColorOn2"), 0xC0FFC0);
  press(2);
  EXPECT_TRUE(labelsAre(0xC0FFC0));
  press(0);
  EXPECT_TRUE(labelsAre(0x008000));
  // The hidden spare label never changes colour.
  EXPECT_EQ(board.lblSeiriNum(0).color, 0x008000u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(BacklightTest, automaticPanelsShowTheBuiltInFaceWhateverTheFilesSay) {
  const QString red = writePicture(picturePath("red.bmp"), QSize(40, 20), Qt::red, "BMP");
  settings.setText(s("PanelOn1File"), red);
  settings.setSelected(s("PanelOn1User"), true);
  // Green sets holder 1 apart from both the built-in face and the red file, so the comparison
  // after the press tells which of the three was shown.
  board.imgRes(1) = QImage(QSize(8, 8), QImage::Format_RGB32);
  board.imgRes(1).fill(Qt::green);
  press(1);
  EXPECT_EQ(board.picture(), board.imgRes(1));
  press(0);
  EXPECT_EQ(board.picture(), BuiltInPanelPicture::image());
  EXPECT_TRUE(messages.empty());
}

TEST_F(BacklightTest, individualUserFileShowsAndBuiltInReturns) {
  chooseIndividually();
  const QString red = writePicture(picturePath("red.bmp"), QSize(40, 20), Qt::red, "BMP");
  settings.setText(s("PanelOn1File"), red);
  settings.setSelected(s("PanelOn1User"), true);
  press(1);
  EXPECT_EQ(board.picture().size(), QSize(40, 20));
  EXPECT_EQ(board.picture().pixelColor(3, 3), QColor(Qt::red));
  EXPECT_TRUE(labelsAre(0x00C000));
  // PanelOffUser was never selected, so state 0 goes back to the built-in face although state 1
  // has a file.
  press(0);  // PanelOffBuiltIn
  EXPECT_EQ(board.picture(), BuiltInPanelPicture::image());
  EXPECT_TRUE(messages.empty());
}

TEST_F(BacklightTest, emptyOrMissingUserFileKeepsThePictureSilently) {
  chooseIndividually();
  settings.setSelected(s("PanelOn2User"), true);
  // A picture of its own, so that falling back to the built-in one shows.
  QImage before(QSize(30, 20), QImage::Format_RGB32);
  before.fill(Qt::magenta);
  // No name, a missing file and a folder. The loader alone gives 53 for a missing file and 75 for
  // a folder, yet the panel must stay silent here, while a pipe, also 75, is reported: the number
  // alone does not decide whether a message appears.
  for (const QString &path : {QString(), picturePath("gone.bmp"), pictures.path()}) {
    // Set anew in each round, because the press of 0 that ends a round replaces the picture.
    board.setPicture(before);
    settings.setText(s("PanelOn2File"), path);
    settings.setColor(s("TicketNumberColorOn2"), 0x0000FF);
    press(2);
    EXPECT_EQ(board.picture(), before) << path.toStdString();
    EXPECT_TRUE(labelsAre(0x0000FF));
    settings.setColor(s("TicketNumberColorOn2"), 0x00C000);
    press(0);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(BacklightTest, aTextFileNamedBmpIsReportedAndTheLabelsStillChange) {
  chooseIndividually();
  settings.setText(s("PanelOn1File"), writeBytes(picturePath("note.bmp"), "this is not a picture\r\n"));
  settings.setSelected(s("PanelOn1User"), true);
  const QImage before = board.picture();
  press(1);
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("エラーです。\r\n\r\nエラーコード：481") + kNotAPicture);
  EXPECT_EQ(messages.last().caption, QStringLiteral("エラー"));
  EXPECT_EQ(messages.last().icon, MessageIcon::Error);
  EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
  EXPECT_EQ(board.picture(), before);
  EXPECT_TRUE(labelsAre(0x00C000));
}

TEST_F(BacklightTest, aPictureCutShortOrAPipeIsReportedAndTheOldPictureStays) {
  chooseIndividually();
  settings.setSelected(s("PanelOn1User"), true);
  const QByteArray bmp = bmp24(60, 40, [](int, int) { return QColor(Qt::red); });
  // Nothing ever writes to this pipe. An ordinary blocking open for reading waits for a writer, so
  // a loader that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(picturePath("pipe.bmp")).constData(), 0600), 0);
  const struct {
    QString file;
    int failure;
  } cases[] = {
      {writeBytes(picturePath("cut.bmp"), bmp.left(bmp.size() / 2)), 481},
      {picturePath("pipe.bmp"), 75},
  };
  QImage before(QSize(30, 20), QImage::Format_RGB32);
  before.fill(Qt::magenta);
  for (const auto &c : cases) {
    board.setPicture(before);
    settings.setText(s("PanelOn1File"), c.file);
    messages.clear();
    // The second round presses the button that is already chosen; it must load and report again
    // all the same.
    press(1);
    ASSERT_EQ(messages.count(), 1) << c.file.toStdString();
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("エラーです。\r\n\r\nエラーコード：") +
                                                QString::number(c.failure)))
        << messages.last().text.toStdString();
    EXPECT_EQ(board.picture(), before) << c.file.toStdString();
    EXPECT_TRUE(labelsAre(0x00C000));
  }
}

TEST_F(BacklightTest, pictureStandsAtTheTopLeftOverTheGrey) {
  chooseIndividually();
  settings.setSelected(s("PanelOffUser"), true);
  settings.setText(s("PanelOffFile"), writeBytes(picturePath("small.gif"), gifOfColor(30, 20, Qt::blue)));
  press(0);
  QImage shot = board.grab().toImage();
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::blue));
  EXPECT_EQ(shot.pixelColor(5, 100), QColor(0xC8, 0xC8, 0xC8));

  settings.setText(s("PanelOffFile"),
                   writePicture(picturePath("large.jpg"), QSize(900, 500), Qt::white, "JPEG"));
  press(0);
  shot = board.grab().toImage();
  EXPECT_EQ(board.picture().size(), QSize(900, 500));
  // JPEG is lossy, so the last pixel need only be nearly white. Grey 0xC8, which is 200, would
  // fail and show that the picture does not reach the corner.
  EXPECT_GE(qGray(shot.pixel(shot.width() - 1, shot.height() - 1)), 250);
  EXPECT_TRUE(messages.empty());
}

TEST(BacklightFailureText, appendsTheTextOfTheFailuresClass) {
  const QString head = QStringLiteral("エラーです。\r\n\r\nエラーコード：");
  const QString internal =
      QStringLiteral("　内部的なエラーです。みなも舎へ報告してください。エラー場所：frmCtl.Option4_Click()");
  const QString notFound = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
  const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
  // Numbers outside the three classes, such as 9 and 380, get the head and the number with nothing
  // after them.
  const struct {
    int number;
    QString appended;
  } cases[] = {{7, internal},       {28, internal}, {51, internal},  {53, notFound},
               {75, notFound},      {76, notFound}, {57, device},    {68, device},
               {481, kNotAPicture}, {9, QString()}, {380, QString()}};
  for (const auto &c : cases)
    EXPECT_EQ(backlightFailureText(c.number), head + QString::number(c.number) + c.appended) << c.number;
}

class PanelPictureFileTest : public ::testing::Test {
 protected:
  QString path(const char *name) { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(PanelPictureFileTest, readsBmpGifAndJpegByTheirContent) {
  // A null format marks the GIF, which is made from bytes because Qt reads GIF but does not write
  // it. The last case holds JPEG data under a .bmp name.
  const struct {
    const char *name;
    const char *format;
  } cases[] = {{"a.bmp", "BMP"}, {"b.gif", nullptr}, {"c.jpg", "JPEG"}, {"jpeg-named.bmp", "JPEG"}};
  for (const auto &c : cases) {
    const QString file = c.format ? writePicture(path(c.name), QSize(21, 13), Qt::red, c.format)
                                  : writeBytes(path(c.name), gifOfColor(21, 13, Qt::red));
    const PanelPictureLoad load = loadPanelPicture(file);
    EXPECT_EQ(load.failure, 0) << c.name;
    EXPECT_EQ(load.picture.size(), QSize(21, 13)) << c.name;
  }
}

TEST_F(PanelPictureFileTest, failuresByClass) {
  const QByteArray jpeg = [&] {
    writePicture(path("whole.jpg"), QSize(64, 64), Qt::red, "JPEG");
    QFile f(path("whole.jpg"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  const QByteArray bmp = bmp24(64, 64, [](int, int) { return QColor(Qt::red); });
  // Cut in its scan, which Qt's reader fills with grey without a word.
  const QByteArray bigJpeg = [&] {
    writePicture(path("big.jpg"), QSize(200, 200), Qt::blue, "JPEG");
    QFile f(path("big.jpg"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.bmp")).constData(), 0600), 0);
  // 53 is a missing file in a folder that exists, 76 a missing folder, 75 something that is there
  // but is no regular file, and 481 a regular file that yields no whole picture, even a BMP one
  // byte short. /dev/zero has no end, so a loader that read it through would never return.
  const struct {
    QString file;
    int failure;
  } cases[] = {
      {path("missing.bmp"), 53},
      {dir.filePath(QStringLiteral("no-such-folder/a.bmp")), 76},
      {dir.path(), 75},
      {writeBytes(path("text.bmp"), "plain text"), 481},
      {writeBytes(path("empty.bmp"), QByteArray()), 481},
      {writeBytes(path("cut.jpg"), jpeg.left(40)), 481},
      {writeBytes(path("half.jpg"), bigJpeg.left(bigJpeg.size() / 2)), 481},
      {writeBytes(path("cut.bmp"), bmp.left(bmp.size() - 1)), 481},
      {writeBytes(path("huge.bmp"), bmpHeaderOnly(20000, 20000)), 481},
      {path("pipe.bmp"), 75},
      {QStringLiteral("/dev/zero"), 75},
  };
  for (const auto &c : cases) {
    const PanelPictureLoad load = loadPanelPicture(c.file);
    EXPECT_EQ(load.failure, c.failure) << c.file.toStdString();
    EXPECT_TRUE(load.picture.isNull()) << c.file.toStdString();
  }
}

// Beyond 8192 pixels a side only the part the board shows is decoded: the
// picture is cut as the board cuts any picture, and memory stays bounded.
TEST_F(PanelPictureFileTest, aHugePictureIsCutToWhatTheBoardShows) {
  const QSize shown(622, 314);
  // The red block is 4 wide and 3 high, so that swapped axes or reversed rows would show.
  auto corner = [](int x, int y) { return x < 4 && y < 3 ? QColor(Qt::red) : QColor(Qt::blue); };
  // A sparse 20000 x 20000 BMP (1.2 GB, nothing written but its top rows).
  const int hugeSide = 20000;
  // BMP rows are padded to a multiple of 4 bytes; 20000 * 3 = 60000 needs no padding. The last row
  // then starts at 54 + 60000 * 19999 = 1199940054.
  const qint64 stride = (hugeSide * 3 + 3) / 4 * 4;
  {
    // The enclosing braces close the file, and so flush it, before the loader opens it.
    QFile f(path("huge.bmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray header = bmpHeaderOnly(hugeSide, hugeSide);
    ASSERT_EQ(f.write(header), 54);
    ASSERT_TRUE(f.resize(54 + stride * hugeSide));
    // The top row of a bottom-up file is its last.
    ASSERT_TRUE(f.seek(54 + stride * (hugeSide - 1)));
    // Two red pixels in BMP's blue, green, red order. The length is given because the data starts
    // with a zero byte, at which a plain C string would end.
    ASSERT_EQ(f.write(QByteArray("\x00\x00\xFF\x00\x00\xFF", 6)), 6);
  }
  QImage wideJpeg(QSize(9000, 40), QImage::Format_RGB32);
  wideJpeg.fill(Qt::blue);
  ASSERT_TRUE(wideJpeg.save(path("wide.jpg"), "JPEG"));
  // Each side is cut by itself to the smaller of its own length and the shown one: 8193 x 5
  // becomes 622 x 5, and 3 x 9000 becomes 3 x 314. The negative height stands for a BMP whose rows
  // run from the top down.
  const struct {
    QString file;
    QSize size;
    QColor topLeft;
  } cases[] = {
      {writeBytes(path("wide.bmp"), bmp24(8193, 5, corner)), QSize(622, 5), Qt::red},
      {writeBytes(path("tall-top-down.bmp"), bmp24(3, -9000, corner)), QSize(3, 314), Qt::red},
      {writeBytes(path("tall.bmp"), bmp24(7, 8200, corner)), QSize(7, 314), Qt::red},
      {path("huge.bmp"), shown, Qt::red},
      {path("wide.jpg"), QSize(622, 40), Qt::blue},
  };
  for (const auto &c : cases) {
    const PanelPictureLoad load = loadPanelPicture(c.file, shown);
    ASSERT_EQ(load.failure, 0) << c.file.toStdString();
    EXPECT_EQ(load.picture.size(), c.size) << c.file.toStdString();
    const QColor at = load.picture.pixelColor(0, 0);
    // Leaves room for JPEG's rounding, yet red taken for blue would differ by 255 + 255 = 510.
    EXPECT_LT(std::abs(at.red() - c.topLeft.red()) + std::abs(at.blue() - c.topLeft.blue()), 40)
        << c.file.toStdString();
  }
  // The part is the picture's own top-left corner, rows in their order.
  const PanelPictureLoad tall = loadPanelPicture(path("tall.bmp"), shown);
  EXPECT_EQ(tall.picture.pixelColor(3, 2), QColor(Qt::red));
  EXPECT_EQ(tall.picture.pixelColor(4, 2), QColor(Qt::blue));
  EXPECT_EQ(tall.picture.pixelColor(3, 3), QColor(Qt::blue));
}

// Root may read any file: run as root (as CI does), the load is made with
// the effective user set to nobody for its while, so that the permission is
// enforced, and root is taken back after it (the real and saved user stay root).
class EffectiveUserForAWhile {
 public:
  explicit EffectiveUserForAWhile(uid_t uid) : was_(::geteuid()) {
    // Stays false both when the user is already the wanted one and when the system refuses the
    // change; in either case there is nothing to take back.
    changed_ = was_ != uid && ::seteuid(uid) == 0;
  }
  ~EffectiveUserForAWhile() {
    if (changed_) {
      // EXPECT, since ASSERT returns from the function and cannot be used in a destructor. Were
      // the user not restored, later tests would run as nobody.
      EXPECT_EQ(::seteuid(was_), 0);
    }
  }
  EffectiveUserForAWhile(const EffectiveUserForAWhile &) = delete;
  EffectiveUserForAWhile &operator=(const EffectiveUserForAWhile &) = delete;
  bool changed() const { return changed_; }

 private:
  uid_t was_;
  bool changed_ = false;
};

TEST_F(PanelPictureFileTest, anUnreadableFileIsAnAccessFailure) {
  const QString file = writePicture(path("locked.bmp"), QSize(4, 4), Qt::red, "BMP");
  // The folder open to all, so that only the file's own permission refuses.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
  constexpr uid_t kNobody = 65534;
  // Declared outside the if so that the change lasts through the probe and the load. It ends with
  // the test body, before the fixture removes its folder.
  std::optional<EffectiveUserForAWhile> asNobody;
  if (::geteuid() == 0) {
    asNobody.emplace(kNobody);
    if (!asNobody->changed()) GTEST_SKIP() << "running as root without the right to change the effective user";
  }
  QFile probe(file);
  // If a plain open succeeds here, the loader's result would say nothing about permissions, so the
  // test stops first.
  ASSERT_FALSE(probe.open(QIODevice::ReadOnly)) << "the file's permission is not enforced";
  EXPECT_EQ(loadPanelPicture(file).failure, 75);
}

}  // namespace
}  // namespace dez4::test
