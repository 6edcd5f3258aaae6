#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>

namespace dez4 {

// Where the board's server listens, from the option "--serve [ADDRESS:]PORT".
struct ServeAddress {
  QHostAddress address{QHostAddress::LocalHost};
  quint16 port = 0;

  bool isLoopback() const { return address.isLoopback(); }
};

// Reads "PORT", "ADDRESS:PORT" or "[IPv6]:PORT". ADDRESS is an IP address or
// "localhost"; PORT is 0 (any free port) to 65535. Without ADDRESS the server
// listens on 127.0.0.1 only. Nothing is looked up on the network.
std::optional<ServeAddress> parseServeAddress(const QString &text);

}  // namespace dez4
