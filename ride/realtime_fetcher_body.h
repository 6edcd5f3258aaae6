#pragma once

// The body of a feed server's answer as it comes off the connection, made
// into the feed's bytes: first its framing (a Content-Length, chunks, or
// everything up to the close), then its content coding (gzip or deflate).
// Both are bounded by the same limit: no more than maxBytes of the feed is
// ever kept, however small the compressed bytes were (a decompression bomb
// is "too large" as soon as it passes the limit, not when it ends).
//
// A body whose framing says more was to come than came is cut off, never a
// whole feed.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

#include "ride/realtime_fetcher_head.h"

namespace dez4 {

class FetchedBody {
 public:
  enum class State { More, Done, Failed };
  enum class Fault { None, TooLarge, Cut, Damaged, Unsupported };

  // A chunk-size line (with its extensions) and the trailer fields after
  // the last chunk are bounded too.
  static constexpr qsizetype kMaxChunkLineBytes = 1024;

  // The body of the answer with this head, kept up to maxBytes.
  FetchedBody(const FetchedHead &head, qint64 maxBytes);
  ~FetchedBody();
  FetchedBody(const FetchedBody &) = delete;
  FetchedBody &operator=(const FetchedBody &) = delete;

  // The answer's next bytes. Bytes after the body's end are not the body's
  // and are dropped.
  State add(QByteArrayView bytes);
  // The server closed the connection: the end of a body that runs to the
  // close, a cut one otherwise.
  State closed();

  State state() const { return state_; }
  Fault fault() const { return fault_; }
  // Why it failed, as it may be shown.
  QString problem() const;
  // The feed's bytes, once done.
  QByteArray take() { return std::move(body_); }

  // The message for a feed past the limit.
  static QString tooLargeMessage(qint64 maxBytes);

 private:
  enum class Framing { Length, Chunked, UntilClose };
  enum class ChunkStep { SizeLine, Data, DataEnd, Trailer };
  class Inflater;

  State fail(Fault fault, QString detail = {});
  void framed(QByteArrayView bytes);
  void chunked(QByteArrayView bytes);
  bool chunkLine(QByteArrayView &bytes);
  void content(QByteArrayView bytes);
  void contentEnds();

  qint64 maxBytes_;
  Framing framing_ = Framing::UntilClose;
  qint64 remaining_ = 0;  // Length: bytes still to come; Chunked: of this chunk
  qint64 wireBytes_ = 0;
  qint64 announced_ = -1;
  ChunkStep step_ = ChunkStep::SizeLine;
  QByteArray line_;
  qsizetype trailerBytes_ = 0;
  std::unique_ptr<Inflater> inflater_;
  QByteArray body_;
  State state_ = State::More;
  Fault fault_ = Fault::None;
  QString detail_;
};

}  // namespace dez4
