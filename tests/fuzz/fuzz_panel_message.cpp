// What a page or client sends the board's server, under libFuzzer: the
// operator page's messages, a request's head and its Host and Origin
// fields. Any bytes give a command or none, a head or none, never a crash;
// a message read as a command names it back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "remote/http_request_head.h"
#include "remote/panel_command.h"
#include "remote/served_hosts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

  const std::optional<dez4::PanelCommand> command = dez4::parsePanelMessage(bytes);
  if (command) {
    const QByteArray again = "{\"press\":\"" + dez4::panelCommandName(*command).toLatin1() + "\"}";
    if (dez4::parsePanelMessage(again) != command) std::abort();
  }

  constexpr qsizetype kLimit = 16 * 1024;
  const dez4::HeadScan scan = dez4::scanRequestHead(bytes, kLimit);
  if (scan.progress == dez4::HeadProgress::Complete && (scan.length > kLimit || scan.length > bytes.size()))
    std::abort();
  const std::optional<dez4::HttpRequestHead> head = dez4::parseRequestHead(
      scan.progress == dez4::HeadProgress::Complete ? bytes.first(scan.length) : bytes);
  static const dez4::ServedHosts hosts(
      {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1")}, 8080);
  if (head) {
    if (head->target.isEmpty() || head->target.front() != '/') std::abort();
    (void)head->keepsAlive();
    (void)head->hasBody();
    (void)head->path();
    (void)head->query();
    (void)hosts.allowsHost(head->field("host"));
    (void)hosts.allowsOrigin(head->field("origin"));
  }
  (void)hosts.allowsHost(bytes);
  (void)hosts.allowsOrigin(bytes);
  return 0;
}
