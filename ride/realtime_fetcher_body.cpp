/*
 * Turns the bytes of an answer's body into the feed, piece by piece as they arrive. The
 * constructor picks the framing and the decompression from the head; add() then strips the framing
 * in framed() or chunked(), and both hand the payload to content(), which inflates or copies it
 * into body_. contentEnds() is the one way to Done, and fail() the one way to Failed; once state_
 * has left More, further bytes are ignored. The size limit is checked on the bytes received as
 * well as on the inflated ones.
 */
#include "ride/realtime_fetcher_body.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace dez4 {

// zlib's inflate with its output bounded: gzip and zlib streams alike.
class FetchedBody::Inflater {
 public:
  // 15 is zlib's largest window, and adding 32 makes it detect a gzip or zlib header by itself, so
  // both codings share this setup.
  Inflater() { ok_ = inflateInit2(&stream_, 15 + 32) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  // A z_stream points to state that zlib allocated; a copy would have it freed twice.
  Inflater(const Inflater &) = delete;
  Inflater &operator=(const Inflater &) = delete;

  enum class Step { More, End, Damaged, TooLarge };

  // Inflates the bytes onto out, never letting out grow past max.
  Step add(QByteArrayView bytes, QByteArray &out, qint64 max) {
    if (!ok_) return Step::Damaged;
    if (ended_) return Step::End;  // what follows the stream is not the feed's
    stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream_.avail_in = uInt(bytes.size());
    char piece[64 * 1024];
    while (true) {
      stream_.next_out = reinterpret_cast<Bytef *>(piece);
      stream_.avail_out = sizeof piece;
      const int r = inflate(&stream_, Z_NO_FLUSH);
      const qsizetype made = qsizetype(sizeof piece - stream_.avail_out);
      // Checked before the append, so out stays within max even though a single round can yield 64
      // KiB.
      if (out.size() + made > max) return Step::TooLarge;
      out.append(piece, made);
      if (r == Z_STREAM_END) {
        ended_ = true;
        return Step::End;
      }
      // With input used up and room left in piece, zlib has nothing more to give. If piece came
      // out exactly full, output may still be pending, so the loop runs again; Z_BUF_ERROR then
      // just means there was none, not damage.
      if (r == Z_BUF_ERROR || (r == Z_OK && stream_.avail_in == 0 && stream_.avail_out != 0))
        return Step::More;
      if (r != Z_OK) return Step::Damaged;
    }
  }
  bool ended() const { return ended_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
  bool ended_ = false;
};

namespace {

// Repeated fields and comma lists become one list in their order, with empty items dropped: "gzip,
// , BR" gives gzip and br.
QList<QByteArray> listed(const QList<QByteArray> &values) {
  QList<QByteArray> items;
  for (const QByteArray &value : values)
    for (const QByteArray &item : value.split(','))
      if (!item.trimmed().isEmpty()) items << item.trimmed().toLower();
  return items;
}

// A Content-Length: digits only, and every copy the same.
qint64 announcedLength(const QList<QByteArray> &values, bool &bad) {
  // -1 stands for no length given. "5, 5" gives 5, while "5, 6" sets bad.
  qint64 length = -1;
  for (const QByteArray &item : listed(values)) {
    // 18 digits always fit in a qint64, so the conversion cannot overflow. The digit check also
    // rejects a sign, which toLongLong() would take.
    bool ok = item.size() <= 18 &&
              std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
    const qint64 n = ok ? item.toLongLong(&ok) : -1;
    if (!ok || (length >= 0 && n != length)) {
      bad = true;
      return -1;
    }
    length = n;
  }
  return length;
}

}  // namespace

QString FetchedBody::tooLargeMessage(qint64 maxBytes) {
  return QStringLiteral("運行情報が大きすぎます (%1 MiB を超えています)。").arg(maxBytes / (1024 * 1024));
}

FetchedBody::FetchedBody(const FetchedHead &head, qint64 maxBytes) : maxBytes_(maxBytes) {
  const QList<QByteArray> transfer = listed(head.values("transfer-encoding"));
  bool badLength = false;
  announced_ = announcedLength(head.values("content-length"), badLength);
  // Transfer-Encoding outranks Content-Length, so with chunks even an unreadable length does no
  // harm. A coding other than chunked is refused, as nothing here undoes it.
  if (!transfer.isEmpty()) {
    for (const QByteArray &coding : transfer)
      if (coding != "chunked") {
        fail(Fault::Unsupported, QString::fromLatin1(coding));
        return;
      }
    framing_ = Framing::Chunked;
    announced_ = -1;  // chunks say how long they are, not the length
  } else if (badLength) {
    fail(Fault::Damaged, QStringLiteral("Content-Length"));
    return;
  } else if (announced_ >= 0) {
    framing_ = Framing::Length;
    remaining_ = announced_;
    // Refused on the announcement, before a byte of the body is read.
    if (announced_ > maxBytes_) {
      fail(Fault::TooLarge);
      return;
    }
  }
  const QList<QByteArray> codings = listed(head.values("content-encoding"));
  QList<QByteArray> real;
  for (const QByteArray &coding : codings)
    if (coding != "identity") real << coding;
  // One layer of compression at most is undone; identity means none and has been dropped above.
  if (real.size() > 1 ||
      (real.size() == 1 && real[0] != "gzip" && real[0] != "x-gzip" && real[0] != "deflate")) {
    fail(Fault::Unsupported, QString::fromLatin1(real.join(", ")));
    return;
  }
  if (!real.isEmpty()) inflater_ = std::make_unique<Inflater>();
  // No bytes will come to trigger the end, so it is declared here. It has to follow the inflater's
  // creation: an empty body announced as gzip is then cut off, not an empty feed.
  if (framing_ == Framing::Length && remaining_ == 0) contentEnds();
}

// Defined here because Inflater is an incomplete type in the header, and unique_ptr needs the
// whole type to delete it.
FetchedBody::~FetchedBody() = default;

// The first fault is kept and later ones are ignored. The partial feed is dropped so that take()
// cannot hand it out.
FetchedBody::State FetchedBody::fail(Fault fault, QString detail) {
  if (state_ == State::Failed) return state_;
  state_ = State::Failed;
  fault_ = fault;
  detail_ = std::move(detail);
  body_.clear();
  inflater_.reset();
  return state_;
}

QString FetchedBody::problem() const {
  switch (fault_) {
    case Fault::None:
      return {};
    case Fault::TooLarge:
      return tooLargeMessage(maxBytes_);
    case Fault::Cut:
      return QStringLiteral("運行情報の転送が途中で切れました%1。").arg(detail_);
    case Fault::Damaged:
      return QStringLiteral("運行情報の転送が壊れています (%1)。").arg(detail_);
    case Fault::Unsupported:
      return QStringLiteral("運行情報の転送の形式 (%1) には対応していません。").arg(detail_);
  }
  return {};
}

FetchedBody::State FetchedBody::add(QByteArrayView bytes) {
  if (state_ != State::More || bytes.isEmpty()) return state_;
  if (framing_ == Framing::Chunked)
    chunked(bytes);
  else
    framed(bytes);
  return state_;
}

FetchedBody::State FetchedBody::closed() {
  if (state_ != State::More) return state_;
  if (framing_ == Framing::UntilClose) {
    contentEnds();
    return state_;
  }
  if (framing_ == Framing::Length)
    return fail(Fault::Cut, QStringLiteral(" (%1 / %2 バイト)").arg(wireBytes_).arg(announced_));
  return fail(Fault::Cut, QStringLiteral(" (%1 バイトの後)").arg(wireBytes_));
}

void FetchedBody::framed(QByteArrayView bytes) {
  // Bytes past the announced length are cut off here and never reach the feed.
  if (framing_ == Framing::Length) bytes = bytes.first(std::min<qint64>(bytes.size(), remaining_));
  wireBytes_ += bytes.size();
  if (wireBytes_ > maxBytes_) {
    fail(Fault::TooLarge);
    return;
  }
  content(bytes);
  // A body that runs to the close has no count to reach; closed() ends it.
  if (state_ != State::More || framing_ != Framing::Length) return;
  remaining_ -= bytes.size();
  if (remaining_ == 0) contentEnds();
}

// One line of the chunked framing gathered into line_; false until its LF.
bool FetchedBody::chunkLine(QByteArrayView &bytes) {
  // Takes the bytes up to and including the LF out of the caller's view. Without an LF it keeps
  // everything in line_ for the next call, so a line may be split across reads.
  const qsizetype lf = bytes.indexOf('\n');
  const qsizetype take = lf < 0 ? bytes.size() : lf + 1;
  if (line_.size() + take > kMaxChunkLineBytes) {
    fail(Fault::Damaged, QStringLiteral("chunk"));
    return false;
  }
  line_ += bytes.first(take);
  bytes = bytes.sliced(take);
  return lf >= 0;
}

// "5\r\nhello\r\n0\r\n\r\n" goes through SizeLine (5), Data, DataEnd, SizeLine (0) and Trailer,
// whose blank line ends the body. When chunkLine() returns false, either the bytes are used up or
// the body has failed, so the loop stops.
void FetchedBody::chunked(QByteArrayView bytes) {
  while (state_ == State::More && !bytes.isEmpty()) {
    switch (step_) {
      case ChunkStep::SizeLine: {
        if (!chunkLine(bytes)) break;
        QByteArray size = line_.trimmed();
        line_.clear();
        const qsizetype semicolon = size.indexOf(';');  // extensions are skipped
        if (semicolon >= 0) size = size.left(semicolon).trimmed();
        // 15 hex digits stay below 2^60, so adding wireBytes_ to n cannot overflow. "1A;x=y" has
        // lost its extension by now and gives 26.
        bool ok = !size.isEmpty() && size.size() <= 15 &&
                  std::all_of(size.begin(), size.end(), [](char c) { return std::isxdigit(uchar(c)); });
        const qint64 n = ok ? size.toLongLong(&ok, 16) : -1;
        if (!ok) {
          fail(Fault::Damaged, QStringLiteral("chunk"));
          break;
        }
        // A chunk that would pass the limit is refused by its size line, before its data arrives.
        if (wireBytes_ + n > maxBytes_) {
          fail(Fault::TooLarge);
          break;
        }
        remaining_ = n;
        step_ = n == 0 ? ChunkStep::Trailer : ChunkStep::Data;
        break;
      }
      case ChunkStep::Data: {
        const QByteArrayView piece = bytes.first(std::min<qint64>(bytes.size(), remaining_));
        bytes = bytes.sliced(piece.size());
        wireBytes_ += piece.size();
        remaining_ -= piece.size();
        content(piece);
        if (remaining_ == 0) step_ = ChunkStep::DataEnd;
        break;
      }
      case ChunkStep::DataEnd: {
        if (!chunkLine(bytes)) break;
        const bool blank = line_ == "\r\n" || line_ == "\n";
        line_.clear();
        if (!blank) fail(Fault::Damaged, QStringLiteral("chunk"));
        step_ = ChunkStep::SizeLine;
        break;
      }
      case ChunkStep::Trailer: {
        if (!chunkLine(bytes)) break;
        const bool blank = line_ == "\r\n" || line_ == "\n";
        // Trailer fields are counted and dropped; their total is bounded because each line alone
        // could stay short for ever.
        trailerBytes_ += line_.size();
        line_.clear();
        if (trailerBytes_ > kMaxAnswerHeadBytes) {
          fail(Fault::Damaged, QStringLiteral("trailer"));
          break;
        }
        if (blank) contentEnds();
        break;
      }
    }
  }
}

void FetchedBody::content(QByteArrayView bytes) {
  if (state_ != State::More || bytes.isEmpty()) return;
  if (!inflater_) {
    if (body_.size() + bytes.size() > maxBytes_) {
      fail(Fault::TooLarge);
      return;
    }
    body_ += bytes;
    return;
  }
  switch (inflater_->add(bytes, body_, maxBytes_)) {
    case Inflater::Step::TooLarge:
      fail(Fault::TooLarge);
      break;
    case Inflater::Step::Damaged:
      fail(Fault::Damaged, QStringLiteral("gzip"));
      break;
    // The end of the compressed stream is not yet the end of the body: the framing must still
    // finish, and contentEnds() checks both.
    case Inflater::Step::More:
    case Inflater::Step::End:
      break;
  }
}

void FetchedBody::contentEnds() {
  if (state_ != State::More) return;
  // The framing came out whole, but the compressed stream inside stopped before its end mark.
  if (inflater_ && !inflater_->ended()) {
    fail(Fault::Cut, QStringLiteral(" (gzip)"));
    return;
  }
  state_ = State::Done;
}

}  // namespace dez4
