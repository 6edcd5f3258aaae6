#pragma once

#include <QString>
#include <memory>

#include "remote/access_key.h"
#include "remote/serve_address.h"

namespace dez4 {

class Program;
class RemoteBoardBridge;
class RemoteBoardServer;

// The board's server for one run of the program ("--serve"): listens before
// the windows exist, then ties itself to them. At start it prints the two
// addresses on standard output ("board: …", "panel: …"); the panel's key and
// its address as a QR code only on a terminal, since a pipe or a file (the
// session log of a program started from a menu) may be read by others:
// there standard error says where the key is shown. It puts both addresses
// with the key in the control panel's version text and the QR code under
// it. An address reachable from other machines is announced on standard
// error.
class RemoteBoard {
 public:
  // With a fresh key, or the one kept for the operator page.
  RemoteBoard();
  explicit RemoteBoard(const AccessKey &key);
  ~RemoteBoard();

  // False when the address cannot be used, with the reason on standard
  // error and in a message box.
  bool listen(const ServeAddress &where);
  // Ties the server to the program's windows and prints the addresses.
  void attach(Program &program);

  RemoteBoardServer &server() { return *server_; }
  RemoteBoardBridge *bridge() { return bridge_.get(); }

  // What standard error says for an address other machines can reach;
  // empty for a loopback address.
  static QString networkWarning(const ServeAddress &where);

  // Both addresses, the key in the panel's: "board: http://…/" and
  // "panel: http://…/panel?key=…", as the version text shows them.
  QString addressLines() const;
  // What standard output is told at start: addressLines() on a terminal,
  // else the panel's address without its key.
  QString printedLines() const;
  // What standard error says when the key is not printed: where it is shown.
  QString keyNote() const;
  // The file the operator's key is kept in, named in keyNote().
  void setKeyFile(const QString &path) { keyFile_ = path; }

  // The name of the operator page's key file beside the settings file.
  static QString operatorKeyName();

 private:
  std::unique_ptr<RemoteBoardServer> server_;
  std::unique_ptr<RemoteBoardBridge> bridge_;
  ServeAddress where_;
  QString keyFile_;
};

}  // namespace dez4
