#pragma once

#include <QString>
#include <memory>

#include "remote/serve_address.h"

namespace dez4 {

class Program;
class RemoteBoardBridge;
class RemoteBoardServer;

// The board's server for one run of the program ("--serve"): listens before
// the windows exist, then ties itself to them. At start it prints the two
// addresses on standard output ("board: …", "panel: …") and puts them in the
// control panel's version text; an address reachable from other machines is
// announced on standard error.
class RemoteBoard {
 public:
  RemoteBoard();
  ~RemoteBoard();

  // False, with the reason on standard error, when the address cannot be used.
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

 private:
  std::unique_ptr<RemoteBoardServer> server_;
  std::unique_ptr<RemoteBoardBridge> bridge_;
  ServeAddress where_;
};

}  // namespace dez4
