// The feed fetcher's reading of a server's answer under libFuzzer: the head
// found and read, then the body's framing and coding fed in pieces of a
// size the input chooses. Any bytes give a head or a refusal and a feed or
// a named fault, never a crash, a hang or more than the bound kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ride/realtime_fetcher_body.h"
#include "ride/realtime_fetcher_head.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the piece size the body comes in (1 to 256).
  const qsizetype piece = qsizetype(data[0]) + 1;
  const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  const qsizetype end = dez4::findAnswerHeadEnd(bytes);
  if (end > bytes.size()) std::abort();
  // Found in two looks, split anywhere, the end is the same.
  if (end > 0 && dez4::findAnswerHeadEnd(bytes, end / 2) != end) std::abort();
  const QByteArrayView head = end < 0 ? bytes : bytes.first(end);
  const dez4::FetchedHeadResult read = dez4::parseAnswerHead(head);
  if (read.head.has_value() == !read.problem.isEmpty()) std::abort();
  if (!read.head) return 0;
  if (head.size() > dez4::kMaxAnswerHeadBytes) std::abort();
  if (read.head->status < 100 || read.head->status > 999) std::abort();
  for (const auto &[name, value] : read.head->fields)
    if (!dez4::isHttpToken(name) || !dez4::isHttpFieldValue(value)) std::abort();
  if (end < 0) return 0;

  constexpr qint64 kBound = 256 * 1024;
  dez4::FetchedBody body(*read.head, kBound);
  const QByteArrayView rest = bytes.sliced(end);
  for (qsizetype at = 0; at < rest.size() && body.state() == dez4::FetchedBody::State::More; at += piece)
    body.add(rest.sliced(at, std::min(piece, rest.size() - at)));
  if (body.state() == dez4::FetchedBody::State::More) body.closed();
  switch (body.state()) {
    case dez4::FetchedBody::State::More:
      std::abort();  // a close always ends it
    case dez4::FetchedBody::State::Failed:
      if (body.problem().isEmpty() || body.fault() == dez4::FetchedBody::Fault::None) std::abort();
      if (!body.take().isEmpty()) std::abort();
      break;
    case dez4::FetchedBody::State::Done:
      if (body.take().size() > kBound) std::abort();
      break;
  }
  return 0;
}
