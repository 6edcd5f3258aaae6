/*
 * Runs the board's web server and tells the user where to find it. listen comes first and opens
 * the port; attach then ties the server to the windows, fills the version box and prints the
 * addresses. Whether standard output is a terminal decides what is printed: the keys and a QR code
 * there, elsewhere the addresses without keys and a note on standard error. The note names the key
 * file only if setKeyFile was called before attach.
 */
#include "app/remote_board.h"

#include <QRegularExpression>
#include <QUrl>
#include <cstdio>

#include "app/address_qr.h"
#include "app/passenger_stop_entry.h"
#include "app/program.h"
#include "app/remote_board_bridge.h"
#include "platform/message_box.h"
#include "platform/terminal.h"
#include "remote/remote_board_server.h"

namespace dez4 {

namespace {

void print(std::FILE *stream, const QString &text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  // Output to a pipe is held in a buffer, so without the flush a script waiting for the addresses
  // might not see them yet.
  std::fflush(stream);
}

}  // namespace

namespace {

// The QR code's modules in the version box, in pixels.
constexpr int kQrModulePixels = 3;

}  // namespace

RemoteBoard::RemoteBoard() : server_(std::make_unique<RemoteBoardServer>()) {}

RemoteBoard::RemoteBoard(const AccessKey &key) : server_(std::make_unique<RemoteBoardServer>(key, nullptr)) {}

QString RemoteBoard::operatorKeyName() { return QStringLiteral("operator"); }

RemoteBoard::~RemoteBoard() {
  // The bridge holds a reference to the server, so it has to go first.
  bridge_.reset();
  server_.reset();
}

bool RemoteBoard::listen(const ServeAddress &where) {
  if (!server_->listen(where)) {
    // %1 and %2 each stand twice, once per language, and one arg call fills both places.
    const QString reason =
        QStringLiteral("%1 ポート %2 で待ち受けできません / cannot listen on %1 port %2: %3")
            .arg(where.address.toString())
            .arg(where.port)
            .arg(server_->errorString());
    print(stderr, QStringLiteral("dez4: ") + reason + u'\n');
    showMessage(reason + QStringLiteral("\n\nほかのポートを --serve で指定してください。\n"
                                        "Give another port with --serve."),
                QString(), MessageButtons::Ok, MessageIcon::Error);
    return false;
  }
  where_ = where;
  print(stderr, networkWarning(where));
  return true;
}

QString RemoteBoard::networkWarning(const ServeAddress &where) {
  // Printing the empty text writes nothing, so listen need not test for a loopback address itself.
  if (where.isLoopback()) return {};
  return QStringLiteral(
             "dez4: 警告: "
             "盤面はネットワークから見えます（%1）。操作パネルの鍵を知る人は誰でも操作できます。\n"
             "dez4: warning: the board is reachable from the network (%1); "
             "anyone with the panel's key can drive it.\n")
      .arg(where.address.toString());
}

QString RemoteBoard::addressLines() const {
  return QStringLiteral("board: ") + server_->boardUrl().toString() + QStringLiteral("\n") +
         QStringLiteral("panel: ") + server_->panelUrl().toString() + QStringLiteral("\n");
}

QString RemoteBoard::printedLines() const {
  if (standardOutputIsTerminal()) return addressLines();
  QUrl panel = server_->panelUrl();
  // A null string removes the query with its question mark, so /panel?key=abc becomes /panel; an
  // empty string that is not null would leave a bare question mark.
  panel.setQuery(QString());
  return QStringLiteral("board: ") + server_->boardUrl().toString() + QStringLiteral("\n") +
         QStringLiteral("panel: ") + panel.toString() + QStringLiteral("\n");
}

QString RemoteBoard::keyNote() const {
  if (keyFile_.isEmpty())
    return QStringLiteral(
        "dez4: 操作パネルの鍵は「ﾊﾞｰｼﾞｮﾝ」の画面にあります。\n"
        "dez4: the panel's key is shown in the ﾊﾞｰｼﾞｮﾝ box of the control panel.\n");
  return QStringLiteral(
             "dez4: 操作パネルの鍵は「ﾊﾞｰｼﾞｮﾝ」の画面と鍵ファイル %1 にあります。\n"
             "dez4: the panel's key is shown in the ﾊﾞｰｼﾞｮﾝ box of the control panel and kept in %1.\n")
      .arg(keyFile_);
}

void RemoteBoard::attach(Program &program) {
  bridge_ = std::make_unique<RemoteBoardBridge>(program.board(), program.controlPanel().commands(), *server_);
  QString versionLines = addressLines();
  versionLines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  program.controlPanel().setVersionNote(versionLines);
  const AddressQr qr = addressQr(server_->panelUrl().toString());
  program.controlPanel().setVersionPicture(addressQrImage(qr, kQrModulePixels));
  // Comes after the version note and picture are set, because it replaces both when the stop
  // request is on; in the other order the stop address would be overwritten.
  attachPassengerStop(server_->passengers(), program.controlPanel(), server_->boardUrl(), versionLines,
                      addressQrImage(qr, kQrModulePixels));
  // One write, so that a script reading the lines gets them together. Away
  // from a terminal (a session log) the keys stay out of it, the stop page's
  // as the panel's.
  QString stopLine = passengerStopLine(server_->passengers(), program.controlPanel(), server_->boardUrl());
  // The match ends at the first white space, so "stop?key=abc" becomes "stop" and the line break
  // after it stays.
  if (!standardOutputIsTerminal()) stopLine.remove(QRegularExpression(QStringLiteral("\\?key=\\S*")));
  print(stdout, printedLines() + stopLine);
  // Scripts that read the addresses get only the address lines.
  if (standardOutputIsTerminal())
    print(stdout, addressQrText(qr));
  else
    print(stderr, keyNote());
}

}  // namespace dez4
