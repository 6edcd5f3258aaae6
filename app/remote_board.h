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
// addresses on standard output ("board: …", "panel: …"), and on a terminal
// the operator page's address as a QR code; it puts them in the control
// panel's version text and the QR code under it. An address reachable from
// other machines is announced on standard error.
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

  // The lines printed at start: "board: http://…/" and "panel: http://…/panel?key=…".
  QString addressLines() const;

  // The name of the operator page's key file beside the settings file.
  static QString operatorKeyName();

 private:
  std::unique_ptr<RemoteBoardServer> server_;
  std::unique_ptr<RemoteBoardBridge> bridge_;
  ServeAddress where_;
};

}  // namespace dez4
