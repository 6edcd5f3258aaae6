#include "app/remote_board.h"

#include <cstdio>

#include "app/program.h"
#include "app/remote_board_bridge.h"
#include "remote/remote_board_server.h"

namespace dez4 {

namespace {

void print(std::FILE *stream, const QString &text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

RemoteBoard::RemoteBoard() : server_(std::make_unique<RemoteBoardServer>()) {}

RemoteBoard::~RemoteBoard() {
  bridge_.reset();
  server_.reset();
}

bool RemoteBoard::listen(const ServeAddress &where) {
  if (!server_->listen(where)) {
    print(stderr,
          QStringLiteral("dez4: %1 ポート %2 で待ち受けできません / cannot listen on %1 port %2: %3\n")
              .arg(where.address.toString())
              .arg(where.port)
              .arg(server_->errorString()));
    return false;
  }
  where_ = where;
  print(stderr, networkWarning(where));
  return true;
}

QString RemoteBoard::networkWarning(const ServeAddress &where) {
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

void RemoteBoard::attach(Program &program) {
  bridge_ = std::make_unique<RemoteBoardBridge>(program.board(), program.controlPanel(), *server_);
  QString versionLines = addressLines();
  versionLines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  program.controlPanel().setVersionNote(versionLines);
  print(stdout, addressLines());
}

}  // namespace dez4
