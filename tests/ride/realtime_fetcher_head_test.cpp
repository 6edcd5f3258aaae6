// The fetcher's own reading of an answer: its head, and its body's framing
// and coding, from bytes as they come (in pieces of any size).
#include "ride/realtime_fetcher_head.h"

#include <gtest/gtest.h>

#include "ride/realtime_fetcher_body.h"
#include "tests/ride/gzip_bomb.h"

namespace dez4 {
namespace {

// An array and not a pointer, so that sizeof counts past the NUL inside. The terminating zero is
// counted too and is taken off where the bytes are used.
constexpr char kWithNul[] = "HTTP/1.1 200 OK\r\nETag: a\0z\r\n\r\n";

TEST(FetchedHeadTest, AHeadIsReadOrRefusedWithAReason) {
  // A bare LF as line end and a missing reason are accepted. Folded lines, bare CRs and control
  // characters are refused, since each could make one field read as two or hide part of a value.
  const struct {
    const char *what;
    QByteArray head;
    int status;  // 0: refused
  } cases[] = {
      {"plain", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n", 200},
      {"LF only, no reason", "HTTP/1.0 304\nETag: \"v\"\n\n", 304},
      {"reason with spaces", "HTTP/1.1 503 Service Unavailable\r\n\r\n", 503},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", 0},
      {"HTTP/2 text", "HTTP/2 200\r\n\r\n", 0},
      {"status not digits", "HTTP/1.1 2x0 OK\r\n\r\n", 0},
      {"status too small", "HTTP/1.1 099 Hm\r\n\r\n", 0},
      {"four digits", "HTTP/1.1 2000 OK\r\n\r\n", 0},
      {"field without a name", "HTTP/1.1 200 OK\r\n: x\r\n\r\n", 0},
      {"folded field", "HTTP/1.1 200 OK\r\nX-A: 1\r\n X-Injected: yes\r\n\r\n", 0},
      {"space in a name", "HTTP/1.1 200 OK\r\nX A: 1\r\n\r\n", 0},
      {"control character", QByteArray("HTTP/1.1 200 OK\r\nETag: a\x01z\r\n\r\n"), 0},
      {"NUL in a value", QByteArray(kWithNul, sizeof kWithNul - 1), 0},
      {"bare CR in a value", "HTTP/1.1 200 OK\r\nETag: a\rX-Injected: yes\r\n\r\n", 0},
      {"empty", "\r\n\r\n", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const FetchedHeadResult r = parseAnswerHead(c.head);
    // A refused head must come with a reason, since that text is all a caller has to go on.
    if (c.status == 0) {
      EXPECT_FALSE(r.head.has_value());
      EXPECT_FALSE(r.problem.isEmpty());
      continue;
    }
    ASSERT_TRUE(r.head.has_value()) << r.problem.toStdString();
    EXPECT_EQ(r.head->status, c.status);
  }
  // Spaces around a value are dropped, names match in any case, and a repeated field keeps all its
  // values in the order they came.
  const FetchedHeadResult r =
      parseAnswerHead("HTTP/1.1 200 OK\r\nContent-Length:  3 \r\nVia: a\r\nVIA: b\r\n\r\n");
  ASSERT_TRUE(r.head.has_value());
  EXPECT_EQ(r.head->reason, "OK");
  EXPECT_EQ(r.head->value("content-length"), "3");
  EXPECT_EQ(r.head->values("via"), (QList<QByteArray>{"a", "b"}));
}

TEST(FetchedHeadTest, TheHeadsBoundsHold) {
  // Exactly the permitted number of fields passes and one more fails; the status line is not
  // counted among them.
  QByteArray many = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; i < kMaxAnswerHeadFields; ++i) many += "X-F: 1\r\n";
  EXPECT_TRUE(parseAnswerHead(many + "\r\n").head.has_value());
  EXPECT_FALSE(parseAnswerHead(many + "X-F: 1\r\n\r\n").head.has_value());
  const QByteArray start = "HTTP/1.1 200 OK\r\nX-Long: ";
  // The 4 bytes taken off are the two CRLFs at the end, so the whole head is exactly as long as
  // allowed. The check after it puts in one more letter, which makes it one byte too long.
  const QByteArray longest = start + QByteArray(kMaxAnswerHeadBytes - start.size() - 4, 'a') + "\r\n\r\n";
  ASSERT_EQ(longest.size(), kMaxAnswerHeadBytes);
  EXPECT_TRUE(parseAnswerHead(longest).head.has_value());
  EXPECT_FALSE(parseAnswerHead(start + 'a' + longest.mid(start.size())).head.has_value());
}

TEST(FetchedHeadTest, TheEndOfAHeadIsFoundWhereverItsBytesAreSplit) {
  const QByteArray head = "HTTP/1.1 200 OK\r\nA: 1\r\n\r\nbody";
  // The end is the position just after the blank line, where the body starts: 17 + 6 + 2 = 25
  // here, and 16 + 5 + 1 = 22 for the head with bare LFs below.
  const qsizetype end = head.indexOf("body");
  EXPECT_EQ(findAnswerHeadEnd(head), end);
  EXPECT_EQ(findAnswerHeadEnd("HTTP/1.1 200 OK\nA: 1\n\nbody"), 22);
  EXPECT_EQ(findAnswerHeadEnd("HTTP/1.1 200 OK\r\nA: 1\r\n"), -1);
  // Looked at in two reads, split at every place: the second look starts
  // where the first stopped.
  for (qsizetype split = 1; split < end; ++split) {
    const QByteArray first = head.left(split);
    const qsizetype seen = findAnswerHeadEnd(first);
    // An end reported from the first part alone is allowed only if it is the right one.
    if (seen >= 0) {
      EXPECT_EQ(seen, end) << split;
      continue;
    }
    // The blank line may have begun before the point where this look starts. With a split at 24
    // only the last LF is new, so the search has to take account of the bytes just before its
    // start.
    EXPECT_EQ(findAnswerHeadEnd(head, first.size()), end) << split;
  }
}

TEST(FetchedHeadTest, OnlyATokenIsAHeaderName) {
  EXPECT_TRUE(isHttpToken("x-api-key"));
  EXPECT_TRUE(isHttpToken("Ocp-Apim-Subscription-Key"));
  // The entries with line breaks matter most: a name that held one would write a further header
  // line into the request.
  for (const char *bad : {"", "X Key", "X-Key:", "X-Key\r\nX-Injected: yes", "鍵", "X-Key\n"})
    EXPECT_FALSE(isHttpToken(bad)) << bad;
  EXPECT_TRUE(isHttpFieldValue("abc DEF\t123"));
  EXPECT_FALSE(isHttpFieldValue("abc\r\nX-Injected: yes"));
  // The length is given because a QByteArray made from the bare literal would stop at the NUL and
  // hold only "a", which is a valid value.
  EXPECT_FALSE(isHttpFieldValue(QByteArray("a\0b", 3)));
}

// Adds the blank line itself, so the text must not end in one. The result is dereferenced
// unchecked: only heads that parseAnswerHead() accepts may be passed.
FetchedHead headOf(const QByteArray &text) { return *parseAnswerHead(text + "\r\n\r\n").head; }

// The whole body given in pieces of the size, then the close.
FetchedBody::State readInPieces(FetchedBody &body, const QByteArray &bytes, qsizetype piece) {
  // Stops as soon as the body is done or has failed, so later pieces are not given to it. The last
  // piece is cut to what is left.
  for (qsizetype at = 0; at < bytes.size() && body.state() == FetchedBody::State::More; at += piece)
    body.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
  // The close is reported only to a body that still wants more. It completes one that is read to
  // the close and is a fault for one whose framing or compression is unfinished.
  return body.state() == FetchedBody::State::More ? body.closed() : body.state();
}

TEST(FetchedBodyTest, EveryFramingReadsTheSameInAnyPieces) {
  // 500 bytes, which the chunked cases give as 64 (100) and 190 (400), or as 1f4 (500) in one
  // chunk. Text after the end of a body must be left out of it.
  const QByteArray feed = QByteArray("0123456789").repeated(50);
  const struct {
    const char *what;
    QByteArray head;
    QByteArray bytes;
  } cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 500", feed + "after the body"},
      {"to the close", "HTTP/1.1 200 OK", feed},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked",
       "64\r\n" + feed.left(100) + "\r\n190 ; a=b\r\n" + feed.mid(100) + "\r\n0\r\n\r\nafter"},
      {"chunked, LF only", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked", "1f4\n" + feed + "\n0\n\n"},
      {"gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip", test::gzipped(feed)},
      {"gzip, chunked", "HTTP/1.1 200 OK\r\nContent-Encoding: x-gzip\r\nTransfer-Encoding: chunked",
       QByteArray::number(test::gzipped(feed).size(), 16) + "\r\n" + test::gzipped(feed) + "\r\n0\r\n\r\n"},
      {"deflate", "HTTP/1.1 200 OK\r\nContent-Encoding: deflate", test::gzipped(feed, 15)},
  };
  for (const auto &c : cases) {
    // Single bytes split every size line, CRLF and compressed block; the largest size gives
    // everything in one call, including what follows the body.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(100000)}) {
      SCOPED_TRACE(std::string(c.what) + " in pieces of " + std::to_string(piece));
      FetchedBody body(headOf(c.head), 1024);
      ASSERT_EQ(readInPieces(body, c.bytes, piece), FetchedBody::State::Done) << body.problem().toStdString();
      EXPECT_EQ(body.take(), feed);
    }
  }
}

TEST(FetchedBodyTest, WhatIsNoWholeBodyIsAFaultNamed) {
  // One stream for two faults: cut in half it ends too early, and whole it inflates to 3000 bytes,
  // past the bound of 1024 used below.
  const QByteArray zipped = test::gzipped(QByteArray(3000, 'z'));
  const struct {
    const char *what;
    QByteArray head;
    QByteArray bytes;
    FetchedBody::Fault fault;
  } cases[] = {
      {"short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 10", "12345", FetchedBody::Fault::Cut},
      {"no last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", "5\r\n12345\r\n",
       FetchedBody::Fault::Cut},
      {"inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", "5\r\n12", FetchedBody::Fault::Cut},
      {"half a gzip stream", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip", zipped.left(zipped.size() / 2),
       FetchedBody::Fault::Cut},
      {"no gzip at all", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip", "plain text, not gzip",
       FetchedBody::Fault::Damaged},
      {"a chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", "zz\r\n",
       FetchedBody::Fault::Damaged},
      {"a chunk without its CRLF", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", "2\r\n12xx\r\n",
       FetchedBody::Fault::Damaged},
      {"a chunk line that never ends", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked",
       QByteArray(FetchedBody::kMaxChunkLineBytes + 1, '1'), FetchedBody::Fault::Damaged},
      {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6", "12345",
       FetchedBody::Fault::Damaged},
      {"a length not a number", "HTTP/1.1 200 OK\r\nContent-Length: -5", "12345",
       FetchedBody::Fault::Damaged},
      {"a length past the bound", "HTTP/1.1 200 OK\r\nContent-Length: 1025", "",
       FetchedBody::Fault::TooLarge},
      {"a chunk past the bound", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", "401\r\n",
       FetchedBody::Fault::TooLarge},
      {"to the close past the bound", "HTTP/1.1 200 OK", QByteArray(1025, 'x'), FetchedBody::Fault::TooLarge},
      {"inflated past the bound", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip", zipped,
       FetchedBody::Fault::TooLarge},
      {"another transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked", "",
       FetchedBody::Fault::Unsupported},
      {"another content coding", "HTTP/1.1 200 OK\r\nContent-Encoding: br", "",
       FetchedBody::Fault::Unsupported},
  };
  for (const auto &c : cases) {
    for (const qsizetype piece : {qsizetype(1), qsizetype(100000)}) {
      SCOPED_TRACE(std::string(c.what) + " in pieces of " + std::to_string(piece));
      FetchedBody body(headOf(c.head), 1024);
      // Cases with no bytes never reach add(), so their fault has to come from the head or from
      // the close. The chunk size 401 is 1025, one over the bound, and must fail on the size line
      // alone, before any data.
      EXPECT_EQ(readInPieces(body, c.bytes, piece), FetchedBody::State::Failed);
      EXPECT_EQ(body.fault(), c.fault) << body.problem().toStdString();
      EXPECT_FALSE(body.problem().isEmpty());
      // What was read before the fault is not handed out, so a caller cannot mistake a part for
      // the whole.
      EXPECT_TRUE(body.take().isEmpty());
    }
  }
}

TEST(FetchedBodyTest, TheBoundIsExactAndABombStopsThere) {
  // 1024 bytes are the last size that passes; the 1025 in the table above are refused.
  FetchedBody exact(headOf("HTTP/1.1 200 OK"), 1024);
  EXPECT_EQ(readInPieces(exact, QByteArray(1024, 'x'), 100), FetchedBody::State::Done);
  FetchedBody zipped(headOf("HTTP/1.1 200 OK\r\nContent-Encoding: gzip"), 1024);
  // The bound is on the inflated size: 1024 bytes pass however few they were when compressed.
  EXPECT_EQ(readInPieces(zipped, test::gzipped(QByteArray(1024, 'x')), 5), FetchedBody::State::Done);
  EXPECT_EQ(zipped.take().size(), 1024);
  FetchedBody bomb(headOf("HTTP/1.1 200 OK\r\nContent-Encoding: gzip"), 16 * 1024 * 1024);
  // Inflates to 4 GiB against a bound of 16 MiB. The factor is widened to qint64 first because the
  // product overflows an int, and the reading ends with the piece that passes the bound.
  EXPECT_EQ(readInPieces(bomb, test::gzipBomb(qint64(4096) * 1024 * 1024), 64 * 1024),
            FetchedBody::State::Failed);
  EXPECT_EQ(bomb.fault(), FetchedBody::Fault::TooLarge);
}

}  // namespace
}  // namespace dez4
