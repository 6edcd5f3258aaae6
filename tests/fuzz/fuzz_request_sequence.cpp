// One connection's bytes under libFuzzer, read as the board's server reads
// them: request heads one after another while the connection is kept alive,
// then, after a WebSocket request, the client's frames as the frame reader
// follows them, cut in pieces at the first byte's choosing. Any bytes give
// requests or a refusal, never a crash, a head beyond its bound, a read past
// the bytes or a step that does not move on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "remote/client_frame_reader.h"
#include "remote/http_request_head.h"

namespace {

constexpr qsizetype kLimit = 16 * 1024;

// The client's frames after the request that opened its WebSocket.
void readFrames(QByteArrayView stream, int piece) {
  dez4::ClientFrameReader reader;
  bool unmasked = false;
  while (!stream.isEmpty()) {
    const qsizetype size = std::min<qsizetype>(piece, stream.size());
    const dez4::ClientFrameReader::Seen seen = reader.read(stream.first(size));
    if (seen.pings < 0 || (unmasked && !seen.unmasked)) std::abort();
    unmasked = seen.unmasked;
    stream = stream.sliced(size);
  }
  if (reader.unmaskedSeen() != unmasked) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const int piece = 1 + data[0] % 64;
  const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  QByteArrayView waiting(bytes);
  for (int requests = 0; !waiting.isEmpty(); ++requests) {
    const dez4::HeadScan scan = dez4::scanRequestHead(waiting, kLimit);
    if (scan.progress != dez4::HeadProgress::Complete) return 0;  // waits, or 431
    if (scan.length <= 0 || scan.length > kLimit || scan.length > waiting.size()) std::abort();
    const std::optional<dez4::HttpRequestHead> head = dez4::parseRequestHead(waiting.first(scan.length));
    if (!head) return 0;  // 400, closed
    if (head->target.isEmpty() || head->target.front() != '/') std::abort();
    if (head->method.isEmpty() || head->version.isEmpty()) std::abort();
    if (head->path().size() + (head->query().isEmpty() ? 0 : head->query().size() + 1) > head->target.size())
      std::abort();
    waiting = waiting.sliced(scan.length);
    if (head->hasBody()) return 0;                                  // 413, closed
    if (head->method != "GET" && head->method != "HEAD") return 0;  // 405, closed
    if (head->fieldHasToken("upgrade", "websocket")) {
      readFrames(waiting, piece);
      return 0;
    }
    if (!head->keepsAlive()) return 0;
  }
  return 0;
}
